#include "ui/TypeAhead.h"

#include "ui/CounterScanBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <memory>

namespace TypeAhead {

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

// The gap between one key press and the next, on the platform's own stamps
// where both carry one (the moment each was typed), else as they arrived.
class KeyGaps {
public:
    qint64 gap(const QKeyEvent *key) const
    {
        if (m_arrival < 0)
            return std::numeric_limits<qint64>::max();
        if (key->timestamp() && m_stamp) {
            const qint64 d = qint64(key->timestamp()) - qint64(m_stamp);
            if (d >= 0)
                return d;
        }
        return now() - m_arrival;
    }
    void seen(const QKeyEvent *key)
    {
        m_stamp = key->timestamp();
        m_arrival = now();
    }

private:
    quint64 m_stamp = 0;
    qint64 m_arrival = -1;
};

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
bool isLetter(const QKeyEvent *k) { return k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z; }

struct Key {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
};

struct Level {
    int id = 0;
    QPointer<QWidget> box;
    bool hasBox = false;
    bool takesText = false;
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
    void setBox(int id, QWidget *box, bool takesText)
    {
        for (Level &l : m_levels)
            if (l.id == id) {
                l.box = box;
                l.hasBox = box != nullptr;
                l.takesText = takesText;
                l.shownAt = now();
            }
    }
    void end(int id)
    {
        for (int i = 0; i < m_levels.size(); ++i)
            if (m_levels.at(i).id == id)
                m_levels.removeAt(i--);
        if (!m_levels.isEmpty())
            return;
        flushLetter(false);
        // Given back through the event queue, after whatever the closing box's
        // caller does next (a scan's refusal empties the scan box first).
        const QPointer<QWidget> target = m_target;
        m_target = nullptr;
        if (m_kept.isEmpty())
            return;
        Run run;
        run.target = target;
        run.keys = std::exchange(m_kept, {});
        m_replay << run;
        QTimer::singleShot(0, this, [this] { replayNext(); });
    }
    bool holding() const { return !m_levels.isEmpty(); }
    int kept() const { return int(m_kept.size()) + (m_letter ? 1 : 0); }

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
        if (!holding()) {
            if (type == QEvent::KeyPress)
                m_gaps.seen(key);
            return false;
        }
        const Decision d = decide(target, key);
        if (type == QEvent::ShortcutOverride) {
            // Claimed, so no shortcut of the window behind acts on a kept key.
            if (d != Decision::Pass)
                event->accept();
            return d != Decision::Pass;
        }
        const bool fast = m_gaps.gap(key) < kScannerGapMs;
        m_gaps.seen(key);
        // A key close behind a waiting character makes it part of a run; a
        // later one lets it through to the box first.
        if (m_letter)
            flushLetter(!fast);
        switch (d) {
        case Decision::Pass: return false;
        case Decision::Keep: m_kept << Key{key->key(), key->modifiers(), key->text()}; break;
        case Decision::Wait:
            m_letter = std::make_unique<Key>(Key{key->key(), key->modifiers(), key->text()});
            m_letterBox = target;
            QTimer::singleShot(kScannerGapMs * 2, this, [this] { flushLetter(true); });
            break;
        }
        m_down.insert(key->key());
        return true;
    }

private:
    enum class Decision { Pass, Keep, Wait };

