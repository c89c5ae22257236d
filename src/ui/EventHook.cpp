#include "ui/EventHook.h"

#include <QKeyEvent>
#include <QObject>

namespace EventHook {

namespace {
class Hook : public QObject {
public:
    Hook(QObject *object, QEvent::Type type, std::function<bool(QEvent *)> handler)
        : QObject(object), m_type(type), m_handler(std::move(handler))
    {
        object->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        return event->type() == m_type && m_handler(event);
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handler;
};
}  // namespace

void on(QObject *object, QEvent::Type type, std::function<bool(QEvent *)> handler)
{
    if (object)
        new Hook(object, type, std::move(handler));
}

int keyCode(const QKeyEvent *key)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    default: return key->key();
    }
}

}  // namespace EventHook
