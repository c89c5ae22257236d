// The debt logs the post-rental status window writes: each change of a
// member's 租欠金額 (money, like the member's column) and each repayment.
#include "db/Schema.h"

namespace {

const SchemaRegistration rentalStatusTablesRegistration([] {
    TableDef changes{QStringLiteral("租欠異動記錄")};
    changes.text(QStringLiteral("員工")).dateTime(QStringLiteral("日期")).text(QStringLiteral("卡號"), 20)
        .money(QStringLiteral("原租欠"), 0).money(QStringLiteral("異租欠"), 0).text(QStringLiteral("備註"));
    Schema::add(changes);
});

}  // namespace
