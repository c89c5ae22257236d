/*
 * Starts a booth's session: who uses it, how the time is sold and for how many people. readBooth
 * fetches what the booth's tariff allows and loadBooth disables the choices it rules out.
 * Txt_Enter looks a member up and leaves the result in m_card and VipFound, which change together.
 * Cmdstart_Click gathers the options and that member into one request, and on success copies the
 * started session into the booth record before it confirms.
 */
#include "booths/Frm_chs_start.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterPrompts.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

#include <optional>

REGISTER_WINDOW(Frm_chs_start);

using namespace BoothSessions;

namespace {
// The order is shared: MemberLabels, the places table in the constructor and the values in
// showMember all use the same index, so a change here has to be made in each of them.
const char *const kBoothMemberCaptions[8] = {"卡號：", "姓名：", "身份證：", "電話：", "手機：", "地址：", "性別：", "類別："};
}

// Builds the member part and the sale part, then sets the starting choices: member use and timed
// sale.
Frm_chs_start::Frm_chs_start() : BoothDialog(QStringLiteral("計時"), QStringLiteral("開始"))
{
    auto *use = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("使用方式"), GradP1);
    Opta[0] = new QRadioButton(QStringLiteral("會員"), GradP1);
    Opta[1] = new QRadioButton(QStringLiteral("一般"), GradP1);
    CaButclear = new GlossButton(QStringLiteral("清除會員"), GradP1);
    CaButclear->setMinimumSize(90, 28);
    use->addWidget(Label1);
    use->addWidget(Opta[0]);
    use->addWidget(Opta[1]);
    use->addStretch();
    use->addWidget(CaButclear);
    body()->addLayout(use);

    auto *key = new QHBoxLayout;
    Label2 = new QLabel(QStringLiteral("輸入會員"), GradP1);
    Txt = new QLineEdit(GradP1);
    Txt->setMinimumWidth(160);
    Label12 = new QLabel(QStringLiteral("(卡號.姓名.身份證.電話.手機)"), GradP1);
    key->addWidget(Label2);
    key->addWidget(Txt, 1);
    key->addWidget(Label12);
    body()->addLayout(key);

    auto *member = new QGridLayout;
    member->setHorizontalSpacing(12);
    for (int i = 0; i < 8; ++i) {
        MemberLabels[size_t(i)] = new QLabel(QString::fromUtf8(kBoothMemberCaptions[i]), GradP1);
        MemberLabels[size_t(i)]->setMinimumWidth(200);
    }
    // 卡號 姓名 / 身份證 電話 / 手機 性別 / 類別; 地址 on a row of its own.
    const int places[8][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {4, 0}, {2, 1}, {3, 0}};
    // Index 5, the address, spans both columns; the others take one.
    for (int i = 0; i < 8; ++i)
        member->addWidget(MemberLabels[size_t(i)], places[i][0], places[i][1], 1, i == 5 ? 2 : 1);
    body()->addLayout(member);

    Label9 = new QLabel(QStringLiteral("消費方式"), GradP1);
    body()->addWidget(Label9);
    auto *sale = new QGridLayout;
    Optb[0] = new QRadioButton(QStringLiteral("計時"), GradP1);
    Optb[1] = new QRadioButton(QStringLiteral("包時"), GradP1);
    Optb[2] = new QRadioButton(QStringLiteral("過夜"), GradP1);
    CmbHour = new QComboBox(GradP1);
    CmbPepo = new QComboBox(GradP1);
    // Both boxes are filled from 1 upwards without gaps, so a value is its index plus one.
    // people() and Cmdstart_Click count on this.
    for (int h = 1; h <= kMaxPackageHours; ++h)
        CmbHour->addItem(QString::number(h));
    for (int p = 1; p <= kMaxPeople; ++p)
        CmbPepo->addItem(QString::number(p));
    // The start mode is 計時, and hours matter for 包時 alone; Optb_Click enables the box.
    CmbHour->setEnabled(false);
    const char *const captions[4] = {"消費人數", "時數", "費用", "元"};
    for (int i = 0; i < 4; ++i)
        Label10[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), GradP1);
    Txtoverday = new QLineEdit(QStringLiteral("0"), GradP1);
    Txtoverco = new QLineEdit(QStringLiteral("0"), GradP1);
    Txtoverhms = new QLineEdit(GradP1);
    // These show the overnight tariff and are not for typing; LoadOvernightTariff fills them.
    for (QLineEdit *box : {Txtoverday, Txtoverco, Txtoverhms}) {
        box->setReadOnly(true);
        box->setMaximumWidth(90);
    }
    Lablock = new QLabel(QStringLiteral("非強制"), GradP1);
    sale->addWidget(Optb[0], 0, 0);
    sale->addWidget(Optb[1], 0, 1);
    sale->addWidget(CmbHour, 0, 2);
    sale->addWidget(Label10[0], 0, 3, Qt::AlignRight);
    sale->addWidget(CmbPepo, 0, 4);
    sale->addWidget(Optb[2], 1, 0);
    sale->addWidget(Label10[1], 1, 1, Qt::AlignRight);
    sale->addWidget(Txtoverday, 1, 2);
    sale->addWidget(Label10[2], 1, 3, Qt::AlignRight);
    auto *fee = new QHBoxLayout;
    fee->addWidget(Txtoverco);
    fee->addWidget(Label10[3]);
    sale->addLayout(fee, 1, 4);
    sale->addWidget(Lablock, 2, 1, Qt::AlignRight);
    sale->addWidget(Txtoverhms, 2, 2);
    sale->setColumnStretch(5, 1);
    body()->addLayout(sale);

    // Two sets of options in one panel: each its own group.
    auto *useGroup = new QButtonGroup(this);
    // Radio buttons under one parent exclude each other by default, so without the groups picking
    // 包時 would uncheck 會員.
    for (QRadioButton *o : Opta)
        useGroup->addButton(o);
    auto *sold = new QButtonGroup(this);
    for (QRadioButton *o : Optb)
        sold->addButton(o);
    Opta[0]->setChecked(true);
    Optb[0]->setChecked(true);
    // clicked comes from the operator and not from setChecked, so the starting choices above run
    // no handler.
    for (int i = 0; i < 2; ++i)
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    for (int i = 0; i < 3; ++i)
        connect(Optb[size_t(i)], &QRadioButton::clicked, this, [this, i] { Optb_Click(i); });
    // activated fires on the operator's choice, even when the same count is picked again, and not
    // when code sets the index.
    connect(CmbPepo, &QComboBox::activated, this, [this] { CmbPepo_Click(); });
    connect(Txt, &QLineEdit::returnPressed, this, [this] { Txt_Enter(); });
    connect(CaButclear, &GlossButton::Click, this, [this] { CaButclear_Click(); });
    publicMod::setTabOrder({Opta[0], Opta[1], Txt, CaButclear, Optb[0], Optb[1], CmbHour, CmbPepo, Optb[2], Cmdstart,
                            Cmdend});
    place(QSize(560, 420));
}

