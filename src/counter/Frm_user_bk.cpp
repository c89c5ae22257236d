#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Records.h"
#include "counter/HolderCard.h"
#include "counter/LocalBookSearch.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/MainWindowLink.h"
#include "ui/TypeAhead.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

REGISTER_WINDOW(Frm_user_bk);

namespace {

double twoDecimals(double v)
{
    return std::round(v * 100.0) / 100.0;
}

QTimer *makeTimer(QObject *parent, int ms, bool running)
{
    auto *t = new QTimer(parent);
    t->setInterval(ms);
    if (running)
        t->start();
    return t;
}
}  // namespace

Frm_user_bk::Frm_user_bk() : ShopWindow(nullptr, Qt::Window | Qt::FramelessWindowHint)
{
    setWindowTitle(QStringLiteral("租書系統"));
    // The counter fills the free area, each time it is shown and whenever the
    // menu strip below it settles or moves.
    WindowPlacement::keepFilling(this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(3);
    outer->addWidget(buildMemberPanel());
    outer->addWidget(buildToolbar());
    BKTab = new QTabWidget(this);
    BKTab->addTab(buildCartPage(), QStringLiteral("租書系統"));
    buildSidePages();
    buildSignInControls();
    outer->addWidget(BKTab, 1);
    connect(BKTab, &QTabWidget::currentChanged, this, [this](int page) { BKTab_Click(page); });

    Timer1 = makeTimer(this, 400, false);
    Timer2 = makeTimer(this, 300, false);
    Timer3 = makeTimer(this, 500, true);
    Timer4 = makeTimer(this, 750, true);
    Timer5 = makeTimer(this, 300, false);
    connect(Timer1, &QTimer::timeout, this, &Frm_user_bk::Timer1_Timer);
    connect(Timer3, &QTimer::timeout, this, &Frm_user_bk::Timer3_Timer);
    connect(Timer4, &QTimer::timeout, this, &Frm_user_bk::Timer4_Timer);
    connect(Timer2, &QTimer::timeout, this, &Frm_user_bk::Timer2_Timer);
    connect(Timer5, &QTimer::timeout, this, &Frm_user_bk::Timer5_Timer);

    // The counter sees each key first: Esc closes the set-book panel, then
    // goes on to the box that has the focus. A character the counter gets
    // with no box to type in focused (a button clicked last, none at all) is
    // the scan box's, the focus with it: the idle counter always listens.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && gfFBut)
            gfFBut_Click();
        if (!takesText(target) && TypeAhead::isCodeCharacter(key) && TxtBar->isVisible() && TxtBar->isEnabled()) {
            focusScanBox();
            TxtBar->insert(key->text());
            return true;
        }
        return false;
    });

    ModeView = CounterModes::designView();
    applyModeView();
    Form_Load();
}

Frm_user_bk::~Frm_user_bk()
{
    Form_Unload();
}

Frm_user_bk *Frm_user_bk::openCounter()
{
    return WindowRegistry::find<Frm_user_bk>(QStringLiteral("Frm_user_bk"));
}

void Frm_user_bk::Form_Load()
{
    // The design is 1024 x 768; the layouts stretch the controls, the cart's
    // fonts follow the width.
    const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->geometry();
    State.ScaleX = twoDecimals(screen.width() / 1024.0);
    State.ScaleY = twoDecimals(screen.height() / 768.0);
    QFont gridFont = HFGrid->font();
    gridFont.setPointSizeF(gridFont.pointSizeF() * State.ScaleX);
    HFGrid->setFont(gridFont);
    hookCartGridKeys();

    State.ScanMode = 0;
    // Nobody is signed in at a counter that opens: a row an earlier counter
    // of this station left (closed or killed with a member) goes.
    (void)CounterSession::clearSignedIn(StationSuffix());
    publicMod::ImeOff(TxtBar);
    DTPicker3->setDate(Clock::today());
    WindowRegistry::unload(QStringLiteral("Frm_login"));
    // The menu's load runs the start-of-day jobs before the counter goes on.
    if (QWidget *menu = WindowRegistry::window(publicMod::kMenuWindow))
        menu->show();
    Combo3->setCurrentIndex(0);
    Combvip->setCurrentText(QStringLiteral("姓名"));
    FillReportList();
    LoadReportClasses();
    Cmbdirbk->setCurrentText(QStringLiteral("書名"));
    State.SetRentOn = 0;
    for (int i : {29, 30}) {
        Label1[size_t(i + 2)]->hide();
        Txt[size_t(i)]->hide();
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    }
    Txt[28]->setText(QStringLiteral("0"));
    State.DepositPct = ShopSettings.DepositRate;
    if (MainWindowLink *main = MainWindowLink::find())
        main->setWatchingBookings(true);
    ChkBE->setChecked(true);
    BKTab->setCurrentIndex(0);
    SetupBookingLists();
    Timer1->stop();
    setKeyBoxesLocked(false);
    Optuser[0]->setChecked(true);
    CmbES->setCurrentIndex(1);
    DTPES->setDate(Clock::today());
    SetupTrackLists();
    State.HotKeyOk = HotKeyMod::RegisterHotKeys(this, this);
    LoadFavReports();
    ListRecallBks();
    // 累加天數 is ticked while there are cumulative rules.
    SetAddDaysCheck();
    if (ShopSettings.vipmask == 1)
        Txt[12]->setEchoMode(QLineEdit::Password);
    Combo1->setCurrentText(QString());
    CsecvipBut->setEnabled(false);
    loadSidePanels();
}

