#include "ui/TopMost.h"

#include <QWidget>

namespace hourMod {

void SetTopMost(QWidget *window, bool topMost, bool activate)
{
    if (!window)
        return;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != topMost) {
        // Changing the flags hides the window; it comes back where it stood.
        const bool visible = window->isVisible();
        const QRect geometry = window->geometry();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (visible) {
            window->setGeometry(geometry);
            window->show();
        }
    }
    window->raise();
    if (activate)
        window->activateWindow();
}

}  // namespace hourMod
