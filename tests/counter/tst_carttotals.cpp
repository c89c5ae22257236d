// The totals strip below the cart and the marks of its lines: the member's
// rate with its rounding, lines that take no rate, lines paid in cash.
#include "counter/CartTotals.h"

#include <QtTest>

namespace {
// Checks the arithmetic of the cart's totals and the marks put on its lines. The helper builds a
// cart line from short texts, the tables combine such lines with a member's terms, and
// CartTotals::compute turns both into rent, book count, points left and the out-of-range and
// credit signs. The rows pin the order of the steps: discount and deposit come off first, then the
// rate, then the rounding. The marks are checked apart from the totals, on a line filled in by
// hand.
CartTotals::Line line(const char *rent, const char *category = "漫畫", const char *action = "外租",
                      const char *noDiscount = "0", qint64 toCash = 0)
{
    CartTotals::Line l;
    // The result is dereferenced unchecked, so a rent in the tables must be a text that
    // Money::parse accepts.
    l.rent = *Money::parse(QString::fromLatin1(rent));
    l.category = QString::fromUtf8(category);
    l.action = QString::fromUtf8(action);
    l.noDiscount = QString::fromUtf8(noDiscount);
    l.toCash = toCash;
    return l;
}
}  // namespace

class TestCartTotals : public QObject {
    Q_OBJECT
private slots:
    void totals_data()
    {
        QTest::addColumn<QList<CartTotals::Line>>("lines");
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("coupon");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<QString>("beforeRate");  // empty: the rate did not apply

        // The discount comes off even with no lines, so the rent may be negative: 0 - 3 = -3.
        QTest::newRow("empty cart") << QList<CartTotals::Line>{} << "零租" << "100" << "3" << false << "-3" << "";
        // Only the second line takes the rate: 30 + 25 × 0.9 = 52.5, and the fraction is dropped
        // to give 52. The sum before the rate is 55.
        QTest::newRow("a line without discount kept out of the rate")
            << QList<CartTotals::Line>{line("30", "漫畫", "外租", "1"), line("25")} << "零租" << "90" << "0" << false
            << "52" << "55";
        QTest::newRow("no rate at 100: fractions stay")
            << QList<CartTotals::Line>{line("12.5"), line("10")} << "零租" << "100" << "0" << false << "22.5" << "";
        // The coupon replaces the member's 90 with 100, yet this still counts as a rate applied:
        // 22.5 loses its fraction and the earlier sum is reported. A plain rate of 100, in the row
        // above, does neither.
        QTest::newRow("coupon: rate 100, fraction dropped")
            << QList<CartTotals::Line>{line("12.5"), line("10")} << "零租" << "90" << "0" << true << "22" << "22.5";
        // 19.99 × 0.5 = 9.995 is a tie between 9.99 and 10.00. The even hundredth, 10.00, wins, so
        // dropping the fraction leaves 10; cutting straight from 9.995 would give 9.
        QTest::newRow("hundredths half to even before the fraction goes: up")
            << QList<CartTotals::Line>{line("19.99")} << "零租" << "50" << "0" << false << "10" << "19.99";
        QTest::newRow("hundredths half to even before the fraction goes: down")
            << QList<CartTotals::Line>{line("19.97")} << "零租" << "50" << "0" << false << "9" << "19.97";
        // (60 - 10) × 0.8 = 40. Taking the discount off after the rate would give 48 - 10 = 38.
        QTest::newRow("discount off before the rate")
            << QList<CartTotals::Line>{line("30"), line("30")} << "零租" << "80" << "10" << false << "40" << "50";
        QTest::newRow("a line paid in cash is not in the rent")
            << QList<CartTotals::Line>{line("30"), line("20", "漫畫", "外租", "0", 1)} << "點數" << "100" << "0" << false
            << "30" << "";
        // The line read in the shop keeps its 10 and the other is halved: 10 + 5 = 15.
        QTest::newRow("points: reading in takes no rate")
            << QList<CartTotals::Line>{line("10", "漫畫", "內閱"), line("10")} << "點數" << "50" << "0" << false << "15"
            << "20";
        QTest::newRow("points: a listed category takes no rate")
            << QList<CartTotals::Line>{line("10", "雜誌"), line("10")} << "點數" << "50" << "0" << false << "15" << "20";
        // The listed categories are 少女漫畫 and 雜誌. 漫畫 is part of the first name, so a plain
        // substring search would wrongly exempt it; the list has to be compared name by name.
        QTest::newRow("points: a name inside a listed one is not listed")
            << QList<CartTotals::Line>{line("10", "漫畫"), line("10")} << "點數" << "50" << "0" << false << "10" << "20";
        QTest::newRow("empty rate: none applies") << QList<CartTotals::Line>{line("12.5")} << "零租" << "" << "0" << false
                                                  << "12.5" << "";
    }
    void totals()
    {
        QFETCH(QList<CartTotals::Line>, lines);
        QFETCH(QString, memberClass);
        QFETCH(QString, rate);
        QFETCH(QString, discount);
        QFETCH(bool, coupon);
        QFETCH(QString, rent);
        QFETCH(QString, beforeRate);
        CartTotals::Terms t;
        t.memberClass = memberClass;
        t.card = QStringLiteral("V1");
        t.limitedCats = QStringLiteral("1");
        t.noDiscountCats = QStringLiteral("少女漫畫,雜誌");
        t.rateText = rate;
        t.discount = *Money::parse(discount);
        t.couponInForce = coupon;
        t.pointsLeft = Money::whole(100);
        const CartTotals::Totals got = CartTotals::compute(lines, t);
        // Lines paid in cash are left out of the rent but still counted as books.
        QCOMPARE(got.books, qint64(lines.size()));
        QCOMPARE(got.rent.text(), rent);
        // An absent rentBeforeRate means that no rate applied, which the table writes as an empty
        // text.
        QCOMPARE(got.rentBeforeRate ? got.rentBeforeRate->text() : QString(), beforeRate);
        QCOMPARE(got.points, memberClass == QStringLiteral("點數"));
        if (got.points)
            QCOMPARE(got.pointsAfter, Money::whole(100) - got.rent);
    }

