// The counter's page 0: the mode buttons, the scan box and its dispatch, the
// cart grid with its totals, and holding a cart for later.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/ScreenTurn.h"
#include "counter/CounterCart.h"
#include "counter/ScanDispatch.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/MainWindowLink.h"
#include "ui/PostingWait.h"
#include "ui/SessionAnswerView.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

QWidget *Frm_user_bk::buildCartPage()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(3, 3, 3, 3);

    // The mode buttons, in the order the keys run.
    // Nine buttons no taller than the counter's place above the menu and the
    // reading-profile strip on a 1024 x 768 screen lets them.
    auto *modes = new QVBoxLayout;
    modes->setSpacing(1);
    for (int index : {0, 1, 6, 7, 9, 2, 3, 16, 17}) {
        auto *b = new GlossButton(CounterModes::caption(index), page);
        b->setMinimumSize(104, 26);
        CMDBut[size_t(index)] = b;
        modes->addWidget(b);
        connect(b, &GlossButton::Click, this, [this, index] { CMDBut_Click(index); });
    }
    modes->addStretch(1);
    row->addLayout(modes);

    auto *middle = new QVBoxLayout;
    auto *scanRow = new QHBoxLayout;
    scanRow->addWidget(new QLabel(QStringLiteral("  F11 書碼"), page));
    // No length limit: a scan is taken whole, and one wider than a book code
    // is refused by name (handleScan), never cut into another book's code.
    TxtBar = new QLineEdit(page);
    TxtBar->setMinimumWidth(150);
    publicMod::MakeCodeBox(TxtBar);
    scanRow->addWidget(TxtBar);
    for (int i = 0; i < 2; ++i) {
        Optbkio[size_t(i)] = new QRadioButton(i == 0 ? QStringLiteral("會員外租") : QStringLiteral("會員內閱"), page);
        scanRow->addWidget(Optbkio[size_t(i)]);
        connect(Optbkio[size_t(i)], &QRadioButton::clicked, this, [this, i] { Optbkio_Click(i); });
    }
    Cmdbklog = new GlossButton(QStringLiteral("租書保留"), page);
    Cmdbklog->setMinimumSize(80, 26);
    connect(Cmdbklog, &GlossButton::Click, this, &Frm_user_bk::HoldCart);
    scanRow->addWidget(Cmdbklog);
    Cmdtodaybks = new QLabel(QStringLiteral("今租0本"), page);
    scanRow->addWidget(Cmdtodaybks);
    ChkStartAdd = new QCheckBox(QStringLiteral("累加天數"), page);
    scanRow->addWidget(ChkStartAdd);
    Chkonebk = new QCheckBox(QStringLiteral("套裝 OFF"), page);
    connect(Chkonebk, &QCheckBox::clicked, this, [this](bool on) {
        State.SetRentOn = on ? -1 : 0;
        Chkonebk->setText(on ? QStringLiteral("套裝 ON") : QStringLiteral("套裝 OFF"));
        TxtBar->setFocus();
        if (on)
            OpenSeriesPick();
    });
    scanRow->addWidget(Chkonebk);
    scanRow->addStretch(1);
    middle->addLayout(scanRow);
    // The waiting line, on a row of its own so its codes are read whole; a
    // click clears it, as Shift+Esc does.
    LabNext = new QLabel(page);
    LabNext->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LabNext->setCursor(Qt::PointingHandCursor);
    LabNext->hide();
    EventHook::on(LabNext, QEvent::MouseButtonRelease, [this](QEvent *) { clearNextCustomer(); TxtBar->setFocus(); return true; }, this);
    middle->addWidget(LabNext);

    HFGrid = new FlexGrid(page);
    HFGrid->setRows(2);
    HFGrid->setCols(2);
    middle->addWidget(HFGrid, 1);

    // The totals beside the cart.
    auto *totals = new QHBoxLayout;
    auto total = [&](int label, const char *caption, int box) {
        Label1[size_t(label)] = new QLabel(QString::fromUtf8(caption), page);
        auto *b = new QLineEdit(QStringLiteral("0"), page);
        b->setReadOnly(true);
        b->setMaximumWidth(72);
        Txt[size_t(box)] = b;
        totals->addWidget(Label1[size_t(label)]);
        totals->addWidget(b);
    };
    total(26, "書數：", 22);
    total(27, "租金：", 23);
    total(29, "已租：", 24);
    total(30, "扣金：", 25);
    Command8 = new GlossButton(QStringLiteral("調逾金"), page);
    // Its caption's width at least: the row squeezed it to nothing at 1024 px.
    Command8->setMinimumSize(Command8->fontMetrics().horizontalAdvance(Command8->Caption()) + 16, 24);
    connect(Command8, &GlossButton::Click, this, &Frm_user_bk::Command8_Click);
    totals->addWidget(Command8);
    total(31, "押金：", 29);
    total(32, "點數：", 30);
    total(45, "折金：", 34);
    LabCo = new QLabel(QStringLiteral("預算押金"), page);
    LabCo->setToolTip(QStringLiteral("雙擊設定預算押金的折數"));
    LabCoB = new QLabel(QStringLiteral("0"), page);
    LabCoB->setMinimumWidth(48);
    LabCoB->setToolTip(QStringLiteral("點一下填入或清除 F9押金"));
    LabCoB->setCursor(Qt::PointingHandCursor);
    EventHook::on(LabCo, QEvent::MouseButtonDblClick, [this](QEvent *) { LabCo_DblClick(); return true; }, this);
    EventHook::on(LabCoB, QEvent::MouseButtonRelease, [this](QEvent *) { LabCoB_Click(); return true; }, this);
    totals->addWidget(LabCo);
    totals->addWidget(LabCoB);
    totals->addStretch(1);
    middle->addLayout(totals);
    // The switches of the set-book panel and the recommendation bar, which
    // float over the page.
    middle->addWidget(buildSidePanelSwitches(page));
    row->addLayout(middle, 1);

    // The member-reservation panel (toolbar 顯預約表).
    PicVipBKS = new QWidget(page);
    auto *side = new QVBoxLayout(PicVipBKS);
    side->setContentsMargins(0, 0, 0, 0);
    HFGrida = new FlexGrid(PicVipBKS);
    side->addWidget(HFGrida);
    PicVipBKS->setMinimumWidth(240);
    PicVipBKS->hide();
    row->addWidget(PicVipBKS);

    ChkBE = new QCheckBox(QStringLiteral("當書籍回庫,視窗提示"), page);
    connect(ChkBE, &QCheckBox::clicked, this, [](bool on) {
        if (MainWindowLink *main = MainWindowLink::find())
            main->setWatchingBookings(on);
    });
    modes->addWidget(ChkBE);
    // Built before it, the switch under the cart still comes after it.
    publicMod::setTabOrder({ChkBE, ChkDispInBK});

    // The scan box: Enter scans; yellow while it has the focus, blue when it
    // has not; the picked-list feeder runs only while it has the focus.
    EventHook::on(TxtBar, QEvent::KeyPress, [this](QEvent *e) {
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        if (code != 13 || static_cast<QKeyEvent *>(e)->modifiers() & Qt::ShiftModifier)
            return false;
        const TypeAhead::KeyTurn turn;
        TxtBar_KeyDown(13, 0);
        return true;
    }, this);
    // A press in the scan box closes the reservation balloon.
    EventHook::on(TxtBar, QEvent::MouseButtonPress, [this](QEvent *) {
        closeReservationBalloon();
        return false;
    }, this);
    EventHook::on(TxtBar, QEvent::FocusIn, [this](QEvent *) {
        publicMod::ImeOff(TxtBar);
        TxtBar->setStyleSheet(QStringLiteral("background-color: #ffff00;"));
        Timer2->start();
        return false;
    }, this);
    EventHook::on(TxtBar, QEvent::FocusOut, [this](QEvent *) {
        TxtBar->setStyleSheet(QStringLiteral("background-color: #0000ff; color: #ffffff;"));
        Timer2->stop();
        return false;
    }, this);
    return page;
}

