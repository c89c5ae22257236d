// Stations posting at once and stations killed mid-posting: the counter's
// checkouts and returns run through the headless station (tamrel-station),
// and afterwards every book's stock, every member's balances, the receipt
// serials and the returned lines agree with the rental lines (the checker's
// own test is tstdb_loadcheck).
#include "LockOrder.h"
#include "TestShop.h"
#include "ShopRows.h"

#include "core/Records.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "counter/CounterCart.h"
#include "load/LoadCheck.h"
#include "load/LoadSeed.h"
#include "load/StationRun.h"

#include <QProcess>
#include <QRegularExpression>
#include <QRandomGenerator>
#include <QThread>
#include <QtTest>
#include <optional>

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

    // The server goes away after the first checkout (the catalogue can no
    // longer be read, so the next cycle fails) and answers again at the
    // row's probe. The station waits from the first wait, doubling up to
    // the cap, says so once when it goes and once when it is back, counts no
    // error and runs the failed cycle again; every posting is whole.
    void backsOffWhileTheServerIsAway_data()
    {
        QTest::addColumn<int>("firstWait");
        QTest::addColumn<int>("cap");
        QTest::addColumn<int>("answersAt");   // the probe the server answers
        QTest::addColumn<QList<int>>("waits");
        QTest::newRow("doubling to the cap") << 100 << 1000 << 7 << QList<int>{100, 200, 400, 800, 1000, 1000};
        QTest::newRow("back at the second probe") << 250 << 5000 << 2 << QList<int>{250};
        QTest::newRow("a cap below the first wait") << 250 << 100 << 3 << QList<int>{250, 250};
    }
    void backsOffWhileTheServerIsAway()
    {
        QFETCH(int, firstWait);
        QFETCH(int, cap);
        QFETCH(int, answersAt);
        QFETCH(QList<int>, waits);
        QStringList journal;
        bool away = false, wentAway = false;
        StationRun::Options o;
        o.cycles = 12;
        o.seed = 5;
        o.firstWaitMs = firstWait;
        o.maxWaitMs = cap;
        o.journal = [&](const QString &line) {
            journal << line;
            if (!wentAway && line.startsWith(QLatin1String("C "))) {
                away = wentAway = true;
                exec(QStringLiteral("ALTER TABLE 店內書籍 RENAME TO 店內書籍_away"));
            }
        };
        int probes = 0;
        o.serverAnswers = [&](QString *why) {
            if (++probes < answersAt) {
                *why = QStringLiteral("probe %1 unanswered").arg(probes);
                return false;
            }
            if (away) {
                exec(QStringLiteral("ALTER TABLE 店內書籍_away RENAME TO 店內書籍"));
                away = false;
            }
            return true;
        };
        QList<int> waited;
        o.wait = [&waited](int ms) { waited << ms; };
        const StationRun::Totals t = StationRun::run(o);
        QVERIFY2(t.errors.isEmpty(), qPrintable(t.errors.join(QLatin1Char('\n'))));
        QCOMPARE(waited, waits);
        QCOMPARE(probes, answersAt);
        QCOMPARE(t.outages.size(), 2);
        QVERIFY2(t.outages.at(0).contains(QStringLiteral("the server is away (probe 1 unanswered)")),
                 qPrintable(t.outages.at(0)));
        qint64 total = 0;
        for (int ms : std::as_const(waits))
            total += ms;
        QVERIFY2(t.outages.at(1).contains(QStringLiteral("answers again after %1 ms").arg(total)), qPrintable(t.outages.at(1)));
        QVERIFY(t.summary().endsWith(QStringLiteral("errors 0, outages 1")));
        QCOMPARE(t.cycles, qint64(o.cycles));
        QVERIFY(t.checkouts > 1);
        const LoadCheck::Report r = LoadCheck::check(baseline, journal);
        QVERIFY2(r.ok(), qPrintable(faultsOf(r)));
        QCOMPARE(r.serials, r.checkouts);
    }

    // The watch below is no blind eye: rows locked out of order are named.
    void lockOrderWatchNamesRowsOutOfOrder_data()
    {
        QTest::addColumn<QStringList>("statements");  // run in one transaction, in this order
        QTest::addColumn<bool>("fault");
        const QString points = QStringLiteral("UPDATE 點數會員 SET 點數 = 點數 WHERE 卡號 = 'L0001'");
        const QString member = QStringLiteral("UPDATE 客戶資料 SET 租書次數 = 租書次數 WHERE 卡號 = 'L0001'");
        const QString serial = QStringLiteral("UPDATE 店內參數設定 SET PRINTOUTX = PRINTOUTX WHERE rid = (SELECT MIN(rid) FROM 店內參數設定)");
        const auto book = [](const char *code) {
            return QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 WHERE 國際書碼 = '%1'").arg(QLatin1String(code));
        };
        QTest::newRow("serial, stock, member, points") << QStringList{serial, book("B1"), member, points} << false;
        QTest::newRow("points before the member row") << QStringList{points, member} << true;
        QTest::newRow("books in code order") << QStringList{book("B1"), book("B2")} << false;
        QTest::newRow("books out of code order") << QStringList{book("B2"), book("B1")} << true;
        QTest::newRow("a book after the member row") << QStringList{member, book("B1")} << true;
        QTest::newRow("the serial after a book") << QStringList{book("B1"), serial} << true;
    }
    void lockOrderWatchNamesRowsOutOfOrder()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, fault);
        LockOrderWatch watch;
        {
            Transaction tx;
            for (const QString &sql : std::as_const(statements)) {
                // Bound values, as the postings bind them: the key the watch reads.
                QString bound = sql;
                QVariantList params;
                static const QRegularExpression quoted(QStringLiteral("'([^']*)'$"));
                if (const QRegularExpressionMatch m = quoted.match(bound); m.hasMatch()) {
                    params << m.captured(1);
                    bound.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("?"));
                }
                QVERIFY2(MSSQLMod::ExecSql(bound, params), qPrintable(bound));
            }
            QVERIFY(tx.commit());
        }
        QCOMPARE(watch.faults().size(), fault ? 1 : 0);
        QCOMPARE(watch.checkedTransactions(), 1);
    }

    // A posting sent as one statement of writing WITH parts (a return on the
    // server) takes its rows in the order the parts are written; the watch
    // reads each part's table and key, inside a transaction or as the
    // statement's own.
    void lockOrderWatchReadsTheWritingPartsOfOneStatement_data()
    {
        QTest::addColumn<QStringList>("parts");  // table|key column
        QTest::addColumn<bool>("inTransaction");
        QTest::addColumn<bool>("fault");
        const QStringList inOrder{"店內書籍|國際書碼", "客戶資料|卡號", "點數會員|卡號"};
        QTest::newRow("stock, member, points") << inOrder << false << false;
        QTest::newRow("stock, member, points, in a transaction") << inOrder << true << false;
        QTest::newRow("the member before the stock") << QStringList{"客戶資料|卡號", "店內書籍|國際書碼"} << false << true;
    }
    void lockOrderWatchReadsTheWritingPartsOfOneStatement()
    {
        if (!shopDb().dialect().writesInWith())
            QSKIP("this backend writes one table a statement");
        QFETCH(QStringList, parts);
        QFETCH(bool, inTransaction);
        QFETCH(bool, fault);
        QStringList with;
        QVariantList params;
        for (const QString &p : std::as_const(parts)) {
            const QString table = p.section(QLatin1Char('|'), 0, 0), key = p.section(QLatin1Char('|'), 1, 1);
            with << QStringLiteral("w%1 AS (UPDATE %2 SET %3 = %3 WHERE %3 = ? RETURNING 1)").arg(with.size()).arg(table, key);
            params << (key == QStringLiteral("卡號") ? QStringLiteral("L0001") : QStringLiteral("B1"));
        }
        const QString sql = QStringLiteral("WITH ") + with.join(QStringLiteral(", ")) + QStringLiteral(" SELECT 1");
        LockOrderWatch watch;
        {
            std::optional<Transaction> tx;
            if (inTransaction)
                tx.emplace();
            QVERIFY2(MSSQLMod::OpenSqlRs(sql, params).ok(), qPrintable(sql));
            if (tx)
                QVERIFY(tx->commit());
        }
        QCOMPARE(watch.faults().size(), fault ? 1 : 0);
        QCOMPARE(watch.checkedTransactions(), 1);
    }

    // Every posting of the stations' cycles (checkouts, returns with fees,
    // memberships, timed readings, deposits, stock-ins, goods sales and
    // returns, booth bills, rebate money paid, fee cuts, monthly members'
    // checkouts) takes its rows in the one order the watch checks, so two
    // stations never each hold a row the other waits for (PostgreSQL would
    // end one of them with "deadlock detected").
    void postingsTakeTheirRowsInOneOrder()
    {
        LockOrderWatch watch;
        StationRun::Options o;
        o.cycles = 80;
        o.seed = 11;
        const StationRun::Totals t = StationRun::run(o);
        QVERIFY2(t.errors.isEmpty(), qPrintable(t.errors.join(QLatin1Char('\n'))));
        QVERIFY2(watch.faults().isEmpty(), qPrintable(watch.faults().mid(0, 5).join(QLatin1Char('\n'))));
        QVERIFY(t.checkouts > 0 && t.returns > 0 && t.purchases > 0 && t.sales > 0 && t.boothBills > 0);
        // The counter's side roads too: rebate money, goods brought back, fee cuts, monthly members.
        QVERIFY(t.rebatesUsed > 0 && t.goodsBack > 0 && t.feeCuts > 0 && t.monthlyVisits > 0);
        QVERIFY(watch.checkedTransactions() > t.checkouts);
    }

    // Stations at once on one shop: three on PostgreSQL (meeting on the
    // shared members, one balance spent at two counters), the one-PC SQLite
    // shop one.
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
        qint64 met = 0;  // shared members signed in at two stations at once
        static const QRegularExpression meetings(QStringLiteral("shared members met at two stations (\\d+)"));
        for (size_t i = 0; i < running.size(); ++i) {
            QProcess &p = *running[i];
            QVERIFY2(p.waitForFinished(300000), qPrintable(p.errorString()));
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(QString::fromUtf8(p.readAllStandardError())));
            met += meetings.match(QString::fromUtf8(p.readAllStandardOutput())).captured(1).toLongLong();
        }
        if (server)
            QVERIFY(met > 0);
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
        // On SQLite a kill inside a write transaction leaves its rollback journal.
        const QString hotJournal = shopDb().config().sqliteFile + QStringLiteral("-journal");
        int midTransaction = 0;
        for (int kill = 0; kill < 20; ++kill) {
            std::unique_ptr<QProcess> p = startStation(QStringLiteral("01"), 100000, 3, journal);
            QVERIFY2(waitReady(*p), qPrintable(QString::fromUtf8(p->readAllStandardError())));
            QThread::msleep(20 + moments.bounded(300));
            QCOMPARE(p->state(), QProcess::Running);
            p->kill();   // SIGKILL: no clean-up of any kind
            QVERIFY(p->waitForFinished(30000));
            if (!shopDb().config().sqliteFile.isEmpty() && QFile::exists(hotJournal))
                ++midTransaction;
            const LoadCheck::Report r = LoadCheck::check(baseline, readLines(journal));
            QVERIFY2(r.ok(), qPrintable(QStringLiteral("after kill %1:\n").arg(kill + 1) + faultsOf(r)));
        }
        if (!shopDb().config().sqliteFile.isEmpty())
            qInfo("%d of 20 kills fell inside a write transaction", midTransaction);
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
