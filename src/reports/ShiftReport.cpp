/*
 * Works out the shift accounts from a table of section definitions and delivers them in memory or
 * as a text file and an HTML page. runSections() completes each definition's query, passes its
 * rows through ColumnCache and ReportRow into running sums, hands the formatted rows to an Output,
 * and posts the sums to numbered boxes. Collect keeps the rows in the Result, FileOutput writes
 * them as they come. The order of sections matters, as some carry sums on or correct a box set
 * earlier. Revenue and the booth total follow once both halves have run.
 */
#include "reports/ShiftReport.h"

#include "booths/BoothAccounts.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "reports/ShiftReportText.h"
#include "reports/ShiftSummary.h"
#include "db/BackgroundJob.h"
#include "db/ForwardRows.h"
#include "db/QueryFacade.h"
#include "db/Recordset.h"
#include "db/ShopDb.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QStringBuilder>

#include <array>
#include <vector>

namespace ShiftReport {

namespace {

using namespace ShiftReport::text;

// periodOf() writes days in this form and rangeCondition() parses the last day back with it, so
// both must share it. Year first with padded numbers also makes text order the same as calendar
// order.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// "書名 - 類別 第3集", the book cell of the rental sections.
QString bookCell(const ReportRow &r)
{
    // A volume that is null comes out of moneyText() as nothing, so the cell then ends in 第集 with
    // no number between.
    return r.text(QStringLiteral("書名")) % QStringLiteral(" - ") % r.text(QStringLiteral("書籍類別")) %
           QStringLiteral(" 第") % r.moneyText(QStringLiteral("集數")) % QStringLiteral("集");
}

// The condition of a section's query and its parameters.
QString condition(const SectionDef &def, const Filter &filter, const Period &period, QVariantList &params)
{
    // The parameters are appended, not replaced: a query holding the condition twice calls this
    // twice and collects two sets in the same list.
    return rangeCondition(filter, period, def.dateColumn, def.dateKind, def.staffColumn, params);
}

// Where textKey's collation goes in a section's query.
const QString kCodePoint = QStringLiteral("%C");

QString rentalColumns(const QStringList &cols) { return cols.join(QStringLiteral(", ")); }

// Both rental tables under the same condition, the history first. Equal
// keys are ordered by the row id last, so both backends list them alike.
// The union is read as a table so its order may take text keys (textKey).
QString bothRentalTables(const QString &columns, const QString &where, const QString &order)
{
    // One arg() call fills all three marks, so text put in for one is not searched for the next.
    // %W is no numbered mark and stays for runSections(), which fills each of the two on its own.
    // UNION ALL keeps lines that look alike in both tables; a plain UNION could merge them.
    return QStringLiteral("SELECT * FROM (SELECT %1, rid FROM 外租內閱歷史 WHERE %2 AND %W UNION ALL SELECT %1, rid "
                          "FROM 外租內閱 WHERE %2 AND %W) u ORDER BY %3, rid")
        .arg(columns, where, order);
}

QString classUnit(const ReportRow &r, const QString &points, const QString &other)
{
    // Only the class 點數 gets the points wording; every other class, an empty one included, gets
    // the second text.
    return r.text(QStringLiteral("會員類別")) == QStringLiteral("點數") ? points : other;
}

// Lists the definitions in the order they run and print. The lambdas capture by value, because
// firstHalf() keeps the table long after this function has returned. The numbers of the sums have
// no fixed meaning: each section uses them its own way, and only sections that carry sums over
// must agree on who owns which.
QList<SectionDef> buildFirstHalf()
{
    QList<SectionDef> table;

    // 1: rental lines counted per book category and member class, all staff.
    {
        SectionDef s;
        s.title = QStringLiteral("書類/會員〔總租次/總租金點/總扣金點〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("書籍類別"), QStringLiteral("會員類別"),
                      QStringLiteral("總租次"), QStringLiteral("總租金點"), QStringLiteral("總扣金點")};
        // Each table is grouped by itself, then the outer query adds the two results: 3 lines in
        // the history and 2 in the current table come out as 5. The text is used twice with a
        // different table name, so the finished query holds two %W marks.
        const QString inner = QStringLiteral(
            "SELECT 書籍類別, 會員類別, SUM(數量) AS 總租次1, SUM(租金) AS 總租金點1, SUM(扣金) AS 總扣金點1 "
            "FROM %1 WHERE %W GROUP BY 書籍類別, 會員類別");
        // A line of no category or class (a walk-in's) is in the empty
        // group, one group for null and empty, listed first.
        s.sql = QStringLiteral("SELECT COALESCE(書籍類別, '') AS 書籍類別, COALESCE(會員類別, '') AS 會員類別, "
                               "SUM(總租次1) AS 總租次, SUM(總租金點1) AS 總租金點, SUM(總扣金點1) AS 總扣金點 FROM (") +
                inner.arg(QStringLiteral("外租內閱歷史")) + QStringLiteral(" UNION ALL ") +
                inner.arg(QStringLiteral("外租內閱")) +
                QStringLiteral(") tmp GROUP BY COALESCE(書籍類別, ''), COALESCE(會員類別, '') ORDER BY ") +
                textKey(QStringLiteral("書籍類別")) + QStringLiteral(", ") + textKey(QStringLiteral("會員類別"));
        // With no staff column rangeCondition() leaves the staff test out, so this section counts
        // all staff even when the filter names one.
        s.staffColumn.clear();
        // A group whose values are all null has a null SUM. Its text is left blank so that it can
        // be told from a real 0, while whole() lets a null count add nothing to the total.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const Money count = r.whole(QStringLiteral("總租次"));
            const Money rent = r.money(QStringLiteral("總租金點"));
            const Money cut = r.money(QStringLiteral("總扣金點"));
            sum[0] += count;
            sum[1] += rent;
            sum[2] += cut;
            const QString countText = r.isNull(QStringLiteral("總租次")) ? QString() : t(count);
            const QString rentText = r.isNull(QStringLiteral("總租金點")) ? QString() : t(rent);
            const QString cutText = r.isNull(QStringLiteral("總扣金點")) ? QString() : t(cut);
            out.lines = one(num(n) % QStringLiteral("　書籍類別：") % r.text(QStringLiteral("書籍類別")) %
                            QStringLiteral("　會員類別：") % r.text(QStringLiteral("會員類別")) %
                            QStringLiteral("　總租次：") % countText % QStringLiteral("　總租金點：") % rentText %
                            QStringLiteral("　總扣金點：") % cutText);
            out.cells = {r.text(QStringLiteral("書籍類別")), r.text(QStringLiteral("會員類別")), countText, rentText,
                         cutText};
        };
        const auto total = [](const Sums &sum) {
            return QStringLiteral("總租次合計：") + t(sum[0]) + QStringLiteral(" 總租金點合計：") + t(sum[1]) +
                   QStringLiteral(" 總扣金點合計：") + t(sum[2]);
        };
        // The text file and the page share this wording; the totals cell spans all six columns.
        s.sameTotals(total, 6);
        table << s;
    }

