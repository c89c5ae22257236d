// The cash registration: one row per registration under the logged-in staff
// member, its 電腦營收 the revenue of a finished run (none, or one with a
// section unread, is refused before the four typed amounts are checked), a
// failed insert reported; the list of registrations by staff and range with
// its four totals.
#include "ShopRows.h"
#include "TestShop.h"

#include "core/Clock.h"
#include "reports/CashRegister.h"

#include <QtTest>

using namespace CashRegister;
using ShopRows::count;
using ShopRows::exec;
using ShopRows::value;

namespace {
// One registration as the table holds it (amounts in hundredths).
void registration(const QString &staff, const QString &when, const QVariant &expenses, qint64 difference,
                  qint64 computed, qint64 actual)
{
    // The insert goes straight into the table, past registerCash, so a test can choose any 日期 and
    // amounts. The bound values follow the column list, not the parameter list: computed and
    // actual come before expenses and difference. Petty cash is fixed at 100000, which the list
    // shows as 1000. The expenses are a QVariant so that a row can hold NULL there.
    exec(QStringLiteral("INSERT INTO 每日銀收記錄 (員工, 日期, 零用金, 電腦營收, 實際營收, 支出, 差額, 備註) "
                        "VALUES (?, ?, 100000, ?, ?, ?, ?, '')"),
         {staff, when, computed, actual, expenses, difference});
}

// Fills the dates of all three ranges whatever range is asked for, so a listing that read the
// wrong one would return the wrong rows. The values match the registrations laid out in
// theListFollowsStaffAndRange.
ShiftReport::Filter filterOf(bool byStaff, const QString &staff, ShiftReport::Range range)
{
    ShiftReport::Filter f;
    f.byStaff = byStaff;
    f.staff = staff;
    f.range = range;
    // One date serves as the day and as the month. 29 February is a leap day and the last of its
    // month, so the next midnight falls outside both ranges.
    f.day = f.month = QDate(2024, 2, 29);
    f.from = QDate(2024, 2, 10);
    f.to = QDate(2024, 2, 20);
    return f;
}

// A valid set of typed texts that the tests spoil one box at a time. The difference of -50 is
// deliberately not 2300 - 2350.5 = -50.5: the typed figure must reach the table, not a recomputed
// one.
Entry counted(const QString &remark = {})
{
    return Entry{QStringLiteral("1000"), QStringLiteral("2300"), QStringLiteral("120"), QStringLiteral("-50"), remark};
}

// 小美's run of today, 2350.5 computed.
std::optional<Computed> todaysRun(bool complete = true)
{
    // The dereference relies on the literal being a readable amount. The complete flag is the part
    // that theRunComesFirst varies.
    return Computed{filterOf(true, QStringLiteral("小美"), ShiftReport::Range::Day), *Money::parse(QStringLiteral("2350.5")),
                    complete};
}
}  // namespace

