/*
 * Records an object and a deposit taken from a member whose card is handed in through setBoxText.
 * That call runs read_findvip, which fills the boxes and keeps the card and class in m_card and
 * m_class. SaveDeposit posts those two members with the pledge and amount from boxes 3 and 4, so
 * the account must have been read first. A refused or failed save leaves the window open; a good
 * one updates the counter's panel and closes.
 */
#include "counter/Frm_user_HobjGo.h"

#include "controls/GlossButton.h"
#include "counter/CounterDialogBar.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/AccountPostings.h"
#include "counter/MemberLookup.h"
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
#include <QListWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_HobjGo);

Frm_user_HobjGo::Frm_user_HobjGo() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("會員 抵押物品  |  押金 "));
    auto *outer = new QVBoxLayout(this);
    Label2 = new QLabel(QStringLiteral("會員抵押物品.押金"), this);
    Label2->setStyleSheet(QStringLiteral("font-weight: bold;"));
    outer->addWidget(Label2);
    auto *row = new QHBoxLayout;
    auto *grid = new QGridLayout;
    const char *labels[] = {"會員卡號", "會員類別", "會員姓名", "抵押物品", "預押金額"};
    // There is no key box here, so boxes and labels share one index from 0; box 4, the amount, is
    // the editable one.
    for (int i = 0; i < 5; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(i != 4);
        Txt[size_t(i)]->setStyleSheet(i == 4 ? QStringLiteral("color: red;") : QStringLiteral("background: #ffffe0;"));
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(Txt[size_t(i)], i, 1);
    }
    Txt[3]->setText(QStringLiteral("無"));
    Txt[4]->setText(QStringLiteral("0"));
    Command1[0] = new GlossButton(QStringLiteral("無"), this);
    Command1[1] = new GlossButton(QStringLiteral("零"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[size_t(i)]->setMinimumSize(40, 24);
        // Button 0 lands in row 3 beside the pledge and button 1 in row 4 beside the amount, the
        // boxes that Command1_Click resets for those indexes.
        grid->addWidget(Command1[size_t(i)], 3 + i, 2);
        connect(Command1[size_t(i)], &GlossButton::Click, this, [this, i] { Command1_Click(i); });
    }
    row->addLayout(grid, 1);
    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("抵押物品列表"), this));
    List1 = new QListWidget(this);
    List1->setMinimumWidth(130);
    list->addWidget(List1, 1);
    row->addLayout(list);
    connect(List1, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { Txt[3]->setText(item->text()); });
    outer->addLayout(row, 1);
    // The bar reports its buttons by index, 0 to save and 1 to cancel, and hands keys to
    // Form_KeyPress.
    CaBut = CounterDialogBar::add(this, outer, QStringLiteral("確定抵押"), QStringLiteral("Esc  取消"),
                                  [this](int i) { CaBut_Click(i); }, [this](int key) { Form_KeyPress(key); });
    publicMod::setTabOrder({Txt[4]});
    // List1 has to exist by now, as the load clears it before asking for the words.
    LoadPledgeList();
    resize(460, 300);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_HobjGo::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    // The amount is the one typed field, so it gets the focus with its content selected, and
    // typing replaces the starting 0 or the deposit that was read.
    Txt[4]->setFocus();
    Txt[4]->selectAll();
}

void Frm_user_HobjGo::setBoxText(int index, const QString &text)
{
    // Other indexes are dropped without a message. Index 0 reads the account within the same call,
    // so the boxes are filled or reset by the time it returns.
    if (index != 0)
        return;
    Txt[0]->setText(text);
    read_findvip();
}

