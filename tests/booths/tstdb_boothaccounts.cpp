// The booth bills read back on both backends: one booth's history by day,
// period or customer with the pointed bill's lines, and the booth and food
// accounts (the list by day, staff and booth, the text report and the page,
// whose stored texts are escaped).
#include "ShopRows.h"
#include "TestShop.h"

#include "booths/BoothAccounts.h"
#include "booths/BoothBillHistory.h"
#include "booths/UserCHSMod.h"
#include "io/TextFiles.h"

#include <QFile>
#include <QtTest>

using namespace ShopRows;

namespace {

// Stores one closed bill: a header and two lines that each carry the full amount, the second being
// the 合計 line. Adding up the lines would give twice the bill, so expected totals follow the header
// amounts. Mode "0" reads back as 計時 and "1" as 包時.
void bill(qint64 booth, const QString &staff, const QString &day, qint64 number, qint64 amount, const QString &card,
          const QString &mode = QStringLiteral("0"))
{
    exec(QStringLiteral("INSERT INTO 包廂消費記錄 (序號, 員工, 日期, 編號, 金額, 開始, 包時, 結束, 人數, 卡號, 方式, 備註) "
                        "VALUES (?, ?, ?, ?, ?, '04-25-2017 10:00:00', '', '04-25-2017 11:00:00', 2, ?, ?, '')"),
         {booth, staff, day, number, amount, card, mode});
    exec(QStringLiteral("INSERT INTO 包廂消費明細記錄 (序號, 日期, 編號, 水號, 項目, 金額) VALUES (?, ?, ?, 1, '二:計,日內,60分,80元,2人', ?)"),
         {booth, day, number, amount});
    exec(QStringLiteral("INSERT INTO 包廂消費明細記錄 (序號, 日期, 編號, 水號, 項目, 金額) VALUES (?, ?, ?, 2, '合計', ?)"),
         {booth, day, number, amount});
}

// Flattens the account table to one string per row, so a whole table compares in one step. The
// totals row comes with it, its empty staff and date showing as adjacent bars, as in
// "3|||430|0|350|80".
QStringList rowsOf(const BoothAccounts::Result &r)
{
    QStringList out;
    for (const QStringList &row : r.cells())
        out << row.join(QLatin1Char('|'));
    return out;
}

}  // namespace