    // 2-4: membership purchases; one group of sums, boxes set after 3 and 4.
    const auto purchaseHead = [](const ReportRow &r, int n, const QString &card) {
        // The card comes in as ready text, since the points section adds the member's name in
        // brackets and the other two print the bare number.
        return num(n) + QStringLiteral("　員工：") + r.text(QStringLiteral("員工")) + QStringLiteral("　卡號：") + card +
               QStringLiteral("　日期：") + r.text(QStringLiteral("日期")) + QStringLiteral("  ");
    };
    {
        SectionDef s;
        s.title = QStringLiteral("點數會員〔加入/續點〕記錄");
        s.headings = {QStringLiteral("編號"),   QStringLiteral("員工"),   QStringLiteral("卡號"),
                      QStringLiteral("續點日期"), QStringLiteral("金額"),   QStringLiteral("點數"),
                      QStringLiteral("原點數"), QStringLiteral("新點數"), QStringLiteral("原折數"),
                      QStringLiteral("新折數")};
        // A purchase whose card has no member row is still listed, with an empty name.
        s.sql = QStringLiteral(
            "SELECT a.員工 AS 員工, a.卡號 AS 卡號, b.姓名 AS 姓名, a.日期 AS 日期, a.購買金額 AS 購買金額, "
            "a.配發點數 AS 配發點數, a.原點數 AS 原點數, a.新點數 AS 新點數, a.原折數 AS 原折數, a.新折數 AS 新折數 "
            "FROM 購點記錄 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號 WHERE %W ORDER BY a.日期 DESC, ") + textKey(QStringLiteral("a.卡號")) + QStringLiteral(", a.rid");
        // The query joins two tables, so the columns of the condition carry the prefix a. to mean
        // the log and not the member. rangeCondition() puts them into the SQL exactly as written
        // here.
        s.staffColumn = QStringLiteral("a.員工");
        s.dateColumn = QStringLiteral("a.日期");
        // Opens a group of three sections with empty sums. Because nothing is cleared afterwards,
        // sum[0] survives into the next section, which posts it to its box. Putting a section that
        // clears or reuses sum[0] in between would lose the amount.
        s.clearBefore = true;
        s.clearAfter = false;
        // One purchase gives two lines of text but a single row of the page, which is why the
        // lines and the cells are filled separately. Only the money paid is summed; the points are
        // shown and not added up.
        s.row = [purchaseHead](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[0] += r.whole(QStringLiteral("購買金額"));
            const QString card = r.text(QStringLiteral("卡號")) + QLatin1Char('(') + r.text(QStringLiteral("姓名")) +
                                 QLatin1Char(')');
            out.lines = {purchaseHead(r, n, card),
                         QStringLiteral("　購：") % r.text(QStringLiteral("購買金額")) % QStringLiteral("元　") %
                             r.text(QStringLiteral("配發點數")) % QStringLiteral("點　原點：") %
                             r.moneyText(QStringLiteral("原點數")) % QStringLiteral("　新點：") %
                             r.moneyText(QStringLiteral("新點數")) % QStringLiteral("　原折：") %
                             r.text(QStringLiteral("原折數")) % QStringLiteral("　新折：") %
                             r.text(QStringLiteral("新折數"))};
            out.cells = {r.text(QStringLiteral("員工")),       card,
                         r.text(QStringLiteral("日期")),       r.text(QStringLiteral("購買金額")),
                         r.text(QStringLiteral("配發點數")),   r.moneyText(QStringLiteral("原點數")),
                         r.moneyText(QStringLiteral("新點數")), r.text(QStringLiteral("原折數")),
                         r.text(QStringLiteral("新折數"))};
        };
        s.totalLines = [](const Sums &sum) { return one(QStringLiteral("　點數合計：") + t(sum[0]) + QStringLiteral("元")); };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("點數合計：") + t(sum[0]) + QStringLiteral("元"); };
        s.totalsSpan = 8;
        table << s;
    }
    {
        SectionDef s;
        s.title = QStringLiteral("包月會員〔加入/續包〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),       QStringLiteral("卡號"),
                      QStringLiteral("續包日期"), QStringLiteral("金額"),     QStringLiteral("個月"),
                      QStringLiteral("原期限-書數"), QStringLiteral("新期限-書數")};
        s.sql = QStringLiteral("SELECT * FROM 購包記錄 WHERE %W ORDER BY 日期 DESC, ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", rid");
        // sum[0] and sum[1] remain in place after this section too. The next one adds to sum[2]
        // only, so the carried amounts do not mix with its own total.
        s.clearAfter = false;
        s.row = [purchaseHead](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[1] += r.whole(QStringLiteral("購買金額"));
            out.lines = {purchaseHead(r, n, r.text(QStringLiteral("卡號"))),
                         QStringLiteral("　購：") % r.text(QStringLiteral("購買金額")) % QStringLiteral("元　") %
                             r.text(QStringLiteral("配發月數")) % QStringLiteral("個月　原期限：") %
                             r.text(QStringLiteral("原期限")) % QStringLiteral("　原書數：") %
                             r.text(QStringLiteral("原書數")) % QStringLiteral("　新期限：") %
                             r.text(QStringLiteral("新期限")) % QStringLiteral("　新書數：") %
                             r.text(QStringLiteral("新書數"))};
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("購買金額")),
                         r.text(QStringLiteral("配發月數")),
                         r.text(QStringLiteral("原期限")) % QLatin1Char(' ') % r.text(QStringLiteral("原書數")) %
                             QStringLiteral("本"),
                         r.text(QStringLiteral("新期限")) % QLatin1Char(' ') % r.text(QStringLiteral("新書數")) %
                             QStringLiteral("本")};
        };
        s.totalLines = [](const Sums &sum) { return one(QStringLiteral("　包月合計：") + t(sum[1]) + QStringLiteral("元")); };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("包月合計：") + t(sum[1]) + QStringLiteral("元"); };
        s.totalsSpan = 8;
        // Posts both its own sum and the one carried from the points section, which sets no box
        // itself. If there were no points purchases, sum[0] is still the zero that clearBefore
        // gave it, so box 0 is written either way.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[0] = sum[0];
            box[1] = sum[1];
        };
        table << s;
    }
    {
        SectionDef s;
        s.title = QStringLiteral("零租會員〔加入/續折〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"),
                      QStringLiteral("卡號"), QStringLiteral("金額"), QStringLiteral("折數"),
                      QStringLiteral("月數"), QStringLiteral("原截止日期"), QStringLiteral("新截止日期")};
        s.sql = QStringLiteral("SELECT * FROM 折數記錄 WHERE %W ORDER BY 日期 DESC, ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", rid");
        // Mind the column names: the log's 開始日期 is printed as the old end date and its 結束日期 as the
        // new end date. The amount is in the column 元.
        s.row = [purchaseHead](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[2] += r.whole(QStringLiteral("元"));
            out.lines = {purchaseHead(r, n, r.text(QStringLiteral("卡號"))),
                         QStringLiteral("　購：") % r.text(QStringLiteral("元")) % QStringLiteral("元　") %
                             r.text(QStringLiteral("折數")) % QStringLiteral("％　月數：") %
                             r.text(QStringLiteral("月份")) % QStringLiteral("　原截止：") %
                             r.text(QStringLiteral("開始日期")) % QStringLiteral("　新截止：") %
                             r.text(QStringLiteral("結束日期"))};
            out.cells = {r.text(QStringLiteral("員工")),     r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),     r.text(QStringLiteral("元")),
                         r.text(QStringLiteral("折數")),     r.text(QStringLiteral("月份")),
                         r.text(QStringLiteral("開始日期")), r.text(QStringLiteral("結束日期"))};
        };
        s.totalLines = [](const Sums &sum) {
            return one(QStringLiteral("　零租-折數合計：") + t(sum[2]) + QStringLiteral("元"));
        };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("零租-折數合計：") + t(sum[2]) + QStringLiteral("元"); };
        s.totalsSpan = 8;
        // Boxes 0 and 1 were posted by the section before, so only this section's own amount is
        // left to write.
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[21] = sum[2]; };
        table << s;
    }

    // 5: rental lines not taken back, summed by member class.
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔零租金/內閱金/租點/包月〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),          QStringLiteral("卡號"),
                      QStringLiteral("類別"), QStringLiteral("日期"),          QStringLiteral("書名/類別/集數"),
                      QStringLiteral("租金/點"), QStringLiteral("租況"),       QStringLiteral("扣金/點")};
        // In SQL a null compared with <> is neither true nor false, and the line would drop out.
        // COALESCE turns a null 租況 into an empty text, so such lines are listed and only those
        // marked 已退 are left to the temporary return section.
        s.sql = bothRentalTables(
            rentalColumns({QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("租況"), QStringLiteral("卡號"),
                           QStringLiteral("會員類別"), QStringLiteral("書名"), QStringLiteral("書籍類別"),
                           QStringLiteral("集數"), QStringLiteral("租金"), QStringLiteral("扣金"),
                           QStringLiteral("動作"), QStringLiteral("備註"), QStringLiteral("優惠碼"),
                           QStringLiteral("方案備註"), QStringLiteral("轉欠")}),
            QStringLiteral("COALESCE(租況, '') <> '已退'"), textKey(QStringLiteral("會員類別")) + QStringLiteral(", ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", 日期 DESC"));
        // The slots used are sum[0] for zero rent money, sum[1] for points, sum[2] for the number
        // of monthly books and sum[4] for reading money. setBoxes below relies on the same
        // numbering.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const QString cls = r.text(QStringLiteral("會員類別"));
            const Money rent = r.money(QStringLiteral("租金"));
            // The part of a rent moved to the member's debt is counted when repaid.
            const Money toDebt = r.money(QStringLiteral("轉欠"));
            // A 零租 line with rent 50, of which 20 went to debt, adds 30. A 包月 line adds one book
            // whatever its rent says. A line of any other class is still listed but adds to none
            // of the sums.
            if (cls == QStringLiteral("點數"))
                sum[1] += rent;
            else if (cls == QStringLiteral("零租"))
                sum[0] += rent - toDebt;
            else if (cls == QStringLiteral("內閱"))
                sum[4] += rent;
            else if (cls == QStringLiteral("包月"))
                sum[2] += Money::whole(1);
            // Codes other than A and B give no mark; a plan note is added after the mark or stands
            // alone. The braces around the marks are printed even when there is nothing in them.
            QString marks;
            const QString code = r.text(QStringLiteral("優惠碼"));
            if (code == QStringLiteral("A"))
                marks = QStringLiteral("◆生日");
            else if (code == QStringLiteral("B"))
                marks = QStringLiteral("▲書類");
            const QString plan = r.text(QStringLiteral("方案備註"));
            if (!plan.isEmpty())
                marks += QStringLiteral(" Σ方案:") + plan;
            // The deduction is written out only when it is above zero; otherwise the text line
            // keeps a bare ■ in its place. The page cell shows the column's own value instead, so
            // a stored 0 can still appear there.
            const Money cut = r.money(QStringLiteral("扣金"));
            const QString cutPart = cut > Money()
                                        ? QStringLiteral("　■扣：") + t(cut) + classUnit(r, QStringLiteral("點"), QStringLiteral("元")) +
                                              QLatin1Char(' ')
                                        : QStringLiteral("■");
            // A rent with 20 moved to debt gets (轉租欠20) behind its remark, which explains why the
            // total is lower than the listed rents.
            const QString note = r.text(QStringLiteral("備註")) +
                                 (toDebt > Money() ? QStringLiteral("(轉租欠") + t(toDebt) + QLatin1Char(')') : QString());
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("卡號")) % QLatin1Char('-') % cls % kSpace %
                            r.text(QStringLiteral("日期")) % kSpace % r.text(QStringLiteral("書名")) % QLatin1Char('-') %
                            r.text(QStringLiteral("書籍類別")) % kSpace % r.moneyText(QStringLiteral("租金")) %
                            classUnit(r, QStringLiteral("點　"), QStringLiteral("元　")) % kSpace %
                            r.text(QStringLiteral("動作")) % QStringLiteral("　-　") % r.text(QStringLiteral("租況")) %
                            cutPart % note % QLatin1Char('{') % marks % QLatin1Char('}'));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("卡號")),
                         cls,
                         r.text(QStringLiteral("日期")),
                         bookCell(r),
                         r.moneyText(QStringLiteral("租金")),
                         r.text(QStringLiteral("動作")) % QStringLiteral(" - ") % r.text(QStringLiteral("租況")),
                         r.moneyText(QStringLiteral("扣金")) % QLatin1Char(' ') % note % QLatin1Char('{') % marks %
                             QLatin1Char('}')};
        };
        // Both totals use this one text for everything after their different openings, so a
        // changed amount or unit appears in the file and on the page alike.
        const auto rest = [](const Sums &sum) {
            return t(sum[0]) + QStringLiteral("元　/　內閱金：") + t(sum[4]) + QStringLiteral("元　/　租點：") + t(sum[1]) +
                   QStringLiteral("點　/　包月書數：") + t(sum[2]) + QStringLiteral("本");
        };
        s.totalLines = [rest](const Sums &sum) { return one(QStringLiteral("　統計　　　零租金：") + rest(sum)); };
        s.totalsCell = [rest](const Sums &sum) { return QStringLiteral("統計  零租金：") + rest(sum); };
        s.totalsSpan = 9;
        // These are plain assignments, while the two temporary return sections further down add to
        // and subtract from boxes 2 and 28. This section therefore has to run before them, or
        // their corrections would be overwritten.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[2] = sum[0];
            box[3] = sum[1];
            box[4] = sum[2];
            box[28] = sum[4];
        };
        table << s;
    }

    // 6: returns of the range that cost a deduction, by the return day.
    {
        SectionDef s;
        s.title = QStringLiteral("還書〔逾期扣金/扣點〕記錄");
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"),          QStringLiteral("卡號"),
                      QStringLiteral("類別"),     QStringLiteral("租書日期"),      QStringLiteral("書名/類別/集數"),
                      QStringLiteral("限還日期@書箱"), QStringLiteral("還書日期"), QStringLiteral("扣金/點")};
        // The test 扣金 > 0 also drops lines whose deduction is null, as a null comparison is not
        // true.
        s.sql = bothRentalTables(
            rentalColumns({QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                           QStringLiteral("會員類別"), QStringLiteral("書名"), QStringLiteral("書籍類別"),
                           QStringLiteral("集數"), QStringLiteral("租金"), QStringLiteral("扣金"),
                           QStringLiteral("動作"), QStringLiteral("租況"), QStringLiteral("備註"),
                           QStringLiteral("限還日期"), QStringLiteral("限還書箱"), QStringLiteral("還書日期")}),
            QStringLiteral("扣金 > 0"), textKey(QStringLiteral("會員類別")) + QStringLiteral(", ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", 還書日期 DESC"));
        // The range is applied to the return day. A book rented last month and brought back late
        // today is in today's report, not in that of the day it was rented.
        s.dateColumn = QStringLiteral("還書日期");
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // Points and money are never added together: the class 點數 goes to sum[3], all else to
            // sum[4]. The same flag chooses the unit printed after the rent and after the
            // deduction, so the listing and the totals agree.
            const bool points = r.text(QStringLiteral("會員類別")) == QStringLiteral("點數");
            (points ? sum[3] : sum[4]) += r.money(QStringLiteral("扣金"));
            const QString note = r.text(QStringLiteral("備註"));
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("卡號")) % QLatin1Char('-') % r.text(QStringLiteral("會員類別")) %
                            QStringLiteral("　限還@箱:") % r.text(QStringLiteral("限還日期")) % QLatin1Char('@') %
                            r.text(QStringLiteral("限還書箱")) % QStringLiteral("　■還書日期:") %
                            r.text(QStringLiteral("還書日期")) % kSpace % r.text(QStringLiteral("書名")) %
                            QLatin1Char('-') % r.text(QStringLiteral("書籍類別")) % kSpace %
                            r.moneyText(QStringLiteral("租金")) % (points ? QStringLiteral("點　") : QStringLiteral("元　")) %
                            kSpace % r.text(QStringLiteral("動作")) % QStringLiteral("　-　") %
                            r.text(QStringLiteral("租況")) % QStringLiteral("　■扣：") %
                            r.moneyText(QStringLiteral("扣金")) % (points ? QStringLiteral("點") : QStringLiteral("元")) %
                            QLatin1Char(' ') % note);
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("會員類別")),
                         r.text(QStringLiteral("日期")),
                         bookCell(r),
                         r.text(QStringLiteral("限還日期")) % QLatin1Char('@') % r.text(QStringLiteral("限還書箱")),
                         r.text(QStringLiteral("還書日期")),
                         r.moneyText(QStringLiteral("扣金")) % QLatin1Char(' ') % note};
        };
        s.totalLines = [](const Sums &sum) {
            return one(QStringLiteral("　　　　逾期扣金：") + t(sum[4]) + QStringLiteral("元　/　扣點：") + t(sum[3]) +
                       QStringLiteral("點"));
        };
        s.totalsCell = [](const Sums &sum) {
            return QStringLiteral("統計  逾期扣金") + t(sum[4]) + QStringLiteral("元　/　扣點：") + t(sum[3]) +
                   QStringLiteral("點");
        };
        s.totalsSpan = 9;
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[5] = sum[4];
            box[6] = sum[3];
        };
        table << s;
    }

    // 7: lines taken back by a temporary return, with their refunds.
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔臨時退書〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),      QStringLiteral("卡號"),
                      QStringLiteral("類別"), QStringLiteral("日期"),      QStringLiteral("書名/類別/集數"),
                      QStringLiteral("退金/折數"), QStringLiteral("動作"), QStringLiteral("退書日期")};
        // This is the counterpart of the 租況 test in the rental section above: between the two
        // queries a line is listed in one or the other, so its rent cannot be counted twice.
        s.sql = bothRentalTables(
            rentalColumns({QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                           QStringLiteral("會員類別"), QStringLiteral("書名"), QStringLiteral("書籍類別"),
                           QStringLiteral("集數"), QStringLiteral("租金"), QStringLiteral("折數"),
                           QStringLiteral("動作"), QStringLiteral("還書日期"), QStringLiteral("轉欠")}),
            QStringLiteral("租況 = '已退'"), textKey(QStringLiteral("會員類別")) + QStringLiteral(", ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", 日期 DESC"));
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // sum[0] counts books, one for each line, and sum[1] below adds up the refunds. The
            // text total prints the first and the page total the second.
            sum[0] += Money::whole(1);
            // The rent the line took stays on its rental day; the take-back
            // takes it off on its own day (the section below).
            const QString cls = r.text(QStringLiteral("會員類別"));
            // The rental section skipped these lines, so their rent is gathered here to be added
            // back to its boxes. A 零租 rent of 50 with 20 moved to debt gives 30, the same rule as
            // there. Points and monthly lines are not gathered.
            if (cls == QStringLiteral("零租"))
                sum[4] += r.money(QStringLiteral("租金")) - r.money(QStringLiteral("轉欠"));
            else if (cls == QStringLiteral("內閱"))
                sum[5] += r.money(QStringLiteral("租金"));
            // The refund shown is worked out anew from the line's rent, rate and action. It serves
            // the listing and the page total only and is not posted to a box.
            const Refund refund = temporaryReturnRefund(r.money(QStringLiteral("租金")), r.value(QStringLiteral("折數")),
                                                        r.text(QStringLiteral("動作")));
            sum[2] = refund.amount;
            sum[3] = Money::whole(refund.rate);
            sum[1] += refund.amount;
            const QString rate = QString::number(refund.rate);
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("卡號")) % QLatin1Char('-') % r.text(QStringLiteral("會員類別")) %
                            kSpace % r.text(QStringLiteral("日期")) % kSpace % r.text(QStringLiteral("書名")) %
                            QLatin1Char('-') % r.text(QStringLiteral("書籍類別")) % kSpace % t(refund.amount) %
                            QStringLiteral("元　折數:") % rate % kSpace % r.text(QStringLiteral("動作")) %
                            QStringLiteral("　-　退還日期：") % r.text(QStringLiteral("還書日期")));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("會員類別")),
                         r.text(QStringLiteral("日期")),
                         bookCell(r),
                         t(refund.amount) % QStringLiteral(" / ") % rate,
                         r.text(QStringLiteral("動作")),
                         r.text(QStringLiteral("還書日期"))};
        };
        // The text file counts the books, the page sums the refunds.
        s.totalLines = [](const Sums &sum) { return one(QStringLiteral("　臨時退書合計：") + t(sum[0]) + QStringLiteral("本")); };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("臨時退書合計：") + t(sum[1]) + QStringLiteral("元"); };
        s.totalsSpan = 9;
        // Adds to what the rental section already wrote instead of replacing it. A book rented at
        // 50 and taken back later thus still counts 50 on its rental day; the next section takes
        // the rent off on the day of the take-back.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[7] = sum[0];
            box[2] += sum[4];
            box[28] += sum[5];
        };
        table << s;
    }

    // 7b: the rents temporary returns took off the takings, by the day and
    // staff of the take-back.
    {
        SectionDef s;
        s.title = QStringLiteral("臨時退書〔退租金〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("卡號"),
                      QStringLiteral("類別"), QStringLiteral("國際書碼"), QStringLiteral("租書日期"), QStringLiteral("退租金")};
        s.sql = QStringLiteral("SELECT * FROM 臨時退書記錄 WHERE %W ORDER BY 日期 DESC, rid");
        // The 日期 of this log carries a time of day. Declaring it so makes rangeCondition() compare
        // up to the start of the following day; a test for equality with the bare day would miss a
        // record made during it.
        s.dateKind = DateKind::DateTime;
        // Only the class 內閱 goes to the reading sum; each other class, an empty one too, is taken
        // off the zero rent.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            const Money rent = r.money(QStringLiteral("租金"));
            (r.text(QStringLiteral("會員類別")) == QStringLiteral("內閱") ? sum[1] : sum[0]) += rent;
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("日期")) % kSpace % r.text(QStringLiteral("卡號")) % QLatin1Char('-') %
                            r.text(QStringLiteral("會員類別")) % kSpace % r.text(QStringLiteral("國際書碼")) %
                            QStringLiteral("　租書日期：") % r.text(QStringLiteral("租書日期")) % QStringLiteral("　退租金：") %
                            t(rent) % QStringLiteral("元"));
            out.cells = {r.text(QStringLiteral("員工")),     r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),     r.text(QStringLiteral("會員類別")),
                         r.text(QStringLiteral("國際書碼")), r.text(QStringLiteral("租書日期")), t(rent)};
        };
        s.sameTotals(
            [](const Sums &sum) {
                return QStringLiteral("退零租金：") + t(sum[0]) + QStringLiteral("元　/　退內閱金：") + t(sum[1]) +
                       QStringLiteral("元");
            },
            8);
        // A rental of 50 made and taken back within the range gives plus 50 above and minus 50
        // here, so 0. If the range holds only the take-back, the boxes can fall below zero, which
        // is then the right figure for that day.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[2] -= sum[0];
            box[28] -= sum[1];
        };
        table << s;
    }

    // 8: arrears repayments.
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔租欠還金〕記錄");
        s.headings = {QStringLiteral("編號"),     QStringLiteral("員工"),     QStringLiteral("卡號"),
                      QStringLiteral("日期"),     QStringLiteral("租欠金額"), QStringLiteral("清付金額"),
                      QStringLiteral("尚差餘額")};
        s.sql = QStringLiteral("SELECT * FROM 租欠還金 WHERE %W ORDER BY ") + textKey(QStringLiteral("卡號")) + QStringLiteral(", 日期 DESC, rid");
        // The balance needs both amounts: 300 owed and 100 paid shows 200. When either is null the
        // balance is left empty, since a number worked out from one of them would mislead. The sum
        // takes the repaid amount, not the debt.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[0] += r.money(QStringLiteral("清還"));
            const bool both = !r.isNull(QStringLiteral("原欠")) && !r.isNull(QStringLiteral("清還"));
            const QString left = both ? t(r.money(QStringLiteral("原欠")) - r.money(QStringLiteral("清還"))) : QString();
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("卡號")) % kSpace % r.text(QStringLiteral("日期")) %
                            QStringLiteral("　租欠金額：") % r.moneyText(QStringLiteral("原欠")) %
                            QStringLiteral("元　本次清付金額：") % r.moneyText(QStringLiteral("清還")) %
                            QStringLiteral("　尚差餘額：") % left % QStringLiteral("元　"));
            out.cells = {r.text(QStringLiteral("員工")),        r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("日期")),        r.moneyText(QStringLiteral("原欠")),
                         r.moneyText(QStringLiteral("清還")), left};
        };
        s.totalLines = [](const Sums &sum) { return one(QStringLiteral("　租欠還金合計：") + t(sum[0]) + QStringLiteral("元")); };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("租欠還金合計：") + t(sum[0]) + QStringLiteral("元"); };
        s.totalsSpan = 7;
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[8] = sum[0]; };
        table << s;
    }

    // 9: merchandise sales, money and points apart.
    {
        SectionDef s;
        s.title = QStringLiteral("商品〔銷售金額〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("類別-項目"), QStringLiteral("日期"),
                      QStringLiteral("單價"), QStringLiteral("數量"), QStringLiteral("金額"),      QStringLiteral("卡號"),
                      QStringLiteral("原價"), QStringLiteral("折數"), QStringLiteral("折扣")};
        s.sql = QStringLiteral("SELECT * FROM 商品銷售 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        // The slots go in pairs: sum[0] and sum[1] are amount and discount in money, sum[2] and
        // sum[3] the same in points. The flag that picks the pair also picks the units in the text
        // line.
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // 現點 0: paid in money; any other value, null too, in points.
            const bool money = !r.isNull(QStringLiteral("現點")) && r.value(QStringLiteral("現點")).toLongLong() == 0;
            (money ? sum[0] : sum[2]) += r.whole(QStringLiteral("金額"));
            (money ? sum[1] : sum[3]) += r.whole(QStringLiteral("折扣"));
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("類別")) % QStringLiteral(" - ") % r.text(QStringLiteral("項目")) %
                            kSpace % r.text(QStringLiteral("日期")) % kSpace % r.text(QStringLiteral("單價")) %
                            QStringLiteral("元x") % r.text(QStringLiteral("數量")) % QLatin1Char('=') %
                            r.text(QStringLiteral("金額")) % (money ? QStringLiteral("元") : QStringLiteral("點")) %
                            QStringLiteral("　(") % r.text(QStringLiteral("卡號")) % QStringLiteral(") {原價:") %
                            r.text(QStringLiteral("原價")) % QStringLiteral(",折數:") % r.text(QStringLiteral("折數")) %
                            (money ? QStringLiteral(",折扣:") : QStringLiteral(",折點:")) %
                            r.text(QStringLiteral("折扣")) % (money ? QStringLiteral("元}") : QStringLiteral("點}")));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("類別")) % QStringLiteral(" - ") % r.text(QStringLiteral("項目")),
                         r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("單價")),
                         r.text(QStringLiteral("數量")),
                         r.text(QStringLiteral("金額")),
                         r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("原價")),
                         r.text(QStringLiteral("折數")),
                         r.text(QStringLiteral("折扣"))};
        };
        const auto total = [](const Sums &sum) {
            return QStringLiteral("商品銷售合計：") + t(sum[0]) + QStringLiteral("元,折扣：") + t(sum[1]) +
                   QStringLiteral("元,點數：") + t(sum[2]) + QStringLiteral("點,折點：") + t(sum[3]) + QStringLiteral("點");
        };
        s.sameTotals(total, 11);
        // Money sales count toward the revenue through box 9, while box 35 has no entry in
        // takingsTerm() and so only shows the points. The two discounts appear in the totals line
        // and are not posted.
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[9] = sum[0];
            box[35] = sum[2];
        };
        table << s;
    }

    // 10: timed reading, money and points apart.
    {
        SectionDef s;
        s.title = QStringLiteral("〔計時/計點/包時/包廂-金額〕記錄");
        // The page heads its table with this shorter caption; the text file keeps the full title.
        // Sections without a caption use their title for both.
        s.caption = QStringLiteral("〔計時/包時/包廂-金額〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("牌號-類別"), QStringLiteral("開始"),
                      QStringLiteral("結束"), QStringLiteral("時/分"), QStringLiteral("元/點"),   QStringLiteral("備註")};
        s.sql = QStringLiteral("SELECT * FROM 計時記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        s.row = [](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            // The way of payment is decided by timedPaidInPoints() alone, so the sums, the unit in
            // the text and the boxes follow the same answer.
            const bool points = timedPaidInPoints(r.value(QStringLiteral("付款方式")), r.value(QStringLiteral("備註")));
            (points ? sum[1] : sum[0]) += r.whole(QStringLiteral("元"));
            out.lines = one(num(n) % QStringLiteral("　員工：") % r.text(QStringLiteral("員工")) % kSpace %
                            r.text(QStringLiteral("牌號")) % QStringLiteral(" - ") % r.text(QStringLiteral("類別")) %
                            QStringLiteral("　S：") % r.text(QStringLiteral("開始")) % QStringLiteral("　E：") %
                            r.text(QStringLiteral("結束")) % QStringLiteral("　(時/分)：") % r.text(QStringLiteral("時分")) %
                            kSpace % r.text(QStringLiteral("元")) % (points ? QStringLiteral("點") : QStringLiteral("元")) %
                            QStringLiteral(" 備註：") % r.text(QStringLiteral("備註")) % QLatin1Char('{') %
                            r.text(QStringLiteral("卡號")) % QLatin1Char('}'));
            out.cells = {r.text(QStringLiteral("員工")),
                         r.text(QStringLiteral("牌號")) % QStringLiteral(" - ") % r.text(QStringLiteral("類別")),
                         r.text(QStringLiteral("開始")),
                         r.text(QStringLiteral("結束")),
                         r.text(QStringLiteral("時分")),
                         r.text(QStringLiteral("元")),
                         r.text(QStringLiteral("備註")) % QLatin1Char('{') % r.text(QStringLiteral("卡號")) %
                             QLatin1Char('}')};
        };
        s.totalLines = [](const Sums &sum) {
            return one(QStringLiteral("　計時/計點/包時/包廂合計：") + t(sum[0]) + QStringLiteral("元 / ") + t(sum[1]) +
                       QStringLiteral("點"));
        };
        s.totalsCell = [](const Sums &sum) {
            return QStringLiteral("計時/包時/包廂合計：") + t(sum[0]) + QStringLiteral("元 / ") + t(sum[1]) +
                   QStringLiteral("點");
        };
        s.totalsSpan = 8;
        // Box 13 enters the revenue and box 14 does not, because points are no money: only the
        // first has an entry in takingsTerm().
        s.setBoxes = [](const Sums &sum, Boxes &box) {
            box[13] = sum[0];
            box[14] = sum[1];
        };
        table << s;
    }

    // The deposits all members hold now: no listing, no staff, no range.
    {
        SectionDef s;
        s.title = QStringLiteral("總計押金");
        s.clearAfter = false;
        // Replaces the query, row and totals of an ordinary section, so nothing is printed for it.
        // The query has no condition: the filter's day and staff do not change this amount. On
        // failure it reports the error and returns before touching sum[5].
        s.compute = [](Sums &sum, QString *error) {
            const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT SUM(押金) AS 總計押金 FROM 客戶資料"));
            if (!rs.ok()) {
                *error = rs.error();
                return false;
            }
            if (!rs.isEOF())
                sum[5] = rs.money(QStringLiteral("總計押金"));
            return true;
        };
        // A standing balance and not a movement of the shift: box 15 has no entry in
        // takingsTerm(), so it stays out of the revenue.
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[15] = sum[5]; };
        table << s;
    }

    // 11 and 12: deposits taken and handed back.
    const auto depositHead = [](const ReportRow &r, int n) {
        // Shared by the next two sections so that a deposit taken and one handed back start their
        // text lines the same way. Each adds its own amounts behind it.
        return num(n) + QStringLiteral("　員工：") + r.text(QStringLiteral("員工")) + kSpace + r.text(QStringLiteral("日期")) +
               QStringLiteral(" - 卡號：") + r.text(QStringLiteral("卡號")) + kSpace + r.text(QStringLiteral("類別"));
    };
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔押金〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"),
                      QStringLiteral("卡號"), QStringLiteral("類別"), QStringLiteral("押金")};
        s.sql = QStringLiteral("SELECT * FROM 押金記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        // The listed amount and the summed one come from the same column, but a null is printed as
        // nothing through moneyText(), while a stored 0 remains visible as a number.
        s.row = [depositHead](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[0] += r.money(QStringLiteral("押金"));
            out.lines = one(depositHead(r, n) % QStringLiteral(" 押金：") % r.moneyText(QStringLiteral("押金")) %
                            QStringLiteral("元"));
            out.cells = {r.text(QStringLiteral("員工")), r.text(QStringLiteral("日期")), r.text(QStringLiteral("卡號")),
                         r.text(QStringLiteral("類別")), r.moneyText(QStringLiteral("押金"))};
        };
        s.totalLines = [](const Sums &sum) { return one(QStringLiteral("　租書押金合計：") + t(sum[0]) + QStringLiteral("元")); };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("租書押金合計：") + t(sum[0]) + QStringLiteral("元"); };
        s.totalsSpan = 6;
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[16] = sum[0]; };
        table << s;
    }
    {
        SectionDef s;
        s.title = QStringLiteral("租書〔退押金〕記錄");
        s.headings = {QStringLiteral("編號"), QStringLiteral("員工"),   QStringLiteral("日期"),   QStringLiteral("卡號"),
                      QStringLiteral("類別"), QStringLiteral("原押金"), QStringLiteral("退押金"), QStringLiteral("店餘押金")};
        s.sql = QStringLiteral("SELECT * FROM 退押金記錄 WHERE %W ORDER BY ") + textKey(QStringLiteral("類別")) + QStringLiteral(", 日期 DESC, rid");
        // The sums left here go no further: this is the last section of the table, and
        // runSections() starts the second half with sums of its own.
        s.clearAfter = false;
        s.row = [depositHead](const ReportRow &r, int n, Sums &sum, RowOut &out) {
            sum[1] += r.money(QStringLiteral("退押金"));
            // As with the repayments above, what the shop still holds is worked out only from two
            // known amounts: 500 less 200 leaves 300, and a null on either side leaves it empty.
            const bool both = !r.isNull(QStringLiteral("原押金")) && !r.isNull(QStringLiteral("退押金"));
            const QString kept =
                both ? t(r.money(QStringLiteral("原押金")) - r.money(QStringLiteral("退押金"))) : QString();
            out.lines = one(depositHead(r, n) % QStringLiteral(" 原押金：") % r.moneyText(QStringLiteral("原押金")) %
                            QStringLiteral("元　退押金：") % r.moneyText(QStringLiteral("退押金")) %
                            QStringLiteral("元　店餘押金：") % kept % QStringLiteral("元"));
            out.cells = {r.text(QStringLiteral("員工")),        r.text(QStringLiteral("日期")),
                         r.text(QStringLiteral("卡號")),        r.text(QStringLiteral("類別")),
                         r.moneyText(QStringLiteral("原押金")), r.moneyText(QStringLiteral("退押金")),
                         kept};
        };
        s.totalLines = [](const Sums &sum) {
            return one(QStringLiteral("　租書退押金合計：") + t(sum[1]) + QStringLiteral("元"));
        };
        s.totalsCell = [](const Sums &sum) { return QStringLiteral("租書退押金合計：") + t(sum[1]) + QStringLiteral("元"); };
        s.totalsSpan = 8;
        s.setBoxes = [](const Sums &sum, Boxes &box) { box[17] = sum[1]; };
        table << s;
    }
    return table;
}

}  // namespace

