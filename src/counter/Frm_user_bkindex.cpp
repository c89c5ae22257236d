/*
 * Lets the operator gather several books for one rental and hands their codes to the counter
 * through CounterPickLink. An activation, a search button or a set number yields a
 * MultiBookPick::Listing, which showListing turns into m_rows and the items of LView. Item i of
 * LView stands for m_rows[i], so ticks are read with readTicks before a rule runs on them and
 * drawn again with showTicks afterwards. m_mode goes to the hand-over with the rows and the volume
 * range. Leaving goes through finish or closeEvent, which share m_told so that the counter is told
 * at most once.
 */
#include "counter/Frm_user_bkindex.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "ui/CounterPickLink.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_bkindex);

using MultiBookPick::Row;

namespace {
// Column numbers of LView, in the order of its header labels and of the texts given to each item
// in showListing. The three must change together: a click reads Author (5), and the check box sits
// in column 0, Code.
enum BookIndexColumn { Code, Title, Volume, Stock, Renter, Author };
// Turns a width in twips into pixels at 15 twips each, the ratio at 96 dpi. The integer division
// drops the remainder: 2000 gives 133, 2500 gives 166 and 700 gives 46.
int listPixels(int twips)
{
    return twips / 15;
}
}  // namespace

// Builds and wires the widgets but searches nothing: the first listing comes with the window's
// activation. CustomizeWindowHint with just the title hint leaves the title bar without a close
// button, so the operator leaves by Esc or the buttons, which report to the counter.
Frm_user_bkindex::Frm_user_bkindex() : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("租書關鍵式索引書籍 || 或 || 整套書籍"));
    auto *outer = new QVBoxLayout(this);

    auto *keys = new QGridLayout;
    Label1[0] = new QLabel(QStringLiteral("書名索引"), this);
    Label1[3] = new QLabel(QStringLiteral("書碼索引"), this);
    Label1[4] = new QLabel(QStringLiteral("套書編號"), this);
    Txt = new QLineEdit(this);
    Txt->setObjectName(QStringLiteral("Txt"));
    Txt1 = new QLineEdit(this);
    Txt1->setObjectName(QStringLiteral("Txt1"));
    // Read-only because the start book's code goes from here into both startBookSet and handOver;
    // the title above it may be edited for a search.
    Txt1->setReadOnly(true);
    Txt2 = new QLineEdit(this);
    Txt2->setMaximumWidth(90);
    Cmda[1] = new QPushButton(QStringLiteral("關鍵搜尋"), this);
    Cmda[0] = new QPushButton(QStringLiteral("套裝搜尋"), this);
    Command1 = new QPushButton(QStringLiteral("套書編號搜尋"), this);
    keys->addWidget(Label1[0], 0, 0);
    keys->addWidget(Txt, 0, 1);
    keys->addWidget(Cmda[1], 0, 2);
    keys->addWidget(Cmda[0], 0, 3);
    keys->addWidget(Label1[3], 1, 0);
    keys->addWidget(Txt1, 1, 1);
    keys->addWidget(Label1[4], 1, 2);
    auto *set = new QHBoxLayout;
    set->addWidget(Txt2);
    set->addWidget(Command1);
    keys->addLayout(set, 1, 3);
    keys->setColumnStretch(1, 1);
    outer->addLayout(keys);

    // The volume range and the author.
    ucC = new GradPanel(this);
    ucC->setHeaderVisible(false);
    ucC->setBackColor1(QColor(255, 255, 192));
    ucC->setBackColor2(QColor(255, 224, 192));
    auto *range = new QHBoxLayout(ucC);
    range->setContentsMargins(8, 4, 8, 4);
    Label2[2] = new QLabel(QStringLiteral("點選作者"), ucC);
    Txtau = new QLineEdit(ucC);
    Label2[0] = new QLabel(QStringLiteral("套裝集數"), ucC);
    Label2[1] = new QLabel(QStringLiteral("至"), ucC);
    const QString authorTip = QStringLiteral("當套書1套以上時,必須在列表點選指定作者");
    Label2[2]->setToolTip(authorTip);
    Txtau->setToolTip(authorTip);
    for (int i = 0; i < 2; ++i) {
        TxtIn[size_t(i)] = new QLineEdit(ucC);
        TxtIn[size_t(i)]->setMaximumWidth(70);
    }
    range->addWidget(Label2[0]);
    range->addWidget(TxtIn[0]);
    range->addWidget(Label2[1]);
    range->addWidget(TxtIn[1]);
    range->addSpacing(16);
    range->addWidget(Label2[2]);
    range->addWidget(Txtau, 1);
    outer->addWidget(ucC);

    auto *modeRow = new QHBoxLayout;
    Label2[4] = new QLabel(QStringLiteral("模式:"), this);
    Label2[3] = new QLabel(QStringLiteral("(1套以上,須加作者)"), this);
    for (int i : {3, 4})
        Label2[size_t(i)]->setToolTip(QStringLiteral("當套書1套以上時,必須指定作者"));
    Label1[2] = new QLabel(MultiBookPick::pickedCaption(0), this);
    Label1[1] = new QLabel(QStringLiteral("系統最大引入租書數：%1本").arg(MultiBookPick::kSelectAllMax), this);
    modeRow->addWidget(Label2[4]);
    modeRow->addWidget(Label2[3]);
    modeRow->addStretch(1);
    modeRow->addWidget(Label1[2]);
    modeRow->addSpacing(12);
    modeRow->addWidget(Label1[1]);
    outer->addLayout(modeRow);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("國際書碼"), QStringLiteral("中文書名"), QStringLiteral("集數"),
                            QStringLiteral("庫存"), QStringLiteral("租書者"), QStringLiteral("作者")});
    const int widths[6] = {2000, 2500, 700, 700, 2000, 2000};
    for (int i = 0; i < 6; ++i)
        LView->setColumnWidth(i, listPixels(widths[i]));
    outer->addWidget(LView, 1);

    auto *buttons = new QHBoxLayout;
    Cmdall[0] = new QPushButton(QStringLiteral("全選"), this);
    Cmdall[1] = new QPushButton(QStringLiteral("全否"), this);
    CMDBut[0] = new GlossButton(QStringLiteral("Enter 引入租書"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("ESC 取消"), this);
    for (GlossButton *b : CMDBut)
        b->setMinimumSize(120, 32);
    buttons->addWidget(Cmdall[0]);
    buttons->addWidget(Cmdall[1]);
    buttons->addStretch(1);
    buttons->addWidget(CMDBut[0]);
    buttons->addWidget(CMDBut[1]);
    outer->addLayout(buttons);

    connect(Cmda[0], &QPushButton::clicked, this, [this] { Cmda_Click(0); });
    connect(Cmda[1], &QPushButton::clicked, this, [this] { Cmda_Click(1); });
    connect(Command1, &QPushButton::clicked, this, &Frm_user_bkindex::Command1_Click);
    connect(Cmdall[0], &QPushButton::clicked, this, [this] { Cmdall_Click(0); });
    connect(Cmdall[1], &QPushButton::clicked, this, [this] { Cmdall_Click(1); });
    connect(CMDBut[0], &GlossButton::Click, this, &Frm_user_bkindex::HandPickedBooksToCounter);
    connect(CMDBut[1], &GlossButton::Click, this, &Frm_user_bkindex::closeWindow);
    connect(LView, &QTreeWidget::itemChanged, this, &Frm_user_bkindex::itemChanged);
    // A click on a row copies its author into the box that goes with the volume range. A change of
    // the tick itself is handled by itemChanged.
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item)
            Txtau->setText(item->text(Author));
    });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            closeWindow();
            return true;
        }
        // Enter hands the books over and starts no search; searches run from their buttons.
        if (code == 13) {
            HandPickedBooksToCounter();
            return true;
        }
        return false;
    });
    // Reading order; the range boxes are where the operator starts.
    publicMod::setTabOrder({Txt, Txt2, TxtIn[0], TxtIn[1], Txtau});
    resize(900, 620);
    publicMod::CenterForm(this, 1000, -700);
    Txtau->clear();
}

