#pragma once
// A tool window of the book record editor (stock check, volume check, book
// history): the editor waits for it, disabled, while the counter and the menu
// stay usable; however the tool closes (its close button, Esc or the title
// bar) the editor is enabled again once and the tool unloads after the event.

#include "ui/ShopWindow.h"

class BookToolWindow : public ShopWindow {
    Q_OBJECT
public:
    using ShopWindow::ShopWindow;

    // Disables the book record editor (when open) and shows the tool.
    static QWidget *openFromEditor(const QString &toolName, const QString &caption);

protected:
    void closeWindow();
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_closing = false;
};
