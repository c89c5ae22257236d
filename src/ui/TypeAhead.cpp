#include "ui/TypeAhead.h"

#include "ui/CounterScanBox.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>
// X's names that are Qt's too.
#undef KeyPress
#undef KeyRelease
#undef None
#undef Bool
#undef Status
#undef FocusIn
#undef FocusOut
#undef Expose
#undef Unsorted
#undef Success

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <numeric>

// Defined by Qt's GUI library (the one the test library's key clicks use):
// gives the shortcuts their turn at a key before the key is delivered.
bool qt_sendShortcutOverrideEvent(QObject *o, ulong timestamp, int k, Qt::KeyboardModifiers mods,
                                  const QString &text = QString(), bool autorep = false, ushort count = 1);

namespace TypeAhead {

bool isScan(const QList<qint64> &gapsMs)
{
    if (gapsMs.size() < kScanMinLength)
        return false;
    if (std::any_of(gapsMs.cbegin(), gapsMs.cend(), [](qint64 g) { return g < 0 || g > kRunGapMs; }))
        return false;
    const qint64 sum = std::accumulate(gapsMs.cbegin(), gapsMs.cend(), qint64(0));
    return sum <= kScanMeanGapMs * gapsMs.size();
}

bool isCodeCharacter(const QKeyEvent *k)
{
    if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString t = k->text();
    return t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace();
}

namespace {

// How long a kept key waits, in turns of 10 ms, for a box that can take it.
constexpr int kReplayWaitTurns = 100;

qint64 now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// The moment a key was typed: the window system's stamp where it carries one,
// else when it arrived.
qint64 stampOf(const QKeyEvent *key) { return key->timestamp() ? qint64(key->timestamp()) : now(); }

int &turnDepth()
{
    static int depth = 0;
    return depth;
}

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

// Keys a message box acts on. A letter may be a button's (是(Y)); the page
// keys scroll a long message's text.
bool answersABox(const QKeyEvent *k)
{
    switch (k->key()) {
    case Qt::Key_Return: case Qt::Key_Enter: case Qt::Key_Escape: case Qt::Key_Space: case Qt::Key_Tab:
    case Qt::Key_Backtab: case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_PageUp: case Qt::Key_PageDown:
        return true;
    default:
        return false;
    }
}
bool isLetter(int key) { return key >= Qt::Key_A && key <= Qt::Key_Z; }
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }
struct Key {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    qint64 stamp = 0;
};

// A key to a box as the keyboard gives it: the shortcuts' turn, then press and
// release.
void type(QWidget *to, const Key &k)
{
    const QPointer<QWidget> box = to;
    if (qt_sendShortcutOverrideEvent(box, ulong(k.stamp), k.key, k.modifiers, k.text))
        return;
    if (!box)
        return;
    QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
    press.setTimestamp(ulong(k.stamp));
    QApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
    release.setTimestamp(ulong(k.stamp));
    if (box)
        QApplication::sendEvent(box, &release);
}

struct Level {
    int id = 0;
    QPointer<QWidget> box;
    bool hasBox = false;
    Hold::BoxKind kind = Hold::BoxKind::Answers;
    qint64 shownAt = 0;
};

class Keeper : public QObject {
public:
    static Keeper &instance()
    {
        static Keeper *k = new Keeper;  // kept past the application's end, like its filter
        return *k;
    }

