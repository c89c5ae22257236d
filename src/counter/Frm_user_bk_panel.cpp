// The counter's member panel: its boxes, the key kinds and the key-box
// keeper (Timer1), the warning colours (Timer3, Timer4) with the hand-over of
// a member key from the day history, and the buttons beside the panel.

#include "counter/Frm_user_bk.h"

#include "counter/Frm_user_addday.h"

#include "ui/MenuBoxes.h"
#include "books/WordLists.h"
#include "controls/GlossButton.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterButtons.h"
#include "counter/PanelAlerts.h"
#include "ui/EventHook.h"
#include "ui/SelectOnFocus.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <utility>
#include <QVBoxLayout>

namespace {
// The key box of each key kind (Optuser 0..5).
constexpr std::array<int, 6> kKeyBox{1, 9, 6, 7, 8, 2};
// Indexes into Txt for the birthday, phone, mobile, ID number and address boxes. MaskVipFields
// hides through this list and clearMemberPanel unhides through it, so a box added here is handled
// by both. The remarks box, 12, is not in it: Txt_GotFocus and Txt_LostFocus mask that one on
// their own.
constexpr std::array<int, 5> kMaskedBoxes{6, 7, 8, 9, 11};
// The boxes the operator types a figure into: the F9 deposit.
constexpr std::array<int, 1> kFigureBoxes{28};

QString colourSheet(unsigned rgb)
{
    // The zero padding to six hex digits matters: 0x00ff00 must come out as #00ff00, while an
    // unpadded "ff00" would not name the same colour.
    return QStringLiteral("background-color: #%1;").arg(rgb, 6, 16, QLatin1Char('0'));
}
}  // namespace

