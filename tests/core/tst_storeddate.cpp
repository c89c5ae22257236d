// The readers of stored dates, date-times and times, and of member birthdays
// in ROC digits or the AD form of the IC-card read.
#include "core/Clock.h"
#include "core/RocDate.h"
#include "core/StoredDate.h"

#include <QtTest>

// The tables keep two levels of strictness apart. Stored text must have exactly the form the
// program writes, while typed text and birthdays may come in several forms. An invalid QDate,
// QTime or QDateTime stands for refused text, and valid values are also written out or read back
// where the slot can do so.
class TestStoredDate : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        // One form passes: four digits, dash, two digits, dash, two digits, naming a day that
        // exists. Every other row expects an invalid date, not a repaired one.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("date");
        QTest::newRow("a date") << QVariant("2024-06-10") << QDate(2024, 6, 10);
        QTest::newRow("29 February of a leap year") << QVariant("2024-02-29") << QDate(2024, 2, 29);
        QTest::newRow("29 February of another year") << QVariant("2023-02-29") << QDate();
        QTest::newRow("30 February") << QVariant("2024-02-30") << QDate();
        QTest::newRow("month 13") << QVariant("2024-13-01") << QDate();
        QTest::newRow("one-digit month and day") << QVariant("2024-6-1") << QDate();
        QTest::newRow("slashes") << QVariant("2024/06/10") << QDate();
        QTest::newRow("month first") << QVariant("06-10-2024") << QDate();
        // A single blank is enough to refuse stored text; typed() further down accepts blanks
        // around a date.
        QTest::newRow("blanks around") << QVariant(" 2024-06-10") << QDate();
        QTest::newRow("a date-time") << QVariant("2024-06-10 09:00:00") << QDate();
        QTest::newRow("empty") << QVariant("") << QDate();
        QTest::newRow("null") << QVariant() << QDate();
        QTest::newRow("a word") << QVariant("soon") << QDate();
        QTest::newRow("full-width digits") << QVariant(QStringLiteral("２０２４-06-10")) << QDate();
        QTest::newRow("day 00") << QVariant("2024-06-00") << QDate();
        // QDate has no year 0, so this is no date although its form is right. Year 1 in the next
        // row is the first one accepted.
        QTest::newRow("year 0") << QVariant("0000-06-10") << QDate();
        QTest::newRow("year 1") << QVariant("0001-01-01") << QDate(1, 1, 1);
        // Ten characters with the dashes in place, and a conversion with toInt would read +6 as 6.
        // Each place has to be checked for a digit.
        QTest::newRow("a sign inside") << QVariant("2024-+6-10") << QDate();
    }
    void dates()
    {
        QFETCH(QVariant, stored);
        QTEST(StoredDate::date(stored), "date");
        QFETCH(QDate, date);
        // isDate() must agree with date() on every row, so a caller may ask the one and then use
        // the other.
        QCOMPARE(StoredDate::isDate(stored), date.isValid());
        // With only one accepted spelling, writing the date out again must give the stored text
        // character for character. Refused rows have no date to write.
        if (date.isValid())
            QCOMPARE(Clock::dateText(date), stored.toString());  // the writer's text reads back
    }

    void dateTimes_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDateTime>("when");
        QTest::newRow("a date-time") << QVariant("2024-06-10 09:05:07") << QDateTime(QDate(2024, 6, 10), QTime(9, 5, 7));
        // Midnight is a valid time and must not be taken for a missing one.
        QTest::newRow("midnight") << QVariant("2024-06-10 00:00:00") << QDateTime(QDate(2024, 6, 10), QTime(0, 0));
        QTest::newRow("last second") << QVariant("2024-12-31 23:59:59")
                                     << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59));
        QTest::newRow("hour 24") << QVariant("2024-06-10 24:00:00") << QDateTime();
        QTest::newRow("minute 60") << QVariant("2024-06-10 09:60:00") << QDateTime();
        QTest::newRow("no such day") << QVariant("2024-02-30 09:00:00") << QDateTime();
        // A date alone is not read as midnight of that day; day() is the reader that accepts both.
        QTest::newRow("a date alone") << QVariant("2024-06-10") << QDateTime();
        QTest::newRow("no seconds") << QVariant("2024-06-10 09:05") << QDateTime();
        QTest::newRow("ISO T") << QVariant("2024-06-10T09:05:07") << QDateTime();
        // Refused although the milliseconds are zero: the form is checked, not just the value.
        QTest::newRow("milliseconds") << QVariant("2024-06-10 09:05:07.000") << QDateTime();
        QTest::newRow("month first") << QVariant("06-10-2024 09:05:07") << QDateTime();
        QTest::newRow("one-digit hour") << QVariant("2024-06-10 9:05:07") << QDateTime();
        QTest::newRow("null") << QVariant() << QDateTime();
    }
    void dateTimes()
    {
        QFETCH(QVariant, stored);
        QTEST(StoredDate::dateTime(stored), "when");
        QFETCH(QDateTime, when);
        QCOMPARE(StoredDate::isDateTime(stored), when.isValid());
        // As in dates(), the text written from the value must equal the stored one exactly.
        if (when.isValid())
            QCOMPARE(Clock::dateTimeText(when), stored.toString());
    }

    void times_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QTime>("time");
        QTest::newRow("a time") << QVariant("12:00:00") << QTime(12, 0);
        // QTime(0, 0) is valid and QTime() is not, so this row tells midnight apart from a
        // refusal.
        QTest::newRow("midnight") << QVariant("00:00:00") << QTime(0, 0);
        QTest::newRow("last second") << QVariant("23:59:59") << QTime(23, 59, 59);
        QTest::newRow("hour 24") << QVariant("24:00:00") << QTime();
        QTest::newRow("one-digit hour") << QVariant("9:00:00") << QTime();
        QTest::newRow("no seconds") << QVariant("09:00") << QTime();
        QTest::newRow("blank before") << QVariant(" 22:00:00") << QTime();
        QTest::newRow("a date-time") << QVariant("2024-06-10 09:00:00") << QTime();
        QTest::newRow("null") << QVariant() << QTime();
    }
    void times()
    {
        QFETCH(QVariant, stored);
        QTEST(StoredDate::time(stored), "time");
    }

    // What an operator types into a date box: one reader for every editor.
    void typedDates_data()
    {
        // Wider than the stored form: slashes, one-digit parts, blanks around and the month in
        // front are all read. The year needs four digits.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("day");
        QTest::newRow("stored form") << "2024-06-10" << QDate(2024, 6, 10);
        QTest::newRow("slashes") << "2024/6/1" << QDate(2024, 6, 1);
        QTest::newRow("one-digit parts") << "2024-6-1" << QDate(2024, 6, 1);
        // The four digits at the end mark the year, and the part in front is the month: 10 June,
        // not 6 October.
        QTest::newRow("month first") << "06-10-2024" << QDate(2024, 6, 10);
        QTest::newRow("blanks around") << " 2024-06-10 " << QDate(2024, 6, 10);
        QTest::newRow("no such day") << "2024-02-30" << QDate();
        QTest::newRow("month first, no such day") << "02-30-2024" << QDate();
        // Refused and not completed to a century, since 24 could also be meant as a day or a
        // month.
        QTest::newRow("two-digit year") << "24-06-10" << QDate();
        QTest::newRow("text after") << "2024-06-10x" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void typedDates()
    {
        QFETCH(QString, typed);
        QTEST(StoredDate::typed(typed), "day");
    }

    void daysOfDatesAndDateTimes_data()
    {
        // Takes the day from a date or a date-time, but the whole text has to be valid first.
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("day");
        QTest::newRow("a date") << QVariant("2024-06-10") << QDate(2024, 6, 10);
        QTest::newRow("a date-time") << QVariant("2024-06-10 23:59:59") << QDate(2024, 6, 10);
        QTest::newRow("a time") << QVariant("23:59:59") << QDate();
        // The date part is fine, but hour 25 spoils the whole value, so no day comes out.
        QTest::newRow("a date-time with a bad time") << QVariant("2024-06-10 25:00:00") << QDate();
        QTest::newRow("slashes") << QVariant("2024/06/10 09:00:00") << QDate();
    }
    void daysOfDatesAndDateTimes()
    {
        QFETCH(QVariant, stored);
        QTEST(StoredDate::day(stored), "day");
    }

    void birthdays_data()
    {
        // The last four digits are month and day, and what stands before them is the ROC year;
        // plus 1911 it gives the AD year. So 650312 is year 65, 1976, 12 March.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("roc");  // the date as ROC digits again
        QTest::newRow("six digits") << "650312" << QDate(1976, 3, 12) << "650312";
        // The year reads 065, which is again 65. Written back, the leading zero is dropped.
        QTest::newRow("seven digits with the card's leading zero") << "0650312" << QDate(1976, 3, 12) << "650312";
        QTest::newRow("seven digits from ROC year 100") << "1001122" << QDate(2011, 11, 22) << "1001122";
        // Only one digit is left for the year: 4 + 1911 = 1915. Written back, the year is padded
        // to two digits, giving 040102.
        QTest::newRow("five digits: ROC year 4") << "40102" << QDate(1915, 1, 2) << "040102";
        QTest::newRow("ROC year 4 written with two digits") << "040102" << QDate(1915, 1, 2) << "040102";
        QTest::newRow("blanks around") << " 780815 " << QDate(1989, 8, 15) << "780815";
        QTest::newRow("AD form of the IC-card read") << "1976/03/12" << QDate(1976, 3, 12) << "650312";
        QTest::newRow("AD form with dashes") << "2011-11-22" << QDate(2011, 11, 22) << "1001122";
        QTest::newRow("AD form, one-digit month and day") << "1989/8/5" << QDate(1989, 8, 5) << "780805";
        QTest::newRow("four digits") << "0312" << QDate() << "";
        // Eight digits without separators are refused rather than read as an AD date.
        QTest::newRow("eight digits read both ways") << "19890815" << QDate() << "";
        QTest::newRow("ROC year 0") << "000312" << QDate() << "";
        // The last day before ROC year 1, which began with 1912. Such a date has no ROC digits to
        // be written as.
        QTest::newRow("AD year before ROC year 1") << "1911/12/31" << QDate() << "";
        QTest::newRow("month 13") << "651312" << QDate() << "";
        QTest::newRow("30 February") << "650230" << QDate() << "";
        QTest::newRow("AD 30 February") << "1976/02/30" << QDate() << "";
        QTest::newRow("dots") << "65.03.12" << QDate() << "";
        QTest::newRow("letters") << "A50312" << QDate() << "";
        // Month first is refused here, although typed() reads it from a date box.
        QTest::newRow("AD form month first") << "03/12/1976" << QDate() << "";
        QTest::newRow("empty") << "" << QDate() << "";
    }
    void birthdays()
    {
        QFETCH(QString, stored);
        QTEST(RocDate::birthday(stored), "date");
        QFETCH(QDate, date);
        // For an invalid date rocText() must give an empty text, which is why refused rows carry
        // an empty third column.
        QTEST(RocDate::rocText(date), "roc");
        // Each form reads only as itself.
        const bool digits = !stored.contains(QLatin1Char('/')) && !stored.contains(QLatin1Char('-'));
        // The flag only means that there is no slash or dash, so the rows with dots, a letter or
        // nothing at all count as digits too. Their date is invalid, and both readers are expected
        // to refuse them.
        QCOMPARE(RocDate::fromRoc(stored), digits ? date : QDate());
        QCOMPARE(RocDate::fromAd(stored), digits ? QDate() : date);
        // The AD text is one of the forms birthday() reads, so writing and reading again must
        // return the same day.
        if (date.isValid())
            QCOMPARE(RocDate::birthday(RocDate::adText(date)), date);
    }
};

QTEST_GUILESS_MAIN(TestStoredDate)
#include "tst_storeddate.moc"
