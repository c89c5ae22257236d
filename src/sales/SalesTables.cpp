// Merchandise and book sales lines, the goods categories and items.
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef sales{QStringLiteral("商品銷售")};
    sales.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("類別"))
        .text(QStringLiteral("項目")).integer(QStringLiteral("單價")).integer(QStringLiteral("數量"))
        .integer(QStringLiteral("金額")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("國際書碼"), 13)
        .integer(QStringLiteral("折數")).integer(QStringLiteral("原價")).integer(QStringLiteral("折扣"))
        .integer(QStringLiteral("進價")).integer(QStringLiteral("現點"));
    sales.index({QStringLiteral("日期")});
    Schema::add(sales);

    // The goods sold at the counter: their categories and items with price and stock.
    Schema::add(TableDef(QStringLiteral("商品類別")).text(QStringLiteral("類別")));
    TableDef items{QStringLiteral("商品項目")};
    items.text(QStringLiteral("類別")).text(QStringLiteral("項目")).integer(QStringLiteral("單價"), 0)
        .integer(QStringLiteral("庫存"), 0);
    items.index({QStringLiteral("類別")});
    Schema::add(items);
});

}  // namespace