// QtTest calls init() and cleanup() around each test function and each data row, so every case
// gets its own shop and no bill carries over from one case to the next.
class TestBoothAccounts : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // Needs the rows from EnsureBoothRows() to exist. Serials 0 to 2 become "000", "001" and
        // "002", the column headings the accounts test expects.
        exec(QStringLiteral("UPDATE 包廂設定 SET 號碼 = '00' || CAST(序號 AS VARCHAR(3)) WHERE 序號 < 10"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話) VALUES ('M001', '王小明', '0911')"));
        // On the 25th booth 1 takes 100 + 250 + 0 = 350 and booth 2 takes 80; on the 26th booth 1
        // takes 60. Most expected sums below come from these figures, so changing one amount
        // changes several tests.
        bill(1, QStringLiteral("店員2"), QStringLiteral("2017-04-25"), 1, 100, QStringLiteral("M001"));
        bill(1, QStringLiteral("店員2"), QStringLiteral("2017-04-25"), 2, 250, QString(), QStringLiteral("1"));
        bill(1, QStringLiteral("店員1"), QStringLiteral("2017-04-25"), 3, 0, QStringLiteral("X9"));
        bill(2, QStringLiteral("店員2"), QStringLiteral("2017-04-25"), 1, 80, QStringLiteral("M001"));
        bill(1, QStringLiteral("店員2"), QStringLiteral("2017-04-26"), 1, 60, QString());
        bill(5, QStringLiteral("店員2"), QStringLiteral("2017-04-25"), 1, 999, QString());  // not on the board of 3
    }
    void cleanup() { shop.reset(); }

    // ---- one booth's history ----

    void history_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("bills");  // 日期/編號, newest first
        QTest::addColumn<QString>("total");
        const QDate d25(2017, 4, 25), d26(2017, 4, 26);
        QTest::newRow("a day") << int(BoothBillHistory::Search::Day) << d25 << d25 << 0 << "" << QStringList{"2017-04-25/3", "2017-04-25/2", "2017-04-25/1"}
                               << "合計 消費筆數：3筆,金額：350元";
        QTest::newRow("a period") << int(BoothBillHistory::Search::Period) << d25 << d26 << 0 << ""
                                  << QStringList{"2017-04-26/1", "2017-04-25/3", "2017-04-25/2", "2017-04-25/1"}
                                  << "合計 消費筆數：4筆,金額：410元";
        // A period whose start lies after its end is no error: the search succeeds with an empty
        // list and a zero total.
        QTest::newRow("a period backwards") << int(BoothBillHistory::Search::Period) << d26 << d25 << 0 << "" << QStringList{}
                                            << "合計 消費筆數：0筆,金額：0元";
        // X9 has no row in 客戶資料, yet its bill must be found, so the member's details may not be a
        // condition for listing a bill. In these rows field 0 looks up the card, 1 the name and 2
        // the phone.
        QTest::newRow("a card without a member") << int(BoothBillHistory::Search::Given) << d25 << d25 << 0 << "X9"
                                                 << QStringList{"2017-04-25/3"} << "合計 消費筆數：1筆,金額：0元";
        QTest::newRow("a member's name") << int(BoothBillHistory::Search::Given) << d25 << d25 << 1 << "王小明"
                                         << QStringList{"2017-04-25/1"} << "合計 消費筆數：1筆,金額：100元";
        QTest::newRow("a phone") << int(BoothBillHistory::Search::Given) << d25 << d25 << 2 << "0911"
                                 << QStringList{"2017-04-25/1"} << "合計 消費筆數：1筆,金額：100元";
        QTest::newRow("a leading space is kept") << int(BoothBillHistory::Search::Given) << d25 << d25 << 0 << " X9"
                                                 << QStringList{} << "合計 消費筆數：0筆,金額：0元";
    }
    void history()
    {
        QFETCH(int, kind);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, field);
        QFETCH(QString, value);
        QFETCH(QStringList, bills);
        QFETCH(QString, total);
        BoothBillHistory::Search s;
        s.kind = BoothBillHistory::Search::Kind(kind);
        // One data column feeds both the day search and the start of the period search; the kind
        // decides which of them counts.
        s.day = s.from = from;
        s.to = to;
        s.field = field;
        s.value = value;
        // The booth is fixed at 1. M001 also has a bill of 80 on booth 2 the same day, so the name
        // and phone rows expecting a single bill also prove that other booths stay out.
        const BoothBillHistory::Found f = BoothBillHistory::search(1, s);
        QVERIFY2(f.result, qPrintable(f.result.message));
        QStringList got;
        for (const BoothBillHistory::Bill &b : f.bills)
            got << b.date + QLatin1Char('/') + QString::number(b.number);
        QCOMPARE(got, bills);
        QCOMPARE(BoothBillHistory::totalText(f.bills.size(), f.total), total);
    }

    void historyRowsAndLines()
    {
        BoothBillHistory::Search s;
        // Only the day is set, so this search relies on the default kind being the search by day.
        s.day = QDate(2017, 4, 25);
        const BoothBillHistory::Found f = BoothBillHistory::search(1, s);
        // Bills come newest first, so the last one is number 1 of the day. The member's name is
        // looked up through the card, and the stored mode "0" is turned into 計時.
        QCOMPARE(BoothBillHistory::cells(f.bills.last()),
                 (QStringList{"店員2", "2017-04-25", "1", "100", "04-25-2017 10:00:00", "", "04-25-2017 11:00:00", "2", "M001",
                              "王小明", "計時", ""}));
        QCOMPARE(f.bills.at(1).mode, QStringLiteral("包時"));
        // Bill numbers repeat between booths and days, so a bill's lines are found only by booth,
        // day and number together.
        const QList<BoothBillHistory::Line> lines = BoothBillHistory::lines(1, QStringLiteral("2017-04-25"), 2);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0).item, QStringLiteral("二:計,日內,60分,80元,2人"));
        QCOMPARE(lines.at(1).item, QStringLiteral("合計"));
        QCOMPARE(lines.at(1).amount, 250);
        QCOMPARE(lines.at(1).date, QStringLiteral("2017-04-25"));
        // The search object is reused with its day still set, so the blank value alone causes the
        // refusal. Three spaces count as no value, although a space in front of a real value is
        // kept.
        s.kind = BoothBillHistory::Search::Given;
        s.value = QStringLiteral("   ");
        const BoothBillHistory::Found none = BoothBillHistory::search(1, s);
        QVERIFY(none.result.refused());
        QCOMPARE(none.result.message, QStringLiteral("指定查詢,必須輸入值!"));
    }

    // ---- the accounts ----

    void accountsOfADayForAllStaff()
    {
        BoothAccounts::Filter f;
        // Turned off explicitly, because the filter selects by staff member unless told otherwise;
        // the period test below relies on that default.
        f.byStaff = false;
        f.day = QDate(2017, 4, 25);
        // Limits the booth columns to serials 0, 1 and 2. The bill of 999 on booth 5 then appears
        // in no column, line or sum: the day comes to 430, not 1429.
        f.boothCount = 3;
        // Prices are stored in hundredths and amounts in whole units, so 3500 with quantity 2
        // gives the 70 printed as "35x2=70". The second item, GONE, has no row in 店內書籍 and must
        // still be listed, with its stock left blank.
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 定價, 庫存) VALUES ('D001', '綠茶', '飲料', 3500, 7)"));
        exec(QStringLiteral("INSERT INTO 點餐記錄 (序號, 日期, 編號, 條碼, 品名, 數量, 單價, 金額) VALUES "
                            "(1, '2017-04-25', 1, 'D001', '綠茶', 2, 3500, 70)"));
        exec(QStringLiteral("INSERT INTO 點餐記錄 (序號, 日期, 編號, 條碼, 品名, 數量, 單價, 金額) VALUES "
                            "(2, '2017-04-25', 1, 'GONE', '<b>舊貨</b>', 1, 1000, 10)"));
        const BoothAccounts::Result r = BoothAccounts::run(f);
        QVERIFY2(r.result, qPrintable(r.result.message));
        QCOMPARE(r.heading, QStringLiteral("〔全部員工 日期：2017-04-25〕　消費記錄"));
        QCOMPARE(r.columns, (QStringList{"編號", "員工", "日期", "合計", "000", "001", "002"}));
        QCOMPARE(rowsOf(r), (QStringList{"1|店員1|2017-04-25|0|0|0|0", "2|店員2|2017-04-25|430|0|350|80", "3|||430|0|350|80"}));
        // One flag for each booth column. 店員2 has no bill on booth 000, so only the first flag is
        // false.
        QCOMPARE(r.rows.at(1).marked, (QList<bool>{false, true, true}));
        // The bill total adds the headers: 0 + 100 + 80 + 250 = 430. Bill amounts include food, so
        // the closing line takes the food off again: 430 - 80 = 350. That this equals the sum of
        // booth 001 is a coincidence of the data. 店員2's 計時 bills come before the 包時 one, which is
        // why booth 001 appears again after 002.
        const QStringList expected{
            "",
            "統計　〔全部員工 日期：2017-04-25〕　消費記錄",
            "-----------------------------",
            "■包廂消費主/明細記錄■",
            "-----------------------------",
            "1.員工:店員1 日期:2017-04-25 <計時> 廂:001 金:0 開:04-25-2017 10:00:00 截: 結:04-25-2017 11:00:00 人:2 卡:X9 註:",
            "∟1.二:計,日內,60分,80元,2人 計:0",
            "∟2.合計 計:0",
            "2.員工:店員2 日期:2017-04-25 <計時> 廂:001 金:100 開:04-25-2017 10:00:00 截: 結:04-25-2017 11:00:00 人:2 卡:M001 註:",
            "∟1.二:計,日內,60分,80元,2人 計:100",
            "∟2.合計 計:100",
            "3.員工:店員2 日期:2017-04-25 <計時> 廂:002 金:80 開:04-25-2017 10:00:00 截: 結:04-25-2017 11:00:00 人:2 卡:M001 註:",
            "∟1.二:計,日內,60分,80元,2人 計:80",
            "∟2.合計 計:80",
            "4.員工:店員2 日期:2017-04-25 <包時> 廂:001 金:250 開:04-25-2017 10:00:00 截: 結:04-25-2017 11:00:00 人:2 卡: 註:",
            "∟1.二:計,日內,60分,80元,2人 計:250",
            "∟2.合計 計:250",
            " ",
            "  ◎合計：430元",
            " ",
            "",
            "",
            "-----------------------------",
            "■商品銷售庫存量■",
            "-----------------------------",
            "1.日期:2017-04-25 條碼:D001 綠茶 35x2=70　 (現庫存=7)",
            "2.日期:2017-04-25 條碼:GONE <b>舊貨</b> 10x1=10　 (現庫存=)",
            " ",
            "  ◎合計  數量：3  金額：80元",
            " ",
            "",
            "",
            "--------------------------------------------",
            "★　包廂合計：350元,商品合計：80元",
            "--------------------------------------------"};
        QCOMPARE(r.text, expected);

        // The files: the text in UTF-8 with CR LF, the page with every stored text escaped.
        QString error;
        QVERIFY2(BoothAccounts::writeFiles(r, &error), qPrintable(error));
        QFile text(BoothAccounts::textFilePath());
        QVERIFY(text.open(QIODevice::ReadOnly));
        const QByteArray bytes = text.readAll();
        // The first report line is empty, so the file has to begin with the line ending itself;
        // this also rules out a byte order mark in front of it.
        QVERIFY(bytes.startsWith("\r\n"));
        QVERIFY(bytes.contains(QStringLiteral("★　包廂合計：350元").toUtf8()));
        QFile page(BoothAccounts::pagePath());
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(page.readAll());
        // The missing raw tag alone would also pass if the item were left off the page, so the
        // next check looks for its escaped form.
        QVERIFY(!html.contains(QStringLiteral("<b>舊貨")));
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;舊貨")));
        QVERIFY(html.contains(QStringLiteral("◎ 統計 〔全部員工 日期：2017-04-25〕　消費記錄 ◎")));
    }

    void accountsOfOneStaffMemberOverAPeriod()
    {
        BoothAccounts::Filter f;
        f.staff = QStringLiteral("店員2");
        f.period = true;
        f.from = QDate(2017, 4, 25);
        f.to = QDate(2017, 4, 26);
        f.boothCount = 3;
        const BoothAccounts::Result r = BoothAccounts::run(f);
        QCOMPARE(r.heading, QStringLiteral("〔員工：店員2 日期範圍：2017-04-25～2017-04-26〕　消費記錄"));
        // One row for each day of the staff member, then the totals: 430 + 60 = 490. The bill of
        // 店員1 on the 25th is left out. No food was stored here, so the booth total in the text
        // stays at the full 490.
        QCOMPARE(rowsOf(r), (QStringList{"1|店員2|2017-04-25|430|0|350|80", "2|店員2|2017-04-26|60|0|60|0", "3|||490|0|410|80"}));
        QCOMPARE(r.text.at(r.text.size() - 2), QStringLiteral("★　包廂合計：490元,商品合計：0元"));

        f.to = QDate(2017, 4, 24);  // backwards: nothing
        const BoothAccounts::Result none = BoothAccounts::run(f);
        QVERIFY(none.rows.isEmpty());
        QVERIFY(none.text.contains(QStringLiteral("  ◎合計：0元")));

        // The period is still backwards from the step before. The answer is nevertheless the
        // refusal for the missing name, not an empty report.
        f.staff.clear();
        const BoothAccounts::Result refused = BoothAccounts::run(f);
        QVERIFY(refused.result.refused());
        QCOMPARE(refused.result.message, QStringLiteral("條件:指定人員,無人員名單;無法統計!"));
    }
};

// Runs the tests without a GUI application. The moc include after it is needed because the
// Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestBoothAccounts)
#include "tstdb_boothaccounts.moc"
