#include "ui/KeyPreview.h"

#include "ui/TypeAhead.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QWidget>

namespace KeyPreview {

namespace {
struct WaitingKey {
    QPointer<QWidget> target;
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
};
struct Busy {
    int depth = 0;
    QList<std::function<void()>> after;
    QList<WaitingKey> keys;
};
QHash<const QWidget *, Busy> &turns()
{
    static QHash<const QWidget *, Busy> t;
    return t;
}

class Filter : public QObject {
public:
    Filter(QWidget *window, Handler handler) : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *target = static_cast<QWidget *>(watched);
        if (!m_window || target->window() != m_window)
            return false;
        // A key a control leaves unused travels on to its parents as the same
        // event: only its first delivery counts.
        if (m_seen == event && m_seenTarget && m_seenTarget != target && target->isAncestorOf(m_seenTarget))
            return false;
        m_seen = event;
        m_seenTarget = target;
        auto *key = static_cast<QKeyEvent *>(event);
        // The window is still at an earlier key: this one waits its turn.
        if (busy(m_window)) {
            turns()[m_window].keys << WaitingKey{target, key->key(), key->modifiers(), key->text()};
            return true;
        }
        const QPointer<QWidget> window = m_window;
        const Turn turn(window);
        const TypeAhead::KeyTurn keyTurn;
        return m_handler(target, key);
    }

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    const QEvent *m_seen = nullptr;
    QPointer<QWidget> m_seenTarget;
};
}  // namespace

void install(QWidget *window, Handler handler)
{
    if (window)
        new Filter(window, std::move(handler));
}

Turn::Turn(QWidget *window) : m_window(window), m_key(window)
{
    if (window)
        ++turns()[window].depth;
}

Turn::~Turn()
{
    const auto it = turns().find(m_key);
    if (!m_key || it == turns().end() || --it->depth > 0)
        return;
    const Busy done = std::move(*it);
    turns().erase(it);
    for (const std::function<void()> &then : done.after)
        then();
    // The keys that waited, in order, behind whatever the turn left queued; a
    // window gone with its turn takes them along.
    for (const WaitingKey &k : done.keys)
        if (k.target && m_window) {
            QCoreApplication::postEvent(k.target, new QKeyEvent(QEvent::KeyPress, k.key, k.modifiers, k.text));
            QCoreApplication::postEvent(k.target, new QKeyEvent(QEvent::KeyRelease, k.key, k.modifiers, k.text));
        }
}

bool busy(const QWidget *window)
{
    const auto it = turns().constFind(window);
    return it != turns().cend() && it->depth > 0;
}

void afterTurn(QWidget *window, std::function<void()> then)
{
    if (!busy(window)) {
        then();
        return;
    }
    turns()[window].after << std::move(then);
}

}  // namespace KeyPreview