void Frm_user_bk::applyModeView()
{
    const CounterModes::ModeView &v = ModeView;
    for (int i = 0; i < CounterModes::kButtons; ++i)
        if (CMDBut[size_t(i)])
            CMDBut[size_t(i)]->setEnabled(v.enabled[size_t(i)]);
    BKTab->setTabText(0, v.pageCaption);
    Label1[29]->setText(v.label29);
    Label1[30]->setText(v.label30);
    Optbkio[0]->setText(v.optbkioCaption);
    Optbkio[0]->setEnabled(v.optbkioEnabled);
    Optbkio[1]->setEnabled(v.optbkioEnabled);
    // Both cleared (cancel) needs the group's exclusivity off for a moment.
    Optbkio[0]->setAutoExclusive(false);
    Optbkio[1]->setAutoExclusive(false);
    Optbkio[0]->setChecked(v.optbkio0Checked);
    if (!v.optbkio0Checked)
        Optbkio[1]->setChecked(false);
    Optbkio[0]->setAutoExclusive(true);
    Optbkio[1]->setAutoExclusive(true);
    Cmdbklog->setEnabled(v.holdEnabled);
    Cmdtodaybks->setText(v.todayBks);
    for (int i = 0; i <= 12; ++i)
        Txt[size_t(i)]->setEnabled(v.memberBoxesEnabled);
}