    int begin(QWidget *target)
    {
        if (!m_watchingFocus && qApp) {
            m_watchingFocus = true;
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
                if (now && !qobject_cast<QMessageBox *>(now->window()))
                    m_lastFocus = now;
            });
            m_lastFocus = QApplication::focusWidget();
        }
        if (m_levels.isEmpty())
            m_target = target ? target : QApplication::focusWidget() ? QApplication::focusWidget() : m_lastFocus.data();
        Level l;
        l.id = ++m_lastId;
        m_levels << l;
        if (qApp)
            qApp->installEventFilter(this);  // again: ahead of every filter installed since
        return l.id;
    }
    void setBox(int id, QWidget *box, Hold::BoxKind kind)
    {
        if (box && box == m_answered)
            m_answered = nullptr;  // asked again in it
        for (Level &l : m_levels)
            if (l.id == id) {
                l.box = box;
                l.hasBox = box != nullptr;
                l.kind = kind;
                l.shownAt = now();
            }
        if (box && kind == Hold::BoxKind::TakesText && !m_ahead.isEmpty())
            QTimer::singleShot(0, this, [this, b = QPointer<QWidget>(box)] { giveAhead(b, 0); });
    }
    void retarget(int id, QWidget *target)
    {
        if (!m_levels.isEmpty() && m_levels.first().id == id && target)
            m_target = target;
    }
    void end(int id)
    {
        for (int i = 0; i < m_levels.size(); ++i)
            if (m_levels.at(i).id == id)
                m_levels.removeAt(i--);
        if (!m_levels.isEmpty())
            return;
        settleRun();
        // Keys typed ahead of a next input box (the caller asks again at once)
        // wait for it while the caller goes on; with no box they go back too.
        if (!m_ahead.isEmpty())
            QTimer::singleShot(0, this, [this, target = m_target] {
                if (holding() || m_ahead.isEmpty())
                    return;
                queueBack(target, std::exchange(m_ahead, {}));
                replayNext();
            });
        // Given back through the event queue, after whatever the closing box's
        // caller does next (a scan's refusal empties the scan box first).
        const QPointer<QWidget> target = m_target;
        m_target = nullptr;
        if (m_kept.isEmpty())
            return;
        queueBack(target, std::exchange(m_kept, {}));
        QTimer::singleShot(0, this, [this] { replayNext(); });
    }
    void answered(QWidget *box) { m_answered = box; }
    void answeredClosed(QWidget *box, bool giveBack)
    {
        if (!box || box != m_answered)
            return;
        m_answered = nullptr;
        // What was typed at it goes back as the keys typed ahead of a box
        // that never came (a box asked now takes them itself).
        if (!giveBack || holding() || m_ahead.isEmpty())
            return;
        queueBack(QApplication::focusWidget() ? QApplication::focusWidget() : m_lastFocus.data(),
                  std::exchange(m_ahead, {}));
        QTimer::singleShot(0, this, [this] { replayNext(); });
    }
    bool holding() const { return !m_levels.isEmpty(); }
    int kept() const { return int(m_kept.size() + m_run.size()); }
    bool givingBack() const { return !m_replay.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (m_passing || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        auto *target = static_cast<QWidget *>(watched);
        // A key a control leaves unused travels on to its parents as the same
        // event; only a key that was let through travels on.
        const bool again = m_seen == event && m_seenTarget && m_seenTarget != target && target->isAncestorOf(m_seenTarget);
        if (type == QEvent::KeyPress && again)
            return false;
        if (type == QEvent::KeyPress) {
            m_seen = event;
            m_seenTarget = target;
        }
        if (isModifierKey(key->key()))
            return false;
        if (type == QEvent::KeyRelease) {
            if (!m_down.contains(key->key()))
                return false;
            if (!key->isAutoRepeat())
                m_down.remove(key->key());
            return true;
        }
        // Typed after an input box was answered and before the next question
        // is up (the new password typed again): for it. An input box answered
        // and left up keeps what is typed at it for the question asked next in
        // it, or the focus once it closes.
        if ((m_answered && target->window() == m_answered->window()) || (holding() && typedAheadOfABox(target))) {
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            m_ahead << Key{key->key(), key->modifiers(), key->text(), stampOf(key)};
            m_down.insert(key->key());
            return true;
        }
        if (!holding()) {
            // Typed while kept keys are still being given back: after them,
            // so that a code whose first keys were kept stays in order.
            if (m_replay.isEmpty() || m_replaying > 0)
                return false;
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            m_replay.last().keys << Key{key->key(), key->modifiers(), key->text(), stampOf(key)};
            m_down.insert(key->key());
            return true;
        }
        const Level *level = levelOf(target);
        // The rest of a scan whose first keys were kept for the window behind
        // is kept with them: a window that opened meanwhile and took the X
        // focus (the member's status window) does not split the code.
        if (continuesKeptRun(key) && !(level && level->kind == Hold::BoxKind::TakesText)) {
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            keep(Key{key->key(), key->modifiers(), key->text(), stampOf(key)});
            return true;
        }
        if (!level) {
            // A window of its own that a step under the hold asks in (not one
            // of ours) has the keys typed at it.
            const QWidget *modal = QApplication::activeModalWidget();
            const bool ours = std::any_of(m_levels.cbegin(), m_levels.cend(),
                                          [modal](const Level &l) { return l.box && l.box == modal; });
            // A box that takes no key (the one a posting waits in) asks
            // nothing: keys typed at it are the window's behind it, kept like
            // the rest.
            const bool asks = modal && takesKeys(modal);
            if (asks && !ours && target->window() == modal->window())
                return false;
            // Typed at the window behind while the screen was busy: kept for it.
            if (type == QEvent::ShortcutOverride) {
                event->accept();
                return true;
            }
            keep(Key{key->key(), key->modifiers(), key->text(), stampOf(key)});
            return true;
        }
        if (level->kind == Hold::BoxKind::TakesText)
            return false;
        if (type == QEvent::ShortcutOverride) {
            // Claimed, so no shortcut acts on a key the rule takes.
            if (isCodeCharacter(key) || isEnter(key->key()) || early(*level)
                || (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12)) {
                event->accept();
                return true;
            }
            return false;
        }
        return atBox(*level, target, key);
    }

private:
    // The hold whose box the key reached, the last one first.
    const Level *levelOf(const QWidget *target) const
    {
        for (auto it = m_levels.crbegin(); it != m_levels.crend(); ++it)
            if (it->hasBox && it->box && target->window() == it->box->window())
                return &*it;
        return nullptr;
    }
    // Whether a key at `target` comes between an input box answered and the
    // next box: the last box shown takes text and is gone, or keys typed
    // ahead of a box are still waiting for it.
    bool typedAheadOfABox(const QWidget *target) const
    {
        const Level *top = nullptr;
        for (const Level &l : m_levels)
            if (l.hasBox)
                top = &l;
        if (!top || top->kind != Hold::BoxKind::TakesText)
            return false;
        const bool boxUp = top->box && top->box->isVisible() && top->box != m_answered;
        if (!boxUp)
            return true;
        return !m_ahead.isEmpty() && target->window() == top->box->window();
    }

    // The keys typed ahead of an input box, in order, once it is up.
    void giveAhead(QPointer<QWidget> box, int waited)
    {
        if (!box || m_ahead.isEmpty())
            return;
        if (!box->isVisible() && waited < kReplayWaitTurns) {
            QTimer::singleShot(10, this, [this, box, waited] { giveAhead(box, waited + 1); });
            return;
        }
        QWidget *to = box->focusWidget() ? box->focusWidget() : box.data();
        while (!m_ahead.isEmpty() && box && box->isVisible()) {
            const Key k = m_ahead.takeFirst();
            send(to, k);
        }
    }

    bool continuesKeptRun(const QKeyEvent *key) const
    {
        if (m_kept.isEmpty() || !(isCodeCharacter(key) || isEnter(key->key())))
            return false;
        const Key &last = m_kept.last();
        const bool lastIsCode = last.text.size() == 1 && last.text.at(0).isPrint() && !last.text.at(0).isSpace()
                                && !(last.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const qint64 gap = stampOf(key) - last.stamp;
        return lastIsCode && gap >= 0 && gap <= kRunGapMs;
    }

    static bool early(const Level &l) { return l.kind == Hold::BoxKind::Answers && now() - l.shownAt < kUnseenMs; }

    void keep(const Key &k)
    {
        m_kept << k;
        m_down.insert(k.key);
    }

    // A key at a box that answers or sends scans back. Characters wait as a
    // run until it is clear whether they are a scan.
    bool atBox(const Level &level, QWidget *target, const QKeyEvent *key)
    {
        const qint64 stamp = stampOf(key);
        const Key k{key->key(), key->modifiers(), key->text(), stamp};
        if (isCodeCharacter(key)) {
            if (!m_run.isEmpty() && (stamp - m_run.last().stamp > kRunGapMs || m_runBox != target))
                settleRun();
            if (m_run.isEmpty()) {
                m_runBox = target;
                m_runKind = level.kind;
                m_runEarly = early(level);
            }
            m_run << k;
            m_down.insert(k.key);
            const int generation = ++m_runGeneration;
            QTimer::singleShot(kRunGapMs + 10, this, [this, generation] {
                if (generation == m_runGeneration)
                    settleRun();
            });
            return true;
        }
        if (isEnter(key->key()) && !m_run.isEmpty() && m_runBox == target) {
            QList<qint64> gaps;
            for (int i = 1; i < m_run.size(); ++i)
                gaps << m_run.at(i).stamp - m_run.at(i - 1).stamp;
            gaps << stamp - m_run.last().stamp;
            if (isScan(gaps)) {
                ++m_runGeneration;
                for (const Key &c : std::exchange(m_run, {}))
                    m_kept << c;
                keep(k);
                return true;
            }
        }
        settleRun();
        if (level.kind == Hold::BoxKind::Unseen)
            return false;  // the window's own key
        // The counter's keys (F1 to F12) work in any window: one pressed at a
        // box takes effect once the box is closed.
        if (key->key() >= Qt::Key_F1 && key->key() <= Qt::Key_F12) {
            keep(k);
            return true;
        }
        const bool ownKey = answersABox(key) || (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier));
        if (ownKey && !early(level))
            return false;
        m_down.insert(k.key);  // typed before the box could be seen, or answering nothing
        return true;
    }

    // A run that turned out no scan: at a message box a person's lone letter
    // answers it (a button's letter) and anything else answered nothing; at a
    // window just shown the characters land in the box they were typed into.
    void settleRun()
    {
        ++m_runGeneration;
        if (m_run.isEmpty())
            return;
        const QList<Key> run = std::exchange(m_run, {});
        const QPointer<QWidget> box = m_runBox;
        m_runBox = nullptr;
        if (!box)
            return;
        if (m_runKind == Hold::BoxKind::Unseen) {
            for (const Key &k : run)
                send(box, k);
            return;
        }
        if (run.size() == 1 && isLetter(run.first().key) && !m_runEarly)
            send(box, run.first());
    }

    // The keys one hold kept, for the box they were typed into.
    struct Run {
        QPointer<QWidget> target;
        QList<Key> keys;
        int next = 0;
        int id = 0;
        // Where a kept key moved the focus (F10 to the card box): the rest go
        // there; so too into a window a kept key opened (Home, the day member
        // desk), once the window system gives it the focus.
        QPointer<QWidget> movedTo;
        bool moved = false;
        QPointer<QWidget> opened;
        int waited = 0;  // turns spent waiting for a box that can take the key
    };

    // Keys to be given back to target, in their turn after those already waiting.
    void queueBack(QWidget *target, QList<Key> keys)
    {
        Run run;
        run.target = target;
        run.keys = std::move(keys);
        run.id = ++m_lastRunId;
        m_replay << run;
    }

    // Each kept key, in its turn, to the box it was typed into, oldest hold
    // first; once a kept key has moved the focus (F10 to the card box), the
    // rest follow it. A focus that moves by itself between two keys (the
    // member's status window getting the X focus a moment after it was shown)
    // takes none of them: a code is not split. Nothing is given back while a
    // key is still being handled or a box holds keys: those keys come after
    // these.
    void replayNext()
    {
        if (m_replay.isEmpty())
            return;
        if (turnDepth() > 0 || holding()) {
            QTimer::singleShot(10, this, [this] { replayNext(); });
            return;
        }
        Run &run = m_replay.first();
        QWidget *focus = QApplication::focusWidget();
        if (!run.moved && run.opened && focus && focus->window() == run.opened) {
            run.moved = true;
            run.movedTo = focus;
        }
        QWidget *to = run.moved ? run.movedTo.data() : run.target.data();
        if (!to)
            to = focus;
        if (to && !canTake(to))
            to = focus;
        if (!to)
            to = m_lastFocus;
        // While a window closes, the focus can sit a moment on a control of
        // the window going away (a hidden button that would click on Enter):
        // a kept key waits for a box that can take it, and is never lost to one
        // that cannot.
        if (to && !canTake(to) && run.waited < kReplayWaitTurns) {
            ++run.waited;
            QTimer::singleShot(10, this, [this] { replayNext(); });
            return;
        }
        const Key k = run.keys.at(run.next++);
        const int id = run.id;
        if (run.next >= run.keys.size())
            m_replay.removeFirst();
        if (to) {
            const QPointer<QWidget> window = to->window();
            const QPointer<QWidget> focusBefore = QApplication::focusWidget();
            const QPointer<QWidget> windowFocusBefore = window->focusWidget();
            const QWidgetList shownBefore = shownWindows();
            ++m_replaying;
            type(to, k);
            --m_replaying;
            QPointer<QWidget> opened;
            for (QWidget *w : shownWindows())
                if (!shownBefore.contains(w))
                    opened = w;
            // Moved by the key itself: in the program's focus, or in the
            // window's own while the window is not the active one.
            QWidget *now = QApplication::focusWidget();
            if (now == focusBefore && window)
                now = window->focusWidget() != windowFocusBefore ? window->focusWidget() : nullptr;
            if (!m_replay.isEmpty() && m_replay.first().id == id) {
                Run &same = m_replay.first();
                if (now) {
                    same.moved = true;
                    same.movedTo = now;
                } else if (opened) {
                    same.opened = opened;
                }
            }
        }
        if (!m_replay.isEmpty())
            QTimer::singleShot(0, this, [this] { replayNext(); });
    }

    static QWidgetList shownWindows()
    {
        QWidgetList shown;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible())
                shown << w;
        return shown;
    }

    // Whether a box has anything a key can reach (a button, a box to type in).
    static bool takesKeys(const QWidget *box)
    {
        if (box->focusPolicy() != Qt::NoFocus)
            return true;
        const QList<QWidget *> inside = box->findChildren<QWidget *>();
        return std::any_of(inside.cbegin(), inside.cend(),
                           [](const QWidget *w) { return w->focusPolicy() != Qt::NoFocus && w->isEnabled(); });
    }

    static bool canTake(const QWidget *w)
    {
        return w && w->isEnabled() && w->isVisible() && w->window()->isVisible();
    }

    void send(QWidget *to, const Key &k)
    {
        m_down.remove(k.key);
        m_passing = true;
        type(to, k);
        m_passing = false;
    }

    QList<Level> m_levels;
    QList<Run> m_replay;
    QPointer<QWidget> m_lastFocus;  // the last box that had the focus, for a hold begun without one
    int m_lastId = 0;
    QPointer<QWidget> m_target;
    QList<Key> m_kept;
    QList<Key> m_ahead;  // typed after an input box, for the next one
    QPointer<QWidget> m_answered;  // an input box answered, left up for a question asked next in it
    QSet<int> m_down;
    // Characters at a box not yet known to be a scan or not.
    QList<Key> m_run;
    QPointer<QWidget> m_runBox;
    Hold::BoxKind m_runKind = Hold::BoxKind::Answers;
    bool m_runEarly = false;
    int m_runGeneration = 0;
    bool m_passing = false;
    int m_replaying = 0;  // a kept key being given back
    int m_lastRunId = 0;
    bool m_watchingFocus = false;
    const QEvent *m_seen = nullptr;
    QPointer<QWidget> m_seenTarget;
};

