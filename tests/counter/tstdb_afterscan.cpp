// The counter's follow-ups of a scan: the points top-up offered once and
// never to a balance already spent, the monthly member's stops, and the
// first reservation of the book by another card.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "counter/AfterScan.h"
#include "db/QueryFacade.h"

#include <QtTest>

using namespace ShopRows;

namespace {
}  // namespace

// The top-up and monthly checks get every value as an argument, today's date included, and their
// answers are compared directly. Only the reservation check is tested against rows in the shop. A
// fresh shop per data row keeps one test's reservations out of the next.
class TestAfterScan : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void pointsTopUp_data()
    {
        QTest::addColumn<qint64>("balance");
        QTest::addColumn<qint64>("deduct");
        QTest::addColumn<bool>("askedBefore");
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("asked");
        // The deduction may use up the balance exactly; only more than the balance is an overrun.
        QTest::newRow("balance equals the deduction") << qint64(20) << qint64(20) << false << false << false;
        QTest::newRow("overrun: offered") << qint64(20) << qint64(25) << false << true << true;
        // 30 exceeds 20 again, but the offer was already made. It stays closed and the flag stays
        // set.
        QTest::newRow("overrun again: not reopened") << qint64(20) << qint64(30) << true << false << true;
        // Nothing opens, yet asked comes back true, so the offer also counts as made for the scans
        // that follow.
        QTest::newRow("balance at zero: never offered") << qint64(0) << qint64(5) << false << false << true;
        QTest::newRow("balance below zero") << qint64(-3) << qint64(5) << false << false << true;
    }
    void pointsTopUp()
    {
        QFETCH(qint64, balance);
        QFETCH(qint64, deduct);
        QFETCH(bool, askedBefore);
        // The function keeps no state. The asked it returns is what a caller passes as askedBefore
        // at the next scan.
        const AfterScan::TopUp t = AfterScan::pointsTopUp(Money::whole(balance), Money::whole(deduct), askedBefore);
        QTEST(t.open, "open");
        QTEST(t.asked, "asked");
    }

    void monthlyStops_data()
    {
        QTest::addColumn<qint64>("left");
        QTest::addColumn<qint64>("books");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("stops");
        // The expected texts have 3 books and 2026-05-19 written into them, so a row expecting
        // either one must use those values.
        const QString out = QStringLiteral("〔包月會員〕目前剩餘書數:3〔租書數〕已超過;請〔續包〕");
        const QString late = QStringLiteral("〔包月會員〕租書截止:2026-05-19 ,〔租書日期〕已超過;請〔續包〕");
        QTest::newRow("as many books left as lines") << qint64(3) << qint64(3) << "2026-05-20" << QStringList();
        // Four lines against three books left is over; the row before shows that three against
        // three is not.
        QTest::newRow("one line more") << qint64(3) << qint64(4) << "2026-05-20" << QStringList{out};
        // The last day still counts, and the stop begins the day after.
        QTest::newRow("ends today") << qint64(5) << qint64(1) << "2026-05-20" << QStringList();
        QTest::newRow("ended yesterday") << qint64(5) << qint64(1) << "2026-05-19" << QStringList{late};
        QTest::newRow("both, allowance first") << qint64(3) << qint64(4) << "2026-05-19" << QStringList{out, late};
    }
    void monthlyStops()
    {
        QFETCH(qint64, left);
        QFETCH(qint64, books);
        QFETCH(QString, end);
        QTEST(AfterScan::monthlyStops(left, books, end, QDate(2026, 5, 20)), "stops");
    }

    void reservationByAnotherCard()
    {
        // Adds a reservation of B1 by the given card. The 300 is in hundredths and comes out as
        // 集數:3 in the tip.
        const auto reserve = [](const char *card) {
            exec(QStringLiteral("INSERT INTO 書籍預約 (卡號, 會員類別, 國際書碼, 書名, 集數, 書籍類別) "
                                "VALUES (?, '零租', 'B1', '書B1', 300, '漫畫')"),
                 {QString::fromLatin1(card)});
        };
        reserve("V1");
        // The member's own reservation is no reason for a warning.
        QVERIFY(!AfterScan::reservedByOther(QStringLiteral("B1"), QStringLiteral("V1")));
        reserve("V2");
        reserve("V3");
        // V1, V2 and V3 have all reserved the book by now. V1 is skipped as the renter, and of the
        // other two the earlier one, V2, is named.
        const std::optional<AfterScan::OtherReservation> r = AfterScan::reservedByOther(QStringLiteral("B1"), QStringLiteral("V1"));
        QVERIFY(r);
        QCOMPARE(r->logLine, QStringLiteral("【預約書非本人】書B1 是卡號:V2 類別:零租 預約的書"));
        QCOMPARE(r->tipTitle, QStringLiteral("【預約書非本人租借】"));
        QCOMPARE(r->tipText, QStringLiteral("提示:\r\n【預約書非本人】\r\n● 書類:漫畫 書名:書B1 集數:3\r\n"
                                            "★ 是卡號:V2 類別:零租 預約的書\r\n\r\n<滑鼠點擊刷碼欄位或再刷碼即可關閉汽泡>"));
        // NOVIPCARD holds no reservation here, so the first one found, even V1's, belongs to
        // somebody else.
        QVERIFY(AfterScan::reservedByOther(QStringLiteral("B1"), QStringLiteral("NOVIPCARD")));
        // An empty book code matches nothing, although the table has three reservations.
        QVERIFY(!AfterScan::reservedByOther(QString(), QStringLiteral("V9")));
    }
};

QTEST_GUILESS_MAIN(TestAfterScan)
#include "tstdb_afterscan.moc"
