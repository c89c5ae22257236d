// A long run off the screen's thread: it runs on a thread and connection of
// its own and sees the station's committed rows, the caller's event loop runs
// meanwhile (a timer fires while the work waits for it), progress reaches the
// caller's thread, and a stop leaves nothing: no half-written unit of rows,
// no report page, while a stop after the last step began is not taken; a
// long statement is cut short by the stop and its connection goes on.
#include "TestShop.h"
#include "ShopRows.h"

#include "db/BackgroundJob.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "io/HtmlReport.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "reports/CounterReports.h"

#include <QDir>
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

    // A statement far too long to wait for (it would count for minutes) is
    // cut short by the stop: it fails, the same connection serves the work's
    // next statement, the station's connection is untouched and the next
    // job runs whole.
    void stopCutsALongStatementShort()
    {
        const QString endless = QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c "
                                               "WHERE n < 200000000) SELECT COUNT(*) FROM c");
        QSemaphore aboutToRun;
        BackgroundJob job;
        // The stop once the statement runs: on PostgreSQL the server cancels
        // only a statement under way; SQLite cuts short one started after too.
        QTimer watch;
        bool started = false;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
            started = started || aboutToRun.tryAcquire();
            if (!started)
                return;
            if (shopDb().backend() == Backend::PostgreSQL
                && shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE state = 'active' "
                                                  "AND pid <> pg_backend_pid() AND query LIKE 'WITH RECURSIVE c(n)%'"))
                           .toLongLong() == 0)
                return;
            watch.stop();
            job.stop();
        });
        watch.start(2);
        QString cutShort, next;
        QVariant one;
        QCOMPARE(job.run([&](BackgroundJob &) {
                     aboutToRun.release();
                     (void)shopDb().scalar(endless, {}, &cutShort);
                     one = shopDb().scalar(QStringLiteral("SELECT 1"), {}, &next);
                 }),
                 BackgroundJob::Outcome::Stopped);
        QVERIFY(!cutShort.isEmpty());
        QCOMPARE(next, QString());
        QCOMPARE(one.toInt(), 1);

        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V1', '甲')"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
        qint64 seen = -1;
        QCOMPARE(job.run([&](BackgroundJob &) {
                     seen = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")).toLongLong();
                 }),
                 BackgroundJob::Outcome::Done);
        QCOMPARE(seen, 1);
    }

    // A stop asked before a unit's long write leaves the unit whole or
    // absent: on SQLite the write is not cut short (SQLite would roll the
    // transaction back at once and the unit's next statement would commit
    // alone), on PostgreSQL a cut-short write fails the transaction; the
    // work, seeing the stop, commits nothing.
    void stopDuringAWriteLeavesNothing()
    {
        BackgroundJob job;
        QSemaphore aboutToWrite;
        QTimer::singleShot(0, this, [&] {
            aboutToWrite.acquire();
            job.stop();
        });
        bool committed = true;
        QCOMPARE(job.run([&](BackgroundJob &j) {
                     aboutToWrite.release();
                     while (!j.stopAsked())
                         QThread::yieldCurrentThread();
                     Transaction tx;
                     (void)MSSQLMod::ExecSql(QStringLiteral(
                         "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 20000) "
                         "INSERT INTO 客戶資料 (卡號, 姓名) SELECT 'W' || CAST(n AS TEXT), '批' FROM c"));
                     (void)MSSQLMod::ExecSql(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('LAST', '批')"));
                     committed = j.finishing() && tx.commit();
                 }),
                 BackgroundJob::Outcome::Stopped);
        QVERIFY(!committed);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料 WHERE 姓名 = '批'")), 0);
        // The station writes as before.
        exec(QStringLiteral("INSERT INTO 客戶資料 (卡號, 姓名) VALUES ('V1', '甲')"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM 客戶資料")), 1);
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

    // A report's page is written as its rows are read, into a file put in
    // place only at the end: a run stopped, or one whose query fails after
    // thousands of rows were written out, leaves the earlier page as it was
    // and no part of its own beside it; a whole run replaces it.
    void streamedPageLeavesTheEarlierOneUnlessWhole_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("stopped") << QStringLiteral("stopped");
        QTest::newRow("failed part way") << QStringLiteral("failed");
        QTest::newRow("whole") << QStringLiteral("whole");
    }
    void streamedPageLeavesTheEarlierOneUnlessWhole()
    {
        QFETCH(QString, ending);
        const QString path = ShopFolder::file(CounterReports::kPageFile);
        QVERIFY(TextFiles::write(path, QStringLiteral("earlier")));
        QVERIFY(HtmlReport::installStyleSheets(ShopFolder::path()));
        const QStringList before = QDir(ShopFolder::path()).entryList(QDir::Files);
        // Past 3000 rows the value cannot be made: the statement fails there.
        const QString failing = shopDb().backend() == Backend::SQLite
                                    ? QStringLiteral("CASE WHEN n > 3000 THEN abs(n - n - 9223372036854775807 - 1) ELSE n END")
                                    : QStringLiteral("CASE WHEN n > 3000 THEN 1 / (n - n) ELSE n END");
        const CounterReports::Query q{
            QStringLiteral("WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c WHERE n < 5000) "
                           "SELECT n AS 號, %1 AS 值 FROM c")
                .arg(ending == QStringLiteral("failed") ? failing : QStringLiteral("n")),
            {}, {}, {}};
        BackgroundJob job;
        CounterReports::SavedPage saved;
        job.run([&](BackgroundJob &j) {
            if (ending == QStringLiteral("stopped"))
                j.stop();
            saved = CounterReports::saveReport(QStringLiteral("T"), 0, q, CounterReports::kPageFile, &j);
        });
        QString text;
        QVERIFY(TextFiles::read(path, &text));
        QCOMPARE(QDir(ShopFolder::path()).entryList(QDir::Files), before);
        if (ending == QStringLiteral("whole")) {
            QVERIFY2(saved.result.done(), qPrintable(saved.result.message));
            QVERIFY(text.contains(QStringLiteral("<tr><td>5000</td><td>5000</td><td>5000</td></tr>")));
            QVERIFY(text.endsWith(QStringLiteral("</html>\n")));
            return;
        }
        QVERIFY(ending == QStringLiteral("stopped") ? saved.result.refused() : saved.result.failed());
        QCOMPARE(text, QStringLiteral("earlier"));
    }
};

QTEST_MAIN(TestBackgroundJob)
#include "tstdb_backgroundjob.moc"
