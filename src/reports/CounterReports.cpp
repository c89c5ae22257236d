/*
 * Holds the counter's reports as numbered definitions and carries a chosen one from its number to
 * the screen or to an HTML page. Apart from the two money reports, a definition has one function
 * for the title and one that builds the SQL from the filters. prepare() checks the boxes and calls
 * both; run() then reads rows into memory, pages() reads counts for a list fetched in pieces, and
 * saveReport() writes rows as they are read. Running totals and the purchase text are filled in
 * after the read by column position, so a query's column order matters there.
 */
#include "reports/CounterReports.h"

#include "core/Money.h"
#include "counter/MemberLookup.h"
#include "db/BackgroundJob.h"
#include "db/Dialect.h"
#include "db/ForwardRows.h"
#include "db/PlanHints.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "io/HtmlReport.h"
#include "io/objectMod.h"

#include <optional>

namespace CounterReports {

namespace {

const QString kFavourites = QStringLiteral("常用報表");

// ISO text such as "2024-03-09" sorts in the order of the days, so the comparisons in the
// conditions work on stored date text as well. shortDate() is for titles; its "2024/3/9" must not
// reach a query.
QString dateParam(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QString periodText(const Filters &f)
{
    return shortDate(f.dateA) + QStringLiteral("～") + shortDate(f.dateB);
}

// "〔在" + date A + "～" + date B + suffix.
std::function<QString(const Filters &)> periodTitle(const QString &suffix)
{
    // The suffix is captured by value because the returned function is kept in the static list of
    // definitions, long after this call has ended.
    return [suffix](const Filters &f) { return QStringLiteral("〔在") + periodText(f) + suffix; };
}

std::function<QString(const Filters &)> fixedTitle(const QString &title)
{
    return [title](const Filters &) { return title; };
}

// Both bounds are in, and the column name appears twice, so the condition takes two parameters in
// the order that period() gives. It suits columns holding a day alone; for a column with a time,
// betweenDays() is used instead, since "2024-03-09 14:00" is greater than "2024-03-09" as text.
QString between(const QString &column)
{
    return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
}

QVariantList period(const Filters &f)
{
    return {dateParam(f.dateA), dateParam(f.dateB)};
}

// One table: its columns, a condition, an order.
Query onTable(const QString &table, const QString &columns, const QString &where, const QVariantList &params,
              const QString &order = {}, const QString &group = {})
{
    // The table text also becomes the query's tables entry, by which isAmountColumn() looks up
    // column types. A caller that passes an alias or a join must therefore replace tables with the
    // plain names afterwards, as reports 44 to 46 do.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!group.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + group;
    if (!order.isEmpty()) {
        // The direction is taken from the first term alone: "日期 DESC, 卡號 NULLS FIRST" gets ", rid
        // DESC", while "卡號" gets ", rid". A table text with a blank in it is an alias or a join,
        // where a bare rid could belong to more than one table, so nothing is added.
        sql += QStringLiteral(" ORDER BY ") + order;
        // Rows of equal keys by their row id, so both backends list them
        // alike (a list of one table without groups; newest first when the
        // list runs so).
        if (group.isEmpty() && !table.contains(QLatin1Char(' ')))
            sql += order.section(QLatin1Char(','), 0, 0).trimmed().endsWith(QLatin1String("DESC"), Qt::CaseInsensitive)
                       ? QStringLiteral(", rid DESC")
                       : QStringLiteral(", rid");
    }
    return Query{sql, params, {table}, {}};
}

Query periodLog(const Filters &f, const QString &table, const QString &columns, const QString &periodColumn,
                const QString &order)
{
    return onTable(table, columns, between(periodColumn), period(f), order);
}

// Which table a line of both came from, the history first.
const QString kTableOrder = QStringLiteral("表序");

// The rental lines of both tables, history first, under the same condition;
// withRenter joins 客戶資料 for 姓名 and 備註 (empty without a member record).
// Listed a page at a time when paged (see Paging): lines that tie on the
// order come by table and row id. The pages seek by the order's leading
// column; countWhere, when given, is the condition the lines are counted
// under (the same lines, written so that an index covering the count serves it).
Query rentalUnion(const QStringList &columns, const QString &where, const QVariantList &params, const QString &order,
                  bool withRenter = false, bool paged = false, const QString &countWhere = {})
{
    // Once the member file is joined, 卡號 and other names exist on both sides, so each column needs
    // its alias. 姓名 and 備註 are taken from the member file, all others from the rental table.
    QStringList picks;
    for (const QString &c : columns) {
        if (!withRenter)
            picks << c;
        else if (c == QStringLiteral("姓名") || c == QStringLiteral("備註"))
            picks << QStringLiteral("b.") + c;
        else
            picks << QStringLiteral("a.") + c;
    }
    // Conditions write {a} before a column where they may run with or without the join: it becomes
    // "a." with it and vanishes without it. The member file has its own 日期 and 租況, so a bare name
    // would be ambiguous in the joined form. The text comes in by value because replace() changes
    // it.
    auto conditionOf = [&](QString condition) {
        return condition.replace(QStringLiteral("{a}"), withRenter ? QStringLiteral("a.") : QString());
    };
    const QString line = withRenter ? QStringLiteral("a.") : QString();
    auto branch = [&](const QString &table, const QString &pick, const QString &condition) {
        const QString from = withRenter
            ? QStringLiteral("%1 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號").arg(table)
            : table;
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(pick, from, condition);
    };
    const QString history = QStringLiteral("外租內閱歷史"), live = QStringLiteral("外租內閱");
    const QString picked = picks.join(QStringLiteral(", "));
    // Each branch adds its table's place, 0 for the history and 1 for the live table, and its row
    // id. The two tables may use the same row id, so the id breaks a tie only together with the
    // place.
    auto pickedFrom = [&](int tableOrder) {
        return picked + QStringLiteral(", %1 AS %2, %3%4").arg(tableOrder).arg(kTableOrder, line, kRowId);
    };
    const QString lines = QStringLiteral("(%1 UNION ALL %2) tmp")
                              .arg(branch(history, pickedFrom(0), conditionOf(where)),
                                   branch(live, pickedFrom(1), conditionOf(where)));
    // With the table place and the row id at the end, no two lines compare equal. Pages read one
    // after another then neither repeat nor skip a line that ties with its neighbour on the
    // visible columns.
    const QString fullOrder = order + QStringLiteral(", ") + kTableOrder + QStringLiteral(", ") + kRowId;
    QStringList tables{live};
    if (withRenter)
        tables << QStringLiteral("客戶資料");
    // The condition stands once in each branch of the union, so its parameters are bound twice,
    // history first. The member file is added to the tables so that the types of its columns can
    // be found.
    Query q{QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns.join(QStringLiteral(", ")), lines, fullOrder),
            params + params, tables, {}, {}};
    if (paged) {
        // The first term of the order drives the paging. "日期 DESC, 卡號 NULLS FIRST" gives the lead
        // "日期 DESC", the seek column 日期 and a descending seek. A computed expression in first
        // place would not work here, since the text up to the first blank is taken as a column
        // name.
        const QString lead = order.section(QLatin1Char(','), 0, 0).trimmed();
        q.paging.columns = columns;
        q.paging.from = lines;
        q.paging.order = fullOrder;
        q.paging.seekColumn = lead.section(QLatin1Char(' '), 0, 0);
        q.paging.seekDescending = lead.endsWith(QLatin1String("DESC"), Qt::CaseInsensitive);
        const QString seek = line + q.paging.seekColumn;
        // countWhere must hold the same placeholders in the same order as where, because pages()
        // binds the query's own parameters to the count statement too.
        const QString counted = conditionOf(countWhere.isEmpty() ? where : countWhere);
        const QString pick = seek + QStringLiteral(" AS ") + q.paging.seekColumn;
        // Yields one row per value of the seek column with the number of lines that have it, in
        // the order the list runs. The lines of both tables are put together first, so a day found
        // in both still comes out as one row.
        q.paging.countSql =
            QStringLiteral("SELECT %1, COUNT(*) AS 列數 FROM (%2 UNION ALL %3) tmp GROUP BY %1 ORDER BY %4")
                .arg(q.paging.seekColumn, branch(history, pick, counted), branch(live, pick, counted), lead);
    }
    return q;
}

// Splits at each single blank. Two blanks in a row would give an empty name, and with it a broken
// column list in the SELECT.
QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

const QStringList R1 = words("日期 卡號 會員類別 書名 書籍類別 排放櫃位 集數 租金 限還日期 還書日期");
const QStringList R2 = words("書名 日期 卡號 會員類別 書籍類別 排放櫃位 集數 租金 限還日期 還書日期");
const QStringList R3 = words("書名 書籍類別 排放櫃位 集數 租況 日期 卡號 會員類別 姓名 備註 租金 限還日期 還書日期");
// Built from R3, so it must stay below it: constants of one source file are initialised from top
// to bottom.
const QStringList R4 = QStringList{QStringLiteral("國際書碼")} + R3;
const QStringList R5 = words("書名 書籍類別 排放櫃位 集數 租況 日期 卡號 會員類別 租金 限還日期 還書日期");

const QString kRenewals = QStringLiteral("日期, 卡號, 類別, 書名, 限還日期, 續租日期, 點數, 扣點, 餘點, 租金, 備註");
const QString kSuspensions = QStringLiteral("日期, 卡號, 類別, 限還日期, 停租期限, 停租日期, 備註");
const QString kTimed = QStringLiteral("日期, 類別, 牌號, 開始, 結束, 時分, 元, 備註");
// NULLS FIRST is written out because SQLite puts nulls first in an ascending order and PostgreSQL
// puts them last; without it the two backends would list the same lines differently. The leading
// term must stay a plain column, since the paged reports seek by it.
const QString kByDayCardTitle = QStringLiteral("日期 DESC, 卡號 NULLS FIRST, 書名 NULLS FIRST, 集數 NULLS FIRST");
const QString kOpenByDay = QStringLiteral("日期 DESC, 書名 NULLS FIRST, 卡號 NULLS FIRST");
// Takes one parameter, today's day. The comparison is strict, so a line due today is not yet
// overdue: with today 2024-03-09 a due day of 03-08 is listed and one of 03-09 is not.
const QString kOverdue = QStringLiteral("{a}租況 = '已租' AND {a}限還書箱 < ?");

// Gives a definition without title or query; withStep() adds these. The colour keeps its default
// until build() sets it at the end.
Definition report(int number, const char *name, Help help)
{
    Definition d;
    d.number = number;
    d.name = QString::fromUtf8(name);
    d.help = help;
    return d;
}

Definition withStep(Definition d, std::function<QString(const Filters &)> title,
                    std::function<Query(const Filters &)> query, Box box = Box::None)
{
    d.title = std::move(title);
    d.query = std::move(query);
    d.box = box;
    return d;
}


// ---- reports 31 to 61 ---------------------------------------------------------

// The calendar days of the period on a column holding date and time.
QString betweenDays(const QString &column)
{
    // The upper bound is left out and periodDays() gives the day after date B for it. With B
    // 2024-03-09 the condition ends in "< 2024-03-10", so a row stamped 2024-03-09 23:59 is still
    // in. The two functions belong together: paired with period(), the whole of day B would drop
    // out.
    return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?");
}

QVariantList periodDays(const Filters &f)
{
    return {dateParam(f.dateA), dateParam(f.dateB.addDays(1))};
}

}  // namespace

Query rentalBranches(const Union &u)
{
    // The same text is built for both tables, with the table name put into the place kept for it
    // in u.from. Empty parts leave out their keyword, so a Union without a group gives plain
    // lines.
    auto branch = [&](const char *table) {
        QString sql = QStringLiteral("SELECT %1 FROM %2").arg(u.branch, u.from.arg(QString::fromUtf8(table)));
        if (!u.where.isEmpty())
            sql += QStringLiteral(" WHERE ") + u.where;
        if (!u.group.isEmpty())
            sql += QStringLiteral(" GROUP BY ") + u.group;
        return sql;
    };
    // The arg() with several texts replaces all markers in one pass, so a marker inside one
    // inserted text is not filled by the next. The joins come after the derived table and can
    // refer to it as tmp.
    QString sql = QStringLiteral("SELECT %1 FROM (%2 UNION ALL %3) tmp")
                      .arg(u.outer, branch("外租內閱歷史"), branch("外租內閱"))
        + u.joins;
    if (!u.outerGroup.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + u.outerGroup;
    if (!u.having.isEmpty())
        sql += QStringLiteral(" HAVING ") + u.having;
    if (!u.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + u.order;
    // The parameters follow the text from left to right: once for each branch, then those of the
    // outer HAVING. Inside u.params a caller must keep that order as well, those of the condition
    // before those of a HAVING put in u.group. The live table stands for both when column types
    // are looked up.
    return Query{sql, u.params + u.params + u.outerParams, {QStringLiteral("外租內閱")}, u.amounts};
}

namespace {

// The rental lines of one member (or of a period), the same columns in both tables.
Query memberLines(const QString &columns, const QString &outer, const QString &where, const QVariantList &params,
                  const QString &order)
{
    Union u;
    // No grouping is set, so each rental line stays a row of its own. When columns renames
    // something, outer must use the new name, because the outer SELECT sees just the names the
    // branches give out: report 47 picks "日期 AS 租書日期" inside and 租書日期 outside.
    u.branch = columns;
    u.outer = outer;
    u.where = where;
    u.params = params;
    u.order = order;
    return rentalBranches(u);
}

const QString kM1 = QStringLiteral("日期, 租況, 國際書碼, 書名, 集數, 動作, 租金, 扣金, 餘點, 限還日期, 還書日期, 還書時間");

// Declared ahead because memberPeriodLines() uses it; the definition follows the queries of the
// condition log.
QString memberPeriodTitle(const Filters &f, const QString &suffix);

// Reports 37 to 39: one member's lines rented in the period, in one state
// (none: every line).
Definition memberPeriodLines(int number, const char *name, const char *state, const char *suffix)
{
    const QString title = QString::fromUtf8(suffix);
    // Through the card's index: the state unindexed (db/PlanHints.h).
    const QString where =
        (*state ? QStringLiteral("%1 = '%2' AND ").arg(PlanHints::unindexed(QStringLiteral("租況")), QString::fromUtf8(state))
                : QString())
        + QStringLiteral("卡號 = ? AND ") + between(QStringLiteral("日期"));
    return withStep(
        report(number, name, Help::PeriodMember), [title](const Filters &f) { return memberPeriodTitle(f, title); },
        [where](const Filters &f) {
            // The card is bound first because its placeholder stands before the two of the period.
            // The state needs no parameter, since it is written into the text from a fixed word.
            return memberLines(kM1, kM1, where, QVariantList{f.member} + period(f), QStringLiteral("日期"));
        },
        Box::UncheckedMember);
}

// The book-condition log's columns; 對象 and 收入 are kept as codes (0 a
// member, 1 anyone else; 0 paid in cash, 1 charged to the member's debt).
const QString kSubject = QStringLiteral("CASE 對象 WHEN 0 THEN '會員' WHEN 1 THEN '一般' END AS 對象");
// The CASE in kSubject has no ELSE, so a code other than 0 or 1 gives null and cellText() shows an
// empty cell.
const QString kB1 = QStringLiteral("日期, ") + kSubject
    + QStringLiteral(", 卡號, 書名, 集數, 訂價, 折數, 書況, 備註, 收入 AS 方式, 金額");
const QString kB2 = QStringLiteral("日期, 書名, 集數, 訂價, 折數, 書況, 備註, 收入 AS 方式, 金額");
// 對象 is qualified with its table so that rows sort by the stored code. The bare name would mean
// the output column of the same name, which is the CASE text in the list of kB1.
const QString kConditionOrder = QStringLiteral("日期 DESC, 書況記錄.對象 NULLS FIRST");

Query conditionLog(const QString &columns, const QString &where, const QVariantList &params)
{
    return onTable(QStringLiteral("書況記錄"), columns, where, params, kConditionOrder);
}

QString memberPeriodTitle(const Filters &f, const QString &suffix)
{
    return QStringLiteral("〔會員：") + f.member + QStringLiteral(" - 在") + periodText(f) + suffix;
}

// Members by their latest rental day against date A: `test` is applied to
// the latest day of both tables together (and, for 43, of each table). Each
// table's lines are summed per card first, in the card's order from the
// card's covering index, and only then put beside the member file: a group
// per card, not one per line joined to its member.
Query lastRentalDay(const Filters &f, const QString &test, bool testBranches)
{
    // The same list serves the outer SELECT and its GROUP BY. PostgreSQL refuses a plain column
    // that is picked beside MAX and SUM without being grouped, so a column added here reaches both
    // places at once.
    const QString keys = QStringLiteral("b.類別, b.姓名, b.性別, b.生日, b.電話, b.手機, b.租欠金額, b.備註, c.點數");
    Union u;
    u.branch = QStringLiteral("卡號, MAX(日期) AS 最近來店日期1, SUM(數量) AS 租過書數1");
    u.group = QStringLiteral("卡號");
    // Testing each table is right for ">=" alone. Take date A 2024-06-01, a latest day of 01-10 in
    // the history and 07-02 in the live table. With "<" tested per table, the live group would
    // fall out, and the 01-10 left over would list the member as long absent. Report 42 therefore
    // passes false and tests only the joint maximum. For 43 a table whose latest day fails drops
    // out together with its quantities, so 租過書數 adds up the tables that pass.
    if (testBranches) {
        u.group += QStringLiteral(" HAVING MAX(日期) ") + test;
        u.params = {dateParam(f.dateA)};
    }
    u.outer = QStringLiteral("tmp.卡號 AS 卡號, MAX(tmp.最近來店日期1) AS 最近來店日期, SUM(tmp.租過書數1) AS 租過書數, ")
        + keys;
    // Lines of a card with no member record are no member's.
    u.joins = QStringLiteral(" JOIN 客戶資料 b ON b.卡號 = tmp.卡號 LEFT JOIN 點數會員 c ON b.卡號 = c.卡號");
    u.outerGroup = QStringLiteral("tmp.卡號, ") + keys;
    // The outer test works on the maximum over both tables, which is why it repeats the aggregate
    // instead of using the column alias. Its date goes to outerParams, as it stands after both
    // branches in the text.
    u.having = QStringLiteral("MAX(tmp.最近來店日期1) ") + test;
    u.outerParams = {dateParam(f.dateA)};
    u.order = QStringLiteral("MAX(tmp.最近來店日期1) DESC");
    Query q = rentalBranches(u);
    // Added so that isAmountColumn() can look up the columns that come from these two tables.
    q.tables << QStringLiteral("客戶資料") << QStringLiteral("點數會員");
    return q;
}

// The newest points purchase in words (report 46), from these columns read
// under the prefix and dropped after.
const QString kPurchasePrefix = QStringLiteral("購點_");
// The order is that of the words in NewestPurchaseInWords::apply(), and dropParts() removes as
// many neighbouring columns as this list has. The query must pick them side by side in this order.
const QStringList kPurchaseColumns{QStringLiteral("購買金額"), QStringLiteral("配發點數"), QStringLiteral("原點數"),
                                   QStringLiteral("新點數"),   QStringLiteral("原折數"),   QStringLiteral("新折數")};

const QString kClassMember =
    QStringLiteral("a.類別, a.卡號, a.姓名, a.性別, a.身份證, a.電話, a.手機, a.租況, a.租欠金額");

// Rentals per category (49, 50): the category unless 全部書類, the member
// class too unless 不分會員統計, the period for 50.
Query perCategory(const Filters &f, bool withPeriod)
{
    // The filters hold the words chosen on the page, and they are compared with these fixed texts.
    // A changed wording there must be changed here too, or 全部書類 would be looked for as the name of
    // a category.
    const bool split = f.memberSplit != QStringLiteral("不分會員統計");
    const bool every = f.category == QStringLiteral("全部書類");
    const QString key = split ? QStringLiteral("書籍類別, 會員類別") : QStringLiteral("書籍類別");
    Union u;
    u.branch = key + QStringLiteral(", SUM(數量) AS 總租次1, SUM(租金) AS 總租金點1, SUM(扣金) AS 總扣金點1");
    QStringList where;
    // Conditions and parameters are added in pairs, so the category's value comes before the two
    // days exactly as its placeholder does.
    if (!every) {
        where << QStringLiteral("書籍類別 = ?");
        u.params << f.category;
    }
    if (withPeriod) {
        where << between(QStringLiteral("日期"));
        u.params << period(f);
    }
    u.where = where.join(QStringLiteral(" AND "));
    u.group = key;
    // The sums of each table are added once more: 12 rentals of a category in the history and 3 in
    // the live table come out as one row with 15.
    u.outer = key + QStringLiteral(", SUM(總租次1) AS 總租次, SUM(總租金點1) AS 總租金點, SUM(總扣金點1) AS 總扣金點");
    u.outerGroup = key;
    // Report 49 over all categories sets no order, so its rows come as the database delivers the
    // groups.
    if (withPeriod || !every)
        u.order = key;
    // These sums are computed columns that no table defines, so they must be named here to be
    // shown as amounts.
    u.amounts = {QStringLiteral("總租金點"), QStringLiteral("總扣金點")};
    return rentalBranches(u);
}

// Spend-threshold discounts of the period (and of one card); 累計折扣金 is
// the period's total on every row.
Query spendDiscounts(const Filters &f, bool oneCard)
{
    // The total is a subselect in the column list, so the figure repeats on each row. Its
    // condition must match the outer one, or the total would not be that of the rows listed; that
    // is why the card is added to both texts below.
    QString total = QStringLiteral("SELECT SUM(折扣金) FROM 滿額折扣記錄 WHERE ") + betweenDays(QStringLiteral("日期"));
    QString where = betweenDays(QStringLiteral("a.日期"));
    QVariantList params = periodDays(f);
    if (oneCard) {
        total += QStringLiteral(" AND 卡號 = ?");
        where += QStringLiteral(" AND a.卡號 = ?");
        params << f.member;
    }
    const QString sql =
        QStringLiteral("SELECT a.員工, a.日期, b.類別, a.卡號, a.原租金, a.折扣金, a.實際租金, (%1) AS 累計折扣金 "
                       "FROM 滿額折扣記錄 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號 WHERE %2 "
                       "GROUP BY a.員工, a.日期, b.類別, a.卡號, a.原租金, a.折扣金, a.實際租金 ORDER BY a.日期")
            .arg(total, where);
    // The subselect stands before the outer WHERE in the text and takes the same values, so one
    // list bound twice fits both.
    return Query{sql, params + params, {QStringLiteral("滿額折扣記錄"), QStringLiteral("客戶資料")},
                 {QStringLiteral("累計折扣金")}};
}

// Visitors per day: a card counts once on a day, whichever table holds its lines.
Query visitors(const Filters &f, const QString &day)
{
    Union u;
    // Grouping by day and card leaves one row per card and table. Someone with three lines in the
    // live table and two in the history on one day gives two rows, and COUNT(DISTINCT) outside
    // makes them one visitor. Lines without a card are null to the count and add nobody.
    u.branch = day + QStringLiteral(", 卡號");
    u.where = between(day);
    u.params = period(f);
    u.group = day + QStringLiteral(", 卡號");
    u.outer = day + QStringLiteral(", COUNT(DISTINCT 卡號) AS 來客數");
    u.outerGroup = day;
    u.order = day + QStringLiteral(" DESC");
    return rentalBranches(u);
}

// Reads the whole log without a condition, newest first; onTable() adds the descending row id for
// entries that share a 日期.
Query changeLog(const char *table, const char *columns)
{
    return onTable(QString::fromUtf8(table), QString::fromUtf8(columns), {}, {}, QStringLiteral("日期 DESC"));
}

// The goods code of 60 and 61: none when the box holds only blanks; else the
// box without its apostrophes, blanks kept.
std::optional<QString> goodsCode(const Filters &f)
{
    if (f.book.trimmed().isEmpty())
        return std::nullopt;
    // The filters are const here, so the apostrophes are taken out of a copy; the title still
    // shows the box as it was typed.
    return QString(f.book).remove(QLatin1Char('\''));
}

QString marginTitle(const Filters &f)
{
    // Uses the same blank test as goodsCode(), so the title names a code exactly when the query is
    // narrowed to one.
    if (f.book.trimmed().isEmpty())
        return QStringLiteral("〔在") + periodText(f) + QStringLiteral("期間商品銷售毛額報表〕");
    return QStringLiteral("〔在") + periodText(f) + QStringLiteral(" 商品條碼:") + f.book
        + QStringLiteral(" 期間商品銷售毛額報表〕");
}

Query goodsMargin(const Filters &f)
{
    QString where = between(QStringLiteral("a.日期"));
    QVariantList params = period(f);
    if (const auto code = goodsCode(f)) {
        where += QStringLiteral(" AND a.國際書碼 = ?");
        params << *code;
    }
    // A code has a row for each selling price and cost it was sold at. Three pieces with amounts
    // of 150 in all and a cost of 30 give a margin of 150 - 90 = 60. 總進貨量 is not read from the
    // stock-in records but worked out as sold plus in stock. A code without a book record keeps
    // its row, with class, title and both stock figures empty.
    const QString sql = QStringLiteral(
        "SELECT a.項目, a.單價, SUM(a.數量) AS 總銷售量, SUM(a.金額) AS 總銷售金額, a.進價 AS 成本, "
        "SUM(a.金額) - SUM(a.進價 * a.數量) AS 銷售毛額, a.國際書碼, b.類別, b.書名 AS 品名, b.庫存 AS 現在庫存量, "
        "SUM(a.數量) + b.庫存 AS 總進貨量 FROM 商品銷售 a LEFT JOIN 店內書籍 b ON a.國際書碼 = b.國際書碼 WHERE %1 "
        "GROUP BY a.項目, a.單價, a.進價, a.國際書碼, b.類別, b.書名, b.庫存 ORDER BY a.國際書碼, a.項目, a.單價, a.進價")
                            .arg(where);
    return Query{sql, params, {QStringLiteral("商品銷售"), QStringLiteral("店內書籍")}, {}};
}

// Stock-in and sales of the period per code: each side is summed on its own
// before they are put side by side, so two stock-ins and two sales of a code
// count each quantity once (a join of the raw rows counts every pair).
Query stockInMargin(const Filters &f)
{
    // One condition text goes into both subselects, so the code, when there is one, must be bound
    // once after each pair of dates.
    QString codeCondition;
    QVariantList code;
    if (const auto c = goodsCode(f)) {
        codeCondition = QStringLiteral(" AND 國際書碼 = ?");
        code << *c;
    }
    // The left joins keep a stock-in that sold nothing, with its sales columns empty. The result
    // has a row for each pairing of a stock-in group with a sales group of the same code. The book
    // file is folded to one row per code first, because several records of a code would otherwise
    // multiply the rows.
    const QString sql = QStringLiteral(
        "SELECT a.國際書碼, c.類別, a.書名 AS 品名, a.集數, c.庫存 AS 現在庫存量, a.總進量, a.總進貨金額, "
        "b.項目, b.單價, b.總銷售量, b.總銷售金額, b.進價 AS 成本, b.總銷售金額 - b.總成本 AS 銷售毛額 "
        "FROM (SELECT 國際書碼, 書名, 集數, SUM(數量) AS 總進量, SUM(合計) AS 總進貨金額 FROM 進書 "
        "WHERE 日期 >= ? AND 日期 <= ?%1 GROUP BY 國際書碼, 書名, 集數) a "
        "LEFT JOIN (SELECT 國際書碼, 項目, 單價, 進價, SUM(數量) AS 總銷售量, SUM(金額) AS 總銷售金額, "
        "SUM(進價 * 數量) AS 總成本 FROM 商品銷售 WHERE 日期 >= ? AND 日期 <= ?%1 "
        "GROUP BY 國際書碼, 項目, 單價, 進價) b ON a.國際書碼 = b.國際書碼 "
        "LEFT JOIN (SELECT 國際書碼, MIN(類別) AS 類別, MIN(庫存) AS 庫存 FROM 店內書籍 GROUP BY 國際書碼) c "
        "ON a.國際書碼 = c.國際書碼 ORDER BY a.國際書碼, a.書名, a.集數, b.項目, b.單價, b.進價")
                            .arg(codeCondition);
    // The values follow the text: dates and code for the stock-in side, then the same again for
    // the sales side. 進書 comes first among the tables, so its definition decides the type of a
    // column that several of them have.
    return Query{sql, period(f) + code + period(f) + code,
                 {QStringLiteral("進書"), QStringLiteral("商品銷售"), QStringLiteral("店內書籍")}, {}};
}

// Must run right after report 30 is in the list and append in number order without a gap, because
// find() takes the position for the number.
void addReports31To61(QList<Definition> &list)
{
    using H = Help;
    list << withStep(report(31, "期間日期群組-租書量-統計報表", H::Period),
                     [](const Filters &f) {
                         return QStringLiteral("〔期間日期群組-租書量- 在") + periodText(f) + QStringLiteral(" 統計報表〕");
                     },
                     [](const Filters &f) {
                         Union u;
                         // Each table is summed per day and the two sums are added outside: 5
                         // books in the history and 2 in the live table on one day make one row
                         // with 7.
                         u.branch = QStringLiteral("日期, SUM(數量) AS 租書量之總計1");
                         u.where = between(QStringLiteral("日期"));
                         u.params = period(f);
                         u.group = QStringLiteral("日期");
                         u.outer = QStringLiteral("日期, SUM(租書量之總計1) AS 租書量之總計");
                         u.outerGroup = QStringLiteral("日期");
                         u.order = QStringLiteral("日期 DESC");
                         return rentalBranches(u);
                     });
    list << withStep(report(32, "期間日期群組-還書量-統計報表", H::Period),
                     [](const Filters &f) {
                         return QStringLiteral("〔期間日期群組-還書量- 在") + periodText(f) + QStringLiteral(" 統計報表〕");
                     },
                     [](const Filters &f) {
                         // Lines taken back by the temporary return (已退) are no return.
                         // Read from the index that leads with the return day (the
                         // state unindexed, db/PlanHints.h), one group a day.
                         Union u;
                         // The condition lets just one state through, so MIN() merely hands that
                         // word on. Grouping by the state would ask for a second key beside the
                         // return day.
                         u.branch = QStringLiteral("還書日期, MIN(租況) AS 租況, SUM(數量) AS 還書量之總計1");
                         u.where = between(QStringLiteral("還書日期")) + QStringLiteral(" AND ")
                             + PlanHints::unindexed(QStringLiteral("租況")) + QStringLiteral(" = '已還'");
                         u.params = period(f);
                         u.group = QStringLiteral("還書日期");
                         u.outer = QStringLiteral("還書日期, 租況, SUM(還書量之總計1) AS 還書量之總計");
                         u.outerGroup = QStringLiteral("還書日期, 租況");
                         u.order = QStringLiteral("還書日期 DESC");
                         return rentalBranches(u);
                     });
    list << withStep(report(33, "期間-書況-統計報表", H::Period),
                     [](const Filters &f) {
                         return QStringLiteral("〔期間-書況- 在") + periodText(f) + QStringLiteral(" 統計報表〕");
                     },
                     [](const Filters &f) { return conditionLog(kB1, between(QStringLiteral("日期")), period(f)); });
    list << withStep(report(34, "單一會員-書況-統計報表", H::Member),
                     [](const Filters &f) { return QStringLiteral("〔會員:") + f.member + QStringLiteral(" 書況記錄-報表〕"); },
                     [](const Filters &f) {
                         return conditionLog(kB2, QStringLiteral("對象 = 0 AND 卡號 = ?"), {f.member});
                     },
                     Box::RequiredMember);
    list << withStep(report(35, "非會員-書況-統計報表", H::None), fixedTitle(QStringLiteral("〔非會員 書況記錄-報表〕")),
                     [](const Filters &) {
                         // A sale to a non-member may have stored its card as null or as an empty
                         // text, so both are asked for.
                         return conditionLog(kB2, QStringLiteral("對象 = 1 AND (卡號 IS NULL OR 卡號 = '')"), {});
                     });
    list << withStep(report(36, "單一書籍-書況-統計報表", H::Book),
                     [](const Filters &f) {
                         return QStringLiteral("〔單一國際書碼或書名:") + f.book + QStringLiteral(" 書況記錄-報表〕");
                     },
                     [](const Filters &f) {
                         return conditionLog(kB1, QStringLiteral("(國際書碼 = ? OR 書名 = ?)"), {f.book, f.book});
                     },
                     Box::RequiredBook);
    list << memberPeriodLines(37, "單一會員-期間租書-統計報表", "", "期間租書 - 統計報表〕")
         << memberPeriodLines(38, "單一會員-期間已租-統計報表", "已租", "期間未還 - 統計報表〕")
         << memberPeriodLines(39, "單一會員-期間已還-統計報表", "已還", "期間已還 - 統計報表〕");
    list << withStep(report(40, "單一會員-單本書籍-統計報表", H::TitleMember),
                     [](const Filters &f) {
                         return QStringLiteral("〔會員：") + f.member + QStringLiteral(" - 模糊查尋書名:") + f.book
                             + QStringLiteral("  所有租還記錄- 統計報表〕");
                     },
                     [](const Filters &f) {
                         // The typed text is matched as written, letters in any case:
                         // a % or _ in it is no wildcard.
                         const QString columns = QStringLiteral("日期, 書名, 書籍類別, 集數, 限還日期, 還書日期, 還書時間");
                         return memberLines(columns, columns,
                                            QStringLiteral("卡號 = ? AND ")
                                                + shopDb().dialect().likeInsensitiveEscaped(QStringLiteral("書名"),
                                                                                            QStringLiteral("?")),
                                            {f.member, QStringLiteral("%") + Dialect::likeLiteral(f.book) + QStringLiteral("%")},
                                            QStringLiteral("書名, 集數"));
                     },
                     Box::UncheckedMember);
    // Built without withStep() because it has neither a title nor a query function. The last value
    // marks it as a money report, at which prepare() stops before it would call either of them.
    list << Definition{41, QStringLiteral("期間所有加減項金額報表"), NameColour::ListColour, H::Money, Box::None, {}, {}, true};
    list << withStep(report(42, "會員-日期內未租書記錄-統計報表", H::DateA),
                     [](const Filters &f) {
                         return QStringLiteral("〔會員 - 在") + shortDate(f.dateA) + QStringLiteral("內未租書記錄 - 統計報表〕");
                     },
                     [](const Filters &f) { return lastRentalDay(f, QStringLiteral("< ?"), false); });
    list << withStep(report(43, "會員-日期內有租書記錄-統計報表", H::DateA),
                     [](const Filters &f) {
                         return QStringLiteral("〔會員 - 在") + shortDate(f.dateA) + QStringLiteral("內有租書記錄 - 統計報表〕");
                     },
                     [](const Filters &f) { return lastRentalDay(f, QStringLiteral(">= ?"), true); });
    list << withStep(report(44, "全部零租會員與押金報表", H::None), fixedTitle(QStringLiteral("〔全部零租會員與押金報表〕")),
                     [](const Filters &) {
                         Query q = onTable(QStringLiteral("客戶資料 a"), kClassMember + QStringLiteral(", a.押金, a.折扣"),
                                           QStringLiteral("a.類別 = '零租'"), {}, QStringLiteral("a.卡號"));
                         // onTable() recorded the table text with its alias, under which no
                         // definition is found. The plain name is put in so that the money columns
                         // are recognised.
                         q.tables = QStringList{QStringLiteral("客戶資料")};
                         return q;
                     });
    list << withStep(report(45, "全部包月會員與書數報表", H::None), fixedTitle(QStringLiteral("〔全部包月會員與書數報表〕")),
                     [](const Filters &) {
                         // The inner join lists just those members of this class who also have a
                         // row in 包月會員.
                         Query q = onTable(QStringLiteral("客戶資料 a JOIN 包月會員 b ON a.卡號 = b.卡號"),
                                           kClassMember + QStringLiteral(", b.書數 AS 剩餘書數, b.期限"),
                                           QStringLiteral("a.類別 = '包月'"), {}, QStringLiteral("a.卡號"));
                         q.tables = QStringList{QStringLiteral("客戶資料"), QStringLiteral("包月會員")};
                         return q;
                     });
    list << withStep(report(46, "全部點數會員與餘點報表", H::None), fixedTitle(QStringLiteral("〔全部點數會員與餘點數報表〕")),
                     [](const Filters &) {
                         // The newest points purchase of each member, put into words after the run.
                         QStringList purchase;
                         // Gives picks such as "p.原點數 AS 購點_原點數". The prefix marks the columns
                         // that are read for the text alone and keeps them apart from the member's
                         // own columns.
                         for (const QString &c : kPurchaseColumns)
                             purchase << QStringLiteral("p.%1 AS %2%1").arg(c, kPurchasePrefix);
                         // The subselect finds the row id of the member's latest purchase by day,
                         // then time, then row id, so exactly one row can join. The left join
                         // keeps members who never bought points: their p.rid is null, and the
                         // text stays empty. 購點最新記錄 carries the row id just until the words
                         // replace it, and it must stay before the purchase columns.
                         Query q = onTable(
                             QStringLiteral("客戶資料 a JOIN 點數會員 b ON a.卡號 = b.卡號 LEFT JOIN 購點記錄 p ON p.rid = "
                                            "(SELECT n.rid FROM 購點記錄 n WHERE n.卡號 = a.卡號 "
                                            "ORDER BY n.日期 DESC, n.時間 DESC, n.rid DESC LIMIT 1)"),
                             kClassMember
                                 + QStringLiteral(", b.點數, b.折數, b.不折 AS 不折書類, b.免本 AS 免費本數, "
                                                  "p.rid AS 購點最新記錄, ")
                                 + purchase.join(QStringLiteral(", ")),
                             QStringLiteral("a.類別 = '點數'"), {}, QStringLiteral("a.卡號"));
                         q.tables = QStringList{QStringLiteral("客戶資料"), QStringLiteral("點數會員")};
                         // The prefixed names match no column of a definition, so the two figures
                         // to be read as amounts are named here.
                         q.amountColumns = QStringList{kPurchasePrefix + QStringLiteral("原點數"),
                                                       kPurchasePrefix + QStringLiteral("新點數")};
                         return q;
                     });
    list << withStep(report(47, "單一會員-期間逾期-統計報表", H::PeriodMember),
                     [](const Filters &f) { return memberPeriodTitle(f, QStringLiteral("期間租書 - 統計報表〕")); },
                     [](const Filters &f) {
                         // The two columns picked from 數量 at the end are there to be overwritten:
                         // RunningTotals puts its sums into columns 9 and 10 and reads 租金 and 扣金
                         // from 7 and 8. Moving a column here means changing the positions there.
                         return memberLines(
                             QStringLiteral("日期 AS 租書日期, 還書日期, 國際書碼, 書名, 集數, 餘點, 租金, 扣金, "
                                            "數量 AS 累積租金, 數量 AS 累積扣金"),
                             QStringLiteral("租書日期, 還書日期, 國際書碼, 書名, 集數, 餘點, 租金, 扣金, 累積租金, 累積扣金"),
                             QStringLiteral("卡號 = ? AND %1 = '已還' AND 扣金 > 0 AND ")
                                     .arg(PlanHints::unindexed(QStringLiteral("租況")))
                                 + between(QStringLiteral("日期")),
                             QVariantList{f.member} + period(f), QStringLiteral("租書日期, 書名, 集數"));
                     },
                     Box::UncheckedMember);
    list << withStep(report(48, "全部-期間內閱-統計報表", H::Period),
                     [](const Filters &f) {
                         return QStringLiteral("〔全部 - 在") + periodText(f) + QStringLiteral("期間內閱 - 統計報表〕");
                     },
                     [](const Filters &f) {
                         // RunningTotals reads the class in column 2 and 租金 in column 9, and it
                         // overwrites columns 11 and 12, for which 數量 just keeps the place.
                         return memberLines(
                             QStringLiteral("卡號, 會員類別 AS 類別, 日期 AS 租書日期, 還書日期, 國際書碼, 書名, 集數, 餘點, "
                                            "租金, 扣金, 數量 AS 累積租金, 數量 AS 累積租點"),
                             QStringLiteral("卡號, 類別, 租書日期, 還書日期, 國際書碼, 書名, 集數, 餘點, 租金, 扣金, 累積租金, "
                                            "累積租點"),
                             QStringLiteral("租況 = '已還' AND 動作 = '內閱' AND ") + between(QStringLiteral("日期")), period(f),
                             QStringLiteral("租書日期, 書名, 集數"));
                     });
    list << withStep(report(49, "單一-書類租次-金-統計報表", H::Category),
                     [](const Filters &f) {
                         return QStringLiteral("〔指定：") + f.category + QStringLiteral(" ") + f.memberSplit
                             + QStringLiteral(" 統計報表〕");
                     },
                     [](const Filters &f) { return perCategory(f, false); });
    list << withStep(report(50, "期間-書類租次-金-統計報表", H::PeriodCategory),
                     [](const Filters &f) {
                         return QStringLiteral("〔指定：") + f.category + QStringLiteral(" ") + f.memberSplit
                             + QStringLiteral(" - 在") + periodText(f) + QStringLiteral("期間租書 - 統計報表〕");
                     },
                     [](const Filters &f) { return perCategory(f, true); });
    list << withStep(report(51, "單一會員-期間滿額折扣報表", H::PeriodMember),
                     [](const Filters &f) { return memberPeriodTitle(f, QStringLiteral("期間滿額折扣報表〕")); },
                     [](const Filters &f) { return spendDiscounts(f, true); }, Box::UncheckedMember);
    list << withStep(report(52, "期間-滿額折扣統計報表", H::Period), periodTitle(QStringLiteral("期間滿額折扣報表〕")),
                     [](const Filters &f) { return spendDiscounts(f, false); });
    list << Definition{53, QStringLiteral("期間月所有加減項金額報表"), NameColour::ListColour, H::Money, Box::None, {}, {}, true};
    list << withStep(report(54, "期間(依租書日期)店來客數報表", H::Period),
                     periodTitle(QStringLiteral("期間(依租書日期)店來客數報表〕")),
                     [](const Filters &f) { return visitors(f, QStringLiteral("日期")); });
    list << withStep(report(55, "期間(依還書日期)店來客數報表", H::Period),
                     periodTitle(QStringLiteral("期間(依還書日期)店來客數報表〕")),
                     [](const Filters &f) { return visitors(f, QStringLiteral("還書日期")); });
    list << withStep(report(56, "全部點數異動記錄報表", H::None), fixedTitle(QStringLiteral("〔全部點數異動記錄報表〕")),
                     [](const Filters &) { return changeLog("點數異動記錄", "員工, 日期, 卡號, 原點數, 異點數, 備註"); });
    list << withStep(report(57, "全部包月異動記錄報表", H::None), fixedTitle(QStringLiteral("〔全部包月異動記錄報表〕")),
                     [](const Filters &) {
                         return changeLog("包月異動記錄", "員工, 日期, 卡號, 原書數, 原期限, 異書數, 異期限, 備註");
                     });
    list << withStep(report(58, "全部租欠異動記錄報表", H::None), fixedTitle(QStringLiteral("〔全部租欠異動記錄報表〕")),
                     [](const Filters &) { return changeLog("租欠異動記錄", "員工, 日期, 卡號, 原租欠, 異租欠, 備註"); });
    list << withStep(report(59, "全部回饋金異動記錄報表", H::None), fixedTitle(QStringLiteral("〔全部回饋金異動記錄報表〕")),
                     [](const Filters &) {
                         return changeLog("回饋金異動記錄", "員工, 日期, 卡號, 原回饋金, 異回饋金, 備註");
                     });
    list << withStep(report(60, "期間商品銷售毛額報表", H::PeriodOptionalGoods), marginTitle, goodsMargin,
                     Box::OptionalBook);
    list << withStep(report(61, "期間進貨銷售毛額報表", H::PeriodOptionalGoods), marginTitle, stockInMargin,
                     Box::OptionalBook);
}

QList<Definition> build()
{
    using H = Help;
    // The list is filled strictly in number order, since find() turns a number into a position. A
    // new report belongs at the end; one put in between would shift all that follow it.
    QList<Definition> list;
    list << withStep(report(1, "書籍期間基本資料報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔書籍") + periodText(f) + QStringLiteral(" 基本資料報表〕"); },
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("店內書籍"),
                                          QStringLiteral("建檔日期, 類別, 櫃位, 書名, 系列, 作者, 出版社, 集數"),
                                          QStringLiteral("建檔日期"), QStringLiteral("建檔日期 DESC"));
                     });
    list << withStep(report(2, "借閱者期間書籍資料報表", H::PeriodMember),
                     [](const Filters &f) {
                         return QStringLiteral("〔借閱者:") + f.member + QStringLiteral(" ") + periodText(f)
                             + QStringLiteral(" 書籍資料報表〕");
                     },
                     [](const Filters &f) {
                         // Not paged, so the lines are meant for run() or saveReport(); paging
                         // stays empty and pages() has nothing to count with.
                         return rentalUnion(R1, between(QStringLiteral("日期")) + QStringLiteral(" AND 卡號 = ?"),
                                            period(f) << f.member, QStringLiteral("日期 DESC"));
                     },
                     Box::RequiredMember);
    list << withStep(report(3, "單一書籍期間借閱報表", H::PeriodBook),
                     [](const Filters &f) {
                         return QStringLiteral("〔單一國際書碼或書名:") + f.book + QStringLiteral(" ") + periodText(f)
                             + QStringLiteral(" 借閱報表〕");
                     },
                     [](const Filters &f) {
                         // The box may hold a title or a code, so the same text is bound to both
                         // sides of the OR. The brackets keep the OR from undoing the period
                         // condition.
                         return rentalUnion(R2,
                                            between(QStringLiteral("日期"))
                                                + QStringLiteral(" AND (書名 = ? OR 國際書碼 = ?)"),
                                            period(f) << f.book << f.book, QStringLiteral("日期 DESC"));
                     },
                     Box::RequiredBook);
    list << withStep(report(4, "期間書籍借閱報表", H::Period), periodTitle(QStringLiteral(" 書籍借閱報表〕")),
                     [](const Filters &f) {
                         // The two true values join the member file for 姓名 and 備註 and set up the
                         // paging. With the join on, the condition has to mark its columns with
                         // {a}.
                         return rentalUnion(R3, between(QStringLiteral("{a}日期")), period(f), kByDayCardTitle, true, true);
                     });
    list << withStep(report(5, "期間書籍借閱-已租-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-已租-報表〕")), [](const Filters &f) {
                         return rentalUnion(R4, between(QStringLiteral("{a}日期")) + QStringLiteral(" AND {a}租況 = '已租'"),
                                            period(f), kByDayCardTitle, true, true);
                     });
    list << withStep(report(6, "期間書籍借閱-已還-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-已還-報表〕")), [](const Filters &f) {
                         // Counted by return day from the index that leads with it
                         // (the state unindexed, db/PlanHints.h), not through every
                         // returned line of the history.
                         const QString returned = between(QStringLiteral("{a}還書日期")) + QStringLiteral(" AND ");
                         // The lines are chosen by return day but listed and sought by rental day,
                         // so the count rows are grouped by 日期 as well. The last argument is the
                         // same condition with the state wrapped; it selects the same lines and
                         // takes the same two dates.
                         return rentalUnion(R4, returned + QStringLiteral("{a}租況 = '已還'"), period(f), kByDayCardTitle,
                                            true, true,
                                            returned + PlanHints::unindexed(QStringLiteral("{a}租況"))
                                                + QStringLiteral(" = '已還'"));
                     });
    list << withStep(report(7, "期間書籍借閱-逾期-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-逾期-報表〕")), [](const Filters &f) {
                         // Today's day is bound after the period because kOverdue stands at the
                         // end of the condition. Overdue is judged as of today, not as of date B.
                         return rentalUnion(R3, between(QStringLiteral("{a}日期")) + QStringLiteral(" AND ") + kOverdue,
                                            period(f) << dateParam(f.today), kByDayCardTitle, true, true);
                     });
    list << withStep(report(8, "書籍借閱-已租-報表", H::None), fixedTitle(QStringLiteral("〔書籍借閱-已租-報表〕")),
                     [](const Filters &) { return rentalUnion(R5, QStringLiteral("租況 = '已租'"), {}, kOpenByDay, false, true); });
    // Uses the same overdue condition without the join, so each {a} in it turns into nothing.
    list << withStep(report(9, "書籍借閱-逾期-報表", H::None), fixedTitle(QStringLiteral("〔書籍借閱-逾期-報表〕")),
                     [](const Filters &f) { return rentalUnion(R5, kOverdue, {dateParam(f.today)}, kOpenByDay, false, true); });
    list << withStep(report(10, "期間書籍借閱-續租-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-續租-報表〕")), [](const Filters &f) {
                         return periodLog(f, QStringLiteral("續租記錄"), kRenewals, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 卡號 NULLS FIRST, 書名 NULLS FIRST"));
                     });
    list << withStep(report(11, "單一會員書籍借閱-續租-報表", H::Member),
                     [](const Filters &f) {
                         return QStringLiteral("〔點數會員:") + f.member + QStringLiteral(" 書籍借閱-續租-報表〕");
                     },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("續租記錄"), kRenewals, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 卡號 NULLS FIRST, 書名 NULLS FIRST"));
                     },
                     Box::RequiredMember);
    list << withStep(report(12, "會員目前停租報表", H::None), fixedTitle(QStringLiteral("〔會員目前停租報表〕")),
                     [](const Filters &) {
                         return onTable(QStringLiteral("客戶資料"),
                                        QStringLiteral("類別, 卡號, 姓名, 性別, 租書次數, 消費金額, 逾期次數, 租欠金額, 租況"),
                                        QStringLiteral("租況 = '停租'"), {}, QStringLiteral("卡號"));
                     });
    list << withStep(report(13, "期間停租報表", H::Period), periodTitle(QStringLiteral(" 停租報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("停租記錄"), kSuspensions, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 卡號 NULLS FIRST"));
                     });
    list << withStep(report(14, "單一會員停租報表", H::Member),
                     [](const Filters &f) { return QStringLiteral("〔會員:") + f.member + QStringLiteral(" 停租-報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("停租記錄"), kSuspensions, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 卡號 NULLS FIRST"));
                     },
                     Box::RequiredMember);
    list << withStep(report(15, "期間計時報表", H::Period), periodTitle(QStringLiteral(" 計時報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("計時記錄"), kTimed, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 牌號 NULLS FIRST"));
                     });
    list << withStep(report(16, "期間租欠還金報表", H::Period), periodTitle(QStringLiteral(" 租欠還金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("租欠還金"), QStringLiteral("日期, 卡號, 原欠, 清還"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC, 卡號 NULLS FIRST"));
                     });
    list << withStep(report(17, "期間商品銷售報表", H::PeriodOptionalGoods),
                     periodTitle(QStringLiteral(" 商品銷售報表〕")),
                     [](const Filters &f) {
                         QString where = between(QStringLiteral("日期"));
                         QVariantList params = period(f);
                         if (!f.book.isEmpty()) {
                             where += QStringLiteral(" AND 國際書碼 = ?");
                             params << f.book;
                         }
                         // 累加金額 is picked from 數量 just to hold the place: RunningTotals overwrites
                         // column 9 with the sum of 金額 in column 6 so far.
                         return onTable(QStringLiteral("商品銷售"),
                                        QStringLiteral("日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼 AS 商品條碼, "
                                                       "數量 AS 累加金額"),
                                        where, params, QStringLiteral("日期 DESC"));
                     },
                     Box::OptionalBook);
    list << withStep(report(18, "期間購買包月報表", H::Period), periodTitle(QStringLiteral(" 購買包月報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("購包記錄"),
                                          QStringLiteral("日期, 卡號, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(19, "期間購買點數報表", H::PeriodOptionalMember),
                     [](const Filters &f) {
                         if (f.member.isEmpty())
                             return QStringLiteral("〔在") + periodText(f) + QStringLiteral(" 購買點數報表〕");
                         return QStringLiteral("〔在") + periodText(f) + QStringLiteral(" 卡號:") + f.member
                             + QStringLiteral(" 購買點數報表〕");
                     },
                     [](const Filters &f) {
                         QString where = between(QStringLiteral("日期"));
                         QVariantList params = period(f);
                         // An empty box leaves the card out of the condition, and the title above
                         // leaves it out in the same case.
                         if (!f.member.isEmpty()) {
                             where += QStringLiteral(" AND 卡號 = ?");
                             params << f.member;
                         }
                         return onTable(QStringLiteral("購點記錄"),
                                        QStringLiteral("日期, 卡號, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數, 時間"),
                                        where, params, QStringLiteral("日期 DESC"));
                     },
                     Box::OptionalMember);
    list << withStep(report(20, "期間租書折扣報表", H::Period), periodTitle(QStringLiteral(" 租書折扣報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("租書折扣"),
                                          QStringLiteral("日期, 卡號, 類別, 原租金, 折數, 折租金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(21, "期間押金報表", H::Period), periodTitle(QStringLiteral(" 押金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("押金記錄"), QStringLiteral("日期, 卡號, 類別, 押金"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(22, "期間退押金報表", H::Period), periodTitle(QStringLiteral(" 退押金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("退押金記錄"),
                                          QStringLiteral("日期, 卡號, 類別, 原押金, 退押金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(23, "期間零租扣押金報表", H::Period),
                     periodTitle(QStringLiteral(" 零租-租書自動扣押金報表〕")), [](const Filters &f) {
                         return periodLog(f, QStringLiteral("零租扣押金記錄"),
                                          QStringLiteral("日期, 卡號, 類別, 原押金, 租金, 餘押金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(24, "期間暢銷書籍報表", H::Period), periodTitle(QStringLiteral(" 暢銷書籍報表〕")),
                     [](const Filters &f) {
                         // PostgreSQL groups the lines of both tables once: grouping
                         // each table and then the groups again hashed a year's
                         // titles twice over, past the server's sort memory.
                         if (shopDb().backend() == Backend::PostgreSQL) {
                             // The table name is filled in afterwards, once for each side of the
                             // union. The lines come out ungrouped here, and the outer statement
                             // does all the summing.
                             const QString branch = QStringLiteral(
                                 "SELECT 書名, 書籍類別, 集數, 租金, 數量 FROM %1 WHERE 日期 >= ? AND 日期 <= ?");
                             const QString sql =
                                 QStringLiteral("SELECT 書名, 書籍類別, 集數, SUM(租金) AS 總租金, SUM(數量) AS 總租次 "
                                                "FROM (%1 UNION ALL %2) tmp GROUP BY 書名, 書籍類別, 集數 "
                                                "ORDER BY SUM(數量) DESC, 書名, 書籍類別, 集數")
                                     .arg(branch.arg(QStringLiteral("外租內閱歷史")), branch.arg(QStringLiteral("外租內閱")));
                             return Query{sql, period(f) + period(f), {QStringLiteral("外租內閱")}, {QStringLiteral("總租金")}};
                         }
                         // SQLite groups each table, then the two groups' sums
                         // together. Each table is read in its grouping order from
                         // the title index that holds the day too (the period
                         // unindexed, db/PlanHints.h), not a year of lines sorted.
                         const QString day = PlanHints::unindexed(QStringLiteral("日期"));
                         // arg() fills both markers at once, so the first gets a "%1" again. That
                         // keeps the place of the table name open for the two later calls, while
                         // the wrapped day column is already in the text.
                         const QString branch = QStringLiteral(
                             "SELECT 書名, 書籍類別, 集數, SUM(租金) AS 總租金1, SUM(數量) AS 總租次1 FROM %1 "
                             "WHERE %2 >= ? AND %2 <= ? GROUP BY 書名, 書籍類別, 集數").arg(QStringLiteral("%1"), day);
                         const QString sql =
                             QStringLiteral("SELECT 書名, 書籍類別, 集數, SUM(總租金1) AS 總租金, SUM(總租次1) AS 總租次 "
                                            "FROM (%1 UNION ALL %2) tmp GROUP BY 書名, 書籍類別, 集數 "
                                            "ORDER BY SUM(總租次1) DESC, 書名, 書籍類別, 集數")
                                 .arg(branch.arg(QStringLiteral("外租內閱歷史")), branch.arg(QStringLiteral("外租內閱")));
                         // The union asks for the period in both tables, so it is bound twice. 總租金
                         // is a computed sum and must be named to be shown as an amount.
                         return Query{sql, period(f) + period(f), {QStringLiteral("外租內閱")}, {QStringLiteral("總租金")}};
                     });
    list << withStep(report(25, "會員類別統計報表", H::None), fixedTitle(QStringLiteral("〔會員類別統計報表〕")),
                     [](const Filters &) {
                         // COUNT(類別) skips nulls, so members without a class form a group of their
                         // own with the number 0.
                         return onTable(QStringLiteral("客戶資料"), QStringLiteral("類別, COUNT(類別) AS 人數"), {}, {},
                                        {}, QStringLiteral("類別"));
                     });
    list << withStep(report(26, "期間會員類別統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔會員類別 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("客戶資料"), QStringLiteral("類別, COUNT(類別) AS 人數"),
                                        between(QStringLiteral("日期")), period(f), {}, QStringLiteral("類別"));
                     });
    list << withStep(report(27, "書籍類別統計報表", H::None), fixedTitle(QStringLiteral("〔書籍類別統計報表〕")),
                     [](const Filters &) {
                         return onTable(QStringLiteral("店內書籍"), QStringLiteral("類別, COUNT(類別) AS 本數"), {}, {}, {},
                                        QStringLiteral("類別"));
                     });
    list << withStep(report(28, "期間書籍類別統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔書籍類別 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("店內書籍"), QStringLiteral("類別, COUNT(類別) AS 本數"),
                                        between(QStringLiteral("建檔日期")), period(f), {}, QStringLiteral("類別"));
                     });
    list << withStep(report(29, "期間計時消費統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔計時消費 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("計時記錄"), kTimed, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 類別 NULLS FIRST"));
                     });
    // The readings of the card itself, paid in money or points, as the
    // member's record logs list them: the remark only repeats the card and
    // would also match every longer card that contains it.
    list << withStep(report(30, "單一會員計時消費統計報表", H::Member),
                     [](const Filters &f) { return QStringLiteral("〔會員:") + f.member + QStringLiteral(" 計時消費-報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("計時記錄"), kTimed, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 類別 NULLS FIRST"));
                     },
                     Box::RequiredMember);

    // Has to stand after report 30, since these definitions go on from there.
    addReports31To61(list);

    // Colours are set once the list is complete, by number. A report named in neither branch keeps
    // the colour its definition started with.
    for (Definition &d : list) {
        if (d.number == 41 || d.number == 53)
            d.colour = NameColour::Red;
        else if (QList<int>{17, 37, 38, 39, 40, 44, 45, 46, 54, 55, 60, 61}.contains(d.number))
            d.colour = NameColour::Black;
    }
    return list;
}

// Tells whether a result column is shown as money. Names listed with the query win; after that the
// first table of the query that has the column decides, even when a later one has the same name
// with another type. A renamed or computed column is found in no table and counts as plain text,
// which is why queries list their sums in amountColumns.
bool isAmountColumn(const Query &q, const QString &column)
{
    if (q.amountColumns.contains(column, Qt::CaseInsensitive))
        return true;
    for (const QString &t : q.tables) {
        const TableDef *table = Schema::table(t);
        const Column *c = table ? table->find(column) : nullptr;
        if (c)
            return c->type == ColType::Money;
    }
    return false;
}

// Null becomes an empty cell, which the purchase text and the running totals rely on further on.
// Amounts go through Money so that both backends give the same decimal text.
QString cellText(const QVariant &v, bool amount)
{
    if (v.isNull())
        return {};
    return amount ? Money::fromColumn(v).text() : v.toString();
}

Money cellValue(const QString &text)
{
    // The running totals work on the text of the cells. An empty or unreadable cell counts as 0,
    // so it leaves the total as it stands.
    return Money::parse(text.trimmed()).value_or(Money());
}

// 購點最新記錄: "購:" 購買金額 "元,配:" 配發點數 "點,原:" 原點數 "點,新:" 新點數
// "點,原:" 原折數 "%,新:" 新折數 "%", each the nearest whole number; empty
// without a purchase. The columns it was made from leave the rows.
class NewestPurchaseInWords {
public:
    explicit NewestPurchaseInWords(const QStringList &headers)
        : m_at(int(headers.indexOf(QStringLiteral("購點最新記錄"))))
    {
        // Positions are looked up by name in the full headers. If a single part is missing, m_at
        // becomes -1 and both apply() and dropParts() leave rows as they are, instead of cutting
        // the wrong columns.
        for (const QString &c : kPurchaseColumns)
            m_parts << int(headers.indexOf(kPurchasePrefix + c));
        if (m_parts.contains(-1))
            m_at = -1;
    }
    void apply(QStringList &row) const
    {
        if (m_at < 0)
            return;
        // The cell holds the row id of the purchase; empty means the left join found none, and
        // then just the parts are dropped.
        if (!row.value(m_at).isEmpty()) {
            // There is one word more than there are parts: words[i] goes before part i and the
            // last one closes the text. The parts 500, 600, 20, 620, 100, 90 give
            // "購:500元,配:600點,原:20點,新:620點,原:100%,新:90%".
            static const char *const words[] = {"購:", "元,配:", "點,原:", "點,新:", "點,原:", "%,新:", "%"};
            QString text;
            for (int i = 0; i < m_parts.size(); ++i)
                text += QString::fromUtf8(words[i])
                        + QString::number(Money::leading(row.value(m_parts.at(i))).roundedToWhole());
            row[m_at] = text + QString::fromUtf8(words[m_parts.size()]);
        }
        // Done for rows without a purchase too, so that each row stays as wide as the headers. The
        // text is written first because it reads its figures from the cells removed here.
        dropParts(row);
    }
    // The parts follow the text, in order.
    void dropParts(QStringList &row) const
    {
        // Erases one unbroken run that starts at the first part. With the text in column 13 and
        // six parts behind it, columns 14 to 19 go and whatever stands before them keeps its
        // position.
        if (m_at >= 0)
            row.erase(row.begin() + m_parts.first(), row.begin() + m_parts.first() + m_parts.size());
    }

private:
    int m_at;
    QList<int> m_parts;
};

void putNewestPurchaseInWords(Rows &out)
{
    // The positions are taken from the headers while these are still complete; the headers are cut
    // last.
    const NewestPurchaseInWords words(out.headers);
    for (QStringList &row : out.rows)
        words.apply(row);
    words.dropParts(out.headers);
}

// The running totals of reports 17, 47 and 48, carried from row to row.
class RunningTotals {
public:
    // One object serves one pass over a report. Its sums grow with each apply(), so rows must come
    // in list order and none may be passed twice.
    explicit RunningTotals(int number) : m_number(number) {}
    void apply(QStringList &row)
    {
        // Grid column k is index k - 1 of a row.
        auto at = [&row](int column) -> QString & {
            // Pads a short row with empty cells until the column exists. A later call may grow the
            // row and move its cells, so the reference is used within its own statement and not
            // kept.
            while (row.size() < column)
                row << QString();
            return row[column - 1];
        };
        switch (m_number) {
        case 17:
            // Sales of 100, 50 and 25 show 100, 150 and 175 in column 9.
            m_sales = m_sales + cellValue(at(6));
            at(9) = m_sales.text();
            break;
        case 47:
            m_money = m_money + cellValue(at(7));
            m_second = m_second + cellValue(at(8));
            at(9) = m_money.text();
            at(10) = m_second.text();
            break;
        case 48:
            // Members of the 點數 class pay in points, so their charge goes into the points total
            // and others' into the money total; the column that does not apply shows 0. Charges of
            // 5 points, 30 in money and 7 points give 0, 30, 0 in column 11 and 5, 0, 12 in column
            // 12.
            if (at(2) == QStringLiteral("點數")) {
                m_second = m_second + cellValue(at(9));
                at(11) = QStringLiteral("0");
                at(12) = m_second.text();
            } else {
                m_money = m_money + cellValue(at(9));
                at(11) = m_money.text();
                at(12) = QStringLiteral("0");
            }
            break;
        // For other reports a row passes unchanged, so run() and saveReport() can call this
        // without asking for the number first.
        default:
            break;
        }
    }

private:
    int m_number;
    // m_second is the sum of the deductions in report 47 and the sum of the points in report 48.
    Money m_money, m_second, m_sales;
};

}  // namespace

const QList<Definition> &all()
{
    // Built on the first call and kept until the program ends, so the pointers that find() gives
    // out stay valid.
    static const QList<Definition> list = build();
    return list;
}

const Definition *find(int number)
{
    // Number n stands at position n - 1, so 1 and the size of the list are the bounds. Other
    // numbers, 0 for "none" included, give null, which callers must test.
    if (number < 1 || number > all().size())
        return nullptr;
    return &all().at(number - 1);
}

QString caption(int number)
{
    const Definition *d = find(number);
    // Gives "4.期間書籍借閱報表" for the lists and messages. Favourites use a blank instead of the full
    // stop, so the two texts cannot stand in for each other.
    return d ? QString::number(number) + QStringLiteral(".") + d->name : QString();
}

QStringList helpGroupLines(Help group)
{
    const QString a = QStringLiteral("指定〔期間日期A〕"), b = QStringLiteral("指定〔期間日期B〕"),
                  go = QStringLiteral("執行〔開始統計〕"), member = QStringLiteral("指定〔單一會員A〕限:會員卡號"),
                  book = QStringLiteral("指定〔單一書籍A〕限:國際書碼或書名"), category = QStringLiteral("指定〔書籍類別〕"),
                  split = QStringLiteral("並選擇〔不分會員統計〕或〔區分會員統計〕");
    // The steps are listed in the order they are carried out on the page, with the start button
    // last; the money group goes on with the items that are added or taken off.
    switch (group) {
    case Help::Period: return {a, b, go};
    case Help::PeriodMember: return {a, b, member, go};
    case Help::PeriodBook: return {a, b, book, go};
    case Help::PeriodOptionalMember:
        return {a, b, QStringLiteral("指定〔單一會員A〕限:會員卡號(卡號未輸入,則是全部)"), go};
    case Help::PeriodOptionalGoods:
        return {a, b, QStringLiteral("指定〔單一書籍A〕限:國際書碼 (本項選擇性,當有值會加入書籍當條件;若不採用請清空)"), go};
    case Help::Member: return {member, go};
    case Help::Book: return {book, go};
    case Help::TitleMember: return {QStringLiteral("指定〔單一書籍A〕限:書名(模糊比對)"), member, go};
    case Help::DateA: return {a, go};
    case Help::Category: return {category, split, go};
    case Help::PeriodCategory: return {a, b, category, split, go};
    case Help::Money:
        return {a, b, go,
                QStringLiteral("租書折金〔減項〕"), QStringLiteral("店內支出〔減項〕"), QStringLiteral("點數金額〔加項〕"),
                QStringLiteral("包月金額〔加項〕"), QStringLiteral("零租金額〔加項〕"), QStringLiteral("內閱金額〔加項〕"),
                QStringLiteral("店內押金〔加項-依當日為主〕"), QStringLiteral("租欠還金〔加項〕"),
                QStringLiteral("商品金額〔加項〕"), QStringLiteral("折數金額〔加項〕"), QStringLiteral("計時金額〔加項〕"),
                QStringLiteral("書況收現〔加項〕"), QStringLiteral("方案金額〔加項〕"),
                QStringLiteral("系統〔統計項目計 2減項,11加項〕")};
    case Help::None: return {go};
    }
    return {go};
}

QStringList helpLines(int number)
{
    const Definition *d = find(number);
    if (!d)
        return {};
    return QStringList{caption(number) + QStringLiteral(" -- 使用方法")} + helpGroupLines(d->help);
}

QString shortDate(const QDate &day)
{
    // Writes month and day without leading zeros, 2024/3/9, for titles and messages.
    return day.toString(QStringLiteral("yyyy/M/d"));
}

// Turns a number and the filled-in boxes into a title and a query. The checks go from the number
// through the kind of report to the required box, and each one that fails returns with title and
// query still empty. The filters come by reference because the required box is cleaned in place.
Step prepare(int number, Filters &filters)
{
    Step step;
    const Definition *d = find(number);
    if (!d) {
        step.result = PostingResult::refusal(kNoReportChosen);
        return step;
    }
    // Tested before available(), because a money report has no title or query function and must
    // not be taken for one that is not offered yet.
    if (d->money) {
        // Computed by MoneyReport, row by row: no query to prepare.
        step.result = PostingResult::failure(QStringLiteral("〔%1〕").arg(caption(number)));
        return step;
    }
    if (!d->available()) {
        step.result = PostingResult::refusal(QStringLiteral("〔%1〕此功能尚未提供.").arg(caption(number)));
        return step;
    }
    if (d->box == Box::RequiredMember || d->box == Box::RequiredBook) {
        // The reference points into the caller's filters, so the apostrophes are gone there as
        // well. A box holding nothing but apostrophes becomes empty and is refused. Optional and
        // unchecked boxes do not pass through here.
        QString &box = d->box == Box::RequiredMember ? filters.member : filters.book;
        box.remove(QLatin1Char('\''));
        if (box.isEmpty()) {
            step.result = PostingResult::refusal(d->box == Box::RequiredMember ? kCardRefusal : kBookRefusal);
            return step;
        }
    }
    // Built after the cleaning, so that title and parameters show the same text.
    step.title = d->title(filters);
    step.query = d->query(filters);
    return step;
}

Rows run(int number, const Query &query, BackgroundJob *job, qint64 kept)
{
    Rows out = rows(query, job, kept);
    if (!out.result)
        return out;
    // The totals start at the first row, so with a limit on the rows kept, those kept still show
    // the figures they have in the full list.
    applyRunningTotals(number, out.rows);
    if (number == 46)
        putNewestPurchaseInWords(out);
    return out;
}

Rows rows(const Query &query, BackgroundJob *job, qint64 kept)
{
    // Reads the whole result once, front to back. A kept below 0 holds all rows; otherwise the
    // first ones are held and the rest counted. With kept 500 and 12000 rows, 500 are returned and
    // count is 12000.
    Rows out;
    // Read forward: past the rows kept, a row is only counted.
    ForwardRows rs(query.sql, query.params);
    // Rows read so far are thrown away, so a caller never gets part of a list as if it were whole.
    // An error that comes after a stop was asked for is told as stopped, not as a failure.
    const auto failed = [&] {
        out.rows.clear();
        out.count = 0;
        out.result = job && job->stopAsked() ? PostingResult::refusal(BackgroundJob::kStopped)
                                             : PostingResult::failure(rs.error());
        return out;
    };
    if (!rs.ok())
        return failed();
    out.headers = rs.columnNames();
    // Settled once per column before reading, so that the table definitions are not searched again
    // for each cell.
    QList<bool> amounts;
    for (const QString &name : std::as_const(out.headers))
        amounts << isAmountColumn(query, name);
    while (rs.next()) {
        if (job) {
            if (job->stopAsked()) {
                out.rows.clear();
                out.count = 0;
                out.result = PostingResult::refusal(BackgroundJob::kStopped);
                return out;
            }
            // Also true for the first row, so the display moves as soon as reading begins.
            if (out.count % HtmlPageFile::kRowsBetweenWrites == 0)
                job->progress(out.count);
        }
        if (kept < 0 || out.count < kept) {
            QStringList row;
            row.reserve(out.headers.size());
            for (int i = 0; i < out.headers.size(); ++i)
                row << cellText(rs.value(i), amounts.at(i));
            out.rows << row;
        }
        // Counted whether or not the row was kept, because the count line has to name them all.
        ++out.count;
    }
    // next() ends the loop at the last row and on an error alike, so the state is asked again
    // before the list counts as complete.
    if (!rs.ok())
        return failed();
    if (job)
        job->progress(out.count, out.count);
    out.result = PostingResult::success({}, out.count);
    return out;
}

// Prepares a paged list without reading a single line of it: the count statement gives the total,
// and the listing describes how the lines are to be fetched. The query must have been built with
// paging, as its count statement, source and order are taken from there.
Pages pages(const Query &query, BackgroundJob *job)
{
    Pages out;
    if (job)
        job->progress(0, 0);
    Recordset rs = MSSQLMod::OpenSqlRs(query.paging.countSql, query.params);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    // A stop is noticed here, once the count statement has come back, before the listing is put
    // together.
    if (job && job->stopAsked()) {
        out.result = PostingResult::refusal(BackgroundJob::kStopped);
        return out;
    }
    PagedListModel::Listing &l = out.listing;
    // Each row is a value of the seek column and its number of lines, kept in the list's order.
    // Two days with 40 and 25 lines give two entries and a count of 65.
    for (const QVariantList &values : rs.rows()) {
        const qint64 n = values.value(1).toLongLong();
        l.seekCounts.append({values.value(0), n});
        out.count += n;
    }
    // The table and the row id are read too: with every term of the order
    // among the columns read, SQLite merges the two tables' lines in order
    // (each in its index's order of the leading column) and stops at the page.
    out.headers = query.paging.columns;
    l.headers = out.headers;
    // The columns read are the visible ones plus the table's place, so they are one longer than
    // the headers.
    l.columns = query.paging.columns;
    l.columns << kTableOrder;
    l.rowId = kRowId;
    l.from = query.paging.from;
    l.params = query.params;
    l.orderBy = query.paging.order;
    l.seekColumn = query.paging.seekColumn;
    l.seekDescending = query.paging.seekDescending;
    QList<bool> amounts;
    for (const QString &name : std::as_const(out.headers))
        amounts << isAmountColumn(query, name);
    // amounts is captured by value because the function lives on in the listing after this call is
    // over.
    l.texts = [amounts](const QList<QVariantList> &rows, qint64) {
        QList<QStringList> texts;
        for (const QVariantList &values : rows) {
            QStringList row;
            // Runs over the visible columns alone; the table's place behind them is read for the
            // order and is not shown.
            for (int i = 0; i < amounts.size(); ++i)
                row << cellText(values.value(i), amounts.at(i));
            texts << row;
        }
        return texts;
    };
    if (job)
        job->progress(out.count, out.count);
    out.result = PostingResult::success({}, out.count);
    return out;
}

void applyRunningTotals(int number, QList<QStringList> &rows)
{
    // Starts from zero on each call, so it needs the rows from the first one on, not a later
    // stretch of the list.
    RunningTotals totals(number);
    for (QStringList &row : rows)
        totals.apply(row);
}

QString startLine(const QString &title)
{
    return QStringLiteral("★系統開始執行") + title;
}

QString doneLine(const QString &title)
{
    return QStringLiteral("◎系統已完成") + title;
}

QString stoppedLine(const QString &title)
{
    return QStringLiteral("◎已停止") + title + QStringLiteral(",未留下任何結果");
}

QString countLine(qint64 rows)
{
    return QStringLiteral("共有【%1】筆資料").arg(rows);
}

QString shownLine(qint64 shown)
{
    return QStringLiteral("畫面只列出前【%1】筆,全部資料請按〔檢視報表〕").arg(shown);
}

// ---- the report page ----------------------------------------------------------

namespace {

// The page's title and the head of its table.
void pageTop(HtmlReport &page, const QString &title)
{
    // Leaves the table open for the rows. Whoever calls this has to end the table, as pageHtml()
    // and finishPage() do.
    page.paragraph(QStringLiteral("◎ ") + title + QStringLiteral(" ◎"));
    page.beginTable(QStringLiteral("summary"));
}

SavedPage failedPage(const QString &fileName, const QString &error)
{
    SavedPage out;
    out.result = PostingResult::failure(QStringLiteral("報表網頁 %1 無法寫入:%2").arg(fileName, error));
    return out;
}

SavedPage stoppedPage()
{
    SavedPage out;
    out.result = PostingResult::refusal(BackgroundJob::kStopped);
    return out;
}

// The page's end and the file put in place, unless the job was stopped
// first (after this no stop is taken).
SavedPage finishPage(HtmlReport &page, HtmlPageFile &file, const QString &fileName, qint64 rows, BackgroundJob *job)
{
    // The table is closed first so that the file gets a complete page. finishing() is asked next
    // and commit() comes last: once a job has been told to finish, the file is put in place, and a
    // stop that came earlier returns without it.
    page.endTable();
    if (job && !job->finishing())
        return stoppedPage();
    SavedPage out;
    QString error;
    // The path is filled in by commit(), so it is empty on each way out where no file was put in
    // place.
    if (!file.commit(&error, &out.path))
        return failedPage(fileName, error);
    out.result = PostingResult::success({}, rows);
    return out;
}

}  // namespace

QString pageHtml(const QString &title, const QList<QStringList> &grid)
{
    HtmlReport page(title);
    pageTop(page, title);
    // The grid's first row holds the headers, and an empty grid gives a page with an empty table.
    // The whole page is built in memory here; savePage() takes the same grid but writes to a file.
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (r == 0)
            page.headerRow(grid.at(r));
        else
            page.row(grid.at(r));
    }
    page.endTable();
    return page.html();
}

PostingResult exportPage(const QString &title, const QList<QStringList> &grid, const QString &fileName)
{
    const SavedPage saved = savePage(title, grid, fileName);
    // Opened just when the file is in place; otherwise the result carries the reason and nothing
    // is shown.
    if (saved.result)
        objectMod::ShellOpenFile(saved.path);
    return saved.result;
}

SavedPage savePage(const QString &title, const QList<QStringList> &grid, const QString &fileName, BackgroundJob *job)
{
    HtmlReport page(title);
    HtmlPageFile file(page, fileName);
    pageTop(page, title);
    for (qsizetype r = 0; r < grid.size(); ++r) {
        if (job && job->stopAsked())
            return stoppedPage();
        if (r == 0)
            page.headerRow(grid.at(r));
        else
            page.row(grid.at(r));
        // Told after each row, the header included, so that the file can write out what has
        // gathered.
        file.rowAdded();
    }
    // The number handed back includes the header row, as it does in saveReport().
    return finishPage(page, file, fileName, grid.size(), job);
}

QList<QStringList> gridOf(const Rows &rows)
{
    // Puts a numbering column before the data, with an empty corner above it. Two rows under the
    // headers A, B become ("", A, B), ("1", ...), ("2", ...), which is the shape savePage() and
    // pageHtml() expect.
    QList<QStringList> grid{QStringList{QString()} + rows.headers};
    for (qsizetype r = 0; r < rows.rows.size(); ++r)
        grid << (QStringList{QString::number(r + 1)} + rows.rows.at(r));
    return grid;
}

SavedPage saveReport(const QString &title, int number, const Query &query, const QString &fileName, BackgroundJob *job)
{
    // Read forward and written as read: a year's lines are never held.
    ForwardRows rows(query.sql, query.params);
    // Read errors on the way end here. The page is given up without finishPage(), so no file is
    // put in place.
    auto failed = [&] {
        SavedPage out;
        out.result = job && job->stopAsked() ? PostingResult::refusal(BackgroundJob::kStopped)
                                             : PostingResult::failure(rows.error());
        return out;
    };
    if (!rows.ok())
        return failed();
    QStringList headers = rows.columnNames();
    // Taken from the full headers, before report 46 cuts them. Its length is also the number of
    // cells read per row, so it has to match the query and not the page.
    QList<bool> amounts;
    for (const QString &name : std::as_const(headers))
        amounts << isAmountColumn(query, name);
    RunningTotals totals(number);
    std::optional<NewestPurchaseInWords> words;
    if (number == 46) {
        // First the positions from the full headers, then the cut. The other way round the parts
        // would not be found, and the rows would keep their extra columns under headers that are
        // too short.
        words.emplace(headers);
        words->dropParts(headers);
    }
    HtmlReport page(title);
    HtmlPageFile file(page, fileName);
    pageTop(page, title);
    page.headerRow(QStringList{QString()} + headers);
    int n = 0;
    QStringList row;
    while (rows.next()) {
        if (job) {
            if (job->stopAsked())
                return stoppedPage();
            if (n % HtmlPageFile::kRowsBetweenWrites == 0)
                job->progress(n);
        }
        row.clear();
        for (int i = 0; i < amounts.size(); ++i)
            row << cellText(rows.value(i), amounts.at(i));
        // The same steps in the same order as in run(), but row by row, so the page agrees with
        // the screen without holding the list.
        totals.apply(row);
        if (words)
            words->apply(row);
        // Raised before use, so the first line is number 1.
        page.numberedRow(++n, row);
        file.rowAdded();
    }
    // The loop also ends when reading breaks off; without this question a page with some of the
    // lines would be saved as a full one.
    if (!rows.ok())
        return failed();
    // One more than the data rows, for the header row.
    return finishPage(page, file, fileName, qint64(n) + 1, job);
}

// ---- favourites -------------------------------------------------------------

QString favouriteText(int number)
{
    const Definition *d = find(number);
    // Number, blank, name, as in "4 期間書籍借閱報表". favouriteReport() cuts at the first blank to get
    // the number back, so the blank is part of what is stored.
    return d ? QString::number(number) + QStringLiteral(" ") + d->name : QString();
}

Favourites favourites()
{
    Favourites out;
    // Read by row id, so the list does not depend on the order in which the database happens to
    // return rows.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 常用 FROM %1 ORDER BY rid").arg(kFavourites));
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        out.texts << rs.text(QStringLiteral("常用"));
    return out;
}

PostingResult addFavourite(int number)
{
    const QString text = favouriteText(number);
    // The text is empty just when the number names no report, for instance when nothing is
    // selected.
    if (text.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先點選右邊列表"));
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (常用) VALUES (?)").arg(kFavourites), {text}));
}

PostingResult removeFavourite(const QString &text)
{
    // Matches by text, so when a report was added more than once, one removal takes out all its
    // entries.
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE 常用 = ?").arg(kFavourites), {text}));
}

int favouriteReport(const QString &text)
{
    bool isNumber = false;
    // "4 期間書籍借閱報表" gives 4. A text that does not begin with a number, or whose number no report
    // has, gives 0. The name behind the number is not compared, so an entry stored under an
    // earlier name still opens its report.
    const int number = text.section(QLatin1Char(' '), 0, 0).toInt(&isNumber);
    return isNumber && find(number) ? number : 0;
}

// ---- card look-up -----------------------------------------------------------

CardLookup lookUpCard(const QString &keyField, const QString &typed)
{
    CardLookup out;
    // indexOf() gives -1 for a name that is not among the key fields, and this is refused before
    // any search.
    const int field = int(MemberLookup::keyFields().indexOf(keyField));
    if (field < 0) {
        out.result = PostingResult::refusal(kBadKeyField);
        return out;
    }
    QString value = typed;
    // The search runs without apostrophes, while the refusal below repeats the text as it was
    // typed.
    value.remove(QLatin1Char('\''));
    const MemberLookup::Matches found = MemberLookup::find(field, value);
    if (!found.result) {
        out.result = found.result;
        return out;
    }
    if (found.members.isEmpty()) {
        out.result = PostingResult::refusal(QStringLiteral("系統無法找到指定〔") + keyField + QStringLiteral("=") + typed
                                            + QStringLiteral("〕的客戶資料"));
        return out;
    }
    // A name or telephone number can fit several members; the card of the first match is taken.
    out.card = found.members.first().card;
    return out;
}

}  // namespace CounterReports
