// The unit price of a staged book, computed exactly.
#include "stock/StockBatch.h"

#include <QtTest>

// Prices are worked out in scaled integers: hundredths times hundredths of a percent, divided by
// 1,000,000, gives whole units. The fraction is cut off, not rounded.
class TestStockPricing : public QObject {
    Q_OBJECT
private slots:
    void unitPrice_data()
    {
        QTest::addColumn<qint64>("base");      // hundredths
        QTest::addColumn<qint64>("discount");  // hundredths of a percent
        QTest::addColumn<qint64>("price");
        // 19900 × 7500 is 149,250,000, so 149.25 becomes 149.
        QTest::newRow("199 at 75") << qint64(19900) << qint64(7500) << qint64(149);
        // 66.5 becomes 66, where rounding would give 67.
        QTest::newRow("95 at 70") << qint64(9500) << qint64(7000) << qint64(66);
        QTest::newRow("87 at 85") << qint64(8700) << qint64(8500) << qint64(73);
        // Floating point gave 28 and 62 here.
        QTest::newRow("100 at 29") << qint64(10000) << qint64(2900) << qint64(29);
        QTest::newRow("90 at 70") << qint64(9000) << qint64(7000) << qint64(63);
        QTest::newRow("fractional discount") << qint64(20000) << qint64(7250) << qint64(145);
        QTest::newRow("fraction just under a whole") << qint64(10000) << qint64(3333) << qint64(33);
        QTest::newRow("100 percent keeps the base") << qint64(12000) << qint64(10000) << qint64(120);
        // The cut applies without a discount too: a base of 99.50 at 100 percent gives 99.
        QTest::newRow("fractional base cut") << qint64(9950) << qint64(10000) << qint64(99);
        QTest::newRow("0 percent") << qint64(12000) << qint64(0) << qint64(0);
        QTest::newRow("150 percent") << qint64(10000) << qint64(15000) << qint64(150);
        QTest::newRow("negative base taken absolute") << qint64(-9500) << qint64(7000) << qint64(66);
    }
    void unitPrice()
    {
        QFETCH(qint64, base);
        QFETCH(qint64, discount);
        QFETCH(qint64, price);
        // The result is an optional, so a refused price fails the comparison as well as a wrong
        // one.
        QCOMPARE(StockPricing::unitPrice(Money::fromHundredths(base), discount), std::optional<qint64>(price));
    }

    void hugePriceIsRefused()
    {
        // The product of two values near 4.6 × 10^18 does not fit in 64 bits. The result must be
        // empty, not a wrapped number.
        QVERIFY(!StockPricing::unitPrice(Money::fromHundredths(std::numeric_limits<qint64>::max() / 2),
                                         std::numeric_limits<qint64>::max() / 2));
    }
};

QTEST_GUILESS_MAIN(TestStockPricing)
#include "tst_stockpricing.moc"
