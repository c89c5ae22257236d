// The booth checkout on both backends: the bill as the window shows it (time
// lines, food lines, the total), 結帳 in one transaction (header, lines, the
// booth freed, stock lowered, the order moved), bill numbers per booth and
// day, two stations closing one booth at once, a failure half-way, and the
// receipt.
#include "OtherStation.h"
#include "RefusingTrigger.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "booths/BoothCheckout.h"
#include "booths/BoothSessions.h"
#include "booths/UserCHSMod.h"
#include "core/Records.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <limits>

using namespace ShopRows;

namespace {

// Days of April 2017 (25 a Tuesday).
QDateTime at(int day, int h, int m, int s = 0) { return QDateTime(QDate(2017, 4, 1).addDays(day - 1), QTime(h, m, s)); }

const QString kStaff = QStringLiteral("新店員");

// Writes the bill in memory in the same "number|item|amount" form as storedLines(), so what the
// window shows can be compared directly with what was posted.
QStringList shown(const BoothCheckout &c)
{
    QStringList out;
    for (const BoothBill::Line &l : c.lines)
        out << QStringLiteral("%1|%2|%3").arg(l.number).arg(l.item).arg(l.amount);
    return out;
}

// Reads the posted lines of one bill, which takes booth, day and number to identify. The ORDER BY
// matters: the lists are compared by position and SQL promises no order without it.
QStringList storedLines(qint64 serial, const QString &day, qint64 number)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 水號, 項目, 金額 FROM 包廂消費明細記錄 "
                                                      "WHERE 序號 = ? AND 日期 = ? AND 編號 = ? ORDER BY 水號"),
                                       {serial, day, number});
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext())
        out << QStringLiteral("%1|%2|%3").arg(rs.integer(QStringLiteral("水號"))).arg(rs.text(QStringLiteral("項目")))
                   .arg(rs.integer(QStringLiteral("金額")));
    return out;
}

// Gives the stored state: "1" while a session runs and "0" for a free booth.
QString boothState(qint64 serial) { return UserCHSMod::GetBoothState(serial); }

}  // namespace

