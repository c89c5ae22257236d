#include "ui/PostingWait.h"

#include "db/StationLink.h"
#include "ui/TypeAhead.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace PostingWait {

namespace {
// Neither Esc nor the title bar closes it: it goes when the posting ended.
class WaitBox : public QDialog {
public:
    explicit WaitBox(QWidget *over) : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setObjectName(kObjectName);
        setModal(true);
        auto *layout = new QVBoxLayout(this);
        label = new QLabel(this);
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

// Takes the clicks meant for a window while it waits for its posting.
class NoClicks : public QObject {
public:
    explicit NoClicks(QWidget *window) : m_window(window) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick)
            return false;
        return m_window && watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window;
    }

private:
    QPointer<QWidget> m_window;
};
}  // namespace

QString text(const QString &what, int seconds)
{
    return QStringLiteral("%1中,請稍候… %2 秒").arg(what).arg(seconds);
}

void run(QWidget *over, const QString &what, const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    QPointer<WaitBox> box;
    QTimer counting;
    counting.setInterval(200);
    QObject::connect(&counting, &QTimer::timeout, [&] {
        if (clock.elapsed() < kShowAfterMs)
            return;
        if (!box) {
            box = new WaitBox(over);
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
    NoClicks noClicks(over ? over->window() : nullptr);
    qApp->installEventFilter(&noClicks);
    run(over, what, work);
    qApp->removeEventFilter(&noClicks);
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
