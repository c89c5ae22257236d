// The checker's word on a points balance a desk's undo left below 0. A late
// return takes its fee in points; the desk's undo of that return clears the
// line's fee and leaves the points taken (and the late return counted) for
// the clerk to settle by hand, its journal line "U table rid card class fee"
// saying so. The balance may then stand below 0 as far as the fees its own
// undos left, no further; another member's undo, or an undo of the points,
// explains no other balance below 0.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Money.h"
#include "core/Records.h"
#include "db/Transaction.h"
#include "load/LoadCheck.h"

#include <QtTest>

#include <numeric>
#include <tuple>

using namespace ShopRows;

namespace {
const QString kCard = QStringLiteral("LV1");   // the member the undos are about
const QString kOther = QStringLiteral("LV2");  // a second points member

// A desk undo's journal line, as the load station writes it.
QString undoLine(qint64 rid, const QString &card, Money fee)
{
    return QStringLiteral("U 外租內閱 %1 %2 點數 %3").arg(rid).arg(card, fee.text());
}
}  // namespace

class TestLoadCheckUndo : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void initTestCase()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        for (const QString &card : {kCard, kOther}) {
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 保密, 限本) VALUES (?, '王明', '點數', 0, 10)"), {card});
            exec(QStringLiteral("INSERT INTO 點數會員 (卡號, 點數) VALUES (?, 0)"), {card});
        }
    }
    void cleanupTestCase() { shop.reset(); }

    // Each row: LV1's points after the run (hundredths), the fees of the
    // undos journalled for LV1 and for LV2 (hundredths each), and the fault
    // the checker names (empty: none). The points before the run are what
    // the undone returns found there, so no balance drifts: only the word on
    // the balance below 0 is at stake.
    void aBalanceBelowZeroAfterUndos_data()
    {
        using Fees = QList<qint64>;
        QTest::addColumn<qint64>("points");
        QTest::addColumn<Fees>("undone");
        QTest::addColumn<Fees>("undoneForOther");
        QTest::addColumn<bool>("fault");
        QTest::newRow("below 0 with no undo") << qint64(-300) << Fees{} << Fees{} << true;
        QTest::newRow("below 0 exactly as far as the fee undone") << qint64(-300) << Fees{300} << Fees{} << false;
        QTest::newRow("below 0 exactly as far as two fees undone") << qint64(-450) << Fees{300, 150} << Fees{} << false;
        QTest::newRow("below 0 not as far as the fee undone") << qint64(-120) << Fees{300} << Fees{} << false;
        QTest::newRow("below 0 0.01 further than the fee undone") << qint64(-301) << Fees{300} << Fees{} << true;
        QTest::newRow("below 0 further than two fees undone") << qint64(-500) << Fees{300, 150} << Fees{} << true;
        QTest::newRow("below 0, the fee undone another member's") << qint64(-300) << Fees{} << Fees{300} << true;
        QTest::newRow("at 0 after an undo") << qint64(0) << Fees{300} << Fees{} << false;
    }
    void aBalanceBelowZeroAfterUndos()
    {
        using Fees = QList<qint64>;
        QFETCH(qint64, points);
        QFETCH(Fees, undone);
        QFETCH(Fees, undoneForOther);
        QFETCH(bool, fault);
        // Rolled back when the guard goes.
        Transaction tx;
        QStringList journal;
        qint64 rid = 0;
        const auto takeBack = [&](const QString &card, const Fees &fees, qint64 after) {
            const qint64 taken = std::accumulate(fees.cbegin(), fees.cend(), qint64(0));
            exec(QStringLiteral("UPDATE 點數會員 SET 點數 = ? WHERE 卡號 = ?"), {after + taken, card});
            for (const qint64 fee : fees)
                journal << undoLine(++rid, card, Money::fromHundredths(fee));
        };
        takeBack(kCard, undone, points);
        takeBack(kOther, undoneForOther, 1000);
        QString error;
        const LoadCheck::Figures baseline = LoadCheck::measure(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The returns took their fees in points and counted late; the undos
        // cleared the lines' fees and left both on the member.
        for (const auto &[card, fees, after] : {std::tuple{kCard, undone, points}, std::tuple{kOther, undoneForOther, qint64(1000)}}) {
            exec(QStringLiteral("UPDATE 點數會員 SET 點數 = ? WHERE 卡號 = ?"), {after, card});
            exec(QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + ? WHERE 卡號 = ?"), {qint64(fees.size()), card});
        }
        const LoadCheck::Report r = LoadCheck::check(baseline, journal);
        const QStringList expected =
            fault ? QStringList{QStringLiteral("member %1: 點數 below 0 (%2 hundredths) with no row that says so").arg(kCard).arg(points)}
                  : QStringList{};
        QCOMPARE(r.faults, expected);
        QCOMPARE(r.undos, qint64(undone.size() + undoneForOther.size()));
    }

    // The undo leaves points below 0, not another balance: a points member's
    // arrears below 0 with no row that says so stay a fault beside an undo
    // of 3 points that left the points at 0.
    void arrearsBelowZeroBesideAPointsUndo()
    {
        Transaction tx;
        exec(QStringLiteral("UPDATE 點數會員 SET 點數 = 300 WHERE 卡號 = ?"), {kCard});
        exec(QStringLiteral("UPDATE 客戶資料 SET 租欠金額 = -300 WHERE 卡號 = ?"), {kCard});
        QString error;
        const LoadCheck::Figures baseline = LoadCheck::measure(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        exec(QStringLiteral("UPDATE 點數會員 SET 點數 = 0 WHERE 卡號 = ?"), {kCard});
        exec(QStringLiteral("UPDATE 客戶資料 SET 逾期次數 = 逾期次數 + 1 WHERE 卡號 = ?"), {kCard});
        const LoadCheck::Report r = LoadCheck::check(baseline, {undoLine(1, kCard, Money::fromHundredths(300))});
        QCOMPARE(r.faults,
                 QStringList{QStringLiteral("member %1: 租欠金額 below 0 (-300 hundredths) with no row that says so").arg(kCard)});
    }
};

QTEST_GUILESS_MAIN(TestLoadCheckUndo)
#include "tstdb_loadcheck_undo.moc"