// A word for the clerk in the main window's status bar, for a while.
void tellInTheStatusBar(const QString &word)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *main = qobject_cast<QMainWindow *>(w); main && main->isVisible())
            main->statusBar()->showMessage(word, 10000);
}

// Keys as X delivers them. Qt drops a key that reaches a window a modal box
// blocks (the counter, while a refusal or a question opens over it, or after
// a posting kept its keys queued), or a window that is gone (a box just
// closed); such a key is caught here, before Qt sees it, and given to the
// box's focus or the focus, where the rule above takes it. Each
// window-system event is handled to its end before the next is read, so a key
// that opens a box is done before the next key is looked at.
class WindowSystemKeys : public QAbstractNativeEventFilter {
public:
    static WindowSystemKeys &instance()
    {
        static WindowSystemKeys *k = new WindowSystemKeys;
        return *k;
    }
    void install()
    {
        if (m_installed || !qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
            return;
        auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
        if (!x11 || !x11->display())
            return;
        // A connection of its own for reading the keyboard's map.
        m_display = XOpenDisplay(DisplayString(x11->display()));
        if (!m_display)
            return;
        m_installed = true;
        QWindowSystemInterface::setSynchronousWindowSystemEvents(true);
        qApp->installNativeEventFilter(this);
    }
    bool installed() const { return m_installed; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        auto *event = static_cast<xcb_generic_event_t *>(message);
        const uint8_t type = event->response_type & 0x7f;
        // The clocks' offset is learnt from every event that carries the
        // server's time (the pointer's come through the input extension).
        if (type == XCB_PROPERTY_NOTIFY)
            (void)lateness(reinterpret_cast<const xcb_property_notify_event_t *>(event)->time);
        if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
            return false;
        const auto *k = reinterpret_cast<const xcb_key_press_event_t *>(event);
        if (droppedStood(type, k))
            return true;
        QWidget *modal = QApplication::activeModalWidget();
        QWidget *at = widgetOf(k->event);
        QWidget *to = nullptr;
        if (!at) {
            // Sent to a window of ours that is gone (a box that closed while
            // the key was on its way, the X focus still on it): Qt drops such
            // a key. It is the focus's, as if typed a moment later.
            if (knownToQt(k->event))
                return false;
            to = modal ? (modal->focusWidget() ? modal->focusWidget() : modal) : QApplication::focusWidget();
            if (!to)
                to = QApplication::activeWindow();
            if (!to)
                return false;
        } else {
            if (!modal || !blockedBy(at, modal))
                return false;
            to = modal->focusWidget() ? modal->focusWidget() : modal;
        }
        Key key;
        if (!translate(k, key))
            return true;  // a key Qt would have dropped as well
        if (type == XCB_KEY_RELEASE)
            return true;  // the press was typed whole
        type_(to, key);
        return true;
    }

    int stoodDropped() const { return m_stoodDropped; }

private:
    static void type_(QWidget *to, const Key &k) { type(to, k); }

    // How long after its stamp an event reaches the program, past the least
    // that any event took so far (the two clocks' offset: the screen's thread
    // at its quickest).
    qint64 lateness(xcb_timestamp_t stamp)
    {
        const qint64 took = now() - qint64(stamp);
        if (!m_offsetKnown || took < m_offset || took - m_offset > kClockJumpMs) {
            m_offsetKnown = true;
            m_offset = took;  // first seen, quicker than ever, or the server's clock turned over
        }
        return took - m_offset;
    }

    // A mode key typed while the screen's thread stood: dropped with a word,
    // and its release with it.
    bool droppedStood(uint8_t type, const xcb_key_press_event_t *k)
    {
        const qint64 late = lateness(k->time);
        if (type == XCB_KEY_RELEASE)
            return m_stoodDown.remove(k->detail);
        if (late <= kStoodMs)
            return false;
        Key key;
        if (!translate(k, key))
            return false;
        const QString name = modeKeyName(key);
        if (name.isEmpty())
            return false;
        m_stoodDown.insert(k->detail);
        ++m_stoodDropped;
        const QString word = stoodKeyText(name);
        qInfo().noquote() << "keys:" << word << "(" << late << "ms after it was typed)";
        tellInTheStatusBar(word);
        return true;
    }

    static QString modeKeyName(const Key &k)
    {
        if (k.key >= Qt::Key_F1 && k.key <= Qt::Key_F12)
            return QStringLiteral("F%1").arg(k.key - Qt::Key_F1 + 1);
        if (k.key == Qt::Key_Home)
            return QStringLiteral("Home");
        if (k.key == Qt::Key_Escape)
            return QStringLiteral("Esc");
        if (isEnter(k.key) && (k.modifiers & Qt::ShiftModifier))
            return QStringLiteral("Shift+Enter");
        return {};
    }

    static QWidget *widgetOf(xcb_window_t id)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->windowHandle() && w->windowHandle()->handle() && w->windowHandle()->winId() == WId(id))
                return w;
        return nullptr;
    }
    // Whether Qt still has a window of that id (one without a widget of its
    // own included), to which it delivers the key itself.
    static bool knownToQt(xcb_window_t id)
    {
        const QWindowList windows = QGuiApplication::allWindows();
        return std::any_of(windows.cbegin(), windows.cend(),
                           [id](const QWindow *w) { return w->handle() && w->winId() == WId(id); });
    }
    // Whether Qt keeps keys from `w` while `modal` is up: a window of its own
    // that is neither the box nor one of the box's own windows.
    static bool blockedBy(const QWidget *w, const QWidget *modal)
    {
        const QWidget *top = w->window();
        if (top == modal->window() || top->windowType() == Qt::Popup || top->windowType() == Qt::ToolTip)
            return false;
        for (const QWidget *p = top->parentWidget(); p; p = p->parentWidget())
            if (p == modal)
                return false;
        return true;
    }

    bool translate(const xcb_key_press_event_t *e, Key &out) const
    {
        const bool shift = e->state & XCB_MOD_MASK_SHIFT;
        const bool caps = e->state & XCB_MOD_MASK_LOCK;
        const bool numLock = e->state & XCB_MOD_MASK_2;
        const int group = (e->state >> 13) & 3;
        KeySym sym = XkbKeycodeToKeysym(m_display, KeyCode(e->detail), group, shift ? 1 : 0);
        if (sym >= XK_KP_Space && sym <= XK_KP_9)
            sym = XkbKeycodeToKeysym(m_display, KeyCode(e->detail), group, (shift != numLock) ? 1 : 0);
        Qt::KeyboardModifiers m;
        if (shift)
            m |= Qt::ShiftModifier;
        if (e->state & XCB_MOD_MASK_CONTROL)
            m |= Qt::ControlModifier;
        if (e->state & XCB_MOD_MASK_1)
            m |= Qt::AltModifier;
        out.stamp = qint64(e->time);
        out.modifiers = m;
        if (sym >= XK_KP_0 && sym <= XK_KP_9) {
            out.key = Qt::Key_0 + int(sym - XK_KP_0);
            out.text = QString(QChar('0' + int(sym - XK_KP_0)));
            out.modifiers |= Qt::KeypadModifier;
            return true;
        }
        if ((sym >= 0x20 && sym <= 0x7e) || (sym >= 0xa0 && sym <= 0xff)) {
            QChar c{char16_t(sym)};
            if (caps && c.isLetter())
                c = shift ? c.toLower() : c.toUpper();
            out.key = c.isLetter() ? int(c.toUpper().unicode()) : int(sym);
            if (sym >= XK_a && sym <= XK_z)
                out.key = Qt::Key_A + int(sym - XK_a);
            out.text = (m & (Qt::ControlModifier | Qt::AltModifier)) ? QString() : QString(c);
            return true;
        }
        if (sym >= XK_F1 && sym <= XK_F12) {
            out.key = Qt::Key_F1 + int(sym - XK_F1);
            return true;
        }
        static const std::pair<KeySym, std::pair<int, const char *>> named[] = {
            {XK_Return, {Qt::Key_Return, "\r"}},  {XK_KP_Enter, {Qt::Key_Enter, "\r"}},
            {XK_Tab, {Qt::Key_Tab, "\t"}},        {XK_ISO_Left_Tab, {Qt::Key_Backtab, ""}},
            {XK_Escape, {Qt::Key_Escape, "\x1b"}}, {XK_BackSpace, {Qt::Key_Backspace, "\b"}},
            {XK_Delete, {Qt::Key_Delete, "\x7f"}}, {XK_Insert, {Qt::Key_Insert, ""}},
            {XK_Home, {Qt::Key_Home, ""}},         {XK_End, {Qt::Key_End, ""}},
            {XK_Left, {Qt::Key_Left, ""}},         {XK_Right, {Qt::Key_Right, ""}},
            {XK_Up, {Qt::Key_Up, ""}},             {XK_Down, {Qt::Key_Down, ""}},
            {XK_Prior, {Qt::Key_PageUp, ""}},      {XK_Next, {Qt::Key_PageDown, ""}},
        };
        for (const auto &[s, qt] : named)
            if (s == sym) {
                out.key = qt.first;
                out.text = QString::fromLatin1(qt.second);
                if (s == XK_KP_Enter)
                    out.modifiers |= Qt::KeypadModifier;
                return true;
            }
        return false;  // a modifier, or a key no box here acts on
    }

    // A stamp this much later than the clocks' offset says is taken for
    // the server's clock having turned over, not for a stand.
    static constexpr qint64 kClockJumpMs = 3600 * 1000;
    Display *m_display = nullptr;
    bool m_installed = false;
    bool m_offsetKnown = false;
    qint64 m_offset = 0;
    QSet<uint8_t> m_stoodDown;
    int m_stoodDropped = 0;
};

