/*
 * Lets the operator pay with rebate money: the boxes are filled from outside through setBoxText,
 * and the typed amount goes to RebatePayment::pay. CMDBut_Click routes the two buttons, 0 to
 * closing and 1 to PayWithRebate. That method adds the card and class from the open counter; a
 * refusal leaves the window open for another try, while success reloads the counter's cart and
 * closes by the cancel path.
 */
#include "counter/Frm_feedbackuse.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "counter/CounterDialogBar.h"
#include "counter/Frm_user_bk.h"
#include "counter/RebatePayment.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_feedbackuse);

Frm_feedbackuse::Frm_feedbackuse() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("使用回饋金支付"));
    auto *outer = new QVBoxLayout(this);
    auto *boxes = new QGridLayout;
    const std::array<const char *, 4> labels{"累積回饋金", "使用回饋金", "已用回饋金", "剩餘回饋金"};
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(QStringLiteral("0"), this);
        Txt[i]->setReadOnly(i != 1);
        boxes->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), int(i), 0);
        boxes->addWidget(Txt[i], int(i), 1);
    }
    outer->addLayout(boxes);
    outer->addWidget(new QLabel(QStringLiteral("使用回饋金後,要取消請在刷書碼欄位輸入 FEEDBACK (ENTER)即可"), this));
    CMDBut = CounterDialogBar::addCancelEnter(this, outer, QStringLiteral("Esc 取消"), [this](int i) { CMDBut_Click(i); });
    publicMod::setTabOrder({Txt[1], CMDBut[1], CMDBut[0]});
    resize(360, 200);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_feedbackuse::setBoxText(int index, const QString &text)
{
    // An index outside 0 to 3 changes nothing. Filling box 1 also takes the focus and selects the
    // text, so the next keystroke replaces the amount.
    if (index >= 0 && index < int(Txt.size()))
        Txt[size_t(index)]->setText(text);
    if (index == 1) {
        Txt[1]->setFocus();
        Txt[1]->selectAll();
    }
}

void Frm_feedbackuse::CMDBut_Click(int Index)
{
    if (Index == 0)
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
    else if (Index == 1)
        PayWithRebate();
}

void Frm_feedbackuse::PayWithRebate()
{
    auto *counter = Frm_user_bk::openCounter();
    RebatePayment::Request r;
    r.typed = Txt[1]->text();
    // The held sum is read back from box 0, so it is the figure on screen; the typed amount goes
    // as raw text and its parsing is left to pay.
    r.held = Money::leading(Txt[0]->text());
    // With no counter open, card and class keep their defaults and pay is still asked.
    if (counter) {
        r.card = counter->signedInCard();
        r.memberClass = counter->Txt[0]->text();
    }
    const PostingResult done = RebatePayment::pay(r);
    if (!done) {
        Msg::show(done.message, done.failed() ? Msg::Critical : Msg::NoIcon,
                  done.failed() ? QStringLiteral("使用回饋金支付") : RebatePayment::refusalTitle(done.reason), Msg::Ok,
                  this);
        Txt[1]->setFocus();
        return;
    }
    if (counter)
        counter->ReloadCart();
    CMDBut_Click(0);
}
