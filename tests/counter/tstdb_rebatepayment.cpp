// Paying the cart's rent with rebate money: the limits (the rebate held, the
// cart's rent, the rebate already paid in the cart) and the FEEDBACK line.
#include "TestShop.h"

#include "core/Clock.h"
#include "core/Records.h"
#include "counter/CounterCart.h"
#include "counter/RebatePayment.h"
#include "db/QueryFacade.h"

#include <QtTest>

namespace {
// Puts one line for card V1 straight into the cart table, bypassing the counter code. A negative
// rent stands for rebate money already paid in. A failed insert aborts the run, since a limit
// checked against a half-filled cart would prove nothing.
void cartLine(const QString &code, qint64 rent)
{
    const SqlResult r = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO %1 (卡號, 國際書碼, 租金) VALUES ('V1', ?, ?)").arg(CounterCart::table()),
        {code, Money::whole(rent).toColumn()});
    if (!r)
        qFatal("%s", qPrintable(r.error));
}
}  // namespace

class TestRebatePayment : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    // QtTest calls this before each data row, not once per table, so each row gets a TestShop of
    // its own. The line counts and rent sums in limits() rely on the cart holding just what that
    // row put there.
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        Clock::set(QDateTime(QDate(2026, 3, 12), QTime(10, 0)));
    }
    void cleanup()
    {
        shop.reset();
        Clock::reset();
    }

    void limits_data()
    {
        QTest::addColumn<QList<qint64>>("books");
        QTest::addColumn<qint64>("paidBefore");  // an earlier FEEDBACK line, 0 for none
        QTest::addColumn<qint64>("held");
        QTest::addColumn<QString>("typed");
        // Each reason listed here has to be non-zero, because limits() takes 0 as the accepted
        // branch.
        QTest::addColumn<int>("refusal");        // 0: accepted
        QTest::newRow("whole rebate") << QList<qint64>{100} << qint64(0) << qint64(30) << "30" << 0;
        // 30 typed is within both the 30 held and the 70 of rent left; it is refused because 30
        // already paid plus 30 now makes 60 against 30 held.
        QTest::newRow("held again after paying it") << QList<qint64>{100} << qint64(30) << qint64(30) << "30"
                                                    << int(RebatePayment::AboveHeldWithUsed);
        // 10 paid plus 20 typed comes to exactly the 30 held, which is still accepted.
        QTest::newRow("a second payment within") << QList<qint64>{100} << qint64(10) << qint64(30) << "20" << 0;
        QTest::newRow("equal to the rent") << QList<qint64>{40} << qint64(0) << qint64(50) << "40" << 0;
        QTest::newRow("above the rent") << QList<qint64>{40} << qint64(0) << qint64(50) << "41"
                                        << int(RebatePayment::AboveRent);
        // 5 is within the 50 held, so the refusal comes from the rent, which is 0 with no books.
        QTest::newRow("empty cart") << QList<qint64>{} << qint64(0) << qint64(50) << "5" << int(RebatePayment::AboveRent);
        QTest::newRow("zero") << QList<qint64>{100} << qint64(0) << qint64(30) << "0"
                              << int(RebatePayment::ZeroOrAboveHeld);
        QTest::newRow("negative") << QList<qint64>{100} << qint64(0) << qint64(30) << "-20"
                                  << int(RebatePayment::ZeroOrAboveHeld);
        QTest::newRow("above the rebate held") << QList<qint64>{100} << qint64(0) << qint64(30) << "31"
                                               << int(RebatePayment::ZeroOrAboveHeld);
        QTest::newRow("letters") << QList<qint64>{100} << qint64(0) << qint64(30) << "abc"
                                 << int(RebatePayment::NotANumber);
    }
    void limits()
    {
        QFETCH(QList<qint64>, books);
        QFETCH(qint64, paidBefore);
        QFETCH(qint64, held);
        QFETCH(QString, typed);
        QFETCH(int, refusal);
        for (int i = 0; i < books.size(); ++i)
            cartLine(QStringLiteral("B%1").arg(i), books.at(i));
        if (paidBefore)
            cartLine(QStringLiteral("FEEDBACK"), -paidBefore);
        // Counted after the setup lines are in, so a refusal must leave exactly these.
        const qint64 linesBefore = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(CounterCart::table())).toLongLong();
        const PostingResult r =
            RebatePayment::pay({typed, Money::whole(held), QStringLiteral("V1"), QStringLiteral("零租")});
        const QString cart = CounterCart::table();
        if (refusal) {
            QVERIFY(r.refused());
            QCOMPARE(r.reason, refusal);
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(cart)).toLongLong(), linesBefore);
            return;
        }
        QVERIFY(r.done());
        // A second payment adds its own FEEDBACK line and leaves the earlier one standing.
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE 國際書碼 = 'FEEDBACK'").arg(cart)).toLongLong(),
                 paidBefore ? 2 : 1);
        qint64 rent = 0;
        for (qint64 b : books)
            rent += b;
        // Payments count as negative rent in the sum: for the second payment, 100 - 10 - 20 leaves
        // 70.
        QCOMPARE(Money::fromColumn(shopDb().scalar(QStringLiteral("SELECT SUM(租金) FROM %1").arg(cart))),
                 Money::whole(rent - paidBefore - typed.toLongLong()));
        // cartLine() gives no 書名, so this condition passes over the seeded FEEDBACK line and finds
        // the one pay() wrote.
        QCOMPARE(shopDb()
                     .scalar(QStringLiteral("SELECT 動作 FROM %1 WHERE 國際書碼 = 'FEEDBACK' AND 書名 IS NOT NULL").arg(cart))
                     .toString(),
                 QStringLiteral("回饋"));
    }
};

QTEST_MAIN(TestRebatePayment)
#include "tstdb_rebatepayment.moc"