// Gives a section one wording for both totals; the text line only gets a leading space. Each
// closure holds its own copy of the function, so the caller's may go out of scope.
void SectionDef::sameTotals(const std::function<QString(const Sums &)> &total, int span)
{
    totalLines = [total](const Sums &sum) { return one(kSpace + total(sum)); };
    totalsCell = total;
    totalsSpan = span;
}

// -- rows ------------------------------------------------------------------

// A section's column names resolved to its query's positions once. The rows
// name their columns by the sections' own strings, found here by where their
// text lies: a name seen before costs no comparison of its letters. Each
// entry holds its name, so the text it points at cannot go away (or change)
// while the entry stands. A row's value, and its texts, are read once
// however many times its line and its cells name the column.
class ColumnCache {
public:
    // Makes one value slot for each column of the query. Only a reference to the rows is kept, so
    // they must outlive the cache; runSections() declares them first, which also destroys them
    // last.
    explicit ColumnCache(const ForwardRows &rows) : m_rows(rows), m_values(size_t(rows.columnNames().size())) {}

    int at(const QString &name)
    {
        // The address of the name's characters is the key. The low four bits are dropped and
        // higher ones mixed in: 0x12340 gives 0x1234 xor 0x12, which is 0x1226, and its low eight
        // bits make slot 38.
        const quintptr key = quintptr(name.constData());
        size_t slot = size_t((key >> 4) ^ (key >> 12)) & (kSlots - 1);
        // A taken slot sends the search to the next one, from 255 round to 0. As entries are never
        // removed, a free slot proves that the name has not been stored yet.
        for (int probe = 0; probe < kSlots; ++probe, slot = (slot + 1) & (kSlots - 1)) {
            Entry &e = m_slots[slot];
            if (e.name.isNull()) {
                // No new name is stored once 128 of the 256 slots are filled, which keeps searches
                // short. Names stored earlier are still found; a new one breaks out to the plain
                // lookup below.
                if (m_used >= kSlots / 2)
                    break;
                e.name = name;
                e.index = m_rows.column(name);
                ++m_used;
                return e.index;
            }
            // Address and length must both match. The same column name written in two places may
            // therefore take two entries; both lead to the same position, so this costs a slot and
            // never gives a wrong column.
            if (e.name.constData() == name.constData() && e.name.size() == name.size())
                return e.index;
        }
        return m_rows.column(name);  // more names than a section has: looked up by name
    }