bool Frm_user_bkindex::event(QEvent *e)
{
    // The search waits for the next turn of the event loop, so the activation is handled before
    // the list is rebuilt and the focus moved. An activation caused by one of the window's own
    // message boxes closing uses up the flag instead and leaves the list and its ticks alone.
    if (e->type() == QEvent::WindowActivate) {
        if (m_ownQuestion)
            m_ownQuestion = false;
        else
            QTimer::singleShot(0, this, &Frm_user_bkindex::Form_Activate);
    }
    return ShopWindow::event(e);
}

void Frm_user_bkindex::Form_Activate()
{
    ucC->setVisible(m_mode != MultiBookPick::Keyword);
    // SetNumber is just what is asked for: showListing replaces it with the mode the listing
    // reports, and later clicks and the hand-over go by that one.
    m_mode = MultiBookPick::SetNumber;
    SearchBooksForPick();
    TxtIn[0]->setFocus();
}

// Runs the query that belongs to m_mode. A caption set here names the mode asked for; showListing
// sets it again from the mode that came back.
void Frm_user_bkindex::SearchBooksForPick()
{
    MultiBookPick::Listing l;
    switch (m_mode) {
    case MultiBookPick::SetNumber: l = MultiBookPick::startBookSet(Txt1->text(), Txt->text()); break;
    case MultiBookPick::Keyword:
        Label2[4]->setText(MultiBookPick::modeCaption(MultiBookPick::Keyword));
        l = MultiBookPick::keyword(Txt->text());
        break;
    default:
        Label2[4]->setText(MultiBookPick::modeCaption(MultiBookPick::Series));
        l = MultiBookPick::series(Txt->text());
        break;
    }
    showListing(l);
}

