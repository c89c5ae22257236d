#include "ui/EventHook.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>

namespace EventHook {

namespace {
class Hook : public QObject {
public:
    Hook(QObject *object, QEvent::Type type, std::function<bool(QEvent *)> handler, QObject *owner)
        : QObject(object), m_type(type), m_handler(std::move(handler)), m_owner(owner), m_owned(owner != nullptr)
    {
        object->installEventFilter(this);
        if (owner)
            connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // A hook whose owner has gone does nothing until it is deleted.
        if (m_owned && !m_owner)
            return false;
        return event->type() == m_type && m_handler(event);
    }

private:
    QEvent::Type m_type;
    std::function<bool(QEvent *)> m_handler;
    QPointer<QObject> m_owner;
    bool m_owned;
};
}  // namespace

void on(QObject *object, QEvent::Type type, std::function<bool(QEvent *)> handler, QObject *owner)
{
    if (object)
        new Hook(object, type, std::move(handler), owner);
}

void onRowPick(QAbstractScrollArea *grid, QEvent::Type keyType, std::function<void()> pick)
{
    on(grid->viewport(), QEvent::MouseButtonRelease, [pick](QEvent *) {
        pick();
        return false;
    });
    on(grid, keyType, [pick](QEvent *e) {
        const int key = keyCode(static_cast<QKeyEvent *>(e));
        if (key >= 37 && key <= 40)
            pick();
        return false;
    });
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
