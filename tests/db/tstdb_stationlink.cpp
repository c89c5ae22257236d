// The station link's worker: a timed query (ask) of a key still waiting or
// running is not queued again, an answer that asks once more for the same key
// (the desk's next member picked while the last read is answered) is always
// heard, and a posting's run (run) ends its caller's wait without the worker
// touching the caller's own once the work has ended.
#include "TestShop.h"
#include "ShopRows.h"

#include "db/ShopDb.h"
#include "db/StationLink.h"

#include <QSemaphore>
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
};

QTEST_MAIN(TestStationLink)
#include "tstdb_stationlink.moc"
