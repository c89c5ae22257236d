// The points package and rebate rule tables, as far as the start-of-day jobs
// read and repair them; their editors add the rest of their columns. (The fee
// and due-day rules are declared with their editors.)
#include "db/Schema.h"

namespace {

const SchemaRegistration ruleTablesRegistration([] {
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

    // A discount once the cart's rent reaches 滿金額: the percentage of the
    // rent each class pays then (100 gives that class nothing).
    TableDef spend{QStringLiteral("租滿額折扣")};
    spend.integer(QStringLiteral("滿金額")).integer(QStringLiteral("點數折扣")).integer(QStringLiteral("零租折扣"));
    Schema::add(spend);

    // Monthly discount days: whom and which books a rule serves, the window of
    // cart positions it reprices, its rent or percentage, and one flag per day
    // of the month.
    TableDef days{QStringLiteral("優惠日設定")};
    days.integer(QStringLiteral("對象")).text(QStringLiteral("類別")).integer(QStringLiteral("新書"))
        .integer(QStringLiteral("舊書")).integer(QStringLiteral("執行")).integer(QStringLiteral("限本"))
        .integer(QStringLiteral("本起")).integer(QStringLiteral("本止")).money(QStringLiteral("租金"))
        .integer(QStringLiteral("折數")).integer(QStringLiteral("金折"));
    for (int d = 1; d <= 31; ++d)
        days.integer(QStringLiteral("a") + QString::number(d));
    Schema::add(days);
});

}  // namespace