// Caught from the first event on, wherever the program runs on X.
void installWindowSystemKeys()
{
    QTimer::singleShot(0, qApp, [] { WindowSystemKeys::instance().install(); });
}
Q_COREAPP_STARTUP_FUNCTION(installWindowSystemKeys)

// Set on a window that hands every scan typed at it to the counter
// (scansToTheCounter): its boxes keep that rule.
const char *const kHandsScansOn = "tamrelHandsScansOn";

// A box's watch for a scan ending in Enter: a scan `scanned` takes is taken
// out of the box (the box put back as `keep` read it when the run began), in
// the place of the box's Enter. A watch ahead of the window sees the box's
// keys before the program's other filters, the window's key preview among
// them, which would act on the scan's Enter (a search, a report read).
class ScanWatch : public QObject {
public:
    // What the box holds now, as the way to put it back so.
    using Keep = std::function<std::function<void()>()>;
    enum class Watch { OnTheBox, AheadOfTheWindow };

    ScanWatch(QWidget *box, Keep keep, std::function<bool(const QString &)> scanned, Watch watch = Watch::OnTheBox)
        : QObject(box), m_box(box), m_keep(std::move(keep)), m_scanned(std::move(scanned)), m_watch(watch)
    {
        if (watch == Watch::OnTheBox)
            box->installEventFilter(this);
        else
            box->installEventFilter(new AheadOnFocus(this));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || (m_watch == Watch::AheadOfTheWindow && watched != m_box))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const qint64 stamp = stampOf(key);
        const qint64 gap = m_last < 0 ? std::numeric_limits<qint64>::max() : stamp - m_last;
        m_last = stamp;
        if (isEnter(key->key())) {
            QList<qint64> gaps = m_gaps;
            gaps << gap;
            const QString code = m_run;
            const bool scan = !code.isEmpty() && isScan(gaps);
            m_run.clear();
            m_gaps.clear();
            if (!scan)
                return false;
            const std::function<void()> typed = m_keep();
            m_before();
            if (!m_scanned(code)) {
                typed();
                return false;
            }
            return true;
        }
        if (!isCodeCharacter(key)) {
            m_run.clear();
            m_gaps.clear();
            return false;
        }
        if (gap > kRunGapMs || m_run.isEmpty()) {
            m_before = m_keep();
            m_run.clear();
            m_gaps.clear();
        } else {
            m_gaps << gap;
        }
        m_run += key->text();
        return false;
    }

