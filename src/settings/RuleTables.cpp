// The points package and rebate rule tables, as far as the start-of-day jobs
// read and repair them; their editors add the rest of their columns. (The fee
// and due-day rules are declared with their editors.)
#include "db/Schema.h"

namespace {

const SchemaRegistration registration([] {
    TableDef points{QStringLiteral("點數設定")};
    points.integer(QStringLiteral("元")).integer(QStringLiteral("點")).integer(QStringLiteral("折數"))
        .text(QStringLiteral("限類")).text(QStringLiteral("不折")).text(QStringLiteral("免類"))
        .integer(QStringLiteral("免本")).integer(QStringLiteral("新金")).integer(QStringLiteral("次金"))
        .integer(QStringLiteral("舊金"));
    Schema::add(points);

    TableDef rebates{QStringLiteral("回饋優惠")};
    rebates.integer(QStringLiteral("啟動")).text(QStringLiteral("類別")).integer(QStringLiteral("新書"))
        .integer(QStringLiteral("舊書")).integer(QStringLiteral("條件")).integer(QStringLiteral("n1"))
        .integer(QStringLiteral("n2")).integer(QStringLiteral("點數金")).integer(QStringLiteral("零租金"))
        .integer(QStringLiteral("生效天數")).time(QStringLiteral("時間")).integer(QStringLiteral("倍數"));
    Schema::add(rebates);
});

}  // namespace
