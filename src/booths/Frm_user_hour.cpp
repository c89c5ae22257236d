/*
 * Builds the window that starts a reader's time and keeps its widgets in step with one
 * ReadingStart, m_session. The handlers for a token, package, kind, mode or member change the
 * session first and then repaint through showFields, so the boxes are output, not state. The
 * pledge and the remark are the exception: they live in their boxes and are read from there when
 * the start is posted. Database work runs inside PostingWait, and its results are shown only after
 * that call returns. buildReadingModes is shared with the checkout window, which opens with the
 * same strip.
 */
#include "booths/Frm_user_hour.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/ReceiptPrinter.h"
#include "members/MemberHandover.h"
#include "settings/ShopSettings.h"
#include "ui/KeyPreview.h"
#include "ui/EventHook.h"
#include "ui/PostingWait.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_hour);

using namespace TimedReading;

namespace {
// Indexed by the number of the Opta button, so the order has to follow kindCaptions in the
// constructor: button 2, 包廂內閱, gives Kind::Booth.
const Kind kKinds[4] = {Kind::Package, Kind::Timed, Kind::Booth, Kind::Points};

// The layout spans the whole panel including its header, so the top margin is the header's height
// plus 4 pixels; with less, the first row would run into the caption.
QVBoxLayout *panelLayout(GradPanel *panel)
{
    auto *v = new QVBoxLayout(panel);
    v->setContentsMargins(8, panel->HeaderHeight() + 4, 8, 6);
    v->setSpacing(4);
    return v;
}
}  // namespace

// Fills the caller's panel, modes and promotion pointers through the references. The two mode
// buttons exclude each other because they share this panel as parent; the kind buttons, on another
// panel, form a group of their own.
QHBoxLayout *buildReadingModes(QWidget *owner, GradPanel *&panel, std::array<QRadioButton *, 2> &modes,
                               QCheckBox *&promotion)
{
    panel = new GradPanel(owner);
    panel->setHeaderVisible(false);
    auto *strip = new QHBoxLayout(panel);
    strip->setContentsMargins(8, 4, 8, 4);
    modes[0] = new QRadioButton(QStringLiteral("扣元模式"), panel);
    modes[1] = new QRadioButton(QStringLiteral("扣點模式"), panel);
    promotion = new QCheckBox(QStringLiteral("促銷活動是否啟動中"), panel);
    promotion->setEnabled(false);
    strip->addWidget(modes[0]);
    strip->addWidget(modes[1]);
    strip->addSpacing(16);
    strip->addWidget(promotion);
    // What a caller adds to the returned layout comes after this stretch, which keeps its count
    // labels at the right end of the strip.
    strip->addStretch();
    return strip;
}