// The tariff is looked up for the date of now; the answer waits in m_opening for loadBooth.
void Frm_chs_start::readBooth(const BoothDlgRecord &booth, const QDateTime &now)
{
    m_opening = open(booth.SysId, now.date());
}

void Frm_chs_start::loadBooth()
{
    const Opening &opening = m_opening;
    // Without a tariff the session cannot be started, so the confirm button goes dead but the
    // dialog stays open. With one that has no package sale, 包時 alone is disabled.
    if (!opening.tariffFound) {
        showNotice(opening.refusal, Msg::Information);
        Cmdstart->setEnabled(false);
    } else if (!opening.packageAllowed) {
        Optb[1]->setEnabled(false);
    }
    Txt->setFocus();
}

// The count comes from the position in the list: index 0 is one person, index 3 is four.
qint64 Frm_chs_start::people() const { return CmbPepo->currentIndex() + 1; }

// General use empties and locks the key box. A member already found stays in m_card; the request
// carries the kind of use separately in memberUse.
void Frm_chs_start::Opta_Click(int index)
{
    const bool member = index == 0;
    if (!member)
        Txt->clear();
    Txt->setEnabled(member);
    if (member)
        Txt->setFocus();
}

void Frm_chs_start::Optb_Click(int index)
{
    CmbHour->setEnabled(index == 1);
    if (index == 1)
        CmbHour->setFocus();
    // The overnight tariff depends on the number of people, so it is read when 過夜 is picked and
    // again in CmbPepo_Click when the count changes.
    if (index == 2)
        LoadOvernightTariff();
}

// The other two modes show no tariff here, so a new count needs no reading for them.
void Frm_chs_start::CmbPepo_Click()
{
    if (Optb[2]->isChecked())
        LoadOvernightTariff();
}

void Frm_chs_start::LoadOvernightTariff()
{
    std::optional<Overnight> o;
    // Read from the combo box before the work goes to offScreen.
    const qint64 count = people();
    offScreen(QStringLiteral("包廂資料讀取"), [&] { o = overnightTariff(count); });
    // No tariff for this count: the boxes keep what they showed. Cmdstart_Click does not read
    // them; it sends the mode and the count.
    if (!o) {
        showNotice(overnightMissingMessage(CmbPepo->currentText()), Msg::Information);
        return;
    }
    Txtoverday->setText(o->hours);
    Txtoverco->setText(o->fee);
    Txtoverhms->setText(o->time);
    Lablock->setText(enforcedCaption(o->enforced));
}

// Resets the labels to their bare captions and leaves m_card and VipFound alone, so callers set
// those themselves.
void Frm_chs_start::clearMember()
{
    for (int i = 0; i < 8; ++i)
        MemberLabels[size_t(i)]->setText(QString::fromUtf8(kBoothMemberCaptions[i]));
}

