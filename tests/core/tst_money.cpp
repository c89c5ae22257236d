// Amounts in whole hundredths: reading a box, the text a box, receipt or
// report shows, the shop's rounding rule, and values read from a column.
#include "core/Money.h"
#include "core/MoneyRange.h"

#include <QtTest>
#include <limits>

// Every table slot ending in _data names typed columns, and the slot of the same name without that
// ending runs once per row and fetches them by name. A renamed column must therefore change in
// both. Expected amounts are whole hundredths in qint64, so comparisons are exact and need no
// tolerance.
class TestMoney : public QObject {
    Q_OBJECT
private slots:
    void parse_data()
    {
        // Rows with ok false carry 0 only to fill the column; parse() does not compare it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("whole") << "12" << true << qint64(1200);
        QTest::newRow("one place") << "12.5" << true << qint64(1250);
        QTest::newRow("two places") << "0.62" << true << qint64(62);
        QTest::newRow("trailing zero") << "3.30" << true << qint64(330);
        QTest::newRow("blanks around") << "  3.3 " << true << qint64(330);
        QTest::newRow("point first") << ".5" << true << qint64(50);
        QTest::newRow("point last") << "7." << true << qint64(700);
        QTest::newRow("negative") << "-12.5" << true << qint64(-1250);
        QTest::newRow("plus") << "+1.01" << true << qint64(101);
        QTest::newRow("zero") << "0" << true << qint64(0);
        QTest::newRow("third place below half") << "0.624" << true << qint64(62);
        // 0.625 is 62.5 hundredths, exactly between 62 and 63, and 62 is even. In the next row
        // 0.375 is 37.5, and the even neighbour is 38, so neither always cutting nor always
        // rounding up satisfies both rows.
        QTest::newRow("exact half to even, down") << "0.625" << true << qint64(62);
        QTest::newRow("exact half to even, up") << "0.375" << true << qint64(38);
        // 62.51 hundredths: the digit after the 5 breaks the tie, so the reader has to look past
        // the third place before it treats the amount as an exact half.
        QTest::newRow("above the half") << "0.6251" << true << qint64(63);
        QTest::newRow("negative half to even") << "-0.625" << true << qint64(-62);
        QTest::newRow("many places, no double error") << "1.005" << true << qint64(100);
        // This is 2^63 - 1 hundredths, 19 digits. A double carries about 16, so reading by way of
        // a double would lose the last ones.
        QTest::newRow("beyond a double's digits") << "92233720368547758.07" << true
                                                  << std::numeric_limits<qint64>::max();
        // Times 100 this is 9223372036854775900, just above the qint64 maximum of
        // 9223372036854775807. It must be refused, not wrapped or clamped.
        QTest::newRow("too large") << "92233720368547759" << false << qint64(0);
        QTest::newRow("empty") << "" << false << qint64(0);
        QTest::newRow("point alone") << "." << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("letters after") << "12元" << false << qint64(0);
        QTest::newRow("grouping") << "1,000" << false << qint64(0);
        QTest::newRow("exponent") << "1e2" << false << qint64(0);
        QTest::newRow("two points") << "1.2.3" << false << qint64(0);
        QTest::newRow("blank inside") << "1 2" << false << qint64(0);
        // Full-width digits count as decimal digits in Unicode, so a check with QChar::isDigit
        // would let them in. The row holds the reader to ASCII digits.
        QTest::newRow("full-width digits") << "１５" << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, hundredths);
        const std::optional<Money> m = Money::parse(text);
        QCOMPARE(m.has_value(), ok);
        // A refused text leaves the optional empty. The QCOMPARE above returns from the slot on a
        // mismatch, so the optional is read only when it holds a value.
        if (ok)
            QCOMPARE(m->hundredths(), hundredths);
    }

    // Unlike parse(), leading() returns an amount even for text out of range: it stops at the
    // largest amount of the same sign. The negative end is -max, not the qint64 minimum. It also
    // reads an exponent, which parse() refuses.
    void leadingPastTheRangeIsNoZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("hundredths");
        QTest::newRow("17 digits") << "99999999999999999" << std::numeric_limits<qint64>::max();
        QTest::newRow("30 digits") << "123456789012345678901234567890" << std::numeric_limits<qint64>::max();
        QTest::newRow("negative") << "-99999999999999999" << -std::numeric_limits<qint64>::max();
        QTest::newRow("exponent") << "1e30" << std::numeric_limits<qint64>::max();
        // 1234.5678... hundredths round to 1235. A long text is no reason to stop at the limit;
        // only the size of the value is.
        QTest::newRow("many places stay small") << "12.345678901234567890123" << qint64(1235);
        // Times 100 this ends in 800, seven below the maximum, so the exact amount is expected and
        // not the limit.
        QTest::newRow("just within") << "92233720368547758" << qint64(9223372036854775800);
    }
    void leadingPastTheRangeIsNoZero()
    {
        QFETCH(QString, text);
        QTEST(Money::leading(text).hundredths(), "hundredths");
    }

    void checkedArithmeticRefusesPast64Bits()
    {
        const Money top = Money::fromHundredths(std::numeric_limits<qint64>::max());
        QVERIFY(!MoneyRange::add(top, Money::fromHundredths(1)));
        // -top is -(2^63 - 1), one above the qint64 minimum. Taking away 1 would still fit, so the
        // row takes away 2.
        QVERIFY(!MoneyRange::subtract(-top, Money::fromHundredths(2)));
        // The first factor is 10^15 whole, or 10^17 hundredths, and fits. Times 1000 it would be
        // 10^20, past the limit of about 9.2 * 10^18.
        QVERIFY(!MoneyRange::multiply(Money::whole(100'000'000'000'000'000 / 100), 1000));
        QCOMPARE(MoneyRange::subtract(top, Money::fromHundredths(1))->hundredths(), std::numeric_limits<qint64>::max() - 1);
        QCOMPARE(MoneyRange::multiply(Money::whole(3), -2)->hundredths(), qint64(-600));
        QVERIFY(MoneyRange::holds(MoneyRange::max()));
        // The range that holds() checks is narrower than 64 bits and includes its ends. One
        // hundredth past max() is still a sum that add() can return, which is why the result may
        // be dereferenced here, but holds() refuses it.
        QVERIFY(!MoneyRange::holds(*MoneyRange::add(MoneyRange::max(), Money::fromHundredths(1))));
        QVERIFY(!MoneyRange::holds(-MoneyRange::max() - Money::fromHundredths(1)));
    }

    void text_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << qint64(200) << "2";
        QTest::newRow("hundredths") << qint64(62) << "0.62";
        QTest::newRow("no trailing zero") << qint64(330) << "3.3";
        QTest::newRow("one place") << qint64(1250) << "12.5";
        // 5 hundredths need the zero after the point: without padding the text would read 0.5, ten
        // times as much.
        QTest::newRow("a cent") << qint64(5) << "0.05";
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("negative") << qint64(-1250) << "-12.5";
        // -5 / 100 is 0 in integer division, so a sign taken from the whole part would be lost.
        QTest::newRow("negative cents") << qint64(-5) << "-0.05";
        // The qint64 minimum has no positive counterpart in 64 bits, so text() cannot simply
        // negate the amount and print the digits.
        QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << "-92233720368547758.08";
    }
    void text()
    {
        QFETCH(qint64, hundredths);
        QTEST(Money::fromHundredths(hundredths).text(), "text");
    }

    void textReadsBack()
    {
        // Each text is parsed and dereferenced without a check, so the list may hold only amounts
        // whose text parse() accepts. It mixes both signs, a lone hundredth and amounts with one
        // and two decimals.
        for (qint64 h : {qint64(0), qint64(1), qint64(-1), qint64(99), qint64(101), qint64(-1250), qint64(123456789)})
            QCOMPARE(Money::parse(Money::fromHundredths(h).text())->hundredths(), h);
    }

    // The shop's rule: to the nearest, an exact half to the even neighbour.
    void divide_data()
    {
        // The result is the rounded quotient num / den. The negative rows mirror the positive
        // ones, so the rule does not depend on the sign.
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::addColumn<qint64>("result");
        QTest::newRow("exact") << qint64(1200) << qint64(100) << qint64(12);
        QTest::newRow("below half") << qint64(1249) << qint64(100) << qint64(12);
        QTest::newRow("half to even, down") << qint64(250) << qint64(100) << qint64(2);
        QTest::newRow("half to even, up") << qint64(350) << qint64(100) << qint64(4);
        QTest::newRow("above half") << qint64(251) << qint64(100) << qint64(3);
        QTest::newRow("negative half to even") << qint64(-250) << qint64(100) << qint64(-2);
        // -3.5 lies between -4 and -3, and -4 is the even one. Rounding halves towards zero would
        // give -3.
        QTest::newRow("negative half, odd below") << qint64(-350) << qint64(100) << qint64(-4);
        QTest::newRow("negative above half") << qint64(-251) << qint64(100) << qint64(-3);
        QTest::newRow("half of 1") << qint64(50) << qint64(100) << qint64(0);
        // 5 / 3 is 1.67, so 2. An odd divisor never yields an exact half, but its own half is not
        // whole: 3 / 2 cuts to 1.
        QTest::newRow("odd divisor") << qint64(5) << qint64(3) << qint64(2);
        // Adding half the divisor to the numerator before dividing would overflow here.
        QTest::newRow("largest numerator") << std::numeric_limits<qint64>::max() << std::numeric_limits<qint64>::max()
                                           << qint64(1);
        // max / 2 cuts to 4611686018427387903. Doubled, that is one less than the divisor, so the
        // quotient lies just under a half and goes to 0.
        QTest::newRow("largest divisor, just below half")
            << std::numeric_limits<qint64>::max() / 2 << std::numeric_limits<qint64>::max() << qint64(0);
    }
    void divide()
    {
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        QTEST(Money::divide(num, den), "result");
    }

    void roundedToWhole_data()
    {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<qint64>("whole");
        // The result counts whole units, not hundredths: 150 hundredths give 2, not 200.
        QTest::newRow("0.5 to 0") << qint64(50) << qint64(0);
        QTest::newRow("1.5 to 2") << qint64(150) << qint64(2);
        QTest::newRow("2.5 to 2") << qint64(250) << qint64(2);
        QTest::newRow("0.62 to 1") << qint64(62) << qint64(1);
        QTest::newRow("-0.5 to 0") << qint64(-50) << qint64(0);
        QTest::newRow("-1.51 to -2") << qint64(-151) << qint64(-2);
    }
    void roundedToWhole()
    {
        QFETCH(qint64, hundredths);
        QTEST(Money::fromHundredths(hundredths).roundedToWhole(), "whole");
    }

    void fromColumn_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("hundredths");
        // A null column reads as a zero amount.
        QTest::newRow("null") << QVariant() << qint64(0);
        QTest::newRow("integer") << QVariant(qint64(1250)) << qint64(1250);
        QTest::newRow("int") << QVariant(62) << qint64(62);
        // A column already holds hundredths, so the text 330 means 3.30 here, while parse() would
        // read the same text as 330 whole.
        QTest::newRow("integer text") << QVariant(QStringLiteral("330")) << qint64(330);
        QTest::newRow("sum as decimal text") << QVariant(QStringLiteral("1250.0")) << qint64(1250);
        // A plain cast to an integer would cut this to 61.
        QTest::newRow("a fraction is rounded, not cut") << QVariant(61.9999999) << qint64(62);
        // 62.5 has an exact binary form, so this is a true tie and goes to the even 62.
        QTest::newRow("a half hundredth to even") << QVariant(62.5) << qint64(62);
    }
    void fromColumn()
    {
        QFETCH(QVariant, value);
        QTEST(Money::fromColumn(value).hundredths(), "hundredths");
    }

    void arithmetic()
    {
        // In doubles 0.1 + 0.2 prints as 0.30000000000000004 at full precision. Here it is 10 + 20
        // = 30 hundredths, and below 20 - 30 = -10.
        const Money a = *Money::parse(QStringLiteral("0.1")), b = *Money::parse(QStringLiteral("0.2"));
        QCOMPARE((a + b).text(), QStringLiteral("0.3"));
        QCOMPARE((b - a * 3).text(), QStringLiteral("-0.1"));
        QVERIFY(a < b);
        QCOMPARE(Money::whole(7), Money::fromHundredths(700));
        // toColumn() gives the hundredths as a qint64, the same unit fromColumn() reads.
        QCOMPARE(Money::whole(7).toColumn(), QVariant(qint64(700)));
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "tst_money.moc"
