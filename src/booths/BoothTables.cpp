// Reading tokens of timed in-shop reading.
#include "data/Schema.h"
#include "data/ShopDb.h"

namespace {

const SchemaRegistration registration([] {
    TableDef tokens{QStringLiteral("計時動作")};
    tokens.integer(QStringLiteral("牌號")).integer(QStringLiteral("動作"), 0).text(QStringLiteral("類別"))
        .text(QStringLiteral("開始")).text(QStringLiteral("結束")).text(QStringLiteral("抵押"))
        .text(QStringLiteral("備註")).text(QStringLiteral("卡號"));
    tokens.index({QStringLiteral("牌號")}).index({QStringLiteral("類別"), QStringLiteral("動作")});
    // Tokens 1 to 108 exist from the start, all free.
    tokens.seeded([](ShopDb &db) {
        for (int token = 1; token <= 108; ++token)
            if (!db.exec(QStringLiteral("INSERT INTO 計時動作 (牌號, 動作) VALUES (?, 0)"), {token}))
                return false;
        return true;
    });
    Schema::add(tokens);
});

}  // namespace
