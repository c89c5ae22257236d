// The invariant checker of the load runs: after a station's cycles it finds
// nothing, and each kind of damage a broken posting would leave (a copy lent
// or restocked without its line, a balance moved without a line recording it,
// a checkout without its receipt serial, a serial or a return given twice) is
// reported by name.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "db/Transaction.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"

#include <QtTest>

using namespace ShopRows;

class TestLoadCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    LoadCheck::Figures baseline;
    StationRun::Totals totals;
    QStringList journal;

private slots:
    // One station's cycles on a small shop, shared by every case.
    void initTestCase()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        LoadSeed::Size size;
        size.members = 40;
        size.books = 60;
        QVERIFY(LoadSeed::seed(size).done());
        QString error;
        baseline = LoadCheck::measure(&error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        StationRun::Options o;
        o.cycles = 40;
        o.journal = [this](const QString &line) { journal << line; };
        totals = StationRun::run(o);
        QVERIFY2(totals.errors.isEmpty(), qPrintable(totals.errors.join(QLatin1Char('\n'))));
        QVERIFY(totals.checkouts > 0 && totals.returns > 0);
        QVERIFY(totals.fees > Money());   // some came back late
    }
    void cleanupTestCase() { shop.reset(); }

    // Each kind of damage a broken posting would leave is reported.
    void theCheckerFindsDamage_data()
    {
        QTest::addColumn<QString>("damage");    // a statement run after the cycles; empty: none
        QTest::addColumn<QString>("repeated");  // the journal's first line of this kind given again
        QTest::addColumn<QString>("reported");  // part of the fault; empty: none
        QTest::newRow("clean run") << "" << "" << "";
        QTest::newRow("a copy lent without its line")
            << "UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'LB00002'" << "" << "book LB00002";
        QTest::newRow("stock below zero")
            << "UPDATE 店內書籍 SET 庫存 = -1 WHERE 國際書碼 = 'LB00004'" << "" << "below zero";
        QTest::newRow("a copy restocked twice")
            << "UPDATE 店內書籍 SET 庫存 = 庫存 + 1 WHERE 國際書碼 = 'LB00003'" << "" << "book LB00003";
        QTest::newRow("debt without a fee on a line")
            << "UPDATE 客戶資料 SET 租欠金額 = 租欠金額 + 5 WHERE 卡號 = 'LM0001'" << "" << "LM0001: 租欠金額";
        QTest::newRow("a fee on a line never charged")
            << "UPDATE 外租內閱 SET 扣金 = 扣金 + 500 WHERE rid = (SELECT MIN(rid) FROM 外租內閱 WHERE 租況 = '已還' "
               "AND 會員類別 = '零租')"
            << "" << ": 租欠金額";
        QTest::newRow("points taken twice")
            << "UPDATE 點數會員 SET 點數 = 點數 - 2 WHERE 卡號 = 'LM0003'" << "" << "LM0003: 點數";
        QTest::newRow("a checkout not counted")
            << "UPDATE 客戶資料 SET 租書次數 = 租書次數 - 1 WHERE 卡號 = (SELECT MIN(卡號) FROM 外租內閱)" << ""
            << ": 租書次數";
        QTest::newRow("rental lines without their serial")
            << "UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX - 1" << "" << "receipt serial";
        QTest::newRow("a serial given twice") << "" << "C" << "serial 1 of 2026-03-02 given twice";
        QTest::newRow("a line returned twice") << "" << "R" << "returned twice";
    }
    void theCheckerFindsDamage()
    {
        QFETCH(QString, damage);
        QFETCH(QString, repeated);
        QFETCH(QString, reported);
        QStringList lines = journal;
        // The damage is undone when the guard goes.
        Transaction tx;
        if (!damage.isEmpty())
            exec(damage);
        if (!repeated.isEmpty())
            for (const QString &line : QStringList(lines))
                if (line.startsWith(repeated + QLatin1Char(' '))) {
                    lines << line;
                    break;
                }
        const LoadCheck::Report r = LoadCheck::check(baseline, lines);
        if (reported.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.faults.join(QLatin1Char('\n'))));
            QCOMPARE(r.checkouts, totals.checkouts);
            QCOMPARE(r.serials, totals.checkouts);
            return;
        }
        const QString all = r.faults.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(reported), qPrintable(all));
    }

};

QTEST_GUILESS_MAIN(TestLoadCheck)
#include "tstdb_loadcheck.moc"
