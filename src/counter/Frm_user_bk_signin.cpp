// The member sign-in: Enter in a key box of the member panel looks the member
// up, fills the panel, refuses who may not rent and prepares the counter for
// the scans. What it asks and decides is MemberSignIn; this file moves the
// answers into the boxes and opens the prompts.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterButtons.h"
#include "counter/CounterPrompts.h"
#include "counter/Frm_user_tellbk.h"
#include "counter/MemberSignIn.h"
#include "ui/EventHook.h"
#include "ui/TypeAhead.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

using MemberSignIn::Member;

namespace {
constexpr std::array<int, 6> kKeyBoxes{1, 2, 6, 7, 8, 9};

QWidget *menu()
{
    return WindowRegistry::find(publicMod::kMenuWindow);
}

// A later window that implements one of the counter's prompt interfaces, shown
// as a child of the menu; nullptr while it is not in the build.
template <class Prompt> Prompt *promptWindow(const QString &name)
{
    if (!WindowRegistry::has(name))
        return nullptr;
    auto *prompt = dynamic_cast<Prompt *>(WindowRegistry::window(name));
    if (prompt)
        publicMod::ShowChildForm(menu(), WindowRegistry::window(name));
    return prompt;
}

QString sheet(const char *rgb)
{
    return QStringLiteral("background-color: #%1;").arg(QLatin1String(rgb));
}
}  // namespace

void Frm_user_bk::buildSignInControls()
{
    auto *strip = new QWidget(this);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    Chkvipbkfree = new QCheckBox(QStringLiteral("書類贈送"), strip);
    Chkvipbkfree->setChecked(true);
    ChkVipNsum = new QCheckBox(QStringLiteral("清除逾期金點"), strip);
    Chklasthmbk = new QCheckBox(QStringLiteral("租書,顯近30次還書"), strip);
    Chkpush = new QCheckBox(QStringLiteral("租書,推薦客戶書籍"), strip);
    Optpush[0] = new QRadioButton(QStringLiteral("依作者推薦"), strip);
    Optpush[1] = new QRadioButton(QStringLiteral("依系列推薦"), strip);
    Optpush[0]->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{Chkvipbkfree, ChkVipNsum, Chklasthmbk, Chkpush, Optpush[0],
                                                       Optpush[1]})
        row->addWidget(w);
    row->addStretch(1);
    if (auto *outer = qobject_cast<QVBoxLayout *>(layout()))
        outer->insertWidget(1, strip);
    // The strip reads right after the plan boxes, the last row of the panel.
    publicMod::setTabOrder({Txtv[8], Chkvipbkfree, ChkVipNsum, Chklasthmbk, Chkpush, Optpush[0], Optpush[1]});

    TmpHFGrid = new FlexGrid(this);
    TmpHFGrid->hide();

    // The recommendation bar itself is built with the side panels.

    // Any key typed into a key box of an idle counter starts a take-out rental;
    // Enter in a key box, the remarks or the F9 deposit goes to Txt_KeyDown.
    for (int i : {1, 2, 6, 7, 8, 9, 12, 28}) {
        EventHook::on(Txt[size_t(i)], QEvent::KeyPress, [this, i](QEvent *e) {
            auto *key = static_cast<QKeyEvent *>(e);
            const int code = EventHook::keyCode(key);
            if (code == 13 && !(key->modifiers() & Qt::ShiftModifier)) {
                Txt_KeyDown(i, 13, 0);
                return true;
            }
            if (code != 13 && !key->text().isEmpty() && Session.State.Modes.RentKind == 0 && !inReturnMode()
                && std::find(kKeyBoxes.begin(), kKeyBoxes.end(), i) != kKeyBoxes.end()) {
                // This key and those typed behind it go into the box whole
                // and in order; what the rental's start could not do is said
                // at Enter.
                m_quietCartClear = true;
                CMDBut_Click(CounterModes::RentOut);
                m_quietCartClear = false;
            }
            return false;
        }, this);
    }
    // Installed last, so it sees a key before the deposit box's own Enter.
    TypeAhead::scansNotMoney(Txt[28]);
}

bool Frm_user_bk::inReturnMode() const
{
    return State.ScanMode >= 2 && State.ScanMode <= 4;
}

