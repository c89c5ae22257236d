/*
 * Builds a member's ledger from a fixed table of query steps. build() lays out one empty day per
 * date, runs the SQL that stepSql() makes for each step, and puts each result row into its day by
 * its distance from the first date; the totals are added up once the steps are done. rowTexts()
 * then turns a day or the totals into cells, in the column order that headers() and tint() also
 * count on. A new figure therefore touches the enum, the steps, the column map in
 * holdsHundredths() and those three.
 */
#include "desk/MemberLedger.h"

#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

namespace MemberLedger {

namespace {

// One grouped query: its day, then one sum (or minimum) per figure, named f0, f1, ...
struct Step {
    // For the rental steps this names only 外租內閱, whose declared column types then stand for the
    // history table as well.
    QString table;     // where the figures' columns are declared (money or whole)
    QString dayColumn;
    // The position in this list is the link between query and figure: stepSql() names the
    // expression at i "f" plus i, and build() reads it back under that name.
    QList<std::pair<Figure, QString>> figures;  // figure, expression over the table's columns
    bool bothRentalTables = false;
};

// Built on the first call and shared afterwards. The order sets the order of the queries and of
// the progress, not of the columns, which follow the Figure enum.
const QList<Step> &steps()
{
    static const QList<Step> list = [] {
        auto sum = [](const char *column) { return QStringLiteral("SUM(%1)").arg(QString::fromUtf8(column)); };
        const QString rental = QStringLiteral("外租內閱"), day = QStringLiteral("日期");
        // A step has a single day column, so figures counted on different days need separate
        // steps. A book rented on the 1st and returned on the 4th has its rent on the 1st and its
        // 扣金 on the 4th. A rental line lacking 租金 or 折扣金 yields NULL in the CASE, which SUM skips.
        return QList<Step>{
            {QStringLiteral("計時記錄"), day, {{Timed, sum("元")}}},
            {QStringLiteral("租欠還金"), day, {{Repaid, sum("清還")}}},
            {QStringLiteral("商品銷售"), day, {{Goods, sum("金額")}}},
            {QStringLiteral("購包記錄"), day, {{Months, sum("購買金額")}}},
            {QStringLiteral("購點記錄"), day, {{PointsAllotted, sum("配發點數")}}},
            // An overdue fee belongs to the day the book came back.
            {rental, QStringLiteral("還書日期"), {{Fees, sum("扣金")}}, true},
            {rental,
             day,
             {{Rent, QStringLiteral("SUM(CASE WHEN 租金 IS NOT NULL AND 折扣金 IS NOT NULL THEN 租金 - 折扣金 END)")},
              {Rebate, sum("回饋金")},
              {LowestPoints, QStringLiteral("MIN(餘點)")}},
             true},
            {QStringLiteral("租書折扣"), day, {{DiscountedRent, sum("折租金")}}},
            {QStringLiteral("押金記錄"), day, {{Deposit, sum("押金")}}},
            {QStringLiteral("退押金記錄"), day, {{DepositBack, sum("退押金")}}},
            {QStringLiteral("續租記錄"), day, {{RenewPoints, sum("扣點")}, {RenewRent, sum("租金")}}},
            {QStringLiteral("折數記錄"), day, {{Discs, sum("元")}}},
            {QStringLiteral("零租扣押金記錄"), day, {{FromDeposit, sum("租金")}}},
            {QStringLiteral("回饋金使用記錄"), day, {{RebateUsed, sum("使用")}}},
        };
    }();
    return list;
}

// Whether an expression's columns hold hundredths: the schema's type of its first column.
bool holdsHundredths(const Step &step, Figure figure)
{
    // The schema knows columns, not expressions, so each figure names the column that speaks for
    // it; Rent, a difference of two, goes by 租金.
    static const QHash<int, QString> column = {
        {Timed, QStringLiteral("元")},         {Repaid, QStringLiteral("清還")},
        {Goods, QStringLiteral("金額")},       {Months, QStringLiteral("購買金額")},
        {PointsAllotted, QStringLiteral("配發點數")}, {Fees, QStringLiteral("扣金")},
        {Rent, QStringLiteral("租金")},        {Rebate, QStringLiteral("回饋金")},
        {DiscountedRent, QStringLiteral("折租金")}, {LowestPoints, QStringLiteral("餘點")},
        {Deposit, QStringLiteral("押金")},     {DepositBack, QStringLiteral("退押金")},
        {RenewPoints, QStringLiteral("扣點")}, {RenewRent, QStringLiteral("租金")},
        {Discs, QStringLiteral("元")},         {FromDeposit, QStringLiteral("租金")},
        {RebateUsed, QStringLiteral("使用")},
    };
    const TableDef *t = Schema::table(step.table);
    const Column *c = t ? t->find(column.value(figure)) : nullptr;
    // A table or column that is not declared counts as whole numbers, so the declared type
    // directly affects the size of the amounts shown.
    return c && c->type == ColType::Money;
}

QString stepSql(const Step &step)
{
    QStringList picks;
    for (int i = 0; i < step.figures.size(); ++i)
        picks << step.figures.at(i).second + QStringLiteral(" AS f") + QString::number(i);
    // Three placeholders in a fixed order: card, first day, last day. build() has to bind them in
    // that order.
    const QString where = QStringLiteral(" WHERE 卡號 = ? AND %1 >= ? AND %1 <= ?").arg(step.dayColumn);
    QString from;
    if (step.bothRentalTables) {
        // The outer query sees only the columns listed here, so any column that a rental step
        // sums, takes the minimum of or groups by must be among them.
        const QString columns = QStringLiteral("日期, 還書日期, 扣金, 租金, 折扣金, 回饋金, 餘點");
        // The condition goes inside each half, which filters each table before the rows are joined
        // and doubles the placeholders to six. UNION ALL keeps equal lines, so two rentals with
        // the same values both count.
        from = QStringLiteral("(SELECT %1 FROM 外租內閱%2 UNION ALL SELECT %1 FROM 外租內閱歷史%2) AS lines")
                   .arg(columns, where);
    } else {
        from = step.table + where;
    }
    // The day column keeps its own name, so the grouping reads the same on both backends.
    return QStringLiteral("SELECT %1 AS d, %2 FROM %3 GROUP BY %1").arg(step.dayColumn, picks.join(QStringLiteral(", ")), from);
}

}  // namespace

QStringList headers()
{
    // The date and number come first, so a figure's column is its enum value plus 2 up to
    // DiscountedRent, and plus 3 from LowestPoints on, after the "--" column.
    return {QStringLiteral("編號"),     QStringLiteral("日期"),       QStringLiteral("計時元點"),
            QStringLiteral("租欠還金"), QStringLiteral("購商品"),     QStringLiteral("購包"),
            QStringLiteral("配發點數"), QStringLiteral("扣金"),       QStringLiteral("租金(含滿折)"),
            QStringLiteral("回饋金"),   QStringLiteral("折後租金"),   QStringLiteral("--"),
            QStringLiteral("租後餘點"), QStringLiteral("押金"),       QStringLiteral("退押金"),
            QStringLiteral("續租-扣點"), QStringLiteral("續租-租金"), QStringLiteral("購折"),
            QStringLiteral("零租扣押金"), QStringLiteral("回饋金使用")};
}

int dayCount(const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid())
        return 0;
    // Both ends count: the 1st to the 31st gives 30 + 1 = 31, and a single day gives 1. A reversed
    // range is held at 0.
    return int(std::max<qint64>(0, first.daysTo(last) + 1));
}

