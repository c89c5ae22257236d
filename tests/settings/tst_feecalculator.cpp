// Typed numbers and the fee calculator: the leading-number reading, the three
// rounding modes, and the text a fee box receives.
#include "core/NumberText.h"
#include "settings/FeeCalculator.h"

#include <QLocale>
#include <QtTest>

using FeeCalculator::Rounding;
// Checks how typed text becomes a number and how a price and a percent become a fee. Each slot
// ending in _data fills a table, and Qt runs the slot of the same name once for each row, so the
// two must agree on column names and types. The rounding mode is itself a column, which is why its
// enum is declared as a metatype here. The reading tests pin what counts as a number, and the fee
// tests build on that, since the percent is handed over as text and the result is compared as
// text.
Q_DECLARE_METATYPE(FeeCalculator::Rounding)

class TestFeeCalculator : public QObject {
    Q_OBJECT
private slots:
    // Fixes the default locale, so that code formatting through it gives the same decimal point
    // whatever the machine's regional settings are.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Pins that reading stops at the first character that cannot continue the number, and that
    // text with no number in front gives 0 rather than an error.
    void leadingNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("plain") << "15" << 15.0;
        QTest::newRow("unit after") << "15元" << 15.0;
        QTest::newRow("percent") << "10%" << 10.0;
        QTest::newRow("letters") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("decimal") << "12.5" << 12.5;
        // Blanks, tabs and line ends are skipped even between digits, so the three separate digits
        // read as 123.
        QTest::newRow("blanks anywhere") << " 1 2\t3\n" << 123.0;
        QTest::newRow("sign") << "-2.5" << -2.5;
        QTest::newRow("plus and point first") << "+.5" << 0.5;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        // The exponent belongs to the number: 1e2 is read as 100 before 元 ends the reading.
        QTest::newRow("exponent") << "1e2元" << 100.0;
        // An e with no digits after it is not part of the number, so the 3 before it stands.
        QTest::newRow("exponent without digits") << "3e" << 3.0;
        QTest::newRow("sign inside stops") << "5-3" << 5.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("comma stops") << "1,000" << 1.0;
        QTest::newRow("full-width digits are not digits") << "１５" << 0.0;
    }
    void leadingNumber()
    {
        QFETCH(QString, text);
        QTEST(NumberText::Val(text), "value");
    }

    // The result is an exact decimal, digits divided by ten to the power of scale: 12.5 is 125
    // with scale 1, and 15e-3 is 15 with scale 3, which is 0.015. The qint64 casts are needed
    // because a row's value must have exactly the type of its column.
    void leadingDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("digits");
        QTest::addColumn<int>("scale");
        QTest::newRow("percent with decimals") << "12.5%" << true << qint64(125) << 1;
        // The reduced form is expected: 0.10 comes back as 1 with scale 1, not 10 with scale 2.
        QTest::newRow("trailing zeros dropped") << "0.10" << true << qint64(1) << 1;
        QTest::newRow("exponent") << "1e2" << true << qint64(100) << 0;
        QTest::newRow("negative exponent") << "15e-3" << true << qint64(15) << 3;
        QTest::newRow("sign and point first") << "-.5" << true << qint64(-5) << 1;
        // Text without a number is a valid zero here; an empty result is kept for numbers too
        // large to hold, as in the 1e999 row.
        QTest::newRow("letters") << "abc" << true << qint64(0) << 0;
        QTest::newRow("blanks anywhere") << " 1 2.5" << true << qint64(125) << 1;
        QTest::newRow("too many digits") << "1e999" << false << qint64(0) << 0;
    }
    void leadingDecimal()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        const auto d = NumberText::leadingDecimal(text);
        QCOMPARE(d.has_value(), ok);
        // Rows that expect no value carry zeros merely to fill the columns, so digits and scale
        // are compared for the others alone.
        if (ok) {
            QTEST(d->digits, "digits");
            QTEST(d->scale, "scale");
        }
    }

    // The fee is price times percent divided by 100, then rounded. HalfEven and Truncate give
    // whole amounts, TwoDecimals gives hundredths with ties to even. The same price is run through
    // several modes so that a mix-up shows: 15 at 10% is 1.5, which becomes 2, 1 or 1.5.
    void fee_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<Rounding>("mode");
        QTest::addColumn<QString>("fee");
        QTest::newRow("25 at 10%, half to even") << "25" << "10" << Rounding::HalfEven << "2";
        QTest::newRow("25 at 10%, dropped") << "25" << "10" << Rounding::Truncate << "2";
        QTest::newRow("25 at 10%, hundredths") << "25" << "10" << Rounding::TwoDecimals << "2.5";
        QTest::newRow("15 at 10%, half to even") << "15" << "10" << Rounding::HalfEven << "2";
        QTest::newRow("15 at 10%, dropped") << "15" << "10" << Rounding::Truncate << "1";
        QTest::newRow("15 at 10%, hundredths") << "15" << "10" << Rounding::TwoDecimals << "1.5";
        // 25 and 35 together prove the tie rule: 2.5 goes down to 2 and 3.5 goes up to 4, so
        // neither plain half-up nor half-down would pass both.
        QTest::newRow("35 at 10%, half up to even") << "35" << "10" << Rounding::HalfEven << "4";
        QTest::newRow("above the half") << "26" << "10" << Rounding::HalfEven << "3";
        QTest::newRow("12.5 at 5%: 0.625 to 0.62") << "12.5" << "5" << Rounding::TwoDecimals << "0.62";
        QTest::newRow("7.5 at 5%: 0.375 to 0.38") << "7.5" << "5" << Rounding::TwoDecimals << "0.38";
        QTest::newRow("33 at 10% shows 3.3") << "33" << "10" << Rounding::TwoDecimals << "3.3";
        QTest::newRow("100 at 10% is whole") << "100" << "10" << Rounding::TwoDecimals << "10";
        QTest::newRow("101 at 5%: 5.05") << "101" << "5" << Rounding::TwoDecimals << "5.05";
        QTest::newRow("percent with sign") << "100" << "10%" << Rounding::HalfEven << "10";
        QTest::newRow("percent letters") << "100" << "abc" << Rounding::HalfEven << "0";
        QTest::newRow("price 0") << "0" << "10" << Rounding::HalfEven << "0";
        QTest::newRow("12.5 percent") << "100" << "12.5" << Rounding::HalfEven << "12";
        QTest::newRow("negative half to even") << "-25" << "10" << Rounding::HalfEven << "-2";
        QTest::newRow("negative dropped toward zero") << "-29" << "10" << Rounding::Truncate << "-2";
        QTest::newRow("negative hundredths") << "-33" << "10" << Rounding::TwoDecimals << "-3.3";
        // The exact result is -0.001, which rounds to zero and must be shown without a minus sign.
        QTest::newRow("small negative is 0") << "-1" << "0.1" << Rounding::TwoDecimals << "0";
        QTest::newRow("beyond 16 bits") << "400000" << "10" << Rounding::HalfEven << "40000";
        // 19.99 at 12.5% is 2.49875, which rounds to 2.50 and is written without the last zero.
        QTest::newRow("cents at a fractional percent") << "19.99" << "12.5" << Rounding::TwoDecimals << "2.5";
        // Holds only with decimal arithmetic. The double nearest to 0.1 lies slightly above it, so
        // a product in doubles could pass the half and round to 0.03.
        QTest::newRow("a decimal half is a half: 0.025 to 0.02") << "0.1" << "25" << Rounding::TwoDecimals << "0.02";
        QTest::newRow("exponent in the percent") << "100" << "1e1%" << Rounding::HalfEven << "10";
    }
    void fee()
    {
        QFETCH(QString, price);
        QFETCH(QString, percent);
        QFETCH(Rounding, mode);
        // The parsed price is dereferenced directly, so a new row needs a price that Money::parse
        // accepts.
        const auto fee = FeeCalculator::fee(*Money::parse(price), percent, mode);
        QVERIFY(fee.has_value());
        QTEST(fee->text(), "fee");
    }

    // A fee that cannot be represented comes back empty instead of as a wrapped or clamped amount.
    void absurdFeeIsRefused()
    {
        QVERIFY(!FeeCalculator::fee(Money::whole(100'000'000'000'000), QStringLiteral("1e300"), Rounding::HalfEven)
                     .has_value());
        QVERIFY(!FeeCalculator::fee(Money::whole(100), QStringLiteral("1e999"), Rounding::Truncate).has_value());
        // Both inputs are readable here; it is the result, ten times the price, that is too large.
        QVERIFY(!FeeCalculator::fee(Money::whole(100'000'000'000'000), QStringLiteral("1000"), Rounding::TwoDecimals)
                     .has_value());
    }

    // A price box is read as a whole, unlike the leading-number reading: 1,000 is 1000 rather than
    // 1, and 100元 is 0 rather than 100.
    void priceBox_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("price");
        QTest::newRow("whole") << "100" << "100";
        QTest::newRow("blanks around") << " 12.5 " << "12.5";
        QTest::newRow("grouping") << "1,000" << "1000";
        QTest::newRow("empty") << "" << "0";
        QTest::newRow("number then letters") << "100元" << "0";
    }
    void priceBox()
    {
        QFETCH(QString, text);
        QTEST(FeeCalculator::price(text).text(), "price");
    }

    void plainNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("hundredths") << 0.62 << "0.62";
        QTest::newRow("no trailing zero") << 3.30 << "3.3";
        // The sum in doubles is 0.30000000000000004, so the text must be rounded to fewer digits
        // than a double can carry.
        QTest::newRow("binary sum") << 0.1 + 0.2 << "0.3";
        QTest::newRow("negative zero") << -0.0 << "0";
        // Small values must not switch to exponent form such as 1e-05.
        QTest::newRow("tiny") << 0.00001 << "0.00001";
    }
    void plainNumber()
    {
        QFETCH(double, value);
        QTEST(NumberText::plainNumber(value), "text");
    }
};

QTEST_MAIN(TestFeeCalculator)
#include "tst_feecalculator.moc"
