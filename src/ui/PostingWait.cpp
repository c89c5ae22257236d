#include "ui/PostingWait.h"

#include "core/ScreenTurn.h"
#include "db/StationLink.h"
#include "ui/TypeAhead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace PostingWait {

namespace {
// Neither Esc nor the window manager closes it: it goes when the posting
// ended. Drawn without a frame, so no window manager draws a close box on it
// that would do nothing.
class WaitBox : public QDialog {
public:
    explicit WaitBox(QWidget *over) : QDialog(over, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(kObjectName);
        setModal(true);
        auto *outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto *frame = new QFrame(this);
        frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
        frame->setLineWidth(2);
        outer->addWidget(frame);
        auto *layout = new QVBoxLayout(frame);
        layout->setContentsMargins(16, 12, 16, 12);
        label = new QLabel(frame);
        label->setObjectName(QStringLiteral("PostingWaitText"));
        label->setMinimumWidth(320);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    void reject() override {}
    QLabel *label = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override { event->ignore(); }
};

bool isWaitBox(const QWidget *w) { return w && w->window()->objectName() == kObjectName; }

// While the screen waits, a click does nothing on any window of the program:
// neither its action nor a focus change. Caught as it reaches the window,
// before Qt gives the focus on a press. A box that asks a question meanwhile
// (one that slipped past the turn) keeps its clicks, so it can be answered.
class NoClicks : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
            break;
        default:
            return false;
        }
        const QWidget *asking = QApplication::activeModalWidget();
        if (asking && isWaitBox(asking))
            asking = nullptr;
        if (watched->isWindowType()) {
            const auto *window = static_cast<QWindow *>(watched);
            return !(asking && asking->windowHandle() == window);
        }
        if (watched->isWidgetType())
            return !(asking && static_cast<QWidget *>(watched)->window() == asking);
        return false;
    }
};

// The screen's side of its turn (core/ScreenTurn): clicks taken while it waits.
const bool watchingTurns = [] {
    ScreenTurn::setWatcher([](bool waits) {
        static NoClicks *noClicks = nullptr;
        if (!qApp)
            return;
        if (waits && !noClicks) {
            noClicks = new NoClicks;
            qApp->installEventFilter(noClicks);
        } else if (!waits && noClicks) {
            qApp->removeEventFilter(noClicks);
            delete std::exchange(noClicks, nullptr);
        }
    });
    return true;
}();
}  // namespace

QString text(const QString &what, int seconds)
{
    return QStringLiteral("%1中,請稍候… %2 秒").arg(what).arg(seconds);
}

void run(QWidget *over, const QString &what, const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    // The window may go while its posting waits (something unloaded it): the
    // box then counts over no window, and goes with the posting.
    const QPointer<QWidget> window(over);
    QPointer<WaitBox> box;
    QTimer counting;
    counting.setInterval(200);
    QObject::connect(&counting, &QTimer::timeout, [&] {
        if (clock.elapsed() < kShowAfterMs)
            return;
        // A box waiting for an answer is never covered: the count waits
        // behind it until it is answered.
        const QWidget *asking = QApplication::activeModalWidget();
        if (asking && !isWaitBox(asking)) {
            if (box && box->isVisible())
                box->hide();
            return;
        }
        if (!box) {
            box = new WaitBox(window.data());
            box->setWindowTitle(what);
        }
        box->label->setText(text(what, int(clock.elapsed() / 1000)));
        if (!box->isVisible())
            box->show();
    });
    counting.start();
    StationLink::run(work);
    counting.stop();
    delete box.data();
}

void runHeld(QWidget *over, const QString &what, const std::function<void()> &work)
{
    TypeAhead::Hold held;
    run(over, what, work);
}

void readHeld(QWidget *window, const QString &what, const std::function<void()> &work)
{
    QWidget *over = window;
    if (window && !window->isVisible())
        if (QWidget *opener = QApplication::activeWindow(); opener && opener != window->window())
            over = opener;
    runHeld(over, what, work);
}

}  // namespace PostingWait
