// The cart adjuster's work on the station's cart: due dates and rents of the
// ticked lines (the rebate line keeps its rent), and a money discount turned
// into a rental rate.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "counter/CartAdjust.h"
#include "counter/CounterCart.h"
#include "db/QueryFacade.h"

#include <QtTest>

namespace {
// Puts one line for card V1 into the station's cart. Every line starts with volume 3 and both due
// dates on 2026-03-14, so a test can tell a changed date from an untouched one. Rent and volume go
// in through toColumn, which stores hundredths: a rent of 10 becomes 1000.
void cartLine(const QString &code, qint64 rent, int newMark = 0)
{
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 書名, 集數, 租金, 新書, 限還日期, 限還書箱, 日期) "
                       "VALUES ('V1', ?, ?, ?, ?, ?, '2026-03-14', '2026-03-14', ?)")
            .arg(CounterCart::table()),
        {code, QStringLiteral("書") + code, Money::whole(3).toColumn(), Money::whole(rent).toColumn(), newMark, Clock::nowText()});
    // A failed insert ends the whole run. QVERIFY here would only return from this helper and let
    // the test go on with a line missing.
    if (!r)
        qFatal("%s", qPrintable(r.error));
}

// Asks for the cart's lines anew at each call, so a call after a change sees the new values. A
// code that is not in the cart gives a default-built line instead of a failure.
CartTotals::Line lineOf(const QString &code)
{
    for (const CartTotals::Line &l : CartTotals::lines())
        if (l.code == code)
            return l;
    return {};
}
}  // namespace