void Frm_user_bk::Form_Activate()
{
    MainWindowLink::setFront(0);
    // The reservation notice, closing, leaves its "繼續提示" box in the main window's watch.
    if (const MainWindowLink *main = MainWindowLink::find())
        ChkBE->setChecked(main->watchingBookings());
}

void Frm_user_bk::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    HotKeyMod::UnregisterHotKeys();
    State.HotKeyOk.fill(false);
}

void Frm_user_bk::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    fillFreeArea();
    if (!focusWidget())
        TxtBar->setFocus();
}

void Frm_user_bk::fillFreeArea()
{
    WindowPlacement::fill(this);
}

void Frm_user_bk::changeEvent(QEvent *event)
{
    ShopWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    // Back at the counter (a window closed, the counter enabled again, the
    // login gone) with the focus nowhere: the cursor goes to the scan box.
    if ((event->type() == QEvent::ActivationChange || event->type() == QEvent::EnabledChange) && isActiveWindow()
        && isEnabled())
        listenIfIdle();
}

void Frm_user_bk::listenIfIdle()
{
    const QWidget *focus = focusWidget();
    if (!focus || !focus->isVisible() || !focus->isEnabled() || !takesText(focus))
        focusScanBox();
}

bool Frm_user_bk::takesText(const QWidget *w) const
{
    if (!w || w == this || !w->isEnabled() || !w->isVisible())
        return false;
    if (const auto *line = qobject_cast<const QLineEdit *>(w))
        return !line->isReadOnly();
    // Buttons, labels and the page tabs take no character; the boxes, lists
    // and grids that do keep what is typed at them.
    return !qobject_cast<const GlossButton *>(w) && !qobject_cast<const QAbstractButton *>(w)
           && !qobject_cast<const QLabel *>(w) && !qobject_cast<const QTabBar *>(w)
           && !qobject_cast<const QTabWidget *>(w);
}


void Frm_user_bk::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void Frm_user_bk::BKTab_Click(int page)
{
    switch (page) {
    case 0:
        State.BookingLookup = 0;
        ListRecallBks();
        break;
    case 1:
        State.BookingLookup = -1;
        Timer1->start();
        LView2->clear();
        Frame4->setEnabled(false);
        Label3[4]->setText(LocalBookSearch::tickedCaption(0));
        ListBookings(1);
        break;
    case 2: {
        for (QLineEdit *box : {Text4, Text1, Text3, TxtFvip})
            box->clear();
        const QStringList bare = HolderCard::bareTrackingLabels();
        for (int i = 1; i <= 10; ++i)
            Label6[size_t(i)]->setText(bare.at(i - 1));
        break;
    }
    case 3:
        Text2->setFocus();
        break;
    case 5:
        // The booths as they stand now (a booth renamed or taken meanwhile).
        Cmdchs_Click(0);
        break;
    default:
        break;
    }
    // The recommendation bar comes back on page 0 only when a sign-in filled it.
    if (page == 0) {
        if (slidebar1->property("Tag").toString() == QStringLiteral("1"))
            slidebar1->show();
    } else {
        slidebar1->hide();
    }
}

// ---- the hot keys' view of the counter ------------------------------------------

