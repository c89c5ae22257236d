/*
 * Routes a widget's events through the hooks of one or more engines. hk_Attach makes a HookBlock
 * that sits both in the engine's register and in the chain of the widget's HookDispatcher; the
 * dispatcher owns and deletes it, the engine just points to it. An event enters at eventFilter,
 * and runChain and runBeneath call each other down the chain to the owners' HandleMessage and the
 * widget. Attaching must come before watching, detaching a widget or calling beneath, which
 * otherwise end in a report.
 */
#include "controls/SubclassEngine.h"

#include "core/Msg.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <QtDebug>

struct HookBlock {
    SubclassEngine *engine = nullptr;  // null once detached
    SubclassOwner *owner = nullptr;
    QWidget *window = nullptr;
    MessageTable before;
    MessageTable after;
    int userValue = 0;
    bool released = false;  // detached; leaves the chain once the widget is idle
};

bool MessageTable::matches(int message) const
{
    if (count < 0)
        return true;
    for (int i = 0; i < count; ++i)
        if (entries[i] == message)
            return true;
    return false;
}

namespace {

void defaultReport(const QString &className, const QString &routine, const QString &text)
{
    qWarning().noquote() << className + u'.' + routine + QStringLiteral(": ") + text;
    Msg::show(text + u'.', Msg::Warning, QStringLiteral("Error in ") + className + u'.' + routine);
}

SubclassEngine::Reporter &reporter()
{
    static SubclassEngine::Reporter r = defaultReport;
    return r;
}

}  // namespace

// The one event filter of a hooked widget. It holds the hooks of every engine
// that watches the widget, oldest first, and runs them newest first: each
// hook's before phase, then what lies beneath it (older hooks, then the
// widget), then its after phase. Detached hooks stay in the chain, inert,
// until no event of the widget is being handled, so a hook may be detached
// from inside its own callback.
class HookDispatcher : public QObject {
public:
    static HookDispatcher *of(QWidget *window) { return registry().value(window); }

    static HookDispatcher *ensure(QWidget *window)
    {
        HookDispatcher *d = of(window);
        return d ? d : new HookDispatcher(window);
    }

    // The widget deletes this object as its child. Engines may outlive the widget, so live blocks
    // are taken out of their registers before the delete; a detached block has no engine left to
    // tell.
    ~HookDispatcher() override
    {
        registry().remove(m_window);
        for (HookBlock *b : std::as_const(m_blocks)) {
            if (b->engine)
                b->engine->forgetBlock(b);
            delete b;
        }
    }

    void add(HookBlock *block) { m_blocks.append(block); }

    void purgeIfIdle()
    {
        // Running runChain calls hold indices into m_blocks, so nothing may be removed until the
        // outermost one has returned.
        if (m_depth > 0)
            return;
        // Walks from the end because takeAt shifts the later indices down: with released blocks at
        // 1 and 2, removing 2 first leaves 1 in place.
        for (qsizetype i = m_blocks.size() - 1; i >= 0; --i) {
            if (m_blocks[i]->released)
                delete m_blocks.takeAt(i);
        }
    }

    // The previous window procedure of one hook: the older hooks, then the widget.
    bool callBeneath(HookBlock *block, QEvent *event)
    {
        const qsizetype i = m_blocks.indexOf(block);
        // A callback may delete the widget and with it this dispatcher; m_depth can then no longer
        // be touched, which the QPointer reveals.
        QPointer<HookDispatcher> alive(this);
        ++m_depth;
        bool accepted = runBeneath(i, event);
        if (alive && --m_depth == 0)
            purgeIfIdle();
        return accepted;
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window)
            return false;
        QPointer<HookDispatcher> alive(this);
        ++m_depth;
        const bool dealtWith = runChain(m_blocks.size() - 1, event);
        if (alive && --m_depth == 0)
            purgeIfIdle();
        return dealtWith;
    }

