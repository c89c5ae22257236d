// Stations posting at once and stations killed mid-posting: the counter's
// checkouts and returns run through the headless station (tamrel-station),
// and afterwards every book's stock, every member's balances, the receipt
// serials and the returned lines agree with the rental lines. The checker is
// first shown to catch each kind of damage.
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "counter/CounterCart.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>

using namespace ShopRows;

namespace {
QString stationProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../tamrel-station");
}

// The station's command-line name of the test's shop database.
QStringList databaseArgs()
{
    const DbConfig &c = shopDb().config();
    if (c.backend == Backend::SQLite)
        return {QStringLiteral("--sqlite"), c.sqliteFile};
    return {QStringLiteral("--pg"), QStringLiteral("%1:%2/%3@%4").arg(c.host).arg(c.port).arg(c.database, c.user)};
}

QStringList readLines(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString faultsOf(const LoadCheck::Report &r) { return r.faults.mid(0, 5).join(QLatin1Char('\n')); }
}  // namespace

class TestStationLoad : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    LoadCheck::Figures baseline;

    // Starts a station process on the test's shop; it says "ready" once set up.
    std::unique_ptr<QProcess> startStation(const QString &cashId, int cycles, quint64 seed, const QString &journal)
    {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(stationProgram(), databaseArgs()
                                       << QStringLiteral("--station") << cashId << QStringLiteral("--cycles")
                                       << QString::number(cycles) << QStringLiteral("--seed") << QString::number(seed)
                                       << QStringLiteral("--journal") << journal << QStringLiteral("run"));
        return p;
    }

    bool waitReady(QProcess &p)
    {
        while (p.state() != QProcess::NotRunning) {
            if (p.canReadLine() && p.readLine().startsWith("ready"))
                return true;
            p.waitForReadyRead(1000);
        }
        return false;
    }

private slots:
    void init()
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
    }
    void cleanup() { shop.reset(); }

    void aSecondSeedIsRefused()
    {
        QVERIFY(LoadSeed::seed().refused());
    }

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
        QStringList lines;
        StationRun::Options o;
        o.cycles = 40;
        o.journal = [&lines](const QString &line) { lines << line; };
        const StationRun::Totals t = StationRun::run(o);
        QVERIFY2(t.errors.isEmpty(), qPrintable(t.errors.join(QLatin1Char('\n'))));
        QVERIFY(t.checkouts > 0 && t.returns > 0);
        QVERIFY(t.fees > Money());   // some came back late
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
            QVERIFY2(r.ok(), qPrintable(faultsOf(r)));
            QCOMPARE(r.checkouts, t.checkouts);
            QCOMPARE(r.serials, t.checkouts);
            return;
        }
        const QString all = r.faults.join(QLatin1Char('\n'));
        QVERIFY2(all.contains(reported), qPrintable(all));
    }

    // The same seed gives the same postings.
    void cyclesRepeatPerSeed()
    {
        QStringList first;
        StationRun::Options o;
        o.cycles = 15;
        o.seed = 7;
        o.journal = [&first](const QString &line) { first << line; };
        QVERIFY(StationRun::run(o).errors.isEmpty());
        const QString card = first.value(0).section(QLatin1Char(' '), 3, 3);
        QVERIFY(!card.isEmpty());

        // A fresh shop, the same seed: the same first checkout.
        init();
        QStringList second;
        o.journal = [&second](const QString &line) { second << line; };
        QVERIFY(StationRun::run(o).errors.isEmpty());
        QCOMPARE(second.value(0), first.value(0));
        QCOMPARE(second.size(), first.size());
    }

    // Stations at once on one shop: three on PostgreSQL, the one-PC SQLite shop one.
    void stationsAtOnce()
    {
        const bool server = shopDb().backend() == Backend::PostgreSQL;
        const QStringList stations = server ? QStringList{"01", "03", "05"} : QStringList{"01"};
        std::vector<std::unique_ptr<QProcess>> running;
        QStringList journals;
        for (const QString &id : stations) {
            journals << shop->folder() + QStringLiteral("/journal-") + id;
            running.push_back(startStation(id, 30, 11, journals.last()));
        }
        for (size_t i = 0; i < running.size(); ++i) {
            QProcess &p = *running[i];
            QVERIFY2(p.waitForFinished(300000), qPrintable(p.errorString()));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
        }
        QStringList journal;
        for (const QString &j : journals)
            journal += readLines(j);
        const LoadCheck::Report r = LoadCheck::check(baseline, journal);
        QVERIFY2(r.ok(), qPrintable(faultsOf(r)));
        QVERIFY(r.checkouts > 0);
        QCOMPARE(r.serials, r.checkouts);
    }

    // A station killed at random moments, over and over: after each kill every
    // posting is whole or absent, and the station starts again and works.
    void killedStations()
    {
        const QString journal = shop->folder() + QStringLiteral("/journal-01");
        QRandomGenerator moments(20260302);
        for (int kill = 0; kill < 20; ++kill) {
            std::unique_ptr<QProcess> p = startStation(QStringLiteral("01"), 100000, 3, journal);
            QVERIFY2(waitReady(*p), qPrintable(QString::fromUtf8(p->readAllStandardError())));
            QThread::msleep(20 + moments.bounded(300));
            QCOMPARE(p->state(), QProcess::Running);
            p->kill();   // SIGKILL: no clean-up of any kind
            QVERIFY(p->waitForFinished(30000));
            const LoadCheck::Report r = LoadCheck::check(baseline, readLines(journal));
            QVERIFY2(r.ok(), qPrintable(QStringLiteral("after kill %1:\n").arg(kill + 1) + faultsOf(r)));
        }
        // The next start picks up where the killed one stopped and finishes cleanly.
        std::unique_ptr<QProcess> last = startStation(QStringLiteral("01"), 10, 3, journal);
        QVERIFY(last->waitForFinished(120000));
        QVERIFY2(last->exitCode() == 0, qPrintable(QString::fromUtf8(last->readAllStandardError())));
        const LoadCheck::Report r = LoadCheck::check(baseline, readLines(journal));
        QVERIFY2(r.ok(), qPrintable(faultsOf(r)));
        QVERIFY(r.checkouts > 0);
        ServerSettings.StationSuffix.clear();
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM ") + CounterCart::table()), 0);
    }
};

QTEST_GUILESS_MAIN(TestStationLoad)
#include "tstdb_stationload.moc"
