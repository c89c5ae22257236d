// The goods catalogue and the merchandise and book sales lines.
#include "core/BookCode.h"
#include "db/Schema.h"

namespace {

const SchemaRegistration salesTablesRegistration([] {
    // The goods catalogue: no key of its own; the windows address a row by its row id.
    // A category is copied into each of its items, whose 類別 an index holds.
    TableDef categories{QStringLiteral("商品類別")};
    categories.text(QStringLiteral("類別"), Schema::kIndexedTextWidth);
    Schema::add(categories);

    TableDef items{QStringLiteral("商品項目")};
    items.text(QStringLiteral("類別")).text(QStringLiteral("項目")).integer(QStringLiteral("單價"))
        .integer(QStringLiteral("庫存"));
    items.index({QStringLiteral("類別")});
    Schema::add(items);

    TableDef sales{QStringLiteral("商品銷售")};
    sales.text(QStringLiteral("員工")).date(QStringLiteral("日期")).text(QStringLiteral("類別"))
        .text(QStringLiteral("項目")).integer(QStringLiteral("單價")).integer(QStringLiteral("數量"))
        .integer(QStringLiteral("金額")).text(QStringLiteral("卡號"), 20).text(QStringLiteral("國際書碼"), BookCode::kWidth)
        .integer(QStringLiteral("折數")).integer(QStringLiteral("原價")).integer(QStringLiteral("折扣"))
        .integer(QStringLiteral("進價")).integer(QStringLiteral("現點"));
    sales.index({QStringLiteral("日期")});
    Schema::add(sales);
});

}  // namespace
