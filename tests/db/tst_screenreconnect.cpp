// The station's connection lost while the network stays up, the station
// link running: the server restarted (pg_ctl restart), or the session ended
// by the server while it stays up (a technician's pg_terminate_backend).
// The screen's next statement reconnects and runs the first time: what the
// link's watch heard just before is as good as a probe, so nothing fails
// with the network's sentence; and so is, right after the link starts and
// before its watch has answered, the station's connection that was open as
// it started (lost a moment before). The server is given by name, and the
// reconnect goes to the address the link heard it at (libpq looks nothing
// up on the screen's thread). The server is a cluster of this test's own, as
// it is restarted.
#include "LinkHeard.h"
#include "OwnCluster.h"

#include "db/Recordset.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

class TestScreenReconnect : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString bin, data;
    int port = 0;
    bool started = false;

    DbConfig shopConfig() const
    {
        DbConfig c;
        c.backend = Backend::PostgreSQL;
        c.host = QStringLiteral("localhost");  // a name: the link finds its address
        c.port = port;
        c.user = QStringLiteral("tamrel");
        c.database = QStringLiteral("shop");
        return c;
    }
    bool pgCtl(const QStringList &args, QString *out)
    {
        return OwnCluster::run(bin + QStringLiteral("/pg_ctl"),
                               QStringList{QStringLiteral("-D"), data, QStringLiteral("-l"),
                                           dir.filePath(QStringLiteral("server.log")), QStringLiteral("-w"),
                                           QStringLiteral("-t"), QStringLiteral("120")}
                                   + args,
                               out);
    }
    // A statement of the test's own, on a connection of its own (not the station's).
    bool admin(const QString &sql, QString *out)
    {
        bool ok = false;
        {
            DbConfig c = shopConfig();
            c.host = QStringLiteral("127.0.0.1");
            QSqlDatabase db = ShopDb::addConnection(c, QStringLiteral("admin"));
            QSqlQuery q(db);
            ok = db.open() && q.exec(sql);
            *out = ok ? (q.next() ? q.value(0).toString() : QString()) : db.lastError().text() + q.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        return ok;
    }

    // The station's connection lost one way or the other; *pid is its
    // backend's before, for the check that a new one serves after.
    bool loseConnection(const QString &lost, QString *pid)
    {
        *pid = shopDb().scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        QString out;
        if (lost == QLatin1String("the server restarted")) {
            const bool restarted = pgCtl({QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("restart")}, &out);
            if (!restarted)
                qWarning().noquote() << out;
            return restarted;
        }
        if (!admin(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(*pid), &out) || out != QLatin1String("true")) {
            qWarning().noquote() << "pg_terminate_backend:" << out;
            return false;
        }
        // Its backend gone, so the station's connection is certainly lost.
        for (int i = 0; i < 200 && admin(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(*pid), &out)
                        && out != QLatin1String("0");
             ++i)
            QTest::qWait(25);
        return out == QLatin1String("0");
    }

private slots:
    void initTestCase()
    {
        bin = OwnCluster::bin();
        if (bin.isEmpty()) {
            if (qEnvironmentVariable("TAMREL_TEST_REQUIRE_PG") == QStringLiteral("1"))
                QFAIL("PostgreSQL's programs are missing");
            QSKIP("PostgreSQL's programs are missing");
        }
        QVERIFY(dir.isValid());
        QString out;
        data = OwnCluster::makeTrusting(bin, dir.path(), &out);
        QVERIFY2(!data.isEmpty(), qPrintable(out));
        port = OwnCluster::freePort();
        QVERIFY2(pgCtl({QStringLiteral("-o"),
                        QStringLiteral("-h 127.0.0.1 -p %1 -k %2 -c fsync=off -c full_page_writes=off").arg(port).arg(dir.path()),
                        QStringLiteral("start")},
                       &out),
                 qPrintable(out));
        started = true;
        const QString notMade = OwnCluster::openNewShop(shopConfig());
        QVERIFY2(notMade.isEmpty(), qPrintable(notMade));
        QVERIFY(shopDb().exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V1', '甲')")));
    }
    void cleanupTestCase()
    {
        StationLink::stop();
        shopDb().close();
        if (started) {
            QString out;
            pgCtl({QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("stop")}, &out);
        }
    }
    void cleanup() { StationLink::stop(); }

    void theNextStatementReconnectsTheFirstTime_data()
    {
        QTest::addColumn<QString>("lost");
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("rightAfterStart");
        for (const char *lost : {"the server restarted", "the session ended by the server"})
            for (const char *road : {"scalar", "exec", "recordset", "a posting"})
                for (const bool rightAfterStart : {false, true})
                    QTest::addRow("%s, %s, %s", lost, road,
                                  rightAfterStart ? "lost before the link starts, tried before the watch's first answer"
                                                  : "lost while the link runs")
                        << QString::fromLatin1(lost) << QString::fromLatin1(road) << rightAfterStart;
    }
    // Lost while the link runs, the statement is tried just after the
    // watch's answer. Lost before the link starts, it is tried at once after
    // start, before the watch has answered: the station's connection, open
    // as the link started, is what the link heard.
    void theNextStatementReconnectsTheFirstTime()
    {
        QFETCH(QString, lost);
        QFETCH(QString, road);
        QFETCH(bool, rightAfterStart);

        qint64 before = 0;
        QString why;
        const auto tryOnce = [&] {
            before = ScreenSends::count();
            if (road == QLatin1String("scalar"))
                return shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &why).toLongLong() == 1;
            if (road == QLatin1String("a posting")) {
                // Its begin finds the connection dead and is tried again.
                Transaction tx;
                const SqlResult r = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 姓名 = '丙' WHERE 卡號 = 'V1'"));
                why = r.error;
                return r.ok && r.rowsAffected == 1 && tx.commit();
            }
            if (road == QLatin1String("exec")) {
                const SqlResult r = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 姓名 = '乙' WHERE 卡號 = 'V1'"));
                why = r.error;
                return r.ok && r.rowsAffected == 1;
            }
            Recordset rs = Recordset::open(QStringLiteral("SELECT 卡號 FROM 客戶資料"));
            why = rs.error();
            return !rs.isEOF() && rs.text(QStringLiteral("卡號")) == QLatin1String("V1");
        };

        QString pid;
        if (!rightAfterStart) {
            // Off the link the station reconnects as it likes: open and answering here.
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(), qint64(1));
            StationLink::start(shopDb().config());
            QVERIFY(loseConnection(lost, &pid));
            QVERIFY2(LinkHeard::firstTrySucceeds(tryOnce), qPrintable(why));
        } else {
            // A try the machine held past the bound of the watch's first
            // question (its connection) tells nothing: the link may rightly
            // find it unanswered by then, and the case is made again.
            bool succeeded = false;
            for (int attempt = 0; attempt < 5 && !succeeded; ++attempt) {
                StationLink::stop();
                // Off the link the station reconnects as it likes: open and answering here.
                QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(), qint64(1));
                QVERIFY(loseConnection(lost, &pid));
                StationLink::start(shopDb().config());
                QElapsedTimer sinceStart;
                sinceStart.start();
                const bool beforeAnswer = StationLink::watchAnswers() == 0;
                succeeded = tryOnce();
                QVERIFY2(succeeded || !beforeAnswer || sinceStart.elapsed() >= StationLink::kReachMostMs, qPrintable(why));
            }
            QVERIFY2(succeeded, qPrintable(why));
        }
        // Made again from the screen's thread, at the address the link heard.
        QVERIFY(ScreenSends::since(before).contains(QStringLiteral("(connect)")));
        QVERIFY2(shopDb().connection().connectOptions().contains(QStringLiteral("hostaddr=127.0.0.1")),
                 qPrintable(shopDb().connection().connectOptions()));
        QVERIFY(shopDb().scalar(QStringLiteral("SELECT pg_backend_pid()")).toString() != pid);
    }
};

QTEST_GUILESS_MAIN(TestScreenReconnect)
#include "tst_screenreconnect.moc"
