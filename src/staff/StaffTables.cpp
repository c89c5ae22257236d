// Staff accounts with their fifty rights, the time clock and the shop's
// expense journal.
#include "db/Schema.h"

namespace {

const SchemaRegistration staffTablesRegistration([] {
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
    // One open record per name: two stations clocking in the same name at
    // once cannot both open one.
    clock.uniqueIndex({QStringLiteral("姓名")}, QStringLiteral("記錄 = 1"))
        .index({QStringLiteral("姓名"), QStringLiteral("上班日")});
    Schema::add(clock);

    TableDef expenses{QStringLiteral("店內支出記錄")};
    expenses.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("項目"), 50)
        .money(QStringLiteral("金額")).text(QStringLiteral("內容"))
        // Who changed an entry last, and when; 員工 stays who added it.
        .text(QStringLiteral("修改員工")).dateTime(QStringLiteral("修改日期"));
    expenses.index({QStringLiteral("日期")});
    Schema::add(expenses);
});

}  // namespace
