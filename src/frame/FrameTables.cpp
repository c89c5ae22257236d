// The suspension log the start-of-day overdue run writes.
#include "data/Schema.h"

namespace {

const SchemaRegistration registration([] {
    // One row per suspension: the overdue rental behind it (its due date, title
    // and volume in 備註) and the 停租 days it had passed (停租期限).
    TableDef suspensions{QStringLiteral("停租記錄")};
    suspensions.date(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("類別"))
        .date(QStringLiteral("限還日期")).integer(QStringLiteral("停租期限")).date(QStringLiteral("停租日期"))
        .text(QStringLiteral("備註"));
    suspensions.index({QStringLiteral("卡號")});
    Schema::add(suspensions);
});

}  // namespace
