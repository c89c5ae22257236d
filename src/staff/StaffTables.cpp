// Staff accounts with their fifty rights, and the time clock.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef staff{QStringLiteral("員工權限")};
    staff.text(QStringLiteral("班次")).text(QStringLiteral("姓名")).text(QStringLiteral("ID"))
        .text(QStringLiteral("pW"));
    for (int n = 1; n <= 50; ++n)
        staff.integer(QStringLiteral("U%1").arg(n), 0);
    staff.index({QStringLiteral("ID")}).index({QStringLiteral("姓名")});
    Schema::add(staff);

    TableDef clock{QStringLiteral("上下班")};
    clock.text(QStringLiteral("姓名")).dateTime(QStringLiteral("上班")).date(QStringLiteral("上班日"))
        .dateTime(QStringLiteral("下班")).integer(QStringLiteral("記錄"));
    clock.index({QStringLiteral("姓名"), QStringLiteral("記錄")}).index({QStringLiteral("上班日")});
    Schema::add(clock);
});

}  // namespace