    // The rows' next one is current: every value is read again.
    void nextRow() { ++m_row; }

    // The current row's value at a position; invalid for one it does not have.
    const QVariant &value(int index) { return slot(index).value; }
    // The value as the report writes it: a text as it is, null as nothing.
    const QString &text(int index)
    {
        // The flag is needed because an empty text is a valid result and could not show whether
        // the conversion was done. The reference returned is good until the slot is refilled for a
        // later row, so keep a copy for longer use.
        Value &v = slot(index);
        if (!v.hasText) {
            v.text = v.value.isNull() ? QString() : v.value.toString();
            v.hasText = true;
        }
        return v.text;
    }
    // A money column's text, null as nothing.
    const QString &moneyText(int index)
    {
        // Kept apart from the plain text, since one column may be asked for both ways within a row
        // and the two can differ.
        Value &v = slot(index);
        if (!v.hasMoneyText) {
            v.moneyText = v.value.isNull() ? QString() : Money::fromColumn(v.value).text();
            v.hasMoneyText = true;
        }
        return v.moneyText;
    }

private:
    struct Entry {
        QString name;
        int index = -1;
    };
    struct Value {
        // Starts at 0 while m_row starts at 1, so an unused slot counts as out of date and is read
        // at its first use.
        quint64 row = 0;  // the row it was read for
        QVariant value;
        QString text, moneyText;
        bool hasText = false, hasMoneyText = false;
    };
    Value &slot(int index)
    {
        // A position outside the query's columns gets the shared empty slot. Its value is never
        // filled, so the texts cached in it stay empty and are right for every such column.
        if (index < 0 || size_t(index) >= m_values.size())
            return m_none;
        Value &v = m_values[size_t(index)];
        // Moving to a new row only raises m_row; a slot notices here that its number is behind and
        // reads again. Both text flags must fall together with the new value, or the texts of the
        // row before would be printed. Columns that nobody asks for are not read.
        if (v.row != m_row) {
            v.row = m_row;
            v.value = m_rows.value(index);
            v.hasText = v.hasMoneyText = false;
        }
        return v;
    }