private:
    // Watches the program's keys while the box has the focus, put ahead of
    // its filters each time it takes it: one installed since (the window's
    // key preview, made with the window) would else see the keys first.
    class AheadOnFocus : public QObject {
    public:
        explicit AheadOnFocus(ScanWatch *watch) : QObject(watch), m_watch(watch) {}

    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::FocusIn && !m_watch->m_box->window()->property(kHandsScansOn).toBool())
                qApp->installEventFilter(m_watch);  // moved to the front when already there
            else if (event->type() == QEvent::FocusOut)
                qApp->removeEventFilter(m_watch);
            return false;
        }

    private:
        ScanWatch *m_watch;
    };

    QWidget *m_box;
    Keep m_keep;
    std::function<bool(const QString &)> m_scanned;
    Watch m_watch;
    qint64 m_last = -1;
    QList<qint64> m_gaps;  // between the run's characters
    QString m_run;
    std::function<void()> m_before;
};

// Set on a date box once it is watched.
const char *const kDateWatched = "tamrelDateWatched";

ScanWatch::Keep keepText(QLineEdit *box)
{
    return [box] { return [box, text = box->text()] { box->setText(text); }; };
}

// A code scanned at the counter once the key that ended it is done, as if at
// the counter's scan box.
bool scanAtTheCounter(const QString &code)
{
    QTimer::singleShot(0, [code] {
        if (CounterScanBox *counter = CounterScanBox::find()) {
            counter->setTxtBarText(code);
            counter->TxtBar_KeyDown(13, 0);
        }
    });
    return true;
}

