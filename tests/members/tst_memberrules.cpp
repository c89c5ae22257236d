// The member record's rules that need no database: card-number proposals,
// birthday forms, box numbers and dates, and the buttons staff rights open.
#include "core/Records.h"
#include "core/Codes.h"
#include "core/RocDate.h"
#include "members/MemberBirthdays.h"
#include "members/MemberRecords.h"

#include <QtTest>

using namespace MemberRecords;

// The tables feed plain functions and compare their results, with no window or database opened.
// The date slots cover both directions between ROC digits and AD text, and gates() builds a staff
// record by hand for each row.
class TestMemberRules : public QObject {
    Q_OBJECT
private slots:
    // The last card continues the series when its length is the prefix plus the digits; its number
    // goes up by one and is padded with zeros again. V000000123 has 1 + 9 characters and gives
    // V000000124.
    void nextVipCode_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no card yet") << "" << "V" << 9 << "V000000001";
        QTest::newRow("next of the series") << "V000000123" << "V" << 9 << "V000000124";
        QTest::newRow("carry over a nine") << "V000000199" << "V" << 9 << "V000000200";
        // The digit count is a minimum width: 999999999 + 1 needs ten digits, and nothing is cut
        // or wrapped back to 1.
        QTest::newRow("series exhausted grows one longer") << "V999999999" << "V" << 9 << "V1000000000";
        // ABC000001 as a whole reads as 0, so the next number is 1 and not 2.
        QTest::newRow("letters in the number read as 0") << "VABC000001" << "V" << 9 << "V000000001";
        // V0001 has five characters where ten are expected, so its 1 is not counted on from.
        QTest::newRow("another length starts the series") << "V0001" << "V" << 9 << "V000000001";
        QTest::newRow("upper-cased") << "v000000005" << "v" << 9 << "V000000006";
        QTest::newRow("two-letter prefix") << "AB0009" << "AB" << 4 << "AB0010";
    }
    void nextVipCode()
    {
        QFETCH(QString, last);
        QFETCH(QString, prefix);
        QFETCH(int, digits);
        QTEST(Codes::NextVipCode(last, prefix, digits), "expected");
    }

    // The first digits plus 1911 give the AD year: 72 + 1911 = 1983, 100 + 1911 = 2011. The last
    // four are month and day.
    void rocToAd_data()
    {
        QTest::addColumn<QString>("roc");
        QTest::addColumn<QString>("ad");
        QTest::newRow("six digits") << "721122" << "1983/11/22";
        QTest::newRow("seven digits from ROC year 100") << "1001122" << "2011/11/22";
        QTest::newRow("blanks around") << " 780815 " << "1989/08/15";
        QTest::newRow("empty") << "" << "";
        // Unreadable digits make an invalid QDate, which adText turns into an empty text.
        QTest::newRow("not digits") << "A21122" << "";
    }
    void rocToAd()
    {
        QFETCH(QString, roc);
        // As the IC-card read fills the birthday box.
        QTEST(RocDate::adText(RocDate::fromRoc(roc)), "ad");
    }

    void adToRoc_data()
    {
        QTest::addColumn<QString>("ad");
        QTest::addColumn<QString>("roc");
        QTest::newRow("slashes") << "1989/08/15" << "780815";
        QTest::newRow("from the IC card") << "1983/11/22" << "721122";
        QTest::newRow("ROC year 100 on: seven digits") << "2011-11-22" << "1001122";
        QTest::newRow("one-digit month and day") << " 1989/8/5 " << "780805";
        QTest::newRow("ROC year below 10 keeps six digits") << "1915/01/02" << "040102";
        QTest::newRow("ROC digits stay") << "780815" << "780815";
        QTest::newRow("eight digits without separators stay") << "19890815" << "19890815";
        QTest::newRow("no date stays") << "1989/13/45" << "1989/13/45";
    }
    void adToRoc()
    {
        QFETCH(QString, ad);
        // The date is only the source of the filler for an empty birthday; no row here is empty,
        // so it does not affect the results.
        QTEST(MemberBirthdays::convertedBirthday(ad, QDate(2007, 8, 15)), "roc");
    }

    void rocDateRoundTrip()
    {
        QCOMPARE(RocDate::fromRoc(QStringLiteral("721122")), QDate(1983, 11, 22));
        QCOMPARE(RocDate::fromRoc(QStringLiteral("1001122")), QDate(2011, 11, 22));
        // The digits are well formed, but 30 February does not exist, so the calendar is checked
        // as well as the length.
        QVERIFY(!RocDate::fromRoc(QStringLiteral("720230")).isValid());
        // fromRoc takes ROC digits only. AD text goes through fromAd, as in the round trip below.
        QVERIFY(!RocDate::fromRoc(QStringLiteral("1983/11/22")).isValid());
        const QString ad = RocDate::adText(RocDate::fromRoc(QStringLiteral("1001122")));
        QCOMPARE(RocDate::rocText(RocDate::fromAd(ad)), QStringLiteral("1001122"));
    }

    // Blanks are skipped and reading stops at the first character that cannot belong to the
    // number, so " 1 2abc" gives 12. Text without a leading number gives 0, not an error.
    void boxNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("number");
        QTest::newRow("plain") << "100" << qint64(100);
        QTest::newRow("blanks ignored") << " 1 2abc" << qint64(12);
        QTest::newRow("text after the number") << "100%" << qint64(100);
        // The fraction is dropped; rounding would give 13.
        QTest::newRow("decimals cut") << "12.7" << qint64(12);
        QTest::newRow("negative") << "-5" << qint64(-5);
        QTest::newRow("no number") << "abc" << qint64(0);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void boxNumbers()
    {
        QFETCH(QString, text);
        QTEST(boxNumber(text), "number");
    }

    // The accepted forms are stored as one text form, yyyy-MM-dd, with month and day padded. The
    // result has three outcomes: a date text, a null value for an empty box, and no value at all
    // for a refused text.
    void dateBoxes()
    {
        // With the year last, the month comes first: 03 is March and 14 the day.
        QCOMPARE(storedDate(QStringLiteral("03-14-2026")), QVariant(QStringLiteral("2026-03-14")));
        QCOMPARE(storedDate(QStringLiteral("2026-03-14")), QVariant(QStringLiteral("2026-03-14")));
        QCOMPARE(storedDate(QStringLiteral("2026/3/4")), QVariant(QStringLiteral("2026-03-04")));
        // An empty box stores no date; a text that is none is refused.
        QVERIFY(storedDate(QStringLiteral(" ")).has_value() && storedDate(QStringLiteral(" "))->isNull());
        QVERIFY(!storedDate(QStringLiteral("soon")).has_value());
        // The form is right but the day does not exist, so the text is refused rather than moved
        // into March.
        QVERIFY(!storedDate(QStringLiteral("2026-02-30")).has_value());
    }

    // The demonstration and developer rows open all five gates with no rights set. In the Table
    // rows one right opens one gate and leaves the others shut, so U29 does not bring U30's gate
    // with it.
    void gates_data()
    {
        using Account = StaffSessionRecord::Account;
        QTest::addColumn<int>("account");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QList<int>>("rights");
        // The order of this list must match the list built from EditorGates in gates(), since the
        // two are compared by position.
        QTest::addColumn<QList<bool>>("open");  // 購點記錄, 購包記錄, 異動點數, 異動租欠, 異動包月
        const QList<bool> all{true, true, true, true, true};
        const QList<bool> none{false, false, false, false, false};
        QTest::newRow("demonstration account without U29") << int(Account::Demo) << "TRUVO" << QList<int>{} << all;
        QTest::newRow("developer account") << int(Account::Developer) << "ZELMO" << QList<int>{} << all;
        QTest::newRow("U29 without U30") << int(Account::Table) << "A01" << QList<int>{29}
                                         << QList<bool>{true, false, false, false, false};
        QTest::newRow("no right") << int(Account::Table) << "A01" << QList<int>{} << none;
        QTest::newRow("same letters in another case") << int(Account::Table) << "truvo" << QList<int>{} << none;
        QTest::newRow("U30") << int(Account::Table) << "A01" << QList<int>{30} << QList<bool>{false, true, false, false, false};
        QTest::newRow("U40") << int(Account::Table) << "A01" << QList<int>{40} << QList<bool>{false, false, true, false, false};
        QTest::newRow("U41") << int(Account::Table) << "A01" << QList<int>{41} << QList<bool>{false, false, false, true, false};
        QTest::newRow("U42") << int(Account::Table) << "A01" << QList<int>{42} << QList<bool>{false, false, false, false, true};
    }
    void gates()
    {
        // The account kind travels through the table as an int and is cast back to the enum below.
        QFETCH(int, account);
        QFETCH(QString, id);
        QFETCH(QList<int>, rights);
        QFETCH(QList<bool>, open);
        StaffSessionRecord staff;
        staff.account = StaffSessionRecord::Account(account);
        staff.ID = id;
        // A right's number is used directly as its index in U, and -1 marks it as held. Entries
        // not listed keep the record's initial value.
        for (int r : rights)
            staff.U[size_t(r)] = -1;
        const EditorGates g = editorGates(staff);
        // The extra parentheses are needed: without them the preprocessor would take the commas
        // inside the braces as separators of macro arguments.
        QCOMPARE((QList<bool>{g.pointsLog, g.monthLog, g.pointsEdit, g.arrearsEdit, g.monthEdit}), open);
    }
};

// Only a QCoreApplication is created here, so a test that builds a widget would need QTEST_MAIN
// instead.
QTEST_GUILESS_MAIN(TestMemberRules)
#include "tst_memberrules.moc"
