/*
 * Gives member windows a single way to close: Esc and the title bar both end in closeWindow, which
 * hides the window and leaves the unloading to the event loop.
 */
#include "members/MemberChildWindow.h"

#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

MemberChildWindow::MemberChildWindow() : ShopWindow(nullptr, Qt::Window)
{
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        Form_KeyPress(27);
        return true;
    });
}

void MemberChildWindow::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        closeWindow();
}

void MemberChildWindow::closeWindow()
{
    if (m_closing)
        return;
    // Set before anything else, so a second call returns at once and a later close event goes
    // through to ShopWindow.
    m_closing = true;
    if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
        members->setEnabled(true);
    hide();
    QPointer<MemberChildWindow> self(this);
    // Unloading waits until the current key or close handler has returned.
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

void MemberChildWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        closeWindow();
        return;
    }
    ShopWindow::closeEvent(event);
}
