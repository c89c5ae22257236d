// A posting the screen waits for, run on the station link's worker, and what
// else happens on the screen meanwhile: a window unloaded during its own
// posting goes only once the wait has ended, a question that slipped into the
// wait is never covered by the counting box, and a click on any window of
// the program does nothing, neither its action nor a focus change.
#include "TestShop.h"

#include "db/ShopDb.h"
#include "db/StationLink.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

namespace {

const QString kWindow = QStringLiteral("PostingWaitTestWindow");

// A window with a button and a box, as the counter has its own.
class Window : public QWidget {
public:
    Window()
    {
        auto *layout = new QVBoxLayout(this);
        box = new QLineEdit(this);
        button = new QPushButton(QStringLiteral("F1外租計本"), this);
        layout->addWidget(box);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        resize(300, 120);
    }
    QLineEdit *box = nullptr;
    QPushButton *button = nullptr;
    int clicks = 0;
};
const WindowStandIn standIn(kWindow, [] { return static_cast<QWidget *>(new Window); });

QWidget *countingBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == PostingWait::kObjectName && w->isVisible())
            return w;
    return nullptr;
}

void clickAt(QWidget *target)
{
    QWidget *top = target->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, target->rect().center()));
}

}  // namespace

class TestPostingWait : public QObject {
    Q_OBJECT
    std::unique_ptr<TestShop> shop;

private slots:
    void init()
    {
        shop = std::make_unique<TestShop>();
        TAMREL_OPEN_SHOP(*shop);
        StationLink::start(shopDb().config());
    }
    void cleanup()
    {
        StationLink::stop();
        WindowRegistry::unload(kWindow);
        shop.reset();
    }

    // Something unloads the window while its posting waits (a logout, a
    // timer's answer): it stays, under its counting box, until the posting
    // has ended, and goes then.
    void aWindowGoesOnlyAfterItsPosting_data()
    {
        QTest::addColumn<bool>("byName");
        QTest::addColumn<bool>("read");
        QTest::newRow("unloaded by name, a posting") << true << false;
        QTest::newRow("unloaded itself, a posting") << false << false;
        QTest::newRow("unloaded by name, a read") << true << true;
    }
    void aWindowGoesOnlyAfterItsPosting()
    {
        QFETCH(bool, byName);
        QFETCH(bool, read);
        QPointer<QWidget> w = WindowRegistry::window(kWindow);
        QVERIFY(w);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        bool aliveInTheWait = false;
        bool countedInTheWait = false;
        QTimer::singleShot(100, [&] {
            if (byName)
                WindowRegistry::unload(kWindow);
            else
                WindowRegistry::unload(w.data());
        });
        QTimer::singleShot(700, [&] {
            aliveInTheWait = bool(w);
            countedInTheWait = countingBox() != nullptr;
        });
        const auto work = [] { QThread::msleep(1200); };
        if (read)
            PostingWait::readHeld(w, QStringLiteral("資料讀取"), work);
        else
            PostingWait::runHeld(w, QStringLiteral("還書存檔"), work);
        QVERIFY(aliveInTheWait);
        QVERIFY(countedInTheWait);
        QTRY_VERIFY(!w);
        QVERIFY(!WindowRegistry::isLoaded(kWindow));
        QVERIFY(!countingBox());
    }

    // A window deleted outright while its posting waits (not through the
    // registry): the count goes on over no window and ends with the posting.
    void aWindowDeletedUnderItsPostingIsSurvived()
    {
        QPointer<QWidget> w = WindowRegistry::window(kWindow);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QTimer::singleShot(100, [&] { delete w.data(); });
        bool countedInTheWait = false;
        QTimer::singleShot(700, [&] { countedInTheWait = countingBox() != nullptr; });
        bool workDone = false;
        PostingWait::runHeld(w, QStringLiteral("還書存檔"), [&] {
            QThread::msleep(1000);
            workDone = true;
        });
        QVERIFY(workDone);
        QVERIFY(!w);
        QVERIFY(countedInTheWait);
        QVERIFY(!countingBox());
    }

    // A question asked inside the wait (by a timer that did not wait its
    // turn) is answered: the counting box never covers it, and comes back
    // once it is answered while the posting still waits.
    void aQuestionIsNeverCovered()
    {
        QPointer<QWidget> w = WindowRegistry::window(kWindow);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QStringList covered;
        bool countedAfter = false;
        QPointer<QMessageBox> question;
        QElapsedTimer clock;
        clock.start();
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (covered.isEmpty() && question && question->isVisible() && countingBox()
                && QApplication::activeModalWidget() != question.data())
                covered << QStringLiteral("the counting box over the question at %1 ms").arg(clock.elapsed());
        });
        watch.start(20);
        QTimer::singleShot(50, [&] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("等待"), QStringLiteral("要作〔還書〕嗎?"),
                            QMessageBox::Yes | QMessageBox::No, w);
            question = &box;
            QTimer::singleShot(900, &box, [&box] { box.done(QMessageBox::No); });
            box.exec();
        });
        QTimer::singleShot(1500, [&] { countedAfter = countingBox() != nullptr; });
        PostingWait::runHeld(w, QStringLiteral("還書存檔"), [] { QThread::msleep(2000); });
        watch.stop();
        QVERIFY2(covered.isEmpty(), qPrintable(covered.join(QLatin1Char('|'))));
        QVERIFY(countedAfter);
        QVERIFY(!countingBox());
    }

    // A click during the wait, on the waiting window's button or into a box
    // of another window: nothing is clicked and the focus stays in the box
    // that had it; after the wait a click works again.
    void clicksDuringTheWaitDoNothing_data()
    {
        QTest::addColumn<bool>("otherWindow");
        QTest::addColumn<bool>("onButton");
        QTest::newRow("the waiting window's button") << false << true;
        QTest::newRow("another window's button") << true << true;
        QTest::newRow("another window's box") << true << false;
    }
    void clicksDuringTheWaitDoNothing()
    {
        QFETCH(bool, otherWindow);
        QFETCH(bool, onButton);
        auto *w = static_cast<Window *>(WindowRegistry::window(kWindow));
        w->move(0, 0);
        w->show();
        Window other;
        other.move(400, 0);
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        // Each window's own focus elsewhere than the box clicked.
        other.button->setFocus();
        w->activateWindow();
        w->box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), w->box);
        Window *at = otherWindow ? &other : w;
        QWidget *target = onButton ? static_cast<QWidget *>(at->button) : at->box;
        QTimer::singleShot(100, [&] { clickAt(target); });
        // The counting box has the keyboard meanwhile; each window keeps its own focus.
        QWidget *focusInTheWait = nullptr;
        QWidget *otherFocusInTheWait = nullptr;
        QTimer::singleShot(400, [&] {
            focusInTheWait = w->focusWidget();
            otherFocusInTheWait = other.focusWidget();
        });
        PostingWait::runHeld(w, QStringLiteral("還書存檔"), [] { QThread::msleep(700); });
        QCOMPARE(focusInTheWait, w->box);
        QCOMPARE(otherFocusInTheWait, other.button);
        QTest::qWait(50);
        QCOMPARE(at->clicks, 0);
        QCOMPARE(w->focusWidget(), w->box);
        QCOMPARE(other.focusWidget(), other.button);
        clickAt(at->button);
        QTRY_COMPARE(at->clicks, 1);
    }
};

QTEST_MAIN(TestPostingWait)
#include "tstdb_postingwait.moc"
