// The rule tables of fees, due days, points packages and rebates, as far as
// the start-of-day jobs and the overdue run read and repair them. The editors
// of each table add the rest of their columns.
#include "data/Schema.h"

namespace {

const SchemaRegistration registration([] {
    // Rental fee rules: amounts may carry two decimals, day counts are whole.
    TableDef fees{QStringLiteral("租書設定")};
    fees.text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別"))
        .integer(QStringLiteral("次新N1")).integer(QStringLiteral("次新N2")).integer(QStringLiteral("次限還"))
        .real(QStringLiteral("次內閱")).real(QStringLiteral("次外租")).real(QStringLiteral("次逾期"))
        .real(QStringLiteral("次損毀")).integer(QStringLiteral("預繳金額"));
    Schema::add(fees);

    // Due-day rules: due days, book-box days, automatic renewal of points
    // rentals (續租, 次數) and the overdue days that suspend a member (停租).
    TableDef due{QStringLiteral("還書設定")};
    due.text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別"))
        .integer(QStringLiteral("書數N1")).integer(QStringLiteral("書數N2")).integer(QStringLiteral("限天"))
        .integer(QStringLiteral("書箱")).integer(QStringLiteral("續租")).integer(QStringLiteral("次數"))
        .integer(QStringLiteral("停租")).integer(QStringLiteral("次新"));
    Schema::add(due);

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
