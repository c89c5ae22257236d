/*
 * Hands the screen from the book editor to one tool window and back. Opening disables the editor
 * if the registry holds it; closing runs through closeWindow, where m_closing lets the work happen
 * once.
 */
#include "books/BookToolWindow.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QTimer>

namespace {
const QString kEditor = QStringLiteral("Frm_books");
}

QWidget *BookToolWindow::openFromEditor(const QString &toolName, const QString &caption)
{
    // Tested before the editor is disabled, since with no tool shown nothing would enable it
    // again.
    if (!WindowRegistry::has(toolName)) {
        publicMod::notAvailable(caption);
        return nullptr;
    }
    if (QWidget *editor = WindowRegistry::find(kEditor))
        editor->setEnabled(false);
    QWidget *tool = WindowRegistry::window(toolName);
    tool->show();
    tool->raise();
    tool->activateWindow();
    return tool;
}

void BookToolWindow::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    if (QWidget *editor = WindowRegistry::find(kEditor))
        editor->setEnabled(true);
    hide();
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

void BookToolWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        closeWindow();
        return;
    }
    ShopWindow::closeEvent(event);
}
