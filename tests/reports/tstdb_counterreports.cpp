// The counter's reports 1 to 30 on a small shop: each report's title, its
// refusal of a missing box and the rows it lists (overdue against today,
// returns by return day, best sellers summed over both rental tables, the
// timed readings of exactly one card); the running totals; the favourites;
// the card look-up's words.
#include "TestShop.h"
#include "ReportRows.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "reports/CounterReports.h"

#include <QtTest>

using namespace ShopRows;
using CounterReports::Filters;

namespace {

// The period and the day taken as today. Today lies inside the period and between two of the
// seeded due dates, 19 and 20 March, so an overdue check that is off by one day changes the rows
// of reports 7 and 9.
const QDate kA(2026, 3, 1), kB(2026, 3, 31), kToday(2026, 3, 20);

// Returns a plain value that each test keeps in a variable of its own, because prepare may rewrite
// the boxes in it.
Filters filters(const QString &member = {}, const QString &book = {})
{
    Filters f;
    f.dateA = kA;
    f.dateB = kB;
    f.today = kToday;
    f.member = member;
    f.book = book;
    return f;
}

// Writes one rental line into either rental table. The volume is given whole and stored in
// hundredths (1 becomes 100), while the rent is passed in hundredths already (1000 is listed as
// 10). A null QVariant for the return or due date leaves the column NULL. The quantity is fixed at
// 1.
void rental(const char *table, const char *day, const char *card, const char *title, const char *code, int volume,
            const char *category, const char *state, const QVariant &returned, const QVariant &boxDue, qint64 rent)
{
    // The table name is put into the text because a statement cannot bind an identifier; every
    // other varying value is bound. The names come from the literals in init.
    exec(QStringLiteral("INSERT INTO %1 (日期, 卡號, 書名, 國際書碼, 集數, 書籍類別, 租況, 還書日期, 限還書箱, 租金, 數量) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)")
             .arg(QString::fromUtf8(table)),
         {QString::fromUtf8(day), QString::fromUtf8(card), QString::fromUtf8(title), QString::fromUtf8(code),
          qint64(volume) * 100, QString::fromUtf8(category), QString::fromUtf8(state), returned, boxDue, rent});
}

}  // namespace