    // Has to be a power of two, because the search uses kSlots - 1 as a bit mask: 255 keeps
    // exactly the low eight bits.
    static constexpr int kSlots = 256;
    const ForwardRows &m_rows;
    std::array<Entry, kSlots> m_slots;
    int m_used = 0;
    std::vector<Value> m_values;
    Value m_none;  // a column the query does not have: null, its texts empty
    quint64 m_row = 1;
};

// These readers first turn the name into a position and then take the value from the current row's
// slot. A ReportRow holds no data itself, so it is useful only while its row is current.
QVariant ReportRow::value(const QString &column) const { return m_columns.value(m_columns.at(column)); }
bool ReportRow::isNull(const QString &column) const { return m_columns.value(m_columns.at(column)).isNull(); }
QString ReportRow::text(const QString &column) const { return m_columns.text(m_columns.at(column)); }
Money ReportRow::money(const QString &column) const { return Money::fromColumn(m_columns.value(m_columns.at(column))); }
QString ReportRow::moneyText(const QString &column) const { return m_columns.moneyText(m_columns.at(column)); }
Money ReportRow::whole(const QString &column) const
{
    // The column holds whole units, but the reading is handled as hundredths, hence the factor: 35
    // hundredths times 100 are 3500, which is 35 whole. Use this for counts and whole amounts, and
    // money() for money columns. A null is zero.
    const QVariant &v = m_columns.value(m_columns.at(column));
    if (v.isNull())
        return Money();
    // A sum over a whole-number column may come back as a decimal.
    return Money::fromHundredths(Money::fromColumn(v).hundredths() * 100);
}