// Qt runs init and cleanup around each data row as well as each plain test, so every row starts
// with a new shop and adds its own lines. A slot whose name ends in _data supplies the rows of the
// slot without that ending.
class TestCartAdjust : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        // Fixes today at 2026-03-12. The expected due dates are counted from it, and cartLine
        // writes this time into 日期, so it must be set before a test adds lines.
        Clock::set(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    }
    void cleanup()
    {
        shop.reset();
        // The fixed time is held outside the shop object, so dropping the shop does not end it.
        Clock::reset();
    }

    // Of the new-book marks only 1 leaves a line unticked at load; 0 and 2 are both ticked. The
    // FEEDBACK line is unticked although its mark is 0, so the code decides there.
    void ticksAfterLoad()
    {
        cartLine(QStringLiteral("OLD"), 10);
        cartLine(QStringLiteral("NEW"), 20, 1);
        cartLine(QStringLiteral("NEXT"), 20, 2);
        cartLine(QStringLiteral("FEEDBACK"), -5);
        QVERIFY(CartAdjust::tickedAfterLoad(lineOf(QStringLiteral("OLD"))));
        QVERIFY(!CartAdjust::tickedAfterLoad(lineOf(QStringLiteral("NEW"))));
        QVERIFY(CartAdjust::tickedAfterLoad(lineOf(QStringLiteral("NEXT"))));
        QVERIFY(!CartAdjust::tickedAfterLoad(lineOf(QStringLiteral("FEEDBACK"))));
        // The total takes in the unticked lines and the negative rebate line: 10 + 20 + 20 - 5 =
        // 45.
        QCOMPARE(CartAdjust::rentTotal(CartTotals::lines()), Money::whole(45));
    }

    void dueDatesOfTickedLines_data()
    {
        QTest::addColumn<QString>("dueBox");
        QTest::addColumn<QString>("boxBox");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("box");
        QTest::newRow("three and zero") << "3" << "0" << "2026-03-15" << "2026-03-12";
        // Text that is no number counts as zero days, so both boxes give today instead of a
        // refusal.
        QTest::newRow("letters and empty") << "abc" << "" << "2026-03-12" << "2026-03-12";
        // Negative days are allowed and lead to a date already past: 12 March less 2 is the 10th.
        // A fraction is cut off, so 1.5 adds one day and gives the 13th.
        QTest::newRow("before today") << "-2" << "1.5" << "2026-03-10" << "2026-03-13";
    }
    void dueDatesOfTickedLines()
    {
        QFETCH(QString, dueBox);
        QFETCH(QString, boxBox);
        QFETCH(QString, due);
        QFETCH(QString, box);
        cartLine(QStringLiteral("A"), 10);
        cartLine(QStringLiteral("B"), 10);
        const QDate today = Clock::today();
        QVERIFY(CartAdjust::setDueDates({QStringLiteral("A")}, CartAdjust::dayFromToday(dueBox, today),
                                        CartAdjust::dayFromToday(boxBox, today))
                    .done());
        QCOMPARE(Clock::dateText(lineOf(QStringLiteral("A")).due), due);
        QCOMPARE(Clock::dateText(lineOf(QStringLiteral("A")).boxDue), box);
        // Line B was not among the given codes and must keep the date cartLine gave it. This would
        // catch an update that runs over the whole cart.
        QCOMPARE(Clock::dateText(lineOf(QStringLiteral("B")).due), QStringLiteral("2026-03-14"));
    }

    void rentsOfTickedLines_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint64>("firstAfter");
        QTest::addColumn<qint64>("secondAfter");
        QTest::addColumn<QString>("totals");
        QTest::newRow("fixed 50") << 0 << "50" << qint64(50) << qint64(50) << "原租金：40 　異動租金：100 　差價：-60";
        // Each line is rounded by itself, with halves going to the even number: 15 at 50 % is 7.5
        // and becomes 8, 25 at 50 % is 12.5 and becomes 12. The new total adds the rounded rents,
        // 8 + 12 = 20, which leaves a difference of 20.
        QTest::newRow("half, to even") << 1 << "50" << qint64(8) << qint64(12) << "原租金：40 　異動租金：20 　差價：20";
        QTest::newRow("zero percent") << 1 << "0" << qint64(0) << qint64(0) << "原租金：40 　異動租金：0 　差價：40";
    }
    void rentsOfTickedLines()
    {
        QFETCH(int, mode);
        QFETCH(QString, value);
        QFETCH(qint64, firstAfter);
        QFETCH(qint64, secondAfter);
        QFETCH(QString, totals);
        cartLine(QStringLiteral("A"), 15);
        cartLine(QStringLiteral("B"), 25);
        CartAdjust::RentPlan plan;
        // planRents works out the new rents and the question to be asked; applyRents then writes
        // them to the cart. The plan carries the result from one to the other, so the amounts
        // shown in the question are the ones stored.
        QVERIFY(CartAdjust::planRents(QStringLiteral("零租"), CartAdjust::RentMode(mode), value,
                                      {lineOf(QStringLiteral("A")), lineOf(QStringLiteral("B"))}, &plan)
                    .done());
        QVERIFY(plan.question.contains(totals));
        QVERIFY2(plan.question.contains(QStringLiteral("1書A 第3集 原租金：15  異動後租金：")), qPrintable(plan.question));
        QVERIFY(CartAdjust::applyRents(plan).done());
        QCOMPARE(lineOf(QStringLiteral("A")).rent, Money::whole(firstAfter));
        QCOMPARE(lineOf(QStringLiteral("B")).rent, Money::whole(secondAfter));
    }

    void rentChangeRefusals_data()
    {
        QTest::addColumn<QString>("memberClass");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("withRebateLine");
        QTest::addColumn<int>("reason");
        // The value 50 would be accepted for another class, so the refusal comes from the member
        // class alone. The rebate row below works the same way: 80 is a good percentage, and only
        // the ticked FEEDBACK line stands against it.
        QTest::newRow("monthly member") << "包月" << "50" << false << int(CartAdjust::MonthlyMember);
        QTest::newRow("negative") << "零租" << "-5" << false << int(CartAdjust::BadValue);
        QTest::newRow("letters") << "零租" << "abc" << false << int(CartAdjust::BadValue);
        QTest::newRow("empty") << "零租" << "" << false << int(CartAdjust::BadValue);
        QTest::newRow("rebate line ticked") << "零租" << "80" << true << int(CartAdjust::RebateLineTicked);
    }
    void rentChangeRefusals()
    {
        QFETCH(QString, memberClass);
        QFETCH(QString, value);
        QFETCH(bool, withRebateLine);
        QFETCH(int, reason);
        cartLine(QStringLiteral("A"), 15);
        cartLine(QStringLiteral("FEEDBACK"), -30);
        QList<CartTotals::Line> ticked{lineOf(QStringLiteral("A"))};
        if (withRebateLine)
            ticked << lineOf(QStringLiteral("FEEDBACK"));
        CartAdjust::RentPlan plan;
        const PostingResult r = CartAdjust::planRents(memberClass, CartAdjust::RentMode::Percent, value, ticked, &plan);
        QVERIFY(r.refused());
        QCOMPARE(r.reason, reason);
        QCOMPARE(lineOf(QStringLiteral("FEEDBACK")).rent, Money::whole(-30));
    }

    void discountAfterScanning_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("newRent");
        QTest::addColumn<qint64>("rate");
        // The rate is the new rent as a percentage of the old, with halves to even: 5 of 8 is 62.5
        // and gives 62, while 7 of 8 is 87.5 and gives 88.
        QTest::newRow("62.5 to even") << "8" << "3" << "5" << qint64(62);
        QTest::newRow("87.5 to even") << "8" << "1" << "7" << qint64(88);
        QTest::newRow("30 less 5") << "30" << "5" << "25" << qint64(83);
        QTest::newRow("all of it") << "30" << "30" << "0" << qint64(0);
        // A rent of zero has no ratio to work out, so the rate is set to 100. This holds only with
        // a discount of zero; a discount of 1 on no rent is refused.
        QTest::newRow("no base") << "0" << "0" << "0" << qint64(100);
        // The new rent keeps its hundredths: nothing off 12.5 is 12.5, at 100 %.
        QTest::newRow("nothing off a fraction") << "12.5" << "0" << "12.5" << qint64(100);
        QTest::newRow("a fraction off") << "12.5" << "0.5" << "12" << qint64(96);
    }
    void discountAfterScanning()
    {
        QFETCH(QString, base);
        QFETCH(QString, discount);
        QFETCH(QString, newRent);
        QFETCH(qint64, rate);
        CartAdjust::Discount d;
        QVERIFY(CartAdjust::discountAfterScan(base, discount, &d).done());
        QCOMPARE(d.newRent.text(), newRent);
        QCOMPARE(d.rate, rate);
        QCOMPARE(d.before, Money::leading(base));
    }

    // A discount is refused when it is no number, below zero, or more than the
    // rent: 50 points, rent 10 and a discount of 30 would credit 20 points.
    void discountRefusals_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "8" << "abc" << int(CartAdjust::DiscountNotNumber) << "折讓金必須是數值";
        QTest::newRow("empty") << "8" << "" << int(CartAdjust::DiscountNotNumber) << "折讓金必須是數值";
        QTest::newRow("below zero") << "8" << "-2" << int(CartAdjust::DiscountBelowZero) << "折讓金不可小於零";
        QTest::newRow("above the rent") << "10" << "30" << int(CartAdjust::DiscountAboveRent)
                                        << "折讓金:30 不可大於原租金:10";
        // The comparison is made with the hundredths kept. Cut to whole amounts, 10.01 would equal
        // 10 and pass.
        QTest::newRow("a hundredth above") << "10" << "10.01" << int(CartAdjust::DiscountAboveRent)
                                           << "折讓金:10.01 不可大於原租金:10";
        QTest::newRow("no rent") << "0" << "1" << int(CartAdjust::DiscountAboveRent) << "折讓金:1 不可大於原租金:0";
    }
    void discountRefusals()
    {
        QFETCH(QString, base);
        QFETCH(QString, discount);
        QFETCH(int, reason);
        QFETCH(QString, message);
        CartAdjust::Discount d;
        // A new rent of -1 cannot come from an accepted discount, so finding it again after the
        // call shows that a refusal leaves the caller's result untouched.
        d.newRent = Money::whole(-1);
        const PostingResult r = CartAdjust::discountAfterScan(base, discount, &d);
        QVERIFY(r.refused());
        QCOMPARE(r.reason, reason);
        QCOMPARE(r.message, message);
        QCOMPARE(d.newRent, Money::whole(-1));
    }
};

QTEST_MAIN(TestCartAdjust)
#include "tstdb_cartadjust.moc"
