// The time clock's records: one open record per name, across a month end and
// from an earlier day; the clock records report built from them.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "db/QueryFacade.h"
#include "db/SchemaUpgrades.h"
#include "db/ShopDb.h"
#include "staff/ClockReport.h"
#include "staff/TimeClock.h"

#include <QtTest>

using namespace MSSQLMod;

namespace {
// The name most cases clock in under. It is not ASCII, so the bound SQL parameters and the refusal
// texts are also tried with Chinese characters.
const QString kName = QStringLiteral("王小明");

// Sets the program's clock to the given moment, seconds included. The text must match the pattern
// exactly, because QDateTime::fromString gives an invalid time for anything else.
void at(const QString &moment)
{
    Clock::set(QDateTime::fromString(moment, QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

// Counts the open rows of a name straight from the table, so TimeClock's answers are checked
// against what is stored. 記錄 is 1 while a stint is open and 0 once it is closed.
qint64 openRecords(const QString &name)
{
    return shopDb()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM 上下班 WHERE 姓名 = ? AND 記錄 = 1"), {name})
        .toLongLong();
}
}  // namespace

// Each case gets its own TestShop, moves the clock with at(), drives TimeClock, and reads the
// outcome back through monthRecords(), ClockReport or plain SQL. A slot ending in _data supplies
// the rows for the slot of the same name. Cases share no rows, so they can be run singly or in
// another order.
class TestTimeClock : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // Qt Test calls this before every test function and again for each data row, so even a
    // table-driven case starts with a freshly opened shop.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    // Runs after a failed case too, since a failing QVERIFY merely returns from the test function.
    // Without the clock reset, the moment set by at() would carry over into the next case.
    void cleanup()
    {
        Clock::reset();
        shop.reset();
    }

    // The heading ends with the length of the day's month, so both lengths of February are tried.
    // Month and day carry no leading zero: 1 February 2024 reads 2024年2月1日.
    void dayHeading_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("heading");
        QTest::newRow("April") << QDate(2017, 4, 24) << "2017年4月24日,本月共30天";
        QTest::newRow("leap February") << QDate(2024, 2, 1) << "2024年2月1日,本月共29天";
        QTest::newRow("February") << QDate(2023, 2, 28) << "2023年2月28日,本月共28天";
        QTest::newRow("December") << QDate(2023, 12, 31) << "2023年12月31日,本月共31天";
    }
    void dayHeading()
    {
        QFETCH(QDate, day);
        QFETCH(QString, heading);
        QCOMPARE(TimeClock::dayHeading(day), heading);
    }

    void aStintAcrossTheMonthEndBelongsToTheMonthItBegan()
    {
        at(QStringLiteral("2024-01-31 22:00:30"));
        QVERIFY(TimeClock::clockIn(kName).done());
        // The first of the next month: nothing listed, yet still clocked in.
        at(QStringLiteral("2024-02-01 06:15:10"));
        // monthRecords() goes by the day a stint began, so on 1 February the stint of 31 January
        // is not listed. isClockedIn() must not depend on that list, or a night shift could not be
        // clocked out after the month end.
        QCOMPARE(TimeClock::monthRecords(kName, Clock::today())->size(), 0);
        QCOMPARE(*TimeClock::isClockedIn(kName), true);
        QVERIFY(TimeClock::clockOut(kName).done());
        QCOMPARE(*TimeClock::isClockedIn(kName), false);

        // The date passed in picks its whole month: the 15th finds the record that began on the
        // 31st.
        const auto january = TimeClock::monthRecords(kName, QDate(2024, 1, 15));
        QCOMPARE(january->size(), 1);
        QCOMPARE(january->first().day, QDate(2024, 1, 31));
        // The clock-out keeps its real date in February even though the record counts for January.
        QCOMPARE(january->first().out, QDateTime(QDate(2024, 2, 1), QTime(6, 15, 10)));
        const auto lines = ClockReport::lines(kName, QDate(2024, 1, 1));
        QCOMPARE(lines->size(), 1);
        // Minutes are counted between clock minutes, with seconds cut off: 22:00 to 06:15 is 495.
        // The exact span is 8:14:40, which in full minutes would be 494.
        QCOMPARE(lines->first().minutes, 8 * 60 + 15);
        QCOMPARE(lines->first().in, QStringLiteral("2024-01-31 22:00:30"));
    }

    void aRecordLeftOpenOnAnEarlierDayIsClosedNow()
    {
        at(QStringLiteral("2024-03-04 09:00:00"));
        QVERIFY(TimeClock::clockIn(kName).done());
        at(QStringLiteral("2024-03-07 18:30:00"));
        // Still clocked in: no second record opens.
        const PostingResult again = TimeClock::clockIn(kName);
        // The refusal must leave the first record as it was, which is why the open rows are
        // counted again below.
        QVERIFY(again.refused());
        QCOMPARE(again.reason, int(TimeClock::AlreadyIn));
        QCOMPARE(openRecords(kName), 1);
        QVERIFY(TimeClock::clockOut(kName).done());
        const auto lines = ClockReport::lines(kName, Clock::today());
        QCOMPARE(lines->size(), 1);
        QCOMPARE(lines->first().out, QStringLiteral("2024-03-07 18:30:00"));
        // From 4 March 09:00 to 7 March 18:30 is three days, 4320 minutes, plus 9:30, 570 minutes:
        // 4890 together.
        QCOMPARE(lines->first().minutes, qint64(3 * 24 * 60 + 9 * 60 + 30));

        // A second stint the same day counts as another record.
        QVERIFY(TimeClock::clockIn(kName).done());
        QCOMPARE(TimeClock::monthRecords(kName, Clock::today())->size(), 2);
        // The later stint comes first in the report, and without a clock-out it counts 0 minutes.
        // The closed one after it would show 4890.
        QCOMPARE(ClockReport::lines(kName, Clock::today())->first().minutes, 0);  // the open one
    }

    void clockOutWithoutAnOpenRecordIsRefused()
    {
        // The shop is new, so the name has no record at all. The message names the person and the
        // action that was refused.
        const PostingResult r = TimeClock::clockOut(kName);
        QVERIFY(r.refused());
        QCOMPARE(r.message, QStringLiteral("系統未找到: 王小明 〔上班時間〕,無法執行〔下班〕"));
    }

    // Another station's clock-in landed first: the database itself refuses a
    // second open record of the name, and the clock-in says so.
    void oneOpenRecordPerNameAcrossStations()
    {
        at(QStringLiteral("2024-05-02 08:00:00"));
        // Written by plain SQL to stand for the other station's clock-in, without passing through
        // TimeClock's own checks.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) VALUES (?, ?, ?, 1)"),
                        {kName, Clock::nowText(), Clock::todayText()}));
        // ExecSql reports false here because the unique index on 姓名 covers rows with 記錄 = 1, and
        // the name already has one.
        QVERIFY(!ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) VALUES (?, ?, ?, 1)"),
                         {kName, Clock::nowText(), Clock::todayText()}));
        QVERIFY(TimeClock::clockIn(kName).refused());
        QCOMPARE(openRecords(kName), 1);
        // Other names and closed records are not held back.
        QVERIFY(TimeClock::clockIn(QStringLiteral("李四")).done());
        // A row with 記錄 = 0 lies outside the index's condition, so a name may have closed records
        // beside its open one.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) VALUES (?, ?, ?, 0)"),
                        {kName, Clock::nowText(), Clock::todayText()}));
    }

    // The index has to be dropped first, because with it in place the second open row could not be
    // inserted. Then the upgrade step runs over the old data.
    void anOldDatabaseKeepsOneOpenRecordPerNameAndExpensesInHundredths()
    {
        // As a database of the old program left them: two open records of one name.
        QVERIFY(ExecSql(QStringLiteral("DROP INDEX %1").arg(Schema::indexName(QStringLiteral("上下班"),
                                                                                {QStringLiteral("姓名")},
                                                                                QStringLiteral("記錄 = 1"), true))));
        // The two moments differ by a day, so the check below can tell which record stayed open.
        // left(10) cuts the date out of the moment for 上班日.
        for (const char *moment : {"2024-05-01 08:00:00", "2024-05-02 08:00:00"})
            QVERIFY(ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) VALUES (?, ?, ?, 1)"),
                            {kName, QString::fromLatin1(moment), QString::fromLatin1(moment).left(10)}));
        // A name with a single open record, which the upgrade must leave open.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 上下班 (姓名, 上班, 上班日, 記錄) VALUES (?, ?, ?, 1)"),
                        {QStringLiteral("李四"), QStringLiteral("2024-05-01 09:00:00"), QStringLiteral("2024-05-01")}));
        // The old program kept expenses in whole 元.
        QVERIFY(ExecSql(QStringLiteral("INSERT INTO 店內支出記錄 (員工, 日期, 項目, 金額) VALUES ('店員', '2024-05-01 10:00:00', '文具', 12)")));
        QString error;
        QVERIFY2(SchemaUpgrades::staffClockAndExpenses(shopDb(), &error), qPrintable(error));
        // 12 whole 元 become 1200 hundredths.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 金額 FROM 店內支出記錄")).toLongLong(), 1200);
        QCOMPARE(openRecords(kName), 1);
        // Of the two open records the later clock-in stays open; the one of 1 May no longer
        // counts.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 上班 FROM 上下班 WHERE 姓名 = ? AND 記錄 = 1"), {kName}).toString(),
                 QStringLiteral("2024-05-02 08:00:00"));
        QCOMPARE(openRecords(QStringLiteral("李四")), 1);
        // The schema must still come up on the upgraded rows. A unique index over open records
        // cannot be built while one name has two of them.
        QVERIFY2(shopDb().ensureSchema(&error), qPrintable(error));
    }

    // Hours and minutes are the quotient and remainder by 60, both cut toward zero. So -75 gives
    // -1 and -15, and -30 gives 0 hours with the sign left on the minutes.
    void minuteSplit_data()
    {
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("485") << qint64(485) << "8時5分";
        QTest::newRow("60") << qint64(60) << "1時0分";
        QTest::newRow("59") << qint64(59) << "0時59分";
        QTest::newRow("0") << qint64(0) << "0時0分";
        QTest::newRow("-75") << qint64(-75) << "-1時-15分";
        QTest::newRow("-30") << qint64(-30) << "0時-30分";
    }
    void minuteSplit()
    {
        QFETCH(qint64, minutes);
        QFETCH(QString, shown);
        QCOMPARE(ClockReport::hoursAndMinutes(minutes), shown);
    }

    void minutesCountMinuteBoundaries_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<qint64>("minutes");
        // Both ends are cut to their minute before subtracting: 08:59 to 09:00 is 1, though two
        // seconds passed. The next row is the reverse, with 59 seconds inside one minute giving 0.
        QTest::newRow("two seconds over a boundary") << "2024-01-01 08:59:59" << "2024-01-01 09:00:01" << qint64(1);
        QTest::newRow("59 seconds within a minute") << "2024-01-01 09:00:00" << "2024-01-01 09:00:59" << qint64(0);
        QTest::newRow("out before in") << "2024-01-01 10:15:00" << "2024-01-01 09:00:00" << qint64(-75);
        QTest::newRow("over midnight") << "2024-02-28 23:30:00" << "2024-02-29 00:10:00" << qint64(40);
        // The empty text parses to an invalid QDateTime, which stands for a record without a
        // clock-out and must give 0 rather than a huge difference.
        QTest::newRow("open") << "2024-01-01 09:00:00" << "" << qint64(0);
    }
    void minutesCountMinuteBoundaries()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(qint64, minutes);
        const auto t = [](const QString &s) { return QDateTime::fromString(s, QStringLiteral("yyyy-MM-dd HH:mm:ss")); };
        QCOMPARE(ClockReport::minutesBetween(t(in), t(out)), minutes);
    }

    void reportPageEscapesNames()
    {
        const QString name = QStringLiteral("<b>阿&明</b>");
        at(QStringLiteral("2024-02-29 09:00:00"));
        QVERIFY(TimeClock::clockIn(name).done());
        at(QStringLiteral("2024-02-29 17:05:00"));
        QVERIFY(TimeClock::clockOut(name).done());
        const auto lines = ClockReport::lines(name, QDate(2024, 2, 10));
        QCOMPARE(lines->size(), 1);
        const QString html = ClockReport::page(name, QDate(2024, 2, 10), *lines, QStringLiteral("<i>店長</i>")).html();
        QVERIFY(!html.contains(name));
        // The given day, 10 February, widens to its whole month, and in leap year 2024 that ends
        // on the 29th.
        QVERIFY(html.contains(QStringLiteral("&lt;b&gt;阿&amp;明&lt;/b&gt;/2024-02-01 ～ 2024-02-29")));
        QVERIFY(html.contains(QStringLiteral("系統操作:&lt;i&gt;店長&lt;/i&gt;")));
        // 09:00 to 17:05 is 485 minutes, shown both as a number and split into hours and minutes.
        QVERIFY(html.contains(QStringLiteral("<td>485</td><td>8時5分</td>")));
        QVERIFY(html.contains(QStringLiteral("2024年2月 上班計：1天")));
    }
};

// The test class is declared in this .cpp, so its moc output has to be included below; without it
// the Q_OBJECT members would be undefined at link time.
QTEST_MAIN(TestTimeClock)
#include "tstdb_timeclock.moc"
