/*
 * Carries a purchase window from its opener to a single hand-back. Two flags hold the state:
 * m_busy is set by begin and cleared by end or purchased, while m_handedBack is set by handBack
 * and never cleared. A posting therefore needs begin before it and purchased or end after it; a
 * cancel, Esc or a close reaches the same handBack without a purchase.
 */
#include "members/PurchaseWindow.h"

#include "io/ReceiptPrinter.h"
#include "members/Frm_user_add.h"
#include "settings/ShopSettings.h"
#include "ui/CounterMemberPanel.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

PurchaseWindow::PurchaseWindow(TopUpKind kind) : ShopWindow(nullptr, Qt::Window), m_kind(kind) {}

// A kind other than the window's own is ignored, and the opener stays as it was.
void PurchaseWindow::setTopUp(TopUpKind kind, int opener)
{
    if (kind == m_kind)
        m_opener = opener;
}

bool PurchaseWindow::begin()
{
    if (m_busy || m_handedBack)
        return false;
    m_busy = true;
    return true;
}

void PurchaseWindow::cancel()
{
    if (m_busy || m_handedBack)
        return;
    handBack(false, false);
}

void PurchaseWindow::openOrRenewClick(int index, bool opening, const std::function<void()> &post)
{
    if (index == 2)
        cancel();
    else if ((index == 0 && opening) || (index == 1 && !opening))
        post();
}

void PurchaseWindow::purchased(const QStringList &receipt, bool topUpPosted)
{
    // The print result is dropped on purpose: the posting already stands, so a printer problem
    // does not hold up the hand-back.
    if (!receipt.isEmpty())
        (void)PrinterMod::printReceipt(receipt, currentReceiptStation());
    m_busy = false;
    handBack(true, topUpPosted);
}

void PurchaseWindow::handBack(bool bought, bool topUpPosted)
{
    // Set before other windows are touched, so a begin or cancel arriving from here on does
    // nothing.
    m_handedBack = true;
    const MembershipPurchase::HandBack h = MembershipPurchase::handBack(m_opener, bought, topUpPosted);
    if (h.reloadMembers)
        if (auto *members = WindowRegistry::find<Frm_user_add>(QStringLiteral("Frm_user_add")))
            members->read_rs();
    if (h.enableMembers)
        if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
            members->setEnabled(true);
    if (h.resumeFeeder)
        CounterLink::resumeFeeder();
    if (h.enableCounter) {
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    }
    // Left to the event loop because handBack can run inside this window's own key or close
    // handler, which has to return before the window is unloaded.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

void PurchaseWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    ShopWindow::keyPressEvent(event);
}

void PurchaseWindow::closeEvent(QCloseEvent *event)
{
    // A purchase under way runs to its hand-back; any other close is a cancel.
    if (m_busy) {
        event->ignore();
        return;
    }
    // The first close becomes a cancel; a close after the hand-back passes on to ShopWindow.
    if (!m_handedBack) {
        event->ignore();
        cancel();
        return;
    }
    ShopWindow::closeEvent(event);
}