    // A line's rent below 0 (a discount day's rent of -5 saved before its
    // editor refused it) or past the money range: the checkout refuses the cart.
    void outOfRange_data()
    {
        QTest::addColumn<QList<CartTotals::Line>>("lines");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<bool>("outOfRange");
        // 30 + 99999969.99 = 99999999.99, the highest total still accepted; the last row goes one
        // hundredth over it.
        QTest::newRow("within") << QList<CartTotals::Line>{line("30"), line("99999969.99")} << "100" << false;
        // The sum would be 25, a normal amount, so the lines have to be checked one by one and not
        // just their total.
        QTest::newRow("a rent below 0") << QList<CartTotals::Line>{line("30"), line("-5")} << "100" << true;
        // A negative rent is accepted on a 回饋 line, here bringing the total to 0.
        QTest::newRow("a rebate paying the rent down") << QList<CartTotals::Line>{line("30"), line("-30", "漫畫", "回饋")}
                                                       << "100" << false;
        QTest::newRow("a rent past the range") << QList<CartTotals::Line>{line("100000000")} << "100" << true;
        // This is the largest value of a signed 64-bit count of hundredths. Multiplying it by the
        // rate in 64 bits would overflow, so the range must be settled before such a product is
        // used.
        QTest::newRow("a rent of 2^63 - 1 hundredths") << QList<CartTotals::Line>{line("92233720368547758.07")} << "90"
                                                       << true;
        QTest::newRow("lines adding past the range")
            << QList<CartTotals::Line>{line("99999999.99"), line("0.01")} << "100" << true;
    }
    void outOfRange()
    {
        QFETCH(QList<CartTotals::Line>, lines);
        QFETCH(QString, rate);
        CartTotals::Terms t;
        t.memberClass = QStringLiteral("零租");
        t.rateText = rate;
        const CartTotals::Totals got = CartTotals::compute(lines, t);
        QTEST(got.outOfRange, "outOfRange");
        QCOMPARE(got.books, qint64(lines.size()));
    }