// QtTest calls init before and cleanup after each test function and each data row, so every case
// starts with a shop of its own and the same clock. A test may therefore drop a table or move the
// time.
class TestCashRegister : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // The fixed time makes the stored 日期 predictable: the first registration must read
        // 21:30:05 to the second.
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(21, 30, 5)));
    }
    void cleanup()
    {
        // cleanup runs after a failed test as well, so a pinned time never outlives its case.
        Clock::reset();
        shop.reset();
    }

    void twoRegistrationsWriteTwoRows()
    {
        QVERIFY(registerCash(counted(QStringLiteral("晚班")), todaysRun(), QStringLiteral("小美")).done());
        // The second registration gets a later time, and unlike the first no remark. The remark is
        // what the queries below use to tell the two rows apart.
        Clock::set(QDateTime(QDate(2024, 2, 29), QTime(22, 0, 0)));
        QVERIFY(registerCash(counted(), todaysRun(), QStringLiteral("小美")).done());
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 員工 = '小美'")), 2);
        QCOMPARE(value(QStringLiteral("SELECT 日期 FROM 每日銀收記錄 WHERE 備註 = '晚班'")).toString(),
                 QStringLiteral("2024-02-29 21:30:05"));
        // 2350.5 + 2350.5 = 4701, a whole amount, so the sum also shows that the half was kept in
        // both rows.
        QCOMPARE(ShopRows::wholeAmount(QStringLiteral("SELECT SUM(電腦營收) FROM 每日銀收記錄")), 4701);
        // A negative difference is stored as typed; an empty remark as empty text.
        QCOMPARE(value(QStringLiteral("SELECT 差額 FROM 每日銀收記錄 WHERE 備註 = '晚班'")).toLongLong(), -5000);
        // counted() without an argument passes a null QString. The column must still receive ''
        // and not NULL, which this count and the next check from both sides.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 備註 = ''")), 1);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄 WHERE 備註 IS NULL")), 0);
    }

    void aBoxThatIsNoNumberIsRefused_data()
    {
        // An index into the array of pointers in the test body. It differs from the box column,
        // which is the reason code expected back: petty cash is field 0 but box 4.
        QTest::addColumn<int>("field");  // which of the four typed, in the message's order
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("message");  // the one box named
        QTest::newRow("empty petty cash") << 0 << "" << 4 << "〔零用金〕不可空白";
        QTest::newRow("actual with grouping") << 1 << "1,000" << 3 << "〔實際營收〕必須是數字";
        QTest::newRow("actual full-width") << 1 << "１０００" << 3 << "〔實際營收〕必須是數字";
        // Amounts are kept in hundredths, so a third decimal has no place to go and is refused,
        // not rounded.
        QTest::newRow("actual a third decimal") << 1 << "12.345" << 3 << "〔實際營收〕最多 2 位小數";
        // One more than the largest qint64, 9223372036854775807. The expected answer is the range
        // message, so an overflow must neither wrap round nor pass for text that is no number.
        QTest::newRow("actual 2^63") << 1 << "9223372036854775808" << 3 << "〔實際營收〕必須介於 -99999999.99 至 99999999.99";
        QTest::newRow("expenses blank") << 2 << " " << 5 << "〔支出〕不可空白";
        QTest::newRow("difference a dash") << 3 << "-" << 6 << "〔差額〕必須是數字";
    }
    void aBoxThatIsNoNumberIsRefused()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        QFETCH(int, box);
        // The other three boxes stay valid, so the refusal can come from the spoiled one alone.
        Entry e = counted();
        // The order here has to match the numbers in the field column; reordering it would spoil a
        // different box than the row names.
        QString *fields[] = {&e.pettyCash, &e.actual, &e.expenses, &e.difference};
        *fields[field] = text;
        const PostingResult r = registerCash(e, todaysRun(), QStringLiteral("小美"));
        QVERIFY(r.refused());
        QTEST(r.message, "message");
        QCOMPARE(r.reason, box);
        // A refusal must come before any write, so the fresh table is still empty.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
    }

    // Without a finished run, or with one whose sections were not all read,
    // nothing is registered, whatever the boxes hold.
    void theRunComesFirst_data()
    {
        QTest::addColumn<bool>("run");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<int>("reason");
        // With no run the complete column is not used; true is a filler.
        QTest::newRow("no run") << false << true << int(NoFinishedRun);
        QTest::newRow("a section unread") << true << false << int(PartialRun);
    }
    void theRunComesFirst()
    {
        QFETCH(bool, run);
        QFETCH(bool, complete);
        QFETCH(int, reason);
        Entry e = counted();
        // An amount that is no number. If the boxes were checked before the run, the reason would
        // be that of 實際營收 and the comparison below would fail.
        e.actual = QStringLiteral("十元");
        const PostingResult r = registerCash(e, run ? todaysRun(complete) : std::nullopt, QStringLiteral("小美"));
        QVERIFY(r.refused());
        QCOMPARE(r.reason, reason);
        // registrable answers the same question without an entry, and must give the same reason as
        // registerCash for the same run.
        QCOMPARE(registrable(run ? todaysRun(complete) : std::nullopt, QStringLiteral("小美")).reason, reason);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 每日銀收記錄")), 0);
    }

    // A row that cannot be written is a failure, never a registration.
    void aFailedInsertIsReported()
    {
        // With its table gone the insert cannot succeed, although run and entry are valid. The
        // outcome must be failed(), which is kept apart from refused().
        exec(QStringLiteral("DROP TABLE 每日銀收記錄"));
        const PostingResult r = registerCash(counted(), todaysRun(), QStringLiteral("小美"));
        QVERIFY(r.failed());
        QVERIFY(!r.message.isEmpty());
    }

    // The six filter variants over one set of registrations: the day of 日期
    // counts (23:59 in, midnight of the next day out), both bounds in.
    void theListFollowsStaffAndRange_data()
    {
        QTest::addColumn<bool>("byStaff");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<int>("range");
        // The order is by staff first and newest first within one: 小美's 08:00 stands before 阿強's
        // 12:00 of the same day.
        QTest::addColumn<QStringList>("listed");  // staff and 日期, in the list's order
        using R = ShiftReport::Range;
        QTest::newRow("staff, day") << true << "小美" << int(R::Day)
                                    << QStringList{"小美 2024-02-29 23:59:59", "小美 2024-02-29 08:00:00"};
        QTest::newRow("other staff, day") << true << "阿強" << int(R::Day) << QStringList{"阿強 2024-02-29 12:00:00"};
        QTest::newRow("staff, month") << true << "小美" << int(R::Month)
                                      << QStringList{"小美 2024-02-29 23:59:59", "小美 2024-02-29 08:00:00",
                                                     "小美 2024-02-20 23:00:00", "小美 2024-02-01 00:00:00"};
        // The period ends on 20 February, and 23:00 that evening still counts because the bound is
        // a whole day.
        QTest::newRow("staff, period") << true << "小美" << int(R::Period) << QStringList{"小美 2024-02-20 23:00:00"};
        // A name is given although byStaff is false; it must be ignored, so 阿強 is listed too.
        QTest::newRow("all staff, day")
            << false << "小美" << int(R::Day)
            << QStringList{"小美 2024-02-29 23:59:59", "小美 2024-02-29 08:00:00", "阿強 2024-02-29 12:00:00"};
        QTest::newRow("all staff, month")
            << false << "" << int(R::Month)
            << QStringList{"小美 2024-02-29 23:59:59", "小美 2024-02-29 08:00:00", "小美 2024-02-20 23:00:00",
                           "小美 2024-02-01 00:00:00", "阿強 2024-02-29 12:00:00", "阿強 2024-02-10 09:00:00"};
        QTest::newRow("all staff, period")
            << false << "" << int(R::Period) << QStringList{"小美 2024-02-20 23:00:00", "阿強 2024-02-10 09:00:00"};
    }
    void theListFollowsStaffAndRange()
    {
        QFETCH(bool, byStaff);
        QFETCH(QString, staff);
        QFETCH(int, range);
        QFETCH(QStringList, listed);
        // Inserted out of time order, so the list has to sort. 2024-01-31 23:59:59 and 2024-03-01
        // 00:00:00 lie just outside February on either side.
        for (const char *when : {"2024-02-29 08:00:00", "2024-02-29 23:59:59", "2024-03-01 00:00:00",
                                 "2024-02-20 23:00:00", "2024-02-01 00:00:00", "2024-01-31 23:59:59"})
            registration(QStringLiteral("小美"), QString::fromLatin1(when), 0, 0, 0, 0);
        registration(QStringLiteral("阿強"), QStringLiteral("2024-02-29 12:00:00"), 0, 0, 0, 0);
        registration(QStringLiteral("阿強"), QStringLiteral("2024-02-10 09:00:00"), 0, 0, 0, 0);
        const Records r = list(filterOf(byStaff, staff, ShiftReport::Range(range)));
        QVERIFY2(r.error.isEmpty(), qPrintable(r.error));
        QStringList got;
        for (const QStringList &row : r.rows)
            got << row.value(0) + QLatin1Char(' ') + row.value(1);
        QCOMPARE(got, listed);
    }

    // Totals keep their signs; an empty 支出 adds nothing and stops nothing.
    void theTotalsAddWithSigns()
    {
        // A typed null for 支出. The arguments run expenses, difference, computed, actual, all in
        // hundredths.
        registration(QStringLiteral("小美"), QStringLiteral("2024-02-29 08:00:00"), QVariant(QMetaType::fromType<qint64>()), -5000, 235050, 230000);
        registration(QStringLiteral("小美"), QStringLiteral("2024-02-29 21:00:00"), 12000, 3000, 100000, 103000);
        const Records r = list(filterOf(true, QStringLiteral("小美"), ShiftReport::Range::Day));
        QCOMPARE(r.headers, (QStringList{"員工", "日期", "零用金", "支出", "差額", "電腦營收", "實際營收", "備註"}));
        QCOMPARE(r.rows.size(), 2);
        // The earlier registration is the second row, as the newest comes first. 235050 is shown
        // as 2350.5, without a trailing zero, and the null 支出 as empty text.
        QCOMPARE(r.rows[1], (QStringList{"小美", "2024-02-29 08:00:00", "1000", "", "-50", "2350.5", "2300", ""}));
        // 2350.5 + 1000 = 3350.5; the totals below are 2300 + 1030 = 3330, 120 from the one row
        // with expenses, and -50 + 30 = -20.
        QCOMPARE(totalCaption(QStringLiteral("電營收:"), r.computed), QStringLiteral("電營收:3350.5"));
        QCOMPARE(totalCaption(QStringLiteral("實營收:"), r.actual), QStringLiteral("實營收:3330"));
        QCOMPARE(totalCaption(QStringLiteral("支出金:"), r.expenses), QStringLiteral("支出金:120"));
        QCOMPARE(totalCaption(QStringLiteral("差額金:"), r.difference), QStringLiteral("差額金:-20"));

        // 阿強 has no registration here, so a total over no rows must read 0 and not blank.
        const Records none = list(filterOf(true, QStringLiteral("阿強"), ShiftReport::Range::Day));
        QVERIFY(none.rows.isEmpty());
        QCOMPARE(totalCaption(QStringLiteral("差額金:"), none.difference), QStringLiteral("差額金:0"));
    }
};

// Runs the class on a QCoreApplication, without a display. The .moc include after it is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCashRegister)
#include "tstdb_cashregister.moc"