bool Frm_user_bk::counterEnabled() const
{
    return isEnabled();
}

void Frm_user_bk::showPage(int page)
{
    BKTab->setCurrentIndex(page);
}

QString Frm_user_bk::memberClassText() const
{
    // The class the session read at the sign-in, else the returns' holder as
    // its record was read; never the box, which the operator may have edited.
    return Session.Member.signedIn() ? Session.Member.className() : ReturningMember.memberClass;
}

QString Frm_user_bk::cardText() const
{
    return signedInCard();
}

bool Frm_user_bk::feederRunning() const
{
    return Timer2->isActive();
}

void Frm_user_bk::focusDepositBox()
{
    Txt[28]->setFocus();
}

void Frm_user_bk::focusCardBox()
{
    // F10 takes a card whatever key the last sign-in was made with: the card
    // kind is ticked and its box open, so no key goes to another key box.
    Optuser[0]->setChecked(true);
    Txt[1]->setReadOnly(false);
    Txt[1]->setFocus();
    Txt[1]->selectAll();
}

void Frm_user_bk::focusScanBox()
{
    TxtBar->setFocus();
    publicMod::ImeOff(TxtBar);
}

int Frm_user_bk::pledgeCount() const
{
    return Combo1->count();
}

void Frm_user_bk::focusPledgeList()
{
    Combo1->setFocus();
}

// ---- what other windows ask of the counter -----------------------------------------

void Frm_user_bk::setTxtBarText(const QString &code)
{
    TxtBar->setText(code);
}

QString Frm_user_bk::memberPanelText(int index) const
{
    return index >= 0 && index < int(Txt.size()) ? Txt[size_t(index)]->text() : QString();
}

void Frm_user_bk::setMemberPanelText(int index, const QString &text)
{
    if (index >= 0 && index < int(Txt.size()))
        Txt[size_t(index)]->setText(text);
}

QString Frm_user_bk::TxtvipBText(int index) const
{
    return index >= 0 && index < 3 ? TxtvipB[size_t(index)]->text() : QString();
}

void Frm_user_bk::setTxtvipBText(int index, const QString &text)
{
    if (index >= 0 && index < 3)
        TxtvipB[size_t(index)]->setText(text);
    // The secondary card in use reaches the cart lines and the checkout through the member record.
    if (index == 0)
        Session.Member.secondarySerial = text;
    else if (index == 1)
        Session.Member.secondaryCard = text;
}

QString Frm_user_bk::signedInCard() const
{
    // The card as stored, so a card with inner blanks still finds its rows.
    if (Session.Member.signedIn())
        return Session.Member.card;
    return ReturningMember.card;
}

void Frm_user_bk::showBalances(const MemberBalances &b)
{
    const QString shown = signedInCard();
    if (shown.isEmpty() || b.card != shown)
        return;
    // The signed-in member's record follows, so the checkout reckons with
    // the balances as they are now.
    CounterMember &m = Session.Member;
    const bool signedIn = m.signedIn() && m.card == b.card;
    if (b.debt) {
        Txt[16]->setText(b.debt->text());
        if (signedIn)
            m.debt = *b.debt;
    }
    if (b.points) {
        Txt[19]->setText(b.points->text());
        if (signedIn)
            m.points = *b.points;
    }
    if (b.pledge) {
        Txt[17]->setText(*b.pledge);
        if (signedIn)
            m.pledge = *b.pledge;
    }
    if (b.deposit) {
        Txt[26]->setText(b.deposit->text());
        if (signedIn)
            m.depositHeld = *b.deposit;
    }
}

void Frm_user_bk::membershipBought(const QString &card)
{
    if (!Session.membershipBought(card))
        return;
    const CounterMember &m = Session.Member;
    if (m.is(MemberClass::Points)) {
        Txt[19]->setText(m.points.text());
        Txt[27]->setText(m.ratePct);
        ReloadCart();  // the totals panel's points: the new balance less the cart
    } else if (m.is(MemberClass::Monthly)) {
        Txt[20]->setText(QString::number(m.monthBooks));
        Txt[21]->setText(m.monthEnd);
    }
}

void Frm_user_bk::resumeFeeder()
{
    Timer2->start();
}

QString Frm_user_bk::lookUpCard() const
{
    const QString card = signedInCard();
    return card.isEmpty() ? Txt[1]->text() : card;
}
