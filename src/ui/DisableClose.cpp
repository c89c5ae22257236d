#include "ui/DisableClose.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace DisableClose {

namespace {
const char *const kAllowed = "closeAllowed";

// The window's Esc, as if pressed where the focus is: the window's own key
// handling (KeyPreview, the maintenance bar, a box's Esc) leaves the window.
void pressEscape(QWidget *window)
{
    QPointer<QWidget> w = window;
    QWidget *target = w->focusWidget() ? w->focusWidget() : w.data();
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
}

class CloseGuard : public QObject {
public:
    CloseGuard(QWidget *parent, std::function<void()> refused) : QObject(parent), m_refused(std::move(refused)) {}

    // The close box or Alt+F4: leave as Esc leaves, once the window
    // system's event is done (or say why not, for a window that refuses).
    void windowSystemClose(QWidget *window)
    {
        if (m_refused)
            m_refused();
        else if (window->isEnabled() && window->isVisible())
            pressEscape(window);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || watched->property(kAllowed).toBool())
            return false;
        event->ignore();
        // The program's own close stays refused.
        if (m_refused || event->spontaneous())
            windowSystemClose(static_cast<QWidget *>(watched));
        return true;
    }

private:
    std::function<void()> m_refused;
};
}  // namespace

void RemoveCloseMenu(QWidget *window, std::function<void()> refused)
{
    if (!window)
        return;
    const bool visible = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags &= ~Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (visible)
        window->show();  // new flags hide the window
    window->installEventFilter(new CloseGuard(window, std::move(refused)));
}

void closeAsTheWindowSystem(QWidget *window)
{
    if (!window)
        return;
    if (!window->property(kAllowed).toBool())
        for (QObject *child : window->children())
            if (auto *guard = dynamic_cast<CloseGuard *>(child)) {
                guard->windowSystemClose(window);
                return;
            }
    window->close();
}

void allowClose(QWidget *window, bool allow)
{
    if (window)
        window->setProperty(kAllowed, allow);
}

}  // namespace DisableClose
