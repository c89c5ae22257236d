// A long run still going when the program is told to quit (its event loops
// end) is stopped and joined before BackgroundJob::run returns, so nothing of
// it outlives the end of main.
#include "db/BackgroundJob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <QtTest>
#include <atomic>

class TestJobAtQuit : public QObject {
    Q_OBJECT

private slots:
    void aRunningJobIsStoppedAndJoinedAtQuit()
    {
        BackgroundJob job;
        std::atomic<bool> ended{false};
        BackgroundJob::Outcome outcome = BackgroundJob::Outcome::Done;
        QElapsedTimer took;
        took.start();
        // The job runs inside the program's event loop, as a window starts it;
        // the quit comes while it runs.
        QTimer::singleShot(0, qApp, [&] {
            outcome = job.run([&](BackgroundJob &j) {
                // Until it is asked to stop (at most 30 s, a test that would fail).
                QElapsedTimer waiting;
                waiting.start();
                while (!j.stopAsked() && waiting.elapsed() < 30000)
                    QThread::msleep(5);
                ended = true;
            });
        });
        QTimer::singleShot(200, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(ended);  // joined: the work had ended when run returned
        QVERIFY(took.elapsed() < 20000);
    }
};

QTEST_GUILESS_MAIN(TestJobAtQuit)
#include "tst_jobatquit.moc"
