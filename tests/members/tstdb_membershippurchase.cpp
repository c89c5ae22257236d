// Selling memberships: points opened and topped up, monthly and discount
// cards opened and renewed; each posting one transaction with its log, the
// spending total and the receipt serial, the stored balance before and after
// (a spend at another station meanwhile kept), a change by another station
// since the window was loaded refused with nothing written.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "io/Cini.h"
#include "io/ReceiptPrinter.h"
#include "io/ShopFolder.h"
#include "members/MembershipPurchase.h"

#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace MembershipPurchase;
using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
// The one member that init() inserts. The queries without a WHERE clause on 客戶資料 rely on there
// being no second member.
const QString kCard = QStringLiteral("P001");
// The same day as the PRINTDAY that init() stores, so a receipt printed at this time continues the
// stored serial: 4 becomes 5.
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5, 9));

// Reads the first row only and joins its cells with commas. A NULL cell reads "null", which keeps
// it apart from an empty string, and a query without rows gives an empty string.
QString rowText(const QString &sql, const QVariantList &params = {})
{
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    QStringList cells;
    for (int i = 0; !rs.isEOF() && i < rs.fieldCount(); ++i)
        cells << (rs.value(i).isNull() ? QStringLiteral("null") : rs.value(i).toString());
    return cells.join(QLatin1Char(','));
}

// The serial as stored. init() sets it to 4, so 4 after a sale means that none was drawn and 5
// means that one was.
qint64 serialNow() { return value(QStringLiteral("SELECT PRINTOUTX FROM 店內參數設定")).toLongLong(); }

