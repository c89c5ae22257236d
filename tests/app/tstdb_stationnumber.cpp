// One station number, one station: a station started with the CASHID a
// running station of the same shop database holds refuses to start, naming
// the number; another number starts, and a number given up is free again.
#include "TestShop.h"

#include "app/Startup.h"
#include "core/Records.h"
#include "db/ForwardRows.h"
#include "db/Recordset.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "db/Transaction.h"
#include "load/LoadSeed.h"
#include "members/MemberRecords.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QtTest>
#include <csignal>
#include <optional>
#include <utility>

namespace {

const StationClaim::Pc kOtherPc{QStringLiteral("pc:counter-2"), QStringLiteral("counter-2")};

// A second station's start on its own connection (a run of its own, on the
// PC named): whether it took the number, and the refusal it would show.
bool secondStationClaims(const QString &cashId, QString *refusal, const StationClaim::Pc &pc = kOtherPc,
                         int silence = StationClaim::kSilenceSeconds, const QString &user = {})
{
    bool took = false;
    DbConfig config = shopDb().config();
    config.applicationName = StationClaim::newRunName();
    if (!user.isEmpty())
        config.user = user;
    QThread *other = QThread::create([&] {
        ShopDb::ThreadConnection own(config);
        const QString before = ServerSettings.CASHID;
        ServerSettings.CASHID = cashId;
        took = Startup::claimStationNumber(refusal, pc, silence);
        ServerSettings.CASHID = before;
        Startup::releaseStationNumber();
    });
    other->start();
    other->wait();
    delete other;
    return took;
}

// Ends every session of the station's run on the server, as a dropped
// network or a server restart does.
void dropSessionsOf(const QString &runName)
{
    const QString name = QStringLiteral("station-dropper");
    {
        DbConfig config = shopDb().config();
        config.applicationName.clear();
        QSqlDatabase other = ShopDb::addConnection(config, name);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                      "WHERE application_name = '%1' AND pid <> pg_backend_pid()").arg(runName)));
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// A count read (or a row written, RETURNING 1) on a connection of its own
// (the station's may run nothing more).
qint64 countElsewhere(const QString &sql)
{
    qint64 n = -1;
    const QString name = QStringLiteral("station-counter");
    {
        DbConfig config = shopDb().config();
        config.applicationName.clear();
        QSqlDatabase other = ShopDb::addConnection(config, name);
        if (other.open()) {
            QSqlQuery q(other);
            if (q.exec(sql) && q.next())
                n = q.value(0).toLongLong();
        }
        other.close();
    }
    QSqlDatabase::removeDatabase(name);
    return n;
}

QString stationProgram() { return QCoreApplication::applicationDirPath() + QStringLiteral("/../tamrel-station"); }

QStringList databaseArgs()
{
    const DbConfig &c = shopDb().config();
    return {QStringLiteral("--pg"), QStringLiteral("%1:%2/%3@%4").arg(c.host).arg(c.port).arg(c.database, c.user)};
}

// A station process on the PC named, as station 01; "ready" once it holds the number.
std::unique_ptr<QProcess> startStation(const QString &pc, int cycles, int silence = StationClaim::kSilenceSeconds)
{
    auto p = std::make_unique<QProcess>();
    p->start(stationProgram(), databaseArgs() << QStringLiteral("--station") << QStringLiteral("01")
                                              << QStringLiteral("--pc") << pc << QStringLiteral("--claim-silence")
                                              << QString::number(silence) << QStringLiteral("--cycles")
                                              << QString::number(cycles) << QStringLiteral("run"));
    return p;
}

bool waitReady(QProcess &p)
{
    while (p.state() != QProcess::NotRunning || p.bytesAvailable() > 0) {
        if (p.canReadLine()) {
            if (p.readLine().startsWith("ready"))
                return true;
            continue;
        }
        if (p.state() == QProcess::NotRunning)
            break;
        p.waitForReadyRead(1000);
    }
    return false;
}

qint64 sessionsOf(const QString &runName)
{
    return shopDb()
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ?"), {runName})
        .toLongLong();
}

