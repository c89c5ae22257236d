// The counter's confirm: the session posts the cart (Checkout, one
// transaction, off the screen's thread: ui/PostingWait); then the receipt, the status window and the reset. A refusal or a failure
// leaves the cart as it was, for another try.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/RentalStatusWindow.h"
#include "io/ReceiptPrinter.h"
#include "settings/ShopSettings.h"
#include "ui/PostingWait.h"
#include "ui/TypeAhead.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

void Frm_user_bk::Order_BK()
{
    CMDBut[3]->setEnabled(false);
    // No queued code may reach the cart while it is posted.
    Timer2->stop();
    // The cart is the one confirmed: keys typed from here until the status
    // window could be seen are kept and given back to the scan box after the
    // reset, where they wait for the next customer. Between the steps the
    // window is repainted, but no key is let in.
    TypeAhead::Hold posting(TxtBar);
    m_posting = true;
    const auto repaint = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    repaint();

    // The session checks and posts the cart as the cart table holds it, off
    // the screen's thread while a box counts the seconds; the receipt
    // question, when the shop asks it, comes back as a question.
    const CounterChoices c = choices();
    const CounterAnswer a = showAnswer(posted([&] { return Session.checkout(c); }));
    if (!a.result || !a.checkout) {
        m_posting = false;
        CMDBut[3]->setEnabled(true);
        // Another station spent the member's balances: the panel shows them
        // as stored and the cart as priced on them.
        if (a.balancesRead)
            showStoredBalances();
        if (a.cartChanged)
            ReloadCart();
        // The confirm key cleared the mode's flag on its way here; the cart is
        // still that mode's, so the key confirms it again, as the button does.
        if (Session.State.Modes.RentKind == 1)
            Session.State.Modes.only(&CounterModeFlags::ModeRentOut);
        else if (Session.State.Modes.RentKind == 2)
            Session.State.Modes.only(&CounterModeFlags::ModeReadIn);
        return;
    }
    repaint();
    // A printer failure was shown; the rental stands.
    if (!a.checkout->receipt.isEmpty())
        (void)PrinterMod::printReceipt(a.checkout->receipt, currentReceiptStation(), PrinterMod::ReceiptKind::Rental);

    // Reservations changed with the posting, as its run read them.
    showRecallBks(m_readyAfterCheckout);
    if (RentalStatusWindow *status = RentalStatusWindow::open(); status && a.status)
        status->showRentalStatus(*a.status);
    repaint();
    CMDBut_Click(CounterModes::Cancel);
    m_posting = false;
}

CounterAnswer Frm_user_bk::posted(const std::function<CounterAnswer()> &call)
{
    if (!m_posting)
        return call();
    CounterAnswer a;
    const QDate today = Clock::today();
    m_readyAfterCheckout.reset();
    PostingWait::runHeld(this, QStringLiteral("租書存檔"), [&] {
        a = call();
        if (a.result && a.checkout)
            m_readyAfterCheckout = Bookings::readyList(today);
    });
    return a;
}

void Frm_user_bk::showStoredBalances()
{
    const CounterMember &m = Session.Member;
    showBalances({m.card, m.debt, m.is(MemberClass::Points) ? std::optional<Money>(m.points) : std::nullopt, m.depositHeld,
                  std::nullopt});
    if (Txt[29]->isVisibleTo(this))
        Txt[29]->setText(Session.depositAvailable().text());
    Txt[33]->setText(m.rebate.text());
    if (m.is(MemberClass::Monthly))
        Txt[20]->setText(QString::number(m.monthBooks));
}