void Frm_user_bk::Txt_KeyDown(int Index, int KeyCode, int)
{
    if (KeyCode != 13)
        return;
    if (Index == 12)
        return;
    if (Index == 28) {
        TxtBar->setFocus();
        return;
    }
    const MemberSignIn::KeyKind *kind = MemberSignIn::kindOfBox(Index);
    // No other box of the panel starts a sign-in.
    if (!kind)
        return;
    QLineEdit *box = Txt[size_t(Index)];
    // The key as typed, read before anything runs. The sign-in is one turn of
    // the counter: its reads run off the screen's thread, and the keys typed
    // meanwhile are kept and given to the box the sign-in leaves the focus in
    // (the scan box once a member is in), so a book scanned right after the
    // card lands whole in the scan box, never in this one.
    const QString typed = box->text();
    TypeAhead::Hold signingIn(box);
    const auto giveBack = qScopeGuard([&] { signingIn.giveBackTo(QApplication::focusWidget()); });
    if (MemberSignIn::keyIsEmpty(typed)) {
        Msg::show(kind->emptyMessage, Msg::Critical, MemberSignIn::kEmptyTitle);
        WindowRegistry::unload(QStringLiteral("Frm_user_viptemp"));
        return;
    }
    // The reservation page shows the member first; a read that failed is
    // told once there, and the key stays open for another Enter.
    if (State.BookingLookup == -1 && !FindVipByField(Index))
        return;
    // A sign-in keeps a return mode (F5 stays F5: the next scan takes a book
    // back, never into a rental cart); from idle it starts a take-out rental.
    const bool returning = inReturnMode();
    if (Session.State.Modes.RentKind == 0 && !returning)
        CMDBut_Click(CounterModes::RentOut);
    if (Session.State.Modes.RentKind != 1 && !returning)
        return;
    // The cart the first key could not empty: one message if it still
    // cannot, and the key stays in its box for another Enter.
    if (m_cartClearOwed && !ClearCart())
        return;

    resetBeforeLookup();
    box->setReadOnly(true);
    Timer1->stop();
    CounterSession::LookUp found;
    memberRun([&] { found = Session.lookUp(*kind, typed); });
    switch (found.kind) {
    case CounterSession::LookUp::Failed:
        // Out of reach is not "not found"; the key stays, open for another Enter.
        Msg::show(found.message, Msg::Critical, MemberSignIn::kNotFoundTitle);
        box->setReadOnly(false);
        Timer1->start();
        return;
    case CounterSession::LookUp::Choose:
        OpenRkeyChooser(Index);
        return;
    case CounterSession::LookUp::NotFound:
        Msg::show(found.message, Msg::Critical, MemberSignIn::kNotFoundTitle);
        Timer1->start();
        return;
    case CounterSession::LookUp::Found:
        signInMember(found.found);
        return;
    case CounterSession::LookUp::AskPassCode:
        break;
    }
    const Member m = found.found;
    // Nothing of the member is shown before the pass code is answered right.
    Timer2->stop();
    CounterPassCodePrompt *prompt = promptWindow<CounterPassCodePrompt>(QStringLiteral("Frm_user_pw"));
    if (!prompt) {
        CMDBut_Click(CounterModes::Cancel);
        return;
    }
    QPointer<Frm_user_bk> self(this);
    prompt->askPassCode(m.card, [self, m](bool right) {
        if (!self)
            return;
        if (right)
            self->signInMember(m);
        else
            self->CMDBut_Click(CounterModes::Cancel);
    });
}

void Frm_user_bk::resetBeforeLookup()
{
    State.BksOut = State.NewBksOut = State.AgeBarred = 0;
    State.DepositToCash = State.DepositToDebt = 0;
    State.PointsOnCredit = 0;
    State.RepeatAllowAll = 0;
    State.StoredCard.clear();
    State.MemberNumber = 0;
    CsecvipBut->setEnabled(false);
    for (QLineEdit *b : TxtvipB)
        b->clear();
}

void Frm_user_bk::OpenRkeyChooser(int Index)
{
    if (State.DupPending != -1)
        return;
    CounterMemberChooser *chooser = promptWindow<CounterMemberChooser>(QStringLiteral("Frm_user_rkey"));
    State.DupPending = 0;
    if (!chooser)
        return;
    QPointer<Frm_user_bk> self(this);
    chooser->chooseMember(State.SearchField, State.SearchValue, Index, [self](int box, const QString &key) {
        if (!self)
            return;
        if (box == 1)
            self->Optuser[0]->setChecked(true);
        self->Txt[size_t(box)]->setText(key);
        self->Txt_KeyDown(box, 13, 0);
    });
}