int stepCount()
{
    return int(steps().size());
}

Ledger build(const QString &card, const QDate &first, const QDate &last, const Progress &progress)
{
    Ledger ledger;
    const int n = dayCount(first, last);
    // The days are laid out without gaps before any query runs, so a day without records still has
    // a row of zeros and a date's distance from the first day is its index.
    for (int k = 0; k < n; ++k)
        ledger.days.append(Day{first.addDays(k), {}});
    if (n == 0)
        return ledger;

    const QString from = first.toString(Qt::ISODate), to = last.toString(Qt::ISODate);
    int done = 0;
    for (const Step &step : steps()) {
        QVariantList params{card, from, to};
        if (step.bothRentalTables)
            params << card << from << to;
        Recordset rs = MSSQLMod::OpenSqlRs(stepSql(step), params);
        if (!rs.ok()) {
            // A failed source is noted under its table name and the loop goes on, so the other
            // figures are still filled.
            ledger.errors << step.table + QStringLiteral(": ") + rs.error();
        } else {
            for (; !rs.isEOF(); rs.MoveNext()) {
                const qint64 index = first.daysTo(StoredDate::day(rs.value(QStringLiteral("d"))));
                if (index < 0 || index >= n)
                    continue;  // a text that reads as no day of the range
                Day &day = ledger.days[int(index)];
                for (int i = 0; i < step.figures.size(); ++i) {
                    const Figure f = step.figures.at(i).first;
                    // A sum over nothing but NULLs comes back as NULL, which toLongLong() reads as
                    // 0 for whole-number columns.
                    const QVariant v = rs.value(QStringLiteral("f") + QString::number(i));
                    day.figures[f] = holdsHundredths(step, f) ? Money::fromColumn(v) : Money::whole(v.toLongLong());
                }
            }
        }
        // Reported after failed steps too, so the count reaches stepCount() for any range of at
        // least one day; an empty range returns earlier without a call.
        if (progress)
            progress(++done, stepCount());
    }
    // LowestPoints is left out because adding up daily minimums gives no meaningful balance.
    for (const Day &day : ledger.days)
        for (int f = 0; f < FigureCount; ++f)
            if (f != LowestPoints)
                ledger.totals[f] = ledger.totals[f] + day.figures[f];
    return ledger;
}

int rowCount(const Ledger &ledger)
{
    // Even a ledger without days has one row, the totals.
    return int(ledger.days.size()) + 1;
}

QStringList rowTexts(const Ledger &ledger, int k)
{
    // k starts at 1 and must not exceed rowCount(): with 30 days, rows 1 to 30 read days 0 to 29
    // and row 31 is the totals.
    const bool totals = k == rowCount(ledger);
    const Figures &figures = totals ? ledger.totals : ledger.days.at(k - 1).figures;
    QStringList texts{QString::number(k), totals ? QStringLiteral("統計") : ledger.days.at(k - 1).day.toString(Qt::ISODate)};
    for (int f = 0; f < FigureCount; ++f) {
        if (f == LowestPoints)
            texts << QStringLiteral("--");  // the separator column before it
        texts << (totals && f == LowestPoints ? QStringLiteral("--") : figures[f].text());
    }
    return texts;
}

Tint tint(int column)
{
    // These are positions in headers(): 6 配發點數, 8 租金(含滿折), 9 回饋金, 10 折後租金 and 12 租後餘點. A column
    // inserted before them shifts the colours unless the numbers move too.
    switch (column) {
    case 6:
    case 10: return Tint::Red;
    case 8: return Tint::Blue;
    case 9:
    case 12: return Tint::Green;
    default: return Tint::Plain;
    }
}

}  // namespace MemberLedger
