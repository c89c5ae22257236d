// The station and a real network cut (a server of the test's own behind a
// link that drops every frame, tests/support/CutServer): the station's
// statements stop waiting on a server that does not answer, a reconnect of
// the screen's thread in the second after a cut waits no longer than the
// screen's bound, a posting cut half way ends within 15 s and lands once when
// the link is back, and a station whose link freezes mid-posting holds
// another station's row no longer than the server's bound for a silent
// transaction. The station runs the cut tests' short network bounds, but for
// the reconnect after a cut and the posting cut half way, which hold the
// shop's own (its 10 s connect time-out, the shipped settings' 15 s), and the
// frozen link, whose keepalives would otherwise end the silent session before
// the bound does.
#include "CutServer.h"
#include "LinkHeard.h"
#include "LoopWatch.h"
#include "ShopRows.h"
#include "TestShop.h"

#include "db/StationLink.h"
#include "db/Dialect.h"
#include "db/Transaction.h"
#include "db/ForwardRows.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QtTest>

#include <atomic>

namespace {
const QString kNetworkSentence = QStringLiteral("沒有回應或網路中斷");

qint64 deposit(const QString &card)
{
    return shopDb().scalar(QStringLiteral("SELECT 押金 FROM 客戶資料 WHERE 卡號 = ?"), {card}).toLongLong();
}
}  // namespace

class TestNetworkCut : public QObject {
    Q_OBJECT
    CutServer server;
    std::unique_ptr<TestShop> shop;

    // The station's connection opened again with the shop's own network
    // bounds, as a new database.ini gives them.
    void withTheShopsBounds()
    {
        DbConfig shops = shopDb().config();
        shops.network = NetworkBounds();
        QString why;
        QVERIFY2(shopDb().open(shops, &why), qPrintable(why));
    }

