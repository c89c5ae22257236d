// The counter's confirm: the cart is posted by Checkout in one transaction;
// then the receipt, the status window and the reset. A refusal or a failure
// leaves the cart as it was, for another try.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/RentalStatusWindow.h"
#include "io/ReceiptPrinter.h"
#include "settings/ShopSettings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTimer>

namespace {
// PRINTA on; with printa_yn 1 the operator is asked first.
bool receiptWanted()
{
    if (ShopSettings.PRINTA != 1)
        return false;
    if (ShopSettings.printa_yn != 1)
        return true;
    return Msg::show(QStringLiteral("是否列印租書收據?"), Msg::Question, QStringLiteral("列印收據"), Msg::YesNo)
           == Msg::AnsYes;
}
}  // namespace

Checkout::Panel Frm_user_bk::checkoutPanel() const
{
    Checkout::Panel p;
    p.memberClass = Txt[0]->text();
    p.card = Txt[1]->text();
    p.debt = Txt[16]->text();
    p.pledge = Txt[17]->text();
    p.pledgeChoice = Combo1->currentText();
    p.points = Txt[19]->text();
    p.books = Txt[22]->text();
    p.rent = Txt[23]->text();
    p.depositHeld = Txt[26]->text();
    p.discountPct = Txt[27]->text();
    p.depositTyped = Txt[28]->text();
    p.deductionShown = Txt[29]->isVisibleTo(this);
    p.deduction = Txt[29]->text();
    p.pointsAfter = Txt[30]->text();
    p.spendDiscount = Txt[34]->text();
    p.planName = Txtv[0]->text();
    p.secondarySerial = TxtvipB[0]->text();
    p.secondaryCard = TxtvipB[1]->text();
    // The remark as the operator left it; untouched, another station's change stays.
    if (Txt[12]->isModified())
        p.remark = Txt[12]->text();
    p.DepositWarn = State.DepositWarn;
    p.UseFreeBks = State.UseFreeBks;
    p.PointsOnCredit = State.PointsOnCredit;
    p.RentBeforeDisc = State.RentBeforeDisc;
    p.DepositToCash = State.DepositToCash;
    p.DepositToDebt = State.DepositToDebt;
    return p;
}

void Frm_user_bk::Order_BK()
{
    CMDBut[3]->setEnabled(false);
    // No queued code may reach the cart while it is posted.
    Timer2->stop();
    QCoreApplication::processEvents();

    const Checkout::Panel panel = checkoutPanel();
    auto refuse = [this](const PostingResult &r) {
        if (r.reason == Checkout::DepositDemanded) {
            Msg::show(r.message, Msg::Information, QStringLiteral("押金"));
            Txt[28]->setFocus();
        } else if (r.failed()) {
            Msg::show(r.message, Msg::Critical, QStringLiteral("租書確定"));
        } else {
            Msg::show(r.message);
        }
        CMDBut[3]->setEnabled(true);
    };
    if (const PostingResult checked = Checkout::check(panel); !checked) {
        refuse(checked);
        return;
    }
    // An empty cart is told before the receipt question and before a serial is drawn.
    QString error;
    const std::optional<qint64> lines = Checkout::cartLineCount(&error);
    if (!lines) {
        refuse(PostingResult::failure(QStringLiteral("租書確定失敗!! 無法讀取刷入的書籍.\n原因：") + error));
        return;
    }
    if (*lines == 0) {
        refuse(PostingResult::refusal(QStringLiteral("尚未租借書籍,不需〔確定租書〕"), Checkout::EmptyCart));
        return;
    }

    const Checkout::Outcome out = Checkout::post(panel, receiptWanted());
    if (!out.result) {
        refuse(out.result);
        return;
    }
    State.ReadInReturnNow = 0;
    QCoreApplication::processEvents();
    // A printer failure was shown; the rental stands.
    if (!out.receipt.isEmpty())
        (void)PrinterMod::printReceipt(out.receipt, currentReceiptStation(), PrinterMod::ReceiptKind::Rental);

    // Reservations changed with the posting.
    ListRecallBks();
    if (RentalStatusWindow *status = RentalStatusWindow::open())
        status->showRentalStatus(Checkout::statusFigures(panel));
    QCoreApplication::processEvents();
    CMDBut_Click(CounterModes::Cancel);
}