QString runNameOfStation()
{
    return shopDb().scalar(QStringLiteral("SELECT 執行 FROM 機台使用 WHERE 機台 = '01'")).toString();
}

// A login role of this test program's own (the server's roles are shared by
// every test that runs at once), a member of the shop's owner so it reads
// and writes every table, held to limit connections (-1: any number).
QString ownRole(const QString &suffix, int limit, QString *error)
{
    DbConfig server;
    bool skip = false;
    if (!TestShop::pgServer(&server, error, &skip))
        return {};
    const QString role = QStringLiteral("tamrel_station_%1_%2").arg(QCoreApplication::applicationPid()).arg(suffix);
    *error = TestShop::adminExec(server, {QStringLiteral("DROP ROLE IF EXISTS ") + role,
                                          QStringLiteral("CREATE ROLE %1 LOGIN CONNECTION LIMIT %2").arg(role).arg(limit),
                                          QStringLiteral("GRANT %1 TO %2").arg(shopDb().config().user, role)});
    return error->isEmpty() ? role : QString();
}

// The station's own connection opened again as role.
bool reopenAs(const QString &role, QString *error)
{
    DbConfig config = shopDb().config();
    config.user = role;
    config.applicationName.clear();
    return shopDb().open(config, error);
}

}  // namespace

class TestStationNumber : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;
    QStringList roles;  // made by a test, dropped after it