    // The station's session ended by a connection of the test's own through
    // the other link, as a technician's pg_terminate_backend: true once its
    // backend is gone (*why says why not).
    bool endSession(const QString &pid, QString *why)
    {
        bool ended = false;
        {
            DbConfig admin = server.through(shopDb().config(), 1);
            admin.applicationName.clear();
            QSqlDatabase db = ShopDb::addConnection(admin, QStringLiteral("admin"));
            QSqlQuery q(db);
            ended = db.open() && q.prepare(QStringLiteral("SELECT pg_terminate_backend(CAST(? AS integer))"));
            q.addBindValue(pid);
            ended = ended && q.exec() && q.next() && q.value(0).toBool();
            for (int i = 0; ended && i < 200; ++i) {
                ended = q.prepare(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = CAST(? AS integer)"));
                q.addBindValue(pid);
                ended = ended && q.exec() && q.next();
                if (ended && q.value(0).toLongLong() == 0)
                    break;
                QTest::qWait(25);
            }
            ended = ended && q.value(0).toLongLong() == 0;
            *why = db.lastError().text() + q.lastError().text();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("admin"));
        return ended;
    }

private slots:
    void initTestCase()
    {
        TAMREL_START_CUT_SERVER(server);
    }
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        ShopRows::exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名, 類別, 押金) VALUES ('M1', '王明', '零租', 0)"));
        ShopRows::exec(QStringLiteral("INSERT INTO 店內書籍 (國際書碼, 書名, 庫存) VALUES ('B1', '書一', 3)"));
    }
    void cleanup()
    {
        StationLink::stop();
        server.restore(0);
        server.restore(1);
        shop.reset();
    }

    // Idle, then cut: the watch finds the server away within its bound, and
    // from then on a statement, a begin and a timed query of the station
    // come back at once in the network's words instead of waiting out the
    // connection's time-out; once the link is back the station works again.
    void aCutServerIsToldAtOnce()
    {
        StationLink::start(shopDb().config());
        QTest::qWait(1500);  // the watch connected and answered
        QVERIFY(!StationLink::away());
        const int silenceMs = shopDb().config().network.silenceMs;
        LoopWatch watch;
        QVERIFY(server.cut(0));
        QElapsedTimer sinceCut;
        sinceCut.start();
        QTRY_VERIFY_WITH_TIMEOUT(StationLink::away(), silenceMs + 3000);
        QVERIFY2(sinceCut.elapsed() < silenceMs + 2500, qPrintable(QString::number(sinceCut.elapsed())));
        QVERIFY(StationLink::awayText().contains(kNetworkSentence));

        QElapsedTimer took;
        took.start();
        QString why;
        (void)shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &why);
        QVERIFY2(why.contains(kNetworkSentence), qPrintable(why));
        const SqlResult written = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 1"));
        QVERIFY(!written.ok);
        QVERIFY2(written.error.contains(kNetworkSentence), qPrintable(written.error));
        {
            Transaction tx;
            QVERIFY(tx.failed());
        }
        std::atomic<bool> asked{false};
        StationLink::ask(this, QStringLiteral("test"), [&]() -> StationLink::Answer {
            asked = true;
            return {};
        });
        QVERIFY2(took.elapsed() < 500, qPrintable(QString::number(took.elapsed())));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        // Refused at once: nothing of them went to the network.
        TAMREL_VERIFY_NOTHING_SENT(watch);

        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 20000);
        // Written once (a QTRY would run the statement more than once).
        QElapsedTimer back;
        back.start();
        SqlResult written2;
        while (!(written2 = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 1"))).ok && back.elapsed() < 20000)
            QTest::qWait(200);
        QVERIFY2(written2.ok, qPrintable(written2.error));
        QCOMPARE(deposit(QStringLiteral("M1")), 1);
        QVERIFY(asked);  // the timed query ran once the worker could
    }

    // A cable pulled in the second after the watch's last answer is not yet
    // known to the link. The screen's connection lost a moment before (its
    // session ended by the server), a statement of the screen's thread made
    // at once after the cut reconnects, and the reconnect waits for the
    // server no longer than the screen's own bound
    // (NetworkBounds::kMustNotWaitConnectSeconds), not the shop's connect
    // time-out of 10 s, then fails with the network's sentence. On a machine
    // so busy that the statement comes after the watch's next question went
    // out, the reconnect is refused at once instead: the same sentence, a
    // shorter stand, so either way the screen stands no longer than the
    // bound. Once the link is back the next statement reconnects and posts,
    // and the refused one posted nothing.
    void aReconnectInTheSecondAfterACutWaitsTheScreensBound()
    {
        withTheShopsBounds();
        StationLink::start(shopDb().config());
        QTRY_VERIFY_WITH_TIMEOUT(StationLink::watchAnswers() > 0, 20000);
        const QString pid = shopDb().scalar(QStringLiteral("SELECT pg_backend_pid()")).toString();
        QVERIFY(!pid.isEmpty());
        QString why;
        QVERIFY2(endSession(pid, &why), qPrintable(why));
        // The watch answered just now.
        const qint64 seen = StationLink::watchAnswers();
        QElapsedTimer waiting;
        waiting.start();
        while (StationLink::watchAnswers() == seen && waiting.elapsed() < 20000)
            QTest::qWait(5);
        QVERIFY(StationLink::watchAnswers() > seen);

        QVERIFY(server.cut(0));
        const qint64 sentBefore = ScreenSends::count();
        LoopWatch watch;
        const SqlResult refused = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 1 WHERE 卡號 = 'M1'"));
        // The watch's timer runs again and counts the stand.
        QTest::qWait(5 * ControlThread::kStepMs);
        const bool tried = ScreenSends::since(sentBefore).contains(QStringLiteral("(connect)"));
        QVERIFY2(!refused.ok, "a statement made over a cut link was told as done");
        QVERIFY2(refused.error.startsWith(QStringLiteral("無法連接商店資料庫")) && refused.error.contains(kNetworkSentence),
                 qPrintable(refused.error));
        QVERIFY2(watch.longestMs() < (NetworkBounds::kMustNotWaitConnectSeconds + 1) * 1000,
                 qPrintable(QStringLiteral("%1 ms, the reconnect %2").arg(watch.longestMs()).arg(tried ? "tried" : "not tried")));
        if (!tried)
            qInfo("the statement came after the watch's next question went out: its reconnect was refused at once");

        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 20000);
        QVERIFY2(LinkHeard::firstTrySucceeds([&] {
                     const SqlResult posted = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 1 WHERE 卡號 = 'M1'"));
                     why = posted.error;
                     return posted.ok && posted.rowsAffected == 1;
                 }),
                 qPrintable(why));
        QCOMPARE(deposit(QStringLiteral("M1")), 1);
    }

    // A posting on the link's worker whose link is cut between two of its
    // statements: the screen's thread keeps running its events, the posting
    // ends within 15 s of the cut with the reason and nothing of it lands;
    // with the link back the same posting lands once. On the shop's own
    // network bounds: the figure the guide gives the shop.
    void aPostingCutHalfWayEndsWithin15s()
    {
        withTheShopsBounds();
        StationLink::start(shopDb().config());
        QTest::qWait(1500);
        std::atomic<bool> halfWay{false};
        const auto posting = [&](QString *failure) {
            Transaction tx;
            SqlResult r = shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 100 WHERE 卡號 = 'M1'"));
            halfWay = true;
            QThread::msleep(400);
            if (r.ok)
                r = shopDb().exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'B1'"));
            if (r.ok && !tx.commit()) {
                r.ok = false;
                r.error = shopDb().lastError();
            }
            *failure = r.ok ? QString() : r.error;
        };
        QElapsedTimer sinceCut;
        QTimer cutter;
        cutter.setInterval(5);
        QObject::connect(&cutter, &QTimer::timeout, [&] {
            if (halfWay && !sinceCut.isValid()) {
                QVERIFY(server.cut(0));
                sinceCut.start();
            }
        });
        cutter.start();
        LoopWatch watch;
        QString failure;
        StationLink::run([&] { posting(&failure); });
        cutter.stop();
        QVERIFY(sinceCut.isValid());
        QVERIFY2(sinceCut.elapsed() < 15000, qPrintable(QString::number(sinceCut.elapsed())));
        QVERIFY2(watch.longestMs() < 200, qPrintable(QString::number(watch.longestMs())));
        TAMREL_VERIFY_NOTHING_SENT(watch);
        QVERIFY2(!failure.isEmpty(), "a cut posting was told as done");
        // One sentence of what to check, the driver's words on the detail line only.
        QVERIFY2(failure.startsWith(QStringLiteral("與商店資料庫")) || failure.startsWith(QStringLiteral("無法連接商店資料庫")),
                 qPrintable(failure));

        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 20000);
        // Nothing of the cut posting stayed; posted again, it lands once.
        QTRY_COMPARE_WITH_TIMEOUT(shopDb().scalar(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(),
                                  3, 20000);
        QCOMPARE(deposit(QStringLiteral("M1")), 0);
        halfWay = false;
        QString again;
        StationLink::run([&] { posting(&again); });
        QVERIFY2(again.isEmpty(), qPrintable(again));
        QCOMPARE(deposit(QStringLiteral("M1")), 100);
        QCOMPARE(shopDb().scalar(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(), 2);
    }

    // Work already out on the network when the link goes (a statement whose
    // answer is on its way, rows being read, a commit) waits on the thread
    // that sent it, the screen's for one of a window's reads: once the watch
    // finds the server away it is cut, so the wait ends within the watch's
    // bound (the silence bound) with the network's sentence, not after the
    // connection's own time-out, told as the cut it was (a read as nothing
    // read, the detail line the station's own cut, not the kernel's); after
    // the link is back the station works again.
    void workOutWhenTheLinkGoesEndsWithTheWatch_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("a statement") << QStringLiteral("statement");
        QTest::newRow("rows being read") << QStringLiteral("rows");
        QTest::newRow("a commit") << QStringLiteral("commit");
    }
    void workOutWhenTheLinkGoesEndsWithTheWatch()
    {
        QFETCH(QString, work);
        StationLink::start(shopDb().config());
        QTest::qWait(1500);
        QVERIFY(!StationLink::away());
        QElapsedTimer sinceCut;
        std::atomic<bool> cutDone{false};
        // The cut comes from another thread: this one waits on the server.
        const auto cutSoon = [&](int afterMs) {
            return std::unique_ptr<QThread>(QThread::create([&, afterMs] {
                QThread::msleep(afterMs);
                sinceCut.start();
                cutDone = server.cut(0);
            }));
        };
        QString failure;
        if (work == QLatin1String("statement")) {
            auto cutter = cutSoon(300);
            cutter->start();
            (void)shopDb().scalar(QStringLiteral("SELECT pg_sleep(1.5)"), {}, &failure);
            cutter->wait();
        } else if (work == QLatin1String("rows")) {
            ForwardRows rows(QStringLiteral("SELECT g, pg_sleep(0.02) FROM generate_series(1, 500) g"));
            QVERIFY(rows.next());
            auto cutter = cutSoon(100);
            cutter->start();
            while (rows.next()) {
            }
            cutter->wait();
            failure = rows.ok() ? QString() : rows.error();
        } else {
            Transaction tx;
            QVERIFY(shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 100 WHERE 卡號 = 'M1'")).ok);
            QVERIFY(server.cut(0));
            sinceCut.start();
            cutDone = true;
            if (!tx.commit())
                failure = shopDb().lastError();
        }
        const qint64 took = sinceCut.elapsed();
        QVERIFY(cutDone);
        QVERIFY2(!failure.isEmpty(), "work cut off was told as done");
        QVERIFY2(took < shopDb().config().network.silenceMs + 2000, qPrintable(QString::number(took)));
        if (work == QLatin1String("commit")) {
            QVERIFY2(failure.startsWith(ShopDb::kCommitInDoubt), qPrintable(failure));
        } else {
            QVERIFY2(failure.contains(QStringLiteral("網路中斷")), qPrintable(failure));
            // A read cut: nothing was being saved, and it says so.
            QVERIFY2(failure.contains(QStringLiteral("這次沒有讀出資料")) && !failure.contains(QStringLiteral("存檔")),
                     qPrintable(failure));
        }
        // The detail line tells the station's own cut, never the driver's
        // words for a server that crashed.
        const QString detail = failure.section(QStringLiteral("(詳細: "), 1);
        QVERIFY2(detail.contains(QStringLiteral("自己中斷了這條連線")), qPrintable(failure));
        QVERIFY2(!detail.contains(QStringLiteral("abnormally")), qPrintable(failure));

        QVERIFY(server.restore(0));
        QTRY_VERIFY_WITH_TIMEOUT(!StationLink::away(), 20000);
        QElapsedTimer back;
        back.start();
        QString why;
        QVariant n;
        while ((n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &why), !why.isEmpty())
               && back.elapsed() < 20000)
            QTest::qWait(200);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        QCOMPARE(n.toLongLong(), 1);
        if (work == QLatin1String("commit")) {
            ShopDb::Doubt d = ShopDb::Doubt::Unknown;
            while ((d = shopDb().settleDoubt()) == ShopDb::Doubt::Unknown && back.elapsed() < 30000)
                QTest::qWait(500);
            QCOMPARE(int(d), int(ShopDb::Doubt::NotLanded));
            QCOMPARE(deposit(QStringLiteral("M1")), 0);
        }
    }

    // The link goes as the commit is sent: when only the answer was lost the
    // commit landed, when the commit itself was lost it did not; either way
    // the failure does not say nothing was written, and once the server
    // answers again the station finds out which it was. No watch runs: the
    // connection's own user time-out ends the wait, within half as much
    // again on a busy machine (15 s with the shop's bounds).
    void aCommitWhoseAnswerIsLostIsAskedAfter_data()
    {
        QTest::addColumn<bool>("answersOnly");
        QTest::addColumn<int>("landed");
        QTest::newRow("the answer lost") << true << int(ShopDb::Doubt::Landed);
        QTest::newRow("the commit lost") << false << int(ShopDb::Doubt::NotLanded);
    }
    void aCommitWhoseAnswerIsLostIsAskedAfter()
    {
        QFETCH(bool, answersOnly);
        QFETCH(int, landed);
        {
            Transaction tx;
            QVERIFY(shopDb().exec(QStringLiteral("UPDATE 客戶資料 SET 押金 = 押金 + 100 WHERE 卡號 = 'M1'")).ok);
            QVERIFY(answersOnly ? server.cutAnswers(0) : server.cut(0));
            QElapsedTimer took;
            took.start();
            QVERIFY(!tx.commit());
            QVERIFY2(took.elapsed() < shopDb().config().network.userTimeoutMs * 3 / 2, qPrintable(QString::number(took.elapsed())));
        }
        QVERIFY2(shopDb().lastError().startsWith(ShopDb::kCommitInDoubt), qPrintable(shopDb().lastError()));
        QVERIFY(shopDb().commitInDoubt());
        QVERIFY(server.restore(0));
        QElapsedTimer back;
        back.start();
        ShopDb::Doubt d = ShopDb::Doubt::Unknown;
        while ((d = shopDb().settleDoubt()) == ShopDb::Doubt::Unknown && back.elapsed() < 30000)
            QTest::qWait(500);
        QCOMPARE(int(d), landed);
        QVERIFY(!shopDb().commitInDoubt());
        QCOMPARE(int(shopDb().settleDoubt()), int(ShopDb::Doubt::None));
        QCOMPARE(deposit(QStringLiteral("M1")), landed == int(ShopDb::Doubt::Landed) ? 100 : 0);
    }

    // Station A takes the last copies' row in its posting, then its link
    // freezes (both ends up, nothing forwarded). Station B, on a link that
    // works, rents the same book: it waits for A's row no longer than the
    // server's bound for a silent transaction, then posts; A's half is gone.
    void aFrozenLinkHoldsNoOtherStationsRowPastTheBound()
    {
        withTheShopsBounds();
        auto a = std::make_unique<Transaction>();
        QVERIFY(shopDb().exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'B1'")).ok);
        QVERIFY(server.cut(0));
        QString bFailure;
        qint64 bTook = -1;
        const DbConfig b = server.through(shopDb().config(), 1);
        std::unique_ptr<QThread> other(QThread::create([&] {
            ShopDb::ThreadConnection own(b);
            QElapsedTimer clock;
            clock.start();
            const SqlResult r = shopDb().exec(QStringLiteral("UPDATE 店內書籍 SET 庫存 = 庫存 - 1 WHERE 國際書碼 = 'B1'"));
            bTook = clock.elapsed();
            bFailure = r.ok ? QString() : r.error;
        }));
        other->start();
        QVERIFY(other->wait(40000));
        QVERIFY2(bFailure.isEmpty(), qPrintable(bFailure));
        QVERIFY2(bTook <= Dialect::kIdleInTransactionSeconds * 1000 + 2000, qPrintable(QString::number(bTook)));
        QVERIFY(server.restore(0));
        // A's transaction was ended by the server: its commit does not land.
        QVERIFY(!a->commit());
        a.reset();
        QTRY_COMPARE_WITH_TIMEOUT(shopDb().scalar(QStringLiteral("SELECT 庫存 FROM 店內書籍 WHERE 國際書碼 = 'B1'")).toLongLong(),
                                  2, 20000);
    }
};

QTEST_GUILESS_MAIN(TestNetworkCut)
#include "tst_networkcut.moc"