// Makes a listing the current one: its mode, its rows and, where given, its volume range. A
// listing without a first or last volume leaves that range box as it was. The new items all start
// unticked.
void Frm_user_bkindex::showListing(const MultiBookPick::Listing &l)
{
    m_mode = l.mode;
    Label2[4]->setText(MultiBookPick::modeCaption(l.mode));
    m_rows = l.rows;
    if (l.firstVolume)
        TxtIn[0]->setText(*l.firstVolume);
    if (l.lastVolume)
        TxtIn[1]->setText(*l.lastVolume);
    // Setting flags or a check state on an item already in the list emits itemChanged. Without
    // this guard each new row would pass for a tick by the operator and, in Series mode, raise the
    // question about changing the mode.
    m_filling = true;
    LView->clear();
    for (const Row &r : m_rows) {
        auto *item = new QTreeWidgetItem(LView, {r.code, r.title, r.volume, r.stock, r.renter, r.author});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    m_filling = false;
}

// Index 1 searches by keyword, where rows are ticked and the volume panel is hidden; index 0
// searches by series, where the panel is shown. The picked count goes back to 0 because the new
// list has no ticks.
void Frm_user_bkindex::Cmda_Click(int Index)
{
    Label1[2]->setText(MultiBookPick::pickedCaption(0));
    m_mode = Index == 1 ? MultiBookPick::Keyword : MultiBookPick::Series;
    ucC->setVisible(m_mode != MultiBookPick::Keyword);
    SearchBooksForPick();
    TxtIn[0]->setFocus();
}

void Frm_user_bkindex::Command1_Click()
{
    const MultiBookPick::Listing l = MultiBookPick::setNumber(Txt2->text());
    // An unchanged listing carries just a message: the present list, mode and ticks stay.
    // Otherwise the list is shown first, so that a message with it appears over the new rows.
    if (l.unchanged) {
        ask(l.message, {});
        return;
    }
    showListing(l);
    if (!l.message.isEmpty())
        ask(l.message, {});
}

// Shows a plain message when title is empty, else a yes/no question, and returns the answer.
int Frm_user_bkindex::ask(const QString &text, const QString &title)
{
    // Our own box gives the activation back: that is no new activation.
    m_ownQuestion = true;
    const int answer = title.isEmpty() ? Msg::show(text)
                                       : Msg::show(text, Msg::Question, title, Msg::YesNo);
    // The box may close without an activation reaching event(). The flag is then dropped after 300
    // ms, so that a later, real activation searches again.
    QTimer::singleShot(300, this, [this] { m_ownQuestion = false; });
    return answer;
}

// Copies the check boxes into m_rows by position. This holds as long as LView keeps the order in
// which showListing filled it; sorting the view would tick the wrong books. The double bound
// covers a list and rows of different length.
void Frm_user_bkindex::readTicks()
{
    for (int i = 0; i < m_rows.size() && i < LView->topLevelItemCount(); ++i)
        m_rows[i].ticked = LView->topLevelItem(i)->checkState(0) == Qt::Checked;
}

// The way back: draws the ticks of m_rows under m_filling, so that setCheckState does not call the
// tick rule again for each row it alters.
void Frm_user_bkindex::showTicks()
{
    m_filling = true;
    for (int i = 0; i < m_rows.size() && i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setCheckState(0, m_rows.at(i).ticked ? Qt::Checked : Qt::Unchecked);
    m_filling = false;
}

void Frm_user_bkindex::itemChanged(QTreeWidgetItem *, int column)
{
    if (m_filling || column != 0)
        return;
    // Series takes a run of volumes without gaps, so ticking single rows needs the other mode.
    // After a yes the mode is Keyword, and further ticks ask nothing; any other answer keeps the
    // mode and skips the tick rule.
    if (m_mode == MultiBookPick::Series) {
        const int answer = ask(QStringLiteral("原機制是〔套裝〕方式,將改為〔關鍵索引〕採勾選方式引入書碼？\r\n"
                                              "〔套裝〕採輸入連續集數式(不可斷集)\r\n〔關鍵索引〕採勾選方式"),
                               QStringLiteral("變更引用方式"));
        if (answer != Msg::AnsYes)
            return;
        m_mode = MultiBookPick::Keyword;
        ucC->hide();
    }
    readTicks();
    // The rule works on m_rows and may alter ticks, so the check boxes are drawn again from the
    // rows before the count is shown.
    const qint64 n = MultiBookPick::applyTickRule(m_rows);
    showTicks();
    Label1[2]->setText(MultiBookPick::pickedCaption(n));
}

// Index 1 clears every tick, index 0 asks selectAll to set them. A refusal shows its reason and
// leaves the check boxes and the count as they were.
void Frm_user_bkindex::Cmdall_Click(int Index)
{
    readTicks();
    if (Index == 1) {
        for (Row &r : m_rows)
            r.ticked = false;
        showTicks();
        Label1[2]->setText(MultiBookPick::pickedCaption(0));
        return;
    }
    const MultiBookPick::SelectAll s = MultiBookPick::selectAll(m_rows);
    if (s.refusal) {
        ask(*s.refusal, {});
        return;
    }
    showTicks();
    Label1[2]->setText(MultiBookPick::pickedCaption(s.ticked));
}

// Gathers the ticks, the mode, the volume range with the author and the start book's code, and
// lets handOver work out the codes. On success the window closes with them; on a refusal it stays
// open.
void Frm_user_bkindex::HandPickedBooksToCounter()
{
    readTicks();
    const MultiBookPick::HandOver h =
        MultiBookPick::handOver(m_rows, m_mode, {TxtIn[0]->text(), TxtIn[1]->text(), Txtau->text()}, Txt1->text());
    showTicks();
    if (h.refusal) {
        // A range box that holds no number: nothing goes; the box waits for a number.
        ask(*h.refusal, {});
        // The refusal text names the box at fault: with (至) in it the focus goes to the upper
        // bound, TxtIn[1], otherwise to the lower one, TxtIn[0].
        TxtIn[h.refusal->contains(QStringLiteral("(至)")) ? 1 : 0]->setFocus();
        return;
    }
    m_mode = MultiBookPick::Series;
    finish(h.codes);
}

void Frm_user_bkindex::closeWindow()
{
    finish(std::nullopt);
}

// Reports the end of the pick and unloads the window. A list of codes means books to rent, nullopt
// a cancelled pick.
void Frm_user_bkindex::finish(const std::optional<QStringList> &codes)
{
    if (!m_told) {
        // Set before the call and the unload, so that a closeEvent which follows does not report a
        // cancelled pick after the codes have gone.
        m_told = true;
        if (CounterPickLink *counter = CounterPickLink::find())
            counter->pickClosed(codes);
    }
    WindowRegistry::unload(this);
}

void Frm_user_bkindex::closeEvent(QCloseEvent *event)
{
    // Unloaded by a logout or the program's end: the counter is given back all the same.
    if (!m_told) {
        m_told = true;
        if (CounterPickLink *counter = CounterPickLink::find())
            counter->pickClosed(std::nullopt);
    }
    ShopWindow::closeEvent(event);
}