void Frm_user_bk::CMDBut_Click(int Index)
{
    using Timer = CounterModes::ModeEffects::Timer;
    const CounterModes::ModeEffects e = CounterModes::click(Index, State, ModeView);
    if (!e.known)
        return;
    if (!e.openWindow.isEmpty()) {
        publicMod::ShowChildForm(WindowRegistry::find(publicMod::kMenuWindow), e.openWindow);
        return;
    }
    // A mode that empties the cart (the walk-in reader's included) is one turn
    // of the counter: keys typed while the cart is emptied off the screen's
    // thread go to the box the mode leaves the focus in. The first key typed
    // into an idle key box stays that box's, and the confirm holds its own.
    std::optional<TypeAhead::Hold> turn;
    if (e.clearCart && !e.runCheckout && !m_quietCartClear)
        turn.emplace();
    if (e.hideRecommendations) {
        slidebar1->setProperty("Tag", QStringLiteral("0"));
        slidebar1->hide();
    }
    if (e.walkInReader)
        walkInReader();
    if (e.clearPanel)
        clearMemberPanel();
    if (e.timer1 == Timer::Start)
        Timer1->start();
    else if (e.timer1 == Timer::Stop)
        Timer1->stop();
    if (e.clearCart)
        ClearCart();
    if (e.timer2 == Timer::Start)
        Timer2->start();
    else if (e.timer2 == Timer::Stop)
        Timer2->stop();
    // A return mode's pledge list is read in the run that enters the mode.
    if (e.loadPledgeList)
        Combo1->setEnabled(true);
    followReturnMode(Index, e.loadPledgeList);
    if (e.depositEstimateZero)
        LabCoB->setText(QStringLiteral("0"));
    if (e.runCheckout) {
        Order_BK();
        CounterModes::afterConfirm(ModeView);
    }
    if (e.hideSetBookPanel)
        GroupFrame1->hide();
    applyModeView();
    if (e.focusScanBox)
        TxtBar->setFocus();
    if (turn)
        turn->giveBackTo(QApplication::focusWidget());
    feedNextCustomer();
}

void Frm_user_bk::Optbkio_Click(int Index)
{
    CounterModes::chooseLineKind(Index, State);
    TxtBar->setFocus();
}

bool Frm_user_bk::ClearCart()
{
    HFGrid->Clear();
    HFGrid->setRows(2);
    HFGrid->setCols(2);
    // When the database is out of reach the rows stay and the operator is told;
    // the next sign-in clears those of another card.
    // Off the screen's thread: a cut network never freezes the counter here.
    CounterAnswer a;
    PostingWait::runHeld(this, QStringLiteral("刷書清單清除"), [&] { a = Session.clearCart(); });
    const bool cleared = bool(a.result);
    m_cartClearOwed = m_quietCartClear && !cleared;
    if (!m_cartClearOwed)
        (void)showAnswer(std::move(a));
    return cleared;
}

void Frm_user_bk::TxtBar_KeyDown(int KeyCode, int)
{
    if (KeyCode != 13)
        return;
    // The code is taken and the box emptied before anything can let events
    // run: a scan typed ahead lands in an empty box and, when its Enter comes
    // while this one is still handled, waits its turn here.
    m_scansWaiting << TxtBar->text();
    TxtBar->clear();
    drainScans();
}

bool Frm_user_bk::scansWaitForNextCustomer() const
{
    if (m_posting)
        return true;
    const QWidget *status = WindowRegistry::find(QStringLiteral("Frm_user_viptellme"));
    return State.ScanMode == 0 && status && status->isVisible();
}

void Frm_user_bk::showNextCustomer()
{
    LabNext->setVisible(!Session.Waiting.isEmpty());
    LabNext->setText(Session.Waiting.label());
    LabNext->setToolTip(Session.Waiting.tip());
}

