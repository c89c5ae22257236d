#include "reports/MoneyReport.h"

#include "core/StoredDate.h"
#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "reports/CounterReports.h"

#include <QMap>

namespace MoneyReport {

namespace {

// One source: sums over one table (or the two rental tables), read by day.
struct Figure {
    int column;
    QString sum;         // over the table's columns; a money column's first column tells the unit
    QString unitColumn;  // the column whose declared type tells whole 元 or hundredths
    int sign = 1;        // -1: taken off the column (deposits given back)
};
struct Source {
    QString table;  // where the figures' columns are declared
    QString from;
    QString day;    // the day column
    bool dateTime;  // the day column holds date and time: its calendar day counts
    QString where;  // besides the period
    QList<Figure> figures;
    bool bothRentalTables = false;
};

QString sum(const char *column)
{
    return QStringLiteral("SUM(%1)").arg(QString::fromUtf8(column));
}

const QList<Source> &sources()
{
    static const QList<Source> list = [] {
        const QString day = QStringLiteral("日期");
        auto one = [&](const char *table, int column, const char *summed, const QString &where = {}, bool dateTime = false) {
            const QString t = QString::fromUtf8(table);
            return Source{t, t, day, dateTime, where, {{column, sum(summed), QString::fromUtf8(summed)}}};
        };
        QList<Source> s;
        // A discount given at checkout (書況 "0") comes off; one given back by
        // a temporary return (any other 書況) goes back on, as the shift
        // report nets them.
        s << Source{QStringLiteral("租書折扣"), QStringLiteral("租書折扣"), day, false,
                    QStringLiteral("(類別 IS NULL OR 類別 <> '點數')"),
                    {{RentDiscount,
                      QStringLiteral("SUM(CASE WHEN 書況 = '0' THEN COALESCE(原租金, 0) - COALESCE(折租金, 0) "
                                     "ELSE COALESCE(折租金, 0) - COALESCE(原租金, 0) END)"),
                      QStringLiteral("原租金")}}};
        s << one("店內支出記錄", Expenses, "金額", {}, true);
        s << one("購點記錄", Points, "購買金額");
        s << one("購包記錄", Months, "購買金額");
        // Both rental tables: the zero-rent and the in-shop reading rents in
        // one reading, by the rental day (a line taken back too: what it took
        // leaves on the take-back's day, below); the part of a rent moved to
        // the debt (轉欠) counts when repaid.
        s << Source{QStringLiteral("外租內閱"), QStringLiteral("%1"), day, false,
                    QStringLiteral("會員類別 IN ('零租', '內閱')"),
                    {{ZeroRent, QStringLiteral("SUM(CASE WHEN 會員類別 = '零租' THEN 租金 - COALESCE(轉欠, 0) END)"),
                      QStringLiteral("租金")},
                     {Reading, QStringLiteral("SUM(CASE WHEN 會員類別 = '內閱' THEN 租金 END)"), QStringLiteral("租金")}},
                    true};
        // The rents temporary returns took off, by the take-back's day.
        s << Source{QStringLiteral("臨時退書記錄"), QStringLiteral("臨時退書記錄"), day, true, {},
                    {{ZeroRent, QStringLiteral("SUM(CASE WHEN 會員類別 = '零租' THEN 租金 END)"), QStringLiteral("租金"), -1},
                     {Reading, QStringLiteral("SUM(CASE WHEN 會員類別 = '內閱' THEN 租金 END)"), QStringLiteral("租金"), -1}}};
        // A renewal moved to the debt counts when repaid, through 租欠還金.
        s << one("續租記錄", ZeroRent, "租金", QStringLiteral("類別 = '零租' AND (轉欠 IS NULL OR 轉欠 = 0)"));
        s << one("押金記錄", Deposits, "押金");
        Source back = one("退押金記錄", Deposits, "退押金");
        back.figures[0].sign = -1;
        s << back;
        // Rents paid out of a deposit: the till took the deposit, not the rent.
        Source fromDeposit = one("零租扣押金記錄", Deposits, "租金");
        fromDeposit.figures[0].sign = -1;
        s << fromDeposit;
        s << one("租欠還金", Repaid, "清還");
        s << one("商品銷售", Goods, "金額", QStringLiteral("現點 = 0"));  // paid in money, not points
        s << one("折數記錄", Discs, "元");
        // Paid in money: the payment mode where it is recorded; on older rows
        // without it, a remark without the points mark "VIP" (matched with
        // its case, as the shift report reads it).
        s << one("計時記錄", Timed, "元",
                 QStringLiteral("((付款方式 IS NOT NULL AND 付款方式 <> 1) OR "
                                "(付款方式 IS NULL AND (備註 IS NULL OR REPLACE(備註, 'VIP', '') = 備註)))"));
        s << one("書況記錄", Condition, "金額", QStringLiteral("收入 = 0"));  // paid in cash, not to the debt
        s << one("會員入方案記錄", Plans, "會費", {}, true);
        s << Source{QStringLiteral("滿額折扣記錄"), QStringLiteral("滿額折扣記錄 a JOIN 客戶資料 b ON a.卡號 = b.卡號"),
                    QStringLiteral("a.日期"), true, QStringLiteral("b.類別 = '零租'"),
                    {{SpendDiscount, QStringLiteral("SUM(a.折扣金)"), QStringLiteral("折扣金")}}};
        // Pre-order deposits by the day each was received (given back: below 0).
        s << one("預購訂金記錄", PreOrders, "金額", {}, true);
        return s;
    }();
    return list;
}

QString dayOf(const Source &s)
{
    return s.dateTime ? QStringLiteral("SUBSTR(%1, 1, 10)").arg(s.day) : s.day;
}

// The period on the day column: days compared bare, date-times by the range
// from the first day to the day after the last, so the 日期 index serves.
QString periodCondition(const Source &s)
{
    return s.dateTime ? QStringLiteral("%1 >= ? AND %1 < ?").arg(s.day) : QStringLiteral("%1 >= ? AND %1 <= ?").arg(s.day);
}

QVariantList periodParams(const Source &s, const QDate &first, const QDate &last)
{
    return {first.toString(Qt::ISODate), (s.dateTime ? last.addDays(1) : last).toString(Qt::ISODate)};
}

Money valueOf(const Source &s, const Figure &f, const QVariant &v)
{
    const TableDef *t = Schema::table(s.table);
    const ::Column *c = t ? t->find(f.unitColumn) : nullptr;
    const Money m = c && c->type == ColType::Money ? Money::fromColumn(v) : Money::whole(v.toLongLong());
    return f.sign < 0 ? -m : m;
}

// The statement over one table; grouped: one row per day.
QString statement(const Source &s, const QString &table, bool grouped)
{
    QStringList picks;
    if (grouped)
        picks << dayOf(s) + QStringLiteral(" AS d");
    for (int i = 0; i < s.figures.size(); ++i)
        picks << s.figures.at(i).sum + QStringLiteral(" AS f") + QString::number(i);
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(picks.join(QStringLiteral(", ")),
                                                                   s.bothRentalTables ? s.from.arg(table) : s.from,
                                                                   periodCondition(s));
    if (!s.where.isEmpty())
        sql += QStringLiteral(" AND ") + s.where;
    if (grouped)
        sql += QStringLiteral(" GROUP BY ") + dayOf(s);
    return sql;
}

QStringList tablesOf(const Source &s)
{
    return s.bothRentalTables ? QStringList{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")}
                              : QStringList{s.table};
}

QString moneyText(Money m)
{
    return m.text();
}

}  // namespace

Takings::Term termOf(int column)
{
    static const std::array<Takings::Term, ColumnCount> terms = {
        Takings::RentDiscount, Takings::Expenses,      Takings::PointsBought, Takings::MonthsBought,
        Takings::ZeroRent,     Takings::Reading,       Takings::DepositsTaken, Takings::Repaid,
        Takings::Goods,        Takings::DiscountCards, Takings::Timed,         Takings::ConditionCash,
        Takings::Plans,        Takings::SpendDiscount, Takings::PreOrders};
    return terms[size_t(column)];
}

bool subtracted(int column)
{
    return Takings::subtracted(termOf(column));
}

Money takings(const Amounts &a)
{
    Takings::Amounts terms{};
    for (int c = 0; c < ColumnCount; ++c)
        terms[size_t(termOf(c))] += a[size_t(c)];
    return Takings::total(terms);
}

QStringList takingsTables()
{
    QStringList out;
    for (const Source &s : sources())
        for (const QString &t : tablesOf(s))
            if (!out.contains(t))
                out << t;
    return out;
}

QList<Period> periods(Unit unit, const QDate &a, const QDate &b)
{
    QList<Period> out;
    if (!a.isValid() || !b.isValid() || b < a)
        return out;
    if (unit == Unit::Day) {
        for (QDate d = a; d <= b; d = d.addDays(1))
            out << Period{d, d, CounterReports::shortDate(d)};
        return out;
    }
    for (QDate m(a.year(), a.month(), 1); m <= b; m = m.addMonths(1)) {
        const QDate last = m.addDays(m.daysInMonth() - 1);
        out << Period{m, last, QStringLiteral("%1年%2月%3天").arg(m.year()).arg(m.month()).arg(m.daysInMonth())};
    }
    return out;
}

QString title(Unit unit, const QDate &a, const QDate &b)
{
    return QStringLiteral("〔統計 在") + CounterReports::shortDate(a) + QStringLiteral("～") + CounterReports::shortDate(b)
        + (unit == Unit::Day ? QStringLiteral("期間所有加減項金額報表〕") : QStringLiteral("期間<月份>所有加減項金額報表〕"));
}

QStringList headers(Unit unit)
{
    return {QString(),
            QStringLiteral("日期"),     QStringLiteral("-租書折金"), QStringLiteral("-店內支出"), QStringLiteral("點數金額"),
            QStringLiteral("包月金額"), QStringLiteral("零租金額"),  QStringLiteral("內閱金額"),  QStringLiteral("店內押金"),
            QStringLiteral("租欠還金"), QStringLiteral("商品金額"),  QStringLiteral("折數金額"),  QStringLiteral("計時金額"),
            QStringLiteral("書況收現"), QStringLiteral("方案金額"),  QStringLiteral("-滿額折扣"), QStringLiteral("代購訂金"),
            unit == Unit::Day ? QStringLiteral("單日營收") : QStringLiteral("單月營收")};
}

QList<QStringList> Report::grid() const
{
    QList<QStringList> out;
    if (periods.isEmpty())
        return out;
    out << headers(unit);
    auto line = [](const QString &label, const Amounts &a) {
        QStringList row{QString(), label};
        for (int c = 0; c < ColumnCount; ++c)
            row << moneyText(a[c]);
        row << moneyText(takings(a));
        return row;
    };
    for (int i = 0; i < periods.size(); ++i)
        out << line(periods.at(i).label, amounts.at(i));
    out << line(QStringLiteral("單項總計"), totals);
    return out;
}

Report build(Unit unit, const QDate &a, const QDate &b, BackgroundJob *job)
{
    Report r;
    if (!a.isValid() || !b.isValid() || b < a) {
        r.result = PostingResult::refusal(kDateOrder);
        return r;
    }
    r.unit = unit;
    r.title = title(unit, a, b);
    r.periods = periods(unit, a, b);
    const int n = int(r.periods.size());
    r.status << (unit == Unit::Day ? QStringLiteral("統計日數:%1天").arg(n) : QStringLiteral("統計月數:%1月").arg(n))
             << (unit == Unit::Day ? QStringLiteral("〔統計天數越大,須等待時間越長;請耐心等候...〕")
                                   : QStringLiteral("〔統計月數越大,須等待時間越長;請耐心等候...〕"));
    if (unit == Unit::Month)
        for (const Period &p : r.periods)
            r.status << QStringLiteral("〔") + CounterReports::shortDate(p.first) + QStringLiteral("～")
                    + CounterReports::shortDate(p.last) + QStringLiteral("〕");

    // Each day of the whole span, then each day into its row.
    const QDate first = r.periods.first().first, last = r.periods.last().last;
    QMap<QDate, Amounts> days;
    qint64 statements = 0, read = 0;
    for (const Source &s : sources())
        statements += tablesOf(s).size();
    for (const Source &s : sources()) {
        for (const QString &table : tablesOf(s)) {
            if (job) {
                if (job->stopAsked()) {
                    Report stopped;
                    stopped.result = PostingResult::refusal(BackgroundJob::kStopped);
                    return stopped;
                }
                job->progress(read++, statements);
            }
            Recordset rs = MSSQLMod::OpenSqlRs(statement(s, table, true), periodParams(s, first, last));
            if (!rs.ok()) {
                r.errors << table + QStringLiteral(": ") + rs.error();
                continue;
            }
            for (; !rs.isEOF(); rs.MoveNext()) {
                const QDate day = StoredDate::day(rs.value(QStringLiteral("d")));
                if (!day.isValid() || day < first || day > last)
                    continue;
                Amounts &amounts = days[day];
                for (int i = 0; i < s.figures.size(); ++i) {
                    const Figure &f = s.figures.at(i);
                    amounts[f.column] += valueOf(s, f, rs.value(QStringLiteral("f") + QString::number(i)));
                }
            }
        }
    }
    r.amounts.fill(Amounts{}, n);
    int row = 0;
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        while (row < n && r.periods.at(row).last < it.key())
            ++row;
        if (row >= n)
            break;
        for (int c = 0; c < ColumnCount; ++c)
            r.amounts[row][c] += it.value()[c];
    }
    for (const Amounts &amounts : r.amounts)
        for (int c = 0; c < ColumnCount; ++c)
            r.totals[c] += amounts[c];
    r.total = takings(r.totals);
    if (!r.errors.isEmpty()) {
        // Shown with the figures it left at 0, never as a finished report.
        r.status << QStringLiteral("〔系統無法讀取部分項目,其金額以 0 計〕") << r.errors;
        r.result = PostingResult::failure(r.errors.join(QLatin1Char('\n')));
        return r;
    }
    r.status << QStringLiteral("〔系統已統計完成,請按｛檢視報表｝查看〕");
    r.result = PostingResult::success({}, n);
    return r;
}

Amounts sumsOf(const QDate &first, const QDate &last, QStringList *errors)
{
    Amounts out{};
    for (const Source &s : sources()) {
        for (const QString &table : tablesOf(s)) {
            Recordset rs = MSSQLMod::OpenSqlRs(statement(s, table, false), periodParams(s, first, last));
            if (!rs.ok()) {
                if (errors)
                    *errors << rs.error();
                continue;
            }
            if (rs.isEOF())
                continue;
            for (int i = 0; i < s.figures.size(); ++i) {
                const Figure &f = s.figures.at(i);
                out[f.column] += valueOf(s, f, rs.value(QStringLiteral("f") + QString::number(i)));
            }
        }
    }
    return out;
}

}  // namespace MoneyReport
