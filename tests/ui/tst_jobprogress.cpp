// A window's long run as the operator sees it: the progress window with 停止
// (or without it, for a run that may not stop), a stop that asks first, the
// window refusing to close while the run goes on, a close or an unload asked
// meanwhile carried out once the run has ended.
#include "WindowRights.h"

#include "core/Msg.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

namespace {

QDialog *progressWindow(QWidget *window) { return window->findChild<QDialog *>(JobProgress::kObjectName); }

QPushButton *stopButton(QWidget *window)
{
    QDialog *box = progressWindow(window);
    if (!box)
        return nullptr;
    for (QPushButton *b : box->findChildren<QPushButton *>())
        if (b->text() == JobProgress::kStopCaption)
            return b;
    return nullptr;
}

// Work that runs until a stop is asked or released is released.
void waitForStopOr(BackgroundJob &j, QSemaphore &released)
{
    while (!j.stopAsked() && !released.tryAcquire(1, 5))
        ;
}

}  // namespace

class TestJobProgress : public QObject {
    Q_OBJECT

private slots:
    void stopButtonStopsTheRun()
    {
        QWidget window;
        window.show();
        bool shown = false, barShown = false;
        QTimer::singleShot(0, this, [&] {
            QDialog *box = progressWindow(&window);
            shown = box && box->isVisible();
            barShown = box && box->findChild<QProgressBar *>();
            if (QPushButton *stop = stopButton(&window))
                stop->click();
        });
        QSemaphore never;
        const BackgroundJob::Outcome outcome =
            JobProgress::run(&window, QStringLiteral("報表"), [&](BackgroundJob &j) { waitForStopOr(j, never); });
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(shown);
        QVERIFY(barShown);
        QVERIFY(!progressWindow(&window));
        QVERIFY(window.isVisible());
    }

    // A run that asks before it stops: 停止 answered No goes on, Esc in the
    // progress window asks the same and Yes stops; the box stays meanwhile.
    void stopAsksFirstAndEscapeAsksToo()
    {
        QWidget window;
        window.show();
        QList<Msg::Answer> answers{Msg::AnsNo, Msg::AnsYes};
        QStringList asked;
        Msg::setScript([&](const Msg::Shown &m) {
            asked << m.title + QLatin1Char('|') + m.text;
            return answers.isEmpty() ? Msg::AnsNo : answers.takeFirst();
        });
        bool stillShown = false, stillRunning = false;
        QTimer::singleShot(0, this, [&] {
            if (QPushButton *stop = stopButton(&window))
                stop->click();
            QDialog *box = progressWindow(&window);
            stillShown = box && box->isVisible();
            stillRunning = JobProgress::isRunning(&window);
            if (box)
                QTest::keyClick(box, Qt::Key_Escape);
        });
        QSemaphore never;
        const BackgroundJob::Outcome outcome = JobProgress::run(
            &window, QStringLiteral("下載"), [&](BackgroundJob &j) { waitForStopOr(j, never); },
            JobProgress::Stop::Offered, {QStringLiteral("是否確定要中止?"), QStringLiteral("中止")});
        Msg::setScript({});
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(stillShown);
        QVERIFY(stillRunning);
        QCOMPARE(asked, QStringList({QStringLiteral("中止|是否確定要中止?"), QStringLiteral("中止|是否確定要中止?")}));
        QVERIFY(window.isVisible());
    }

    void unstoppableRunOffersNoStopAndKeepsItsWindow()
    {
        QWidget window;
        window.show();
        QSemaphore done;
        bool hadStop = true, closed = true, boxStays = false;
        QTimer::singleShot(0, this, [&] {
            hadStop = stopButton(&window) != nullptr;
            if (QDialog *box = progressWindow(&window)) {
                QTest::keyClick(box, Qt::Key_Escape);  // neither stops nor hides it
                boxStays = box->isVisible();
            }
            closed = window.close();
            done.release();
        });
        const BackgroundJob::Outcome outcome =
            JobProgress::run(&window, QStringLiteral("書庫校正"), [&](BackgroundJob &j) { waitForStopOr(j, done); },
                             JobProgress::Stop::NotOffered);
        QCOMPARE(outcome, BackgroundJob::Outcome::Done);
        QVERIFY(!hadStop);
        QVERIFY(boxStays);
        QVERIFY(!closed);
        QCoreApplication::processEvents();
        QVERIFY(window.isVisible());
        // Once the run is over the window closes as before.
        QVERIFY(window.close());
    }