Frm_user_hour::Frm_user_hour() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("內閱計時開始收費 "));
    auto *outer = new QVBoxLayout(scrollingContent());

    QHBoxLayout *modes = buildReadingModes(this, GradPanel1, Optb, Chk);
    const char *const counts[4] = {"包時:", "外場:", "包廂:", "計點:"};
    for (int i = 0; i < 4; ++i) {
        // These zero counts stay on screen if the opening read of the board fails, because
        // showTokenBoard then returns before it writes the labels.
        Labp[size_t(i)] = new QLabel(QString::fromUtf8(counts[i]) + QLatin1Char('0'), GradPanel1);
        Labp[size_t(i)]->setMinimumWidth(64);
        modes->addWidget(Labp[size_t(i)]);
    }
    outer->addWidget(GradPanel1);

    auto *body = new QHBoxLayout;
    outer->addLayout(body, 1);
    GradPanel3 = new GradPanel(QStringLiteral("點選號碼 "), this);
    auto *boardOuter = panelLayout(GradPanel3);
    auto *board = new QGridLayout;
    board->setSpacing(3);
    boardOuter->addLayout(board);
    boardOuter->addStretch();
    for (int i = 0; i < 108; ++i) {
        auto *l = new QLabel(QString::number(i + 1), GradPanel3);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedSize(34, 26);
        l->setFrameShape(QFrame::Box);
        l->setAutoFillBackground(true);
        l->setCursor(Qt::PointingHandCursor);
        // QLabel has no clicked signal, so the mouse release stands in for it. The lambda takes i
        // by value, which ties each label to its own index.
        EventHook::on(l, QEvent::MouseButtonRelease, [this, i](QEvent *) {
            Lhour_Click(i);
            return true;
        });
        Lhour[size_t(i)] = l;
        // Twelve labels to a row, nine rows: index 25, token 26, lands in row 2, column 1, both
        // counted from 0.
        board->addWidget(l, i / 12, i % 12);
    }
    body->addWidget(GradPanel3);

    GradPanel2 = new GradPanel(QStringLiteral("包時內閱 - 費用項目"), this);
    auto *fee = panelLayout(GradPanel2);
    auto *kinds = new QHBoxLayout;
    const char *const kindCaptions[4] = {"包時內閱", "外場內閱", "包廂內閱", "計點內閱"};
    for (int i = 0; i < 4; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(kindCaptions[i]), GradPanel2);
        kinds->addWidget(Opta[size_t(i)]);
        // clicked comes only from the operator, not from setChecked, so marking a button in code
        // never runs the handler and never resets the pledge and the remark.
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    kinds->addStretch();
    fee->addLayout(kinds);
    for (auto &box : Txt) {
        box = new QLineEdit(GradPanel2);
        box->setReadOnly(true);
    }
    // Only the pledge and the remark can be typed; the remark is locked again further down while
    // promotions are on.
    Txt[4]->setReadOnly(false);
    Txt[5]->setReadOnly(false);
    auto *grid = new QGridLayout;
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, GradPanel2);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    grid->addWidget(caption(QStringLiteral("牌號")), 0, 0);
    grid->addWidget(Txt[6], 0, 1);
    grid->addWidget(caption(QStringLiteral("小時")), 0, 2);
    grid->addWidget(Txt[0], 0, 3);
    Label1_2 = new QLabel(QStringLiteral("元"), GradPanel2);
    grid->addWidget(Label1_2, 0, 4, Qt::AlignRight);
    grid->addWidget(Txt[1], 0, 5);
    grid->addWidget(caption(QStringLiteral("開始")), 1, 0);
    grid->addWidget(Txt[2], 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("結束")), 1, 3);
    grid->addWidget(Txt[3], 1, 4, 1, 2);
    Cmda[0] = new GlossButton(QStringLiteral("選取"), GradPanel2);
    Cmda[1] = new GlossButton(QStringLiteral("選取"), GradPanel2);
    grid->addWidget(caption(QStringLiteral("抵押")), 2, 0);
    grid->addWidget(Txt[4], 2, 1, 1, 4);
    grid->addWidget(Cmda[0], 2, 5);
    grid->addWidget(caption(QStringLiteral("備註")), 3, 0);
    grid->addWidget(Txt[5], 3, 1, 1, 4);
    grid->addWidget(Cmda[1], 3, 5);
    grid->addWidget(caption(QStringLiteral("卡號")), 4, 0);
    grid->addWidget(Txt[7], 4, 1);
    grid->addWidget(caption(QStringLiteral("類別")), 4, 2);
    grid->addWidget(Txt[8], 4, 3);
    grid->addWidget(caption(QStringLiteral("點數")), 4, 4);
    grid->addWidget(Txt[9], 4, 5);
    for (int i = 0; i < 2; ++i) {
        Cmda[size_t(i)]->setMinimumSize(60, 26);
        connect(Cmda[size_t(i)], &GlossButton::Click, this, [this, i] { Cmda_Click(i); });
    }
    fee->addLayout(grid);
    Cmdb = new GlossButton(QStringLiteral("會員登入"), GradPanel2);
    Cmdb->setMinimumSize(100, 28);
    connect(Cmdb, &GlossButton::Click, this, [this] { Cmdb_Click(); });
    auto *member = new QHBoxLayout;
    member->addStretch();
    member->addWidget(Cmdb);
    fee->addLayout(member);
    LView = new QTreeWidget(GradPanel2);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("小時"), QStringLiteral("元/點")});
    LView->setColumnWidth(0, 50);
    LView->setColumnWidth(1, 80);
    LView->setMinimumHeight(120);
    connect(LView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(LView->indexOfTopLevelItem(item)); });
    fee->addWidget(LView, 1);
    auto *buttons = new QHBoxLayout;
    CMDBut[0] = new GlossButton(QStringLiteral("開始計時"), GradPanel2);
    CMDBut[1] = new GlossButton(QStringLiteral("Esc 離開"), GradPanel2);
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0]);
    buttons->addStretch();
    buttons->addWidget(CMDBut[1]);
    fee->addLayout(buttons);
    body->addWidget(GradPanel2, 1);

    for (int i = 0; i < 2; ++i)
        connect(Optb[size_t(i)], &QRadioButton::clicked, this, [this, i] { Optb_Click(i); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click(1);
        return true;
    });
    publicMod::setTabOrder({Opta[0], Opta[1], Opta[2], Opta[3], Txt[4], Cmda[0], Txt[5], Cmda[1], Cmdb, LView,
                            CMDBut[0], CMDBut[1], Optb[0], Optb[1]});

    // Opening: the kind 外場, the modes from the shop's settings; the packages
    // and the token board read off the screen's thread in one run, before the
    // window shows, the box counting over the window it is opened from (whose
    // keys and clicks wait meanwhile).
    const QDateTime now = Clock::now();
    // Has to come before the widgets are set: the promotion box, the lock on the remark and the
    // marked payment mode are all taken from the session afterwards.
    m_session.takeSettings(now);
    PostingResult loaded;
    Board tokens;
    // The lambda writes to loaded and tokens by reference and touches no widget, since Qt allows
    // widgets on the screen's thread only. Messages and painting wait until the call is over.
    PostingWait::readHeld(this, QStringLiteral("計時資料讀取"), [&] {
        loaded = m_session.readPackages();
        tokens = readBoard();
    });
    if (!loaded)
        Msg::show(loaded.message, Msg::Critical, {}, Msg::Ok, this);
    Chk->setChecked(m_session.promotions);
    // With promotions on, the remark belongs to the session and showFields writes it, so both
    // typing and the pick button are closed.
    Txt[5]->setReadOnly(m_session.promotions);
    Cmda[1]->setEnabled(!m_session.promotions);
    Opta[1]->setChecked(true);
    Optb[m_session.mode == PayMode::Points ? 1 : 0]->setChecked(true);
    LoadPackageList();
    showFields();
    showTokenBoard(tokens);
    resizeWithinScreen(QSize(980, 600));
    // Opens 1200 twips above the centre; on a short screen no higher than
    // the free area's top, so its title bar stays in sight.
    WindowPlacement::keepShift(this, QPoint(0, twipsToPixels(-1200, this)));
}