void Frm_user_bk::signInMember(const Member &m)
{
    // The keys typed while the sign-in reads (a book scanned right behind the
    // card, or behind the pass code) go to the box it leaves the focus in.
    TypeAhead::Hold signingIn(TxtBar);
    const auto giveBack = qScopeGuard([&] { signingIn.giveBackTo(QApplication::focusWidget()); });
    // The session reads the member once; the panel shows it.
    CounterAnswer signedIn;
    memberRun([&] { signedIn = Session.signIn(m); });
    signedIn = showAnswer(std::move(signedIn));
    if (signedIn.cartChanged)
        ReloadCart();
    if (signedIn.result.failed())
        return;
    const CounterMember &member = Session.Member;
    for (auto it = m.boxes.begin(); it != m.boxes.end(); ++it)
        Txt[size_t(it.key())]->setText(it.value());
    Txt[27]->setText(member.ratePct);
    Cmdfeed->setEnabled(m.rebate);
    if (State.BookingLookup != -1) {
        Timer1->stop();
        setKeyBoxesLocked(true);
    }
    Session.MemberKeys = m.keys;
    MaskVipFields();

    // A deposit payer's balance box.
    Label1[31]->setVisible(member.depositPayer);
    Txt[29]->setVisible(member.depositPayer);
    if (member.depositPayer)
        Txt[29]->setText(member.depositBalance.text());

    // A points member's free books.
    if (member.is(MemberClass::Points) && Chkvipbkfree->isChecked() && State.FreeBksLeft > 0)
        State.UseFreeBks = Msg::show(MemberSignIn::freeBooksQuestion(State.FreeCats, State.FreeBksLeft), Msg::NoIcon,
                                     MemberSignIn::kFreeBooksTitle, Msg::YesNo)
                                   == Msg::AnsYes
                               ? QStringLiteral("Y")
                               : QStringLiteral("N");

    // The past overdue totals (the session wrote the visit log).
    Txt[31]->setText(QStringLiteral("0"));
    Txt[32]->setText(QStringLiteral("0"));
    if (!member.is(MemberClass::WalkIn)) {
        if (const auto &past = Session.Figures.pastOverdue) {
            Txt[31]->setText(past->books);
            Txt[32]->setText(ChkVipNsum->isChecked() ? QStringLiteral("0") : past->fees);
        }
    }
    read_vip_shopamt();

    if (!applyChecks(m))
        return;
    showRentalContext(m);

    // The returned books for the repeat check, and the remark box for a note of the day.
    if (!member.is(MemberClass::WalkIn)) {
        MemberSignIn::ReturnedBooksList returned;
        memberRun([&] { returned = MemberSignIn::returnedBooks(m.card, Session.Figures); });
        if (returned.ok)
            TmpHFGrid->setData(returned.headers, returned.rows);
        Txt[12]->setStyleSheet(sheet("ffffc0"));
        Txt[12]->setReadOnly(false);
        Txt[12]->setToolTip(QStringLiteral("租書狀態-可輸入即時備註"));
    }
    // The last-returns note: the window lists the member's last return days itself.
    if (Chklasthmbk->isChecked()
        && (member.is(MemberClass::ZeroRent) || member.is(MemberClass::Points))
        && Session.Figures.lastReturn.isValid()) {
        if (auto *note = qobject_cast<Frm_user_tellbk *>(WindowRegistry::window(QStringLiteral("Frm_user_tellbk")))) {
            Timer2->stop();
            note->showMember(m.card, m.kind, Session.Figures.lastReturn);
            publicMod::ShowChildForm(menu(), note);
        }
    }
    showRecommendations(m.card);
    closeSignIn(m);
    feedNextCustomer();
}

bool Frm_user_bk::applyChecks(const Member &m)
{
    using MemberSignIn::Refusal;
    MemberSignIn::Checks c;
    const QDate today = Clock::today();
    memberRun([&] {
        c = MemberSignIn::check(m, m.boxes.value(18), m.boxes.value(1), ShopSettings.bkco, today, Session.PointsRead,
                                Session.SignInRows);
    });
    Session.setBalances(c);
    if (!c.pledges.isEmpty()) {
        Combo1->setEnabled(true);
        Combo1->clear();
        Combo1->addItems(c.pledges);
        Combo1->setCurrentText(c.pledgeText);
    }
    // The panel shows this member's own figures: a box this member has no
    // figure for is emptied, never left with the member signed in before.
    if (c.points) {
        Txt[19]->setText(*c.points);
        Label1[32]->show();
        Txt[30]->show();
        Txt[30]->setText(*c.points);
    } else {
        Txt[19]->clear();
        Label1[32]->hide();
        Txt[30]->hide();
        Txt[30]->setText(QStringLiteral("0"));
    }
    if (c.lastPurchasePoints)
        Txt[36]->setText(*c.lastPurchasePoints);
    else
        Txt[36]->clear();
    if (c.monthBooks) {
        Txt[20]->setText(*c.monthBooks);
        Txt[21]->setText(*c.monthEnd);
    } else {
        Txt[20]->clear();
        Txt[21]->clear();
    }
    if (c.refusal == Refusal::None || c.refusal == Refusal::PlanExpired)
        for (size_t i = 0; i < Txtv.size(); ++i)
            Txtv[i]->setText(Session.Member.plan[i]);

    if (c.refusal != Refusal::None) {
        Msg::show(c.message);
        // A monthly member not yet opened stays in the panel, the keeper back on.
        if (c.refusal == Refusal::MonthlyNotOpened)
            Timer1->start();
        else
            CMDBut_Click(CounterModes::Cancel);
        return false;
    }
    if (c.feederOn)
        Timer2->start();
    if (c.feederOff)
        Timer2->stop();
    if (c.openPointsPurchase) {
        // The purchase window works beside the rest of the sign-in.
        MemberHandovers::open(QStringLiteral("Frm_user_vipadd"), pointsPurchaseHandover(),
                              CounterButtons::toolbar().at(0).caption);  // 點數續點
    }
    return true;
}