private:
    explicit HookDispatcher(QWidget *window) : QObject(window), m_window(window)
    {
        registry().insert(window, this);
        window->installEventFilter(this);
    }

    static QHash<QWidget *, HookDispatcher *> &registry()
    {
        static QHash<QWidget *, HookDispatcher *> r;
        return r;
    }

    // Runs hook i and everything beneath it. True when the event was dealt
    // with here (consumed, or handed to the widget for an after phase); false
    // lets Qt deliver it as usual.
    bool runChain(qsizetype i, QEvent *event)
    {
        QPointer<HookDispatcher> alive(this);
        const int type = event->type();
        // With an older hook A and a newer hook B watching both phases, the order is B before, A
        // before, widget, A after, B after. A hook that watches the type in neither phase is
        // stepped over.
        for (; i >= 0; --i) {
            HookBlock *b = m_blocks[i];
            if (b->before.matches(type)) {
                bool handled = false;
                bool result = event->isAccepted();
                b->owner->HandleMessage(true, handled, result, m_window, event, b->userValue);
                if (!alive)
                    return true;
                event->setAccepted(result);
                if (handled)
                    return true;
            }
            if (b->after.matches(type)) {
                // An after phase needs the widget to have finished, so the rest of the chain is
                // run from here instead of by returning false to Qt.
                bool result = runBeneath(i, event);
                if (!alive)
                    return true;
                // The tables are read again because the event may have detached this hook or
                // stopped its watch; detaching empties them, yet the block itself survives while
                // m_depth is above 0.
                if (b->after.matches(type)) {
                    bool handled = false;
                    b->owner->HandleMessage(false, handled, result, m_window, event, b->userValue);
                    if (!alive)
                        return true;
                    event->setAccepted(result);
                }
                // True keeps Qt from delivering the event to the widget a second time.
                return true;
            }
        }
        return false;
    }

    // Hands the event to what lies beneath hook i; true when it was accepted.
    // Filters installed on the widget before its first hook are passed over
    // here, as the widget's own event() is called directly.
    bool runBeneath(qsizetype i, QEvent *event)
    {
        QPointer<HookDispatcher> alive(this);
        if (runChain(i - 1, event))
            return event->isAccepted();
        if (!alive)
            return false;
        // QWidget::event is protected but QObject::event is public; the cast makes the call legal,
        // and virtual dispatch still reaches the widget's own override.
        const bool recognised = static_cast<QObject *>(m_window)->event(event);
        return recognised && event->isAccepted();
    }

    QWidget *m_window;
    QList<HookBlock *> m_blocks;  // oldest first
    int m_depth = 0;              // events of the widget being handled right now
};

SubclassEngine::SubclassEngine(QString className, SubclassOwner *control)
    : m_className(std::move(className)), m_control(control)
{
}

SubclassEngine::~SubclassEngine()
{
    hk_DetachAll();
}

bool SubclassEngine::hk_Attach(QWidget *window, int userValue, SubclassOwner *owner)
{
    if (!window) {
        hkReport(QStringLiteral("hk_Attach"), QStringLiteral("Invalid window handle"));
        return false;
    }
    // The dispatcher becomes a child and an event filter of the widget, and Qt requires both to
    // live on one thread.
    if (window->thread() != QThread::currentThread()) {
        hkReport(QStringLiteral("hk_Attach"),
                 QStringLiteral("Window handle belongs to another process"));
        return false;
    }
    if (!owner)
        owner = m_control;
    if (!owner) {
        hkReport(QStringLiteral("hk_Attach"), QStringLiteral("Callback method not found"));
        return false;
    }
    m_started = true;
    for (const HookBlock *b : std::as_const(m_blocks)) {
        if (b->window == window) {
            hkReport(QStringLiteral("hk_Attach"),
                     QStringLiteral("Window handle is already subclassed"));
            return false;
        }
    }
    auto *block = new HookBlock;
    block->engine = this;
    block->owner = owner;
    block->window = window;
    block->userValue = userValue;
    // The first hook on a widget creates the dispatcher; engines that come later share it. It
    // stays on the widget even when its last hook has gone.
    HookDispatcher::ensure(window)->add(block);
    m_blocks.append(block);
    return true;
}

void SubclassEngine::hk_WatchMsg(QWidget *window, int message, int when)
{
    HookBlock *b = hkMapWindow(window);
    if (!b)
        return;
    if (when & WHEN_BEFORE)
        hkAddMsg(b->before, message);
    if (when & WHEN_AFTER)
        hkAddMsg(b->after, message);
}

void SubclassEngine::hk_UnwatchMsg(QWidget *window, int message, int when)
{
    HookBlock *b = hkMapWindow(window);
    if (!b)
        return;
    if (when & WHEN_BEFORE)
        hkDelMsg(b->before, message);
    if (when & WHEN_AFTER)
        hkDelMsg(b->after, message);
}

