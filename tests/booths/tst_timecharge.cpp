// The time charge of a reading: free minutes, the charge in proportion or
// by started units, the threshold discount and the promotion with their
// notes, the package promotion; and the minutes between two moments.
#include "booths/TimeCharge.h"

#include <QtTest>

using namespace TimeCharge;

namespace {
// Checks the time charge on plain values, with no database or window. Rows of figures go through
// this helper into a Tariff, then through charge(), and the resulting amount and note are
// compared; some tests pass that Charge on to promote(). The tests share no state, so they can run
// in any order. The helper takes whole minutes and whole prices only, so a fractional tariff has
// to set those two fields afterwards.
Tariff tariff(qint64 unitMinutes, qint64 unitPrice, qint64 freeMinutes, qint64 threshold, qint64 rate, qint64 byUnits)
{
    Tariff t;
    t.unitMinutes = Money::whole(unitMinutes);
    t.unitPrice = Money::whole(unitPrice);
    t.freeMinutes = freeMinutes;
    t.threshold = threshold;
    t.rate = rate;
    t.byUnits = byUnits;
    return t;
}
}  // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data is not a test but fills
// the table for the slot of the same name, which then runs once per row.
class TestTimeCharge : public QObject {
    Q_OBJECT
private slots:
    // Clock minutes are compared and seconds dropped, so the result is the number of minute marks
    // crossed, not the time elapsed divided by 60.
    void minutesCountBoundaries_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<QTime>("end");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("one second across a minute") << QTime(10, 0, 59) << QTime(10, 1, 0) << qint64(1);
        QTest::newRow("within one minute") << QTime(10, 0, 0) << QTime(10, 0, 59) << qint64(0);
        // Only 59 minutes 55 seconds pass, yet 9:30 to 10:30 counts as 60.
        QTest::newRow("an hour") << QTime(9, 30, 10) << QTime(10, 30, 5) << qint64(60);
        // From 10:05 back to 10:03 is -2, although only 90 seconds lie between; the result is
        // signed and not cut off at 0.
        QTest::newRow("start after the end") << QTime(10, 5, 0) << QTime(10, 3, 30) << qint64(-2);
    }
    void minutesCountBoundaries()
    {
        QFETCH(QTime, start);
        QFETCH(QTime, end);
        QFETCH(qint64, minutes);
        const QDate day(2026, 3, 10);
        QCOMPARE(elapsedMinutes(QDateTime(day, start), QDateTime(day, end)), minutes);
    }

    // The date takes part in the count: 23:50 to 0:10 the next day is 20, where the times of day
    // alone would give a large negative number.
    void minutesOverMidnight()
    {
        QCOMPARE(elapsedMinutes(QDateTime(QDate(2026, 3, 10), QTime(23, 50, 30)),
                                QDateTime(QDate(2026, 3, 11), QTime(0, 10, 0))),
                 qint64(20));
    }

    // The values streamed into a row must match the column types in order, which is why the
    // amounts are wrapped in qint64 while the other figures stay plain ints.
    void charges_data()
    {
        QTest::addColumn<int>("unitMinutes");
        QTest::addColumn<int>("unitPrice");
        QTest::addColumn<int>("freeMinutes");
        QTest::addColumn<int>("threshold");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("byUnits");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("note");
        QTest::newRow("5 free minutes: 5 cost nothing") << 60 << 40 << 5 << 1000 << 90 << 0 << 5 << qint64(0) << "無";
        // Free minutes are a limit, not a deduction: at 60 per 60 minutes the sixth minute brings
        // the charge to 6, not 1.
        QTest::newRow("5 free minutes: 6 are charged") << 60 << 60 << 5 << 1000 << 90 << 0 << 6 << qint64(6) << "無";
        QTest::newRow("negative minutes cost nothing") << 60 << 60 << 0 << 1000 << 90 << 0 << -3 << qint64(0) << "無";
        QTest::newRow("45 min at 60/50: 37.5 to 38") << 60 << 50 << 0 << 1000 << 90 << 0 << 45 << qint64(38) << "無";
        // An exact half goes to the even neighbour: 2.5 becomes 2 here, while 37.5 in the row
        // above becomes 38.
        QTest::newRow("15 min at 60/10: 2.5 to 2") << 60 << 10 << 0 << 1000 << 90 << 0 << 15 << qint64(2) << "無";
        QTest::newRow("units 60/40: 1 min") << 60 << 40 << 0 << 1000 << 90 << 1 << 1 << qint64(40) << "無";
        QTest::newRow("units 60/40: 60 min") << 60 << 40 << 0 << 1000 << 90 << 1 << 60 << qint64(40) << "無";
        // A started unit counts in full, so minute 61 opens a second unit: 2 x 40 = 80.
        QTest::newRow("units 60/40: 61 min") << 60 << 40 << 0 << 1000 << 90 << 1 << 61 << qint64(80) << "無";
        QTest::newRow("units past free minutes: at least one") << 60 << 40 << 5 << 1000 << 90 << 1 << 6 << qint64(40)
                                                               << "無";
        QTest::newRow("threshold 306+5: 311 not discounted") << 60 << 60 << 5 << 306 << 90 << 0 << 311 << qint64(311)
                                                             << "無";
        // The discount needs more minutes than threshold and free minutes together, 306 + 5 = 311.
        // It then applies to the whole charge, not just the excess: 312 x 0.9 = 280.8, rounded to
        // 281.
        QTest::newRow("threshold 306+5: 312 discounted") << 60 << 60 << 5 << 306 << 90 << 0 << 312 << qint64(281)
                                                         << "原:312 折90%:281";
        QTest::newRow("折數 90 on 45: 40.5 to 40") << 60 << 60 << 0 << 10 << 90 << 0 << 45 << qint64(40)
                                                  << "原:45 折90%:40";
        QTest::newRow("折數 90 on 55: 49.5 to 50") << 60 << 60 << 0 << 10 << 90 << 0 << 55 << qint64(50)
                                                  << "原:55 折90%:50";
        // 1440 units of one minute at 100 give 144000; the threshold of 100000 minutes keeps the
        // discount out.
        QTest::newRow("a day of reading, 64-bit") << 1 << 100 << 0 << 100000 << 90 << 0 << 1440 << qint64(144000)
                                                  << "無";
    }
    void charges()
    {
        QFETCH(int, unitMinutes);
        QFETCH(int, unitPrice);
        QFETCH(int, freeMinutes);
        QFETCH(int, threshold);
        QFETCH(int, rate);
        QFETCH(int, byUnits);
        QFETCH(int, minutes);
        QFETCH(qint64, amount);
        QFETCH(QString, note);
        // The last argument is the note that comes back unchanged when no discount applies.
        const Charge c = charge(tariff(unitMinutes, unitPrice, freeMinutes, threshold, rate, byUnits), minutes,
                                QStringLiteral("無"));
        QCOMPARE(c.amount, amount);
        QCOMPARE(c.note, note);
        // The minutes are handed back as given, even the -3 that is charged as 0.
        QCOMPARE(c.minutes, qint64(minutes));
        // Over the threshold the note's last number is the amount.
        if (note != QStringLiteral("無"))
            QVERIFY(note.endsWith(QLatin1Char(':') + QString::number(amount)));
    }

    void aFractionalUnitAndPriceInProportion()
    {
        Tariff t = tariff(0, 0, 0, 1000, 90, 0);
        t.unitMinutes = Money::fromHundredths(3050);  // 30.5 minutes
        t.unitPrice = Money::fromHundredths(2550);    // 25.5
        // 61 / 30.5 * 25.5 = 51
        QCOMPARE(charge(t, 61, {}).amount, qint64(51));
    }

    // The promotion works on the discounted and already rounded amount: 120 x 0.9 = 108, then 108
    // x 0.9 = 97.2, giving 97. Its note replaces the discount's, so the 120 no longer appears.
    void discountThenPromotion()
    {
        const Charge discounted = charge(tariff(1, 1, 0, 10, 90, 0), 120, QStringLiteral("無"));
        QCOMPARE(discounted.amount, qint64(108));
        const Charge promoted = promote(discounted, 90);
        QCOMPARE(promoted.amount, qint64(97));
        QCOMPARE(promoted.note, QStringLiteral("原:108,促0.9%:97"));
    }

    // Three minutes fall within the five free ones, so the amount is 0, but promote() still writes
    // its note.
    void promotionOfNothing()
    {
        const Charge promoted = promote(charge(tariff(60, 40, 5, 100, 90, 0), 3, QStringLiteral("無")), 90);
        QCOMPARE(promoted.amount, qint64(0));
        QCOMPARE(promoted.note, QStringLiteral("原:0,促0.9%:0"));
    }

    void noTariffChargesNothing()
    {
        QCOMPARE(charge(Tariff(), 500, QStringLiteral("x")).amount, qint64(0));
        QVERIFY(!Tariff().set());
    }

    // The rate is in hundredths and the text drops trailing zeros: 90 gives 0.9 and 100 gives 1,
    // while 5 keeps its leading zero as 0.05.
    void rateFractions_data()
    {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("text");
        QTest::newRow("90") << qint64(90) << "0.9";
        QTest::newRow("85") << qint64(85) << "0.85";
        QTest::newRow("100") << qint64(100) << "1";
        QTest::newRow("5") << qint64(5) << "0.05";
        QTest::newRow("120") << qint64(120) << "1.2";
        QTest::newRow("0") << qint64(0) << "0";
    }
    void rateFractions()
    {
        QFETCH(qint64, rate);
        QFETCH(QString, text);
        QCOMPARE(rateFraction(rate), text);
    }

    // 99 x 0.85 = 84.15 is cut to 84. The note's wording and spacing differ from those of
    // promote(), so the two texts are not interchangeable.
    void packagePromotionCutsTheFraction()
    {
        const PackagePrice p = promotePackage(99, 85);
        QCOMPARE(p.price, qint64(84));
        QCOMPARE(p.note, QStringLiteral("原:99 , 促銷 0.85%:84"));
        QCOMPARE(promotePackage(100, 80).note, QStringLiteral("原:100 , 促銷 0.8%:80"));
    }
};

// The guiless main creates no GUI application, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTimeCharge)
#include "tst_timecharge.moc"