private slots:
    void init()
    {
        resetRecords();
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup()
    {
        StationLink::stop();
        Startup::releaseStationNumber();
        shop.reset();
        if (!roles.isEmpty()) {
            DbConfig server;
            QString error;
            bool skip = false;
            if (TestShop::pgServer(&server, &error, &skip))
                for (const QString &role : std::exchange(roles, {}))
                    (void)TestShop::adminExec(server, {QStringLiteral("DROP ROLE IF EXISTS ") + role});
        }
    }

    void aNumberInUseIsRefused()
    {
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        // Taken again by the same run (the main window loaded again), it stays held.
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));

        QString second;
        QVERIFY(!secondStationClaims(QStringLiteral("01"), &second));
        QVERIFY(second.contains(QStringLiteral("機台代號 01")));
        // A server's claim names the PC holding the number and how long to
        // wait; the one-PC lock file says it is this PC's other copy.
        if (shopDb().backend() == Backend::PostgreSQL) {
            QVERIFY2(second.contains(QStringLiteral("「%1」").arg(StationClaim::thisPc().name)), qPrintable(second));
            QVERIFY2(second.contains(QStringLiteral("秒後再執行一次")), qPrintable(second));
        } else {
            QCOMPARE(second, Startup::stationNumberTakenText(QStringLiteral("01")));
        }

        second.clear();
        QVERIFY2(secondStationClaims(QStringLiteral("02"), &second), qPrintable(second));
    }

    // A counter killed (or cut off) with a member signed in left its row of
    // 櫃台登入, which kept that member from being deleted at every other
    // station for good: the number's next start clears it, and only its
    // own: the row of a station still running stays, and still refuses.
    void aStartClearsTheSignInItsNumberLeft()
    {
        const QString card = QStringLiteral("V000000001"), other = QStringLiteral("V000000002");
        const QString at = QStringLiteral("INSERT INTO %1 (卡號, 日期) VALUES (?, '2026-03-14 10:00:00')");
        // Station 02 runs here, serving a member.
        ServerSettings.CASHID = QStringLiteral("02");
        ServerSettings.StationSuffix = QStringLiteral("A");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        QVERIFY(shopDb().exec(at.arg(QStringLiteral("櫃台登入A")), {other}));
        // Station 01 was killed while serving another.
        QVERIFY(shopDb().exec(at.arg(QStringLiteral("櫃台登入")), {card}));
        QVERIFY(MemberRecords::deleteRefusal(card, QString()).contains(QStringLiteral("正登入於機台 01")));

        QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal), qPrintable(refusal));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")).toLongLong(), qint64(0));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入A")).toLongLong(), qint64(1));
        QCOMPARE(MemberRecords::deleteRefusal(card, QString()), QString());
        // Seen from station 03, the member served at the running 02 is still refused.
        ServerSettings.StationSuffix = QStringLiteral("B");
        QVERIFY2(MemberRecords::deleteRefusal(other, QString()).contains(QStringLiteral("正登入於機台 02")),
                 qPrintable(MemberRecords::deleteRefusal(other, QString())));
        ServerSettings.StationSuffix = QStringLiteral("A");
    }

    // An orderly end (the program closed, the station logged out) with a
    // member signed in leaves no row: the station's own row goes, and the
    // row of another station still running (its own run, connection and
    // claim) stays and still refuses that member's delete.
    void anOrderlyEndClearsOnlyItsOwnSignIn_data()
    {
        QTest::addColumn<bool>("logout");
        QTest::newRow("the program ends") << false;
        QTest::newRow("the station logs out") << true;
    }
    void anOrderlyEndClearsOnlyItsOwnSignIn()
    {
        QFETCH(bool, logout);
        const QString at = QStringLiteral("INSERT INTO %1 (卡號, 日期) VALUES (?, '2026-03-14 10:00:00')");
        const QString served = QStringLiteral("V000000001"), leaving = QStringLiteral("V000000002");
        // Station 01 runs on, serving a member.
        ServerSettings.CASHID = QStringLiteral("01");
        ServerSettings.StationSuffix.clear();
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        QVERIFY(shopDb().exec(at.arg(QStringLiteral("櫃台登入")), {served}));

        // Station 02, a run of its own, signs a member in and ends.
        DbConfig config = shopDb().config();
        config.applicationName = StationClaim::newRunName();
        bool took = false, cleared = false;
        qint64 ownBefore = -1, ownAfter = -1;
        QThread *other = QThread::create([&] {
            ShopDb::ThreadConnection own(config);
            ServerSettings.CASHID = QStringLiteral("02");
            took = Startup::claimStationNumber(&refusal, kOtherPc);
            ServerSettings.CASHID = QStringLiteral("01");
            if (!took)
                return;
            (void)shopDb().exec(at.arg(QStringLiteral("櫃台登入A")), {leaving});
            ownBefore = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入A")).toLongLong();
            if (logout)
                cleared = Startup::clearOwnSignIn();
            Startup::releaseStationNumber();
            if (!logout)
                cleared = true;
            ownAfter = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入A")).toLongLong();
        });
        other->start();
        other->wait();
        delete other;
        QVERIFY2(took, qPrintable(refusal));
        QVERIFY(cleared);
        QCOMPARE(ownBefore, qint64(1));
        QCOMPARE(ownAfter, qint64(0));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入A")).toLongLong(), qint64(0));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")).toLongLong(), qint64(1));
        ServerSettings.StationSuffix = QStringLiteral("B");
        QCOMPARE(MemberRecords::deleteRefusal(leaving, QString()), QString());
        QVERIFY(MemberRecords::deleteRefusal(served, QString()).contains(QStringLiteral("正登入於機台 01")));
        ServerSettings.StationSuffix.clear();

        // A run that holds no number clears nothing.
        Startup::releaseStationNumber();
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")).toLongLong(), qint64(0));
        QVERIFY(shopDb().exec(at.arg(QStringLiteral("櫃台登入")), {served}));
        QVERIFY(!Startup::clearOwnSignIn());
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")).toLongLong(), qint64(1));
    }

    // A station whose number another PC took over, ending in order, leaves
    // the new holder's member signed in.
    void anEndAfterATakeoverLeavesTheNewHoldersSignIn()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        ServerSettings.StationSuffix.clear();
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal, kOtherPc, 3), qPrintable(refusal));
        QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc), qPrintable(refusal));
        QTRY_VERIFY_WITH_TIMEOUT(StationClaim::lost(shopDb().config().applicationName), 20000);
        // The new holder's member (written past this run, on a connection of its own).
        QCOMPARE(countElsewhere(QStringLiteral("INSERT INTO 櫃台登入 (卡號, 日期) VALUES ('V000000001', "
                                               "'2026-03-14 10:00:00') RETURNING 1")),
                 qint64(1));
        QVERIFY(!Startup::clearOwnSignIn());
        Startup::releaseStationNumber();
        QCOMPARE(countElsewhere(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")), qint64(1));
    }

    // A station cut off with a member signed in and silent past the silence:
    // the PC that takes its number over clears that member's row.
    void aTakeoverClearsTheSignInOfTheSilentStation()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        ServerSettings.StationSuffix.clear();
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 櫃台登入 (卡號, 日期) VALUES ('V000000001', '2026-03-14 10:00:00')")));
        QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 櫃台登入A (卡號, 日期) VALUES ('V000000002', '2026-03-14 10:00:00')")));
        dropSessionsOf(shopDb().config().applicationName);
        QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc, 0), qPrintable(refusal));
        QCOMPARE(countElsewhere(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入")), qint64(0));
        QCOMPARE(countElsewhere(QStringLiteral("SELECT COUNT(*) FROM 櫃台登入A")), qint64(1));
    }

    // The claim lives with the station's connection: a reconnect keeps it,
    // and the end of the run gives the number to the next station.
    void theNumberStaysWithTheRunningStation()
    {
        ServerSettings.CASHID = QStringLiteral("03");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        if (shopDb().backend() == Backend::PostgreSQL) {
            // The server drops the connection; the station's next statement reconnects.
            dropSessionsOf(shopDb().config().applicationName);
            QString error;
            QTRY_VERIFY(shopDb().scalar(QStringLiteral("SELECT 1"), {}, &error).toInt() == 1);
        }
        QString second;
        QVERIFY(!secondStationClaims(QStringLiteral("03"), &second));

        Startup::releaseStationNumber();
        shopDb().close();
        QVERIFY2(secondStationClaims(QStringLiteral("03"), &second), qPrintable(second));
    }

    // A station switched off or cut from the network leaves no session behind
    // for long: both ends of its connection check a silent peer (keepalives
    // after 5 s, every 2 s; 10 s for data or keepalives unanswered), a
    // transaction it leaves silent is ended after 10 s, and the
    // server sees the run's name by which a takeover ends its sessions.
    void theServerChecksASilentStation()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's connection");
        const QString options = ShopDb::addConnection(shopDb().config(), QStringLiteral("options")).connectOptions();
        QSqlDatabase::removeDatabase(QStringLiteral("options"));
        for (const char *o : {"keepalives=1", "keepalives_idle=5", "keepalives_interval=2", "keepalives_count=3",
                              "tcp_user_timeout=10000"})
            QVERIFY2(options.contains(QLatin1String(o)), qPrintable(options));
        const auto setting = [](const char *name) {
            return shopDb().scalar(QStringLiteral("SELECT setting FROM pg_settings WHERE name = ?"), {QString::fromLatin1(name)}).toString();
        };
        QCOMPARE(setting("tcp_keepalives_idle"), QStringLiteral("5"));
        QCOMPARE(setting("tcp_keepalives_interval"), QStringLiteral("2"));
        QCOMPARE(setting("tcp_keepalives_count"), QStringLiteral("3"));
        QCOMPARE(setting("tcp_user_timeout"), QStringLiteral("10000"));
        QCOMPARE(setting("client_connection_check_interval"), QStringLiteral("2000"));
        QCOMPARE(setting("idle_in_transaction_session_timeout"), QStringLiteral("10000"));
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT current_setting('application_name')")).toString(),
                 shopDb().config().applicationName);

        // The heartbeat's connection too: the server's end of its socket
        // probes a silent peer after 10 s, not after the system's two hours.
        const QString ss = QStandardPaths::findExecutable(QStringLiteral("ss"));
        if (ss.isEmpty() || shopDb().config().host != QLatin1String("127.0.0.1"))
            QSKIP("the server's sockets are not on this machine");
        ServerSettings.CASHID = QStringLiteral("02");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        const QString run = shopDb().config().applicationName;
        qint64 beatPort = 0;
        QTRY_VERIFY((beatPort = shopDb().scalar(QStringLiteral("SELECT client_port FROM pg_stat_activity WHERE application_name = ? "
                                                               "AND pid <> pg_backend_pid()"),
                                                {run})
                                    .toLongLong())
                    > 0);
        // Read while the socket is idle: just after a beat its timer is the
        // retransmission's ("timer:(on,…)") until the answer came.
        static const QRegularExpression keepalive(QStringLiteral("timer:\\(keepalive,(?:([0-9]+)min)?([0-9.]+)(m?s)"));
        QString socket;
        QRegularExpressionMatch m;
        for (int attempt = 0; attempt < 20 && !m.hasMatch(); ++attempt) {
            if (attempt > 0)
                QTest::qWait(100);
            QProcess p;
            p.start(ss, {QStringLiteral("-tnoH"), QStringLiteral("state"), QStringLiteral("established"),
                         QStringLiteral("( sport = :%1 and dport = :%2 )").arg(shopDb().config().port).arg(beatPort)});
            QVERIFY(p.waitForFinished(10000));
            socket = QString::fromUtf8(p.readAllStandardOutput());
            m = keepalive.match(socket);
        }
        QVERIFY2(m.hasMatch(), qPrintable(socket));
        const double seconds = m.captured(1).toDouble() * 60
                               + m.captured(2).toDouble() / (m.captured(3) == QLatin1String("ms") ? 1000.0 : 1.0);
        QVERIFY2(seconds <= 10.5, qPrintable(socket));
        Startup::releaseStationNumber();
    }

    // A run whose number another PC took writes nothing by any road: a
    // recordset's or a scalar's statement that writes and returns rows, and
    // the commit of a transaction it began while it still held the number.
    void aLostNumberWritesByNoRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("recordset: DELETE … RETURNING") << "recordset";
        QTest::newRow("scalar: INSERT … RETURNING") << "scalar";
        QTest::newRow("forward rows: UPDATE … RETURNING") << "forward";
        QTest::newRow("commit of a transaction begun before") << "commit";
    }
    void aLostNumberWritesByNoRoad()
    {
        QFETCH(QString, road);
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (99, 0)")));
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM 休息日 WHERE 日 IN (99, 98) AND 啟動 = 0");
        QString refusal;
        // Beating every second, so the loss is found at once.
        QVERIFY2(Startup::claimStationNumber(&refusal, kOtherPc, 3), qPrintable(refusal));
        std::optional<Transaction> begun;
        if (road == QLatin1String("commit")) {
            begun.emplace();
            QVERIFY(shopDb().exec(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 99")));
        }
        QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc), qPrintable(refusal));
        // The loss is found at the heartbeat or the next reconnect.
        QTRY_VERIFY_WITH_TIMEOUT(StationClaim::lost(shopDb().config().applicationName), 20000);
        QString error;
        if (road == QLatin1String("recordset")) {
            const Recordset rs = Recordset::open(QStringLiteral("DELETE FROM 休息日 WHERE 日 = 99 RETURNING 日"));
            QVERIFY(!rs.ok());
            error = rs.error();
        } else if (road == QLatin1String("scalar")) {
            (void)shopDb().scalar(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (98, 0) RETURNING 日"), {}, &error);
        } else if (road == QLatin1String("forward")) {
            ForwardRows walk(QStringLiteral("UPDATE 休息日 SET 啟動 = 1 WHERE 日 = 99 RETURNING 日"));
            QVERIFY(!walk.ok());
            error = walk.error();
        } else {
            QVERIFY(!begun->commit());
            error = shopDb().lastError();
        }
        QVERIFY2(error.contains(QStringLiteral("接手使用")), qPrintable(error));
        QCOMPARE(countElsewhere(rows), qint64(1));
    }

    // A role's connection limit that lets the station's own connection in
    // but refuses one of its others (the link's watch and worker, or the
    // number's heartbeat, without which another PC could take the number
    // over unseen): the station says so, and nothing it posts lands, on the
    // screen's connection or the worker's, until it opens whole.
    void aStationNotOpenedWholeSaysSoAndPostsNothing_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("refused");
        QTest::newRow("the watch and the worker refused") << 1 << "監看伺服器";
        QTest::newRow("the heartbeat refused") << 3 << "機台心跳";
    }
    void aStationNotOpenedWholeSaysSoAndPostsNothing()
    {
        QFETCH(int, limit);
        QFETCH(QString, refused);
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's roles");
        QString error;
        const QString role = ownRole(QStringLiteral("limited"), limit, &error);
        QVERIFY2(!role.isEmpty(), qPrintable(error));
        roles << role;
        QVERIFY2(reopenAs(role, &error), qPrintable(error));
        StationLink::start(shopDb().config());
        if (limit > 1) {
            // The watch and the worker in first: the heartbeat is the one refused.
            QTRY_VERIFY_WITH_TIMEOUT(sessionsOf(shopDb().config().applicationName) == limit, 10000);
            QTest::qWait(1500);
            QCOMPARE(StationLink::refusedText(), QString());
            ServerSettings.CASHID = QStringLiteral("01");
            QString refusal;
            QVERIFY2(Startup::claimStationNumber(&refusal, kOtherPc), qPrintable(refusal));
        }
        // The watch and the worker find their refusals each on its own thread.
        QTRY_VERIFY_WITH_TIMEOUT(StationLink::refusedText().contains(refused), 15000);
        const QString said = StationLink::refusedText();
        QVERIFY2(said.contains(refused), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("不存檔")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("連線數已滿")), qPrintable(said));
        const QString rows = QStringLiteral("SELECT COUNT(*) FROM 休息日 WHERE 日 IN (97, 98, 99)");
        const SqlResult onScreen = shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (99, 0)"));
        QVERIFY(!onScreen.ok);
        QVERIFY2(onScreen.error.contains(QStringLiteral("沒有全部建立")), qPrintable(onScreen.error));
        QString inPosting;
        {
            Transaction tx;
            if (shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (98, 0)")) && tx.commit())
                inPosting = QStringLiteral("landed");
            else
                inPosting = shopDb().lastError();
        }
        QVERIFY2(inPosting.contains(QStringLiteral("沒有全部建立")), qPrintable(inPosting));
        QString onWorker;
        StationLink::run([&onWorker] {
            Transaction tx;
            if (shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (97, 0)")) && tx.commit())
                onWorker = QStringLiteral("landed");
            else
                onWorker = shopDb().lastError();
        });
        QVERIFY2(!onWorker.contains(QStringLiteral("landed")), qPrintable(onWorker));
        // Read on the station's own connection (reads go on; the role has no other).
        QCOMPARE(shopDb().scalar(rows).toLongLong(), qint64(0));
    }

    // Stations logged in as roles that cannot end each other's sessions: a
    // PC taking the number of a silent station over could not end what that
    // station still has open on the server, which would go on writing. The
    // number is not taken, and the refusal says why; the station that holds
    // it goes on as before.
    void aTakeoverThatCannotEndTheEarlierRunIsRefused()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's roles");
        QString error;
        const QString first = ownRole(QStringLiteral("first"), -1, &error);
        QVERIFY2(!first.isEmpty(), qPrintable(error));
        roles << first;
        const QString second = ownRole(QStringLiteral("second"), -1, &error);
        QVERIFY2(!second.isEmpty(), qPrintable(error));
        roles << second;
        QVERIFY2(reopenAs(first, &error), qPrintable(error));
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal, StationClaim::Pc{QStringLiteral("pc:counter-1"), QStringLiteral("counter-1")}),
                 qPrintable(refusal));
        const QString run = shopDb().config().applicationName;
        QVERIFY2(!secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc, 0, second), "taken over");
        QVERIFY2(refusal.contains(QStringLiteral("無法結束它的連線")) && refusal.contains(QStringLiteral("同一個帳號")),
                 qPrintable(refusal));
        QCOMPARE(runNameOfStation(), run);
        QTest::qWait(1500);
        QVERIFY(!StationClaim::lost(run));
        QVERIFY2(shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (99, 0)")), qPrintable(shopDb().lastError()));
    }

    // A posting whose session the takeover ended: its failure says the
    // number went and the work must be done at another station, never
    // "try again" (a retry here could never land).
    void aPostingEndedByTheTakeoverSendsTheWorkElsewhere()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        // Beating every 5 s: the commit comes before the beat finds the loss.
        QVERIFY2(Startup::claimStationNumber(&refusal, StationClaim::Pc{QStringLiteral("pc:counter-1"), QStringLiteral("counter-1")}),
                 qPrintable(refusal));
        QString said;
        {
            Transaction tx;
            QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 休息日 (日, 啟動) VALUES (99, 0)")));
            QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc, 0), qPrintable(refusal));
            QVERIFY(!tx.commit());
            said = shopDb().lastError();
        }
        QVERIFY2(said.contains(QStringLiteral("接手使用")) && said.contains(QStringLiteral("另一台機台")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("請再試一次")), qPrintable(said));
        QCOMPARE(countElsewhere(QStringLiteral("SELECT COUNT(*) FROM 休息日 WHERE 日 = 99")), qint64(0));
    }

    // The PC's own earlier run is over (one copy runs per shop folder): a
    // restart on the same PC takes its number at once, and the earlier run,
    // should it still write, finds the number gone and writes nothing.
    void theSamePcTakesItsNumberBackAtOnce()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal, kOtherPc), qPrintable(refusal));
        QVERIFY2(secondStationClaims(QStringLiteral("01"), &refusal, kOtherPc), qPrintable(refusal));
        const SqlResult r = shopDb().exec(QStringLiteral("UPDATE 店內參數設定 SET hourMod = hourMod"));
        QVERIFY(!r);
        QVERIFY2(r.error.contains(QStringLiteral("已由電腦「counter-2」接手使用")), qPrintable(r.error));
        Transaction tx;
        QVERIFY(!tx.commit());
    }

    // Cut off, then back: a second PC that starts meanwhile is refused while
    // the first still beats; the first goes on. Once the first has been
    // silent past the silence the second takes over, and the first, back,
    // writes nothing more.
    void aDroppedStationKeepsItsNumberUntilSilent()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        ServerSettings.CASHID = QStringLiteral("01");
        QString refusal;
        QVERIFY2(Startup::claimStationNumber(&refusal), qPrintable(refusal));
        const QString run = shopDb().config().applicationName;
        dropSessionsOf(run);
        QString second;
        QVERIFY(!secondStationClaims(QStringLiteral("01"), &second));
        QVERIFY2(second.contains(StationClaim::thisPc().name), qPrintable(second));
        // Back: its reconnect finds the number still its own.
        QVERIFY2(shopDb().exec(QStringLiteral("UPDATE 店內參數設定 SET hourMod = hourMod")),
                 qPrintable(shopDb().lastError()));
        QCOMPARE(runNameOfStation(), run);

        // Cut off again, and silent past the second's silence (none here).
        dropSessionsOf(run);
        QVERIFY2(secondStationClaims(QStringLiteral("01"), &second, kOtherPc, 0), qPrintable(second));
        const SqlResult r = shopDb().exec(QStringLiteral("UPDATE 店內參數設定 SET hourMod = hourMod"));
        QVERIFY(!r);
        QVERIFY2(r.error.contains(QStringLiteral("接手使用")), qPrintable(r.error));
    }

    // A frozen station (SIGSTOP) keeps beating no more: another PC is refused
    // within the silence, told whom and how long, and takes the number after
    // it, ending the frozen run's sessions; the frozen station, woken, posts
    // nothing more.
    void aFrozenStationIsTakenOver()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        LoadSeed::Size size;
        size.members = 20;
        size.books = 30;
        QVERIFY(LoadSeed::seed(size).done());
        std::unique_ptr<QProcess> frozen = startStation(QStringLiteral("counter-a"), 1000000, 5);
        QVERIFY2(waitReady(*frozen), qPrintable(QString::fromUtf8(frozen->readAllStandardError())));
        const QString frozenRun = runNameOfStation();
        QVERIFY(!frozenRun.isEmpty());
        QThread::msleep(300);
        ::kill(pid_t(frozen->processId()), SIGSTOP);

        std::unique_ptr<QProcess> early = startStation(QStringLiteral("counter-b"), 1, 5);
        QVERIFY(early->waitForFinished(60000));
        QCOMPARE(early->exitCode(), 3);
        const QString told = QString::fromUtf8(early->readAllStandardError());
        QVERIFY2(told.contains(QStringLiteral("「counter-a」")) && told.contains(QStringLiteral("秒後再執行一次")),
                 qPrintable(told));

        QThread::msleep(5500);
        std::unique_ptr<QProcess> replacement = startStation(QStringLiteral("counter-b"), 2, 5);
        QVERIFY2(waitReady(*replacement), qPrintable(QString::fromUtf8(replacement->readAllStandardError())));
        QTRY_COMPARE(sessionsOf(frozenRun), 0);
        QVERIFY(replacement->waitForFinished(120000));
        QVERIFY2(replacement->exitCode() == 0, qPrintable(QString::fromUtf8(replacement->readAllStandardError())));

        ::kill(pid_t(frozen->processId()), SIGCONT);
        QVERIFY(frozen->waitForFinished(120000));
        const QString frozenSaid = QString::fromUtf8(frozen->readAllStandardError());
        QCOMPARE(frozen->exitCode(), 1);
        QVERIFY2(frozenSaid.contains(QStringLiteral("接手使用")), qPrintable(frozenSaid.right(2000)));
    }

    // A station killed while its checkout waited on a row another session
    // holds: the PC started again takes its number at once (not refused as
    // another PC's), the killed run's session on the server is ended, and
    // its postings land once the row is free.
    void aStationKilledMidTransactionStartsAgain()
    {
        if (shopDb().backend() != Backend::PostgreSQL)
            QSKIP("a shop server's claim");
        LoadSeed::Size size;
        size.members = 20;
        size.books = 30;
        QVERIFY(LoadSeed::seed(size).done());
        const QString name = QStringLiteral("row-holder");
        {
            QSqlDatabase holder = ShopDb::addConnection(shopDb().config(), name);
            QVERIFY(holder.open());
            QSqlQuery q(holder);
            QVERIFY(q.exec(QStringLiteral("BEGIN")));
            QVERIFY(q.exec(QStringLiteral("LOCK TABLE 店內書籍 IN SHARE ROW EXCLUSIVE MODE")));

            std::unique_ptr<QProcess> killed = startStation(QStringLiteral("counter-a"), 1000000);
            QVERIFY2(waitReady(*killed), qPrintable(QString::fromUtf8(killed->readAllStandardError())));
            const QString killedRun = runNameOfStation();
            // Its checkout waits on the books' stock.
            QTRY_VERIFY_WITH_TIMEOUT(shopDb()
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE application_name = ? "
                                                   "AND wait_event_type = 'Lock'"),
                                    {killedRun})
                            .toLongLong()
                        > 0, 20000);
            killed->kill();
            QVERIFY(killed->waitForFinished(10000));

            std::unique_ptr<QProcess> again = startStation(QStringLiteral("counter-a"), 2);
            QVERIFY2(waitReady(*again), qPrintable(QString::fromUtf8(again->readAllStandardError())));
            QTRY_COMPARE(sessionsOf(killedRun), 0);
            QVERIFY(q.exec(QStringLiteral("COMMIT")));
            QVERIFY(again->waitForFinished(120000));
            QVERIFY2(again->exitCode() == 0, qPrintable(QString::fromUtf8(again->readAllStandardError())));
            holder.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
};

QTEST_GUILESS_MAIN(TestStationNumber)
#include "tstdb_stationnumber.moc"
