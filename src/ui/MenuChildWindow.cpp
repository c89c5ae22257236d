#include "ui/MenuChildWindow.h"

#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>

void MenuChildWindow::closeWindow()
{
    if (m_closing)
        return;
    m_closing = true;
    if (QWidget *menu = WindowRegistry::find(QStringLiteral("Frm_menu")))
        menu->setEnabled(true);
    hide();
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void MenuChildWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        closeWindow();
        return;
    }
    ShopWindow::closeEvent(event);
}

QString MenuChildWindow::noRightText(const QString &caption)
{
    return QStringLiteral("您沒有〔%1〕的使用權限,請洽店長在〔權限設定〕開放.").arg(caption);
}