// Row n of the list is entry n of m_session.packages, numbered n + 1 on screen. A click hands the
// row position back as the index, so sorting or skipping rows here would choose the wrong package.
void Frm_user_hour::LoadPackageList()
{
    LView->clear();
    for (int i = 0; i < m_session.packages.size(); ++i) {
        const ReadingStart::Package &p = m_session.packages.at(i);
        LView->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(i + 1), QString::number(p.hours), QString::number(p.price)}));
    }
}

// Repaints the fee panel from the session. Hours, price and end are blank until a package is
// chosen. The pledge is not touched, and the remark is overwritten only while promotions are on,
// so typed text survives a click on a token or a new member.
void Frm_user_hour::showFields()
{
    const ReadingStart &s = m_session;
    Label1_2->setText(unitOf(s.mode));
    LView->setEnabled(s.kind == Kind::Package);
    Txt[0]->setText(s.package ? QString::number(s.package->hours) : QString());
    Txt[1]->setText(s.package ? QString::number(s.package->price) : QString());
    Txt[2]->setText(screenText(s.start));
    Txt[3]->setText(s.package ? screenText(s.end) : QString());
    Txt[6]->setText(QString::number(s.token));
    Txt[7]->setText(s.card);
    Txt[8]->setText(s.memberClass);
    Txt[9]->setText(s.points);
    if (s.promotions)
        Txt[5]->setText(s.remark);
}