void Frm_user_bk::clearNextCustomer()
{
    if (Session.Waiting.isEmpty())
        return;
    SessionAnswerView::writeLog(Session.Waiting.clear());
    showNextCustomer();
}

void Frm_user_bk::feedNextCustomer()
{
    if (Session.Waiting.isEmpty())
        return;
    // Once the counter takes scans again (a member signed in to rent, or a
    // return mode), and only after the clerk said the codes are this road's;
    // never asked while the screen waits for a posting (core/ScreenTurn).
    ScreenTurn::soon(this, [this] {
        const int mode = State.ScanMode;
        const bool takes = (mode == 1 && !signedInCard().isEmpty()) || (mode >= 2 && mode <= 4);
        if (Session.Waiting.isEmpty() || m_posting || m_offeringWaiting || !takes || !isEnabled())
            return;
        const WaitingScans::Road road = mode == 1   ? WaitingScans::Road::Rent
                                        : mode == 2 ? WaitingScans::Road::Return
                                        : mode == 3 ? WaitingScans::Road::BoxReturn
                                                    : WaitingScans::Road::TakeBack;
        const SessionAnswer question = Session.Waiting.offer(road, Session.Member.name, signedInCard());
        m_offeringWaiting = true;
        const bool yes = SessionAnswerView::ask(question, this) == Msg::AnsYes;
        m_offeringWaiting = false;
        // The counter may have moved on while the question was up.
        const bool stillTakes = State.ScanMode == mode && (mode != 1 || !signedInCard().isEmpty()) && !m_posting;
        SessionAnswer log;
        const QStringList codes = Session.Waiting.answer(yes && stillTakes, &log);
        SessionAnswerView::writeLog(log);
        showNextCustomer();
        TxtBar->setFocus();
        if (codes.isEmpty())
            return;
        m_scansWaiting = codes + m_scansWaiting;
        drainScans();
    });
}

// The waiting scans, oldest first; a scan that comes while one is handled
// joins the queue instead of starting a second walk over it.
void Frm_user_bk::drainScans()
{
    if (m_scanning)
        return;
    m_scanning = true;
    while (!m_scansWaiting.isEmpty())
        handleScan(m_scansWaiting.takeFirst());
    m_scanning = false;
}

void Frm_user_bk::handleScan(const QString &code)
{
    if (!code.trimmed().isEmpty() && scansWaitForNextCustomer()) {
        Session.Waiting.add(code);
        showNextCustomer();
        return;
    }
    const QString card = signedInCard();
    const ScanDispatch::Decision d = ScanDispatch::decide(State.ScanMode, card, code, Session.pickedWaiting());
    // A code refused here, or held back while picks are fed, goes back to the
    // box for another Enter, unless more was typed since.
    const auto keepInBox = [&] {
        if (m_scansWaiting.isEmpty() && TxtBar->text().isEmpty())
            TxtBar->setText(code);
    };
    if (d.route == ScanDispatch::Route::CardTooLong) {
        Msg::show(ScanDispatch::cardTooLongMessage(card));
        Txt[1]->setStyleSheet(QStringLiteral("background-color: #ff0000;"));
        keepInBox();
        return;
    }
    Txt[1]->setStyleSheet(QString());
    if (d.route == ScanDispatch::Route::CodeTooLong) {
        // The message names the whole code; the box is left empty for the next scan.
        Msg::show(ScanDispatch::codeTooLongMessage(code), Msg::Warning);
        return;
    }
    if (d.route == ScanDispatch::Route::Nothing) {
        keepInBox();
        return;
    }
    if (d.enterDirectReturn) {
        State.ScanMode = 2;
        CMDBut_Click(CounterModes::DirectReturn);
    }
    // The mode as it stands now: a routine that changes it is seen by the next test.
    switch (ScanDispatch::routeOf(State.ScanMode)) {
    case ScanDispatch::Route::Cart: NewBkBarCode(code.toUpper()); break;
    case ScanDispatch::Route::Return: ReturnBk(code); break;
    case ScanDispatch::Route::TempReturn: CancelBk(code); break;
    default: break;
    }
    // A return notice may hand its code back to the box; keys typed since stay.
    if (TxtBar->text() == code)
        TxtBar->clear();
}

void Frm_user_bk::HoldCart()
{
    if (showAnswer(Session.hold()).cancelCounter)
        CMDBut_Click(CounterModes::Cancel);
}
