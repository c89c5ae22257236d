#pragma once
// A window the menu waits for while it is open: however it closes (its own
// buttons, Esc or the title bar) it gives the menu back once and unloads
// itself after the event.

#include "ui/ShopWindow.h"

class MenuChildWindow : public ShopWindow {
    Q_OBJECT
public:
    using ShopWindow::ShopWindow;

    // The window's own check of the staff member's right where it opens (the
    // menu checks too, with its message): without it the window reads
    // nothing and offers only its close button, its notice saying why.
    // Other gated windows say the same.
    static QString noRightText(const QString &caption);

protected:
    void closeWindow();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