void Frm_user_bk::showRentalContext(const Member &m)
{
    TxtBar->setFocus();
    const bool points = Session.Member.is(MemberClass::Points);
    Label1[26]->setText(QStringLiteral("書數："));
    Label1[27]->setText(points ? QStringLiteral("扣點：") : QStringLiteral("租金："));
    Label1[45]->setText(points ? QStringLiteral("折點：") : QStringLiteral("折金："));

    MemberSignIn::RentalContext rc;
    const bool walkIn = Session.Member.is(MemberClass::WalkIn);
    const QDate today = Clock::today();
    memberRun([&] { rc = MemberSignIn::rentalContext(m.card, walkIn, Session.Figures, today); });
    State.AddRulesOn = rc.addRulesOn;
    State.NewBksOut = rc.newBksOut;
    State.BksOut = rc.bksOut;
    State.CouponAToday = rc.couponAToday;
    State.VoucherUsed = rc.voucherUsed;
    State.DiscountNoticeShown = 0;
    State.TopUpAsked = 0;

    QList<QVariantList> rows;
    for (const MemberSignIn::OpenLine &line : rc.lines)
        rows << line.cells;
    HFGrid->setData(MemberSignIn::openLineHeaders(), rows);
    for (int i = 1; i <= int(rc.lines.size()); ++i) {
        const MemberSignIn::OpenLine &line = rc.lines.at(i - 1);
        HFGrid->setTextMatrix(i, 0, QString::number(i));
        if (line.codeMark)
            HFGrid->cell(i, 2)->setBackground(QColor(0xC0, 0xFF, 0xFF));
        if (line.newMark)
            HFGrid->cell(i, 2)->setBackground(QColor(0xFF, 0xC0, 0xC0));
        if (line.overdue) {
            HFGrid->cell(i, 7)->setForeground(QColor(0xFF, 0, 0));
            HFGrid->cell(i, 7)->setBackground(QColor(0xFF, 0xFF, 0));
        }
    }
    for (int c = 11; c <= 14; ++c)
        HFGrid->setColWidth(c, 0);
    ModeView.todayBks = QStringLiteral("今租%1本").arg(rc.todayOut);
    Cmdtodaybks->setText(ModeView.todayBks);
    Txt[24]->setText(QString::number(rc.books));
    Txt[25]->setText(rc.overdueTotal.text());
    ModeView.label30 = points ? QStringLiteral("扣點：") : QStringLiteral("扣金：");
    Label1[30]->setText(ModeView.label30);
}

void Frm_user_bk::closeSignIn(const Member &m)
{
    const QDate today = Clock::today();
    if (ShopSettings.viplkbk > 0) {
        if (const auto alert = MemberSignIn::absenceAlert(
                ShopSettings.viplkbk, MemberSignIn::daysSince(Session.Figures.lastRental, today)))
            Msg::show(*alert, Msg::Information, QStringLiteral("提示"));
    }
    const CounterMember &member = Session.Member;
    if (member.birthday.size() > 4 && MemberSignIn::birthdayToday(member.birthday, today))
        Msg::show(MemberSignIn::memberBirthdayGreeting(m.boxes.value(1), m.boxes.value(2), member.birthday));
    MemberSignIn::SecondaryCards cards;
    memberRun([&] { cards = MemberSignIn::secondaryCards(m.number, today, Session.SignInRows); });
    CsecvipBut->setEnabled(cards.any);
    if (!cards.any)
        for (QLineEdit *b : TxtvipB)
            b->clear();
    if (!cards.greeting.isEmpty())
        Msg::show(cards.greeting);
    ShowVipBookings();
    // The reading-profile strip shows the member signed in.
    if (ProfileStripLink *strip = ProfileStripLink::find())
        strip->showMember(member.card, member.name);
    TxtBar->setFocus();
    TxtBar->setStyleSheet(sheet("ffff00"));
}

