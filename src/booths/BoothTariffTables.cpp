// The booth tariffs: one row per booth and weekday, and the overnight tariff,
// one row per people count. Amounts in 元 are money columns; hours, minutes
// and the member percentage are whole numbers.
#include "db/Schema.h"

namespace {

const SchemaRegistration boothTariffTablesRegistration([] {
    TableDef tariff{QStringLiteral("包廂計費設定")};
    tariff.integer(QStringLiteral("序號")).text(QStringLiteral("星期"), 2).text(QStringLiteral("計費方式"), 2)
        .integer(QStringLiteral("最低消費時")).money(QStringLiteral("最低消費元"))
        .integer(QStringLiteral("第1層每超過分鐘")).money(QStringLiteral("第1層加收"))
        .integer(QStringLiteral("第2層每超過分鐘")).money(QStringLiteral("第2層加收"))
        .integer(QStringLiteral("計時分鐘")).money(QStringLiteral("計時元")).integer(QStringLiteral("會員折扣"))
        .integer(QStringLiteral("分內不計費")).integer(QStringLiteral("每包小時")).money(QStringLiteral("小時元"))
        .integer(QStringLiteral("提醒"));
    // A session is priced by its booth's row for each weekday: never two.
    tariff.uniqueIndex({QStringLiteral("序號"), QStringLiteral("星期")});
    Schema::add(tariff);

    TableDef overnight{QStringLiteral("包廂過夜設定")};
    overnight.integer(QStringLiteral("人數")).integer(QStringLiteral("小時")).money(QStringLiteral("費用"))
        .integer(QStringLiteral("強制"), 0).text(QStringLiteral("時間"), 8).integer(QStringLiteral("提醒"));
    // An overnight session is priced by its people count: never two rows for one.
    overnight.uniqueIndex({QStringLiteral("人數")});
    Schema::add(overnight);
});

}  // namespace
