// A long run off the screen's thread: it runs on a thread and connection of
// its own and sees the station's committed rows, the caller's event loop runs
// meanwhile (a timer fires while the work waits for it), progress reaches the
// caller's thread, and a stop leaves nothing: no half-written unit of rows,
// no report page, while a stop after the last step began is not taken.
#include "TestShop.h"
#include "ShopRows.h"

#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "io/ShopFolder.h"
#include "reports/CounterReports.h"

#include <QFile>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QtTest>

using namespace ShopRows;

class TestBackgroundJob : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
    }
    void cleanup() { shop.reset(); }

    void runsOnItsOwnThreadAndConnection()
    {
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V1', '甲'), ('V2', '乙')"));
        QThread *screen = QThread::currentThread();
        QThread *ranOn = nullptr;
        qint64 seen = -1;
        QString error;
        BackgroundJob job;
        const BackgroundJob::Outcome outcome = job.run([&](BackgroundJob &) {
            ranOn = QThread::currentThread();
            seen = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料"), {}, &error).toLongLong();
        });
        QCOMPARE(outcome, BackgroundJob::Outcome::Done);
        QVERIFY(ranOn && ranOn != screen);
        QCOMPARE(error, QString());
        QCOMPARE(seen, 2);
        // The station's own connection is untouched and still serves this thread.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 2);
    }

    void eventLoopRunsWhileTheWorkWaits()
    {
        QSemaphore timerFired;
        QTimer::singleShot(0, this, [&] { timerFired.release(); });
        bool fired = false;
        BackgroundJob job;
        QCOMPARE(job.run([&](BackgroundJob &) { fired = timerFired.tryAcquire(1, 60000); }),
                 BackgroundJob::Outcome::Done);
        QVERIFY(fired);
    }

    // The report runner as a job: its rows are those of the plain run, and the
    // caller hears, on its own thread, how many of how many were read.
    void reportRunReportsProgressWithTheSameRows()
    {
        for (int i = 0; i < 30; ++i)
            exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES (?, ?)"),
                 {QStringLiteral("V%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("名%1").arg(i)});
        const CounterReports::Query q{QStringLiteral("SELECT 卡號, 姓名 FROM 客戶資料 ORDER BY 卡號"), {}, {}, {}};
        const CounterReports::Rows plain = CounterReports::rows(q);
        QVERIFY(plain.result.done());

        BackgroundJob job;
        qint64 lastDone = -1, lastTotal = -1;
        bool onScreenThread = true;
        job.setOnProgress([&](qint64 done, qint64 total) {
            onScreenThread = onScreenThread && QThread::currentThread() == qApp->thread();
            lastDone = done;
            lastTotal = total;
        });
        CounterReports::Rows off;
        QCOMPARE(job.run([&](BackgroundJob &j) { off = CounterReports::rows(q, &j); }), BackgroundJob::Outcome::Done);
        QVERIFY(off.result.done());
        QCOMPARE(off.headers, plain.headers);
        QCOMPARE(off.rows, plain.rows);
        QVERIFY(onScreenThread);
        QCOMPARE(lastTotal, 30);
        QCOMPARE(lastDone, 30);
    }

    // A walk writing whole units (each its own transaction of two rows) stopped
    // after its second unit: two whole units stay, nothing of a third.
    void stoppedWalkLeavesOnlyWholeUnits()
    {
        QSemaphore seen;
        BackgroundJob job;
        job.setOnProgress([&](qint64 done, qint64) {
            if (done == 2)
                job.stop();
            seen.release();
        });
        bool refusedAfterStop = false;
        const BackgroundJob::Outcome outcome = job.run([&](BackgroundJob &j) {
            for (int unit = 0; unit < 10 && !j.stopAsked(); ++unit) {
                Transaction tx;
                for (int half = 0; half < 2; ++half)
                    (void)MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES (?, ?)"),
                                            {QStringLiteral("U%1-%2").arg(unit).arg(half), QString::number(unit)});
                if (!tx.commit())
                    return;
                j.progress(unit + 1, 10);
                seen.acquire();  // the screen has heard this unit
            }
            refusedAfterStop = !j.finishing();
        });
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(refusedAfterStop);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 卡號 LIKE 'U%'")), 4);
    }

    // A report page whose run was stopped is not written (an earlier one
    // stays as it was); a stop that comes once the writing began is not taken.
    void stoppedPageIsNotWritten()
    {
        const QString path = ShopFolder::file(CounterReports::kPageFile);
        QFile::remove(path);
        const QList<QStringList> grid{{QString(), QStringLiteral("書名")}, {QStringLiteral("1"), QStringLiteral("海賊王")}};

        BackgroundJob job;
        CounterReports::SavedPage saved;
        QCOMPARE(job.run([&](BackgroundJob &j) {
                     j.stop();  // as the operator's 停止 before the page is whole
                     QVERIFY(j.stopAsked());
                     saved = CounterReports::savePage(QStringLiteral("T"), grid, CounterReports::kPageFile, &j);
                 }),
                 BackgroundJob::Outcome::Stopped);
        QVERIFY(saved.result.refused());
        QVERIFY(!QFile::exists(path));

        bool stopTaken = true;
        QCOMPARE(job.run([&](BackgroundJob &j) {
                     saved = CounterReports::savePage(QStringLiteral("T"), grid, CounterReports::kPageFile, &j);
                     stopTaken = job.stop();
                 }),
                 BackgroundJob::Outcome::Done);
        QVERIFY(!stopTaken);
        QVERIFY(saved.result.done());
        QVERIFY(QFile::exists(path));
    }
};

QTEST_MAIN(TestBackgroundJob)
#include "tstdb_backgroundjob.moc"
