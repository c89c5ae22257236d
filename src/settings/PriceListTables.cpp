// The price lists the shop sells memberships and reading time from, each kept
// by its editor in settings/ (點數設定 is declared with the start-of-day rule
// tables, 包時提示設定 with the shop parameters).
#include "db/Schema.h"

namespace {

const SchemaRegistration priceListTablesRegistration([] {
    // Monthly packages: a price for a number of months.
    TableDef monthly{QStringLiteral("包月設定")};
    monthly.integer(QStringLiteral("元")).integer(QStringLiteral("月"));
    Schema::add(monthly);

    // Discount cards: a price for paying 折數 percent of the rent for 月份 months.
    TableDef discount{QStringLiteral("折數設定")};
    discount.integer(QStringLiteral("元")).integer(QStringLiteral("折數")).integer(QStringLiteral("月份"));
    Schema::add(discount);

    // Reading packages: 時 hours for 元 (money or points).
    TableDef hours{QStringLiteral("包時收費設定")};
    hours.integer(QStringLiteral("時")).integer(QStringLiteral("元"));
    Schema::add(hours);

    // Per-time tariffs of 計時, 包廂 and 計點: a unit of 分 minutes costs 元;
    // both may carry a fraction and are kept in hundredths.
    TableDef perTime{QStringLiteral("計時收費設定")};
    perTime.text(QStringLiteral("項目")).money(QStringLiteral("分")).money(QStringLiteral("元"))
        .integer(QStringLiteral("未滿")).integer(QStringLiteral("滿分")).integer(QStringLiteral("折數"))
        .integer(QStringLiteral("基數"));
    Schema::add(perTime);

    // Time-charge promotions: from 滿分 (hours for 包時, minutes otherwise)
    // 折扣 percent of the charge is paid.
    TableDef promotions{QStringLiteral("折扣設定")};
    promotions.text(QStringLiteral("項目")).integer(QStringLiteral("滿分")).integer(QStringLiteral("折扣"));
    Schema::add(promotions);
});

}  // namespace