// Creates the member boxes of Txt; the other Txt boxes, the cart totals, come from buildCartPage.
// The boxes must exist before the later loops set widths, read-only flags and event hooks on them,
// so the grid is filled first.
QWidget *Frm_user_bk::buildMemberPanel()
{
    auto *panel = new QWidget(this);
    GradPanel5 = panel;
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    auto *keys = new QHBoxLayout;
    static const std::array<const char *, 6> kinds{"卡號", "證號", "生日", "電話", "手機", "姓名"};
    for (int i = 0; i < 6; ++i) {
        Optuser[size_t(i)] = new QRadioButton(QString::fromUtf8(kinds[size_t(i)]), panel);
        Optuser[size_t(i)]->setAutoFillBackground(true);
        keys->addWidget(Optuser[size_t(i)]);
        // The clicked signal comes from the operator, not from setChecked in code. Timer1_Timer
        // does the actual switch, unlocking and focusing the box of the newly ticked kind, so
        // nothing moves here unless rent-out mode is on (-1).
        connect(Optuser[size_t(i)], &QRadioButton::clicked, this, [this] {
            if (Session.State.Modes.ModeRentOut == -1)
                Timer1->start();
        });
    }
    keys->addStretch(1);
    auto button = [&](const QString &caption) {
        auto *b = new GlossButton(caption, panel);
        b->setMinimumSize(64, 24);
        keys->addWidget(b);
        return b;
    };
    CandButHome = button(CounterButtons::homeButton().caption);
    Cmdshop = button(CounterButtons::preOrderButton().caption);
    Cmdshoplog = button(CounterButtons::preOrderListButton().caption);
    Cmdvipco = button(CounterButtons::arrearsButton().caption);
    CsecvipBut = button(CounterButtons::secondaryCardButton().caption);
    Cmdfeed = new GlossButton(QStringLiteral("使用回饋金"), panel);
    Cmdfeed->setMinimumSize(88, 24);
    connect(CandButHome, &GlossButton::Click, this, &Frm_user_bk::CandButHome_Click);
    connect(Cmdshop, &GlossButton::Click, this, &Frm_user_bk::Cmdshop_Click);
    connect(Cmdshoplog, &GlossButton::Click, this, &Frm_user_bk::Cmdshoplog_Click);
    connect(Cmdvipco, &GlossButton::Click, this, &Frm_user_bk::Cmdvipco_Click);
    connect(CsecvipBut, &GlossButton::Click, this, &Frm_user_bk::CsecvipBut_Click);
    connect(Cmdfeed, &GlossButton::Click, this, &Frm_user_bk::Cmdfeed_Click);
    CmdBk = new GlossButton(QStringLiteral("累加變價"), panel);
    CmdBk->setMinimumSize(88, 24);
    connect(CmdBk, &GlossButton::Click, this, [this] { Frm_user_addday::openFromCounter(this); });
    Cmdfeed->setEnabled(false);
    // The arrears editor is for staff allowed to change arrears.
    Cmdvipco->setEnabled(CounterButtons::allowed(CounterButtons::arrearsButton(), StaffSession));
    outer->addLayout(keys);

    // The boxes, eight label-and-box pairs a row.
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);
    // box is an index into Txt, with two special values: -1 is a place already covered by the wide
    // box before it, and -2 is the pledge list Combo1. A span of 2 lets a box run over the next
    // pair's columns.
    struct Slot {
        int box;
        const char *label;
        int span;
    };
    static const std::array<std::array<Slot, 8>, 4> rows{{
        {{{0, "類別", 1}, {1, "卡號", 1}, {2, "姓名", 1}, {6, "生日", 1}, {7, "電話", 1}, {8, "手機", 1},
          {9, "證號", 1}, {5, "性別", 1}}},
        {{{3, "保密", 1}, {4, "密碼", 1}, {10, "信箱", 1}, {11, "地址", 2}, {-1, "", 0}, {18, "租書況", 1},
          {17, "抵押物", 1}, {-2, "F8押物", 1}}},
        {{{13, "租次數", 1}, {14, "總消費", 1}, {15, "逾次數", 1}, {31, "逾書數", 1}, {32, "逾金點", 1},
          {16, "租欠金", 1}, {26, "原押金", 1}, {27, "租折數", 1}}},
        {{{19, "點數餘", 1}, {20, "書數餘", 1}, {21, "截止日", 1}, {33, "回饋金", 1}, {35, "購訂金", 1},
          {36, "購點數", 1}, {28, "F9押金", 1}, {12, "備註", 1}}},
    }};
    // Slot c owns grid columns 2c (label) and 2c + 1 (box). The address in slot 3 has its label in
    // column 6 and its box over columns 7 to 9, which uses up slot 4's columns 8 and 9; that is
    // why slot 4 must be -1.
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < 8; ++c) {
            const Slot &s = rows[size_t(r)][size_t(c)];
            if (s.box == -1)
                continue;
            grid->addWidget(new QLabel(QString::fromUtf8(s.label), panel), r, c * 2);
            QWidget *box = nullptr;
            if (s.box == -2) {
                Combo1 = new QComboBox(panel);
                Combo1->setEnabled(false);
                // activated fires on the operator's choice only, so refilling the list in
                // showPledgeList does not overwrite the pledge text in box 17.
                connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
                box = Combo1;
            } else {
                auto *line = new QLineEdit(panel);
                Txt[size_t(s.box)] = line;
                box = line;
            }
            box->setMinimumWidth(40);
            grid->addWidget(box, r, c * 2 + 1, 1, s.span == 2 ? 3 : 1);
        }
    }
    // The boxes of a fixed length are never narrower than their whole text:
    // a day, a phone and a mobile number, an ID number.
    static const std::array<std::pair<int, const char *>, 5> kWholeText{
        {{6, "0000000"}, {7, "00-00000000"}, {8, "0000000000"}, {9, "A000000000"}, {21, "0000-00-00"}}};
    // Replaces the minimum of 40 set in the grid loop, so it has to run after it. The width is
    // measured in the box's own font, with 12 pixels added around the text.
    for (const auto &[index, sample] : kWholeText) {
        QLineEdit *box = Txt[size_t(index)];
        box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 12);
    }
    // Card, phone, mobile and ID numbers need the wider boxes.
    static constexpr std::array<int, 8> kStretch{2, 3, 2, 2, 3, 3, 3, 2};
    // Only the box columns get a stretch; the label columns stay at 0 and keep their natural
    // width. Slot 1, the card number, gives column 3 a share of 3.
    for (int c = 0; c < 8; ++c)
        grid->setColumnStretch(c * 2 + 1, kStretch[size_t(c)]);
    outer->addLayout(grid);

    // The joined fee plan, and the secondary card in use (kept, not shown).
    auto *plan = new QHBoxLayout;
    plan->addWidget(new QLabel(QStringLiteral("方案"), panel));
    for (size_t i = 0; i < Txtv.size(); ++i) {
        Txtv[i] = new QLineEdit(panel);
        Txtv[i]->setReadOnly(true);
        Txtv[i]->setMaximumWidth(64);
        plan->addWidget(Txtv[i]);
    }
    plan->addStretch(1);
    plan->addWidget(CmdBk);
    plan->addWidget(Cmdfeed);
    outer->addLayout(plan);
    // These are children of the panel but in no layout, so without hide() they would appear on top
    // of it in its corner.
    for (auto &b : TxtvipB) {
        b = new QLineEdit(panel);
        b->hide();
    }

    Txt[4]->setEchoMode(QLineEdit::Password);
    Txt[28]->setReadOnly(true);
    // The key boxes are left out because setKeyBoxesLocked and Timer1_Timer switch them between
    // locked and open. Box 28 is locked just above and opened by Txt_GotFocus.
    for (int i : {0, 3, 4, 5, 13, 14, 15, 16, 18, 19, 20, 21, 26, 27, 31, 32, 33, 35, 36})
        Txt[size_t(i)]->setReadOnly(true);
    for (int i = 0; i < int(Txt.size()); ++i) {
        QLineEdit *box = Txt[size_t(i)];
        // The indexes named here are the totals boxes of the cart page. They get none of these
        // hooks, whether or not that page has been built by now.
        if (!box || i == 22 || i == 23 || i == 24 || i == 25 || i == 29 || i == 30 || i == 34)
            continue;
        EventHook::on(box, QEvent::FocusIn, [this, box, i](QEvent *e) {
            // A box the operator types a figure into is selected whole: a figure
            // typed after F9 replaces the "0" the box held, never follows it.
            if (std::find(kFigureBoxes.begin(), kFigureBoxes.end(), i) != kFigureBoxes.end())
                SelectOnFocus::selectWhole(box, e);
            Txt_GotFocus(i);
            return false;
        }, this);
        EventHook::on(box, QEvent::FocusOut, [this, i](QEvent *) { Txt_LostFocus(i); return false; }, this);
        // textChanged also fires when code writes a box, so Txt_Change runs for resets and loaded
        // values as well as for typing. setText clears the modified flag, which is how a written
        // value is told from typed keys.
        connect(box, &QLineEdit::textChanged, this, [this, box, i] {
            // A value written into a box shows from its first character; keys
            // given back to it while another box has the focus (typed there
            // while the screen stood) stay in the order typed.
            if (!box->hasFocus() && !box->isModified())
                box->setCursorPosition(0);
            Txt_Change(i);
        });
    }
    for (int box : kKeyBox)
        publicMod::MakeCodeBox(Txt[size_t(box)]);
    return panel;
}

