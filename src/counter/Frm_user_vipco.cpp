/*
 * Lets staff lower the overdue fees of the return that the counter is taking. The constructor
 * copies the class, card and fees of that return from the counter into members and read-only
 * boxes, and the save button stays disabled when there is no such return. Saving checks the typed
 * amount, asks for confirmation, posts the cut through AccountPostings, then hands the counter the
 * new balance and fee total before the window closes. A refusal, a "no" or a failed posting leaves
 * the window open with the typed amount in place.
 */
#include "counter/Frm_user_vipco.h"

#include "controls/GlossButton.h"
#include "counter/CounterDialogBar.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AccountPostings.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_vipco);

Frm_user_vipco::Frm_user_vipco() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("調整逾期金"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    const char *labels[] = {"類別", "卡號", "逾期金額", "調整逾金"};
    // The loop index is both grid row and Txt index, so the label order has to match the box
    // order. Boxes 0 to 2 show the return and are read-only; box 3 takes the new total.
    for (int i = 0; i < 4; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(i < 3);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(Txt[size_t(i)], i, 1);
    }
    Txt[3]->setStyleSheet(QStringLiteral("color: red;"));
    outer->addLayout(grid);
    Label2[0] = new QLabel(QStringLiteral("請在還書後\"調整\""), this);
    Label2[1] = new QLabel(QStringLiteral("勿在還書中途調整"), this);
    for (QLabel *l : Label2) {
        l->setStyleSheet(QStringLiteral("color: blue;"));
        outer->addWidget(l);
    }
    CBut = CounterDialogBar::add(this, outer, QStringLiteral("確定調整"), QStringLiteral("Esc 取消 "),
                                 [this](int i) { CBut_Click(i); }, [this](int key) { Form_KeyPress(key); });
    publicMod::setTabOrder({Txt[3]});

    // The return under way, as the counter's engine holds it.
    const CounterMemberPanel *counter = CounterLink::counter();
    const std::optional<CounterReturnFees> fees = counter ? counter->returnFees() : std::nullopt;
    if (fees) {
        m_class = fees->memberClass;
        m_card = fees->card;
        m_fees = fees->fees;
        Txt[0]->setText(m_class);
        Txt[1]->setText(m_card);
        Txt[2]->setText(m_fees.text());
    }
    // m_class, m_card and m_fees are filled just when fees has a value, and save() returns early
    // while this button is disabled, so no cut is built from empty members.
    CBut[0]->setEnabled(fees.has_value());
    resize(320, 240);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_vipco::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    Txt[3]->setFocus();
}

void Frm_user_vipco::CBut_Click(int Index)
{
    if (Index == 0)
        save();
    else if (Index == 1)
        closeWindow();
}

void Frm_user_vipco::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 27)
        CBut_Click(1);
}

void Frm_user_vipco::save()
{
    if (!CBut[0]->isEnabled())
        return;
    AccountPostings::FeeCut cut{m_class, m_card, m_fees, Txt[3]->text(), StaffSession.StaffName};
    if (const QString why = AccountPostings::feeCutRefusal(cut); !why.isEmpty()) {
        Msg::show(why, Msg::Information, AccountPostings::kFeeCutTitle, Msg::Ok, this);
        Txt[3]->setFocus();
        return;
    }
    if (Msg::show(AccountPostings::feeCutQuestion(Txt[3]->text()), Msg::NoIcon, AccountPostings::kFeeCutTitle,
                  Msg::YesNo, this) != Msg::AnsYes)
        return;
    // Off the screen's thread, while a box counts the seconds.
    AccountPostings::Posted done;
    PostingWait::runHeld(this, QStringLiteral("調逾金存檔"), [&] { done = AccountPostings::cutFees(cut); });
    // A result that tests false is either a failure, shown as critical with its own heading, or a
    // refusal, whose message is shown as it is. The counter is not touched in either case.
    if (!done.result) {
        Msg::show(done.result.failed() ? QStringLiteral("調整失敗!!\n") + done.result.message : done.result.message,
                  done.result.failed() ? Msg::Critical : Msg::Information, AccountPostings::kFeeCutTitle, Msg::Ok, this);
        return;
    }
    // The counter is looked up again here instead of being kept from the constructor. A posting
    // with a count of 0 skips this block and just closes the window.
    if (CounterMemberPanel *counter = CounterLink::counter(); counter && done.result.count > 0) {
        MemberBalances b;
        b.card = m_card;
        // The balance after the cut is points for a 點數 member and debt for the other classes, so
        // one field of b is filled.
        if (m_class == QStringLiteral("點數"))
            b.points = done.after;
        else
            b.debt = done.after;
        counter->showBalances(b);
        // The counter gets the typed amount as its new fee total, not the difference: 50 lowered
        // to 30 hands over 30.
        counter->setReturnFees(*Money::parse(Txt[3]->text()));
    }
    closeWindow();
}