// Switches on a trigger that makes an UPDATE of 客戶資料 fail with the text 擋下. Adding to a member's
// spending is such an update, so a sale breaks at that step while its other tables remain
// writable.
void blockSpending(bool on)
{
    const bool sqlite = TestShop::backend() == Backend::SQLite;
    if (!on) {
        // PostgreSQL needs the table named when a trigger is dropped, while SQLite does not accept
        // that clause. The PostgreSQL function stays behind, which does no harm because it is
        // created with OR REPLACE.
        exec(QStringLiteral("DROP TRIGGER 擋消費") + (sqlite ? QString() : QStringLiteral(" ON 客戶資料")));
        return;
    }
    if (sqlite) {
        exec(QStringLiteral("CREATE TRIGGER 擋消費 BEFORE UPDATE ON 客戶資料 BEGIN SELECT RAISE(ABORT, '擋下'); END"));
    } else {
        // The function has to exist before the trigger that calls it can be created.
        exec(QStringLiteral("CREATE OR REPLACE FUNCTION 擋消費() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                            "RAISE EXCEPTION '擋下'; END $$"));
        exec(QStringLiteral("CREATE TRIGGER 擋消費 BEFORE UPDATE ON 客戶資料 FOR EACH ROW EXECUTE FUNCTION 擋消費()"));
    }
}
}  // namespace

// QtTest runs init() and cleanup() around each test and each data row, so every case starts from a
// newly opened shop with one member, three categories, no price lists and no purchased cards.
class TestMembershipPurchase : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // A form with every category ticked and the first one as the free category. With the
    // categories of init() that is 少女, which is why a top-up through this form stores 少女 in 免類.
    // Free books keep the form's default.
    PointsPurchase::Form pointsForm(const PointsPurchase &p, const QString &amount, const QString &points,
                                    const QString &rate)
    {
        PointsPurchase::Form f;
        f.card = kCard;
        f.amount = amount;
        f.points = points;
        f.rate = rate;
        // One tick per category, matched by position, so the list must be as long as p.categories.
        f.ticks = QList<bool>(p.categories.size(), true);
        f.freeCategory = p.categories.value(0);
        return f;
    }

private slots:
    // The session, the shop settings and the clock are global state, so they are set again for
    // each test. Several of these values are printed in the receipt header that the opening test
    // compares line by line.
    void init()
    {
        resetRecords();
        StaffSession.account = StaffSessionRecord::Account::Demo;
        StaffSession.StaffName = QStringLiteral("店員甲");
        ShopSettings.ShopName = QStringLiteral("漫畫小站");
        ShopSettings.ShopTel = QStringLiteral("02-1234");
        ShopSettings.ShopAddr = QStringLiteral("台北市");
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(kNow);
        // The UPDATE below changes nothing in an empty table, so a row must be there first.
        if (count(QStringLiteral("SELECT COUNT(*) FROM 店內參數設定")) == 0)
            exec(QStringLiteral("INSERT INTO 店內參數設定 (PRINTOUTX) VALUES (0)"));
        // PRINTDAY equal to the day of the sale keeps the serial running. An earlier day makes it
        // start again at 1, as monthOpeningOnTheLastDayOfJanuary() shows.
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTDAY = ?, PRINTOUTX = 4"), {QStringLiteral("2026-03-10")});
        // The member starts with 300 spent and a discount figure of 100, so a sale of 1000 must
        // leave 1300.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 消費金額, 折扣) VALUES (?, '王小明', '點數', ?, 100)"),
             {kCard, Money::whole(300).toColumn()});
        // Inserted in another order than load() returns them, so that the test of the opening can
        // tell that the list is sorted.
        for (const char *c : {"少年", "少女", "武俠"})
            exec(QStringLiteral("INSERT INTO 類別 (類別) VALUES (?)"), {QString::fromUtf8(c)});
    }
    // Releases the shop even when the test stopped early at a failed check, since QtTest calls
    // cleanup() then as well.
    void cleanup() { shop.reset(); }

    // A null QDate as end stands for a member without a term. The rows cover an end before, on and
    // after today, and months that are too short for the starting day.
    void termEndIsTheLaterOfEndAndTodayPlusMonths_data()
    {
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("new, end of January") << QDate() << QDate(2017, 1, 31) << 1 << QDate(2017, 2, 28);
        // The months are added in one step: 31 January plus 3 gives 30 April. Adding them one by
        // one would pass through 28 February and end on 28 April.
        QTest::newRow("three months from the 31st") << QDate() << QDate(2017, 1, 31) << 3 << QDate(2017, 4, 30);
        // The end of 10 May lies after today, 24 April, so two months lead to 10 July and the days
        // already paid for are not lost.
        QTest::newRow("term ahead counts from its end") << QDate(2017, 5, 10) << QDate(2017, 4, 24) << 2
                                                        << QDate(2017, 7, 10);
        QTest::newRow("term ended counts from today") << QDate(2025, 12, 1) << QDate(2026, 3, 10) << 3
                                                      << QDate(2026, 6, 10);
        // The boundary case: end and today are the same day, so either one gives 10 April.
        QTest::newRow("term ends today") << QDate(2026, 3, 10) << QDate(2026, 3, 10) << 1 << QDate(2026, 4, 10);
        // The term still running ends on the 31st and April has 30 days, so the new end is cut
        // back to 30 April.
        QTest::newRow("into a shorter month") << QDate(2026, 3, 31) << QDate(2026, 3, 10) << 1 << QDate(2026, 4, 30);
        QTest::newRow("leap day") << QDate(2024, 1, 31) << QDate(2024, 1, 2) << 1 << QDate(2024, 2, 29);
    }
    void termEndIsTheLaterOfEndAndTodayPlusMonths()
    {
        QFETCH(QDate, end);
        QFETCH(QDate, today);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(termEnd(end, today, months), expected);
    }

    // Which windows come back to life when the purchase window closes, by who opened it: 1 the
    // member form, 2 the prompt, 3 the counter. The expected text holds one digit per flag.
    void handBackByOpener_data()
    {
        QTest::addColumn<int>("opener");
        QTest::addColumn<bool>("purchased");
        QTest::addColumn<bool>("topUp");
        QTest::addColumn<QString>("expected");  // reload, members, counter, feeder
        QTest::newRow("member form, cancel") << 1 << false << false << "0100";
        // From the member form a purchase adds the reload; the form itself is enabled again after
        // a cancel too.
        QTest::newRow("member form, purchase") << 1 << true << false << "1100";
        QTest::newRow("prompt, cancel") << 2 << false << false << "0010";
        // A top-up made from the prompt gives the same result as a cancel. The feeder resumes only
        // for a top-up that was opened from the counter.
        QTest::newRow("prompt, top-up") << 2 << true << true << "0010";
        QTest::newRow("counter, cancel") << 3 << false << false << "0010";
        QTest::newRow("counter, opening") << 3 << true << false << "0010";
        QTest::newRow("counter, top-up") << 3 << true << true << "0011";
    }
    void handBackByOpener()
    {
        QFETCH(int, opener);
        QFETCH(bool, purchased);
        QFETCH(bool, topUp);
        QFETCH(QString, expected);
        const HandBack h = handBack(opener, purchased, topUp);
        // Turns the four flags into one text such as "0011", so that a failed comparison shows all
        // of them at once.
        const auto bit = [](bool b) { return b ? QLatin1Char('1') : QLatin1Char('0'); };
        QCOMPARE(QString() + bit(h.reloadMembers) + bit(h.enableMembers) + bit(h.enableCounter) + bit(h.resumeFeeder),
                 expected);
    }

    // Each row spoils one input and leaves the others valid, so the message can come from that
    // input alone.
    void pointsBadInputIsRefusedBeforeTheQuestion_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("freeBooks");
        QTest::addColumn<bool>("untickAll");
        QTest::addColumn<QString>("message");
        const QString numbers = QStringLiteral("{金額}或{點數}或{折數}欄位必須是{數字型態,0-9組合}");
        const QString range = QStringLiteral("折數必須界於 1～100 範圍內");
        QTest::newRow("letter in amount") << "10a" << "100" << "90" << "0" << false << numbers;
        QTest::newRow("empty amount") << "" << "100" << "90" << "0" << false << numbers;
        QTest::newRow("letter in points") << "100" << "x" << "90" << "0" << false << numbers;
        // The fields take digits only, so a decimal point gets the message about numbers and not
        // the one about the range of the rate.
        QTest::newRow("fraction in rate") << "100" << "100" << "9.5" << "0" << false << numbers;
        QTest::newRow("letter in free books") << "100" << "100" << "90" << "a" << false << numbers;
        // 0 and 101 lie just outside the permitted 1 to 100.
        QTest::newRow("rate 0") << "100" << "100" << "0" << "0" << false << range;
        QTest::newRow("rate 101") << "100" << "100" << "101" << "0" << false << range;
        // Made of digits only, so it passes the check for numbers and has to be stopped by the
        // range check, which names the field.
        QTest::newRow("15-digit points") << "100" << "999999999999999" << "90" << "0" << false
                                         << QStringLiteral("〔點數〕必須介於 0 至 99999999");
        // 100000000 is one more than the highest permitted amount, 99999999.
        QTest::newRow("amount past the range") << "100000000" << "100" << "90" << "0" << false
                                               << QStringLiteral("〔金額〕必須介於 0 至 99999999");
        QTest::newRow("no category") << "100" << "100" << "90" << "0" << true
                                     << QStringLiteral("指定書類折扣必須1個書類(含)以上");
    }
    // refusal() is what a window can ask before it puts the question. post() is then called with
    // the same form to prove that it refuses by itself and does not depend on the caller having
    // asked.
    void pointsBadInputIsRefusedBeforeTheQuestion()
    {
        QFETCH(QString, amount);
        QFETCH(QString, points);
        QFETCH(QString, rate);
        QFETCH(QString, freeBooks);
        QFETCH(bool, untickAll);
        QFETCH(QString, message);
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        PointsPurchase::Form f = pointsForm(p, amount, points, rate);
        f.freeBooks = freeBooks;
        if (untickAll)
            f.ticks.fill(false);
        // An input that is accepted by mistake gives an empty text here, so the comparison fails
        // instead of reading an empty optional.
        QCOMPARE(p.refusal(f).value_or(QString()), message);
        const Posted out = p.post(f, true, kNow);
        QVERIFY(out.result.refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購點記錄")), qint64(0));
        QCOMPARE(serialNow(), qint64(4));
    }

    // Follows an opening from the price list to the receipt, then checks each place the sale
    // writes to: the card row, the log, the member's spending and the serial.
    void pointsOpeningWritesRowLogSpendingAndReceipt()
    {
        exec(QStringLiteral("INSERT INTO 點數設定 (元, 點, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金) "
                            "VALUES (1000, 1200, 90, '0', '', '', 0, 0, 0, 0)"));
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        QVERIFY(p.opening());
        QCOMPARE(p.packages.size(), 1);
        QCOMPARE(p.packages[0].points, QStringLiteral("1200"));
        // The categories come back in code point order, not in the order of insertion. The ticks
        // of a form follow this order.
        QCOMPARE(p.categories, (QStringList{QStringLiteral("少女"), QStringLiteral("少年"), QStringLiteral("武俠")}));
        PointsPurchase::Form f = pointsForm(p, QStringLiteral("1000"), QStringLiteral("1200"), QStringLiteral("90"));
        // With the rest of the form valid, the missing card alone must lead to the refusal.
        f.card = QString();
        QCOMPARE(p.refusal(f).value_or(QString()), QStringLiteral("請先選取〔購買點數〕的項目"));
        f.card = kCard;
        QCOMPARE(p.question(f), QStringLiteral("確定 購買:1000元,配發:1200點  ?"));

        // The second argument asks for a receipt. With false the sale is posted without one and
        // the serial stays as it is.
        const Posted out = p.post(f, true, kNow);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // The flag tells a top-up from an opening; it stays false here although the sale
        // succeeded.
        QVERIFY(!out.topUpPosted);
        // Points are stored in hundredths, so 1200 points read 120000, while 預繳金額 holds the plain
        // amount. With all categories ticked 限類 is 0 and the list in 不折 is empty.
        QCOMPARE(rowText(QStringLiteral("SELECT 點數, 折數, 限類, 不折, 預繳金額 FROM 點數會員 WHERE 卡號 = ?"), {kCard}),
                 QStringLiteral("120000,90,0,,1000"));
        // There was no card before, so the log gives 0 as the old points and NULL as the old rate.
        // 購買金額 and 配發點數 are in whole units, the two balances in hundredths.
        QCOMPARE(rowText(QStringLiteral("SELECT 員工, 日期, 時間, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數 "
                                        "FROM 購點記錄")),
                 QStringLiteral("店員甲,2026-03-10,14:05:09,1000,1200,0,120000,null,90"));
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料 WHERE 卡號 = ?"), {kCard}),
                 qint64(1300));
        QCOMPARE(serialNow(), qint64(5));
        // Twenty full-width low lines, the separator under the header and at the end of the
        // receipt.
        const QString rule(20, QChar(0xFF3F));
        QCOMPARE(out.receipt,
                 (QStringList{QStringLiteral("流水：00005"), QStringLiteral("日期：03-10-2026　14:05:09"),
                              QStringLiteral("店名：漫畫小站"), QStringLiteral("電話：02-1234"),
                              QStringLiteral("地址：台北市"), QStringLiteral("開單：店員甲"), rule,
                              QStringLiteral("點數會員 - 開通 卡號：P001"), QStringLiteral("購買金額：1000"),
                              QStringLiteral("配發點數：1200"), QStringLiteral("原餘點數：0"),
                              QStringLiteral("原租折數："), QStringLiteral("新租折數：90"),
                              QStringLiteral("新總點數：1200"), QStringLiteral("　"), rule}));
    }

    // The top-up adds to the stored balance: points spent at another station
    // between the load and the purchase stay spent; every term is replaced.
    void pointsTopUpKeepsASpendElsewhereAndReplacesTheTerms()
    {
        // Each term differs from what the form will send, so a column that is not replaced shows
        // up in the comparison.
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 限類, 不折, 免類, 免本, 新金, 次金, 舊金, 預繳金額) "
                            "VALUES (?, ?, 80, '1', '少女,武俠', '少年', 2, 5, 4, 3, 700)"),
             {kCard, Money::whole(50).toColumn()});
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        QVERIFY(!p.opening());
        QCOMPARE(p.current.points, QStringLiteral("50"));
        QCOMPARE(p.current.unticked, QStringLiteral("少女,武俠"));
        // The other station's spend: the stored balance falls from 50 to 30 while the loaded
        // window still shows 50. A sale that trusted the window would end at 600 instead of 30 +
        // 550 = 580.
        exec(QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 - ? WHERE 卡號 = ?"), {Money::whole(20).toColumn(), kCard});

        const Posted out = p.post(pointsForm(p, QStringLiteral("500"), QStringLiteral("550"), QStringLiteral("95")),
                                  false, kNow);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QVERIFY(out.topUpPosted);
        QVERIFY(out.receipt.isEmpty());
        // The old balance reported is the one found when posting, not the 50 that was loaded.
        QCOMPARE(out.oldPoints, Money::whole(30));
        QCOMPARE(out.newPoints, Money::whole(580));
        // 預繳金額 becomes 500, not 700 + 500: it is replaced like the other terms, and only the
        // points are added up. The free books and 新金 of the old card fall to 0 because the form
        // leaves them at their defaults.
        QCOMPARE(rowText(QStringLiteral("SELECT 點數, 折數, 限類, 不折, 免類, 免本, 新金, 預繳金額 FROM 點數會員")),
                 QStringLiteral("58000,95,0,,少女,0,0,500"));
        // Old and new points in hundredths, 30 and 580, next to the rates 80 and 95.
        QCOMPARE(rowText(QStringLiteral("SELECT 原點數, 新點數, 原折數, 新折數 FROM 購點記錄")),
                 QStringLiteral("3000,58000,80,95"));
        QCOMPARE(serialNow(), qint64(4));  // no receipt, no serial
    }

    // 購買金額 0, 配發點數 0, 配發折數 100 restores the full rent: the
    // balance stays, a log row of 0 is written.
    void pointsRestorePurchase()
    {
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數, 限類, 不折, 免本, 新金, 預繳金額) "
                            "VALUES (?, ?, 80, '1', '武俠', 2, 5, 700)"),
             {kCard, Money::whole(40).toColumn()});
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        // An amount and points of 0 and a rate of 100 are the edges of the permitted ranges and
        // must be accepted.
        PointsPurchase::Form f = pointsForm(p, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("100"));
        // By position in the sorted list 少女, 少年, 武俠, so the middle tick is 少年. One missing tick is
        // enough to set 限類 to 1 and to put that name in 不折.
        f.ticks = {true, false, true};  // 少年 not discounted
        const Posted out = p.post(f, true, kNow);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(rowText(QStringLiteral("SELECT 點數, 折數, 限類, 不折, 免本, 新金, 預繳金額 FROM 點數會員")),
                 QStringLiteral("4000,100,1,少年,0,0,0"));
        QCOMPARE(rowText(QStringLiteral("SELECT 購買金額, 配發點數, 原點數, 新點數 FROM 購點記錄")),
                 QStringLiteral("0,0,4000,4000"));
        // The existing card row decides the title: 續點 even though no points were added.
        QCOMPARE(out.receipt.value(7), QStringLiteral("點數會員 - 續點 卡號：P001"));
        QCOMPARE(serialNow(), qint64(5));
    }

    // A row opened at another station since the load (or one removed before
    // a top-up) stops the purchase: no second row, no log, no spending, no serial.
    void pointsRowChangedElsewhereIsRefused()
    {
        // Loaded while the member has no card, so this window expects to open one. The row
        // inserted next contradicts that, and post() must notice it in the database.
        PointsPurchase opening;
        QVERIFY(opening.load(kCard).done());
        exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數, 折數) VALUES (?, 0, 100)"), {kCard});
        Posted out = opening.post(pointsForm(opening, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("90")),
                                  true, kNow);
        QVERIFY(out.result.refused());
        QVERIFY(out.result.message.contains(QStringLiteral("其他工作站")));
        // The single row is the one the other station wrote.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), qint64(1));

        // The opposite case: this window finds the card and expects to top it up, but the row is
        // gone by the time of the sale. It must not be opened again silently.
        PointsPurchase topUp;
        QVERIFY(topUp.load(kCard).done());
        exec(QStringLiteral("DELETE FROM 點數會員"));
        out = topUp.post(pointsForm(topUp, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("90")), true, kNow);
        QVERIFY(out.result.refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點數會員")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購點記錄")), qint64(0));
        // The spending is still at its starting value, which covers both refused sales.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(300));
        QCOMPARE(serialNow(), qint64(4));
    }

    // The member deleted (at another station) after its window read it: a
    // points, a monthly and a discount-card sale are refused, nothing
    // written, no serial drawn.
    void aMemberDeletedMeanwhileBuysNothing()
    {
        // A valid price and a matching number of books, so that the monthly sale has no other
        // reason to be refused than the missing member.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 1, 30)"));
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (600, 1)"));
        PointsPurchase points;
        QVERIFY(points.load(kCard).done());
        TermPurchase month(TermPurchase::Kind::Month);
        QVERIFY(month.load(kCard, kNow.date()).done());
        // Picked before the member is deleted, as a clerk would have done with the window already
        // open.
        const TermPurchase::Pick pick = month.pick(0, kNow.date());
        exec(QStringLiteral("DELETE FROM 客戶資料 WHERE 卡號 = ?"), {kCard});
        // Both sales are posted while this list is built, before the loop looks at the first
        // result.
        for (const Posted &out : {points.post(pointsForm(points, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("90")),
                                              true, kNow),
                                  month.post(kCard, pick, true, kNow)}) {
            QVERIFY(out.result.refused());
            QVERIFY2(out.result.message.contains(QStringLiteral("會員已被刪除")), qPrintable(out.result.message));
            QVERIFY(out.receipt.isEmpty());
        }
        for (const char *t : {"點數會員", "購點記錄", "包月會員", "購包記錄"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(t)), qint64(0));
        QCOMPARE(serialNow(), qint64(4));
    }

    // A statement failing after the row and the log were written undoes
    // them: nothing stays, the serial is not drawn, no receipt comes back.
    void failureAfterTheLogLeavesNothing()
    {
        // Without these two rows the monthly sale would be refused for lack of a package or books
        // before it reached the blocked statement.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 1, 30)"));
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (600, 1)"));
        blockSpending(true);
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        Posted out = p.post(pointsForm(p, QStringLiteral("100"), QStringLiteral("100"), QStringLiteral("90")), true, kNow);
        // A database error counts as failed, not as refused, and its message carries the text
        // raised by the trigger.
        QVERIFY(out.result.failed());
        QVERIFY2(out.result.message.contains(QStringLiteral("擋下")), qPrintable(out.result.message));
        QVERIFY(out.receipt.isEmpty());

        TermPurchase month(TermPurchase::Kind::Month);
        QVERIFY(month.load(kCard, kNow.date()).done());
        out = month.post(kCard, month.pick(0, kNow.date()), true, kNow);
        QVERIFY(out.result.failed());
        QVERIFY(out.receipt.isEmpty());
        blockSpending(false);
        for (const char *t : {"點數會員", "購點記錄", "包月會員", "購包記錄"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromUtf8(t)), qint64(0));
        QCOMPARE(serialNow(), qint64(4));
    }

    // Opens a card on a day that the next month does not have, for a member whose spending is
    // still NULL, on the first sale of a new day.
    void monthOpeningOnTheLastDayOfJanuary()
    {
        Clock::set(QDateTime(QDate(2017, 1, 31), QTime(9, 0)));
        // A NULL spending total has to count as 0, so the sale of 350 leaves 350. Left to plain
        // SQL addition it would stay NULL.
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '包月', 消費金額 = NULL"));
        // One day before the sale, so the serial starts again at 1 although 4 is stored.
        exec(QStringLiteral("UPDATE 店內參數設定 SET PRINTDAY = ?"), {QStringLiteral("2017-01-30")});
        // The 零租 row has the same month with 9 books. Only the 包月 row may supply the figure, so 30
        // is right and 9 would show that the category was ignored.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 1, 30), ('零租', 1, 9)"));
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (900, 3), (350, 1)"));
        TermPurchase m(TermPurchase::Kind::Month);
        QVERIFY(m.load(kCard, Clock::today()).done());
        QVERIFY(m.opening());
        // Without a card the window shows 0 books and today as the end.
        QCOMPARE(m.current.figure, QStringLiteral("0"));
        QCOMPARE(m.current.endShown, QStringLiteral("2017-01-31"));
        QCOMPARE(m.packages.size(), 2);
        // Inserted second but listed first, so the list is sorted and index 0 is the one-month
        // package.
        QCOMPARE(m.packages[0].amount, QStringLiteral("350"));
        // No 包月 row for 3 months: no books, and it cannot be bought.
        TermPurchase::Pick p = m.pick(1, Clock::today());
        QCOMPARE(p.newEnd, QStringLiteral("2017-04-30"));
        QCOMPARE(p.books, QStringLiteral("0"));
        QCOMPARE(m.refusal(kCard, p).value_or(QString()),
                 QStringLiteral("〔借閱書數=0〕---請至〔租費設定〕增加〔包月〕項目."));
        // A pick that was never filled in has no books either and gets the same message.
        QCOMPARE(m.refusal(kCard, TermPurchase::Pick()).value_or(QString()),
                 QStringLiteral("〔借閱書數=0〕---請至〔租費設定〕增加〔包月〕項目."));
        p = m.pick(0, Clock::today());
        QCOMPARE(p.newEnd, QStringLiteral("2017-02-28"));
        QCOMPARE(p.books, QStringLiteral("30"));
        QCOMPARE(m.refusal(QString(), p).value_or(QString()), QStringLiteral("請先選取〔購買包月〕的項目"));

        const Posted out = m.post(kCard, p, true, Clock::now());
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // The first 13 characters are "30," and the ten of the date. This cuts off a time of day
        // that may follow the date when the column is read as text.
        QCOMPARE(rowText(QStringLiteral("SELECT 書數, 期限 FROM 包月會員")).left(13), QStringLiteral("30,2017-02-28"));
        // With no earlier term the log records today as the old end and 0 as the old books.
        QCOMPARE(rowText(QStringLiteral("SELECT 日期, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數 FROM 購包記錄"))
                     .remove(QStringLiteral("T00:00:00")),
                 QStringLiteral("2017-01-31,350,1,2017-01-31,0,2017-02-28,30"));
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(350));
        // The seven lines from the title on. With no earlier term the old end is today's date with
        // the month first, 01-31-2017, while an end that was stored is printed with the year
        // first, as in monthRenewal().
        QCOMPARE(out.receipt.mid(7, 7),
                 (QStringList{QStringLiteral("包月會員 - 開通 卡號：P001"), QStringLiteral("購買金額：350"),
                              QStringLiteral("配發月數：1"), QStringLiteral("原期限：01-31-2017"),
                              QStringLiteral("原書數：0"), QStringLiteral("新期限：2017-02-28"),
                              QStringLiteral("新書數：30")}));
        QCOMPARE(out.receipt.first(), QStringLiteral("流水：00001"));  // a new day
    }

    // Books left stay and books spent elsewhere meanwhile stay spent; a term
    // renewed at another station since the load is not overwritten.
    void monthRenewal()
    {
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 2, 30)"));
        exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (600, 2)"));
        exec(QStringLiteral("INSERT INTO 包月會員 (卡號, 書數, 期限) VALUES (?, 5, '2026-05-10')"), {kCard});
        TermPurchase m(TermPurchase::Kind::Month);
        QVERIFY(m.load(kCard, kNow.date()).done());
        QCOMPARE(m.current.endShown, QStringLiteral("2026-05-10"));
        const TermPurchase::Pick p = m.pick(0, kNow.date());
        // The term still runs, so the two months count from its end: 10 May gives 10 July, not 10
        // May again from today.
        QCOMPARE(p.newEnd, QStringLiteral("2026-07-10"));
        exec(QStringLiteral("UPDATE 包月會員 SET 書數 = 書數 - 1"));  // a rental at another station
        Posted out = m.post(kCard, p, true, kNow);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        // 5 books less the one rented meanwhile leaves 4, and the package adds 30 to that: 34. The
        // change in books does not block the sale, as only the term has to be unchanged.
        QCOMPARE(out.oldBooks, qint64(4));
        QCOMPARE(out.newBooks, qint64(34));
        QCOMPARE(rowText(QStringLiteral("SELECT 原期限, 原書數, 新期限, 新書數 FROM 購包記錄")).remove(QStringLiteral("T00:00:00")),
                 QStringLiteral("2026-05-10,4,2026-07-10,34"));
        QCOMPARE(out.receipt.value(7), QStringLiteral("包月會員 - 續包 卡號：P001"));
        QCOMPARE(out.receipt.value(10), QStringLiteral("原期限：2026-05-10"));

        // The same window's term is now stale: a second renewal from it is refused.
        out = m.post(kCard, p, true, kNow);
        // The stored end is now 10 July while m still holds 10 May. This is also what stops a
        // second click from selling the same renewal twice.
        QVERIFY(out.result.refused());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購包記錄")), qint64(1));
        // count() serves here to read a number: the 34 books of the first renewal, not a number of
        // rows.
        QCOMPARE(count(QStringLiteral("SELECT 書數 FROM 包月會員")), qint64(34));
        QCOMPARE(serialNow(), qint64(5));
    }

    // A renewal replaces the rate instead of adding to it, and copies it to 折扣 in the member's own
    // row, which has to change in step with the card.
    void discRenewalSetsTheRateAndTheMemberDiscount()
    {
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = '零租'"));
        exec(QStringLiteral("INSERT INTO 折數設定 (元, 折數, 月份) VALUES (0, 50, 1), (500, 80, 1)"));
        exec(QStringLiteral("INSERT INTO 折數會員 (卡號, 折數, 日期) VALUES (?, 90, '2026-03-31')"), {kCard});
        TermPurchase d(TermPurchase::Kind::Disc);
        QVERIFY(d.load(kCard, kNow.date()).done());
        QCOMPARE(d.current.figure, QStringLiteral("90"));
        QCOMPARE(d.current.endShown, QStringLiteral("2026-03-31"));
        // A package whose price is 0 cannot be bought; a rate past 100 is refused.
        QCOMPARE(d.refusal(kCard, d.pick(0, kNow.date())).value_or(QString()),
                 QStringLiteral("請先選取〔購買租書折數〕的項目"));
        // A valid pick with only the rate changed. post() must refuse it by itself, since
        // refusal() is not called first.
        TermPurchase::Pick bad = d.pick(1, kNow.date());
        bad.rate = QStringLiteral("101");
        QVERIFY(d.post(kCard, bad, true, kNow).result.refused());

        const TermPurchase::Pick p = d.pick(1, kNow.date());
        // From the card's end, 31 March, one month on is cut back to 30 April.
        QCOMPARE(p.newEnd, QStringLiteral("2026-04-30"));
        const Posted out = d.post(kCard, p, true, kNow);
        QVERIFY2(out.result.done(), qPrintable(out.result.message));
        QCOMPARE(rowText(QStringLiteral("SELECT 折數, 日期 FROM 折數會員")).left(13), QStringLiteral("80,2026-04-30"));
        // 開始日期 is the old end, 31 March, and not the day of the sale, because the term had not run
        // out.
        QCOMPARE(rowText(QStringLiteral("SELECT 日期, 元, 折數, 月份, 開始日期, 結束日期 FROM 折數記錄")).remove(QStringLiteral("T00:00:00")),
                 QStringLiteral("2026-03-10,500,80,1,2026-03-31,2026-04-30"));
        QCOMPARE(rowText(QStringLiteral("SELECT 折扣 FROM 客戶資料")), QStringLiteral("80"));
        // 300 from init() plus 500. The refused sale before it added nothing.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT 消費金額 FROM 客戶資料")), qint64(800));
        QCOMPARE(out.receipt.mid(7, 7),
                 (QStringList{QStringLiteral("折數會員 - 續折 卡號：P001"), QStringLiteral("購買金額：500"),
                              QStringLiteral("配發月數：1"), QStringLiteral("原截止：2026-03-31"),
                              QStringLiteral("原租％：90"), QStringLiteral("新截止：2026-04-30"),
                              QStringLiteral("新租％：80")}));
    }

    // A package kept from before without its price, term or rate is refused
    // naming the list and the column; nothing is sold.
    void aPackageWithoutItsPriceIsRefused_data()
    {
        QTest::addColumn<bool>("month");
        QTest::addColumn<QString>("nulled");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("month, 元") << true << "元" << "在〔包月設定〕中,所選項目的〔元〕未設定(空白),無法購買.";
        QTest::newRow("month, 月") << true << "月" << "在〔包月設定〕中,所選項目的〔月〕未設定(空白),無法購買.";
        QTest::newRow("disc, 元") << false << "元" << "在〔折數收費設定〕中,所選項目的〔元〕未設定(空白),無法購買.";
        QTest::newRow("disc, 月份") << false << "月份" << "在〔折數收費設定〕中,所選項目的〔月份〕未設定(空白),無法購買.";
        QTest::newRow("disc, 折數") << false << "折數" << "在〔折數收費設定〕中,所選項目的〔折數〕未設定(空白),無法購買.";
    }
    // The package is inserted complete and then one column is blanked, so that column is the only
    // thing wrong with it.
    void aPackageWithoutItsPriceIsRefused()
    {
        QFETCH(bool, month);
        QFETCH(QString, nulled);
        QFETCH(QString, refusal);
        exec(QStringLiteral("UPDATE 客戶資料 SET 類別 = ?"), {month ? QStringLiteral("包月") : QStringLiteral("零租")});
        // Gives the one-month package its books, so a monthly row is not refused for having none.
        exec(QStringLiteral("INSERT INTO 租書設定 (會員類別, 月份, 本數) VALUES ('包月', 1, 30)"));
        const QString table = month ? QStringLiteral("包月設定") : QStringLiteral("折數設定");
        if (month)
            exec(QStringLiteral("INSERT INTO 包月設定 (元, 月) VALUES (600, 1)"));
        else
            exec(QStringLiteral("INSERT INTO 折數設定 (元, 折數, 月份) VALUES (500, 80, 1)"));
        // Table and column names cannot be bound as parameters, so they are put into the text.
        // Without a WHERE clause this touches the one package in the list.
        exec(QStringLiteral("UPDATE %1 SET %2 = NULL").arg(table, nulled));
        TermPurchase t(month ? TermPurchase::Kind::Month : TermPurchase::Kind::Disc);
        QVERIFY(t.load(kCard, kNow.date()).done());
        // load() still lists the incomplete package; it is turned down at the sale, where the
        // message can name the blank column.
        QCOMPARE(t.packages.size(), 1);
        const TermPurchase::Pick p = t.pick(0, kNow.date());
        const Posted out = t.post(kCard, p, true, kNow);
        QVERIFY(out.result.refused());
        // The exact text matters: with 月 blank the refusal must name that column and not report
        // 〔借閱書數=0〕.
        QCOMPARE(out.result.message, refusal);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 購包記錄")), qint64(0));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 折數記錄")), qint64(0));
    }

    // init() fills in no price lists. load() must still succeed with an empty list, so that the
    // window can show the message saying which settings to fill in.
    void emptyPriceListsAreTold()
    {
        PointsPurchase p;
        QVERIFY(p.load(kCard).done());
        QVERIFY(p.packages.isEmpty());
        QCOMPARE(PointsPurchase::noPackagesMessage(), QStringLiteral("〔預繳設定〕尚未設定,請先增設."));
        TermPurchase d(TermPurchase::Kind::Disc);
        QVERIFY(d.load(kCard, kNow.date()).done());
        QVERIFY(d.packages.isEmpty());
        QCOMPARE(d.current.endShown, QStringLiteral("2026-03-10"));
        // Without a discount card the rate shown is 100, the full rent, where a monthly card would
        // show 0 books.
        QCOMPARE(d.current.figure, QStringLiteral("100"));
        QCOMPARE(d.noPackagesMessage(), QStringLiteral("〔折數收費設定〕尚未設定,請先增設."));
    }

    // The purchase receipt's bytes on a serial receipt printer (a pty pair).
    void receiptReachesTheSerialPrinter()
    {
        // socat is an outside program that provides the pair of terminals, so the test is skipped
        // where it is not installed.
        const QString exe = QStandardPaths::findExecutable(QStringLiteral("socat"));
        if (exe.isEmpty())
            QSKIP("socat is not installed");
        QTemporaryDir dir;
        const QString printer = dir.filePath(QStringLiteral("printer")), reader = dir.filePath(QStringLiteral("reader"));
        QProcess socat;
        // Links two pseudo-terminals: what is written to one can be read from the other. Raw mode
        // without echo keeps the terminal layer from changing bytes or sending them back.
        socat.start(exe, {QStringLiteral("pty,raw,echo=0,link=") + printer, QStringLiteral("pty,raw,echo=0,link=") + reader});
        QVERIFY(socat.waitForStarted());
        // The process having started does not mean that the two links exist yet, so they are
        // waited for before they are opened.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(printer) && QFile::exists(reader), 10000);
        exec(QStringLiteral("INSERT INTO 折數設定 (元, 折數, 月份) VALUES (500, 80, 1)"));
        TermPurchase d(TermPurchase::Kind::Disc);
        QVERIFY(d.load(kCard, kNow.date()).done());
        const Posted out = d.post(kCard, d.pick(0, kNow.date()), true, kNow);
        QVERIFY(out.result.done());
        // The member has no discount card yet, so the old end is today's date, printed with the
        // month first.
        QCOMPARE(out.receipt.value(10), QStringLiteral("原截止：03-10-2026"));

        Cini ini;
        ini.FileName = ShopFolder::file(PrinterMod::kStationFile);
        ini.ApplicationKey = QStringLiteral("printer");
        // Maps the station's port name COM7 to the path of the pseudo-terminal. PrintCom = 7 below
        // selects this entry, so the two numbers must agree.
        QVERIFY(ini.SetValue(QStringLiteral("COM7"), printer));
        QSerialPort port;
        port.setPortName(reader);
        QVERIFY(port.open(QIODevice::ReadOnly));
        ReceiptStation station;
        station.PrintYN = 1;
        station.PrintCom = 7;
        station.PRINTCT = 1;
        QVERIFY(PrinterMod::printReceipt(out.receipt, station));
        // Built by the printer module itself, so this test checks that the bytes arrive complete
        // and unchanged, not that the layout is right.
        const QByteArray expected = PrinterMod::receiptBytes(out.receipt);
        QByteArray got = port.readAll();
        // Serial data arrives in pieces. The loop collects them until the expected length is
        // reached, or gives up after five seconds without new data and lets the comparison fail.
        while (got.size() < expected.size() && port.waitForReadyRead(5000))
            got += port.readAll();
        QCOMPARE(got, expected);
        // Ends socat and waits for it, so that it is not still running when the QProcess object is
        // destroyed.
        socat.terminate();
        socat.waitForFinished(5000);
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMembershipPurchase)
#include "tstdb_membershippurchase.moc"
