#include "ui/JobProgress.h"

#include "core/Msg.h"
#include "core/ScreenTurn.h"
#include "ui/DisableClose.h"
#include "ui/WindowRegistry.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <optional>

namespace JobProgress {

namespace {

// Keeps the window open while its run goes on; a close asked meanwhile is
// remembered, and asks a stoppable run to stop.
class CloseGuard : public QObject {
public:
    CloseGuard(BackgroundJob &job, Stop stop) : m_job(job), m_stop(stop) {}
    bool closeAsked = false;
    bool byWindowSystem = false;  // the close box or Alt+F4, the window's or its progress window's

    void askClose(bool windowSystem)
    {
        if (m_stop != Stop::Offered)
            return;
        closeAsked = true;
        byWindowSystem = byWindowSystem || windowSystem;
        m_job.stop();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window itself takes no key while its run goes on (its boxes
        // are held by InputHold): Esc would close it without the run's question.
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)
            return true;
        if (event->type() != QEvent::Close)
            return QObject::eventFilter(watched, event);
        event->ignore();
        askClose(event->spontaneous());
        return true;
    }

private:
    BackgroundJob &m_job;
    Stop m_stop;
};

// The progress window: Esc does what 停止 does where the run asks before
// stopping, and never hides the window while its run goes on.
class ProgressBox : public QDialog {
public:
    using QDialog::QDialog;
    std::function<void()> onEscape;
    // Alt+F4 reaches the progress window, which is active: it is the
    // window's close from the window system.
    std::function<void()> onWindowSystemClose;

protected:
    void reject() override
    {
        if (onEscape)
            onEscape();
    }
    void closeEvent(QCloseEvent *event) override
    {
        event->ignore();
        if (event->spontaneous() && onWindowSystemClose)
            onWindowSystemClose();
    }
};

// The window's own boxes, buttons and shortcuts take no input while its run
// goes on, so no second run starts and nothing typed lands in a box the run
// reads; its progress window and every other window (the menu, the
// counter) stay usable, which a modal progress window would not allow.
// What was enabled before is enabled again after, and the focus returns.
class InputHold {
public:
    InputHold(QWidget *window, QWidget *box) : m_focus(window ? window->focusWidget() : nullptr)
    {
        if (!window)
            return;
        for (QWidget *c : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (c == box || c->isWindow() || !c->isEnabled())
                continue;
            c->setEnabled(false);
            m_widgets << c;
        }
        for (QShortcut *k : window->findChildren<QShortcut *>()) {
            if (!k->isEnabled())
                continue;
            k->setEnabled(false);
            m_shortcuts << k;
        }
        for (QAction *a : window->findChildren<QAction *>(Qt::FindDirectChildrenOnly)) {
            if (!a->isEnabled())
                continue;
            a->setEnabled(false);
            m_actions << a;
        }
    }
    ~InputHold()
    {
        for (const QPointer<QWidget> &c : std::as_const(m_widgets))
            if (c)
                c->setEnabled(true);
        for (const QPointer<QShortcut> &k : std::as_const(m_shortcuts))
            if (k)
                k->setEnabled(true);
        for (const QPointer<QAction> &a : std::as_const(m_actions))
            if (a)
                a->setEnabled(true);
        if (m_focus && m_focus->isEnabled() && m_focus->isVisible())
            m_focus->setFocus();
    }
    InputHold(const InputHold &) = delete;
    InputHold &operator=(const InputHold &) = delete;

private:
    QPointer<QWidget> m_focus;
    QList<QPointer<QWidget>> m_widgets;
    QList<QPointer<QShortcut>> m_shortcuts;
    QList<QPointer<QAction>> m_actions;
};

struct Run {
    BackgroundJob *job = nullptr;
    Stop stop = Stop::Offered;
    bool unloadAfter = false;
};

QHash<const QWidget *, Run *> &runs()
{
    static QHash<const QWidget *, Run *> all;
    return all;
}

}  // namespace

BackgroundJob::Outcome run(QWidget *window, const QString &caption, const BackgroundJob::Work &work, Stop stop,
                           const StopQuestion &ask)
{
    BackgroundJob job;
    Run here{&job, stop, false};
    QPointer<QWidget> owner(window);

    auto *box = new ProgressBox(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    box->setObjectName(kObjectName);
    box->setWindowTitle(caption);
    auto *layout = new QVBoxLayout(box);
    auto *label = new QLabel(caption, box);
    auto *bar = new QProgressBar(box);
    bar->setRange(0, 0);  // busy until the work tells how far it is
    bar->setMinimumWidth(320);
    layout->addWidget(label);
    layout->addWidget(bar);
    QPushButton *stopButton = nullptr;
    if (stop == Stop::Offered) {
        stopButton = new QPushButton(kStopCaption, box);
        layout->addWidget(stopButton);
        const auto stopAsked = [&job, stopButton, box, ask] {
            if (!stopButton->isEnabled())
                return;
            if (!ask.text.isEmpty()
                && Msg::show(ask.text, Msg::Question, ask.title, Msg::YesNo, box) != Msg::AnsYes)
                return;
            if (job.stop())
                stopButton->setEnabled(false);
        };
        QObject::connect(stopButton, &QPushButton::clicked, box, stopAsked);
        if (!ask.text.isEmpty())
            box->onEscape = stopAsked;
    }
    job.setOnProgress([bar](qint64 done, qint64 total) {
        if (total <= 0) {
            bar->setRange(0, 0);
            return;
        }
        bar->setRange(0, 1000);
        bar->setValue(int(std::clamp<qint64>(done * 1000 / total, 0, 1000)));
    });

    CloseGuard guard(job, stop);
    box->onWindowSystemClose = [&guard] { guard.askClose(true); };
    if (window) {
        window->installEventFilter(&guard);
        runs().insert(window, &here);
    }
    std::optional<InputHold> hold;
    hold.emplace(window, box);
    box->show();
    const BackgroundJob::Outcome outcome = job.run(work);
    delete box;
    hold.reset();
    if (owner) {
        owner->removeEventFilter(&guard);
        runs().remove(owner.data());
        // Closed once the caller has shown what the run came to: from the
        // event queue through the application, so a window that sends its own
        // posted calls inside its handler never has itself closed under it.
        if (here.unloadAfter)
            ScreenTurn::soon(owner.data(), [owner] { WindowRegistry::unload(owner.data()); });
        else if (guard.closeAsked)
            ScreenTurn::soon(owner.data(), [owner, byWindowSystem = guard.byWindowSystem] {
                // A window that asks for no close box leaves as its Esc leaves.
                if (byWindowSystem)
                    DisableClose::closeAsTheWindowSystem(owner.data());
                else
                    owner->close();
            });
    }
    return outcome;
}

bool isRunning(const QWidget *window) { return window && runs().contains(window); }

void unloadAfterRun(QWidget *window)
{
    Run *r = runs().value(window);
    if (!r)
        return;
    r->unloadAfter = true;
    if (r->stop == Stop::Offered)
        r->job->stop();
}

}  // namespace JobProgress
