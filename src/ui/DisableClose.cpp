#include "ui/DisableClose.h"

#include <QCloseEvent>
#include <QWidget>

namespace DisableClose {

namespace {
const char *const kAllowed = "closeAllowed";

class CloseGuard : public QObject {
public:
    CloseGuard(QObject *parent, std::function<void()> refused) : QObject(parent), m_refused(std::move(refused)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || watched->property(kAllowed).toBool())
            return false;
        event->ignore();
        if (m_refused)
            m_refused();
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

void allowClose(QWidget *window, bool allow)
{
    if (window)
        window->setProperty(kAllowed, allow);
}

}  // namespace DisableClose