// The code characters the counter's window got last, one run, watched from
// the program's start: a window opened over the counter (Home, the day
// member desk) takes the X focus a moment after it is shown, and a scan typed
// in that moment begins at the counter and goes on there. Each key is seen
// at its shortcut check, which comes before any window's key preview can
// take the key (the counter's sends a character typed at a button to the
// scan box).
class CounterRun : public QObject {
public:
    static CounterRun &instance()
    {
        static CounterRun *r = new CounterRun;  // kept past the application's end, like its filter
        return *r;
    }
    void install()
    {
        if (!m_installed && qApp) {
            m_installed = true;
            qApp->installEventFilter(this);
        }
    }
    // The run, when its last key came at most kRunGapMs before `stamp`.
    QList<Key> endingBefore(qint64 stamp) const
    {
        if (m_keys.isEmpty() || stamp - m_keys.last().stamp < 0 || stamp - m_keys.last().stamp > kRunGapMs)
            return {};
        return m_keys;
    }
    void clear() { m_keys.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride || !watched->isWidgetType())
            return false;
        const auto *counter = dynamic_cast<const QWidget *>(CounterScanBox::find());
        auto *target = static_cast<QWidget *>(watched);
        if (!counter || target->window() != counter->window())
            return false;
        const auto *key = static_cast<const QKeyEvent *>(event);
        // A key a control leaves unused travels on to its parents as the same event.
        if (m_seen == event && m_seenTarget && m_seenTarget != target && target->isAncestorOf(m_seenTarget))
            return false;
        m_seen = event;
        m_seenTarget = target;
        if (isModifierKey(key->key()))
            return false;
        if (!isCodeCharacter(key)) {
            m_keys.clear();
            return false;
        }
        const qint64 stamp = stampOf(key);
        if (!m_keys.isEmpty() && stamp - m_keys.last().stamp > kRunGapMs)
            m_keys.clear();
        m_keys << Key{key->key(), key->modifiers(), key->text(), stamp};
        return false;
    }

