// The rental fee rules and the due-day rules, read by the counter at every
// scanned book and kept by their editors.
#include "db/Schema.h"

namespace {

const SchemaRegistration feeRuleTablesRegistration([] {
    // One row per fee rule: rents, overdue and damage fees of a book in each of
    // its ages (money columns: amounts with two decimals, kept in hundredths), the days that make a book new,
    // next-new or old, due days of new books, and the monthly book allowance.
    TableDef fees{QStringLiteral("租書設定")};
    fees.text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別"))
        .money(QStringLiteral("內閱")).money(QStringLiteral("外租"))
        .integer(QStringLiteral("本數")).integer(QStringLiteral("月份"))
        .money(QStringLiteral("逾期")).money(QStringLiteral("損毀"))
        .integer(QStringLiteral("新舊")).integer(QStringLiteral("新限還")).integer(QStringLiteral("新數還"))
        .money(QStringLiteral("舊內閱")).money(QStringLiteral("舊外租"))
        .money(QStringLiteral("舊逾期")).money(QStringLiteral("舊損毀"))
        .integer(QStringLiteral("書價")).money(QStringLiteral("書低價")).money(QStringLiteral("書高價"))
        .integer(QStringLiteral("次新N1")).integer(QStringLiteral("次新N2")).integer(QStringLiteral("次限還"))
        .money(QStringLiteral("次內閱")).money(QStringLiteral("次外租"))
        .money(QStringLiteral("次逾期")).money(QStringLiteral("次損毀"))
        .integer(QStringLiteral("預繳金額"));
    fees.index({QStringLiteral("會員類別"), QStringLiteral("書籍類別")});
    Schema::add(fees);

    // One row per due-day rule: a book-count band of a member class and
    // category (or 全部 / 累加) with its due days, book-box days, automatic
    // renewal and suspension days, for next-new books or the others.
    TableDef due{QStringLiteral("還書設定")};
    due.text(QStringLiteral("會員類別")).text(QStringLiteral("書籍類別"))
        .integer(QStringLiteral("書數N1")).integer(QStringLiteral("書數N2"))
        .integer(QStringLiteral("限天")).integer(QStringLiteral("書箱")).integer(QStringLiteral("續租"))
        .integer(QStringLiteral("次數")).integer(QStringLiteral("停租")).integer(QStringLiteral("次新"));
    due.index({QStringLiteral("會員類別"), QStringLiteral("書籍類別")});
    Schema::add(due);
});

}  // namespace
