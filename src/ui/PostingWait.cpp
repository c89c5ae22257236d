#include "ui/PostingWait.h"

#include "db/StationLink.h"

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

}  // namespace PostingWait