private:
    QList<Key> m_keys;
    bool m_installed = false;
    const QEvent *m_seen = nullptr;
    QPointer<QWidget> m_seenTarget;
};

void installCounterRun()
{
    QTimer::singleShot(0, qApp, [] { CounterRun::instance().install(); });
}
Q_COREAPP_STARTUP_FUNCTION(installCounterRun)

// A window without a scan box (the day member desk): a scan typed at it, or
// given back to it after a box, goes whole to the counter's scan box, and its
// Enter with it (the window's own Enter never sees it). Code characters wait
// as a run until it is clear whether they are a scan (no run goes on past
// kRunGapMs, nor while kept keys are still being given back), then reach the
// box they were typed into. A scan whose first characters reached the
// counter's window (typed before the window opened over it took the X focus)
// is that scan's rest: the whole code is scanned there.
class ScansToTheCounter : public QObject {
public:
    explicit ScansToTheCounter(QWidget *window) : QObject(window), m_window(window)
    {
        m_settle.setSingleShot(true);
        m_settle.setInterval(int(kRunGapMs) + 10);
        connect(&m_settle, &QTimer::timeout, this, [this] { settleOrWait(); });
        qApp->installEventFilter(this);  // ahead of the window's key preview, installed before it
        window->setProperty(kHandsScansOn, true);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (m_passing || !watched->isWidgetType() || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
            return false;
        auto *target = static_cast<QWidget *>(watched);
        auto *key = static_cast<QKeyEvent *>(event);
        // A key a control leaves unused travels on to its parents as the same event.
        if (type == QEvent::KeyPress) {
            if (m_seen == event && m_seenTarget && m_seenTarget != target && target->isAncestorOf(m_seenTarget))
                return false;
            m_seen = event;
            m_seenTarget = target;
        }
        if (!m_window || target->window() != m_window)
            return false;
        if (type == QEvent::KeyRelease) {
            if (!m_down.contains(key->key()))
                return false;
            m_down.remove(key->key());
            return true;
        }
        if (isModifierKey(key->key()))
            return false;
        const qint64 stamp = stampOf(key);
        if (isCodeCharacter(key)) {
            if (!m_run.isEmpty() && stamp - m_run.last().key.stamp > kRunGapMs)
                deliver();
            m_run << Held{target, Key{key->key(), key->modifiers(), key->text(), stamp}};
            m_down.insert(key->key());
            m_settle.start();
            return true;
        }
        if (isEnter(key->key())) {
            const QString code = scannedCode(stamp);
            if (!code.isEmpty()) {
                m_run.clear();
                CounterRun::instance().clear();
                m_settle.stop();
                m_down.insert(key->key());
                scanAtTheCounter(code);
                return true;
            }
        }
        deliver();
        return false;
    }

private:
    struct Held {
        QPointer<QWidget> to;
        Key key;
    };

    // The code an Enter at `stamp` ends, when the run before it is a scan.
    QString scannedCode(qint64 stamp) const
    {
        QList<Key> run = CounterRun::instance().endingBefore(m_run.isEmpty() ? stamp : m_run.first().key.stamp);
        for (const Held &h : m_run)
            run << h.key;
        if (run.isEmpty())
            return {};
        QList<qint64> gaps;
        QString code;
        for (int i = 0; i < run.size(); ++i) {
            if (i > 0)
                gaps << run.at(i).stamp - run.at(i - 1).stamp;
            code += run.at(i).text;
        }
        gaps << stamp - run.last().stamp;
        return isScan(gaps) ? code : QString();
    }

    // A run is no scan once its gap has passed, unless kept keys that may
    // go on with it are still on their way back.
    void settleOrWait()
    {
        if (Keeper::instance().holding() || Keeper::instance().givingBack()) {
            m_settle.start();
            return;
        }
        deliver();
    }

    // The run that was no scan, to the boxes it was typed into.
    void deliver()
    {
        m_settle.stop();
        const QList<Held> run = std::exchange(m_run, {});
        for (const Held &h : run) {
            m_down.remove(h.key.key);
            QWidget *to = h.to && h.to->isVisible() && h.to->isEnabled() ? h.to.data() : nullptr;
            if (!to && m_window)
                to = m_window->focusWidget() ? m_window->focusWidget() : m_window.data();
            if (!to)
                continue;
            m_passing = true;
            type(to, h.key);
            m_passing = false;
        }
    }

    QPointer<QWidget> m_window;
    QList<Held> m_run;
    QSet<int> m_down;
    QTimer m_settle;
    bool m_passing = false;
    const QEvent *m_seen = nullptr;
    QPointer<QWidget> m_seenTarget;
};

}  // namespace