void Frm_user_HobjGo::read_findvip()
{
    const QString card = Txt[0]->text();
    // Off the screen's thread, while a box counts the seconds.
    AccountPostings::Found found;
    // The lambda writes to locals by reference, which works because runHeld returns after the read
    // has ended; the result is used on the next line.
    PostingWait::runHeld(this, QStringLiteral("會員資料讀取"), [&] { found = AccountPostings::accountByCard(card); });
    // Two outcomes fall through to the message: a good result without an account means the card is
    // not on file, a bad result means the read itself failed.
    if (found.result && found.account) {
        const AccountPostings::Account &a = *found.account;
        // These two identify the member for SaveDeposit; the boxes for card and class are display.
        m_card = a.card;
        m_class = a.memberClass;
        Txt[0]->setText(a.card);
        Txt[1]->setText(a.memberClass);
        Txt[2]->setText(a.name);
        Txt[3]->setText(a.pledge);
        Txt[4]->setText(a.deposit.text());
        return;
    }
    // The card can be handed in before the window is shown, so it becomes the message's parent
    // just when it is visible.
    Msg::show(found.result ? MemberLookup::notOnFile(QStringLiteral("卡號"), card)
                           : found.result.message,
              found.result ? Msg::NoIcon : Msg::Critical, QString(), Msg::Ok, isVisible() ? this : nullptr);
    // Dropping the earlier card and class keeps a later save from posting to the member read
    // before. The boxes go back to the constructor's starting values, 無 and 0.
    m_card.clear();
    m_class.clear();
    for (int i = 0; i < 3; ++i)
        Txt[size_t(i)]->clear();
    Txt[3]->setText(QStringLiteral("無"));
    Txt[4]->setText(QStringLiteral("0"));
}

void Frm_user_HobjGo::LoadPledgeList()
{
    // Asked off the screen's thread: the window shows at once, the list when read.
    List1->clear();
    AccountPostings::askPledgeWords(this, [this](const QStringList &words, const QString &error) {
        // Emptied once more before filling, so a second request that overlaps the first cannot
        // double the words.
        List1->clear();
        List1->addItems(words);
        if (!error.isEmpty())
            Msg::show(QStringLiteral("無法讀取抵押物品!!\n") + error, Msg::Critical, QStringLiteral("錯誤"));
    });
}

void Frm_user_HobjGo::Command1_Click(int Index)
{
    // Resets the text of one box; nothing is stored until SaveDeposit. An index other than 0 or 1
    // does nothing.
    if (Index == 0)
        Txt[3]->setText(QStringLiteral("無"));
    else if (Index == 1)
        Txt[4]->setText(QStringLiteral("0"));
}

void Frm_user_HobjGo::CaBut_Click(int Index)
{
    if (Index == 0)
        SaveDeposit();
    else if (Index == 1)
        closeWindow();
}

void Frm_user_HobjGo::Form_KeyPress(int KeyAscii)
{
    // 27 is Esc and takes the cancel button's path; other keys are ignored here.
    if (KeyAscii == 27)
        CaBut_Click(1);
}

void Frm_user_HobjGo::SaveDeposit()
{
    // The fields are filled by position, so their order must follow the struct: card, class,
    // pledge, typed amount, staff, then the card signed in at the counter.
    AccountPostings::Deposit d{m_card, m_class, Txt[3]->text(), Txt[4]->text(), StaffSession.StaffName,
                               CounterLink::signedInCard()};
    // Off the screen's thread, while a box counts the seconds.
    AccountPostings::Posted done;
    PostingWait::runHeld(this, QStringLiteral("押金存檔"), [&] { done = AccountPostings::takeDeposit(d); });
    if (!done.result) {
        // Three kinds of refusal are told apart: a signed-in member or a deposit already held is
        // shown as information, a failure as critical with the write-error prefix, and the rest as
        // a plain message.
        if (done.result.reason == AccountPostings::SignedIn || done.result.reason == AccountPostings::AlreadyHeld)
            Msg::show(done.result.message, Msg::Information, AccountPostings::kSignedInTitle, Msg::Ok, this);
        else
            Msg::show(done.result.failed() ? QStringLiteral("寫入失敗!!\n") + done.result.message : done.result.message,
                      done.result.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // The counter shows another member (this one may not be signed in there);
    // its panel takes the balances only if it shows this card.
    MemberBalances b;
    b.card = m_card;
    b.pledge = d.pledge;
    // The panel gets the deposit the posting returned, not the text typed in box 4.
    b.deposit = done.after;
    CounterLink::showBalances(b);
    closeWindow();
}
