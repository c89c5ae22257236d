// The station link's worker: a timed query (ask) of a key still waiting or
// running is not queued again, an answer that asks once more for the same key
// (the desk's next member picked while the last read is answered) is always
// heard, and a posting's run (run) ends its caller's wait without the worker
// touching the caller's own once the work has ended. What the screen's thread
// sends to a server while the link runs is counted and named (ScreenSends),
// and a test build's switch ends the program at the first one.
#include "LinkHeard.h"
#include "TestShop.h"
#include "ShopRows.h"

#include "core/ScreenTurn.h"
#include "db/Dialect.h"
#include "db/Recordset.h"
#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "db/Transaction.h"

#include <QProcess>
#include <QSemaphore>
#include <QThread>
#include <QtTest>

#include <atomic>

using namespace ShopRows;

class TestStationLink : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V1', '甲')"));
    }
    void cleanup()
    {
        if (StationLink::running())
            StationLink::stop();
        shop.reset();
    }

    void aQueryStillRunningIsNotAskedAgain()
    {
        StationLink::start(shopDb().config());
        QSemaphore release;
        std::atomic<int> ran{0};
        int answered = 0;
        const auto query = [&]() -> StationLink::Answer {
            ++ran;
            release.acquire();
            const qint64 n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong();
            return [&answered, n] { answered += int(n); };
        };
        StationLink::ask(this, QStringLiteral("member"), query);
        QTRY_COMPARE(ran.load(), 1);
        // Asked again while the first still runs: dropped.
        StationLink::ask(this, QStringLiteral("member"), query);
        release.release();
        QTRY_COMPARE(answered, 1);
        QTest::qWait(100);
        QCOMPARE(ran.load(), 1);
        // Once answered, the key is free for the next.
        release.release();
        StationLink::ask(this, QStringLiteral("member"), query);
        QTRY_COMPARE(answered, 2);
        QCOMPARE(ran.load(), 2);
    }

    // Each answer asks for the same key again at once, as the desk does when
    // the member picked changed while the last read ran. On busy processors
    // the answer was at times heard before the worker had gone on from
    // posting it: the key, still counted as running, then dropped the next
    // question, and the desk waited for an answer that never came.
    void anAnswerThatAsksAgainIsHeard()
    {
        StationLink::start(shopDb().config());
        constexpr int kRounds = 200;
        int answered = 0;
        std::function<void()> askNext;
        askNext = [&] {
            StationLink::ask(this, QStringLiteral("member"), [&]() -> StationLink::Answer {
                (void)shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
                return [&] {
                    if (++answered < kRounds)
                        askNext();
                };
            });
        };
        askNext();
        QTRY_COMPARE_WITH_TIMEOUT(answered, kRounds, 30000);
        StationLink::stop();
    }

    // A posting run on the worker ends the caller's wait. The work's end can
    // be seen by the caller before the worker has gone on from it: the
    // caller then returns at once, and nothing of its own (its loop) may be
    // touched by the worker after that. Many short runs in a row, each one
    // seen ended at once or waited for.
    void manyShortRunsEachEndTheirWait()
    {
        StationLink::start(shopDb().config());
        qint64 ran = 0;
        for (int i = 0; i < 20000; ++i)
            StationLink::run([&ran] { ++ran; });
        QCOMPARE(ran, qint64(20000));
        qint64 seen = 0;
        StationLink::run([&seen] { seen = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(); });
        QCOMPARE(seen, qint64(1));
    }

    // A timed read's answer that comes while the screen waits for a posting
    // (the reading alert's, which opens the reminder window) is heard once
    // the wait has ended, never inside it. The worker runs the read first and
    // the posting after it, which waits a while for the answer: heard inside
    // the wait, the posting's work would see it.
    void anAnswerIsHeardOnlyOnceThePostingsWaitHasEnded()
    {
        StationLink::start(shopDb().config());
        std::atomic<bool> answered{false};
        bool waitedWhenAnswered = true;
        StationLink::ask(this, QStringLiteral("reading alert"), [&]() -> StationLink::Answer {
            return [&] {
                waitedWhenAnswered = ScreenTurn::busy();
                answered = true;
            };
        });
        bool answeredInTheWait = false;
        StationLink::run([&] {
            for (int i = 0; i < 150 && !answered; ++i)
                QThread::msleep(10);
            answeredInTheWait = answered;
        });
        QVERIFY(!answeredInTheWait);
        QTRY_VERIFY(answered.load());
        QVERIFY(!waitedWhenAnswered);
    }

    // What each road to the server sends from the screen's thread is counted
    // and named on PostgreSQL, once the link runs; nothing on the link's
    // worker, nothing before the link starts, nothing of a local SQLite file.
    void whatTheScreenSendsIsCountedAndNamed_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QStringList>("named");
        const QString update = QStringLiteral("UPDATE 客戶資料 SET 姓名 = '乙'");
        QTest::newRow("a statement") << "exec" << true << QStringList{update};
        QTest::newRow("a scalar") << "scalar" << true << QStringList{QStringLiteral("SELECT COUNT(*) FROM 客戶資料")};
        QTest::newRow("a recordset") << "recordset" << true << QStringList{QStringLiteral("SELECT 卡號 FROM 客戶資料")};
        QTest::newRow("a transaction committed")
            << "commit" << true << QStringList{QStringLiteral("(begin)"), update, QStringLiteral("COMMIT")};
        QTest::newRow("a transaction rolled back")
            << "rollback" << true << QStringList{QStringLiteral("(begin)"), update, QStringLiteral("ROLLBACK")};
        QTest::newRow("on the link's worker") << "worker" << true << QStringList{};
        QTest::newRow("before the link starts") << "exec" << false << QStringList{};
    }
    void whatTheScreenSendsIsCountedAndNamed()
    {
        QFETCH(QString, road);
        QFETCH(bool, linked);
        QFETCH(QStringList, named);
        if (TestShop::backend() != Backend::PostgreSQL)
            named.clear();  // a file on this PC: nothing waits on a network
        named.replaceInStrings(QStringLiteral("(begin)"), shopDb().dialect().beginStatement(true));
        if (linked)
            StationLink::start(shopDb().config());
        const qint64 before = ScreenSends::count();
        const QString update = QStringLiteral("UPDATE 客戶資料 SET 姓名 = '乙'");
        if (road == QLatin1String("exec")) {
            QVERIFY(shopDb().exec(update));
        } else if (road == QLatin1String("scalar")) {
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(), qint64(1));
        } else if (road == QLatin1String("recordset")) {
            Recordset rs = Recordset::open(QStringLiteral("SELECT 卡號 FROM 客戶資料"));
            QVERIFY(!rs.isEOF());
        } else if (road == QLatin1String("commit") || road == QLatin1String("rollback")) {
            Transaction tx;
            QVERIFY(shopDb().exec(update));
            if (road == QLatin1String("commit"))
                QVERIFY(tx.commit());
        } else {
            StationLink::run([&update] { QVERIFY(shopDb().exec(update)); });
        }
        QCOMPARE(ScreenSends::since(before), named);
        QCOMPARE(ScreenSends::count() - before, qint64(named.size()));
    }

    // A connection of the screen's thread found gone is opened again from
    // there only while the link has just heard the server's PC, and at the
    // address it heard it at (libpq then looks no name up there). A link
    // that hears nothing (its server's name known to no resolver): each
    // statement fails at once with the network's sentence and sends nothing,
    // while a deliberate open still opens at once. A link that hears the
    // server: the first statement after the loss reconnects and runs. A file
    // on this PC reconnects at once.
    void aReconnectOnTheScreenGoesByWhatTheLinkHeard_data()
    {
        QTest::addColumn<bool>("heard");
        QTest::newRow("the server's PC not heard") << false;
        QTest::newRow("the server's PC heard") << true;
    }
    void aReconnectOnTheScreenGoesByWhatTheLinkHeard()
    {
        QFETCH(bool, heard);
        const DbConfig config = shopDb().config();
        DbConfig linked = config;
        if (!heard)
            linked.host = QStringLiteral("shop-server.invalid");  // a name no resolver knows
        StationLink::start(linked);
        const bool overNetwork = Dialect::overNetwork(config);
        const auto read = [](const QString &road, QString *why) {
            if (road == QLatin1String("scalar"))
                return shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, why).toLongLong() == 1;
            if (road == QLatin1String("recordset")) {
                Recordset rs = Recordset::open(QStringLiteral("SELECT 卡號 FROM 客戶資料"));
                *why = rs.error();
                return !rs.isEOF();
            }
            Transaction tx;
            const bool ok = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 姓名 = '乙'")) && tx.commit();
            *why = shopDb().lastError();
            return ok;
        };
        for (const QString &road : {QStringLiteral("scalar"), QStringLiteral("recordset"), QStringLiteral("transaction")}) {
            QString why;
            if (!overNetwork || heard) {
                qint64 before = 0;
                QVERIFY2(LinkHeard::firstTrySucceeds([&] {
                             shopDb().connection().close();
                             before = ScreenSends::count();
                             return read(road, &why);
                         }),
                         qPrintable(road + QLatin1Char(' ') + why));
                if (overNetwork) {
                    QVERIFY(ScreenSends::since(before).contains(QStringLiteral("(connect)")));
                    QVERIFY2(shopDb().connection().connectOptions().contains(QStringLiteral("hostaddr=")),
                             qPrintable(shopDb().connection().connectOptions()));
                }
                continue;
            }
            shopDb().connection().close();
            const qint64 before = ScreenSends::count();
            QVERIFY2(!read(road, &why), qPrintable(road));
            QVERIFY2(why.startsWith(QStringLiteral("無法連接商店資料庫")), qPrintable(why));
            QVERIFY2(why.contains(QStringLiteral("伺服器沒有立即接受連線")), qPrintable(why));
            QCOMPARE(ScreenSends::since(before), QStringList{});
        }
        if (overNetwork && !heard) {
            QVERIFY(!StationLink::answersQuickly(config, nullptr));
            // A deliberate open is the caller's to wait for: it is not held back.
            shopDb().close();
            QString error;
            QVERIFY2(shopDb().open(config, &error), qPrintable(error));
            QCOMPARE(shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong(), qint64(1));
        }
    }

    // TAMREL_SCREEN_SENDS_FATAL=1: the first statement sent from the screen's
    // thread ends the program at once, naming it (a run of this test program
    // on its own, which must end so).
    void theFatalSwitchEndsTheProgramAtTheFirstSend()
    {
        if (TestShop::backend() != Backend::PostgreSQL)
            QSKIP("nothing is counted on SQLite");
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAMREL_SCREEN_SENDS_FATAL"), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("aStatementFromTheScreen")});
        QVERIFY(child.waitForFinished(60000));
        const QString said = QString::fromUtf8(child.readAllStandardError() + child.readAllStandardOutput());
        QVERIFY2(child.exitStatus() == QProcess::CrashExit || child.exitCode() != 0, qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("sent from the screen's thread: SELECT COUNT(*) FROM 客戶資料")), qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("still running")), qPrintable(said));
    }
    // The child run of the test above; in a run of its own it passes.
    void aStatementFromTheScreen()
    {
        StationLink::start(shopDb().config());
        (void)shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"));
        if (qEnvironmentVariableIntValue("TAMREL_SCREEN_SENDS_FATAL") == 1 && TestShop::backend() == Backend::PostgreSQL)
            qInfo("still running");
    }
};

QTEST_MAIN(TestStationLink)
#include "tstdb_stationlink.moc"