// A failed read is reported and leaves the board and counts as they were, rather than showing
// every token as taken.
void Frm_user_hour::showTokenBoard(const Board &b)
{
    if (!b.result) {
        Msg::show(b.result.message, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    // All labels are hidden first, so a number missing from the list stays hidden. If token 5 is
    // free, Lhour[4] is shown; a token numbered 109 or more has no label and is passed over.
    for (QLabel *l : Lhour)
        l->setVisible(false);
    for (const Token &t : b.tokens)
        if (t.number >= 1 && t.number <= 108)
            Lhour[size_t(t.number - 1)]->setVisible(!t.inUse);
    const QStringList labels = countLabels(b.inUse);
    for (int i = 0; i < 4; ++i)
        Labp[size_t(i)]->setText(labels.at(i));
}

void Frm_user_hour::Lhour_Click(int index)
{
    m_session.clickToken(index + 1, Clock::now());
    showFields();
}

void Frm_user_hour::LView_ItemClick(int index)
{
    // The package's promotion read off the screen's thread.
    const QDateTime now = Clock::now();
    PostingResult r;
    PostingWait::runHeld(this, QStringLiteral("計時資料讀取"), [&] { r = m_session.choosePackage(index, now); });
    if (!r)
        Msg::show(r.message, Msg::Critical, {}, Msg::Ok, this);
    // Repaints after a failure too, so the boxes show what the session holds now and not what was
    // there before the click.
    showFields();
}

// A change of kind starts the entry afresh: pledge and remark go back to 無. showFields has to run
// last, because with promotions on it replaces that 無 with the session's own remark.
void Frm_user_hour::Opta_Click(int index)
{
    m_session.chooseKind(kKinds[index], Clock::now());
    Txt[4]->setText(QStringLiteral("無"));
    Txt[5]->setText(QStringLiteral("無"));
    LView->clearSelection();
    showFields();
}

void Frm_user_hour::Optb_Click(int index)
{
    m_session.mode = index == 1 ? PayMode::Points : PayMode::Money;
    showFields();
}

// The list codes run opposite to the buttons: button 0, the pledge, opens list 10, and button 1,
// the remark, opens list 9. The chosen word comes back through receivePickedWord under the same
// code.
void Frm_user_hour::Cmda_Click(int index)
{
    WordLists::openPicker(this, index == 1 ? 9 : 10);
}

void Frm_user_hour::Cmdb_Click()
{
    QWidget *prompt = WindowRegistry::window(QStringLiteral("Frm_user_inputa"));
    // Leaving before setEnabled(false) matters: without a prompt to answer, the window would be
    // left disabled.
    if (!prompt)
        return;
    // The tag goes to the prompt before it is shown; this window sends 1 and the checkout sends 2.
    MemberHandover h;
    h.openerTag = QStringLiteral("1");
    MemberHandovers::handOver(prompt, h);
    setEnabled(false);
    prompt->show();
    prompt->raise();
}

void Frm_user_hour::CMDBut_Click(int index)
{
    if (index == 1) {
        closeWindow();
        return;
    }
    const bool prints = startPrints();
    // The texts and the time are taken here because the posting below runs off the screen's
    // thread, where widgets must not be read.
    const QString pledge = Txt[4]->text(), remark = Txt[5]->text();
    const QDateTime now = Clock::now();
    Posted p;
    Board board;
    // The start and the board read after it (the token taken, or as it
    // stands after a refusal) off the screen's thread.
    PostingWait::runHeld(this, QStringLiteral("計時開始存檔"), [&] {
        p = m_session.post(pledge, remark, prints, now);
        // A refusal also reads the board again, since another station may have changed it; after a
        // failure there is no new board to show.
        if (p.result || p.result.refused())
            board = readBoard();
    });
    // After a refusal or a failure the pledge, the remark and the session's choices are left in
    // place, so the operator can correct one thing and press again.
    if (!p.result) {
        Msg::show(p.result.message, p.result.refused() ? Msg::NoIcon : Msg::Critical, {}, Msg::Ok, this);
        if (p.result.reason == PointsChanged)
            Txt[9]->setText(m_session.points);  // as stored now
        if (p.result.refused())
            showTokenBoard(board);
        return;
    }
    // Printing follows a successful posting and its result is dropped, so a printer problem does
    // not undo or repeat the start.
    if (!p.receipt.isEmpty())
        (void)PrinterMod::printReceipt(p.receipt, currentReceiptStation(), PrinterMod::ReceiptKind::Booth);
    Txt[4]->setText(QStringLiteral("無"));
    Txt[5]->setText(QStringLiteral("無"));
    LView->clearSelection();
    showFields();
    showTokenBoard(board);
}

// The member goes into the session and not straight into the boxes, because the next showFields
// would overwrite text set there.
void Frm_user_hour::takeReadingMember(const QString &card, const QString &memberClass, const QString &points)
{
    m_session.takeMember(card, memberClass, points);
    showFields();
}

// Writes into the boxes directly, since the posting reads pledge and remark from them. A remark
// that arrives while promotions are on is dropped, as is a word under another code.
void Frm_user_hour::receivePickedWord(int code, const QString &text)
{
    if (code == 9 && !m_session.promotions)
        Txt[5]->setText(text);
    else if (code == 10)
        Txt[4]->setText(text);
}
