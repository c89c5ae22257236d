#include "ui/KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace KeyPreview {

namespace {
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
        return m_handler(target, static_cast<QKeyEvent *>(event));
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

}  // namespace KeyPreview
