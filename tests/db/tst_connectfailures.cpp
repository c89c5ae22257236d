// What a station is told when the shop server cannot be reached or refuses
// it, on a server of the test's own (password logins, TLS with a shop root
// and a server certificate made as the owner's guide makes them, a pg_hba.conf
// that rejects a login and takes one database over TLS only): each case
// gets the sentence of its cause, and a statement the server cuts short says so.
#include "OwnCluster.h"
#include "db/Dialect.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool openssl(const QString &folder, const QStringList &args, QString *output)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    const bool ok = p.waitForFinished(60000) && p.exitCode() == 0;
    *output = QString::fromUtf8(p.readAll());
    return ok;
}

}  // namespace

class TestConnectFailures : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString bin;
    int port = 0;
    bool started = false;

    DbConfig config(const QString &user, const QString &password, const QString &database,
                    const QString &sslmode = QStringLiteral("prefer")) const
    {
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = QStringLiteral("127.0.0.1");
        c.port = port;
        c.user = user;
        c.password = password;
        c.database = database;
        c.sslmode = sslmode;
        return c;
    }

    // Opens a station's connection with c: the error it is told, empty when it opened.
    static QString openWith(const DbConfig &c)
    {
        QString error;
        if (shopDb().open(c, &error)) {
            shopDb().close();
            return {};
        }
        return error.isEmpty() ? QStringLiteral("(no reason)") : error;
    }