    void closeAskedDuringARunStopsItAndClosesAfter()
    {
        QWidget window;
        window.show();
        bool closed = true;
        QTimer::singleShot(0, this, [&] { closed = window.close(); });
        QSemaphore never;
        const BackgroundJob::Outcome outcome =
            JobProgress::run(&window, QStringLiteral("報表"), [&](BackgroundJob &j) { waitForStopOr(j, never); });
        QCOMPARE(outcome, BackgroundJob::Outcome::Stopped);
        QVERIFY(!closed);
        QVERIFY(window.isVisible());  // the caller shows what the run came to first
        QTRY_VERIFY(!window.isVisible());
    }

    // While a window's run goes on, only that window is held: its boxes and
    // buttons take nothing (and Esc does not close it), the progress window
    // is not modal, and another window (the menu, the counter) takes clicks
    // and keys. After the run the window's boxes are as they were: a box
    // disabled before stays disabled.
    void onlyTheRunsWindowIsHeld()
    {
        QWidget window, other;
        auto *box = new QLineEdit(&window);
        auto *off = new QPushButton(QStringLiteral("關"), &window);
        off->setEnabled(false);
        auto *otherBox = new QLineEdit(&other);
        window.show();
        other.show();
        box->setFocus();
        QSemaphore done;
        bool held = false, modal = true, otherTakes = false, stillOpen = false;
        QTimer::singleShot(0, this, [&] {
            held = !box->isEnabled();
            modal = QApplication::activeModalWidget() != nullptr || progressWindow(&window)->isModal();
            otherBox->setFocus();
            QTest::keyClicks(otherBox, QStringLiteral("ab"));
            otherTakes = otherBox->text() == QStringLiteral("ab");
            QTest::keyClick(&window, Qt::Key_Escape);
            stillOpen = window.isVisible();
            done.release();
        });
        JobProgress::run(&window, QStringLiteral("報表"), [&](BackgroundJob &j) { waitForStopOr(j, done); });
        QVERIFY(held);
        QVERIFY(!modal);
        QVERIFY(otherTakes);
        QVERIFY(stillOpen);
        QVERIFY(box->isEnabled());
        QVERIFY(!off->isEnabled());
    }

    void unloadWaitsForTheRun()
    {
        const QString name = QStringLiteral("Frm_bkcheckname");
        WindowRegistry::replace(name, [] { return new QWidget; });
        grantWindowRights();  // the correction's window asks for its right where it opens
        QPointer<QWidget> window = WindowRegistry::window(name);
        QVERIFY(window);
        window->show();
        QSemaphore done;
        bool stillThere = false;
        QTimer::singleShot(0, this, [&] {
            WindowRegistry::unload(name);
            stillThere = !window.isNull() && window->isVisible();
            done.release();
        });
        JobProgress::run(window, QStringLiteral("書庫校正"), [&](BackgroundJob &j) { waitForStopOr(j, done); },
                         JobProgress::Stop::NotOffered);
        QVERIFY(stillThere);
        QVERIFY(window);
        QTRY_VERIFY(window.isNull());
        QVERIFY(!WindowRegistry::isLoaded(name));
    }

    // A window whose handler, once its run ended, sends its own posted calls
    // (as a list that fills in slices does): the unload or close asked during
    // the run is not delivered there, under the handler, but after it.
    void aCloseAskedInTheRunWaitsForTheHandler_data()
    {
        QTest::addColumn<bool>("unload");
        QTest::newRow("unloaded") << true;
        QTest::newRow("closed") << false;
    }
    void aCloseAskedInTheRunWaitsForTheHandler()
    {
        QFETCH(bool, unload);
        const QString name = QStringLiteral("Frm_bkcheckname");
        WindowRegistry::replace(name, [] { return new QWidget; });
        grantWindowRights();
        QPointer<QWidget> window = WindowRegistry::window(name);
        QVERIFY(window);
        window->show();
        QSemaphore done;
        QTimer::singleShot(0, this, [&] {
            if (unload)
                WindowRegistry::unload(name);
            else
                window->close();
            done.release();
        });
        JobProgress::run(window, QStringLiteral("書庫校正"), [&](BackgroundJob &j) { waitForStopOr(j, done); });
        QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QTRY_VERIFY(window.isNull() || !window->isVisible());
        if (unload) {
            QVERIFY(window.isNull());
            QVERIFY(!WindowRegistry::isLoaded(name));
        }
        WindowRegistry::unload(name);
    }
};

QTEST_MAIN(TestJobProgress)
#include "tst_jobprogress.moc"