    void depositPaysBeforeTheRate()
    {
        CartTotals::Terms t;
        t.memberClass = QStringLiteral("零租");
        t.rateText = QStringLiteral("50");
        t.depositToCash = true;
        t.deposit = Money::whole(20);
        // (60 - 20) × 0.5 = 20. Paying the deposit in after the rate would give 30 - 20 = 10.
        QCOMPARE(CartTotals::compute({line("30"), line("30")}, t).rent, Money::whole(20));
    }

    void pointsOnCredit_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<QString>("rent");
        QTest::addColumn<bool>("onCredit");
        QTest::newRow("cart takes the balance below zero") << qint64(10) << "25" << true;
        QTest::newRow("cart uses the balance up exactly") << qint64(10) << "10" << false;
        QTest::newRow("already below zero, more taken") << qint64(-5) << "5" << true;
        // A balance below zero is not enough: the cart must also take points. Here it takes 0, so
        // nothing goes on credit.
        QTest::newRow("already below zero, nothing taken") << qint64(-5) << "0" << false;
    }
    void pointsOnCredit()
    {
        QFETCH(qint64, balance);
        QFETCH(QString, rent);
        CartTotals::Terms t;
        t.memberClass = QStringLiteral("點數");
        t.pointsLeft = Money::whole(balance);
        // r owns the bytes that constData() points to and stays alive for both compute calls
        // below.
        const QByteArray r = rent.toUtf8();
        QTEST(CartTotals::compute({line(r.constData())}, t).onCredit, "onCredit");
        // The same cart and balance under a class that pays in money must never report credit,
        // whatever the row.
        t.memberClass = QStringLiteral("零租");
        QVERIFY(!CartTotals::compute({line(r.constData())}, t).onCredit);
    }

    void marks_data()
    {
        QTest::addColumn<QString>("offer");
        QTest::addColumn<int>("toCash");
        QTest::addColumn<int>("newMark");
        QTest::addColumn<int>("rebate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<uint>("background");
        QTest::newRow("plain") << "" << 0 << 0 << 0 << "T" << 0u;
        QTest::newRow("birthday day, new") << "A" << 0 << 1 << 0 << "T◆★" << 0xffc0c0u;
        QTest::newRow("category day") << "B" << 0 << 0 << 0 << "T▲" << 0xc0ffffu;
        // Offers A and B each have a mark and a colour, but C leaves both the title and the
        // background alone.
        QTest::newRow("plan's free book: no mark") << "C" << 0 << 0 << 0 << "T" << 0u;
        // The marks follow a fixed order: offer, cash, new, rebate. Only one background can show,
        // and here ffff00 takes the place of offer B's c0ffff.
        QTest::newRow("all marks in order") << "B" << 1 << 2 << 5 << "T▲●★㊣" << 0xffff00u;
        QTest::newRow("cash alone keeps the colour") << "" << 1 << 0 << 0 << "T●" << 0u;
    }
    void marks()
    {
        QFETCH(QString, offer);
        QFETCH(int, toCash);
        QFETCH(int, newMark);
        QFETCH(int, rebate);
        CartTotals::Line l;
        l.title = QStringLiteral("T");
        l.offerCode = offer;
        l.toCash = toCash;
        l.newMark = newMark;
        l.rebate = Money::whole(rebate);
        QTEST(CartTotals::markedTitle(l), "title");
        QTEST(CartTotals::titleBackground(l), "background");
    }
};

QTEST_GUILESS_MAIN(TestCartTotals)
#include "tst_carttotals.moc"