Hold::Hold(QWidget *target, QWidget *box, BoxKind kind) : m_id(Keeper::instance().begin(target))
{
    if (box)
        setBox(box, kind);
}

Hold::~Hold() { Keeper::instance().end(m_id); }

KeyTurn::KeyTurn() { ++turnDepth(); }
KeyTurn::~KeyTurn() { --turnDepth(); }

void Hold::setBox(QWidget *box, BoxKind kind) { Keeper::instance().setBox(m_id, box, kind); }

void Hold::giveBackTo(QWidget *target) { Keeper::instance().retarget(m_id, target); }

int Hold::kept() { return Keeper::instance().kept(); }

void holdWhileUnseen(QWidget *target, QWidget *window)
{
    if (!window)
        return;
    // Ends after its half second, or sooner with the window.
    class Unseen : public QObject {
    public:
        Unseen(QWidget *target, QWidget *window) : QObject(window), m_hold(target, window, Hold::BoxKind::Unseen)
        {
            QTimer::singleShot(kUnseenMs, this, [this] { delete this; });
        }

    private:
        Hold m_hold;
    };
    new Unseen(target, window);
}

void boxAnswered(QWidget *box) { Keeper::instance().answered(box); }
void answeredBoxClosed(QWidget *box, bool giveBack) { Keeper::instance().answeredClosed(box, giveBack); }

bool holding() { return Keeper::instance().holding(); }

bool catchingWindowSystemKeys() { return WindowSystemKeys::instance().installed(); }

QString stoodKeyText(const QString &keyName)
{
    return QStringLiteral("畫面停頓時按下的 %1 未執行,請再按一次").arg(keyName);
}

int stoodKeysDropped() { return WindowSystemKeys::instance().stoodDropped(); }

void scansNotMoney(QLineEdit *box)
{
    if (box)
        new ScanWatch(box, keepText(box), scanAtTheCounter);
}

void scansElsewhere(QLineEdit *box, std::function<bool(const QString &)> scanned)
{
    if (box && scanned)
        new ScanWatch(box, keepText(box), std::move(scanned));
}

QString scanNotDateText(const QString &code, bool toTheCounter)
{
    return toTheCounter ? QStringLiteral("刷入的「%1」是書碼,不是日期:日期未改,書碼已交給櫃台").arg(code)
                        : QStringLiteral("刷入的「%1」是書碼,不是日期:日期未改").arg(code);
}

void scansNotDates(QDateTimeEdit *box)
{
    if (!box || !qApp || box->property(kDateWatched).toBool())
        return;
    box->setProperty(kDateWatched, true);
    const ScanWatch::Keep keepDate = [box] { return [box, at = box->dateTime()] { box->setDateTime(at); }; };
    new ScanWatch(
        box, keepDate,
        [](const QString &code) {
            const bool counter = CounterScanBox::find() != nullptr;
            tellInTheStatusBar(scanNotDateText(code, counter));
            return counter ? scanAtTheCounter(code) : true;
        },
        ScanWatch::Watch::AheadOfTheWindow);
}

void scansToTheCounter(QWidget *window)
{
    if (window && qApp)
        new ScansToTheCounter(window);
}

}  // namespace TypeAhead