// Returns 0, the card number, when no kind is ticked, so the result can index kKeyBox without a
// check.
int Frm_user_bk::keyKind() const
{
    for (int i = 0; i < 6; ++i)
        if (Optuser[size_t(i)]->isChecked())
            return i;
    return 0;
}

// Sets all six key boxes alike. While Timer1 runs, its next tick sets them again and leaves only
// the ticked kind's box open.
void Frm_user_bk::setKeyBoxesLocked(bool locked)
{
    for (int box : kKeyBox)
        Txt[size_t(box)]->setReadOnly(locked);
}

// Brings the panel back to the state with no member. The session is cleared first, because writing
// "0" into box 28 further down can fire Txt_Change, which hands that figure to Session; it then
// arrives after the old member is gone.
void Frm_user_bk::clearMemberPanel()
{
    Session.clearMember();
    ReturningMember = {};
    CsecvipBut->setEnabled(false);
    for (QLineEdit *b : TxtvipB)
        b->clear();
    setKeyBoxesLocked(false);
    for (int i = 0; i <= 21; ++i)
        Txt[size_t(i)]->clear();
    TxtBar->clear();
    Combo1->clear();
    Combo1->setEnabled(false);
    Label1[26]->setText(QStringLiteral("書數："));
    Label1[27]->setText(QStringLiteral("租金："));
    for (int i = 22; i <= 25; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    Txt[26]->clear();
    Txt[27]->clear();
    Txt[28]->setText(QStringLiteral("0"));
    Txt[28]->setReadOnly(true);
    Txt[12]->setStyleSheet(QString());
    Txt[12]->setReadOnly(true);
    Txt[12]->setToolTip(QString());
    // The label of each of these boxes sits two places higher: box 29 goes with Label1[31] and box
    // 30 with Label1[32]. The loop must follow the reset of box 28, since that reset can make
    // Txt_Change write a balance into a visible box 29; the "0" set here replaces it.
    for (int i : {29, 30}) {
        Label1[size_t(i + 2)]->hide();
        Txt[size_t(i)]->hide();
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    }
    Txt[31]->setText(QStringLiteral("0"));
    Txt[32]->setText(QStringLiteral("0"));
    Txt[36]->clear();
    for (QLineEdit *b : Txtv)
        b->clear();
    Txt[33]->setText(QStringLiteral("0"));
    Cmdfeed->setEnabled(false);
    Label1[45]->setText(QStringLiteral("折金："));
    Txt[34]->setText(QStringLiteral("0"));
    Txt[35]->setText(QStringLiteral("0"));
    // The privacy masks go with the member.
    for (int i : kMaskedBoxes)
        Txt[size_t(i)]->setEchoMode(QLineEdit::Normal);
}

// With the menu's 隱私 box ticked the member's birthday, phones, ID number
// and address show as "*" until the panel is cleared for the next member.
void Frm_user_bk::MaskVipFields()
{
    // The cast gives null when the menu window is not registered or does not offer MenuBoxes; the
    // fields then stay readable and the focus stays where it was.
    const auto *menu = dynamic_cast<const MenuBoxes *>(WindowRegistry::find(QStringLiteral("Frm_menu")));
    if (!menu || !menu->privacyOn())
        return;
    // Only the display changes: text() still returns the real values, so code that reads these
    // boxes is unaffected.
    for (int i : kMaskedBoxes)
        Txt[size_t(i)]->setEchoMode(QLineEdit::Password);
    TxtBar->setFocus();
}

// Fills the class and card boxes from constants, without a lookup. All six key kinds turn light
// orange, so none is marked as the active one. CandButHome_Click later recognises this reader by
// the class text and card.
void Frm_user_bk::walkInReader()
{
    Session.signInWalkIn();
    Txt[36]->clear();
    Txt[0]->setText(CounterModes::kWalkInClass);
    Txt[1]->setText(kWalkInCard);
    Txt[27]->setText(QStringLiteral("100"));
    for (QRadioButton *o : Optuser)
        o->setStyleSheet(colourSheet(PanelAlerts::kLightOrange));
}

// Each tick enforces the ticked key kind again. With kind 3, the phone, Txt[7] is open, its button
// is yellow and the other five key boxes are read-only. It also pulls the focus back, so the timer
// must be stopped before the operator can work in another box; Txt_LostFocus does that.
void Frm_user_bk::Timer1_Timer()
{
    Label3[4]->setText(QStringLiteral("預約書籍量：0本"));
    Label3[3]->setText(QStringLiteral("找到書籍量：0本"));
    const int kind = keyKind();
    for (int i = 0; i < 6; ++i) {
        QLineEdit *box = Txt[size_t(kKeyBox[size_t(i)])];
        const bool ticked = i == kind;
        box->setReadOnly(!ticked);
        Optuser[size_t(i)]->setStyleSheet(colourSheet(ticked ? PanelAlerts::kYellow : PanelAlerts::kLightOrange));
        // No focus is taken while the form is disabled, and a box that already has it is left
        // alone, so its focus handler does not run on every tick.
        if (ticked && isEnabled() && !box->hasFocus())
            box->setFocus();
    }
}

// Timer3 and Timer4 paint the same boxes and differ only in the number passed to
// PanelAlerts::colour. The timer that fired last decides the colour shown. The text is read afresh
// each time, so a changed value is judged at the next tick.
void Frm_user_bk::paintAlerts(int timer)
{
    for (int box : PanelAlerts::kFields)
        Txt[size_t(box)]->setStyleSheet(colourSheet(PanelAlerts::colour(box, Txt[size_t(box)]->text(), timer)));
}

void Frm_user_bk::Timer3_Timer()
{
    paintAlerts(3);
}

// Starts a new rental turn with a key brought from elsewhere. The key is written last because a
// mode change can clear the panel and would wipe it. It goes to the box of whichever kind is
// ticked after the two mode changes.
void Frm_user_bk::takeMemberKey(const QString &key)
{
    CMDBut_Click(CounterModes::Cancel);
    CMDBut_Click(CounterModes::RentOut);
    Txt[size_t(kKeyBox[size_t(keyKind())])]->setText(key);
}

// Like takeMemberKey, but the value is known to be a card number, so it goes to box 1 whatever
// kind was ticked.
void Frm_user_bk::takeMemberCard(const QString &card)
{
    CMDBut_Click(CounterModes::Cancel);
    CMDBut_Click(CounterModes::RentOut);
    focusCardBox();
    Txt[1]->setText(card);
}

void Frm_user_bk::Timer4_Timer()
{
    paintAlerts(4);
}

void Frm_user_bk::Txt_GotFocus(int Index)
{
    // The deposit box opens only in mode 1 with a card signed in; clearMemberPanel locks it again
    // for the next member.
    if (Index == 28 && State.ScanMode == 1 && !signedInCard().isEmpty())
        Txt[28]->setReadOnly(false);
    // 20 characters still count as fitting and 21 turn the box red. The same test runs when the
    // box is left, so the colour follows what was typed in between.
    if (Index == 1)
        Txt[1]->setStyleSheet(Txt[1]->text().size() > 20 ? colourSheet(PanelAlerts::kRed) : QString());
    const bool keyBox = std::find(kKeyBox.begin(), kKeyBox.end(), Index) != kKeyBox.end();
    if (State.BookingLookup == -1 && keyBox)
        Timer1->start();
    // A cancelled prompt gives no value and a wrong password fails the match; both leave the
    // remarks masked. A correct one changes only the echo mode, not whether the box is read-only.
    if (Index == 12 && ShopSettings.vipmask == 1) {
        const std::optional<QString> typed = InputBox::askSecret(
            QStringLiteral("請輸入查看密碼\r\n當解除後,{游標}請停留在{備註欄位}上即可編輯\r\n{游標}離開{備註欄位}將自動遮罩"),
            QStringLiteral("查看備註資料"));
        if (typed && StaffSession.passwordMatches(*typed))
            Txt[12]->setEchoMode(QLineEdit::Normal);
    }
}

void Frm_user_bk::Txt_LostFocus(int Index)
{
    if (Index == 1)
        Txt[1]->setStyleSheet(Txt[1]->text().size() > 20 ? colourSheet(PanelAlerts::kRed) : QString());
    // Without the stop, the next tick would pull the focus back into the key box the operator has
    // just left.
    if (std::find(kKeyBox.begin(), kKeyBox.end(), Index) != kKeyBox.end()) {
        Timer1->stop();
        State.DupPending = 0;
    }
    if (Index == 12 && ShopSettings.vipmask == 1)
        Txt[12]->setEchoMode(QLineEdit::Password);
}

void Frm_user_bk::Txt_Change(int Index)
{
    // A deposit payer's balance: what is held plus what is typed now (a minus
    // sign typed still adds).
    if (Index == 28) {
        Session.noteTypedDeposit(Txt[28]->text());
        // isVisibleTo asks about the box relative to this form, so it still counts as shown when
        // the form itself is not on the screen. A hidden box 29 is not refreshed.
        if (Txt[29]->isVisibleTo(this))
            Txt[29]->setText(Session.depositAvailable().text());
    }
}

void Frm_user_bk::Combo1_Click()
{
    Txt[17]->setText(Combo1->currentText());
}

void Frm_user_bk::LoadPledgeList()
{
    showPledgeList(readPledgeList());
}

// Touches no widget; filling Combo1 is left to showPledgeList, so the reading and the display can
// be done at separate moments. A list without rows gives an empty result and so an empty Combo1.
QStringList Frm_user_bk::readPledgeList()
{
    QStringList words;
    Recordset rs = WordLists::readList(QStringLiteral("抵押物品"));
    for (; !rs.isEOF(); rs.MoveNext())
        words << rs.text(QStringLiteral("抵押物品"));
    return words;
}

void Frm_user_bk::showPledgeList(const QStringList &words)
{
    Combo1->clear();
    Combo1->addItems(words);
}

// ---- the buttons beside the panel ------------------------------------------------------

void Frm_user_bk::CandButHome_Click()
{
    // The walk-in reader is turned away before the front window or the focus is changed, so a
    // refusal leaves the counter as it was.
    if (CounterButtons::isWalkInReader(memberClassText(), signedInCard())) {
        Msg::show(CounterButtons::walkInHomeRefusal());
        return;
    }
    MainWindowLink::setFront(0);
    Txt[1]->setFocus();
    openFromCounter(CounterButtons::homeButton());
}

void Frm_user_bk::Cmdshop_Click()
{
    const QString card = lookUpCard();
    // A blank card, or one of spaces only, is answered here without a lookup.
    if (card.trimmed().isEmpty()) {
        Msg::show(CounterButtons::preOrderNeedsMember());
        return;
    }
    QString error;
    // Failed is kept apart from NotFound, so a lookup that broke down shows its own error text
    // instead of telling the clerk that the card does not exist.
    switch (CounterButtons::checkCard(card, &error)) {
    case CounterButtons::CardCheck::Found: openFromCounter(CounterButtons::preOrderButton()); break;
    case CounterButtons::CardCheck::NotFound: Msg::show(CounterButtons::preOrderCardNotFound(card)); break;
    case CounterButtons::CardCheck::Failed: Msg::show(error, Msg::Critical, QStringLiteral("錯誤")); break;
    }
}

void Frm_user_bk::Cmdshoplog_Click()
{
    openFromCounter(CounterButtons::preOrderListButton());
}

void Frm_user_bk::Cmdvipco_Click()
{
    const CounterButtons::Button b = CounterButtons::arrearsButton();
    // buildMemberPanel tests this right only once, to enable the button. The click tests it again
    // against the staff session as it is now, and ends without a message if it is not granted.
    if (!CounterButtons::allowed(b, StaffSession))
        return;
    const QString card = lookUpCard();
    QString error;
    switch (CounterButtons::checkCard(card, &error)) {
    case CounterButtons::CardCheck::Found: openFromCounter(b); break;
    case CounterButtons::CardCheck::NotFound: Msg::show(CounterButtons::arrearsCardNotFound(card)); break;
    case CounterButtons::CardCheck::Failed: Msg::show(error, Msg::Critical, QStringLiteral("錯誤")); break;
    }
}

void Frm_user_bk::CsecvipBut_Click()
{
    openFromCounter(CounterButtons::secondaryCardButton());
}