private slots:
    void initTestCase()
    {
        bin = OwnCluster::bin();
        const bool required = qEnvironmentVariable("TAMREL_TEST_REQUIRE_PG") == QStringLiteral("1");
        if (bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty()) {
            if (required)
                QFAIL("PostgreSQL's programs or openssl are missing");
            QSKIP("PostgreSQL's programs or openssl are missing");
        }
        QVERIFY(dir.isValid());
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
        const QString data = dir.filePath(QStringLiteral("data"));
        QString out;
        QFile pw(dir.filePath(QStringLiteral("pw")));
        QVERIFY(pw.open(QIODevice::WriteOnly));
        pw.write("owner-secret\n");
        pw.close();
        QFile::setPermissions(pw.fileName(), QFile::ReadOwner | QFile::ReadOther);
        if (geteuid() == 0)
            QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), dir.path()}) == 0);
        QVERIFY2(OwnCluster::run(bin + QStringLiteral("/initdb"),
                     {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tamrel"), QStringLiteral("--auth=scram-sha-256"),
                      QStringLiteral("--pwfile=") + pw.fileName(), QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C")},
                     &out),
                 qPrintable(out));

        // The shop's root and the server's certificate for its address, the key the server's own, 0600.
        const QString certs = dir.filePath(QStringLiteral("certs"));
        QDir().mkpath(certs);
        QVERIFY2(openssl(certs, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650", "-subj", "/CN=Tamrel shop root",
                                 "-keyout", "shop-root.key", "-out", "shop-root.crt"}, &out), qPrintable(out));
        QVERIFY2(openssl(certs, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", "server.key",
                                 "-out", "server.csr"}, &out), qPrintable(out));
        QFile ext(certs + QStringLiteral("/server.ext"));
        QVERIFY(ext.open(QIODevice::WriteOnly));
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nkeyUsage=digitalSignature,keyEncipherment\n"
                  "extendedKeyUsage=serverAuth\n");
        ext.close();
        QVERIFY2(openssl(certs, {"x509", "-req", "-in", "server.csr", "-CA", "shop-root.crt", "-CAkey", "shop-root.key",
                                 "-CAcreateserial", "-days", "1825", "-extfile", "server.ext", "-out", "server.crt"}, &out),
                 qPrintable(out));
        // A second root that signed nothing of this server.
        QVERIFY2(openssl(certs, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "3650", "-subj", "/CN=Other root",
                                 "-keyout", "other-root.key", "-out", "other-root.crt"}, &out), qPrintable(out));
        for (const char *f : {"server.key", "server.crt"}) {
            QVERIFY(QFile::copy(certs + QLatin1Char('/') + QLatin1String(f), data + QLatin1Char('/') + QLatin1String(f)));
            if (geteuid() == 0)
                QVERIFY(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), data + QLatin1Char('/') + QLatin1String(f)}) == 0);
        }
        QFile::setPermissions(data + QStringLiteral("/server.key"), QFile::ReadOwner | QFile::WriteOwner);

        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        QVERIFY(hba.open(QIODevice::WriteOnly | QIODevice::Truncate));
        hba.write("local all all trust\n"
                  "host all banned 127.0.0.1/32 reject\n"
                  "host all ghost 127.0.0.1/32 trust\n"
                  "hostssl tlsonly all 127.0.0.1/32 scram-sha-256\n"
                  "hostnossl tlsonly all 127.0.0.1/32 reject\n"
                  "host all all 127.0.0.1/32 scram-sha-256\n");
        hba.close();
        port = OwnCluster::freePort();
        QVERIFY2(OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), data, QStringLiteral("-l"), dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                      QStringLiteral("-o"),
                      QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -c ssl=on -c fsync=off").arg(port).arg(dir.path()),
                      QStringLiteral("start")},
                     &out),
                 qPrintable(out));
        started = true;
        DbConfig owner = config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), QStringLiteral("postgres"));
        QString error;
        QVERIFY2(shopDb().open(owner, &error), qPrintable(error));
        for (const char *sql : {"CREATE DATABASE shop", "CREATE DATABASE tlsonly", "CREATE DATABASE readonly",
                                "ALTER DATABASE readonly SET default_transaction_read_only = on",
                                "CREATE ROLE banned LOGIN PASSWORD 'x'", "CREATE ROLE limited LOGIN PASSWORD 'y' CONNECTION LIMIT 0"})
            QVERIFY2(shopDb().exec(QString::fromLatin1(sql)), qPrintable(shopDb().lastError()));
        shopDb().close();
    }
    void cleanupTestCase()
    {
        shopDb().close();
        if (started) {
            QString out;
            OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                {QStringLiteral("-D"), dir.filePath(QStringLiteral("data")), QStringLiteral("-m"), QStringLiteral("immediate"),
                 QStringLiteral("stop")},
                &out);
        }
    }

    void eachCauseHasItsSentence_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("sslmode");
        QTest::addColumn<QString>("rootcert");
        QTest::addColumn<bool>("serverAway");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("server stopped") << "tamrel" << "owner-secret" << "shop" << "prefer" << "" << true
                                        << "有回應,但連接埠";
        QTest::newRow("wrong database") << "tamrel" << "owner-secret" << "SHOP" << "prefer" << "" << false
                                        << "伺服器上沒有資料庫 SHOP";
        QTest::newRow("wrong password") << "tamrel" << "wrong" << "shop" << "prefer" << "" << false
                                        << "伺服器拒絕了帳號 tamrel 的密碼";
        QTest::newRow("pg_hba rejects") << "banned" << "x" << "shop" << "prefer" << "" << false
                                        << "伺服器不接受這台電腦以帳號 banned 連到資料庫 shop";
        QTest::newRow("no such role") << "ghost" << "" << "shop" << "prefer" << "" << false
                                      << "伺服器上沒有登入帳號 ghost";
        QTest::newRow("too many connections") << "limited" << "y" << "shop" << "prefer" << "" << false
                                              << "伺服器的連線數已滿";
        QTest::newRow("hostssl, no TLS asked") << "tamrel" << "owner-secret" << "tlsonly" << "disable" << "" << false
                                               << "請把 database.ini 的 sslmode 改成 require 或 verify-full";
        QTest::newRow("certificate of another root") << "tamrel" << "owner-secret" << "shop" << "verify-full"
                                                     << "other-root.crt" << false << "加密連線無法建立";
    }
    void eachCauseHasItsSentence()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, database);
        QFETCH(QString, sslmode);
        QFETCH(QString, rootcert);
        QFETCH(bool, serverAway);
        QFETCH(QString, sentence);
        DbConfig c = config(user, password, database, sslmode);
        if (!rootcert.isEmpty())
            c.sslrootcert = dir.filePath(QStringLiteral("certs/") + rootcert);
        if (serverAway)
            c.port = OwnCluster::freePort();
        const QString error = openWith(c);
        QVERIFY2(error.contains(sentence), qPrintable(error));
        // The driver's words only on the detail line.
        QVERIFY2(error.section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("(詳細: ")), qPrintable(error));
    }

    // The guide's certificates work: the shop's root checks the server's
    // certificate for its IP address, and the TLS-only database takes it.
    void theShopRootChecksTheServer()
    {
        DbConfig c = config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), QStringLiteral("tlsonly"),
                            QStringLiteral("verify-full"));
        c.sslrootcert = dir.filePath(QStringLiteral("certs/shop-root.crt"));
        QCOMPARE(openWith(c), QString());
    }

    // What a statement is told when the server refuses it, by its SQLSTATE:
    // a database that only reads, and any other code, named by its number.
    // A PC that takes the TCP connection and never answers (a server
    // hung, or a network that stops right behind the handshake): the cause
    // is asked no longer than the connection's own time-out, on a thread
    // that must not wait 2 s; with the shop's 10 s, at most 6 s. The time
    // asked is a deadline of its own, which a busy machine only lengthens
    // by what it is late to wake up: the bounds below leave seconds for it.
    void theCauseIsAskedWithinTheConnectionsTimeOut_data()
    {
        QTest::addColumn<int>("timeoutSeconds");
        QTest::addColumn<int>("leastMs");
        QTest::addColumn<int>("mostMs");
        QTest::newRow("2 s (a thread that must not wait)") << 2 << 1000 << 4500;
        QTest::newRow("the shop's 10 s") << 10 << 5000 << 9500;
    }
    void theCauseIsAskedWithinTheConnectionsTimeOut()
    {
        QFETCH(int, timeoutSeconds);
        QFETCH(int, leastMs);
        QFETCH(int, mostMs);
        // Listening, never accepting: the kernel takes the handshake and
        // nothing is ever said back.
        const int silent = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(silent >= 0);
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        QCOMPARE(::bind(silent, reinterpret_cast<const sockaddr *>(&at), sizeof at), 0);
        QCOMPARE(::listen(silent, 8), 0);
        socklen_t size = sizeof at;
        QCOMPARE(::getsockname(silent, reinterpret_cast<sockaddr *>(&at), &size), 0);
        DbConfig c = config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), QStringLiteral("shop"));
        c.port = ntohs(at.sin_port);
        c.network.connectTimeoutSeconds = timeoutSeconds;
        QElapsedTimer took;
        took.start();
        const ConnectFailure cause = Dialect::create(Backend::PostgreSQL)->connectFailure(c);
        const qint64 ms = took.elapsed();
        ::close(silent);
        QVERIFY2(ms >= leastMs && ms <= mostMs, qPrintable(QString::number(ms)));
        // Never told as a refusal (a login, a password, a full server).
        QVERIFY2(cause == ConnectFailure::Unreachable || cause == ConnectFailure::Other,
                 qPrintable(QString::number(int(cause))));
    }

    void aStatementRefusedByTheServer_data()
    {
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("read-only database") << "readonly" << "CREATE TABLE t (a int)" << "商店資料庫現在只能讀取";
        QTest::newRow("missing table") << "shop" << "SELECT * FROM no_such_table" << "商店資料庫裡沒有這項工作要用的資料表";
        QTest::newRow("any other code") << "shop" << "SELECT 1 / 0" << "商店資料庫拒絕了這項工作(錯誤代碼 22012)";
    }
    void aStatementRefusedByTheServer()
    {
        QFETCH(QString, database);
        QFETCH(QString, sql);
        QFETCH(QString, sentence);
        QString error;
        QVERIFY2(shopDb().open(config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), database), &error),
                 qPrintable(error));
        const SqlResult r = shopDb().exec(sql);
        shopDb().close();
        QVERIFY(!r);
        QVERIFY2(r.error.startsWith(sentence), qPrintable(r.error));
        QCOMPARE(r.error.count(QLatin1Char('\n')), 1);
        QVERIFY2(r.error.section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("(詳細: ")), qPrintable(r.error));
    }

    // A statement the server cuts short by ending the session while it stays
    // up is told as that, not in the driver's words.
    void aStatementCutByTheServer()
    {
        const DbConfig c = config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), QStringLiteral("shop"));
        QString error;
        QVERIFY2(shopDb().open(c, &error), qPrintable(error));
        const QString run = shopDb().config().applicationName;
        {
            DbConfig other = c;
            other.applicationName = QStringLiteral("ender");
            QSqlDatabase db = ShopDb::addConnection(other, QStringLiteral("ender"));
            QVERIFY(db.open());
            Transaction tx;
            QVERIFY(shopDb().exec(QStringLiteral("SELECT 1")));
            QSqlQuery q(db);
            QVERIFY(q.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE application_name = '%1'")
                               .arg(run)));
            const SqlResult r = shopDb().exec(QStringLiteral("SELECT 2"));
            QVERIFY(!r);
            QVERIFY2(r.error.startsWith(QStringLiteral("伺服器結束了這台電腦與商店資料庫的連線(伺服器仍在執行")), qPrintable(r.error));
            QCOMPARE(r.error.count(QLatin1Char('\n')), 1);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("ender"));
        shopDb().close();
    }

    // The network stops carrying anything (every packet dropped both ways,
    // no reset) while a posting's statement waits for the server: told as
    // the network, not as a server that stopped (the server is up all along).
    // The station is a thread in a network namespace of its own, reaching
    // the server over a veth pair whose both ends then drop every packet.
    // Last: the server is started again listening on the pair's address.
    void aNetworkCutMidStatementIsToldAsTheNetwork()
    {
        if (geteuid() != 0 || QStandardPaths::findExecutable(QStringLiteral("ip")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("tc")).isEmpty())
            QSKIP("a network namespace needs root and iproute2");
        const qint64 pid = QCoreApplication::applicationPid();
        const QString ns = QStringLiteral("t106crash-cut-%1").arg(pid);
        const QString hostEnd = QStringLiteral("tc%1h").arg(pid), nsEnd = QStringLiteral("tc%1n").arg(pid);
        const QString net = QStringLiteral("10.206.%1.").arg(pid % 250);
        const QString serverAddress = net + QLatin1Char('1');
        auto ip = [](const QStringList &args) { return QProcess::execute(QStringLiteral("ip"), args) == 0; };
        auto tc = [](const QStringList &args) { return QProcess::execute(QStringLiteral("tc"), args) == 0; };
        const auto removeLink = qScopeGuard([&] {
            ip({QStringLiteral("link"), QStringLiteral("del"), hostEnd});
            ip({QStringLiteral("netns"), QStringLiteral("del"), ns});
        });
        QVERIFY(ip({QStringLiteral("netns"), QStringLiteral("add"), ns}));
        QVERIFY(ip({QStringLiteral("link"), QStringLiteral("add"), hostEnd, QStringLiteral("type"), QStringLiteral("veth"),
                    QStringLiteral("peer"), QStringLiteral("name"), nsEnd}));
        QVERIFY(ip({QStringLiteral("link"), QStringLiteral("set"), nsEnd, QStringLiteral("netns"), ns}));
        QVERIFY(ip({QStringLiteral("addr"), QStringLiteral("add"), serverAddress + QStringLiteral("/30"), QStringLiteral("dev"), hostEnd}));
        QVERIFY(ip({QStringLiteral("link"), QStringLiteral("set"), hostEnd, QStringLiteral("up")}));
        QVERIFY(ip({QStringLiteral("-n"), ns, QStringLiteral("addr"), QStringLiteral("add"), net + QStringLiteral("2/30"),
                    QStringLiteral("dev"), nsEnd}));
        QVERIFY(ip({QStringLiteral("-n"), ns, QStringLiteral("link"), QStringLiteral("set"), nsEnd, QStringLiteral("up")}));

        // The server listens on the pair's address too, and lets the station in from it.
        const QString data = dir.filePath(QStringLiteral("data"));
        QFile hba(data + QStringLiteral("/pg_hba.conf"));
        QVERIFY(hba.open(QIODevice::Append));
        hba.write(QStringLiteral("host all all %1/32 scram-sha-256\n").arg(net + QLatin1Char('2')).toLatin1());
        hba.close();
        QString out;
        QVERIFY2(OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), data, QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")},
                     &out),
                 qPrintable(out));
        QVERIFY2(OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                     {QStringLiteral("-D"), data, QStringLiteral("-l"), dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                      QStringLiteral("-o"),
                      QStringLiteral("-h 127.0.0.1,%1 -p %2 -k %3 -c ssl=on -c fsync=off").arg(serverAddress).arg(port).arg(dir.path()),
                      QStringLiteral("start")},
                     &out),
                 qPrintable(out));

        DbConfig c = config(QStringLiteral("tamrel"), QStringLiteral("owner-secret"), QStringLiteral("shop"));
        c.host = serverAddress;
        c.applicationName = QStringLiteral("t106crash-cut");
        QString opened, told;
        QSemaphore ready, cut;
        QThread *station = QThread::create([&] {
            const int fd = ::open(QStringLiteral("/run/netns/%1").arg(ns).toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0 || ::setns(fd, CLONE_NEWNET) != 0) {
                opened = QStringLiteral("could not enter the namespace");
                ready.release();
                return;
            }
            ::close(fd);
            {
                ShopDb::ThreadConnection own(c);
                opened = own.error();
                if (opened.isEmpty() && !shopDb().exec(QStringLiteral("SELECT 1")))
                    opened = shopDb().lastError();
                ready.release();
                if (!opened.isEmpty())
                    return;
                cut.acquire();
                Transaction tx;
                const SqlResult r = shopDb().exec(QStringLiteral("SELECT 2"));
                told = r ? QStringLiteral("(answered)") : r.error;
            }
        });
        station->start();
        ready.acquire();
        QVERIFY2(opened.isEmpty(), qPrintable(opened));
        // Both ends drop every packet from here: a queue that holds none.
        QVERIFY(tc({QStringLiteral("qdisc"), QStringLiteral("add"), QStringLiteral("dev"), hostEnd, QStringLiteral("root"),
                    QStringLiteral("pfifo"), QStringLiteral("limit"), QStringLiteral("0")}));
        QVERIFY(tc({QStringLiteral("-n"), ns, QStringLiteral("qdisc"), QStringLiteral("add"), QStringLiteral("dev"), nsEnd,
                    QStringLiteral("root"), QStringLiteral("pfifo"), QStringLiteral("limit"), QStringLiteral("0")}));
        cut.release();
        const bool ended = station->wait(120000);
        delete station;
        QVERIFY(ended);
        QVERIFY2(told.startsWith(QStringLiteral("與商店資料庫的連線在工作中中斷:伺服器 %1 連接埠 %2 沒有回應(網路中斷或逾時),這次沒有存檔;")
                                     .arg(serverAddress)
                                     .arg(port)),
                 qPrintable(told));
        QVERIFY2(told.section(QLatin1Char('\n'), -1).startsWith(QStringLiteral("(詳細: ")), qPrintable(told));
    }
};

QTEST_GUILESS_MAIN(TestConnectFailures)
#include "tst_connectfailures.moc"
