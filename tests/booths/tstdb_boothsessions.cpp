// The booth sessions on both backends: a start (member or walk-in, timed,
// package, overnight with its start rule), hours and people, a move with its
// order, and the food and goods order; each write lands only on a booth still
// as the dialog found it, also with a second station at work at the same time.
#include "TestShop.h"
#include "OtherStation.h"
#include "ShopRows.h"

#include "booths/BoothFoodOrder.h"
#include "booths/BoothSessions.h"
#include "booths/UserCHSMod.h"

#include <QtTest>

using namespace ShopRows;
using namespace BoothSessions;

namespace {

// Monday 2017-04-24.
QDateTime at(int day, int h, int m, int s) { return QDateTime(QDate(2017, 4, day), QTime(h, m, s)); }

// Reads the booth straight from the table and joins eight columns with bars, so one comparison
// covers the whole session. The order is start, deadline, people, state, card, mode, note,
// reminder; a timed start at ten for two reads "04-24-2017 10:00:00||2|1||0||0". Expected strings
// in the tests depend on this column order.
QString boothRow(qint64 serial)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 開始, 包時, 人數, 狀態, 卡號, 方式, 備註, 提醒 FROM 包廂設定 WHERE 序號 = ?"), {serial});
    QStringList cells;
    for (int i = 0; i < rs.fieldCount(); ++i)
        cells << rs.value(i).toString();
    return cells.join(QLatin1Char('|'));
}
// What boothRow gives for a booth without a session: people, state, mode and reminder are 0 and
// the text columns are empty. Refusal tests compare with it to show that nothing was written, and
// the move test to show that the source booth was emptied.
const QString kNewBooth = QStringLiteral("||0|0||0||0");

// A second station's statement run on its own connection in a transaction it
// keeps open a while, so this station's write meets it.

}  // namespace

// Each test function seeds a shop through init, calls the booth functions with a fixed clock from
// at(), then reads the tables back. In the rows checked here state 0 is free, 1 in use, 2 cleaning
// and 3 reserved, while mode 0 is timed, 1 package and 2 overnight. Tests with a second station
// pass their write to OtherStation::run as a callback.
class TestBoothSessions : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

    // Adds the price row of one booth for one weekday. The way decides whether packages are sold:
    // open() allows them with '1' and startNeedsTodaysTariff shows them refused with '0'. The
    // remind value ends up in the booth row of a package start.
    void tariff(qint64 serial, const QString &weekday, const QString &way, qint64 remind)
    {
        // Priced for either way, so a start is never refused for a price left empty.
        exec(QStringLiteral("INSERT INTO 包廂計費設定 (序號, 星期, 計費方式, 最低消費元, 計時分鐘, 計時元, 提醒) "
                            "VALUES (?, ?, ?, 8000, 30, 4000, ?)"),
             {serial, weekday, way, remind});
    }
    // Adds a sellable item. The price is in hundredths, so 3500 shows as 35 and 2550 as 25.5 in
    // the scan messages; the kind is what the meal categories are matched against.
    void item(const QString &code, const QString &name, const QString &kind, qint64 priceHundredths)
    {
        exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 類別, 定價) VALUES (?, ?, ?, ?)"),
             {code, name, kind, priceHundredths});
    }