// -- period ----------------------------------------------------------------

Period periodOf(const Filter &filter)
{
    // All three ranges are written out whichever one the filter uses; the readers choose later.
    // For February 2024 the month has 29 days and runs from 2024-02-01 to 2024-02-29. The chosen
    // day within the month does not matter.
    Period p;
    const QDate first(filter.month.year(), filter.month.month(), 1);
    p.monthDays = first.daysInMonth();
    p.monthFirst = first.toString(kDay);
    p.monthLast = QDate(first.year(), first.month(), p.monthDays).toString(kDay);
    p.dayDate = filter.day.toString(kDay);
    p.fromDate = filter.from.toString(kDay);
    p.toDate = filter.to.toString(kDay);
    return p;
}

QString rangeText(const Filter &filter, const Period &period)
{
    // One day is printed alone, a month or period as first and last day. With a staff filter the
    // name and a slash go in front, so a printout shows that it does not cover everyone.
    QString range;
    switch (filter.range) {
    case Range::Day: range = period.dayDate; break;
    case Range::Month: range = period.monthFirst + QStringLiteral("～") + period.monthLast; break;
    case Range::Period: range = period.fromDate + QStringLiteral("～") + period.toDate; break;
    }
    return filter.byStaff ? filter.staff + QLatin1Char('/') + range : range;
}

// Null and empty text become the same key and sort together. The %C at the end is not SQL yet:
// runSections() replaces it with the database's own ordering clause, so a query using this must go
// through there.
QString textKey(const QString &column) { return QStringLiteral("COALESCE(%1, '')").arg(column) + kCodePoint; }

QString rangeCondition(const Filter &filter, const Period &period, const QString &col, DateKind dateKind,
                       const QString &staffColumn, QVariantList &params)
{
    // The order of the pieces is the order of the parameters: first the staff name, if asked for,
    // then the days. Values are bound to the question marks; only column names from the
    // definitions are put into the SQL text.
    QStringList parts;
    // Two things switch the staff test off: a filter for everybody, and a section that has no
    // staff column.
    if (filter.byStaff && !staffColumn.isEmpty()) {
        parts << staffColumn + QStringLiteral(" = ?");
        params << filter.staff;
    }
    QString first, last;
    switch (filter.range) {
    case Range::Day: first = last = period.dayDate; break;
    case Range::Month: first = period.monthFirst; last = period.monthLast; break;
    case Range::Period: first = period.fromDate; last = period.toDate; break;
    }
    if (dateKind == DateKind::DateTime) {
        // The whole of the last day: up to the next day, not included.
        const QDate lastDay = QDate::fromString(last, kDay);
        // With 2024-03-31 as the last day the bound becomes below 2024-04-01, so a record at
        // 23:59:59 still counts. A last day that cannot be parsed is used as it stands.
        parts << col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" < ?");
        params << first << (lastDay.isValid() ? lastDay.addDays(1).toString(kDay) : last);
    } else if (filter.range == Range::Day) {
        // For a plain date column one parameter is enough for a single day; the two other ranges
        // below include both of their ends.
        parts << col + QStringLiteral(" = ?");
        params << first;
    } else {
        parts << col + QStringLiteral(" >= ? AND ") + col + QStringLiteral(" <= ?");
        params << first << last;
    }
    return parts.join(QStringLiteral(" AND "));
}


// -- the engine ------------------------------------------------------------

const QList<SectionDef> &firstHalf()
{
    // Built at the first call and kept for the rest of the run, so callers may hold the reference
    // and count its sections cheaply.
    static const QList<SectionDef> table = buildFirstHalf();
    return table;
}

namespace {

// The sections kept in the result, rows and all.
class Collect : public Output {
public:
    // Keeps a reference to the result, which must therefore live as long as the collector. The
    // head is stored before any row is known; row() and end() then work on the last section, so
    // begin() has to come first.
    explicit Collect(Result &result) : m_result(result) {}
    void begin(const SectionOut &head) override { m_result.sections << head; }
    void row(int number, const RowOut &row) override
    {
        SectionOut &s = m_result.sections.last();
        s.lines << row.lines;
        QStringList cells;
        cells.reserve(row.cells.size() + 1);
        // The row number goes in front of the cells here. writeFiles() later relies on that and
        // passes the rows on without numbering them again.
        cells << QString::number(number) << row.cells;
        s.rows << std::move(cells);
    }
    void end(const SectionOut &totals) override
    {
        SectionOut &s = m_result.sections.last();
        // The totals arrive only now, as they depend on the sums after the last row; the head
        // stored by begin() had none.
        s.totalLines = totals.totalLines;
        s.totalsCell = totals.totalsCell;
        s.totalsSpan = totals.totalsSpan;
    }

private:
    Result &m_result;
};

// Rows between two looks at a stop within a section.
constexpr int kRowsBetweenStops = 512;

}  // namespace