    Decision decide(QWidget *target, const QKeyEvent *key) const
    {
        const Level *top = nullptr;
        for (const Level &l : m_levels)
            if (l.hasBox)
                top = &l;
        if (!top || !top->box || target->window() != top->box->window()) {
            // A window of its own that a step under the hold asks in (not one
            // of ours) has the keys typed at it.
            const QWidget *modal = QApplication::activeModalWidget();
            const bool ours = std::any_of(m_levels.cbegin(), m_levels.cend(),
                                          [modal](const Level &l) { return l.box && l.box == modal; });
            if (modal && !ours && target->window() == modal->window())
                return Decision::Pass;
            return Decision::Keep;
        }
        if (now() - top->shownAt < kUnseenMs)
            return Decision::Keep;
        if (m_gaps.gap(key) < kScannerGapMs)
            return Decision::Keep;
        if (answersABox(key))
            return Decision::Pass;
        // A box that takes text (an input box) has what a person types, each
        // character once it is clear that no scanner's run follows it.
        const bool plain = !(key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
        if (top->takesText) {
            if (plain && key->text().size() == 1 && key->text().at(0).isPrint())
                return Decision::Wait;
            return Decision::Pass;
        }
        // A letter answers only when no run follows it.
        if (isLetter(key) && plain)
            return Decision::Wait;
        if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            return Decision::Pass;  // a button's Alt+letter, Ctrl+C on the box
        return Decision::Keep;
    }

    // The waiting letter: to the box when nothing followed it (answer), to the
    // kept keys when a run did.
    void flushLetter(bool answer)
    {
        if (!m_letter)
            return;
        const std::unique_ptr<Key> letter = std::move(m_letter);
        const QPointer<QWidget> box = m_letterBox;
        m_letterBox = nullptr;
        if (!answer || !box) {
            m_kept << *letter;
            return;
        }
        m_down.remove(letter->key);
        send(box, *letter);
    }

    // The keys one hold kept, for the box they were typed into.
    struct Run {
        QPointer<QWidget> target;
        QList<Key> keys;
        int next = 0;
        bool started = false;
        QPointer<QWidget> focusAtStart;
        int waited = 0;  // turns spent waiting for a box that can take the key
    };

    // Each kept key, in its turn, to the box it was typed into, oldest hold
    // first; once a kept key has moved the focus (F10 to the card box), the
    // rest follow it. Nothing is given back while a key is still being
    // handled or a box holds keys: those keys come after these.
    void replayNext()
    {
        if (m_replay.isEmpty())
            return;
        if (turnDepth() > 0 || holding()) {
            QTimer::singleShot(10, this, [this] { replayNext(); });
            return;
        }
        Run &run = m_replay.first();
        if (!run.started) {
            run.started = true;
            run.focusAtStart = QApplication::focusWidget();
        }
        QWidget *to = run.target;
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus != run.focusAtStart || !to))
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
        if (run.next >= run.keys.size())
            m_replay.removeFirst();
        if (to)
            type(to, k);
        if (!m_replay.isEmpty())
            QTimer::singleShot(0, this, [this] { replayNext(); });
    }

    static bool canTake(const QWidget *w)
    {
        return w && w->isEnabled() && w->isVisible() && w->window()->isVisible();
    }

    // A key to a box as the keyboard gives it: press, then release.
    static void type(QWidget *to, const Key &k)
    {
        const QPointer<QWidget> box = to;
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, k.text);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, k.key, k.modifiers, k.text);
        if (box)
            QApplication::sendEvent(box, &release);
    }

    void send(QWidget *to, const Key &k)
    {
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
    QSet<int> m_down;
    KeyGaps m_gaps;
    std::unique_ptr<Key> m_letter;
    QPointer<QWidget> m_letterBox;
    bool m_passing = false;
    bool m_watchingFocus = false;
    const QEvent *m_seen = nullptr;
    QPointer<QWidget> m_seenTarget;
};

// A money box's watch for a scanner's run ending in Enter.
class MoneyWatch : public QObject {
public:
    explicit MoneyWatch(QLineEdit *box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        const qint64 gap = m_gaps.gap(key);
        m_gaps.seen(key);
        const bool fast = gap < kScannerGapMs;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            const QString code = m_run;
            const bool scan = fast && code.size() >= kScanMinLength;
            m_run.clear();
            if (!scan)
                return false;
            m_box->setText(m_before);
            // Scanned once this key is done, as if at the counter's scan box.
            QTimer::singleShot(0, [code] {
                if (CounterScanBox *counter = CounterScanBox::find()) {
                    counter->setTxtBarText(code);
                    counter->TxtBar_KeyDown(13, 0);
                }
            });
            return true;
        }
        const QString text = key->text();
        if (text.size() != 1 || !text.at(0).isPrint()) {
            m_run.clear();
            return false;
        }
        if (!fast || m_run.isEmpty()) {
            m_before = m_box->text();
            m_run.clear();
        }
        m_run += text;
        return false;
    }

private:
    QLineEdit *m_box;
    KeyGaps m_gaps;
    QString m_run;
    QString m_before;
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

void Hold::setBox(QWidget *box, BoxKind kind) { Keeper::instance().setBox(m_id, box, kind == BoxKind::TakesText); }

int Hold::kept() { return Keeper::instance().kept(); }

void holdWhileUnseen(QWidget *target, QWidget *window)
{
    if (!window)
        return;
    // Ends after its half second, or sooner with the window.
    class Unseen : public QObject {
    public:
        Unseen(QWidget *target, QWidget *window) : QObject(window), m_hold(target)
        {
            QTimer::singleShot(kUnseenMs, this, [this] { delete this; });
        }

    private:
        Hold m_hold;
    };
    new Unseen(target, window);
}

bool holding() { return Keeper::instance().holding(); }

void scansNotMoney(QLineEdit *box)
{
    if (box)
        new MoneyWatch(box);
}

}  // namespace TypeAhead