bool Frm_user_bk::FindVipByField(int Index)
{
    const MemberSignIn::KeyKind *kind = MemberSignIn::kindOfBox(Index);
    // The class the labels follow: the member record just read, else the member already shown.
    QString memberClass = memberClassText();
    if (kind) {
        QLineEdit *box = Txt[size_t(Index)];
        const QString typed = box->text();
        box->setReadOnly(true);
        Timer1->stop();
        // The member, the overdue totals, the pledge words and the balances are
        // read off the screen's thread; the boxes are filled after.
        struct Read {
            bool failed = false;  // the member could not be read: failure is why
            QString failure;
            std::optional<Member> member;
            std::optional<MemberSignIn::PastOverdue> past;
            QStringList pledges;
            std::optional<Money> points;
            std::optional<MemberSignIn::MonthlyAllowance> month;
        } read;
        memberRun([&] {
            Recordset rs = MemberSignIn::exactMembers(*kind, typed);
            if (!rs.ok()) {
                read.failed = true;
                read.failure = rs.error();
                return;
            }
            if (rs.isEOF())
                return;
            const Member m = MemberSignIn::readMember(rs);
            rs.close();
            read.member = m;
            if (m.kind != CounterModes::kWalkInClass)
                read.past = MemberSignIn::pastOverdue(m.card);
            read.pledges = readPledgeList();
            if (m.kind == QStringLiteral("點數"))
                read.points = MemberSignIn::pointsBalance(m.card);
            else if (m.kind == QStringLiteral("包月"))
                read.month = MemberSignIn::monthlyAllowance(m.card);
        });
        if (read.failed) {
            // Out of reach is not "not on file".
            Msg::show(read.failure, Msg::Critical, MemberSignIn::kNotFoundTitle);
            box->setReadOnly(false);
            Timer1->start();
            return false;
        }
        if (!read.member) {
            Msg::show(kind->notFoundText + typed);
            Timer1->start();
        } else {
            const Member &m = *read.member;
            memberClass = m.kind;
            // The member shown, as its record was read: the reservation page acts for it.
            ReturningMember = {m.card, m.kind};
            for (int i : {0, 1, 2, 9, 11, 12, 3, 4, 5, 10, 6, 7, 8, 13, 14, 15, 16, 17, 18})
                Txt[size_t(i)]->setText(m.boxes.value(i));
            Txt[31]->setText(QStringLiteral("0"));
            Txt[32]->setText(QStringLiteral("0"));
            if (read.past) {
                Txt[31]->setText(read.past->books);
                Txt[32]->setText(read.past->fees);
            }
            Combo1->setEnabled(true);
            showPledgeList(read.pledges);
            // Only this member's own figures: the one shown before leaves none behind.
            for (int i : {19, 20, 21})
                Txt[size_t(i)]->clear();
            if (read.points)
                Txt[19]->setText(read.points->text());
            if (read.month) {
                Txt[20]->setText(QString::number(read.month->books));
                Txt[21]->setText(read.month->endText);
            }
        }
    }
    const bool points = memberClass == QStringLiteral("點數");
    Label1[26]->setText(QStringLiteral("書數："));
    Label1[27]->setText(points ? QStringLiteral("扣點：") : QStringLiteral("租金："));
    Label1[45]->setText(points ? QStringLiteral("折點：") : QStringLiteral("折金："));
    return true;
}

void Frm_user_bk::read_vip_shopamt()
{
    const QString card = signedInCard();
    QString deposits;
    memberRun([&] { deposits = MemberSignIn::preOrderDeposits(card); });
    Txt[35]->setText(deposits);
}

qint64 Frm_user_bk::DaysSinceLastRental(const QString &card) const
{
    return MemberSignIn::daysSinceLastRental(card, Clock::today());
}

MemberHandover Frm_user_bk::pointsPurchaseHandover() const
{
    MemberHandover h;
    h.card = Session.Member.card;
    h.topUp = TopUpKind::Points;
    h.opener = 3;
    return h;
}

void Frm_user_bk::viptoremvip(const QString &card)
{
    Txt[1]->setText(card);
    Txt_KeyDown(1, 13, 0);
}