// Puts the member on screen and marks it as the one to start with. Reached from a single match or
// from the chooser's answer.
void Frm_chs_start::showMember(const Member &m)
{
    const QString values[8] = {m.card, m.name, m.idNumber, m.phone, m.mobile, m.address, m.sex, m.memberClass};
    for (int i = 0; i < 8; ++i)
        MemberLabels[size_t(i)]->setText(QString::fromUtf8(kBoothMemberCaptions[i]) + values[i]);
    m_card = m.card;
    VipFound = true;
}

// A key that memberKey reduces to nothing is ignored, and the member shown stays. Otherwise the
// old member is taken off the screen first, and the outcome is one of three: none found, one
// shown, or several offered for choice.
void Frm_chs_start::Txt_Enter()
{
    const QString key = memberKey(Txt->text());
    if (key.isEmpty())
        return;
    clearMember();
    Txt->clear();
    Txt->setFocus();
    // Keys typed while the member is looked up wait, and land in the box
    // after it (the next member's key, a scan).
    std::optional<TypeAhead::Hold> typed(std::in_place, Txt);
    QList<Member> members;
    offScreen(QStringLiteral("會員查詢"), [&] { members = findMembers(key); });
    if (members.isEmpty()) {
        // The labels are already blank; the card goes too, or the session would start on the
        // member found before.
        m_card.clear();
        VipFound = false;
        showNotice(memberMissingMessage(key), Msg::Information);
        return;
    }
    if (members.size() == 1) {
        showMember(members.first());
        return;
    }
    // Several members match: the operator picks one.
    m_card.clear();
    // Stays false until the chooser answers, so closing it without a pick leaves no member.
    VipFound = false;
    QWidget *window = WindowRegistry::window(QStringLiteral("Frm_user_rkey"));
    auto *chooser = dynamic_cast<CounterMemberChooser *>(window);
    // The cast gives null both for a window that is not there and for one of another type, so one
    // test covers both.
    if (!chooser) {
        publicMod::notAvailable(QStringLiteral("會員重複"), this);
        return;
    }
    const QList<CounterMemberChooser::Candidate> listed = CounterMemberChooser::candidatesOf(members, key);
    typed.reset();  // what is typed now is the chooser's
    window->setWindowModality(Qt::ApplicationModal);  // above this modal dialog
    // The answer may come after this dialog is gone; the guarded pointer then reads null and the
    // callback does nothing.
    QPointer<Frm_chs_start> self(this);
    chooser->chooseAmong(QStringLiteral("卡號.姓名.身份證.電話.手機"), key, listed,
                         [self, members](std::optional<qint64> rowId) {
                             if (!self || !rowId)
                                 return;
                             // members is the callback's own copy, as the local list ends with
                             // this method. The pick comes back as a row id, so two members of the
                             // same name are still told apart.
                             for (const Member &m : members)
                                 if (m.rowId == *rowId)
                                     self->showMember(m);
                         });
}

void Frm_chs_start::CaButclear_Click()
{
    clearMember();
    m_card.clear();
    VipFound = false;
}

// Builds the request from the widgets before the work goes to offScreen. start() fills started,
// which is used only after a success.
void Frm_chs_start::Cmdstart_Click()
{
    StartRequest request;
    request.memberUse = Opta[0]->isChecked();
    // Sent empty when no member was found; the refusal for that comes back as NoMember.
    request.card = VipFound ? m_card : QString();
    // Timed is what remains when neither 包時 nor 過夜 is checked.
    request.mode = Optb[1]->isChecked() ? Mode::Package : Optb[2]->isChecked() ? Mode::Overnight : Mode::Timed;
    // Filled in whatever the mode, since the box keeps its index while disabled; index 0 gives 1
    // hour.
    request.packageHours = CmbHour->currentIndex() + 1;
    request.people = people();
    UserCHSMod::BoothSession started;
    PostingResult r;
    const qint64 serial = booth().SysId;
    const QDateTime now = Clock::now();
    offScreen(QStringLiteral("包廂開始存檔"), [&] { r = BoothSessions::start(serial, request, now, &started); });
    // The booth is no longer free, so trying again here is pointless: the operator is told and the
    // dialog ends through Cmdend_Click.
    if (r.refused() && r.reason == NotFree) {
        showNotice(r.message, Msg::Information);
        Cmdend_Click();
        return;
    }
    // Other refusals keep the dialog open with the choices as they are. A missing member also puts
    // the focus back in the key box.
    if (!landed(r, r.reason == OvernightHoursNotNumeric ? Msg::Critical : Msg::Information)) {
        if (r.reason == NoMember)
            Txt->setFocus();
        return;
    }
    // The record takes the values start() returned, not those on screen, and is complete before
    // confirmed() is called.
    booth().EndTime = started.deadline;
    booth().Mode = started.mode;
    booth().RemindMin = int(started.remindMinutes);
    booth().People = int(started.people);
    confirmed();
}