// Runs one table of sections into result and can be called again for the next table: boxes, errors
// and the progress count build up in result, while the sums start at zero in each call. Without an
// output the sections are kept in result.
void runSections(const QList<SectionDef> &table, Result &result, BackgroundJob *job, Output *output)
{
    Collect collect(result);
    Output &out = output ? *output : collect;
    Sums sums{};
    for (const SectionDef &def : table) {
        if (job) {
            if (job->stopAsked()) {
                result.stopped = true;
                return;
            }
            // The count lives in the result and goes on from the first half to the second, so the
            // progress is measured against both tables together.
            job->progress(result.walked++, firstHalf().size() + secondHalf().size());
        }
        // A section that does not apply to this filter marks its boxes blank and is skipped whole,
        // so it neither clears sums nor sets a box. Boxes named by a section that does run lose
        // the mark again, so of several sections naming one box the last decides.
        if (def.runsFor && !def.runsFor(result.filter)) {
            for (int box : def.blankWhenLeftOut)
                result.blank[size_t(box)] = true;
            continue;
        }
        for (int box : def.blankWhenLeftOut)
            result.blank[size_t(box)] = false;
        // Drops whatever earlier sections carried over, before this one adds anything of its own.
        if (def.clearBefore)
            sums = Sums{};
        // A computed section sends nothing to the output. If it fails, the error is noted under
        // its title and the run goes on, with the sums as the function left them.
        if (def.compute) {
            QString error;
            if (!def.compute(sums, &error))
                result.errors << def.title + QStringLiteral(": ") + error;
        } else {
            QVariantList params;
            QString sql = def.sql;
            const QString where = QStringLiteral("%W");
            // Fills the conditions from left to right and jumps over each inserted text. Every
            // round appends its own parameters, so they line up with the question marks: a month
            // for one staff member takes three, and a query over both rental tables six.
            qsizetype at = 0;
            while ((at = sql.indexOf(where, at)) >= 0) {
                const QString cond = condition(def, result.filter, result.period, params);
                sql.replace(at, where.size(), cond);
                at += cond.size();
            }
            // Done after the conditions are in, for all ordering marks at once. The empty argument
            // asks for the clause alone, since textKey() has already written the column in front
            // of it.
            sql.replace(kCodePoint, shopDb().dialect().codePointOrder(QString()));
            ForwardRows rows(sql, params);
            ColumnCache columns(rows);
            // Taken before the first row, with the amounts carried from earlier sections in it. If
            // the reading fails, going back to this copy removes only what this section added.
            const Sums before = sums;
            SectionOut head;
            int n = 0;
            while (rows.next()) {
                // The section is opened by its first row. One without rows therefore prints no
                // title, heading or totals, though its boxes are still set below.
                if (n == 0) {
                    head.title = def.title;
                    head.caption = def.caption.isEmpty() ? def.title : def.caption;
                    head.headings = def.headings;
                    out.begin(head);
                }
                ++n;
                // Must come before the row is formatted, or the cache would hand out the values of
                // the row before.
                columns.nextRow();
                RowOut row;
                def.row(ReportRow(columns), n, sums, row);
                out.row(n, row);
                // A long section is also checked at rows 512, 1024 and so on. Leaving here skips
                // the totals and the boxes, so a stopped result is incomplete and must not be
                // shown as a finished report.
                if (job && n % kRowsBetweenStops == 0 && job->stopAsked()) {
                    result.stopped = true;
                    return;
                }
            }
            // The totals are made from the sums after all rows. With carried sums they can hold
            // amounts of earlier sections too, which is why such sections print only their own
            // slot.
            if (n > 0) {
                if (def.totalLines)
                    head.totalLines = def.totalLines(sums);
                if (def.totalsCell)
                    head.totalsCell = def.totalsCell(sums);
                head.totalsSpan = def.totalsSpan;
                out.end(head);
            }
            // The check comes after the loop, because next() also ends when reading breaks off.
            // The totals just printed cover the listed rows only; the error entry tells that the
            // section is not whole.
            if (!rows.ok()) {
                result.errors << def.title + QStringLiteral(": ") + rows.error();
                // Rows that stopped coming part-way: the section's listing
                // closes on what it listed, its amounts stay out of the boxes.
                sums = before;
            }
        }
        // Runs for sections without rows and for failed ones as well, so a box gets zero or the
        // carried amount and not a value left from elsewhere.
        if (def.setBoxes)
            def.setBoxes(sums, result.boxes);
        if (def.clearAfter)
            sums = Sums{};
    }
}

namespace {

// Sets all that the head of a report needs before any section runs, as FileOutput writes the
// page's head right away. The print time is thus the start of the run, not its end.
Result begun(const Filter &filter, const QString &operatorName)
{
    Result result;
    result.filter = filter;
    result.period = periodOf(filter);
    result.printedAt = Clock::now().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss"));
    result.operatorName = operatorName;
    return result;
}

// Both halves into output (or the result), then the revenue and the booths.
void runAll(Result &result, BackgroundJob *job, Output *output)
{
    runSections(firstHalf(), result, job, output);
    if (!result.stopped)
        runSections(secondHalf(), result, job, output);
    if (result.stopped)
        return;
    // Only possible after both halves, since the terms are spread over the two. Box 12 has no
    // entry in takingsTerm(), so the total does not count itself. A stopped run never gets here
    // and has no revenue.
    result.boxes[12] = revenueTotal(result.boxes);
    QString error;
    // The booths are asked separately and are not part of the revenue. A failure leaves no amount
    // and adds an error, while the rest of the report stays usable.
    result.booths = boothTotal(result.filter, &error);
    if (!result.booths)
        result.errors << QStringLiteral("包廂消費記錄: ") + error;
}

}  // namespace

Result run(const Filter &filter, const QString &operatorName, BackgroundJob *job)
{
    Result result = begun(filter, operatorName);
    runAll(result, job, nullptr);
    return result;
}

std::optional<Money> boothTotal(const Filter &filter, QString *error)
{
    // Translates this report's filter into that of the booth accounts, which know a single day or
    // a period. A month is therefore sent as a period from its first to its last day: February
    // 2024 starts on the 1st and adds 28 days to reach the 29th.
    BoothAccounts::Filter f;
    f.byStaff = filter.byStaff;
    f.staff = filter.staff;
    f.boothCount = ServerSettings.BoothCount;
    switch (filter.range) {
    case Range::Day: f.day = filter.day; break;
    case Range::Month:
        f.period = true;
        f.from = QDate(filter.month.year(), filter.month.month(), 1);
        f.to = f.from.addDays(f.from.daysInMonth() - 1);
        break;
    case Range::Period:
        f.period = true;
        f.from = filter.from;
        f.to = filter.to;
        break;
    }
    return BoothAccounts::billTotal(f, error);
}

QString boothText(const Result &result)
{
    // An unknown amount is shown as an empty text and not as 0, which would read as a shift
    // without booth income.
    return result.booths ? result.booths->text() : QString();
}

// The one place that links box numbers to revenue terms. A box not listed here is shown but leaves
// the revenue alone, so a new box that should count needs its case here besides the section that
// sets it.
std::optional<Takings::Term> takingsTerm(int box)
{
    switch (box) {
    case 0: return Takings::PointsBought;
    case 1: return Takings::MonthsBought;
    case 2: return Takings::ZeroRent;
    case 8: return Takings::Repaid;
    case 9: return Takings::Goods;
    case 13: return Takings::Timed;
    case 16: return Takings::DepositsTaken;
    case 17: return Takings::DepositsReturned;
    case 18: return Takings::RentDiscount;
    case 21: return Takings::DiscountCards;
    case 22: return Takings::DepositRents;
    case 24: return Takings::ConditionCash;
    case 27: return Takings::Expenses;
    case 28: return Takings::Reading;
    case 29: return Takings::Plans;
    case 33: return Takings::SpendDiscount;
    case 34: return Takings::PreOrders;
    default: return std::nullopt;
    }
}

// Asks Takings for the sign, so the marking of a box and the arithmetic of the total cannot
// disagree.
RevenueTerm revenueTerm(int box)
{
    const std::optional<Takings::Term> term = takingsTerm(box);
    if (!term)
        return RevenueTerm::None;
    return Takings::subtracted(*term) ? RevenueTerm::Subtracted : RevenueTerm::Added;
}

Takings::Amounts takingsOf(const Boxes &box)
{
    // Goes over all boxes and adds up by term, so two boxes given the same term would both count.
    // Boxes without a term are passed over.
    Takings::Amounts amounts{};
    for (int i = 0; i < kBoxCount; ++i)
        if (const std::optional<Takings::Term> term = takingsTerm(i))
            amounts[size_t(*term)] += box[size_t(i)];
    return amounts;
}

Money revenueTotal(const Boxes &box)
{
    return Takings::total(takingsOf(box));
}

QString boxText(const Result &result, int box)
{
    // Tells a section that was left out, shown as nothing, from one that ran and came to zero.
    return result.blank[size_t(box)] ? QString() : result.boxes[size_t(box)].text();
}

// -- files -----------------------------------------------------------------

namespace {

const QString kPageTitle = QStringLiteral("交班帳目統計-詳細報表");

// The page's pieces: its head, a section's table up to its rows, and the
// table's totals row and end.
void pageHead(HtmlReport &page, const Result &result)
{
    // Used both for the page built in memory and for the one written piece by piece, so the two
    // start alike.
    page.setFiguresRight(true);
    page.paragraph(kPageTitle);
    page.paragraph(QStringLiteral("列印日期:") + result.printedAt);
    page.paragraph(QStringLiteral("系統操作:") + result.operatorName);
    page.paragraph(QStringLiteral("帳目統計範圍:") + rangeText(result.filter, result.period));
}

void pageBegin(HtmlReport &page, const SectionOut &s)
{
    page.heading(s.caption, 3);
    page.beginTable();
    page.headerRow(s.headings);
}

void pageTotals(HtmlReport &page, const SectionOut &s)
{
    // raw() is given finished markup, so the text is escaped here first. The span goes in before
    // the text, so a percent sign and digit within the text cannot be mistaken for a mark.
    page.raw(QStringLiteral("<tr><td colspan=\"%1\">%2</td></tr>\n").arg(s.totalsSpan).arg(HtmlReport::escape(s.totalsCell)));
    page.endTable();
}

// Rows between two writes of the page's markup.
constexpr int kRowsBetweenWrites = 1024;

// Both files written as the sections come: the text a line at a time, the
// page a piece at a time, each into a temporary file beside its own, put in
// place by finish().
class FileOutput : public Output {
public:
    // Opens both files and adds the page's head at once, so the result passed in must already have
    // its filter, period, print time and operator. A file that fails to open does not end the run:
    // the reason is kept and reported by finish(), and the other file can still succeed.
    FileOutput(const Result &head, const std::function<void(const QStringList &)> &firstPage)
        : m_text(textFilePath(), TextFiles::Encoding::Utf8), m_page(pagePath(), TextFiles::Encoding::Utf8),
          m_html(kPageTitle), m_firstPage(firstPage)
    {
        m_textOpen = m_text.open(&m_textWhy);
        m_pageOpen = m_page.open(&m_pageWhy);
        pageHead(m_html, head);
        m_page.add(m_html.head());
    }

