// The counter's reports 31 to 61 (less the takings, 41 and 53) on a small
// shop: each report's title and rows over both rental tables; the category
// reports' order; the newest points purchase in words; a visitor counted once
// a day; the goods code of 60 and 61; report 61 summing each side once; the
// refusals of 34 and 36; the unchecked member box; the report page's HTML.
#include "TestShop.h"
#include "ReportRows.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "reports/CounterReports.h"
#include "reports/ReportChart.h"

#include <QDir>
#include <QtTest>

using namespace ShopRows;
using CounterReports::Filters;

namespace {

// The period every report is asked for unless a test changes it. The shop also holds rows just
// outside it (2026-02-01, 2026-04-01, 2026-05-01), so a report that ignores either end shows extra
// rows.
const QDate kA(2026, 3, 1), kB(2026, 3, 31);

// With no arguments this is the plain request: empty member and book boxes, all categories, no
// split by member class. Tests pass only the boxes they are about.
Filters filters(const QString &member = {}, const QString &book = {}, const QString &category = QStringLiteral("全部書類"),
                const QString &split = QStringLiteral("不分會員統計"))
{
    Filters f;
    f.dateA = kA;
    f.dateB = kB;
    // Today is pinned to the period's last day, so nothing that reads this field depends on the
    // day the test is run.
    f.today = kB;
    f.member = member;
    f.book = book;
    f.category = category;
    f.memberSplit = split;
    return f;
}

// 日期, 卡號, 會員類別, 書名, 書籍類別, 租況, 還書日期, 動作, 租金 (hundredths), 扣金
void rental(const char *table, const char *day, const char *card, const char *kind, const char *title,
            const char *category, const char *state, const QVariant &returned, const char *action, qint64 rent,
            qint64 fee = 0)
{
    // The table name goes in through arg() because SQL cannot bind an identifier; the values are
    // bound. Each line gets the same code B1, volume 100 and quantity 1, so the tests tell lines
    // apart by title, card and day. Rents are in hundredths: 500 comes out of the reports as 5.
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 會員類別, 書名, 國際書碼, 集數, 書籍類別, 租況, 還書日期, 動作, 租金, 扣金, "
                        "數量) VALUES (?, ?, ?, ?, 'B1', 100, ?, ?, ?, ?, ?, ?, 1)")
             .arg(QString::fromUtf8(table)),
         {QString::fromUtf8(day), QString::fromUtf8(card), QString::fromUtf8(kind), QString::fromUtf8(title),
          QString::fromUtf8(category), QString::fromUtf8(state), returned, QString::fromUtf8(action), rent, fee});
}

