/*
 * Gives back a member's pledged object and deposit by two separate routes. CaBut_Click clears the
 * pledge at once and leaves the window open, while SaveReturn posts the pledge text together with
 * the refund and closes. Both work from m_account, run the posting under PostingWait and, once it
 * succeeds, send the changed balances to the counter's panel. The pledge words in List1 arrive on
 * their own, apart from the member lookup.
 */
#include "counter/Frm_user_Hobj.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/CounterMemberPanel.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_Hobj);

Frm_user_Hobj::Frm_user_Hobj() : MemberAccountPrompt(7)
{
    setWindowTitle(QStringLiteral("會員 抵押物品  |  押金  退還"));
    CMDBut[0]->setCaption(QStringLiteral("Esc 取消"));
    Txt[0] = MemberLookupPrompt::Txt;
    auto *row = new QHBoxLayout;
    auto *grid = new QGridLayout;
    const char *labels[] = {"會員卡號", "會員類別", "會員姓名", "抵押物品", "退押金額", "原押金額"};
    // Box i takes labels[i - 1], so box 5, the refund, is labels[4]; it is the editable one and is
    // marked in red.
    for (int i = 1; i <= 6; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(i != 5);
        Txt[size_t(i)]->setStyleSheet(i == 5 ? QStringLiteral("color: red;") : QStringLiteral("background: #ffffe0;"));
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i - 1]), this), i - 1, 0);
        grid->addWidget(Txt[size_t(i)], i - 1, 1);
    }
    CaBut = new GlossButton(QStringLiteral("已退還"), this);
    CaBut->setMinimumSize(70, 26);
    grid->addWidget(CaBut, 3, 2);
    connect(CaBut, &GlossButton::Click, this, &Frm_user_Hobj::CaBut_Click);
    SaveBut = new GlossButton(QStringLiteral("確定退還抵押物品 (或) 押金"), this);
    SaveBut->setMinimumSize(220, 32);
    connect(SaveBut, &GlossButton::Click, this, &Frm_user_Hobj::SaveReturn);
    grid->addWidget(SaveBut, 6, 1, 1, 2);
    row->addLayout(grid, 1);
    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("抵押物品列表"), this));
    List1 = new QListWidget(this);
    List1->setMinimumWidth(130);
    list->addWidget(List1, 1);
    row->addLayout(list);
    // A click changes the text of box 4 and stores nothing; SaveReturn later posts whatever that
    // box holds.
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Txt[4]->setText(item->text()); });
    static_cast<QVBoxLayout *>(layout())->insertLayout(2, row);
    publicMod::setTabOrder({Cmba, Txt[0], Txt[5]});
    // Must come after List1 is created, since the load clears the list straight away.
    LoadPledgeList();
    resize(520, 330);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_Hobj::LoadPledgeList()
{
    // Asked off the screen's thread: the window shows at once, the list when read.
    List1->clear();
    AccountPostings::askPledgeWords(this, [this](const QStringList &words, const QString &error) {
        // Cleared again on arrival, so that two overlapping requests leave one set of words
        // instead of two.
        List1->clear();
        List1->addItems(words);
        if (!error.isEmpty())
            showResult(PostingResult::failure(error), QStringLiteral("無法讀取抵押物品!!\n"));
    });
}

void Frm_user_Hobj::clearAccount()
{
    // Box 0 is left alone, so the key that was typed survives the clearing.
    for (int i = 1; i <= 6; ++i)
        Txt[size_t(i)]->clear();
}

void Frm_user_Hobj::showAccount(const AccountPostings::Account &a)
{
    Txt[1]->setText(a.card);
    Txt[2]->setText(a.memberClass);
    Txt[3]->setText(a.name);
    Txt[4]->setText(a.pledge);
    // The refund starts at 0, so a save with nothing typed gives no money back. With a deposit of
    // 500 and 200 typed, 300 remains.
    Txt[5]->setText(QStringLiteral("0"));
    // A deposit that is null shows as an empty box, not as 0; SaveReturn passes the same flag on
    // so the posting can tell the two apart.
    Txt[6]->setText(a.depositNull ? QString() : a.deposit.text());
}

void Frm_user_Hobj::CaBut_Click()
{
    const QString card = m_account ? m_account->card : QString();
    PostingResult cleared;
    PostingWait::runHeld(this, QStringLiteral("押物存檔"), [&] { cleared = AccountPostings::clearPledge(card); });
    if (!cleared) {
        showResult(cleared, QStringLiteral("寫入失敗!!\n"));
        return;
    }
    // The box and m_account take the new word after the posting has succeeded, so a failure leaves
    // both showing the old pledge.
    Txt[4]->setText(QStringLiteral("無"));
    m_account->pledge = Txt[4]->text();
    // The deposit is not set here, because this route changes the pledge alone.
    MemberBalances b;
    b.card = card;
    b.pledge = Txt[4]->text();
    CounterLink::showBalances(b);
}

void Frm_user_Hobj::SaveReturn()
{
    if (choosing())
        return;
    AccountPostings::DepositReturn r;
    if (m_account) {
        r.card = m_account->card;
        r.memberClass = m_account->memberClass;
        // This is the deposit as last read, not the text of box 6. It goes with the request, and a
        // ChangedMeanwhile answer leads to the reread below.
        r.shownDeposit = m_account->deposit;
        r.depositNull = m_account->depositNull;
    }
    r.pledge = Txt[4]->text();
    r.typed = Txt[5]->text();
    r.staff = StaffSession.StaffName;
    // Off the screen's thread, while a box counts the seconds.
    AccountPostings::Posted done;
    PostingWait::runHeld(this, QStringLiteral("退押金存檔"), [&] { done = AccountPostings::returnDeposit(r); });
    if (!done.result) {
        showResult(done.result, QStringLiteral("退還失敗!!\n"));
        // The deposit moved at another station: the boxes show it as it is now.
        if (done.result.reason == AccountPostings::ChangedMeanwhile)
            rereadAccount();
        // The window stays open, so the operator can correct the refund and save again.
        return;
    }
    // Both balances are sent because one save can change both; the deposit is the figure the
    // posting returned, not one worked out here.
    MemberBalances b;
    b.card = r.card;
    b.pledge = r.pledge;
    b.deposit = done.after;
    CounterLink::showBalances(b);
    cancel();
}