void SubclassEngine::hk_Detach(QWidget *window)
{
    if (!m_started) {
        hkReport(QStringLiteral("hk_Detach"), QStringLiteral("Window handle isn't subclassed"));
        return;
    }
    HookBlock *b = hkMapWindow(window);
    if (!b)
        return;
    b->released = true;
    hkDelMsg(b->before, ALL_MESSAGES);
    hkDelMsg(b->after, ALL_MESSAGES);
    // Cleared so that the dispatcher's destructor does not call an engine that may be gone by
    // then.
    b->engine = nullptr;
    m_blocks.removeOne(b);
    // Comes last, since an idle dispatcher deletes the block here.
    if (HookDispatcher *d = HookDispatcher::of(window))
        d->purgeIfIdle();
}

void SubclassEngine::hk_DetachAll()
{
    if (!m_started)
        return;
    // hk_Detach shortens m_blocks on each turn, so the walk runs backwards. m_started stays true
    // until the end, as hk_Detach refuses to work without it.
    for (qsizetype i = m_blocks.size() - 1; i >= 0; --i)
        hk_Detach(m_blocks[i]->window);
    m_blocks.clear();
    m_started = false;
}

bool SubclassEngine::hk_CallPrevProc(QWidget *window, QEvent *message)
{
    HookBlock *b = hkMapWindow(window);
    if (!b)
        return false;
    // An owner may call this from its before phase and then set handled, which keeps the widget
    // from getting the event again.
    HookDispatcher *d = HookDispatcher::of(window);
    return d && d->callBeneath(b, message);
}

int SubclassEngine::hk_UserValue(QWidget *window)
{
    HookBlock *b = hkMapWindow(window);
    // A 0 may be the stored value or mean that the widget isn't hooked; the report made by
    // hkMapWindow tells the two apart.
    return b ? b->userValue : 0;
}

void SubclassEngine::hk_UserValue(QWidget *window, int value)
{
    if (HookBlock *b = hkMapWindow(window))
        b->userValue = value;
}

QList<QWidget *> SubclassEngine::subclassedWindows() const
{
    QList<QWidget *> windows;
    for (const HookBlock *b : m_blocks)
        windows.append(b->window);
    return windows;
}

SubclassEngine::Reporter SubclassEngine::setReporter(Reporter r)
{
    Reporter previous = std::move(reporter());
    reporter() = r ? std::move(r) : Reporter(defaultReport);
    return previous;
}

HookBlock *SubclassEngine::hkMapWindow(QWidget *window)
{
    if (!m_started) {
        hkReport(QStringLiteral("hkMapWindow"), QStringLiteral("Subclassing hasn't been started"));
        return nullptr;
    }
    for (HookBlock *b : std::as_const(m_blocks))
        if (b->window == window)
            return b;
    hkReport(QStringLiteral("hkMapWindow"), QStringLiteral("Window handle isn't subclassed"));
    return nullptr;
}

void SubclassEngine::hkAddMsg(MessageTable &table, int message)
{
    if (message == ALL_MESSAGES) {
        table.count = ALL_MESSAGES;
        return;
    }
    if (table.count >= MSG_ENTRIES) {
        hkReport(QStringLiteral("hkAddMsg"),
                 QStringLiteral("Message table overflow. Either increase the value of Const "
                                "MSG_ENTRIES or use ALL_MESSAGES instead of specific message values"));
        return;
    }
    for (int i = 0; i < table.count; ++i) {
        // Entries cleared by hkDelMsg are filled again before the table grows: {10, 0, 12} given
        // 11 becomes {10, 11, 12} with count still 3.
        if (table.entries[i] == 0) {
            table.entries[i] = message;
            return;
        }
        if (table.entries[i] == message)
            return;
    }
    // A table that took every message starts again from its first entry.
    const int used = qMax(table.count, 0);
    table.entries[used] = message;
    table.count = used + 1;
}

void SubclassEngine::hkDelMsg(MessageTable &table, int message)
{
    if (message == ALL_MESSAGES) {
        table.count = 0;
        return;
    }
    // A table on ALL_MESSAGES has count -1, so one type can't be taken out of it; the loop is
    // skipped and a report follows.
    for (int i = 0; i < table.count; ++i) {
        if (table.entries[i] == message) {
            // Blanked in place and count kept: removing 10 from {10, 11} gives {0, 11} with count
            // 2, so 11 is still found.
            table.entries[i] = 0;
            return;
        }
    }
    hkReport(QStringLiteral("hkDelMsg"),
             QStringLiteral("Message &H") + QString::number(uint(message), 16).toUpper()
                 + QStringLiteral(" not found in table"));
}

void SubclassEngine::hkReport(const QString &routine, const QString &text) const
{
    reporter()(m_className, routine, text);
}

void SubclassEngine::forgetBlock(HookBlock *block)
{
    m_blocks.removeOne(block);
}