// Prepares and runs one report as the counter would. The filters come by value because prepare()
// may rewrite the boxes it is given; a test that wants to see the rewritten boxes calls prepare()
// itself.
CounterReports::Rows runReport(int number, Filters f, QString *title = nullptr)
{
    const CounterReports::Step step = CounterReports::prepare(number, f);
    // QVERIFY cannot be used in a function that returns a value, so a refusal here ends the whole
    // test program. Tests that expect a refusal must call prepare() directly.
    if (!step.result.done())
        qFatal("report %d refused: %s", number, qPrintable(step.result.message));
    if (title)
        *title = step.title;
    // A failure while running is not checked here; it is left in the returned Rows for the caller
    // to look at.
    return CounterReports::run(number, step.query);
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and around each data row, so every
// case starts from the same freshly filled shop and may add rows without disturbing the next one.
class TestCounterReportsII : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // One member of each class, plus P2, a second points member. Deposits and debts are in
        // hundredths: Z1's 30000 is the 300 of report 44 and its 150 the 1.5 of report 43.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金, 租欠金額) VALUES "
                            "('P1', '王一', '點數', 0, 0), ('Z1', '林二', '零租', 30000, 150), "
                            "('M1', '陳三', '包月', 0, 0), ('P2', '趙四', '點數', 0, 0)"));
        // P2 has never bought points.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES ('P1', 1250), ('P2', 300)"));
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES ('M1', 5, '2026-06-30')"));
        // The newest purchase is the later day, whatever its time, and of
        // that day the later time.
        exec(QStringLiteral("INSERT INTO 購點記錄 (日期, 時間, 卡號, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數) VALUES "
                            "('2026-03-01', '23:00:00', 'P1', 100, 100, 0, 10000, 100, 100), "
                            "('2026-03-05', '09:00:00', 'P1', 500, 600, 1060, 61060, 100, 90), "
                            "('2026-03-05', '08:00:00', 'P1', 200, 200, 860, 20860, 100, 100)"));
        // A null value stands for a line with no return day.
        const QVariant open;
        // The lines are split over both rental tables on purpose. March 2 has three here and one
        // in 外租內閱, March 3 has two in 外租內閱 alone, which gives report 31 its 4 and 2; reading one
        // table would miss some.
        rental("外租內閱歷史", "2026-03-02", "P1", "點數", "海賊", "漫畫", "已還", "2026-03-03", "外租", 500);
        // This title contains the one above, so report 40's search for 海賊 must find both. Same
        // card and day as well: two lines, but one visitor in report 54.
        rental("外租內閱歷史", "2026-03-02", "P1", "點數", "海賊王", "漫畫", "已還", "2026-03-03", "外租", 500);
        rental("外租內閱歷史", "2026-03-02", "Z1", "零租", "戰爭", "小說", "已還", "2026-03-04", "外租", 1000, 200);
        rental("外租內閱", "2026-03-02", "P1", "點數", "火影", "漫畫", "已租", open, "外租", 500);
        // A line taken back (已退). It still counts as rented in reports 31, 49 and 50, but it is
        // neither still out nor returned, so reports 38 and 39 must leave it out.
        rental("外租內閱", "2026-03-03", "Z1", "零租", "火影", "漫畫", "已退", open, "外租", 1000);
        // A reader whose card is not in 客戶資料. The line counts as a visitor and in the category
        // totals, but report 43 lists members and must not show this card.
        rental("外租內閱", "2026-03-03", "NOVIPCARD", "內閱", "灌籃", "漫畫", "已還", "2026-03-03", "內閱", 300);
        // One day past the period. Reports 43 and 49 still count it because they do not stop at
        // date B: Z1 has 3 lines with 2026-04-01 as the latest day, and 漫畫 has 6 lines.
        rental("外租內閱", "2026-04-01", "Z1", "零租", "灌籃", "漫畫", "已租", open, "外租", 1000);
        // 對象 0 a member, 1 anyone else.
        exec(QStringLiteral("INSERT INTO 書況記錄 (日期, 卡號, 對象, 國際書碼, 書名, 金額) VALUES "
                            "('2026-03-02', 'P1', 0, 'B1', '海賊', 5000), ('2026-03-03', '', 1, 'B2', '火影', 2000), "
                            "('2026-02-01', 'P1', 0, 'B3', '海賊', 100)"));
        // These days carry a time. The discount at 21:30 on March 31 belongs to the period, and
        // the one at midnight on April 1 does not, so an end date compared as plain text or as
        // midnight would show up here. X7 is no member.
        exec(QStringLiteral("INSERT INTO 滿額折扣記錄 (員工, 日期, 卡號, 原租金, 折扣金, 實際租金) VALUES "
                            "('甲', '2026-03-31 21:30:00', 'Z1', 1000, 100, 900), "
                            "('甲', '2026-03-03 10:00:00', 'X7', 500, 50, 450), "
                            "('甲', '2026-04-01 00:00:00', 'Z1', 9900, 9900, 0)"));
        // Goods amounts are in whole units, not hundredths. In March G1 sells 2 + 1 = 3 for 90 at
        // a cost of 10 each, a margin of 90 - 30 = 60. The 9 sold in May must not count.
        exec(QStringLiteral("INSERT INTO 商品銷售 (日期, 項目, 單價, 數量, 金額, 進價, 國際書碼) VALUES "
                            "('2026-03-02', '茶', 30, 2, 60, 10, 'G1'), ('2026-03-03', '茶', 30, 1, 30, 10, 'G1'), "
                            "('2026-03-03', '咖啡', 50, 1, 50, 20, 'G2'), ('2026-05-01', '茶', 30, 9, 270, 10, 'G1')"));
        // Only G1 has a book row, so G2's name and stock come out empty in report 60 instead of
        // the sale being dropped.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 類別, 書名, 庫存) VALUES ('G1', '飲料', '茶包', 5)"));
        // G1 has two purchases and two March sales. Joining them row by row would make four pairs
        // and double both sums to 30 bought and 6 sold; report 61 must give 15 and 3. N9 is bought
        // but never sold.
        exec(QStringLiteral("INSERT INTO 進書 (日期, 國際書碼, 書名, 集數, 數量, 合計) VALUES "
                            "('2026-03-01', 'G1', '茶包', 0, 10, 100), ('2026-03-02', 'G1', '茶包', 0, 5, 50), "
                            "('2026-03-02', 'N9', '新書', 0, 3, 30)"));
        // Inserted oldest first, so report 56's newest-first order has to come from its query.
        exec(QStringLiteral("INSERT INTO 點數異動記錄 (員工, 日期, 卡號, 原點數, 異點數, 備註) VALUES "
                            "('甲', '2026-03-01 10:00:00', 'P1', 0, 500, '舊'), ('甲', '2026-03-02 09:00:00', 'P1', 500, 250, '新')"));
    }
    // Runs after a failed test too, so a Shell script set by one of the page tests never reaches
    // the next test.
    void cleanup()
    {
        Shell::clearScript();
        shop.reset();
    }

    void reports_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("ordered");
        // Builds one case. The column names are split at single spaces, so a name with a space in
        // it cannot be listed, and each expected row is its cells joined with "|" in the order of
        // those names.
        auto row = [](const char *name, int n, const char *member, const char *book, const char *title,
                      const char *columns, QStringList rows, bool ordered = true, const char *category = "全部書類",
                      const char *split = "不分會員統計") {
            // The values must follow the order of the addColumn calls above. Qt checks only their
            // types, so two swapped strings, such as member and book, would go unnoticed.
            QTest::newRow(name) << n << QString::fromUtf8(member) << QString::fromUtf8(book)
                                << QString::fromUtf8(category) << QString::fromUtf8(split) << QString::fromUtf8(title)
                                << QString::fromUtf8(columns).split(QLatin1Char(' ')) << rows << ordered;
        };
        row("31 rentals a day over both tables", 31, "", "", "〔期間日期群組-租書量- 在2026/3/1～2026/3/31 統計報表〕",
            "日期 租書量之總計", {"2026-03-03|2", "2026-03-02|4"});
        // March 3 has 海賊, 海賊王 and the in-shop 灌籃, 3 returns; March 4 has 戰爭 alone. Days are return
        // days here, not rental days.
        row("32 returns a day, not the taken back", 32, "", "", "〔期間日期群組-還書量- 在2026/3/1～2026/3/31 統計報表〕",
            "還書日期 租況 還書量之總計", {"2026-03-04|已還|1", "2026-03-03|已還|3"});
        row("33 condition events of the period", 33, "", "", "〔期間-書況- 在2026/3/1～2026/3/31 統計報表〕",
            "日期 對象 卡號 書名 方式 金額", {"2026-03-03|一般||火影|0|20", "2026-03-02|會員|P1|海賊|0|50"});
        row("34 one member's events", 34, "P1", "", "〔會員:P1 書況記錄-報表〕", "日期 書名",
            {"2026-03-02|海賊", "2026-02-01|海賊"});
        row("35 events of no member", 35, "", "", "〔非會員 書況記錄-報表〕", "日期 書名", {"2026-03-03|火影"});
        row("36 every event of a title", 36, "", "海賊", "〔單一國際書碼或書名:海賊 書況記錄-報表〕", "日期 金額",
            {"2026-03-02|50", "2026-02-01|1"});
        row("36 one code", 36, "", "B2", "〔單一國際書碼或書名:B2 書況記錄-報表〕", "書名", {"火影"});
        row("37 one member's lines", 37, "P1", "", "〔會員：P1 - 在2026/3/1～2026/3/31期間租書 - 統計報表〕", "書名 租況",
            {"海賊|已還", "海賊王|已還", "火影|已租"}, false);
        // An empty member box is no refusal in this report: it runs, its title simply has no card,
        // and no line matches.
        row("37 an empty box lists nothing", 37, "", "", "〔會員： - 在2026/3/1～2026/3/31期間租書 - 統計報表〕", "書名", {});
        row("38 still out", 38, "P1", "", "〔會員：P1 - 在2026/3/1～2026/3/31期間未還 - 統計報表〕", "書名", {"火影"});
        row("39 returned, not taken back", 39, "Z1", "", "〔會員：Z1 - 在2026/3/1～2026/3/31期間已還 - 統計報表〕", "書名",
            {"戰爭"});
        row("40 part of a title", 40, "P1", "海賊", "〔會員：P1 - 模糊查尋書名:海賊  所有租還記錄- 統計報表〕", "書名",
            {"海賊", "海賊王"});
        row("40 an empty book box: every line", 40, "P1", "", "〔會員：P1 - 模糊查尋書名:  所有租還記錄- 統計報表〕", "書名",
            {"海賊", "海賊王", "火影"});
        // No title holds a percent sign, so the list is empty. Taken as a wildcard it would match
        // all three of P1's lines, as the empty box does.
        row("40 a % typed is no wildcard", 40, "P1", "%", "〔會員：P1 - 模糊查尋書名:%  所有租還記錄- 統計報表〕", "書名", {});
        row("43 rented on or after date A", 43, "", "", "〔會員 - 在2026/3/1內有租書記錄 - 統計報表〕",
            "卡號 最近來店日期 租過書數 姓名 租欠金額 點數", {"Z1|2026-04-01|3|林二|1.5|", "P1|2026-03-02|3|王一|0|12.5"});
        row("44 zero-rent members", 44, "", "", "〔全部零租會員與押金報表〕", "卡號 押金", {"Z1|300"});
        row("45 monthly members", 45, "", "", "〔全部包月會員與書數報表〕", "卡號 剩餘書數 期限", {"M1|5|2026-06-30"});
        // The expected purchase is neither the first nor the last one inserted. Its amount and the
        // points given are whole numbers, while the balances are hundredths rounded to whole
        // points: 1060 is 10.6, shown as 11, and 61060 is 610.6, shown as 611. P2 has no purchase
        // and must still be listed.
        row("46 the newest purchase in words", 46, "", "", "〔全部點數會員與餘點數報表〕", "卡號 點數 購點最新記錄",
            {"P1|12.5|購:500元,配:600點,原:11點,新:611點,原:100%,新:90%", "P2|3|"});
        row("47 returned with a fee", 47, "Z1", "", "〔會員：Z1 - 在2026/3/1～2026/3/31期間租書 - 統計報表〕",
            "書名 租金 扣金 累積租金 累積扣金", {"戰爭|10|2|10|2"});
        row("48 in-shop reading", 48, "", "", "〔全部 - 在2026/3/1～2026/3/31期間內閱 - 統計報表〕",
            "卡號 類別 租金 累積租金 累積租點", {"NOVIPCARD|內閱|3|3|0"});
        // This report takes no period: 漫畫 is 5 + 5 + 5 + 10 + 3 + 10 = 38, with the taken back
        // line and the April line in it.
        row("49 every category", 49, "", "", "〔指定：全部書類 不分會員統計 統計報表〕", "書籍類別 總租次 總租金點 總扣金點",
            {"小說|1|10|2", "漫畫|6|38|0"}, false);
        row("49 one category by class", 49, "", "", "〔指定：漫畫 區分會員統計 統計報表〕", "書籍類別 會員類別 總租次 總租金點",
            {"漫畫|內閱|1|3", "漫畫|點數|3|15", "漫畫|零租|2|20"}, false, "漫畫", "區分會員統計");
        // The same choice as the case before, now within the period: 零租 falls from 2 lines to 1
        // because the April line is out.
        row("50 one category in the period by class", 50, "", "",
            "〔指定：漫畫 區分會員統計 - 在2026/3/1～2026/3/31期間租書 - 統計報表〕", "會員類別 總租次",
            {"內閱|1", "點數|3", "零租|1"}, false, "漫畫", "區分會員統計");
        row("51 one member's spend discounts", 51, "Z1", "", "〔會員：Z1 - 在2026/3/1～2026/3/31期間滿額折扣報表〕",
            "卡號 類別 折扣金 累計折扣金", {"Z1|零租|1|1"});
        // The running total is the whole period's, 1 + 0.5 = 1.5, and stands on each row. X7 keeps
        // its row with an empty class.
        row("52 the period's, a card without a member too", 52, "", "", "〔在2026/3/1～2026/3/31期間滿額折扣報表〕",
            "卡號 類別 折扣金 累計折扣金", {"X7||0.5|1.5", "Z1|零租|1|1.5"});
        row("54 a visitor once a day", 54, "", "", "〔在2026/3/1～2026/3/31期間(依租書日期)店來客數報表〕", "日期 來客數",
            {"2026-03-03|2", "2026-03-02|2"});
        row("55 by return day", 55, "", "", "〔在2026/3/1～2026/3/31期間(依還書日期)店來客數報表〕", "還書日期 來客數",
            {"2026-03-04|1", "2026-03-03|2"});
        row("56 every change, newest first", 56, "", "", "〔全部點數異動記錄報表〕", "卡號 異點數 備註",
            {"P1|2.5|新", "P1|5|舊"});
        row("57 an empty log", 57, "", "", "〔全部包月異動記錄報表〕", "卡號", {});
        // The last column of G1 is 8, its stock of 5 plus the 3 sold, not the 15 recorded in 進書.
        row("60 sales margin", 60, "", "", "〔在2026/3/1～2026/3/31期間商品銷售毛額報表〕",
            "國際書碼 總銷售量 總銷售金額 成本 銷售毛額 品名 現在庫存量 總進貨量", {"G1|3|90|10|60|茶包|5|8", "G2|1|50|20|30|||"});
        // The quote is dropped for the search, which finds G1, but the title shows the box as
        // typed.
        row("60 one code", 60, "", "G'1", "〔在2026/3/1～2026/3/31 商品條碼:G'1 期間商品銷售毛額報表〕", "國際書碼 總銷售量",
            {"G1|3"});
        row("60 blanks only: no code", 60, "", "  ", "〔在2026/3/1～2026/3/31期間商品銷售毛額報表〕", "國際書碼",
            {"G1", "G2"});
        // The leading blank is part of the code searched for, so G1 is not found. Only a box of
        // nothing but blanks, as in the case before, counts as empty.
        row("60 blanks around a code stay", 60, "", " G1", "〔在2026/3/1～2026/3/31 商品條碼: G1 期間商品銷售毛額報表〕",
            "國際書碼", {});
        // The list is led by purchases: N9 has empty sales cells, and G2, sold but never bought,
        // is absent.
        row("61 each side summed once", 61, "", "", "〔在2026/3/1～2026/3/31期間商品銷售毛額報表〕",
            "國際書碼 總進量 總進貨金額 總銷售量 總銷售金額 銷售毛額 現在庫存量", {"G1|15|150|3|90|60|5", "N9|3|30||||"});
    }
    void reports()
    {
        QFETCH(int, number);
        QFETCH(QString, member);
        QFETCH(QString, book);
        QFETCH(QString, category);
        QFETCH(QString, split);
        QFETCH(QString, title);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(bool, ordered);
        QString got;
        const CounterReports::Rows out = runReport(number, filters(member, book, category, split), &got);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(got, title);
        // Checked before the rows are projected, so a missing column is reported by its name.
        for (const QString &c : columns)
            QVERIFY2(out.headers.contains(c), qPrintable(c));
        QStringList cells = projectRows(out, columns);
        // Where the report promises no order, both sides are sorted, so only the set of rows is
        // compared.
        if (!ordered) {
            cells.sort();
            rows.sort();
        }
        QCOMPARE(cells, rows);
    }

    // Report 49 over every category has no order; every other choice of 49
    // and 50 is ordered by its key.
    void categoryOrder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("split");
        QTest::addColumn<QString>("order");
        const QString one = QStringLiteral("漫畫"), every = QStringLiteral("全部書類"), whole = QStringLiteral("不分會員統計"),
                      split = QStringLiteral("區分會員統計");
        const QString byCategory = QStringLiteral("ORDER BY 書籍類別"),
                      byClass = QStringLiteral("ORDER BY 書籍類別, 會員類別");
        // The expected text is the whole tail of the statement; an empty one means there must be
        // no ORDER BY anywhere in it.
        QTest::newRow("49 one") << 49 << one << whole << byCategory;
        QTest::newRow("49 one split") << 49 << one << split << byClass;
        QTest::newRow("49 every") << 49 << every << whole << QString();
        QTest::newRow("49 every split") << 49 << every << split << QString();
        QTest::newRow("50 one") << 50 << one << whole << byCategory;
        QTest::newRow("50 one split") << 50 << one << split << byClass;
        QTest::newRow("50 every") << 50 << every << whole << byCategory;
        QTest::newRow("50 every split") << 50 << every << split << byClass;
    }
    void categoryOrder()
    {
        QFETCH(int, number);
        QFETCH(QString, category);
        QFETCH(QString, split);
        QFETCH(QString, order);
        Filters f = filters({}, {}, category, split);
        const CounterReports::Step step = CounterReports::prepare(number, f);
        QVERIFY(step.result.done());
        // Everything from the last ORDER BY to the end is compared, so an extra key or a trailing
        // clause fails too.
        const qsizetype at = step.query.sql.lastIndexOf(QStringLiteral("ORDER BY"));
        QCOMPARE(at < 0 ? QString() : step.query.sql.mid(at), order);
        // The text alone does not show that the database accepts the statement, so it is run as
        // well.
        QVERIFY(CounterReports::run(number, step.query).result.done());
    }

    // Members by their latest rental day in either table against date A; a
    // member who never rented is in neither list.
    void lastRentalDay()
    {
        // With date A at March 3, P1, last seen on March 2, belongs to report 42, and Z1, last
        // seen on April 1, to report 43. P2 and M1 have no rental line and appear in neither.
        Filters f = filters();
        f.dateA = QDate(2026, 3, 3);
        f.dateB = QDate(2020, 1, 1);  // not read
        QString title;
        QCOMPARE(projectRows(runReport(42, f, &title), {QStringLiteral("卡號"), QStringLiteral("最近來店日期")}),
                 QStringList{"P1|2026-03-02"});
        QCOMPARE(title, QStringLiteral("〔會員 - 在2026/3/3內未租書記錄 - 統計報表〕"));
        QCOMPARE(projectRows(runReport(43, f), {QStringLiteral("卡號")}), QStringList{"Z1"});
    }

    // A title typed in letters finds the member's lines whatever their case,
    // on either backend; a typed "_" stays a plain character.
    void titleSearchIgnoresLetterCase()
    {
        rental("外租內閱歷史", "2026-03-05", "P1", "點數", "One Piece", "漫畫", "已還", "2026-03-06", "外租", 500);
        rental("外租內閱歷史", "2026-03-05", "P1", "點數", "ONE_SHOT", "漫畫", "已還", "2026-03-06", "外租", 500);
        rental("外租內閱歷史", "2026-03-05", "P1", "點數", "ONEXSHOT", "漫畫", "已還", "2026-03-06", "外租", 500);
        // Case is ignored for matching but not for order: the titles come in character code order,
        // X before _ before n.
        QCOMPARE(projectRows(runReport(40, filters(QStringLiteral("P1"), QStringLiteral("one"))), {QStringLiteral("書名")}),
                 QStringList({"ONEXSHOT", "ONE_SHOT", "One Piece"}));
        // As a wildcard the underscore would also match the X of ONEXSHOT.
        QCOMPARE(projectRows(runReport(40, filters(QStringLiteral("P1"), QStringLiteral("e_s"))), {QStringLiteral("書名")}),
                 QStringList{"ONE_SHOT"});
    }

    // prepare() takes the filters by reference: it strips quotes from a required box and stores
    // the result back. A box that is empty after stripping is refused, and the caller's box is
    // left empty.
    void requiredBoxCleanedAndWrittenBack()
    {
        Filters f = filters(QStringLiteral("P'1"));
        const CounterReports::Step step = CounterReports::prepare(34, f);
        QVERIFY(step.result.done());
        QCOMPARE(f.member, QStringLiteral("P1"));
        QCOMPARE(step.title, QStringLiteral("〔會員:P1 書況記錄-報表〕"));
        f = filters({}, QStringLiteral("'''"));
        QCOMPARE(CounterReports::prepare(36, f).result.message, CounterReports::kBookRefusal);
        QCOMPARE(f.book, QString());
    }

    void reversedPeriodListsNothing_data()
    {
        QTest::addColumn<int>("number");
        for (int n : {31, 33, 37, 48, 50, 52, 54, 60, 61})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void reversedPeriodListsNothing()
    {
        QFETCH(int, number);
        // The member is filled in for report 37, which lists nothing on an empty box and would
        // otherwise pass whatever it did with the dates.
        Filters f = filters(QStringLiteral("P1"));
        std::swap(f.dateA, f.dateB);
        const CounterReports::Rows out = runReport(number, f);
        // A reversed period is an ordinary empty report, not a refusal or an error.
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(out.rows.size(), 0);
    }

    // The grid's first row holds the headers and its first column the row numbers, so 4 rows of 5
    // cells give 5 header cells and 3 x 5 = 15 data cells.
    void pageHoldsEveryCellEscaped()
    {
        const QList<QStringList> grid{{"", "書名", "<b>", "金額", "卡號"},
                                      {"1", "海賊 & 火影", "x", "10", "P1"},
                                      {"2", "a", "b", "c", "d"},
                                      {"3", "e", "f", "g", "h"}};
        const QString html = CounterReports::pageHtml(QStringLiteral("〔在<今天>〕"), grid);
        QCOMPARE(html.count(QStringLiteral("<tr")), 4);
        // The count is of the opening text, so a thead element in the page would be counted here
        // too.
        QCOMPARE(html.count(QStringLiteral("<th")), 5);
        QCOMPARE(html.count(QStringLiteral("<td")), 15);
        QVERIFY(html.contains(QStringLiteral("◎ 〔在&lt;今天&gt;〕 ◎")));
        QVERIFY(html.contains(QStringLiteral("海賊 &amp; 火影")));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;")));
        QVERIFY(!html.contains(QStringLiteral("<b>")));
        QVERIFY(html.contains(QStringLiteral("charset=\"utf-8\"")));
    }

    void pageWrittenAndOpened()
    {
        // Must come before the export, whose opening of the page is then read back through
        // Shell::opened().
        Shell::setScript();
        const PostingResult r = CounterReports::exportPage(QStringLiteral("T"), {{"", "a"}, {"1", "b"}});
        QVERIFY2(r.done(), qPrintable(r.message));
        const QString path = ShopFolder::file(CounterReports::kPageFile);
        QVERIFY(QFile::exists(path));
        QCOMPARE(Shell::opened().size(), 1);
        QVERIFY(Shell::opened().first().endsWith(CounterReports::kPageFile));
    }

    void pageNotWrittenIsNotOpened()
    {
        Shell::setScript();
        // A folder where the page would go: it cannot be written.
        QVERIFY(QDir(ShopFolder::path()).mkpath(CounterReports::kPageFile));
        // The page cannot replace a folder, so the export has to report a failure that names the
        // page file, and must not open anything.
        const PostingResult r = CounterReports::exportPage(QStringLiteral("T"), {{"", "a"}, {"1", "b"}});
        QVERIFY(r.failed());
        QVERIFY(r.message.contains(CounterReports::kPageFile));
        QVERIFY(Shell::opened().isEmpty());
    }

    void chartOfVisitors()
    {
        Filters f = filters();
        const CounterReports::Rows out = runReport(54, f);
        // The chart takes the grid in the shape the page has: an empty corner cell before the
        // headers, then a row number before each row.
        QList<QStringList> grid{QStringList{QString()} + out.headers};
        for (int i = 0; i < out.rows.size(); ++i)
            grid << QStringList{QString::number(i + 1)} + out.rows.at(i);
        const auto request = ReportChart::request(54, grid, kA, kB);
        QVERIFY(request);
        QCOMPARE(request->title, QStringLiteral("期間(依租書日期)店來客數報表"));
        QCOMPARE(request->series, QStringLiteral("來客數"));
        QCOMPARE(request->subtitle, QStringLiteral("2026/3/1～2026/3/31"));
        // The points keep the report's newest-first order. Their days are padded to two digits,
        // unlike those in the subtitle.
        QCOMPARE(request->categories, (QStringList{"2026/03/03", "2026/03/02"}));
        QCOMPARE(request->values, (QList<Money>{Money::whole(2), Money::whole(2)}));
        // The grid would do for a chart; it is the report number that yields none.
        QVERIFY(!ReportChart::request(31, grid, kA, kB));
        QList<ReportChart::Request> shown;
        ReportChart::setPresenter([&](const ReportChart::Request &r) { shown << r; });
        QVERIFY(ReportChart::present(*request));
        // The presenter refers to the local list, so it is taken out before this function ends.
        ReportChart::setPresenter({});
        QCOMPARE(shown.size(), 1);
    }
};

// Runs without a GUI application, so nothing tested here may need a window or a widget.
QTEST_GUILESS_MAIN(TestCounterReportsII)
#include "tstdb_counterreportsii.moc"