private slots:
    // QtTest runs this before each test function and again for each data row, so rows of a data
    // table cannot see one another's writes.
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The booth rows have to exist first, because the tests and the session functions update
        // them by serial.
        QVERIFY(UserCHSMod::EnsureBoothRows());
        // Booths 1 to 3 get a tariff for all seven weekdays, 21 rows in total. Booth 0 gets none
        // and serves below just as an occupied move target.
        for (const char *day : {"日", "一", "二", "三", "四", "五", "六"})
            for (qint64 booth : {1, 2, 3})
                tariff(booth, QString::fromUtf8(day), QStringLiteral("1"), 10);
        // The two overnight rows differ on purpose: two people get 8 hours with the 23:00 start
        // rule enforced, four people get 6 hours with the rule off. Three people have no row,
        // which overnightWithoutATariffRowIsRefused relies on.
        exec(QStringLiteral("INSERT INTO 包廂過夜設定 (人數, 小時, 費用, 強制, 時間, 提醒) VALUES (2, 8, 50000, 1, '23:00:00', 15)"));
        exec(QStringLiteral("INSERT INTO 包廂過夜設定 (人數, 小時, 費用, 強制, 時間, 提醒) VALUES (4, 6, 60000, 0, '23:00:00', 0)"));
    }
    // Drops the shop after each run, so the next init starts from a new one.
    void cleanup() { shop.reset(); }

    // ---- the start ------------------------------------------------------------

    void packageDeadlineRollsOverTheDate()
    {
        const Opening o = open(1, QDate(2017, 4, 24));
        QVERIFY(o.tariffFound);
        QVERIFY(o.packageAllowed);
        QCOMPARE(o.weekday, QStringLiteral("一"));
        UserCHSMod::BoothSession s;
        // The braces hold, in order: member use, member card, mode, hours, people. The last
        // argument receives the session as it was stored.
        const PostingResult r = start(1, {false, {}, Mode::Package, 4, 2}, at(24, 22, 30, 15), &s);
        QVERIFY2(r, qPrintable(r.message));
        // 22:30:15 plus 4 hours passes midnight and gives 02:30:15 on the 25th, seconds kept. The
        // two columns use different date formats, month first for the start and year first for the
        // deadline, so text from one cannot be compared with the other. The 10 at the end comes
        // from the tariff row.
        QCOMPARE(boothRow(1), QStringLiteral("04-24-2017 22:30:15|2017-04-25 02:30:15|2|1||1||10"));
        QCOMPARE(s.deadline, QStringLiteral("2017-04-25 02:30:15"));
        QCOMPARE(s.remindMinutes, 10);
    }

    void startNeedsTodaysTariff()
    {
        // Two separate gaps: Sunday loses its row altogether, while Monday keeps its row but is
        // switched to the way without packages. The 23rd is the Sunday and the 24th the Monday
        // used below.
        exec(QStringLiteral("DELETE FROM 包廂計費設定 WHERE 序號 = 1 AND 星期 = '日'"));
        exec(QStringLiteral("UPDATE 包廂計費設定 SET 計費方式 = '0' WHERE 序號 = 1 AND 星期 = '一'"));
        const Opening sunday = open(1, QDate(2017, 4, 23));
        QVERIFY(!sunday.tariffFound);
        QCOMPARE(sunday.refusal, QStringLiteral("{包廂設定}中沒有星期日的計費設定!"));
        // start() looks the tariff up itself and does not depend on the caller having looked at
        // open() first; both give the same text.
        const PostingResult none = start(1, {false, {}, Mode::Timed, 1, 1}, at(23, 10, 0, 0));
        QCOMPARE(none.reason, int(NoTariff));
        QCOMPARE(none.message, sunday.refusal);
        // Minimum spend: no package, timed and overnight still sold.
        QVERIFY(!open(1, QDate(2017, 4, 24)).packageAllowed);
        QCOMPARE(start(1, {false, {}, Mode::Package, 2, 1}, at(24, 10, 0, 0)).reason, int(NoPackage));
        QCOMPARE(boothRow(1), kNewBooth);
        QVERIFY(start(1, {false, {}, Mode::Timed, 2, 1}, at(24, 10, 0, 0)));
        // A timed session has no deadline, and its reminder is stored as 0 although the Monday
        // tariff says 10.
        QCOMPARE(boothRow(1), QStringLiteral("04-24-2017 10:00:00||1|1||0||0"));
    }

    // 強制 with 時間 23:00:00: the limit is that time of the current day.
    void overnightAgainstTodaysLimit_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<QString>("deadline");
        // The limit is inclusive: one second before 23:00:00 is refused, the exact second passes.
        // At 00:30 on the 25th the limit is 23:00 of the 25th, so that start is refused too.
        QTest::newRow("22:59:59") << at(24, 22, 59, 59) << false << "";
        QTest::newRow("23:00:00") << at(24, 23, 0, 0) << true << "2017-04-25 07:00:00";
        QTest::newRow("00:30 next morning") << at(25, 0, 30, 0) << false << "";
    }
    void overnightAgainstTodaysLimit()
    {
        QFETCH(QDateTime, now);
        QFETCH(bool, allowed);
        QFETCH(QString, deadline);
        // The hours argument of 1 has no effect on an overnight start. The length comes from the
        // row for two people: 23:00 plus 8 hours is 07:00 the next day.
        const PostingResult r = start(1, {false, {}, Mode::Overnight, 1, 2}, now);
        if (!allowed) {
            QCOMPARE(r.reason, int(TooEarly));
            QCOMPARE(r.message, QStringLiteral("{過夜}必須在時間:23:00:00(含)之後才能消費!"));
            QCOMPARE(boothRow(1), kNewBooth);
            return;
        }
        QVERIFY2(r, qPrintable(r.message));
        // The start time is written out because a single data row is allowed. Another allowed row
        // with a different clock would need its start as a column as well.
        QCOMPARE(boothRow(1), QStringLiteral("04-24-2017 23:00:00|") + deadline + QStringLiteral("|2|1||2||15"));
    }

    void overnightRuleOffOrWithoutTime()
    {
        // An empty or unreadable limit does not block the start, and a time without seconds is
        // still read as a limit. A rule that cannot be parsed therefore behaves like no rule.
        QVERIFY(overnightStartAllowed(at(24, 9, 0, 0), QString()));
        QVERIFY(overnightStartAllowed(at(24, 9, 0, 0), QStringLiteral("abc")));
        QVERIFY(!overnightStartAllowed(at(24, 22, 59, 0), QStringLiteral("23:00")));
        // 非強制: any hour.
        QVERIFY(start(1, {false, {}, Mode::Overnight, 1, 4}, at(24, 9, 0, 0)));
        // 9:00 plus the 6 hours of the row for four people gives 15:00 on the same day, with that
        // row's reminder of 0.
        QCOMPARE(boothRow(1), QStringLiteral("04-24-2017 09:00:00|2017-04-24 15:00:00|4|1||2||0"));
    }

    // No overnight row for the people count: refused, not billed at 0.
    void overnightWithoutATariffRowIsRefused()
    {
        // The lookup needs a row for the exact head count: three people do not fall back to the
        // row for two or four.
        QVERIFY(!overnightTariff(3));
        const PostingResult r = start(1, {false, {}, Mode::Overnight, 1, 3}, at(24, 23, 30, 0));
        QCOMPARE(r.reason, int(NoOvernightRow));
        QCOMPARE(r.message, QStringLiteral("{包廂過夜設定}尚未設定 人數:3,請先設定後;再執行消費{過夜}項!"));
        QCOMPARE(boothRow(1), kNewBooth);
        // With the row present but its hours NULL, no deadline can be worked out. That gets a
        // reason of its own, distinct from the missing row.
        exec(QStringLiteral("UPDATE 包廂過夜設定 SET 小時 = NULL WHERE 人數 = 4"));
        QCOMPARE(start(1, {false, {}, Mode::Overnight, 1, 4}, at(24, 23, 30, 0)).reason, int(OvernightHoursNotNumeric));
        QCOMPARE(boothRow(1), kNewBooth);
    }

    void badInputWritesNothing_data()
    {
        QTest::addColumn<bool>("memberUse");
        QTest::addColumn<int>("mode");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("people");
        QTest::addColumn<int>("reason");
        // The values lie just outside what a start accepts: 0 and 11 people, 0 and 49 hours. Hours
        // are tried with mode 1, since the package is the mode whose deadline is built from them.
        QTest::newRow("no people") << false << 0 << qint64(1) << qint64(0) << int(BadPeople);
        QTest::newRow("eleven people") << false << 0 << qint64(1) << qint64(11) << int(BadPeople);
        QTest::newRow("no hours") << false << 1 << qint64(0) << qint64(1) << int(BadHours);
        QTest::newRow("49 hours") << false << 1 << qint64(49) << qint64(1) << int(BadHours);
        QTest::newRow("member not found") << true << 0 << qint64(1) << qint64(1) << int(NoMember);
    }
    void badInputWritesNothing()
    {
        QFETCH(bool, memberUse);
        QFETCH(int, mode);
        QFETCH(qint64, hours);
        QFETCH(qint64, people);
        QFETCH(int, reason);
        // The card is left empty in all rows, so the member row fails because member use is on
        // without a card to go with it.
        const PostingResult r = start(1, {memberUse, {}, Mode(mode), hours, people}, at(24, 10, 0, 0));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, reason);
        if (reason == NoMember)
            QCOMPARE(r.message, QStringLiteral("當選會員登入,必須先登入!"));
        // Checked after the reason, because a refusal that had already touched the booth would
        // still return the right code.
        QCOMPARE(boothRow(1), kNewBooth);
    }

    void memberFoundByAnyOfFiveColumns()
    {
        // The same text 0911 is the phone of one customer and the card of the other, so a search
        // has to return both and leave the choice to the caller.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 電話) VALUES ('V001', '王小明', '0911')"));
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 手機) VALUES ('0911', '李大同', '0922')"));
        // The key is cleaned before the search: outer blanks and the quote inside are removed, so
        // " 09'11 " becomes 0911.
        QCOMPARE(memberKey(QStringLiteral(" 09'11 ")), QStringLiteral("0911"));
        const QList<Member> both = findMembers(QStringLiteral("0911"));
        QCOMPARE(both.size(), 2);
        QCOMPARE(both.at(0).card, QStringLiteral("V001"));
        QCOMPARE(both.at(1).card, QStringLiteral("0911"));
        QCOMPARE(findMembers(QStringLiteral("王小明")).size(), 1);
        // Matches are on the whole value, so the surname alone finds nobody. An empty key finds
        // nobody either, rather than the customers whose phone or mobile was left blank.
        QVERIFY(findMembers(QStringLiteral("王")).isEmpty());
        QVERIFY(findMembers(QString()).isEmpty());
        QCOMPARE(memberMissingMessage(QStringLiteral("X")), QStringLiteral("輸入會員值:X 不存在,請重新輸入!!"));
        // start() takes the text as a card number. The booth stores 0911, not V001, although
        // findMembers lists V001 first for the same text.
        QVERIFY(start(1, {true, QStringLiteral("0911"), Mode::Timed, 1, 2}, at(24, 10, 0, 0)));
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 包廂設定 WHERE 序號 = 1")).toString(), QStringLiteral("0911"));
        // A booth in use is not started again.
        const PostingResult again = start(1, {false, {}, Mode::Timed, 1, 2}, at(24, 10, 0, 0));
        QCOMPARE(again.reason, int(NotFree));
        QCOMPARE(again.message, QStringLiteral("目前包廂狀態不是{空包廂},已無法使用!"));
    }

    // Two stations start one booth at once: one session, the later told so.
    void twoStationsStartOneBooth()
    {
        OtherStation other;
        PostingResult mine;
        // The callback just stores the result and the checks follow after run(). A QVERIFY inside
        // the lambda would return from the lambda alone and let the test go on.
        other.run(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 卡號 = 'THEIRS', 人數 = 3 WHERE 序號 = 1 AND 狀態 = '0'"), {},
                  [&] { mine = start(1, {false, {}, Mode::Timed, 1, 2}, at(24, 10, 0, 0)); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        // One row changed shows that the other station really took the free booth; without this
        // the refusal below could have a different cause.
        QCOMPARE(other.rows, 1);
        QVERIFY2(mine.refused(), qPrintable(mine.message));
        QCOMPARE(mine.reason, int(NotFree));
        // The row holds the other station's values alone. Its start is empty because that
        // statement does not set one, so a start time here would mean this station had written
        // too.
        QCOMPARE(boothRow(1), QStringLiteral("||3|1|THEIRS|0||0"));
    }

    // ---- hours and people -----------------------------------------------------

    void hoursMoveTheStoredDeadline_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("expected");  // empty: refused
        QTest::addColumn<int>("reason");
        const QString six = QStringLiteral("2017-04-24 18:00:00");
        // Hours are added to the stored deadline, not to the clock. 18:00 less 3 hours is 15:00,
        // which is accepted up to and including 15:00:00 and refused one second later.
        QTest::newRow("-3 a second before") << six << qint64(-3) << at(24, 14, 59, 59) << "2017-04-24 15:00:00" << 0;
        QTest::newRow("-3 equal to now") << six << qint64(-3) << at(24, 15, 0, 0) << "2017-04-24 15:00:00" << 0;
        QTest::newRow("-3 a second late") << six << qint64(-3) << at(24, 15, 0, 1) << "" << int(BeforeNow);
        // 22:30:15 plus 2 hours gives 00:30:15 on the next day; the clock at 20:00 plays no part
        // except as the lower limit.
        QTest::newRow("+2 over midnight") << QStringLiteral("2017-04-24 22:30:15") << qint64(2) << at(24, 20, 0, 0)
                                          << "2017-04-25 00:30:15" << 0;
        // A timed session has no deadline to move, so the change is refused instead of giving it
        // one. A step of 0 is out of range just like one of 49.
        QTest::newRow("timed session") << QString() << qint64(1) << at(24, 10, 0, 0) << "" << int(NoDeadline);
        QTest::newRow("49 hours") << six << qint64(49) << at(24, 10, 0, 0) << "" << int(OutOfRange);
        QTest::newRow("no hours") << six << qint64(0) << at(24, 10, 0, 0) << "" << int(OutOfRange);
    }
    void hoursMoveTheStoredDeadline()
    {
        QFETCH(QString, stored);
        QFETCH(qint64, hours);
        QFETCH(QDateTime, now);
        QFETCH(QString, expected);
        QFETCH(int, reason);
        // Puts the booth in use without going through start(), so that the deadline can be any
        // text the row asks for, including none. The start stays empty and is read back below,
        // because changeHours needs it to recognise the session.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 方式 = '1', 包時 = ? WHERE 序號 = 1"), {stored});
        QString moved;
        const PostingResult r = changeHours(1, UserCHSMod::ReadBooth(1)->start, hours, now, &moved);
        // An empty expected value marks a refusal. The reason is compared in this branch alone, so
        // the 0 in the accepted rows is a filler.
        if (expected.isEmpty()) {
            QCOMPARE(r.reason, reason);
            QCOMPARE(value(QStringLiteral("SELECT 包時 FROM 包廂設定 WHERE 序號 = 1")).toString(), stored);
            if (reason == BeforeNow)
                QCOMPARE(r.message, QStringLiteral("調整時數的時間,不可小於現在時間!!\n請重新調整!"));
            return;
        }
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(moved, expected);
        QCOMPARE(value(QStringLiteral("SELECT 包時 FROM 包廂設定 WHERE 序號 = 1")).toString(), expected);
    }

    void peopleAtLeastOne()
    {
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 人數 = 3 WHERE 序號 = 1"));
        QCOMPARE(UserCHSMod::ReadBooth(1)->people, QStringLiteral("3"));
        // The step is added to the text read from the booth, and empty text counts as 0: "3" and 1
        // give 4, empty and 2 give 2.
        QCOMPARE(changedPeople(QStringLiteral("3"), 1), 4);
        QCOMPARE(changedPeople(QString(), 2), 2);
        // The empty start matches because the booth was put in use without one. 3 less 3 is 0 and
        // is refused, 3 less 2 is 1 and is the lowest count that passes.
        const PostingResult none = changePeople(1, QString(), -3);
        QCOMPARE(none.reason, int(TooFewPeople));
        QCOMPARE(none.message, QStringLiteral("已使用包廂人數不得小於1人,請重新調整!"));
        // A step of 11 is out of range although the sum would be valid arithmetic, while 10 passes
        // below. The limit is on the step and not on the result: 1 plus 10 stores 11 people, a
        // number that start() itself refuses.
        QCOMPARE(changePeople(1, QString(), 11).reason, int(OutOfRange));
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂設定 WHERE 序號 = 1")), 3);
        qint64 people = 0;
        const PostingResult two = changePeople(1, QString(), -2, &people);
        QVERIFY2(two, qPrintable(two.message));
        QCOMPARE(people, 1);
        QVERIFY(changePeople(1, QString(), 10, &people));
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂設定 WHERE 序號 = 1")), 11);
        // A booth no longer in use: the change does not land.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '0' WHERE 序號 = 1"));
        // The start is still the same empty text here, so it is the state that refuses the change;
        // both have to fit.
        QVERIFY(changePeople(1, QString(), 1).refused());
    }

    // A dialog left open while another station checks the booth out and starts
    // a new group: its save, landing while the other station's transaction is
    // still open, is refused naming the booth, and the new group keeps its row
    // and its (empty) order.
    void staleDialogWritesNothing_data()
    {
        QTest::addColumn<QString>("edit");
        for (const char *edit : {"hours", "people", "order", "clear order"})
            QTest::newRow(edit) << QString::fromLatin1(edit);
    }
    void staleDialogWritesNothing()
    {
        QFETCH(QString, edit);
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        QVERIFY(start(1, {false, {}, Mode::Package, 3, 2}, at(24, 10, 0, 0)));
        // The booth as the dialog saw it, read before the other station changes it. Its start,
        // 10:00:00, is what the later writes are matched against.
        const UserCHSMod::BoothShown shown = *UserCHSMod::ReadBooth(1);
        BoothFoodOrder order;
        // The order is loaded while the first group is still in the booth. Loading it after the
        // change would tie it to the new session, and the test would prove nothing.
        order.load(1, QStringLiteral("飲料"));
        order.scanIn(QStringLiteral("D001"));
        // Clearing needs stored lines; without them clearStored answers that there is no order,
        // and the check on the booth would not be reached.
        if (edit == QStringLiteral("clear order"))
            QVERIFY(order.confirm());
        exec(QStringLiteral("DELETE FROM 點餐暫存"));  // the checkout took the order away

        OtherStation other;
        PostingResult mine;
        // The booth stays in use, state 1, and gets a new start of 11:00. A check on the state
        // alone would let the old dialog write into the new group's session; the differing start
        // is what stops it.
        other.run(QStringLiteral("UPDATE 包廂設定 SET 開始 = '04-24-2017 11:00:00', 包時 = '2017-04-24 12:00:00', 人數 = 5 "
                                 "WHERE 序號 = 1"),
                  {}, [&] {
                      if (edit == QStringLiteral("hours"))
                          mine = changeHours(1, shown.start, 3, at(24, 10, 30, 0));
                      else if (edit == QStringLiteral("people"))
                          mine = changePeople(1, shown.start, 2);
                      else if (edit == QStringLiteral("order")) {
                          mine = order.confirm();
                      } else {
                          // A line of the new group's order. Deleting by booth serial without
                          // checking the session would take it away, so it has to be there still
                          // at the end.
                          exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 數量) VALUES (1, 'NEW', 1)"));
                          mine = order.clearStored();
                      }
                  });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(mine.reason, int(UserCHSMod::BoothChanged));
        // The message numbers booths from 1 with three digits, so serial 1 reads 002.
        QCOMPARE(mine.message, QStringLiteral("包廂 002 一般包廂 已被其他工作站變更,請重新讀取"));
        // Start, deadline and people are the other station's. Mode 1 and reminder 10 remain from
        // the first start, since its statement leaves them alone.
        QCOMPARE(boothRow(1), QStringLiteral("04-24-2017 11:00:00|2017-04-24 12:00:00|5|1||1||10"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 條碼 = 'D001'")), 0);
        if (edit == QStringLiteral("clear order"))
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 條碼 = 'NEW'")), 1);
    }

    // Two stations step one session at once: both steps are kept, and the
    // dialog is told the value stored, not the one it previewed.
    void stepsFromTwoStationsBothCount()
    {
        QVERIFY(start(1, {false, {}, Mode::Package, 3, 2}, at(24, 10, 0, 0)));
        const UserCHSMod::BoothShown shown = *UserCHSMod::ReadBooth(1);
        QCOMPARE(shown.deadline, QStringLiteral("2017-04-24 13:00:00"));
        OtherStation other;
        qint64 people = 0;
        QString deadline;
        PostingResult mine;
        // Neither statement touches the start, so the session is still the one the dialog showed
        // and the steps may land. The dialog would have previewed 3 people and 14:00.
        other.run({{QStringLiteral("UPDATE 包廂設定 SET 人數 = 人數 + 1 WHERE 序號 = 1"), {}},
                   {QStringLiteral("UPDATE 包廂設定 SET 包時 = '2017-04-24 16:00:00' WHERE 序號 = 1"), {}}},
                  [&] {
                      mine = changePeople(1, shown.start, 1, &people);
                      if (mine)
                          mine = changeHours(1, shown.start, 1, at(24, 10, 30, 0), &deadline);
                  });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QVERIFY2(mine, qPrintable(mine.message));
        // 2 people plus one from the other station plus one from here is 4, and the deadline of
        // 16:00 set there plus 1 hour is 17:00. A write based on the values shown would have
        // stored 3 and 14:00 and lost the other station's changes.
        QCOMPARE(people, 4);
        QCOMPARE(deadline, QStringLiteral("2017-04-24 17:00:00"));
        QCOMPARE(count(QStringLiteral("SELECT 人數 FROM 包廂設定 WHERE 序號 = 1")), 4);
        QCOMPARE(value(QStringLiteral("SELECT 包時 FROM 包廂設定 WHERE 序號 = 1")).toString(),
                 QStringLiteral("2017-04-24 17:00:00"));
    }

    // The state dialog showed a free booth; another station reserved it
    // meanwhile: setting it to cleaning is refused and the reservation stays.
    void stateDialogKeepsAnotherStationsReservation()
    {
        // Read while the booth was free. The start is empty before and after the reservation, so
        // here the refusal cannot rest on the start as it does for running sessions; state and
        // note are what changed.
        const UserCHSMod::BoothShown shown = *UserCHSMod::ReadBooth(2);
        OtherStation other;
        PostingResult mine;
        other.run(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '3', 備註 = '王先生 19:00' WHERE 序號 = 2"), {},
                  [&] { mine = UserCHSMod::SetBoothState(2, 10, QStringLiteral("2"), {}, shown); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(mine.reason, int(UserCHSMod::BoothChanged));
        QCOMPARE(mine.message, QStringLiteral("包廂 003 一般包廂 已被其他工作站變更,請重新讀取"));
        QCOMPARE(boothRow(2), QStringLiteral("||0|3||0|王先生 19:00|0"));
        // Read again, the reservation can be changed.
        QVERIFY(UserCHSMod::SetBoothState(2, 10, QStringLiteral("2"), {}, *UserCHSMod::ReadBooth(2)));
        // With a fresh reading the change is accepted, and the empty note passed in replaces the
        // one of the reservation.
        QCOMPARE(boothRow(2), QStringLiteral("||0|2||0||0"));
    }

    // ---- the move ---------------------------------------------------------------

    void moveCarriesTheSessionAndItsOrder()
    {
        QVERIFY(start(1, {false, {}, Mode::Package, 3, 2}, at(24, 10, 0, 0)));
        // Gives the session a note, so that the comparison of whole rows below also shows the note
        // moving along and being cleared at the source.
        exec(QStringLiteral("UPDATE 包廂設定 SET 備註 = 'n' WHERE 序號 = 1"));
        const QString session = boothRow(1);
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        BoothFoodOrder order;
        order.load(1, QStringLiteral("飲料"));
        order.scanIn(QStringLiteral("2"));
        order.scanIn(QStringLiteral("D001"));
        QVERIFY(order.confirm());
        // Blocks booth 0 with the cleaning state, which leaves 2 and 3 as free targets on a board
        // of four.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '2' WHERE 序號 = 0"));

        // Booths on the board, free, not the one moving away.
        const QList<UserCHSMod::FreeBooth> free = UserCHSMod::ListFreeBooths(4, 1);
        QCOMPARE(free.size(), 2);
        QCOMPARE(free.at(0).serial, 2);
        QCOMPARE(free.at(1).serial, 3);
        // On a board of two there are serials 0 and 1: one is being cleaned, the other is the
        // booth moving away.
        QVERIFY(UserCHSMod::ListFreeBooths(2, 1).isEmpty());

        // Refusals leave both booths and the order as they were.
        QCOMPARE(UserCHSMod::MoveBoothSession(1, 0, 4).reason, int(UserCHSMod::TargetNotFree));
        QCOMPARE(UserCHSMod::MoveBoothSession(1, 5, 4).reason, int(UserCHSMod::TargetNotFree));
        QCOMPARE(UserCHSMod::MoveBoothSession(3, 2, 4).reason, int(UserCHSMod::SourceNotInUse));
        QCOMPARE(UserCHSMod::MoveBoothSession(1, 1, 4).reason, int(UserCHSMod::TargetNotFree));
        QCOMPARE(boothRow(1), session);
        QCOMPARE(boothRow(2), kNewBooth);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 序號 = 1")), 1);

        UserCHSMod::BoothTileRow moved;
        const PostingResult r = UserCHSMod::MoveBoothSession(1, 2, 4, &moved);
        QVERIFY2(r, qPrintable(r.message));
        QCOMPARE(boothRow(2), session);
        // The source goes back to the complete empty row, note and reminder included, and is free
        // for the next group.
        QCOMPARE(boothRow(1), kNewBooth);
        QCOMPARE(moved.serial, 2);
        QCOMPARE(QStringList({moved.people, moved.start, moved.end, moved.state, moved.remind, moved.mode}),
                 (QStringList{"2", "04-24-2017 10:00:00", "2017-04-24 13:00:00", "1", "10", "1"}));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 序號 = 1")), 0);
        // The order is looked up with the start of the moved session. Two at 35 make 70: the line
        // amount is in whole dollars, unlike the price stored in hundredths.
        const QList<UserCHSMod::FoodLine> carried = UserCHSMod::ListFoodOrder(2, moved.start);
        QCOMPARE(carried.size(), 1);
        QCOMPARE(carried.at(0).quantity, 2);
        QCOMPARE(carried.at(0).amount, 70);
    }

    // Another station starts the target booth while this one moves into it.
    void twoStationsMoveIntoOneBooth()
    {
        QVERIFY(start(1, {false, {}, Mode::Timed, 1, 2}, at(24, 10, 0, 0)));
        // The order line is written directly, with the price in hundredths and the amount in
        // dollars as a confirmed line has them.
        exec(QStringLiteral("INSERT INTO 點餐暫存 (序號, 條碼, 品名, 數量, 單價, 金額) VALUES (1, 'D001', '綠茶', 1, 3500, 35)"));
        const QString session = boothRow(1);
        OtherStation other;
        PostingResult mine;
        other.run(QStringLiteral("UPDATE 包廂設定 SET 狀態 = '1', 卡號 = 'THEIRS' WHERE 序號 = 2 AND 狀態 = '0'"), {},
                  [&] { mine = UserCHSMod::MoveBoothSession(1, 2, 4); });
        QVERIFY2(other.error.isEmpty(), qPrintable(other.error));
        QCOMPARE(other.rows, 1);
        QVERIFY2(mine.refused(), qPrintable(mine.message));
        QCOMPARE(mine.reason, int(UserCHSMod::TargetNotFree));
        // The move is all or nothing: when the target is lost, the source keeps its full session
        // and its order line, and the other station's card stays on the target.
        QCOMPARE(boothRow(1), session);
        QCOMPARE(value(QStringLiteral("SELECT 卡號 FROM 包廂設定 WHERE 序號 = 2")).toString(), QStringLiteral("THEIRS"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 序號 = 1")), 1);
    }

    // ---- the food and goods order ---------------------------------------------

    void mealCategories_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("two") << "飲料,零食" << QStringList{"飲料", "零食"};
        // The setting is split at commas without trimming. The leading blank belongs to the
        // category, and an item is matched with it: scanInAndOut sells S001, whose kind also
        // starts with a blank.
        QTest::newRow("blank kept") << "飲料, 零食" << QStringList{"飲料", " 零食"};
        QTest::newRow("one") << "飲料" << QStringList{"飲料"};
        // An empty setting still gives one entry, an empty one, so the list itself is not empty
        // when no category is set.
        QTest::newRow("empty") << "" << QStringList{""};
    }
    void mealCategories()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, entries);
        QCOMPARE(BoothFoodOrder::mealTypes(setting), entries);
    }

    void quantityEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("quantity");
        QTest::newRow("3") << "3" << "數量:3" << qint64(3);
        // Halves go to the even neighbour: 1.5 becomes 2 and 2.5 becomes 2 as well. The message
        // repeats what was typed, not the rounded quantity.
        QTest::newRow("1.5 to 2") << "1.5" << "數量:1.5" << qint64(2);
        QTest::newRow("2.5 to 2") << "2.5" << "數量:2.5" << qint64(2);
        QTest::newRow("zero") << "0" << "數量:0" << qint64(0);
        QTest::newRow("negative") << "-2" << "數量:-2" << qint64(-2);
        // Letters that are no number are reported as an input error and leave the quantity at 1.
        QTest::newRow("letters") << "ab" << "輸入錯誤,請重新輸入!" << qint64(1);
    }
    void quantityEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(qint64, quantity);
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        BoothFoodOrder order;
        order.load(1, QStringLiteral("飲料"));
        QCOMPARE(order.scanIn(typed), message);
        QCOMPARE(order.nextQuantity(), quantity);
        // A number sets the quantity for the next item and adds no line by itself.
        QVERIFY(order.newLines().isEmpty());
        order.scanIn(QStringLiteral("D001"));
        QCOMPARE(order.newLines().at(0).quantity, quantity);
        // Zero and negative quantities still make a line: 0 gives an amount of 0 and -2 gives -70.
        // Afterwards the quantity falls back to 1, so it applies to a single item.
        QCOMPARE(order.newLines().at(0).amount, 35 * quantity);
        QCOMPARE(order.nextQuantity(), 1);
    }

    // With 品餐類別 empty no item is a meal: the scan says that the setting
    // is empty and where to fill it (it read "無此條碼").
    void noMealCategorySet()
    {
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        BoothFoodOrder order;
        order.load(1, QString());
        QCOMPARE(order.scanIn(QStringLiteral("D001")),
                 QStringLiteral("D001〔綠茶〕的類別〔飲料〕不能點餐:品餐類別未設定;"
                                "請在〔參數設定〕的〔書庫品餐使用類別〕填入可點餐的類別(以逗號分開)."));
        // An unknown code keeps its own message even without categories, so the item is looked up
        // before its category is judged.
        QCOMPARE(order.scanIn(QStringLiteral("X999")), QStringLiteral("無此條碼:X999,請重新輸入!"));
        QVERIFY(order.newLines().isEmpty());
    }

    void scanInAndOut()
    {
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        item(QStringLiteral("S001"), QStringLiteral("洋芋片"), QStringLiteral(" 零食"), 2550);
        item(QStringLiteral("B001"), QStringLiteral("漫畫"), QStringLiteral("漫畫"), 10000);
        item(QStringLiteral("F001"), QStringLiteral("贈品"), QStringLiteral("飲料"), 0);
        BoothFoodOrder order;
        order.load(1, QStringLiteral("飲料, 零食"));
        QCOMPARE(order.scanOut(QStringLiteral("D001")), QString());  // nothing new: nothing shown
        QCOMPARE(order.scanIn(QStringLiteral("D001")), QStringLiteral("綠茶 1x35 = 35元"));
        // The unit price is shown with its fraction and the line amount is rounded to whole
        // dollars, 25.5 to 26. Totals add up the rounded amounts.
        QCOMPARE(order.scanIn(QStringLiteral("S001")), QStringLiteral("洋芋片 1x25.5 = 26元"));
        QCOMPARE(order.scanIn(QStringLiteral("D001")), QStringLiteral("綠茶 1x35 = 35元"));
        // A book, not a meal: said so, with the meal categories set.
        QCOMPARE(order.scanIn(QStringLiteral("B001")),
                 QStringLiteral("B001〔漫畫〕的類別〔漫畫〕不是品餐類別(飲料, 零食),不能點餐;可在〔參數設定〕的〔書庫品餐使用類別〕加入."));
        QCOMPARE(order.scanIn(QStringLiteral("3")), QStringLiteral("數量:3"));
        QCOMPARE(order.scanIn(QStringLiteral("X999")), QStringLiteral("無此條碼:X999,請重新輸入!"));
        QCOMPARE(order.nextQuantity(), 1);  // used up by the look-up that found nothing
        QCOMPARE(order.scanIn(QStringLiteral("F001")), QStringLiteral("贈品 1x0 = 0元"));
        // 35 + 26 + 35 + 0 = 96; the refused book and the unknown code added no line.
        QCOMPARE(order.newTotal(), 96);
        // Codes are compared by case when taking an item back, so d001 does not find D001.
        QCOMPARE(order.scanOut(QStringLiteral("d001")), QStringLiteral("無此條碼:d001,請重新輸入!"));
        QCOMPARE(order.scanOut(QStringLiteral("D001")), QStringLiteral("刷退 #編號:3  商品:綠茶 "));
        QCOMPARE(order.newLines().size(), 3);
        QCOMPARE(order.newLines().at(2).code, QStringLiteral("F001"));
        QCOMPARE(order.newTotal(), 61);
        QCOMPARE(BoothFoodOrder::totalText(order.newTotal()), QStringLiteral("合計:61元"));
        // Taking a stored item back: a negative line.
        order.scanIn(QStringLiteral("-1"));
        order.scanIn(QStringLiteral("D001"));
        // 61 less 35 is 26. The negative line is added to the new lines and does not look for an
        // earlier one to cancel.
        QCOMPARE(order.newTotal(), 26);
    }

    void confirmAndDeleteTheStoredOrder()
    {
        QVERIFY(start(1, {false, {}, Mode::Timed, 1, 1}, at(24, 10, 0, 0)));
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        BoothFoodOrder order;
        order.load(1, QStringLiteral("飲料"));
        QCOMPARE(order.storedCountText(), QString());
        // Confirming without new lines and deleting without stored ones are both refused, each
        // with its own message.
        QCOMPARE(order.confirm().message, QStringLiteral("沒有點餐,無法執行{確定點餐};請先刷入商品!"));
        QCOMPARE(order.clearStored().message, QStringLiteral("沒有點餐,無法執行{刪除點餐記錄};請先刷入商品!"));
        order.scanIn(QStringLiteral("D001"));
        order.scanIn(QStringLiteral("D001"));
        QVERIFY(order.confirm());
        // A second order window on the same booth: its confirm adds to what is stored and does not
        // replace it.
        BoothFoodOrder again;
        again.load(1, QStringLiteral("飲料"));
        again.scanIn(QStringLiteral("2"));
        again.scanIn(QStringLiteral("D001"));
        QVERIFY(again.confirm());
        BoothFoodOrder third;
        third.load(1, QStringLiteral("飲料"));
        // Two single scans and one of quantity 2 stay three lines, as the same code is not merged:
        // 35 + 35 + 70 = 140.
        QCOMPARE(third.storedLines().size(), 3);
        QCOMPARE(third.storedLines().at(2).quantity, 2);  // behind the earlier lines
        QCOMPARE(third.storedCountText(), QStringLiteral("已點餐:3項"));
        QCOMPARE(third.storedTotal(), 140);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存 WHERE 序號 = 1")), 3);
        QVERIFY(third.clearStored());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 0);
        // The object drops its own stored lines together with the table rows, so the window shows
        // 0 without loading again.
        QCOMPARE(third.storedTotal(), 0);
    }

    // The order window was opened on a booth in use; before 確定點餐 another
    // station checked it out (or it was set aside): the order is refused and
    // nothing is stored for a bill that will never see it.
    void noOrderForABoothNoLongerInUse_data()
    {
        QTest::addColumn<QString>("state");
        // The three states other than in use; an order may be stored for none of them.
        QTest::newRow("checked out elsewhere") << "0";
        QTest::newRow("set to 清潔中") << "2";
        QTest::newRow("set to 預約中") << "3";
    }
    void noOrderForABoothNoLongerInUse()
    {
        QFETCH(QString, state);
        QVERIFY(start(1, {false, {}, Mode::Timed, 1, 1}, at(24, 10, 0, 0)));
        item(QStringLiteral("D001"), QStringLiteral("綠茶"), QStringLiteral("飲料"), 3500);
        BoothFoodOrder order;
        order.load(1, QStringLiteral("飲料"));
        order.scanIn(QStringLiteral("D001"));
        // Changes the state and empties the start, after the order was loaded and an item scanned,
        // so confirm() has to check the booth at the moment of writing.
        exec(QStringLiteral("UPDATE 包廂設定 SET 狀態 = ?, 開始 = '' WHERE 序號 = 1"), {state});
        const PostingResult r = order.confirm();
        QCOMPARE(r.reason, int(UserCHSMod::BoothChanged));
        QCOMPARE(r.message, QStringLiteral("包廂 002 一般包廂 已被其他工作站變更,請重新讀取"));
        QCOMPARE(order.newLines().size(), 1);  // kept on screen, not stored
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 點餐暫存")), 0);
    }
};

// Supplies main() and runs the private slots as tests. As the Q_OBJECT class is declared in this
// .cpp, the moc include has to follow it, or the class's meta-object code is missing at link time.
QTEST_MAIN(TestBoothSessions)
#include "tstdb_boothsessions.moc"