// All expectations rest on the rows that init seeds, and each test function and data row gets them
// afresh. A row added there can change the expected lists of several reports and the fixed line
// count in pagedReportsListEveryLine, so extra rows belong in the test that needs them.
class TestCounterReports : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The cards C1, C12 and C123 begin alike, so a match on part of a card would show up as
        // extra rows. C12 is the one suspended member. C9 has neither class nor date, which
        // matters for the counts of reports 25 and 26.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 備註, 類別, 日期, 租況) VALUES "
                            "('C1', '王一', '備1', '點數', '2026-03-05', '普通'), "
                            "('C12', '林二', NULL, '零租', '2026-02-01', '停租'), "
                            "('C123', '陳三', NULL, '包月', '2026-03-10', '普通'), "
                            "('C9', '無類', NULL, NULL, NULL, '普通')"));
        // A null QVariant, bound as NULL where a line has no return or due date.
        const QVariant none;
        // Rented before the period and returned within it: report 6, which goes by the return day,
        // lists this line, and report 4, which goes by the rental day, does not.
        rental("外租內閱歷史", "2026-02-20", "C1", "海賊", "B1", 1, "漫畫", "已還", "2026-03-02", none, 1050);
        rental("外租內閱歷史", "2026-03-05", "C12", "海賊", "B2", 2, "漫畫", "已還", "2026-03-06", none, 1000);
        // A 已退 line without a return date. It counts as a rental in reports 3, 4 and 24 but is
        // absent from report 6.
        rental("外租內閱歷史", "2026-03-06", "C123", "海賊", "B1", 1, "漫畫", "已退", none, none, 1000);
        // Due the day before today, so overdue. The next line is due today and is not.
        rental("外租內閱", "2026-03-10", "C1", "海賊", "B1", 1, "漫畫", "已租", none, "2026-03-19", 1000);
        rental("外租內閱", "2026-03-15", "C123", "火影", "B3", 1, "漫畫", "已租", none, "2026-03-20", 500);
        // X9 has no row among the members, so report 4 must list the line with an empty name
        // instead of dropping it.
        rental("外租內閱", "2026-03-15", "X9", "火影", "B4", 2, "小說", "已租", none, "2026-03-25", 500);
        // Rented and due in January and still out. Reports 8 and 9, which ignore the period, list
        // it; reports 5 and 7 do not.
        rental("外租內閱", "2026-01-10", "C12", "灌籃", "B5", 1, "漫畫", "已租", none, "2026-01-20", 800);
        exec(QStringLiteral("INSERT INTO 店內書籍 (建檔日期, 類別, 書名, 國際書碼) VALUES "
                            "('2026-03-03', '漫畫', '海賊', 'K1'), ('2026-01-01', '小說', '火影', 'K2')"));
        exec(QStringLiteral("INSERT INTO 續租記錄 (日期, 卡號, 書名) VALUES ('2026-03-08', 'C1', '海賊'), "
                            "('2026-02-08', 'C12', '火影')"));
        // C1's suspension lies before the period: report 13 leaves it out, while report 14 lists
        // it because it asks about one member at any date.
        exec(QStringLiteral("INSERT INTO 停租記錄 (日期, 卡號) VALUES ('2026-03-09', 'C12'), ('2026-01-01', 'C1')"));
        // The readings of C1, C12 and C123; each remark holds its card.
        exec(QStringLiteral("INSERT INTO 計時記錄 (日期, 卡號, 類別, 牌號, 元, 備註) VALUES "
                            "('2026-03-11', 'C1', '計時', 1, 30, 'C1'), "
                            "('2026-03-12', 'C12', '計時', 2, 20, 'C12 VIP'), "
                            "('2026-02-11', 'C123', '計時', 3, 10, 'C123')"));
        exec(QStringLiteral("INSERT INTO 租欠還金 (日期, 卡號, 原欠, 清還) VALUES ('2026-03-04', 'C1', 5000, 2050)"));
        // The sale of 28 February falls one day before the period. If it slipped in, the running
        // total of report 17 would end at 250 and not at 180.
        exec(QStringLiteral("INSERT INTO 商品銷售 (日期, 類別, 項目, 金額, 數量, 國際書碼) VALUES "
                            "('2026-03-03', '飲料', '茶', 100, 1, 'G1'), ('2026-03-02', '飲料', '咖啡', 50, 1, 'G2'), "
                            "('2026-03-01', '飲料', '茶', 30, 1, 'G1'), ('2026-02-28', '飲料', '茶', 70, 1, 'G1')"));
        // The second purchase is dated one day after the period ends and must not be listed.
        exec(QStringLiteral("INSERT INTO 購包記錄 (日期, 卡號) VALUES ('2026-03-07', 'C123'), ('2026-04-01', 'C123')"));
        exec(QStringLiteral("INSERT INTO 購點記錄 (日期, 卡號) VALUES ('2026-03-07', 'C1'), ('2026-03-08', 'C12')"));
        exec(QStringLiteral("INSERT INTO 租書折扣 (日期, 卡號, 原租金) VALUES ('2026-03-10', 'C1', 1000)"));
        exec(QStringLiteral("INSERT INTO 押金記錄 (日期, 卡號, 押金) VALUES ('2026-03-10', 'C12', 30000)"));
        exec(QStringLiteral("INSERT INTO 退押金記錄 (日期, 卡號, 退押金) VALUES ('2026-03-11', 'C12', 30000)"));
        exec(QStringLiteral("INSERT INTO 零租扣押金記錄 (日期, 卡號, 租金) VALUES ('2026-03-12', 'C12', 1000)"));
    }
    void cleanup() { shop.reset(); }

    void listHoldsAllReports()
    {
        QCOMPARE(CounterReports::all().size(), 61);
        QCOMPARE(CounterReports::caption(41), QStringLiteral("41.期間所有加減項金額報表"));
        QCOMPARE(CounterReports::helpLines(41).size(), 18);
        QCOMPARE(CounterReports::helpLines(8),
                 (QStringList{"8.書籍借閱-已租-報表 -- 使用方法", "執行〔開始統計〕"}));
        // The numbers run from 1 to 61 without a gap, and every report can be run.
        for (int n = 1; n <= 61; ++n)
            QVERIFY(CounterReports::find(n)->available());
        QVERIFY(CounterReports::find(41)->colour == CounterReports::NameColour::Red);
        QVERIFY(CounterReports::find(17)->colour == CounterReports::NameColour::Black);
        QVERIFY(CounterReports::find(4)->colour == CounterReports::NameColour::ListColour);
    }

    // Each row names the columns it cares about, and the expected rows hold just those cells,
    // joined with a bar. A report may therefore gain other columns without touching this table.
    void reports_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<bool>("ordered");  // false: rows that tie on every order key, in any order
        // Turns UTF-8 literals into the typed columns of a data row. The column names are split at
        // spaces, so a header that contains a space could not be named here. The last argument is
        // left out where the order is part of the expectation.
        auto row = [](const char *name, int n, const char *member, const char *book, const char *title,
                      const char *columns, QStringList rows, bool ordered = true) {
            QTest::newRow(name) << n << QString::fromUtf8(member) << QString::fromUtf8(book) << QString::fromUtf8(title)
                                << QString::fromUtf8(columns).split(QLatin1Char(' ')) << rows << ordered;
        };
        row("1 books made in the period", 1, "", "", "〔書籍2026/3/1～2026/3/31 基本資料報表〕", "建檔日期 書名",
            {"2026-03-03|海賊"});
        row("2 one renter's lines", 2, "C1", "", "〔借閱者:C1 2026/3/1～2026/3/31 書籍資料報表〕", "日期 書名 集數",
            {"2026-03-10|海賊|1"});
        // The title box matches 海賊 in both tables, newest first. The loan of 20 February is
        // outside the period and missing.
        row("3 every volume of a title", 3, "", "海賊", "〔單一國際書碼或書名:海賊 2026/3/1～2026/3/31 借閱報表〕",
            "書名 日期 卡號", {"海賊|2026-03-10|C1", "海賊|2026-03-06|C123", "海賊|2026-03-05|C12"});
        // The same box also takes a book code: B3 finds the one 火影 line that carries it, not the
        // other volume.
        row("3 one book code", 3, "", "B3", "〔單一國際書碼或書名:B3 2026/3/1～2026/3/31 借閱報表〕", "書名 卡號",
            {"火影|C123"});
        // Five of the seven seeded lines were rented in March. The two of 15 March are ordered by
        // card, C123 before X9, and the rent of 500 is listed as 5.
        row("4 every line, renter or none", 4, "", "", "〔在2026/3/1～2026/3/31 書籍借閱報表〕", "卡號 姓名 備註 租金",
            {"C123|陳三||5", "X9|||5", "C1|王一|備1|10", "C123|陳三||10", "C12|林二||10"});
        row("5 rented out", 5, "", "", "〔在2026/3/1～2026/3/31 書籍借閱-已租-報表〕", "國際書碼 卡號",
            {"B3|C123", "B4|X9", "B1|C1"});
        row("6 returned in the period, rented before it", 6, "", "", "〔在2026/3/1～2026/3/31 書籍借閱-已還-報表〕",
            "國際書碼 卡號 還書日期", {"B2|C12|2026-03-06", "B1|C1|2026-03-02"});
        row("7 box due yesterday, not today", 7, "", "", "〔在2026/3/1～2026/3/31 書籍借閱-逾期-報表〕", "書名 卡號",
            {"海賊|C1"});
        row("8 every open line", 8, "", "", "〔書籍借閱-已租-報表〕", "書名 卡號",
            {"火影|C123", "火影|X9", "海賊|C1", "灌籃|C12"});
        // The January loan joins the one due on 19 March, since the period is not applied. The
        // lines due on 20 and 25 March are not overdue yet.
        row("9 overdue whatever the period", 9, "", "", "〔書籍借閱-逾期-報表〕", "書名 卡號", {"海賊|C1", "灌籃|C12"});
        row("10 renewals", 10, "", "", "〔在2026/3/1～2026/3/31 書籍借閱-續租-報表〕", "日期 卡號", {"2026-03-08|C1"});
        // C12's renewal is from February and still listed: the report follows the member and not
        // the period, and its title names no dates.
        row("11 one member's renewals", 11, "C12", "", "〔點數會員:C12 書籍借閱-續租-報表〕", "日期 卡號",
            {"2026-02-08|C12"});
        row("12 suspended members", 12, "", "", "〔會員目前停租報表〕", "卡號 姓名", {"C12|林二"});
        row("13 suspensions", 13, "", "", "〔在2026/3/1～2026/3/31 停租報表〕", "日期 卡號", {"2026-03-09|C12"});
        row("14 one member's suspensions", 14, "C1", "", "〔會員:C1 停租-報表〕", "日期 卡號", {"2026-01-01|C1"});
        row("15 timed readings", 15, "", "", "〔在2026/3/1～2026/3/31 計時報表〕", "日期 牌號 元",
            {"2026-03-12|2|20", "2026-03-11|1|30"});
        row("16 debts repaid", 16, "", "", "〔在2026/3/1～2026/3/31 租欠還金報表〕", "卡號 原欠 清還", {"C1|50|20.5"});
        // The total adds up from the top of the list, that is from the newest sale: 100, then 100
        // + 50 = 150, then 150 + 30 = 180.
        row("17 sales and their running total", 17, "", "", "〔在2026/3/1～2026/3/31 商品銷售報表〕",
            "日期 金額 商品條碼 累加金額", {"2026-03-03|100|G1|100", "2026-03-02|50|G2|150", "2026-03-01|30|G1|180"});
        // The total runs over the listed rows alone: without the coffee it goes 100, 100 + 30 =
        // 130. The title does not mention the code.
        row("17 one goods code, same title", 17, "", "G1", "〔在2026/3/1～2026/3/31 商品銷售報表〕", "金額 累加金額",
            {"100|100", "30|130"});
        row("18 monthly purchases", 18, "", "", "〔在2026/3/1～2026/3/31 購買包月報表〕", "日期 卡號",
            {"2026-03-07|C123"});
        row("19 every points purchase", 19, "", "", "〔在2026/3/1～2026/3/31 購買點數報表〕", "卡號",
            {"C12", "C1"});
        row("19 one card's", 19, "C1", "", "〔在2026/3/1～2026/3/31 卡號:C1 購買點數報表〕", "卡號", {"C1"});
        // The card box is optional here, so its quote stays and the search finds nobody. Taking
        // the quote out would find C1. Report 2, where the box is required, does strip it, see
        // requiredBoxLosesItsQuotes.
        row("19 a card with a quote is matched as typed", 19, "C'1", "",
            "〔在2026/3/1～2026/3/31 卡號:C'1 購買點數報表〕", "卡號", {});
        row("20 rent discounts", 20, "", "", "〔在2026/3/1～2026/3/31 租書折扣報表〕", "卡號 原租金", {"C1|10"});
        row("21 deposits", 21, "", "", "〔在2026/3/1～2026/3/31 押金報表〕", "卡號 押金", {"C12|300"});
        row("22 deposits given back", 22, "", "", "〔在2026/3/1～2026/3/31 退押金報表〕", "卡號 退押金", {"C12|300"});
        row("23 rents from deposits", 23, "", "", "〔在2026/3/1～2026/3/31 零租-租書自動扣押金報表〕", "卡號 租金",
            {"C12|10"});
        // Volume 1 of 海賊 has one March line in each table, 10 + 10 = 20 over 2 rentals. The loan
        // of 20 February is not counted. The other three groups tie at one rental each, so their
        // order is left open.
        row("24 summed over both tables", 24, "", "", "〔在2026/3/1～2026/3/31 暢銷書籍報表〕", "書名 書籍類別 集數 總租金 總租次",
            {"海賊|漫畫|1|20|2", "海賊|漫畫|2|10|1", "火影|漫畫|1|5|1", "火影|小說|2|5|1"}, false);
        // C9 has no class: it still produces a group with an empty name, but that group counts 0,
        // not 1.
        row("25 members by class, none counted 0", 25, "", "", "〔會員類別統計報表〕", "類別 人數",
            {"點數|1", "零租|1", "包月|1", "|0"}, false);
        // C12 joined in February and C9 has no date, so neither is counted and the empty group is
        // gone.
        row("26 members made in the period", 26, "", "", "〔會員類別 在2026/3/1～2026/3/31 統計報表〕", "類別 人數",
            {"點數|1", "包月|1"}, false);
        row("27 books by class", 27, "", "", "〔書籍類別統計報表〕", "類別 本數", {"漫畫|1", "小說|1"}, false);
        row("28 books made in the period", 28, "", "", "〔書籍類別 在2026/3/1～2026/3/31 統計報表〕", "類別 本數",
            {"漫畫|1"});
        row("29 timed readings by class", 29, "", "", "〔計時消費 在2026/3/1～2026/3/31 統計報表〕", "日期 牌號",
            {"2026-03-12|2", "2026-03-11|1"});
        // The remark of C12's reading contains the text C1, and the card C123 begins with it. A
        // search by fragment in either column would bring in a second reading.
        row("30 exactly the card, not C12 or C123", 30, "C1", "", "〔會員:C1 計時消費-報表〕", "日期 牌號",
            {"2026-03-11|1"});
    }
    void reports()
    {
        QFETCH(int, number);
        QFETCH(QString, member);
        QFETCH(QString, book);
        QFETCH(QString, title);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        QFETCH(bool, ordered);
        // Not const, because prepare takes the filters by reference and may change the required
        // boxes.
        Filters f = filters(member, book);
        // prepare checks the boxes and builds title and query; run then executes that query. The
        // result is checked in between, as a refused step has no statement to run.
        const CounterReports::Step step = CounterReports::prepare(number, f);
        QVERIFY2(step.result.done(), qPrintable(step.result.message));
        QCOMPARE(step.title, title);
        QCOMPARE(f.member, member);  // an optional box stays as typed
        const CounterReports::Rows out = CounterReports::run(number, step.query);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // Checked before the projection, so that a missing column is reported by its name and not
        // as a puzzling difference between rows.
        for (const QString &c : columns)
            QVERIFY2(out.headers.contains(c), qPrintable(c));
        QStringList got = projectRows(out, columns);
        // Sorting both sides gives up the order, which is done just for rows that tie. For report
        // 24 the leading row is compared first, since that place is decided by the count. value(0)
        // yields empty text when nothing was listed, so the comparison fails cleanly instead of
        // reading past the end.
        if (!ordered) {
            if (number == 24)  // the one title rented twice leads
                QCOMPARE(got.value(0), rows.value(0));
            got.sort();
            rows.sort();
        }
        QCOMPARE(got, rows);
    }

    // Rows of one day list in one order on both backends: a null card, title
    // or category (a walk-in's line, a reading without a tag) before the
    // empty and the others, where PostgreSQL put it last. Rows: the
    // report's rows of 2026-03-25 alone, projected on the columns.
    void aNullKeyListsFirstOnBothBackends_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QStringList>("inserts");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("rows");
        // Builds the statement as text so that the two kinds of missing value stay apart: a null
        // pointer becomes NULL, an empty string stays empty text. All lines share one day, which
        // leaves card and title to decide the order.
        const auto line = [](const char *card, const char *title) {
            return QStringLiteral("INSERT INTO 外租內閱歷史 (日期, 卡號, 書名, 集數, 書籍類別, 租況, 還書日期, 租金, 數量) "
                                  "VALUES ('2026-03-25', %1, %2, 100, '漫畫', '已還', '2026-03-26', 500, 1)")
                .arg(ShopRows::sqlTextOrNull(card), ShopRows::sqlTextOrNull(title));
        };
        // A null and an empty card both project to nothing before the bar, so the titles tell them
        // apart: 甲 belongs to a null card, 乙 to the empty one. Inserted as A1, null, empty, null,
        // the lines must come back with both nulls first, and among those the null title first.
        QTest::newRow("4 a period's lines, by card then title")
            << 4 << QStringList{line("A1", "海賊"), line(nullptr, "甲"), line("", "乙"), line(nullptr, nullptr)}
            << QStringList{QStringLiteral("卡號"), QStringLiteral("書名")}
            << QStringList{QStringLiteral("|"), QStringLiteral("|甲"), QStringLiteral("|乙"), QStringLiteral("A1|海賊")};
        // The row with the card is inserted first, so a listing in order of insertion would fail.
        // The amounts 100 and 200 are listed as 1 and 2.
        QTest::newRow("16 arrears repaid, by card")
            << 16
            << QStringList{QStringLiteral("INSERT INTO 租欠還金 (日期, 卡號, 原欠, 清還) VALUES ('2026-03-25', 'C5', 100, 100)"),
                           QStringLiteral("INSERT INTO 租欠還金 (日期, 卡號, 原欠, 清還) VALUES ('2026-03-25', NULL, 200, 200)")}
            << QStringList{QStringLiteral("卡號"), QStringLiteral("清還")}
            << QStringList{QStringLiteral("|2"), QStringLiteral("C5|1")};
        // The reading without a class has the higher plate number, so an order that skipped the
        // class and went by plate would put 4 before 5 and fail.
        QTest::newRow("29 readings, by kind")
            << 29
            << QStringList{QStringLiteral("INSERT INTO 計時記錄 (日期, 卡號, 類別, 牌號, 元) VALUES ('2026-03-25', 'C1', '計時', 4, 10)"),
                           QStringLiteral("INSERT INTO 計時記錄 (日期, 卡號, 類別, 牌號, 元) VALUES ('2026-03-25', 'C1', NULL, 5, 10)")}
            << QStringList{QStringLiteral("類別"), QStringLiteral("牌號")}
            << QStringList{QStringLiteral("|5"), QStringLiteral("計時|4")};
    }
    void aNullKeyListsFirstOnBothBackends()
    {
        QFETCH(int, number);
        QFETCH(QStringList, inserts);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        // These rows join the seeded ones; no seeded line, debt or reading is dated 2026-03-25, so
        // that day can be picked out afterwards.
        for (const QString &sql : inserts)
            exec(sql);
        Filters f = filters();
        const CounterReports::Step step = CounterReports::prepare(number, f);
        QVERIFY2(step.result.done(), qPrintable(step.result.message));
        const CounterReports::Rows out = CounterReports::run(number, step.query);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // indexOf gives -1 for a missing header. The check below must come first, as value(-1)
        // would return empty text and the filter would silently drop every row.
        const int day = int(out.headers.indexOf(QStringLiteral("日期")));
        QVERIFY(day >= 0);
        // A copy, because projectRows needs the headers along with the rows. Removing rows keeps
        // the order of the rest, so the comparison still tests the report's own order.
        CounterReports::Rows ofTheDay = out;
        ofTheDay.rows.clear();
        for (const QStringList &row : out.rows)
            if (row.value(day).startsWith(QStringLiteral("2026-03-25")))
                ofTheDay.rows << row;
        QCOMPARE(projectRows(ofTheDay, columns), rows);
    }

    // The reports of a period's (or every open) rental line list a page at a
    // time: 1,800 more lines over four days of March, in both tables, many
    // tying on the whole order. The count is every line's; the pages, read
    // in any order (the first, the last, one in the middle of a day, one
    // across two days), show each line where the whole run lists it.
    void pagedReportsListEveryLine_data()
    {
        QTest::addColumn<int>("number");
        for (int n : {4, 5, 6, 7, 8, 9})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void pagedReportsListEveryLine()
    {
        QFETCH(int, number);
        // Produces 1200 + 600 = 1800 lines, all in March. Day, card and title repeat every 12
        // numbers, so each combination occurs 150 times. Number 5, for example, gives 2026-03-09,
        // C2, T1, still out, due 2026-03-19, rent 50. The spaces in "i % 4" matter: QString::arg
        // would take a percent sign followed directly by a digit as a placeholder. With the five
        // seeded March lines, report 4 must count 1805.
        for (const auto &[table, lines] : {std::pair{"外租內閱歷史", 1200}, std::pair{"外租內閱", 600}})
            exec(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                     "INSERT INTO %1 (日期, 卡號, 書名, 集數, 書籍類別, 租況, 還書日期, 限還書箱, 租金, 數量) "
                     "SELECT CASE i % 4 WHEN 0 THEN '2026-03-02' WHEN 1 THEN '2026-03-09' WHEN 2 THEN '2026-03-16' "
                     "ELSE '2026-03-17' END, 'C' || (i % 3), 'T' || (i % 2), 100, '漫畫', "
                     "CASE WHEN i % 5 = 0 THEN '已租' ELSE '已還' END, "
                     "CASE WHEN i % 5 = 0 THEN NULL ELSE '2026-03-18' END, "
                     "CASE WHEN i % 5 = 0 THEN '2026-03-19' END, i * 10, 1 FROM n")
                     .arg(QString::fromUtf8(table))
                     .arg(lines));
        Filters f = filters();
        const CounterReports::Step step = CounterReports::prepare(number, f);
        // A report that stopped offering pages would otherwise slip through, since run works for
        // it either way.
        QVERIFY(step.query.paged());
        // The unpaged run is the reference for the count, the headers and each single row that the
        // pages deliver.
        const CounterReports::Rows whole = CounterReports::run(number, step.query);
        QVERIFY2(whole.result.done(), qPrintable(whole.result.message));
        // With no more rows than one page holds, the checks below would never cross a page
        // boundary.
        QVERIFY(whole.rows.size() > PagedListModel::kPageRows);
        const CounterReports::Pages counted = CounterReports::pages(step.query);
        QVERIFY2(counted.result.done(), qPrintable(counted.result.message));
        QCOMPARE(counted.count, qint64(whole.rows.size()));
        QCOMPARE(counted.headers, whole.headers);
        PagedListModel list;
        list.load(counted.listing, counted.count);
        QCOMPARE(list.rowCount(), int(whole.rows.size()));
        // The model puts a column with the line's number in front, so the report's own headers
        // begin at column 1.
        QCOMPARE(list.columnCount(), int(whole.headers.size()) + 1);
        QCOMPARE(list.headerData(1, Qt::Horizontal).toString(), whole.headers.first());
        const qint64 n = counted.count;
        // Holds positions counted from 1. The first loop walks backwards over the last page, so
        // loading starts at the end; its p > 0 guard stops it at the first line. The second loop
        // then goes over every line from the start, jumping back from the end and crossing each
        // page boundary. Some positions are read twice and must give the same text again.
        QList<qint64> order;
        for (qint64 p = n; p > n - PagedListModel::kPageRows && p > 0; --p)
            order << p;  // the last page first
        for (qint64 p = 1; p <= n; ++p)
            order << p;
        // as_const keeps the range loop from detaching the QList.
        for (const qint64 p : std::as_const(order)) {
            // Model rows count from 0 and list positions from 1, hence p - 1 in the index while
            // the cell shows p. textsAt takes the position from 1.
            QCOMPARE(list.data(list.index(int(p - 1), 0)).toString(), QString::number(p));
            QCOMPARE(list.textsAt(p), whole.rows.at(p - 1));
        }
        // One past the end answers with an empty list, not with the last row.
        QVERIFY(list.textsAt(n + 1).isEmpty());
        // The lines of a period for report 4: the period's own, whichever the table.
        if (number == 4)
            QCOMPARE(counted.count, qint64(1800 + 5));
    }

    void reversedPeriodListsNothing_data()
    {
        QTest::addColumn<int>("number");
        for (int n : {1, 4, 6, 17, 24, 26})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void reversedPeriodListsNothing()
    {
        QFETCH(int, number);
        Filters f = filters();
        // The period now starts on 31 March and ends on 1 March.
        std::swap(f.dateA, f.dateB);
        const CounterReports::Step step = CounterReports::prepare(number, f);
        // A reversed period is no refusal: the statement runs and simply matches nothing.
        QVERIFY(step.result.done());
        const CounterReports::Rows out = CounterReports::run(number, step.query);
        QVERIFY(out.result.done());
        // The headers must be there without rows, so the empty grid still shows its columns.
        QVERIFY(!out.headers.isEmpty());
        QCOMPARE(out.rows.size(), 0);
    }

    void requiredBoxRefused_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("message");
        // The reports that need a card. The book box is filled, so the refusal can concern the
        // card alone. Two quotes count as empty, because the quotes are taken out before the box
        // is checked.
        for (int n : {2, 11, 14, 30}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 empty").arg(n))) << n << "" << "x" << CounterReports::kCardRefusal;
            QTest::newRow(qPrintable(QStringLiteral("%1 only quotes").arg(n)))
                << n << "''" << "x" << CounterReports::kCardRefusal;
        }
        // The mirror case: the card is given and the book is missing.
        QTest::newRow("3 empty") << 3 << "C1" << "" << CounterReports::kBookRefusal;
        QTest::newRow("3 only quotes") << 3 << "C1" << "'" << CounterReports::kBookRefusal;
        QTest::newRow("34 empty") << 34 << "" << "x" << CounterReports::kCardRefusal;
        QTest::newRow("36 only quotes") << 36 << "C1" << "''" << CounterReports::kBookRefusal;
        QTest::newRow("none chosen") << 0 << "C1" << "x" << CounterReports::kNoReportChosen;
    }
    void requiredBoxRefused()
    {
        QFETCH(int, number);
        QFETCH(QString, member);
        QFETCH(QString, book);
        QFETCH(QString, message);
        Filters f = filters(member, book);
        const CounterReports::Step step = CounterReports::prepare(number, f);
        QVERIFY(step.result.refused());
        QCOMPARE(step.result.message, message);
        // A refused step carries neither title nor statement, so there is nothing a caller could
        // show or run by mistake.
        QVERIFY(step.title.isEmpty());
        QVERIFY(step.query.sql.isEmpty());
    }

    void requiredBoxLosesItsQuotes()
    {
        // Both boxes hold a quote, but report 2 requires just the card. This shows that prepare
        // rewrites the box it needs and leaves the other alone.
        Filters f = filters(QStringLiteral("C'1"), QStringLiteral("it's"));
        const CounterReports::Step step = CounterReports::prepare(2, f);
        QVERIFY(step.result.done());
        QCOMPARE(f.member, QStringLiteral("C1"));
        QCOMPARE(f.book, QStringLiteral("it's"));  // report 2 does not read the book box
        QCOMPARE(step.title, QStringLiteral("〔借閱者:C1 2026/3/1～2026/3/31 書籍資料報表〕"));
        // The stripped card is also what the query uses: C1 has one rental in March, whereas C'1
        // would match none.
        QCOMPARE(CounterReports::run(2, step.query).rows.size(), 1);
    }

    void runningTotals_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QList<QStringList>>("totals");  // the written columns of each row
        // The amount is cell 5 and the total is written to cell 8. That cell starts out as 1, so a
        // total that added to the old content instead of replacing it would be off.
        auto r17 = [](const char *amount) {
            return QStringList{"2026-03-01", "", "", "", "1", QString::fromUtf8(amount), "", "", "1"};
        };
        QTest::newRow("17") << 17 << QList<QStringList>{r17("100"), r17("50"), r17("30")}
                            << QList<QStringList>{{"100"}, {"150"}, {"180"}};
        // Empty text and a word both count as 0, and their rows still show the total reached so
        // far.
        QTest::newRow("17 a blank amount adds 0") << 17 << QList<QStringList>{r17("12.5"), r17(""), r17("x")}
                                                  << QList<QStringList>{{"12.5"}, {"12.5"}, {"12.5"}};
        // The kind is cell 1 and the rent cell 8; the two totals go to cells 10 and 11.
        auto r48 = [](const char *kind, const char *rent) {
            QStringList row(12);
            row[1] = QString::fromUtf8(kind);
            row[8] = QString::fromUtf8(rent);
            return row;
        };
        // A row shows the total of its own kind and 0 for the other: 5 points give 0 and 5, the
        // money rent gives 20 and 0, and 3 more points give 0 and 5 + 3 = 8. The points sum
        // survives the money row in between.
        QTest::newRow("48 points and money apart")
            << 48 << QList<QStringList>{r48("點數", "5"), r48("零租", "20"), r48("點數", "3")}
            << QList<QStringList>{{"0", "5"}, {"20", "0"}, {"0", "8"}};
        // Rent is cell 6 and fee cell 7, each with a running total of its own in cells 8 and 9.
        auto r47 = [](const char *rent, const char *fee) {
            QStringList row(10);
            row[6] = QString::fromUtf8(rent);
            row[7] = QString::fromUtf8(fee);
            return row;
        };
        QTest::newRow("47") << 47 << QList<QStringList>{r47("10", "1"), r47("5", "2")}
                            << QList<QStringList>{{"10", "1"}, {"15", "3"}};
    }
    void runningTotals()
    {
        QFETCH(int, number);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QList<QStringList>, totals);
        // applyRunningTotals writes into the grid it is given, so each pass works on a fresh copy.
        // A sum kept between calls would show up in the second pass.
        for (int pass = 0; pass < 2; ++pass) {  // every run starts from 0
            QList<QStringList> grid = rows;
            CounterReports::applyRunningTotals(number, grid);
            for (int i = 0; i < grid.size(); ++i) {
                // The first cell that the report's totals are written to. How many cells are
                // compared follows from the expected row: one for 17, two for 47 and 48.
                const int first = number == 17 ? 8 : number == 47 ? 8 : 10;
                QCOMPARE(grid.at(i).mid(first, totals.at(i).size()), totals.at(i));
            }
        }
    }

    void favourites()
    {
        QVERIFY(CounterReports::addFavourite(4).done());
        QVERIFY(CounterReports::addFavourite(40).done());
        // Adding a report a second time is accepted and gives a second entry, in the order of
        // adding.
        QVERIFY(CounterReports::addFavourite(4).done());
        QVERIFY(CounterReports::addFavourite(0).refused());
        const QStringList texts = CounterReports::favourites().texts;
        QCOMPARE(texts, (QStringList{"4 期間書籍借閱報表", "40 單一會員-單本書籍-統計報表", "4 期間書籍借閱報表"}));
        // The way back from an entry's text to its report number. The text with 99 gives 0, since
        // there is no such report.
        QCOMPARE(CounterReports::favouriteReport(texts.at(0)), 4);
        QCOMPARE(CounterReports::favouriteReport(texts.at(1)), 40);
        QCOMPARE(CounterReports::favouriteReport(QStringLiteral("99 無")), 0);
        // Removal goes by text and takes every equal entry: both entries for report 4 disappear,
        // which is why the count is 2 and one favourite is left.
        const PostingResult removed = CounterReports::removeFavourite(texts.at(0));
        QVERIFY(removed.done());
        QCOMPARE(removed.count, qint64(2));
        QCOMPARE(CounterReports::favourites().texts, (QStringList{"40 單一會員-單本書籍-統計報表"}));
    }

    void cardLookUp_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("message");
        QTest::newRow("by name") << "姓名" << "王一" << "C1" << "";
        QTest::newRow("quotes taken out") << "卡號" << "C'12'" << "C12" << "";
        QTest::newRow("not found, shown as typed") << "姓名" << "王'二" << ""
                                                   << "系統無法找到指定〔姓名=王'二〕的客戶資料";
        // The whole card has to match; C is the beginning of every seeded card and still finds
        // none.
        QTest::newRow("part of a card") << "卡號" << "C" << "" << "系統無法找到指定〔卡號=C〕的客戶資料";
        // Just certain fields may serve as the key. 地址 is refused with a message of its own,
        // before it could be reported as a card not found.
        QTest::newRow("no such key field") << "地址" << "C1" << "" << CounterReports::kBadKeyField;
    }
    void cardLookUp()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, card);
        QFETCH(QString, message);
        const CounterReports::CardLookup found = CounterReports::lookUpCard(field, typed);
        QCOMPARE(found.card, card);
        QCOMPARE(found.result.message, message);
        // The message is empty exactly when the look-up succeeds, so one column of the data
        // decides both checks.
        QCOMPARE(found.result.refused(), !message.isEmpty());
    }

    // The table exists and the column does not, so the error arises in the server when run
    // executes the statement, without prepare being involved.
    void failedQueryIsAFailure()
    {
        // A statement the server rejects: a failure with its reason, no rows.
        const CounterReports::Rows out =
            CounterReports::run(17, {QStringLiteral("SELECT 無此欄 FROM 商品銷售"), {}, {QStringLiteral("商品銷售")}, {}});
        QVERIFY(out.result.failed());
        QVERIFY(!out.result.message.isEmpty());
        QVERIFY(out.rows.isEmpty());
    }

    void lookUpOnALostDatabaseFails()
    {
        // Skipped elsewhere, because the loss is staged on the database file that SQLite uses.
        if (TestShop::backend() != Backend::SQLite)
            QSKIP("the lost database is staged with the SQLite file");
        // A local object, so the loss lasts until the end of this test. staged() is checked first,
        // as a look-up on an intact database would find the card.
        LostDatabase lost;
        QVERIFY(lost.staged());
        const CounterReports::CardLookup found = CounterReports::lookUpCard(QStringLiteral("卡號"), QStringLiteral("C1"));
        // C1 is a seeded card, so an empty answer comes from the lost database. It must be
        // reported as failed(), not as a refusal saying that the customer was not found.
        QVERIFY(found.result.failed());
        QVERIFY(found.card.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCounterReports)
#include "tstdb_counterreports.moc"