    void begin(const SectionOut &head) override
    {
        // The text file uses the title, the page its caption through pageBegin().
        line(QStringLiteral("■") + head.title + QStringLiteral("■"));
        line(kSpace);
        pageBegin(m_html, head);
    }
    void row(int number, const RowOut &row) override
    {
        // An entry can take several lines of text but is always a single row of the page, and it
        // is page rows that rowWritten() counts.
        for (const QString &l : row.lines)
            line(l);
        m_html.numberedRow(number, row.cells);
        rowWritten();
    }
    void end(const SectionOut &totals) override
    {
        line(kSpace);
        for (const QString &l : totals.totalLines)
            line(l);
        line(kSpace);
        pageTotals(m_html, totals);
    }
    // A kept section's pieces apart: its text lines, its page rows (the number first).
    void line(const QString &text)
    {
        m_text.legacyLine(text);
        // Early lines are also gathered for the listener, so a window can show the start of the
        // report while the rest is still being read. After the one call the gathering stops and
        // memory stays small.
        if (m_firstPage && !m_firstHeard) {
            m_first << text;
            if (m_first.size() >= kFirstPageLines)
                hearFirstPage();
        }
    }
    void pageRow(const QStringList &cells)
    {
        // For rows that already carry their number as the first cell, as Collect stores them;
        // row() above has the number added instead.
        m_html.row(cells);
        rowWritten();
    }

    // The page's amount tables after the sections, and both files put in
    // place; a file that could not be written is named, and no earlier
    // run's stands in for it.
    bool finish(const Result &result, QString *error)
    {
        // A report shorter than a first page never reached the limit, so its lines are handed over
        // now, even when there are none. A listener waiting for the call would otherwise get
        // nothing.
        hearFirstPage();
        QStringList failures;
        // Holds the reason for a failed opening. If the file did open, commit() is tried and may
        // put its own reason here; the two cases end in the same message.
        QString why = m_textWhy;
        if (!m_textOpen || !m_text.commit(&why)) {
            failures << kTextFile + QStringLiteral(": ") + why;
            QFile::remove(textFilePath());
        }
        // The amount tables come last because the boxes, the revenue and the booth total are final
        // only after all sections have run.
        ShiftSummary::appendTables(m_html, ShiftSummary::textsOf(result));
        m_page.add(m_html.takeBody());
        m_page.add(HtmlReport::tail());
        HtmlReport::installStyleSheets(QFileInfo(pagePath()).absolutePath());
        why = m_pageWhy;
        // Judged apart from the text file: one can be in place while the other failed. The answer
        // is true only when both succeeded, and otherwise error has a line for each failure.
        if (!m_pageOpen || !m_page.commit(&why)) {
            failures << kPageFile + QStringLiteral(": ") + why;
            QFile::remove(pagePath());
        }
        if (error)
            *error = failures.join(QLatin1Char('\n'));
        return failures.isEmpty();
    }

private:
    void rowWritten()
    {
        // The count runs on across sections. At rows 1024, 2048 and so on the markup built so far
        // is moved to the file, which bounds the memory used by a long report; finish() moves the
        // remainder.
        if (++m_rows % kRowsBetweenWrites == 0)
            m_page.add(m_html.takeBody());
    }
    void hearFirstPage()
    {
        // Makes sure that the listener is called at most once, whether the limit or finish() comes
        // first. The flag is set before the call for the same reason.
        if (!m_firstPage || m_firstHeard)
            return;
        m_firstHeard = true;
        m_firstPage(m_first);
        m_first.clear();
    }

    TextFiles::Writer m_text, m_page;
    bool m_textOpen = false, m_pageOpen = false;
    QString m_textWhy, m_pageWhy;
    HtmlReport m_html;
    qint64 m_rows = 0;
    std::function<void(const QStringList &)> m_firstPage;
    QStringList m_first;
    bool m_firstHeard = false;
};

}  // namespace

QStringList textLines(const Result &result)
{
    // Must stay in step with FileOutput, which writes the same pattern line by line: title, space
    // line, rows, space line, totals, space line.
    QStringList lines;
    for (const SectionOut &s : result.sections) {
        lines << QStringLiteral("■") + s.title + QStringLiteral("■") << kSpace;
        lines << s.lines;
        lines << kSpace << s.totalLines << kSpace;
    }
    return lines;
}

HtmlReport page(const Result &result)
{
    // Builds the page in memory from the kept sections with the same pieces as the written one. It
    // needs a result from run(); one from runIntoFiles() has no sections to show.
    HtmlReport page(kPageTitle);
    pageHead(page, result);
    for (const SectionOut &s : result.sections) {
        pageBegin(page, s);
        for (const QStringList &cells : s.rows)
            page.row(cells);
        pageTotals(page, s);
    }
    ShiftSummary::appendTables(page, ShiftSummary::textsOf(result));
    return page;
}

QString textFilePath() { return ShopFolder::file(kTextFile); }
QString pagePath() { return ShopFolder::file(kPageFile); }

bool writeFiles(const Result &result, QString *error)
{
    // Plays a kept result through the same writer as a direct run, without a first page listener.
    // Lines and page rows go in two passes, since the kept section no longer tells which lines
    // belong to which row; each file still gets its own content in order.
    FileOutput files(result, {});
    for (const SectionOut &s : result.sections) {
        files.begin(s);
        for (const QString &line : s.lines)
            files.line(line);
        for (const QStringList &cells : s.rows)
            files.pageRow(cells);
        files.end(s);
    }
    return files.finish(result, error);
}

FileRun runIntoFiles(const Filter &filter, const QString &operatorName, BackgroundJob *job,
                     const std::function<void(const QStringList &lines)> &firstPage)
{
    // The rows go straight to the files, so run.result ends with boxes and errors but no kept
    // sections. The result must be started before the writer is made, as the page's head is taken
    // from it.
    FileRun run;
    run.result = begun(filter, operatorName);
    FileOutput files(run.result, firstPage);
    runAll(run.result, job, &files);
    // A stopped run leaves here: both temporary files are dropped unwritten.
    if (run.result.stopped || (job && !job->finishing())) {
        // A job that refuses finishing() is treated like one stopped earlier, so callers need to
        // look at this flag only. Past this point the files are put in place.
        run.result.stopped = true;
        return run;
    }
    // Tells about the files alone. Sections whose query failed are listed in the result's errors,
    // and the files can be written nevertheless.
    run.written = files.finish(run.result, &run.error);
    return run;
}

std::optional<QString> readTextFile(QString *error)
{
    // No file and an unreadable file both give no text. For a missing one error is left untouched,
    // so a caller can tell the two apart if it started with an empty message.
    const QString path = textFilePath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QString text;
    if (!TextFiles::read(path, &text, error))
        return std::nullopt;
    // Lines are handed on with a single line feed, whatever ending the file has.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text;
}

std::optional<QStringList> staffNames(QString *error)
{
    // The ordering clause is asked for directly, as this query does not pass through runSections()
    // and a %C mark would stay in it. Null names sort with the empty ones.
    const Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 姓名 FROM 員工權限 ORDER BY ")
                                             + shopDb().dialect().codePointOrder(QStringLiteral("COALESCE(姓名, '')")));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QStringList names;
    // A null name becomes an empty entry and is not dropped, so the list has one entry for each
    // row of the table.
    for (const QVariantList &row : rs.rows())
        names << (row.value(0).isNull() ? QString() : row.value(0).toString());
    return names;
}

QStringList staffEntries(const QStringList &names, const QString &loggedIn)
{
    // A logged-in name missing from the table is put in front, so that it can be picked. One
    // already listed keeps its place and is not doubled, and with nobody logged in the list is
    // unchanged.
    if (loggedIn.isEmpty() || names.contains(loggedIn))
        return names;
    return QStringList{loggedIn} + names;
}

bool timedPaidInPoints(const QVariant &paymentMode, const QVariant &remark)
{
    // A recorded payment mode settles it: 1 is points and any other number money, even if the
    // remark mentions VIP. The remark is used only when the mode is null, and then just the
    // capital letters count.
    if (!paymentMode.isNull())
        return paymentMode.toLongLong() == 1;
    return !remark.isNull() && remark.toString().contains(QStringLiteral("VIP"), Qt::CaseSensitive);
}

Refund temporaryReturnRefund(Money rent, const QVariant &rate, const QString &action)
{
    Refund r;
    // The whole rent is the answer unless a reduced rate applies. A missing rate, a rate of 100 or
    // any action but 外租 returns it unchanged, so 90 at 70 under another action stays 90.
    r.amount = rent;
    if (rate.isNull() || rate.toLongLong() == 100 || action != QStringLiteral("外租"))
        return r;
    // A stored rate of 0 does not count as missing: it reaches this point and refunds nothing.
    r.rate = rate.toLongLong();
    // Whole 元, the fraction dropped (toward zero), in exact integers:
    // 90 at 70 is 63, 25 at 90 is 22.
    r.amount = Money::whole(rent.hundredths() * r.rate / (100 * 100));
    return r;
}

}  // namespace ShiftReport