class TestBoothCheckout : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Takes the price in whole units and stores it in hundredths, so 25 becomes 2500.
    void drink(const QString &code, const QString &name, qint64 price, qint64 stock)
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 定價, 庫存) VALUES (?, ?, '飲料', ?, ?)"),
             {code, name, price * 100, stock});
    }
    // Books the item to the session running now, by reading the booth's start time. The booth
    // therefore has to be started first. Quantity times price is stored as a whole amount, 2 x 25
    // = 50. A failing QVERIFY leaves only this helper; the calling test runs on, though marked as
    // failed.
    void order(qint64 serial, const QString &code, const QString &name, qint64 quantity, qint64 price)
    {
        QVERIFY(UserCHSMod::AddFoodOrderItem(serial, UserCHSMod::ReadBooth(serial)->start, {{code, name, quantity, Money::whole(price), quantity * price}}));
    }
    // An empty card makes the guest a walk-in: the first field, whether there is a member, is
    // derived from the card.
    void startPackage(qint64 serial, const QString &card, qint64 hours, qint64 people, const QDateTime &when)
    {
        const PostingResult r =
            BoothSessions::start(serial, {!card.isEmpty(), card, BoothSessions::Mode::Package, hours, people}, when);
        QVERIFY2(r, qPrintable(r.message));
    }
    void startTimed(qint64 serial, const QDateTime &when)
    {
        const PostingResult r = BoothSessions::start(serial, {false, {}, BoothSessions::Mode::Timed, 1, 1}, when);
        QVERIFY2(r, qPrintable(r.message));
    }
    // Prices and closes a booth at the same moment and returns the bill number. Bills count from
    // 1, so -1 clearly marks a failed load or a refused close.
    qint64 closeAt(qint64 serial, const QDateTime &when)
    {
        BoothCheckout c;
        if (!c.load(serial, when))
            return -1;
        qint64 number = -1;
        const PostingResult r = c.close(kStaff, QString(), when, &number);
        return r ? number : -1;
    }

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // This setting is global and not part of the shop object, so it is set afresh before each
        // test. With 3, serials 0 to 2 can be started and 3 is the first one refused.
        ServerSettings.BoothCount = 3;  // booths 0 to 2
        // Every booth and day: packages of 2 hours for 150, overtime 40 a half hour, 90 % for members.
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            for (qint64 booth : {1, 2})
                exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 計時分鐘, 計時元, 會員折扣, 分內不計費, "
                                    "每包小時, 小時元, 提醒) VALUES (?, ?, '1', 30, 4000, 90, 10, 2, 15000, 10)"),
                     {booth, QString::fromUtf8(day)});
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 性別) VALUES ('M001', '王小明', '一般', '男')"));
        drink(QStringLiteral("4710001"), QStringLiteral("紅茶"), 25, 5);
        // Stock starts at 0 so that a sale has to take it below zero.
        drink(QStringLiteral("4710002"), QStringLiteral("咖啡"), 45, 0);
    }
    void cleanup() { shop.reset(); }

    // A member's package across midnight with two drinks: the lines as the
    // window shows them, then one posting of header, lines, order and stock.
    void packageAcrossMidnightWithTwoDrinks()
    {
        // The package runs from 22:00 on Tuesday the 25th to midnight. Leaving at 01:10:05
        // therefore adds 70 minutes of overtime that fall on Wednesday.
        startPackage(1, QStringLiteral("M001"), 2, 2, at(25, 22, 0));
        order(1, QStringLiteral("4710001"), QStringLiteral("紅茶"), 2, 25);
        order(1, QStringLiteral("4710002"), QStringLiteral("咖啡"), 1, 45);
        BoothCheckout c;
        const PostingResult loaded = c.load(1, at(26, 1, 10, 5));
        QVERIFY2(loaded, qPrintable(loaded.message));
        // The position in Txt is the contract here: 0 card, 1 name, 4 people, 8 time spent, 9 in
        // use. The package end is written year first, unlike the start and end times, and the
        // header stores each in the form shown.
        QCOMPARE(QStringList(c.Txt.begin(), c.Txt.end()),
                 (QStringList{"M001", "王小明", "一般/男", "包時", "2", "04-25-2017 22:00:00", "2017-04-26 00:00:00",
                              "04-26-2017 01:10:05", "0天3時10分5秒", "是"}));
        // Each part uses the price row of its own weekday. Package: 150 at 90 % is 135, times 2
        // people is 270. Overtime: 70 minutes at 40 per 30 minutes is 93, at 90 % it is 84, times
        // 2 is 168. With drinks of 50 and 45 the total is 533.
        const QStringList lines{"1|二:包,1時,150元(V):90%,135元,2人|270",
                                "2|三:超時,轉計,70分,93元(V):90%,84元,2人|168",
                                "3|4710001#紅茶 $25 x 2|50",
                                "4|4710002#咖啡 $45 x 1|45",
                                "5|合計|533"};
        QCOMPARE(shown(c), lines);
        QCOMPARE(c.due, 533);

        qint64 number = 0;
        // Closes two minutes after the bill was priced. The stored end must stay 01:10:05, the
        // time of load(), so that the header agrees with the lines the guest was shown.
        const PostingResult r = c.close(kStaff, QStringLiteral("1000"), at(26, 1, 12), &number);
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(number, 1);
        QCOMPARE(boothState(1), QStringLiteral("0"));
        // Freeing the booth clears the whole session, not just its state, so nothing of this guest
        // is left for the next one.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 序號 = 1 AND 開始 = '' AND 包時 = '' AND 人數 = 0 "
                                      "AND 卡號 = '' AND 方式 = '0' AND 提醒 = 0")),
                 1);
        const Recordset h = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 包廂消費記錄"));
        QVERIFY(!h.isEOF());
        QCOMPARE(h.text(QStringLiteral("員工")), kStaff);
        // The bill belongs to the day it is closed, although the session began on the 25th.
        QCOMPARE(h.text(QStringLiteral("日期")), QStringLiteral("2017-04-26"));
        QCOMPARE(h.integer(QStringLiteral("金額")), 533);
        QCOMPARE(h.text(QStringLiteral("開始")), QStringLiteral("04-25-2017 22:00:00"));
        QCOMPARE(h.text(QStringLiteral("包時")), QStringLiteral("2017-04-26 00:00:00"));
        QCOMPARE(h.text(QStringLiteral("結束")), QStringLiteral("04-26-2017 01:10:05"));
        QCOMPARE(h.integer(QStringLiteral("人數")), 2);
        QCOMPARE(h.text(QStringLiteral("卡號")), QStringLiteral("M001"));
        QCOMPARE(h.text(QStringLiteral("方式")), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 1);
        // The posted lines must be exactly those shown, the 合計 line included.
        QCOMPARE(storedLines(1, QStringLiteral("2017-04-26"), 1), lines);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐記錄 WHERE 序號 = 1 AND 日期 = '2017-04-26' AND 編號 = 1")), 2);
        QCOMPARE(wholeAmount(QStringLiteral("SELECT 單價 FROM 點餐記錄 WHERE 條碼 = '4710002'")), 45);
        // The order is moved rather than copied: its two items are now under the bill's key and
        // the pending table is empty.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 0);
        // Stock goes down by the quantity, below 0 too.
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710001'")), 3);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710002'")), -1);
    }

    void walkInTimed()
    {
        startTimed(2, at(25, 10, 0));
        BoothCheckout c;
        QVERIFY(c.load(2, at(25, 11, 0)));
        QCOMPARE(c.Txt[0], QString());
        QCOMPARE(c.Txt[1], QString());
        // 60 minutes are two half hours at 40, so 80. Without a card there is no member discount,
        // and the item text carries no (V) mark.
        QCOMPARE(shown(c), (QStringList{"1|二:計,日內,60分,80元,1人|80", "2|合計|80"}));
        QVERIFY(c.close(kStaff, QString(), at(25, 11, 1)));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 包廂消費記錄")).toString(), QString());
        QCOMPARE(value(QStringLiteral("SELECT 方式 FROM 包廂消費記錄")).toString(), QStringLiteral("0"));
    }

    // The first bill of a booth on a day is 1, the next 2; another booth
    // starts at 1; the next day each starts again.
    void billNumbersPerBoothAndDay()
    {
        startTimed(1, at(25, 9, 0));
        QCOMPARE(closeAt(1, at(25, 10, 0)), 1);
        // Starting again works only because the close before it freed the booth.
        startTimed(1, at(25, 11, 0));
        QCOMPARE(closeAt(1, at(25, 12, 0)), 2);
        startTimed(2, at(25, 11, 0));
        QCOMPARE(closeAt(2, at(25, 12, 0)), 1);
        startTimed(1, at(26, 9, 0));
        QCOMPARE(closeAt(1, at(26, 10, 0)), 1);
        // Four bills with two lines each, the time and the 合計, make 8.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費明細記錄")), 8);
    }

    void refusals()
    {
        BoothCheckout c;
        // Loading a free booth succeeds and gives a bill without lines; it is the close that
        // refuses. The booth is not in use either, yet the reason given is the empty bill, so that
        // check comes first.
        QVERIFY(c.load(1, at(25, 10, 0)));
        QVERIFY(c.lines.isEmpty());
        QCOMPARE(c.Txt[8], QStringLiteral("0天0時0分0秒"));
        QCOMPARE(c.Txt[9], QStringLiteral("否"));
        PostingResult r = c.close(kStaff, QString(), at(25, 10, 0));
        QCOMPARE(r.reason, int(BoothCheckout::EmptyBill));
        QCOMPARE(r.message, QStringLiteral("沒有消費項目,無法結帳!"));
        // A free booth with an order left (from before the order window
        // refused free booths): the order alone is a bill, but the booth is not in use.
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額) VALUES (1, '4710001', '紅茶', 1, ?, 25)"),
             {Money::whole(25).toColumn()});
        QVERIFY(c.load(1, at(25, 10, 0)));
        QCOMPARE(shown(c), (QStringList{"1|4710001#紅茶 $25 x 1|25", "2|合計|25"}));
        r = c.close(kStaff, QString(), at(25, 10, 0));
        QCOMPARE(r.reason, int(BoothCheckout::NotInUse));
        QCOMPARE(r.message, QStringLiteral("目前包廂狀態不是{使用中},已無法使用!"));
        // 實收 that is no number is refused naming the box.
        startTimed(1, at(25, 10, 0));
        QVERIFY(c.load(1, at(25, 10, 30)));
        r = c.close(kStaff, QStringLiteral("abc"), at(25, 10, 30));
        QCOMPARE(r.reason, int(BoothCheckout::PaidNotANumber));
        QCOMPARE(r.message, QStringLiteral("〔實收〕必須是數字"));
        // The receipt applies the same test to the typed amount as the close does.
        QVERIFY(c.receipt(QString(), QStringLiteral("12x"), at(25, 10, 30)).result.refused());
        // An item ordered at another station after the opening: nothing is written.
        order(1, QStringLiteral("4710002"), QStringLiteral("咖啡"), 1, 45);
        r = c.close(kStaff, QString(), at(25, 10, 30));
        QCOMPARE(r.reason, int(BoothCheckout::OrderChanged));
        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
        // The two pending items are the tea left from before the session and the coffee just
        // added; the refused close moved neither.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 2);
        // A booth closed and started again since the opening is another session.
        QVERIFY(c.load(1, at(25, 10, 30)));
        // The state stays "1" and only the start time changes. The close must therefore compare
        // the start as well, or it would post this bill against another group's session.
        exec(QStringLiteral("UPDATE 包廂設定 SET 開始 = '04-25-2017 10:20:00' WHERE 序號 = 1"));
        QCOMPARE(c.close(kStaff, QString(), at(25, 10, 30)).reason, int(BoothCheckout::NotInUse));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
    }

    // Each order line carries its session: the bill takes this group's lines
    // and lines stored before lines carried a session, never a line of
    // another group on the same booth, which stays where it is.
    void theBillTakesOnlyItsSessionsOrder()
    {
        startTimed(1, at(25, 10, 0));
        // The start time as stored is the key that ties order lines to a session, so it is read
        // back from the booth instead of being formatted here.
        const QString session = UserCHSMod::ReadBooth(1)->start;
        order(1, QStringLiteral("4710001"), QStringLiteral("紅茶"), 1, 25);
        QCOMPARE(value(QStringLiteral("SELECT 開始 FROM 點餐暫存")).toString(), session);
        // This line names no session, and the coffee below names one of the day before. Together
        // with the guest's own tea they cover the three cases the bill has to tell apart.
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額) VALUES (1, '4710001', '紅茶', 2, ?, 50)"),
             {Money::whole(25).toColumn()});
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額, 開始) "
                            "VALUES (1, '4710002', '咖啡', 1, ?, 45, '04-24-2017 09:00:00')"),
             {Money::whole(45).toColumn()});
        QCOMPARE(UserCHSMod::ListFoodOrder(1, session).size(), 2);

        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 10, 30)));
        // Food items are written as code#name, so the # separates them from the time and 合計 lines.
        QStringList food;
        for (const BoothBill::Line &line : c.lines)
            if (line.item.contains(QLatin1Char('#')))
                food << line.item;
        QCOMPARE(food, (QStringList{"4710001#紅茶 $25 x 1", "4710001#紅茶 $25 x 2"}));
        qint64 number = -1;
        QVERIFY(c.close(kStaff, QString(), at(25, 10, 30), &number));
        // Moving a line keeps its session mark: the guest's own tea keeps the start time and the
        // unmarked one stays NULL.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐記錄 WHERE 開始 = ?"), {session}), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐記錄 WHERE 開始 IS NULL")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐記錄 WHERE 條碼 = '4710002'")), 0);
        QCOMPARE(value(QStringLiteral("SELECT 條碼 FROM 點餐暫存")).toString(), QStringLiteral("4710002"));
        // Both teas leave the stock, 5 - 1 - 2 = 2. The coffee of the other group was not sold, so
        // its stock stays at 0.
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710001'")), 2);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710002'")), 0);
    }

    // A person or hours added at another station while this one has the bill
    // open (its transaction still open as 結帳 comes): the close waits, is
    // refused naming the booth and writes nothing; priced again, it lands.
    void aBillPricedBeforeAnotherStationsChangeIsRefused_data()
    {
        // The second column is the number of people expected after pricing again: 3 when a person
        // was added, still 2 when only the package end moved.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("people");
        QTest::newRow("a person added") << "UPDATE 包廂設定 SET 人數 = 人數 + 1 WHERE 序號 = 1" << "3";
        QTest::newRow("hours added") << "UPDATE 包廂設定 SET 包時 = '2017-04-25 19:00:00' WHERE 序號 = 1" << "2";
    }
    void aBillPricedBeforeAnotherStationsChangeIsRefused()
    {
        QFETCH(QString, change);
        QFETCH(QString, people);
        startPackage(1, QStringLiteral("M001"), 2, 2, at(25, 14, 0));
        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 15, 0)));
        OtherStation other;
        PostingResult r;
        // The close runs inside the callback, while the other station's change is not yet
        // committed. The result is captured by reference because it is needed after run() has
        // returned.
        other.run(change, {}, [&] { r = c.close(kStaff, QString(), at(25, 15, 0)); });
        // Checked before the refusal: had the other station's change failed, the close would have
        // met no change at all.
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(r.reason, int(BoothCheckout::SessionChanged));
        QCOMPARE(r.message, UserCHSMod::sessionChangedMessage(1));
        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);

        // Loading again into the same object replaces the outdated bill, and the close then
        // accepts the session as it now stands.
        QVERIFY(c.load(1, at(25, 15, 0)));
        QCOMPARE(c.Txt[4], people);
        QVERIFY(c.close(kStaff, QString(), at(25, 15, 0)));
        QCOMPARE(boothState(1), QStringLiteral("0"));
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂消費記錄")), people.toLongLong());
    }

    // A bill no shop charges is shown but never posted: a time line below 0
    // (a member rate of -90 stored before the editor refused it), a total past
    // the money range, 實收 below 0.
    void billsOutOfRangeWriteNothing()
    {
        // With this rate the package price of 150 turns negative. The bill still loads, so the
        // staff can see the line that is wrong.
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 會員折扣 = -90 WHERE 序號 = 1"));
        startPackage(1, QStringLiteral("M001"), 2, 2, at(25, 14, 0));
        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 15, 0)));
        QVERIFY(c.lines.value(0).amount < 0);
        PostingResult r = c.close(kStaff, QString(), at(25, 15, 0));
        QCOMPARE(r.reason, int(BoothCheckout::BillOutOfRange));
        QCOMPARE(r.message, QStringLiteral("包廂計時金額小於 0,請先修正〔包廂設定〕的計費,無法結帳!"));

        // Two items, each at the largest 64-bit amount, cannot be added without overflow. The
        // amount due is then shown as 0 instead of a wrapped figure, and the close refuses it.
        startTimed(2, at(25, 10, 0));
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額) VALUES (2, '4710001', '紅茶', 2, ?, ?)"),
             {Money::whole(25).toColumn(), std::numeric_limits<qint64>::max()});
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額) VALUES (2, '4710001', '紅茶', 2, ?, ?)"),
             {Money::whole(25).toColumn(), std::numeric_limits<qint64>::max()});
        QVERIFY(c.load(2, at(25, 11, 0)));
        QCOMPARE(c.due, qint64(0));
        r = c.close(kStaff, QString(), at(25, 11, 0));
        QCOMPARE(r.reason, int(BoothCheckout::BillOutOfRange));
        QCOMPARE(r.message, QStringLiteral("〔應收〕合計金額超出範圍 (最多 99999999),無法結帳!"));

        // Without the oversized items booth 2 has an ordinary bill again, so the next refusal can
        // only come from the amount paid.
        exec(QStringLiteral("DELETE FROM 點餐暫存"));
        QVERIFY(c.load(2, at(25, 11, 0)));
        r = c.close(kStaff, QStringLiteral("-50"), at(25, 11, 0));
        // -50 does parse as a number but shares the reason code with text such as "abc"; only the
        // message tells the two apart.
        QCOMPARE(r.reason, int(BoothCheckout::PaidNotANumber));
        QCOMPARE(r.message, QStringLiteral("〔實收〕必須介於 0 至 99999999.99"));
        QVERIFY(c.receipt(QString(), QStringLiteral("-50"), at(25, 11, 0)).result.refused());

        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(boothState(2), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費明細記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710001'")), 5);
    }

    // A price the bill needs left null in its row is never read as 0: the
    // bill is shown, and 結帳 refuses naming the row; nothing is written.
    void aPriceNotStoredIsRefused_data()
    {
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("nulled");
        QTest::addColumn<QString>("refusal");
        // The message names the weekday row in use, 二, because the 25th is a Tuesday.
        QTest::newRow("timed, 計時元") << false << "計時元" << "在〔包廂設定〕中,〔星期 =二〕的〔計時元〕未設定(空白),無法結帳!";
        QTest::newRow("package, 小時元") << true << "小時元" << "在〔包廂設定〕中,〔星期 =二〕的〔小時元〕未設定(空白),無法結帳!";
        // A timed session never uses the package price, so its being empty must not block the
        // close. The empty refusal text stands for a close that succeeds.
        QTest::newRow("timed, 小時元 not needed") << false << "小時元" << QString();
    }
    void aPriceNotStoredIsRefused()
    {
        QFETCH(bool, package);
        QFETCH(QString, nulled);
        QFETCH(QString, refusal);
        if (package)
            startPackage(1, QStringLiteral("M001"), 2, 1, at(25, 14, 0));
        else
            startTimed(1, at(25, 14, 0));
        // Emptied once the session ran (a start refuses such a row).
        exec(QStringLiteral("UPDATE 包廂計費設定 SET %1 = NULL WHERE 序號 = 1").arg(nulled));
        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 15, 0)));
        const PostingResult r = c.close(kStaff, QString(), at(25, 15, 0));
        if (refusal.isEmpty()) {
            QVERIFY2(r, qPrintable(r.message));
            return;
        }
        QCOMPARE(r.reason, int(BoothCheckout::BillOutOfRange));
        QCOMPARE(r.message, refusal);
        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費明細記錄")), 0);
    }

    // A surcharge tier of a minimum-spend row (or a package's price) left
    // empty in an old row: 結帳 of a session already running refuses naming
    // the row, and a new session is refused at its start, not hours later.
    void anEmptyTierPriceIsRefusedAtCheckoutAndAtTheStart_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("nulled");
        QTest::newRow("第1層加收") << "0" << false << "第1層加收";
        QTest::newRow("第2層加收") << "0" << false << "第2層加收";
        QTest::newRow("最低消費元") << "0" << false << "最低消費元";
        QTest::newRow("a package's 小時元") << "1" << true << "小時元";
    }
    void anEmptyTierPriceIsRefusedAtCheckoutAndAtTheStart()
    {
        QFETCH(QString, way);
        QFETCH(bool, package);
        QFETCH(QString, nulled);
        // There is no WHERE, so the rows of booths 1 and 2 change on every weekday. Booth 2 needs
        // this for the start tried at the end.
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 計費方式 = ?, 最低消費時 = 1, 最低消費元 = 8000, 第1層每超過分鐘 = 20, "
                            "第1層加收 = 1000, 第2層每超過分鐘 = 60, 第2層加收 = 3000"),
             {way});
        if (package)
            startPackage(1, QString(), 1, 1, at(25, 14, 0));
        else
            startTimed(1, at(25, 14, 0));
        // Emptied only after the session has begun, since a start would refuse the row. The column
        // name is put in with arg() because SQL parameters can stand only for values.
        exec(QStringLiteral("UPDATE 包廂計費設定 SET %1 = NULL").arg(nulled));  // an old row, or one changed meanwhile

        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 15, 40)));  // 100 minutes on a minimum of 60
        const PostingResult closed = c.close(kStaff, QString(), at(25, 15, 40));
        QCOMPARE(closed.reason, int(BoothCheckout::BillOutOfRange));
        QCOMPARE(closed.message,
                 QStringLiteral("在〔包廂設定〕中,〔星期 =二〕的〔%1〕未設定(空白),無法結帳!").arg(nulled));
        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);

        // Booth 2 is free and has the same emptied column, so the unset price is the only thing
        // that can stop this start. The message differs from the checkout's only in its ending.
        const PostingResult started = BoothSessions::start(
            2, {false, {}, package ? BoothSessions::Mode::Package : BoothSessions::Mode::Timed, 1, 1}, at(25, 16, 0));
        QCOMPARE(started.reason, int(BoothSessions::UnsetPrice));
        QCOMPARE(started.message,
                 QStringLiteral("在〔包廂設定〕中,〔星期 =二〕的〔%1〕未設定(空白),無法開始消費!").arg(nulled));
        QCOMPARE(boothState(2), QStringLiteral("0"));
    }

    // An overnight row without its 費用 starts no overnight stay.
    void anOvernightRowWithoutItsFeeStartsNothing()
    {
        exec(QStringLiteral("INSERT INTO 包廂過夜設定 (人數, 小時, 費用, 強制) VALUES (1, 8, NULL, 0)"));
        const PostingResult r = BoothSessions::start(1, {false, {}, BoothSessions::Mode::Overnight, 1, 1}, at(25, 23, 0));
        QCOMPARE(r.reason, int(BoothSessions::UnsetPrice));
        QCOMPARE(r.message, QStringLiteral("在〔包廂過夜設定〕中,〔人數 =1〕的〔費用〕未設定(空白),無法開始消費!"));
        QCOMPARE(boothState(1), QStringLiteral("0"));
        // Once the fee is filled in, the same start goes through. This shows that the NULL alone
        // caused the refusal and that the refused attempt left the booth free.
        exec(QStringLiteral("UPDATE 包廂過夜設定 SET 費用 = 50000"));
        QVERIFY(BoothSessions::start(1, {false, {}, BoothSessions::Mode::Overnight, 1, 1}, at(25, 23, 0)));
    }

    // Booths past the shop's count (no tile shows them) are refused with
    // that reason, and nothing is written.
    void aBoothPastTheCountIsNotStarted_data()
    {
        QTest::addColumn<qint64>("serial");
        // The explicit qint64 is needed because QtTest requires the type of each value to match
        // its column exactly; a plain int would stop the test.
        QTest::newRow("the count itself") << qint64(3);
        QTest::newRow("booth 40") << qint64(40);
        QTest::newRow("below 0") << qint64(-1);
        QTest::newRow("past the rows") << qint64(1000);
    }
    void aBoothPastTheCountIsNotStarted()
    {
        QFETCH(qint64, serial);
        const PostingResult r = BoothSessions::start(serial, {false, {}, BoothSessions::Mode::Timed, 1, 1}, at(25, 10, 0));
        QCOMPARE(r.reason, int(BoothSessions::NoSuchBooth));
        QCOMPARE(r.message, BoothSessions::noSuchBoothMessage(serial));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂設定 WHERE 狀態 <> '0'")), 0);
    }

    // A statement failing after the header leaves nothing behind.
    void failureAfterTheHeaderLeavesNothing()
    {
        startPackage(1, QStringLiteral("M001"), 2, 2, at(25, 14, 0));
        order(1, QStringLiteral("4710001"), QStringLiteral("紅茶"), 2, 25);
        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 15, 0)));
        // Planted last, so that starting, ordering and loading still work. The close then fails
        // while moving the order, and the header and lines written before that must be rolled
        // back.
        RefusingTrigger::plant(QStringLiteral("點餐記錄"), QStringLiteral("INSERT"));
        const PostingResult r = c.close(kStaff, QString(), at(25, 15, 0));
        // A database error counts as failed, unlike the refusals by rule elsewhere in this class.
        QVERIFY(r.failed());
        QCOMPARE(boothState(1), QStringLiteral("1"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費明細記錄")), 0);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 1);
        QCOMPARE(count(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = '4710001'")), 5);
    }

    // Another station closes the booth while this one does: one bill.
    void twoStationsCloseOneBooth()
    {
        startTimed(1, at(25, 10, 0));
        BoothCheckout c;
        QVERIFY(c.load(1, at(25, 11, 0)));
        PostingResult mine;
        OtherStation other;
        // The other station frees the booth and writes its bill in one transaction while this
        // close is under way. The close must find the booth no longer in use instead of trusting
        // what load() saw.
        other.run({{QStringLiteral("UPDATE 包廂設定 SET 狀態 = '0', 開始 = '' WHERE 序號 = 1 AND 狀態 = '1'"), {}},
                   {QStringLiteral("INSERT INTO 包廂消費記錄 (序號, 日期, 編號, 金額) VALUES (1, '2017-04-25', 1, 80)"), {}}},
                  [&] { mine = c.close(kStaff, QString(), at(25, 11, 0)); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(mine.reason, int(BoothCheckout::NotInUse));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 1);
        // The other station stored only a header, so a line found here could only have come from
        // the refused close.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費明細記錄")), 0);
    }

    void receiptLines_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QStringList>("tail");
        // The amount paid and the change are printed only when they say something: 100 against 80
        // gives 20 back, while the exact sum or an empty box leaves just the amount due.
        QTest::newRow("change") << "100" << QStringList{"應收：80 元", "實收：100 元", "找零：20 元"};
        QTest::newRow("exact: no 實收 or 找零") << "80" << QStringList{"應收：80 元"};
        QTest::newRow("nothing typed") << "" << QStringList{"應收：80 元"};
    }
    void receiptLines()
    {
        QFETCH(QString, paid);
        QFETCH(QStringList, tail);
        startTimed(2, at(25, 10, 0));
        BoothCheckout c;
        QVERIFY(c.load(2, at(25, 11, 0)));
        // The receipt is printed from the loaded bill without closing it, so the booth stays in
        // use and no number is taken from the bills.
        const BoothCheckout::Receipt first = c.receipt(QStringLiteral("#2 編號：000 名稱：一般包廂"), paid, at(25, 11, 0));
        QVERIFY(first.result);
        const QStringList expected = QStringList{QStringLiteral("流水：00001")}
            + QStringList{QStringLiteral("#2 編號：000 名稱：一般包廂"), QStringLiteral("1.二:計,日內,60分,80元,1人：80 元"),
                          QStringLiteral("2.合計：80 元"), QString(20, QChar(0xFF3F))}
            + tail;
        QCOMPARE(first.lines.first(), expected.first());
        QCOMPARE(first.lines.mid(1, 1).first().left(3), QStringLiteral("日期："));
        // The booth title sits at index 8, after the receipt's head. Adding or removing a line in
        // the head shifts this position.
        QCOMPARE(first.lines.mid(8), expected.mid(1));
        // Each print takes the next serial; nothing is recorded.
        QCOMPARE(c.receipt(QString(), paid, at(25, 11, 0)).lines.first(), QStringLiteral("流水：00002"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 包廂消費記錄")), 0);
    }
};

QTEST_GUILESS_MAIN(TestBoothCheckout)
#include "tstdb_boothcheckout.moc"
