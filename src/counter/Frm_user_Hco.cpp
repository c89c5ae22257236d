/*
 * Takes a member's payment against arrears and passes the new balance to the counter's panel. The
 * inherited lookup drives the boxes through showAccount and clearAccount, and m_account holds the
 * account in hand. PayArrears posts the typed amount with AccountPostings::repay; a failure keeps
 * the window and its boxes as they are, a success closes it.
 */
#include "counter/Frm_user_Hco.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/CounterMemberPanel.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_Hco);

Frm_user_Hco::Frm_user_Hco() : MemberAccountPrompt(3)
{
    setWindowTitle(QStringLiteral("會員租欠還金"));
    CMDBut[0]->setCaption(QStringLiteral("Esc 取消"));
    // Box 0 is the base prompt's own key box. This class's Txt array hides the base member of that
    // name, hence the qualified access.
    Txt[0] = MemberLookupPrompt::Txt;
    auto *grid = new QGridLayout;
    const char *labels[] = {"會員卡號", "會員類別", "會員姓名", "租欠金額", "清付金額"};
    // Labels run one behind the boxes: box 5 takes labels[4], sits in grid row 4 and is the one
    // that can be edited.
    for (int i = 1; i <= 5; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(i < 5);
        if (i < 5)
            Txt[size_t(i)]->setStyleSheet(QStringLiteral("background: #ffffe0;"));
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i - 1]), this), i - 1, 0);
        grid->addWidget(Txt[size_t(i)], i - 1, 1);
    }
    Txt[5]->setStyleSheet(QStringLiteral("color: red;"));
    PayBut = new GlossButton(QStringLiteral("確定清付金額"), this);
    PayBut->setMinimumSize(130, 32);
    connect(PayBut, &GlossButton::Click, this, &Frm_user_Hco::PayArrears);
    grid->addWidget(PayBut, 5, 1);
    Label1[0] = new QLabel(QStringLiteral("若租欠金額為負,請重新登入系統"), this);
    Label1[0]->setStyleSheet(QStringLiteral("color: blue;"));
    grid->addWidget(Label1[0], 6, 0, 1, 2);
    // The base constructor must already have set a QVBoxLayout, as the cast is unchecked; index 2
    // puts the grid after its first two items.
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, grid);
    publicMod::setTabOrder({Cmba, Txt[0], Txt[5]});
    resize(420, 330);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_Hco::clearAccount()
{
    for (int i = 1; i <= 5; ++i)
        Txt[size_t(i)]->clear();
}

void Frm_user_Hco::showAccount(const AccountPostings::Account &a)
{
    Txt[1]->setText(a.card);
    Txt[2]->setText(a.memberClass);
    Txt[3]->setText(a.name);
    Txt[4]->setText(a.debt.text());
    // The whole debt is offered as the payment and selected: for a debt of 300 both boxes show
    // 300, and typing 100 replaces the second.
    Txt[5]->setText(a.debt.text());
    Txt[5]->setFocus();
    Txt[5]->selectAll();
}

void Frm_user_Hco::PayArrears()
{
    if (choosing())
        return;
    // Everything the posting needs is copied to locals first, because the work below runs on
    // another thread and must not touch the widgets.
    const QString card = m_account ? m_account->card : QString();
    const QString typed = Txt[5]->text();
    const Money shownDebt = m_account ? m_account->debt : Money();
    const QString staff = StaffSession.StaffName;
    // Off the screen's thread, while a box counts the seconds.
    AccountPostings::Posted paid;
    PostingWait::runHeld(this, QStringLiteral("還金存檔"),
                         [&] { paid = AccountPostings::repay(card, typed, shownDebt, staff); });
    if (!paid.result) {
        showResult(paid.result, QStringLiteral("還金失敗!!\n"));
        return;
    }
    // Card and debt are the fields set here; pledge and deposit stay at their defaults, since a
    // repayment does not change them.
    MemberBalances b;
    b.card = card;
    b.debt = paid.after;
    CounterLink::showBalances(b);
    cancel();
}
