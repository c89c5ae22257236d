/*
 * Runs the day member desk: today's members, the picked member's record and counts, their book
 * lists, and the renewal, swap, undo and bring-in started from them. Picking a row fills the key
 * boxes, and the card box then serves as the key for each read and posting. Member figures and
 * renewal proposals are read in the background, one at a time, and an answer is shown only if it
 * is still the one wanted. Postings run through offScreen while the desk waits, after which the
 * affected list is loaded again. The renewal needs a proposal first, since that supplies the line
 * and the state it must still have.
 */
#include "desk/Frm_user_viptemp.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/StationLink.h"
#include "ui/CounterDeskLink.h"
#include "ui/CounterMemberPanel.h"
#include "ui/CounterScanBox.h"
#include "desk/DayMembers.h"
#include "desk/DeskPostings.h"
#include "desk/DeskQuickActions.h"
#include "desk/PointsTrace.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/TopMost.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

REGISTER_WINDOW(Frm_user_viptemp);

namespace {

const QString kHoldingAreaTitle = QStringLiteral("本日租書-還書-{會員資料}暫存區");

// A box for showing only. A width of 0 leaves it without an upper limit.
QLineEdit *shownBox(QWidget *parent, int width = 0)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    if (width > 0)
        box->setMaximumWidth(width);
    return box;
}

// A box wide enough to show the sample text whole (a date, a phone number).
void fitBoxTo(QLineEdit *box, const QString &sample)
{
    // The 14 pixels leave room for the frame and margins around the text. The upper limit is
    // lifted afterwards, as shownBox may have set one too small for the sample.
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(sample) + 14);
    box->setMaximumWidth(QWIDGETSIZE_MAX);
}

GlossButton *captionSizedButton(const QString &caption, QWidget *parent)
{
    // The width follows the caption in the button's own font, plus 24 pixels for the sides, so a
    // longer caption is not cut.
    auto *b = new GlossButton(caption, parent);
    b->setMinimumSize(b->fontMetrics().horizontalAdvance(caption) + 24, 26);
    return b;
}

// Keeps three rows of a list in sight at the row height it shows, the
// sideways scroll bar under them.
void keepRowsInSight(FlexGrid *g)
{
    // An empty grid has no row to measure, so the default row height stands in.
    const int row = g->rowCount() > 0 ? g->rowHeight(0) : g->verticalHeader()->defaultSectionSize();
    const int header = std::max(g->horizontalHeader()->height(), g->horizontalHeader()->sizeHint().height());
    // With a header of 24, rows of 22, a scroll bar of 16 and a frame of 1, the height is 24 + 66
    // + 16 + 2 = 108.
    g->setMinimumHeight(header + 3 * row +
                        g->horizontalScrollBar()->sizeHint().height() + 2 * g->frameWidth());
}

// Names the property that holds a label's full remark. The label's own text may already be cut, so
// a wider label could not be filled from it.
const char *const kWholeText = "wholeText";
const QString kRenewFrom = QStringLiteral("手動續租:請由〔已租〕列表點選書(逾期的書也在其中)");

// A remark on one line, cut with "…" to the label's width; whole in its tooltip.
void showRemark(QLabel *l, const QString &text)
{
    l->setProperty(kWholeText, text);
    l->setToolTip(text);
    // The cut never goes below the label's minimum width, so a remark set while the label is still
    // narrow keeps some text. A later resize cuts it again from the stored whole.
    l->setText(l->fontMetrics().elidedText(text, Qt::ElideRight, std::max(l->width(), l->minimumWidth())));
}

bool isArrow(int keyCode)
{
    // Windows key codes: 37 left, 38 up, 39 right, 40 down.
    return keyCode >= 37 && keyCode <= 40;
}

}  // namespace

// Builds the controls from top to bottom, wires the timers and keys, then sets the starting state
// with the renewal, list and held-cart buttons off. Nothing about members is read here; showEvent
// starts that.
Frm_user_viptemp::Frm_user_viptemp()
    : ShopWindow(nullptr, Qt::Window), m_readKey([] {
          // The static counter gives each desk window its own read key, so the reads of two
          // windows opened in one run do not share a name.
          static int opened = 0;
          return QStringLiteral("desk: the member picked, %1").arg(++opened);
      }())
{
    setWindowTitle(kHoldingAreaTitle);
    // Within the free area of a 1024 x 768 screen with a book list open (the
    // list in the place of today's members, tight spacing, one-line remarks);
    // on a smaller one the controls scroll up and down, never sideways.
    auto *outer = new QVBoxLayout(scrollingContent());
    outer->setSpacing(3);
    outer->setContentsMargins(6, 4, 6, 4);
    buildTop(this, outer);

    // Row 0 of the grid is the header and members start at row 1, which the row tests throughout
    // the desk rely on.
    HFGrid = new FlexGrid(this);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Today's members keep a few rows in sight when the book list opens below.
    keepRowsInSight(HFGrid);
    outer->addWidget(HFGrid, 3);
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        PickMember(HFGrid->Row());
        return false;
    });
    // An arrow picks the row it moved to: the grid moves on the key going
    // down, so the pick follows when it comes up.
    EventHook::on(HFGrid, QEvent::KeyRelease, [this](QEvent *e) {
        if (isArrow(EventHook::keyCode(static_cast<QKeyEvent *>(e))))
            PickMember(HFGrid->Row());
        return false;
    });

    outer->addWidget(buildBookPanel(), 3);
    ProBar = new QProgressBar(this);
    ProBar->setRange(0, 100);
    ProBar->setValue(0);
    ProBar->setFixedHeight(8);
    ProBar->setTextVisible(false);
    outer->addWidget(ProBar);

    auto *lower = new QHBoxLayout;
    Frame3 = new QGroupBox(QStringLiteral("{續租統計} 限：零租.點數") + QString(40, QLatin1Char(' ')) +
                               QStringLiteral("{允許逾期書籍}"),
                           this);
    // The eight grid columns serve the row of boxes under the list; the list itself spans them
    // all.
    auto *f3 = new QGridLayout(Frame3);
    LView = new QTreeWidget(Frame3);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("國際書碼"), QStringLiteral("書名"),
                            QStringLiteral("租金(點)"), QStringLiteral("限還日期"), QStringLiteral("限還書箱")});
    // The widths are in twips, one for each of the six headers, and are turned into pixels for the
    // screen in use.
    const int widths[] = {600, 1200, 2000, 1000, 1000, 1000};
    for (int i = 0; i < 6; ++i)
        LView->setColumnWidth(i, twipsToPixels(widths[i], LView));
    f3->addWidget(LView, 0, 0, 1, 8);
    f3->setContentsMargins(6, 2, 6, 4);
    f3->setVerticalSpacing(3);
    // At least a renewed book in sight under the header (more where the
    // screen has room; the rest scroll), so the desk fits 1024 x 768.
    LView->setMinimumHeight(LView->header()->sizeHint().height() + LView->fontMetrics().lineSpacing() + 14);
    // Shows the member's class when a renewal is allowed and is empty otherwise. Cmdk_Click reads
    // it to decide whether to post.
    Txtk[7] = shownBox(Frame3, 60);
    Txtk[8] = shownBox(Frame3);
    Labk[0] = new QLabel(QStringLiteral("書數"), Frame3);
    Txtk[5] = shownBox(Frame3, 50);
    Labk[1] = new QLabel(QStringLiteral("金點"), Frame3);
    Txtk[6] = shownBox(Frame3, 60);
    // Running totals for the renewals made for this member: the number of books and the sum of
    // rents. Cmdk_Click parses the sum back from the box, so it starts as a number.
    Txtk[5]->setText(QStringLiteral("0"));
    Txtk[6]->setText(QStringLiteral("0"));
    f3->addWidget(Txtk[7], 1, 0);
    f3->addWidget(Txtk[8], 1, 1, 1, 3);
    f3->addWidget(Labk[0], 1, 4);
    f3->addWidget(Txtk[5], 1, 5);
    f3->addWidget(Labk[1], 1, 6);
    f3->addWidget(Txtk[6], 1, 7);
    lower->addWidget(Frame3, 3);
    lower->addWidget(buildSummary(), 2);
    lower->addWidget(buildQuickButtons());
    outer->addLayout(lower, 2);
    outer->addWidget(buildMemberBand());

    // Refreshes the banner text five times a second.
    Timer1 = new QTimer(this);
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &Frm_user_viptemp::Timer1_Timer);
    // Gives the window 600 ms to appear before the member list is read; single shot, so the list
    // is loaded once per start.
    Timer2 = new QTimer(this);
    Timer2->setInterval(600);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &Frm_user_viptemp::LoadDayMemberList);
    // Retries a failed member read after two seconds. It is single shot and started again by each
    // further failure.
    m_readAgain = new QTimer(this);
    m_readAgain->setInterval(2000);
    m_readAgain->setSingleShot(true);
    connect(m_readAgain, &QTimer::timeout, this, [this] {
        // While the server is away no read is tried, only the wait repeated. If a read is already
        // under way nothing is asked, as its own answer restarts the timer should it fail.
        if (StationLink::away())
            m_readAgain->start();  // asked once the server answers again
        else if (!m_reading)
            askPickedMember();
    });

    // Enter anywhere brings the member in, Esc anywhere closes: the remark box too.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        // 27 is Esc and 13 is Enter. Both are caught for the whole window, so no box on the desk
        // can use Enter for itself.
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CaBut_Click();
            return true;
        }
        if (code == 13) {
            CbBut_Click();
            return true;
        }
        return false;
    });
    // The desk has no scan box: a book scanned at it is the counter's.
    TypeAhead::scansToTheCounter(this);

    // The tab order and the starting states come after the panels are built, because they name
    // controls that must exist by then.
    buildTracePanel();
    buildLedgerPanel();
    publicMod::setTabOrder({HFGrid, CbBut, Cmdbklog, CaBut, TxtUser, Cmduser});
    resizeWithinScreen(QSize(1000, 760));
    showBookPanel(false);
    // No member has been read yet; showSummary switches on the list buttons whose count is above
    // zero.
    for (GlossButton *b : CdBut)
        b->setEnabled(false);
    setRenewalEnabled(false);
    CmdNotHome->setEnabled(false);
    Cmdbklog->setEnabled(false);
    Timer1->start();
    // Called once by hand so the banner does not stay empty until the first tick.
    Timer1_Timer();
}

Frm_user_viptemp::~Frm_user_viptemp() = default;

// Lays out the top row. The banner box takes the remaining width, and the key caption shows which
// of the member's keys is chosen for a bring-in.
void Frm_user_viptemp::buildTop(QWidget *parent, QVBoxLayout *outer)
{
    auto *top = new QHBoxLayout;
    CbBut = captionSizedButton(QStringLiteral("Enter 會員帶入"), parent);
    Cmdbklog = captionSizedButton(QStringLiteral("租書保留帶入"), parent);
    CaBut = captionSizedButton(QStringLiteral("Esc 離開"), parent);
    connect(CbBut, &GlossButton::Click, this, &Frm_user_viptemp::CbBut_Click);
    connect(Cmdbklog, &GlossButton::Click, this, &Frm_user_viptemp::Cmdbklog_Click);
    connect(CaBut, &GlossButton::Click, this, &Frm_user_viptemp::CaBut_Click);
    LabHeader = new QLabel(DayMembers::keyFieldCaption(m_keyField), parent);
    Chk = new QCheckBox(QStringLiteral("點選會員,執行各項統計"), parent);
    Chk->setChecked(true);
    TxtShow = shownBox(parent);
    TxtShow->setAlignment(Qt::AlignRight);
    // The element type is spelled out because the controls are of different classes, and the
    // list's type could not be deduced from them.
    for (QWidget *w : std::initializer_list<QWidget *>{CbBut, Cmdbklog, CaBut, LabHeader, Chk})
        top->addWidget(w);
    top->addWidget(TxtShow, 1);
    outer->addLayout(top);
}

// Builds the panel that takes the member list's place: the book grid, the search row, the renewal
// boxes and the action buttons. It returns the frame for the constructor to place.
QWidget *Frm_user_viptemp::buildBookPanel()
{
    Frame2 = new QGroupBox(this);
    auto *g = new QGridLayout(Frame2);
    HFGrida = new FlexGrid(Frame2);
    HFGrida->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrida->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->addWidget(HFGrida, 0, 0, 1, 12);
    EventHook::on(HFGrida->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        FillBookPanel();
        return false;
    });
    // As in the member list, the book panel follows the row an arrow moved to.
    EventHook::on(HFGrida, QEvent::KeyRelease, [this](QEvent *e) {
        if (isArrow(EventHook::keyCode(static_cast<QKeyEvent *>(e))))
            FillBookPanel();
        return false;
    });
    // A key other than an arrow gives up the proposal: rent and fee go to 0 and the renewal is
    // switched off. Picking a row again asks for a new one.
    EventHook::on(HFGrida, QEvent::KeyPress, [this](QEvent *e) {
        if (!isArrow(EventHook::keyCode(static_cast<QKeyEvent *>(e))) && BookListKind != MemberBookLists::Discounts) {
            m_proposalWanted = {};  // a renewal on its way is not shown
            Txtk[0]->setText(QStringLiteral("0"));
            Txtk[9]->setText(QStringLiteral("0"));
            if (HFGrida->Row() >= 1)
                setRenewalEnabled(false);
        }
        return false;
    });

    // Puts a caption at the given column and its box in the one to the right, so each call uses up
    // two columns.
    auto labelled = [&](int row, int col, const QString &caption, QLineEdit *box) {
        g->addWidget(new QLabel(caption, Frame2), row, col);
        g->addWidget(box, row, col + 1);
    };
    // The only open box of the search row: it shows the picked book's name and is also where the
    // text for 找尋 is typed.
    Txt[9] = new QLineEdit(Frame2);
    Txt[9]->setStyleSheet(QStringLiteral("background: #ffffc0"));
    Txt[16] = shownBox(Frame2, 110);
    Txt[10] = shownBox(Frame2, 130);
    // Replaces the limit of 110 set above, since a date with its time of day needs more room.
    fitBoxTo(Txt[16], QStringLiteral("2024-06-08 15:00:00"));
    labelled(1, 0, QStringLiteral("書名{書碼}"), Txt[9]);
    Cmdfind = captionSizedButton(QStringLiteral("找尋"), Frame2);
    g->addWidget(Cmdfind, 1, 2);
    labelled(1, 3, QStringLiteral("日期"), Txt[16]);
    labelled(1, 5, QStringLiteral("書碼"), Txt[10]);
    Labtmp22 = new QLabel(QStringLiteral("備註："), Frame2);
    Labtmp23 = new QLabel(QStringLiteral("方案："), Frame2);
    // A line's remark may be long: beside the renewal's buttons, one line
    // ended with "…" where the desk is too narrow, whole in its tooltip. A wrapped label made the desk's layout as high as its
    // lists' preferred heights, and the desk scrolled at 1024 x 768.
    for (QLabel *l : {Labtmp22, Labtmp23}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("備註：00000000")));
        // The remark is cut anew from the stored whole text each time the label changes width.
        // Passing the desk as the last argument names the owner of the hook.
        EventHook::on(l, QEvent::Resize, [l](QEvent *) {
            showRemark(l, l->property(kWholeText).toString());
            return false;
        }, this);
    }
    CeBut = captionSizedButton(QStringLiteral("關閉"), Frame2);
    g->addWidget(CeBut, 1, 11);

    // The renewal's boxes on one row, its buttons on the next: one row of
    // both is wider than a 1024 screen.
    auto *renewal = new QHBoxLayout;
    auto *actions = new QHBoxLayout;
    // Makes the box Txtk[i] and adds it at the end of the renewal row, so the order of the calls
    // is the order on screen. A typed box can be edited and is red; the others only show values.
    auto box = [&](int i, const QString &caption, bool typed) {
        Txtk[size_t(i)] = typed ? new QLineEdit(Frame2) : shownBox(Frame2);
        // Boxes 3 and 4 hold dates and are then fitted to a whole date, which lifts the limit of
        // 110 just given.
        const bool date = i == 3 || i == 4;
        Txtk[size_t(i)]->setMinimumWidth(date ? 90 : 40);
        Txtk[size_t(i)]->setMaximumWidth(date ? 110 : 60);
        if (date)
            fitBoxTo(Txtk[size_t(i)], QStringLiteral("2027-12-31"));
        if (typed)
            Txtk[size_t(i)]->setStyleSheet(QStringLiteral("color: red"));
        renewal->addWidget(new QLabel(caption, Frame2));
        renewal->addWidget(Txtk[size_t(i)]);
    };
    // Makes an up and down pair for a days box. Box 1 steps the due days, the other pair the
    // box-return days; the first button adds a day and the second takes one off.
    auto arrows = [&](std::array<GlossButton *, 2> &pair, int box) {
        pair[0] = captionSizedButton(QStringLiteral("▲"), Frame2);
        pair[1] = captionSizedButton(QStringLiteral("▼"), Frame2);
        for (int i = 0; i < 2; ++i) {
            // Lowers the minimum that captionSizedButton set, so the two arrows take little of the
            // row.
            pair[size_t(i)]->setMinimumSize(22, 22);
            renewal->addWidget(pair[size_t(i)]);
            // box and i are captured by value, because the click comes long after this lambda has
            // returned.
            connect(pair[size_t(i)], &GlossButton::Click, this, [this, box, i] {
                box == 1 ? UpDowna_Click(i == 0 ? 1 : -1) : UpDownb_Click(i == 0 ? 1 : -1);
            });
        }
    };
    // Only rent and fee can be typed. The days move by the arrows alone, and the two dates follow
    // from the days or from the proposal.
    box(0, QStringLiteral("租金{點}"), true);
    box(1, QStringLiteral("限還天數"), false);
    arrows(UpDowna, 1);
    box(2, QStringLiteral("限箱天數"), false);
    arrows(UpDownb, 2);
    box(3, QStringLiteral("限還"), false);
    box(4, QStringLiteral("箱還"), false);
    box(9, QStringLiteral("扣金"), true);
    Cmdk = captionSizedButton(QStringLiteral("手動續租"), Frame2);
    Cmdchgbk = captionSizedButton(QStringLiteral("手動換書"), Frame2);
    CmdNotHome = captionSizedButton(QStringLiteral("調整 {未還} 狀態"), Frame2);
    CBKSBut = captionSizedButton(QStringLiteral("帶入"), Frame2);
    actions->addWidget(Cmdk);
    actions->addWidget(Cmdchgbk);
    actions->addWidget(new QLabel(QStringLiteral("更正"), Frame2));
    actions->addWidget(CmdNotHome);
    actions->addWidget(CBKSBut);
    // The renewal works on the books of the 已租 list (an overdue book is
    // among them), not on the 逾期 list's: the desk says so (the 逾期 list's
    // title too).
    Cmdk->setToolTip(kRenewFrom);
    actions->addSpacing(8);
    actions->addWidget(Labtmp22, 3);
    actions->addWidget(Labtmp23, 2);
    renewal->addStretch();
    g->addLayout(renewal, 2, 0, 1, 12);
    g->addLayout(actions, 3, 0, 1, 12);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(3);
    // The amounts and day counts start as 0, the same value they return to when no proposal is
    // shown.
    for (int i : {0, 1, 2, 9})
        Txtk[size_t(i)]->setText(QStringLiteral("0"));

    connect(Cmdfind, &GlossButton::Click, this, &Frm_user_viptemp::Cmdfind_Click);
    connect(CeBut, &GlossButton::Click, this, &Frm_user_viptemp::CeBut_Click);
    connect(Cmdk, &GlossButton::Click, this, &Frm_user_viptemp::Cmdk_Click);
    connect(Cmdchgbk, &GlossButton::Click, this, &Frm_user_viptemp::Cmdchgbk_Click);
    connect(CmdNotHome, &GlossButton::Click, this, &Frm_user_viptemp::CmdNotHome_Click);
    connect(CBKSBut, &GlossButton::Click, this, &Frm_user_viptemp::CBKSBut_Click);
    return Frame2;
}

// Builds the counts beside the renewal list from one table, with a 閱 button next to each count
// that has a book list behind it.
QWidget *Frm_user_viptemp::buildSummary()
{
    auto *panel = new QWidget(this);
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(2, 2, 2, 2);
    g->setVerticalSpacing(3);
    // view is the list's index in CdBut and the value given to CdBut_Click; -1 marks a figure
    // without a list.
    struct Count { int box; const char *caption; const char *colour; int view; };
    const Count counts[] = {{6, "已租", "green", 0},  {7, "已還", "blue", 1},  {8, "逾期", "red", 2},
                            {11, "預約", "black", 3}, {17, "回饋", "black", 4}, {18, "折扣", "purple", 5},
                            {12, "租欠", "red", -1},  {13, "點數", "blue", -1}};
    // Two columns of four, so the list of today's members keeps its rows.
    int n = 0;
    for (const Count &c : counts) {
        // Four rows, then a second group three columns to the right. Entry 5, 折扣, lands in row 1
        // with its caption in column 3, box in column 4 and button in column 5.
        const int row = n % 4, col = (n / 4) * 3;
        ++n;
        Txt[size_t(c.box)] = shownBox(panel, 80);
        Txt[size_t(c.box)]->setText(QStringLiteral("0"));
        Txt[size_t(c.box)]->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromUtf8(c.colour)));
        g->addWidget(new QLabel(QString::fromUtf8(c.caption), panel), row, col);
        g->addWidget(Txt[size_t(c.box)], row, col + 1);
        if (c.view >= 0) {
            // Copied into a local so that the click handler keeps the number after the loop's
            // entry is gone.
            const int index = c.view;
            CdBut[size_t(index)] = captionSizedButton(QStringLiteral("閱"), panel);
            CdBut[size_t(index)]->setMinimumSize(30, 22);
            connect(CdBut[size_t(index)], &GlossButton::Click, this, [this, index] { CdBut_Click(index); });
            g->addWidget(CdBut[size_t(index)], row, col + 2);
        }
    }
    // The empty fifth row takes the spare height and keeps the counts together at the top.
    g->setRowStretch(4, 1);
    return panel;
}

// Builds the bottom band: the choice of key, the six key boxes, and the remark, pledge, deposit
// and monthly figures.
QWidget *Frm_user_viptemp::buildMemberBand()
{
    auto *band = new QWidget(this);
    auto *h = new QHBoxLayout(band);
    h->setContentsMargins(0, 0, 0, 0);
    auto *frame1 = new QGroupBox(band);
    auto *options = new QGridLayout(frame1);
    options->setContentsMargins(6, 2, 6, 2);
    options->setVerticalSpacing(2);
    // The six keys fill two columns of three: key 4 goes to row 1, column 1. The key boxes below
    // use the same order, so option i always names box Txt[i].
    for (int i = 0; i < 6; ++i) {
        Opta[size_t(i)] = new QRadioButton(DayMembers::keyFieldName(i), frame1);
        Opta[size_t(i)]->setToolTip(i == 1 ? QStringLiteral("引用會員卡號") : QStringLiteral("引用") + DayMembers::keyFieldName(i));
        options->addWidget(Opta[size_t(i)], i % 3, i / 3);
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    h->addWidget(frame1);

    auto *g = new QGridLayout;
    g->setVerticalSpacing(2);
    for (int i = 0; i < 6; ++i) {
        Txt[size_t(i)] = shownBox(band);
        // A card, a phone or mobile number and an ID are shown whole.
        if (i >= 1)
            fitBoxTo(Txt[size_t(i)], QStringLiteral("0912-345-678"));
        // Each key needs a caption and a box, so the second group of three starts at column 2.
        g->addWidget(new QLabel(DayMembers::keyFieldName(i), band), i % 3, (i / 3) * 2);
        g->addWidget(Txt[size_t(i)], i % 3, (i / 3) * 2 + 1);
    }
    TxtUser = new QLineEdit(band);
    TxtUser->setStyleSheet(QStringLiteral("background: #ffffc0"));
    Cmduser = captionSizedButton(QStringLiteral("儲存"), band);
    connect(Cmduser, &GlossButton::Click, this, &Frm_user_viptemp::Cmduser_Click);
    g->addWidget(new QLabel(QStringLiteral("備註"), band), 0, 4);
    g->addWidget(TxtUser, 0, 5, 1, 3);
    g->addWidget(Cmduser, 0, 8);
    // Pairs of box number and caption. Column 4 is the first free one beside the key boxes, and
    // each pair moves on by two.
    const std::pair<int, const char *> more[] = {{20, "租書密碼"}, {21, "押物"}, {22, "押金"}, {19, "刷書本數"}};
    int col = 4;
    for (const auto &[box, caption] : more) {
        Txt[size_t(box)] = shownBox(band, 90);
        g->addWidget(new QLabel(QString::fromUtf8(caption), band), 1, col);
        g->addWidget(Txt[size_t(box)], 1, col + 1);
        col += 2;
    }
    // The held-cart button is switched by this number, so it starts at 0.
    Txt[19]->setText(QStringLiteral("0"));
    Labtmp33 = new QLabel(QStringLiteral("固定租金："), band);
    Labtmp33->setStyleSheet(QStringLiteral("color: red"));
    Txt[14] = shownBox(band, 60);
    Txt[15] = shownBox(band);
    fitBoxTo(Txt[15], QStringLiteral("2027-12-31"));
    Txt[14]->setText(QStringLiteral("0"));
    g->addWidget(Labtmp33, 2, 4, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("書數"), band), 2, 7);
    g->addWidget(Txt[14], 2, 8);
    g->addWidget(new QLabel(QStringLiteral("期限"), band), 2, 9);
    g->addWidget(Txt[15], 2, 10);
    h->addLayout(g, 1);
    return band;
}

// ---- the desk and today's members -------------------------------------------------

void Frm_user_viptemp::showEvent(QShowEvent *event)
{
    // The three conditions below let the first show start the list and keep later ones from
    // reading it again: m_topMost is set once loading has begun, and a filled grid needs no load.
    ShopWindow::showEvent(event);
    // The list follows the window by a moment, so the desk shows at once.
    if (!m_topMost && !Timer2->isActive() && HFGrid->rowCount() == 0)
        Timer2->start();
}

void Frm_user_viptemp::closeEvent(QCloseEvent *event)
{
    // The window gives up its place on top before it closes, and the flag is cleared so that a
    // later show can load again.
    if (m_topMost)
        hourMod::SetTopMost(this, false);
    m_topMost = false;
    ShopWindow::closeEvent(event);
}

// Runs slow work while the desk is held. Callers capture their locals by reference and read the
// results straight afterwards, so runHeld must not return before the work is done.
void Frm_user_viptemp::offScreen(const QString &what, const std::function<void()> &work)
{
    PostingWait::runHeld(this, what, work);
}

QString Frm_user_viptemp::card() const
{
    // The card of the picked member, as PickMember copied it from the grid. Each read and posting
    // takes its key from here, so the box must stay read-only.
    return Txt[1]->text();
}

// Puts the desk on top, returns its controls to their starting state, reads today's members and
// opens on the first of them.
void Frm_user_viptemp::LoadDayMemberList()
{
    Timer2->stop();
    // Marked first: putting the desk on top shows it again, and that show
    // must not start a second load of the list behind this one.
    m_topMost = true;
    hourMod::SetTopMost(this, true);
    // Only moves the radio button to match m_keyField; a change made in code does not send the
    // clicked signal, so Opta_Click is not run.
    if (m_keyField >= 0 && m_keyField < 6)
        Opta[size_t(m_keyField)]->setChecked(true);
    LabHeader->setText(DayMembers::keyFieldCaption(m_keyField));
    Chk->setChecked(true);
    showBookPanel(false);
    HideLedgerPanel();
    // The list is cleared first, otherwise a second load would add the same fields again.
    Cmba->clear();
    Cmba->addItems(PointsTrace::conditionFields());
    Cmba->setCurrentIndex(0);
    Timer1_Timer();

    DayMembers::Rows list;
    // An error is kept in list and told further down, after the grid has been filled with whatever
    // was read.
    offScreen(QStringLiteral("本日會員讀取"), [&] { list = DayMembers::todaysMembers(); });
    HFGrid->setData(list.headers, list.rows);
    keepRowsInSight(HFGrid);
    // Column 0 is given running numbers from 1, over whatever the data had there.
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    // The visit keeps its time of day.
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::AsRead});
    HFGrid->setColWidth(3, 1300);
    if (!list.error.isEmpty())
        Msg::show(QStringLiteral("讀取本日會員失敗!!\n") + list.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    HFGrid->setFocus();
    // More than one row means at least one member below the header.
    if (HFGrid->Rows() > 1) {
        HFGrid->setRow(1);
        // The counts are those of the member the list opens on, not zeros
        // until a click.
        PickMember(1);
    } else {
        // Without a member no pick sets the button, so it is set from the held count already in
        // the box.
        Cmdbklog->setEnabled(DayMembers::leadingNumber(Txt[19]->text()) > 0);
    }
}

// Copies the row's keys into the boxes and starts the member's read. Grid columns 3 to 8 become
// Txt[0] to Txt[5], so the card in Txt[1] comes from column 4.
void Frm_user_viptemp::PickMember(int row)
{
    // Rejects the header and rows past the end, as a click or an arrow in an empty grid may give.
    if (row < 1 || row >= HFGrid->Rows())
        return;
    for (int i = 0; i < 6; ++i)
        Txt[size_t(i)]->setText(HFGrid->TextMatrix(row, 3 + i));
    // Column 9 is the number of books held for the member; the held-cart button is on only when it
    // is above 0.
    Txt[19]->setText(HFGrid->TextMatrix(row, 9));
    Cmdbklog->setEnabled(DayMembers::leadingNumber(Txt[19]->text()) > 0);
    // Must follow the copying, because the read takes its card from the box just filled.
    ReadPickedMember();
}

void Frm_user_viptemp::Opta_Click(int Index)
{
    if (Index < 0 || Index > 5)
        return;
    // Decides which of the six boxes CbBut_Click hands to a window other than the counter.
    m_keyField = Index;
    LabHeader->setText(DayMembers::keyFieldCaption(Index));
}

void Frm_user_viptemp::Timer1_Timer()
{
    // No value means the banner has nothing new for the window in front, and the shown text stays.
    if (const std::optional<QString> text = DayMembers::banner(MainWindowLink::front()))
        TxtShow->setText(*text);
}

void Frm_user_viptemp::CaBut_Click()
{
    if (m_closing)
        return;  // a quick button's bring-in has closed it already
    // Set before anything else, since giving the focus away may bring another close request. The
    // flag is not cleared again, as the window is about to be unloaded.
    m_closing = true;
    if (m_topMost)
        hourMod::SetTopMost(this, false);
    m_topMost = false;
    // A front number of 0 is the counter, whose scan box should take the next scan.
    if (MainWindowLink::front() == 0)
        if (CounterDeskLink *counter = CounterDeskLink::find())
            counter->focusScanBox();
    // Unloaded once the click or key that closed it has finished.
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}

// ---- the summary and the remark ------------------------------------------------

void Frm_user_viptemp::ReadPickedMember()
{
    // Nothing of the member picked before stays beside this one's keys
    // meanwhile: not a remark 儲存 would write to this card, not a figure, not
    // a points record a renewal would charge.
    TxtUser->clear();
    // The box opens again in showMemberRecord, once this member's own remark has been read.
    TxtUser->setEnabled(false);
    for (int i : {20, 21, 22})
        Txt[size_t(i)]->clear();
    // The tick decides whether the counts are read along with the record. It is stored with the
    // card, so an answer made under the other choice is dropped.
    const bool figures = Chk->isChecked();
    if (figures) {
        showBookPanel(false);
        for (int i : {6, 7, 8, 11, 17, 18, 12, 13, 14, 15})
            Txt[size_t(i)]->clear();
        // A list opened now would still be for counts that have been cleared; showSummary turns
        // the buttons on again.
        for (GlossButton *b : CdBut)
            b->setEnabled(false);
        CfBut[5]->setEnabled(false);
        CfBut[7]->setEnabled(false);
        Txts[2]->clear();
        Labtmp33->setText(QStringLiteral("固定租金："));
        ProBar->setValue(0);
        // Together with the row id of -1 this closes the renewal until the new summary arrives:
        // FillBookPanel asks for no proposal while RenewAllowed is 0.
        RenewAllowed = 0;
        m_pointsRowId = -1;
        Txtk[7]->clear();
        Labk[1]->setText(QStringLiteral("金點"));
        setRenewalEnabled(false);
        for (int i : {0, 1, 2})
            Txtk[size_t(i)]->setText(QStringLiteral("0"));
        Txtk[3]->clear();
        Txtk[4]->clear();
        // The renewal count and sum belong to the member picked before, as do the rows in LView,
        // so they are cleared together.
        Txtk[5]->setText(QStringLiteral("0"));
        Txtk[6]->setText(QStringLiteral("0"));
        LView->clear();
        showRemark(Labtmp22, QStringLiteral("備註："));
        showRemark(Labtmp23, QStringLiteral("方案："));
    }
    // Records what is wanted and asks only if no read is running. A running read compares its
    // answer with these two fields when it arrives and then asks for the newer member itself.
    m_wantedCard = card();
    m_wantedFigures = figures;
    if (!m_reading)
        askPickedMember();
}

void Frm_user_viptemp::askPickedMember()
{
    // A waiting retry is no longer needed, since this read does its work.
    m_readAgain->stop();
    m_reading = true;
    // Local copies go with the read, because the wanted fields may change while it runs.
    const QString asked = m_wantedCard;
    const bool figures = m_wantedFigures;
    const QDate today = Clock::today();
    // An arrow key at a time in the grid: the read runs on the station
    // link's worker while the grid keeps moving, never in the counting box.
    StationLink::ask(this, m_readKey, [this, asked, figures, today]() -> StationLink::Answer {
        // The shared pointer keeps the result alive after the reading function has ended, until
        // the returned function shows it.
        auto read = std::make_shared<const DayMembers::Picked>(DayMembers::readPicked(asked, figures, today));
        return [this, read] { pickedMemberRead(*read); };
    });
}

void Frm_user_viptemp::pickedMemberRead(const DayMembers::Picked &read)
{
    // Cleared first, so that each way out of this method leaves the desk able to ask again.
    m_reading = false;
    // Moving from member A over B to C while A is being read drops A's answer and asks for C; B is
    // never read.
    if (read.card != m_wantedCard || read.figures != m_wantedFigures) {
        // Another member is picked now: this answer is dropped, that one asked.
        askPickedMember();
        return;
    }
    showMemberRecord(read.record);
    // Counts are shown only if all of them were read. With an error the boxes stay empty, which
    // keeps a missing figure from looking like 0.
    if (read.figures && !read.card.isEmpty() && read.summary.errors.isEmpty())
        showSummary(read.summary);
    // A good read arms the message again, so the next failure is told.
    if (!read.failed()) {
        m_readFailureTold = false;
        return;
    }
    // Told once, not at each member picked; the desk asks again meanwhile.
    m_readAgain->start();
    // With the server away, each step through the list would otherwise open another message box.
    if (m_readFailureTold)
        return;
    m_readFailureTold = true;
    // If the link itself is down, that text is shown in place of the read's own error.
    const QString away = StationLink::awayText();
    Msg::show(away.isEmpty() ? read.failureText() : QStringLiteral("會員統計讀取失敗!!\n") + away, Msg::Critical,
              QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_user_viptemp::showMemberRecord(const DayMembers::MemberRecord &m)
{
    // The remark box stays disabled as well, so nothing can be typed for a member who was not
    // read.
    if (!m.error.isEmpty() || !m.found)
        return;  // the boxes stay empty
    TxtUser->setText(m.remark);
    TxtUser->setEnabled(true);
    Txt[20]->setText(DayMembers::passCodeShown(m.hasPassCode));
    Txt[21]->setText(m.pledge);
    Txt[22]->setText(m.deposit);
}

// Fills the counts and opens what they allow: the book lists, two quick buttons and the renewal.
void Frm_user_viptemp::showSummary(const DayMembers::Summary &s)
{
    // The order must match the CdBut indices, because the loop uses one index for both: third is
    // 逾期, box 8, opened by CdBut[2].
    const std::pair<int, qint64> counts[] = {{6, s.out},       {7, s.returned}, {8, s.overdue},
                                             {11, s.bookings}, {17, s.rebates}, {18, s.discounts}};
    for (size_t i = 0; i < 6; ++i) {
        Txt[size_t(counts[i].first)]->setText(QString::number(counts[i].second));
        CdBut[i]->setEnabled(counts[i].second > 0);
    }
    CfBut[5]->setEnabled(DeskQuickActions::dueDatesEnabled(s.out));
    CfBut[7]->setEnabled(DeskQuickActions::ledgerEnabled(s.out, s.returned));
    Txts[2]->setText(s.memberClass);
    Txt[12]->setText(s.debt.text());
    Txt[13]->setText(s.points.text());
    Labtmp33->setText(s.fixedRent);
    Txt[14]->setText(QString::number(s.monthBooks));
    Txt[15]->setText(s.monthEnd);
    ProBar->setValue(100);
    // The flag holds -1 for yes and 0 for no; the tests elsewhere compare with 0.
    RenewAllowed = s.renewAllowed ? -1 : 0;
    // A renewal charges exactly this points record, so it is stored with the summary it was shown
    // in.
    m_pointsRowId = s.pointsRowId;
    // An empty class makes Cmdk_Click load the rented list and post nothing.
    Txtk[7]->setText(s.renewAllowed ? s.memberClass : QString());
    // The caption of the renewal sum follows how the member pays, in points or in rent.
    Labk[1]->setText(s.memberClass == QStringLiteral("點數")   ? QStringLiteral("點數")
                     : s.memberClass == QStringLiteral("零租") ? QStringLiteral("租金")
                                                               : QStringLiteral("金點"));
}

void Frm_user_viptemp::Cmduser_Click()
{
    if (Msg::show(DayMembers::remarkQuestion(Txt[0]->text()), Msg::NoIcon, QStringLiteral("修改備註"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    PostingResult saved;
    // Card and text are read from the boxes before the work is handed over, so the work uses
    // copies and not the controls.
    const QString c = card(), remark = TxtUser->text();
    offScreen(QStringLiteral("備註存檔"), [&] { saved = DayMembers::saveRemark(c, remark); });
    if (!saved)
        Msg::show(QStringLiteral("備註儲存失敗!!\n") + saved.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// ---- the bring-in ---------------------------------------------------------------

void Frm_user_viptemp::copyKeysToCounter(CounterDeskLink *counter)
{
    // The counter numbers its boxes differently; counterKeyBox gives the place there for each of
    // the desk's six keys.
    for (int i = 0; i < 6; ++i)
        counter->setMemberPanelText(DayMembers::counterKeyBox(i), Txt[size_t(i)]->text());
}

// Answers whether the bring-in may go on. True comes at once unless the cart belongs to another
// member, in which case the operator decides.
bool Frm_user_viptemp::askBeforeEmptyingCart()
{
    DayMembers::CartInUse cart;
    offScreen(QStringLiteral("刷書記錄讀取"), [&] { cart = DayMembers::cartInUse(); });
    if (!cart.error.isEmpty()) {
        Msg::show(QStringLiteral("讀取租書畫面的刷書記錄失敗!!\n") + cart.error, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
        // An unread cart counts as a no: it might hold another member's scans, which the bring-in
        // would replace.
        return false;
    }
    if (!DayMembers::cartBelongsToAnother(cart, card()))
        return true;
    return Msg::show(DayMembers::replaceCartQuestion(cart, card()), Msg::Question, QStringLiteral("會員帶入"), Msg::YesNo,
                     this) == Msg::AnsYes;
}

// Hands the picked member to the window in front, either by signing in at the counter or by
// passing one key. A plain return leaves the desk open for another try, while a break goes on to
// close it.
void Frm_user_viptemp::CbBut_Click()
{
    // The bring-in signs the member in at the counter, which may let events
    // run: an Esc typed meanwhile closes the desk after it, never under it.
    const KeyPreview::Turn turn(this);
    const DayMembers::BringInTarget target = DayMembers::bringInTarget(MainWindowLink::front());
    switch (target.kind) {
    case DayMembers::BringInTarget::Counter: {
        CounterDeskLink *counter = CounterDeskLink::find();
        if (!counter) {
            // Without an open counter there is nothing to fill in, so its window is asked for and
            // the desk stays.
            publicMod::ShowChildForm(nullptr, target.window, QStringLiteral("會員帶入"));
            return;
        }
        // Boxes 0 and 1 of the counter tell whether a walk-in reader is being served, in which
        // case no member may be put in their place.
        if (DayMembers::isWalkInReader(counter->memberPanelText(0), counter->memberPanelText(1))) {
            Msg::show(DayMembers::walkInRefusal(), Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        if (!askBeforeEmptyingCart())
            return;
        // The counter is reset before the keys are copied, or the reset would come after them.
        // Enter (13) in box 1 must be last, as it signs in the member whose keys stand there.
        counter->CMDBut_Click(2);
        counter->CMDBut_Click(0);
        copyKeysToCounter(counter);
        counter->Txt_KeyDown(1, 13, 0);
        break;
    }
    case DayMembers::BringInTarget::Window: {
        // A window that was never registered is answered with a notice, before any search for an
        // open one.
        if (!WindowRegistry::has(target.window)) {
            publicMod::notAvailable(QStringLiteral("會員帶入"), this);  // not in this build
            return;
        }
        // The result is null both when the window is not open and when it cannot take a member
        // key, so one test covers the two.
        auto *taker = dynamic_cast<DeskMemberTarget *>(WindowRegistry::find(target.window));
        if (!taker) {
            Msg::show(DayMembers::unknownWindowMessage(), Msg::NoIcon, {}, Msg::Ok, this);
            break;
        }
        // A choice outside 0 to 5 falls back to 1, the card.
        const int option = m_keyField >= 0 && m_keyField < 6 ? m_keyField : 1;
        taker->takeMemberKey(Txt[size_t(option)]->text());
        break;
    }
    case DayMembers::BringInTarget::Nothing: break;
    case DayMembers::BringInTarget::Unknown:
        Msg::show(DayMembers::unknownWindowMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        break;
    }
    CaBut_Click();
}

// ---- book lists --------------------------------------------------------------------

void Frm_user_viptemp::setRenewalEnabled(bool on)
{
    // The swap button shares the switch, so a book can be swapped only where it could also be
    // renewed: on a rented line whose proposal has arrived.
    for (GlossButton *b : {Cmdk, Cmdchgbk, UpDowna[0], UpDowna[1], UpDownb[0], UpDownb[1]})
        b->setEnabled(on);
}

// The reservation list has its own column order, so name and code come from columns 3 and 7 there
// and from 5 and 13 in the other lists. The date is in column 1 in both.
void Frm_user_viptemp::setBookBoxesFromRow(int row)
{
    if (BookListKind == MemberBookLists::Reserved) {
        Txt[16]->setText(HFGrida->TextMatrix(row, 1));
        Txt[9]->setText(HFGrida->TextMatrix(row, 3));
        Txt[10]->setText(HFGrida->TextMatrix(row, 7));
    } else {
        Txt[16]->setText(HFGrida->TextMatrix(row, 1));
        Txt[9]->setText(HFGrida->TextMatrix(row, 5));
        Txt[10]->setText(HFGrida->TextMatrix(row, 13));
    }
}

// Opens one of the six book lists for the picked member. It is also called after a posting, to
// show the lines as they are stored now.
void Frm_user_viptemp::CdBut_Click(int Index)
{
    if (Index < 0 || Index > 5)
        return;
    // The lines on screen are about to be replaced, so the renewal stays off until a row is picked
    // and its proposal has arrived.
    setRenewalEnabled(false);
    // Only a returned line can be set back to out.
    CmdNotHome->setEnabled(Index == MemberBookLists::Returned);
    for (int i : {0, 1, 2})
        Txtk[size_t(i)]->setText(QStringLiteral("0"));
    Txtk[3]->clear();
    Txtk[4]->clear();
    showBookPanel(true);
    BookListKind = Index;
    const QString c = card();
    const QDate today = Clock::today();
    // m_list is replaced as a whole, so its rows and its line references stay in step; currentLine
    // depends on that.
    offScreen(QStringLiteral("書籍記錄讀取"), [&] { m_list = MemberBookLists::load(Index, c, today); });
    // The general title is used when the load gave none, and the overdue list adds the hint on
    // where to renew.
    Frame2->setTitle((m_list.caption.isEmpty() ? MemberBookLists::caption(Index) : m_list.caption) +
                     (Index == MemberBookLists::Overdue ? QStringLiteral("　　") + kRenewFrom : QString()));
    showBookList();
    // The first line fills the boxes, but no proposal is asked for here; that takes a click or an
    // arrow. The discount list has no book columns and is left out.
    if (HFGrida->Rows() > 1 && Index != MemberBookLists::Discounts) {
        setBookBoxesFromRow(1);
        HFGrida->setRow(1);
    }
    MSHFGIRDMod::fitColumns(HFGrida, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::DayOrTime});
    // Told last, so the message appears over the finished list and not over the old one.
    reportListError();
}

void Frm_user_viptemp::showBookList()
{
    // The grid takes variants while the list holds texts, so each cell is converted.
    QList<QVariantList> rows;
    for (const QStringList &r : m_list.rows) {
        QVariantList cells;
        for (const QString &c : r)
            cells << c;
        rows << cells;
    }
    HFGrida->setData(m_list.headers, rows);
    keepRowsInSight(HFGrida);
    for (int r = 1; r < HFGrida->Rows(); ++r)
        HFGrida->setTextMatrix(r, 0, QString::number(r));
}

void Frm_user_viptemp::reportListError()
{
    if (!m_list.error.isEmpty())
        Msg::show(QStringLiteral("讀取書籍記錄失敗!!\n") + m_list.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok,
                  this);
}

// Finds the database line behind the current row. The grid counts its header as row 0, so row 3 is
// entry 2; without a matching entry the result is a LineRef that is not valid.
MemberBookLists::LineRef Frm_user_viptemp::currentLine() const
{
    const int row = HFGrida->Row();
    return row >= 1 && row - 1 < m_list.lines.size() ? m_list.lines.at(row - 1) : MemberBookLists::LineRef{};
}

// Shows the picked book and, in the rented list, asks what a renewal would give. The renewal is
// switched off first and comes back only with the answer.
void Frm_user_viptemp::FillBookPanel()
{
    if (BookListKind == MemberBookLists::Discounts)
        return;
    // The amounts of the line picked before must not stay beside another book.
    Txtk[0]->setText(QStringLiteral("0"));
    Txtk[9]->setText(QStringLiteral("0"));
    const int row = HFGrida->Row();
    if (row < 1)
        return;
    setRenewalEnabled(false);
    setBookBoxesFromRow(row);
    // A reservation has no remark, plan or renewal to show.
    if (BookListKind == MemberBookLists::Reserved)
        return;
    if (m_list.headers.size() > 14) {
        showRemark(Labtmp22, QStringLiteral("備註：") + HFGrida->TextMatrix(row, 14));
        showRemark(Labtmp23, QStringLiteral("方案：") + HFGrida->TextMatrix(row, 15));
    }
    // Keeps the book's name apart from the search box, whose text can be changed by typing; the
    // renewal is stored with this one.
    Txtk[8]->setText(HFGrida->TextMatrix(row, 5));
    // Whatever proposal is on its way belongs to another row; an empty reference makes
    // proposalRead ignore it.
    m_proposalWanted = {};
    if (BookListKind != MemberBookLists::Rented || RenewAllowed == 0)
        return;
    // What a renewal would give, computed from the line and shown; nothing is
    // stored. Read off the screen's thread: the list follows the arrow keys.
    m_proposalWanted = currentLine();
    // With a proposal already running, its answer will notice the new wish and ask again.
    if (!m_proposing)
        askProposal();
}

void Frm_user_viptemp::askProposal()
{
    m_proposing = true;
    const MemberBookLists::LineRef line = m_proposalWanted;
    const QDate today = Clock::today();
    // The suffix gives the proposal a key of its own, so it does not mix with the member read of
    // the same desk.
    StationLink::ask(this, m_readKey + QStringLiteral(": renewal"), [this, line, today]() -> StationLink::Answer {
        auto p = std::make_shared<const MemberBookLists::Proposal>(MemberBookLists::propose(line, today));
        return [this, line, p] { proposalRead(line, *p); };
    });
}

void Frm_user_viptemp::proposalRead(const MemberBookLists::LineRef &line, const MemberBookLists::Proposal &p)
{
    m_proposing = false;
    // Two references mean the same line when table and rid agree; the rid alone is not enough, as
    // lines come from two tables.
    const auto same = [](const MemberBookLists::LineRef &a, const MemberBookLists::LineRef &b) {
        return a.table == b.table && a.rid == b.rid;
    };
    // The pick was given up while the read ran, for instance by a key press or a change to a line
    // without a renewal.
    if (!m_proposalWanted.isValid())
        return;  // none wanted any more
    if (!same(line, m_proposalWanted)) {
        askProposal();  // another line is picked now
        return;
    }
    // The wish is met, so it is cleared before the answer is judged; a refused answer is not asked
    // for again.
    m_proposalWanted = {};
    // Shown only for the line still picked in the 已租 list of a member who may renew.
    if (!p.ok || !same(line, currentLine()) || BookListKind != MemberBookLists::Rented || RenewAllowed == 0)
        return;
    // The line and the state it was read in are stored together. DeskPostings::renew compares that
    // state with the database, so a change at another desk after this point is noticed.
    m_renewalLine = line;
    m_renewalShown = p.shown;
    setRenewalEnabled(true);
    // The renewal button is on from here, and the boxes below hold what it will post unless the
    // operator changes them.
    Txtk[0]->setText(p.rent.text());
    Txtk[1]->setText(QString::number(p.dueDays));
    Txtk[2]->setText(QString::number(p.boxDays));
    Txtk[3]->setText(p.newDue.toString(Qt::ISODate));
    Txtk[4]->setText(p.newBox.toString(Qt::ISODate));
    Txtk[9]->setText(p.fee.text());
}

void Frm_user_viptemp::Cmdfind_Click()
{
    // An empty text or a list that cannot be searched leaves the shown list as it is.
    const QString text = MemberBookLists::searchText(Txt[9]->text());
    if (text.isEmpty() || !MemberBookLists::searchable(BookListKind))
        return;
    const int kind = BookListKind;
    const QString c = card();
    const QDate today = Clock::today();
    // The result replaces m_list as a normal load does, so the row actions work on the found
    // lines.
    offScreen(QStringLiteral("書籍找尋"), [&] { m_list = MemberBookLists::search(kind, c, text, today); });
    Frame2->setTitle(MemberBookLists::caption(BookListKind));
    showBookList();
    if (HFGrida->Rows() > 1) {
        // The search box now shows the first hit's name; a reservation keeps name and code in
        // other columns than the rental lists.
        const bool reserved = BookListKind == MemberBookLists::Reserved;
        Txt[9]->setText(HFGrida->TextMatrix(1, reserved ? 3 : 5));
        Txt[10]->setText(HFGrida->TextMatrix(1, reserved ? 7 : 13));
    }
    MSHFGIRDMod::fitColumns(HFGrida, MSHFGIRDMod::ColumnFit{.dates = MSHFGIRDMod::DateCells::DayOrTime});
    reportListError();
}

void Frm_user_viptemp::showBookPanel(bool shown)
{
    // A member's book list opens in the place of today's members, so the desk
    // keeps its renewal list, counts, quick buttons and member boxes in sight
    // at 1024 x 768 (they fell below the window's edge); 關閉 brings the
    // members back.
    Frame2->setVisible(shown);
    // The two are always switched together, so exactly one of them takes the space.
    HFGrid->setVisible(!shown);
}

void Frm_user_viptemp::CeBut_Click()
{
    showBookPanel(false);
}

// ---- book actions ------------------------------------------------------------------

void Frm_user_viptemp::stepDays(int box, int step)
{
    // The days stay within 0 and 20, so a step up from 20 or down from 0 changes nothing. On
    // 2024-06-08, a step up from 7 gives 8 days and the date 2024-06-16.
    const qint64 days = std::clamp<qint64>(DayMembers::leadingNumber(Txtk[size_t(box)]->text()) + step, 0, 20);
    Txtk[size_t(box)]->setText(QString::number(days));
    // Once an arrow is used, the date counts from today.
    Txtk[size_t(box + 2)]->setText(Clock::today().addDays(days).toString(Qt::ISODate));
}

void Frm_user_viptemp::UpDowna_Click(int step)
{
    stepDays(1, step);
}

void Frm_user_viptemp::UpDownb_Click(int step)
{
    stepDays(2, step);
}

// Takes a manual renewal from the boxes to the posting: checks, questions, the posting itself,
// then the desk's own list and totals. The rented list is read again at the end.
void Frm_user_viptemp::Cmdk_Click()
{
    const PostingResult boxes = DeskPostings::checkRenewalBoxes(Txtk[0]->text(), Txtk[9]->text());
    if (!boxes) {
        Msg::show(boxes.message, Msg::NoIcon, {}, Msg::Ok, this);
        // The cursor goes to the box that was refused, 0 for the rent and 9 for the fee.
        Txtk[boxes.reason == DeskPostings::RentNotNumber ? 0 : 9]->setFocus();
        return;
    }
    const QString klass = Txtk[7]->text();
    // A member of neither class gets the rented list shown and no question, since nothing can be
    // posted.
    if (klass != QStringLiteral("零租") && klass != QStringLiteral("點數")) {
        CdBut_Click(0);
        return;
    }
    if (Msg::show(DeskPostings::renewQuestion(Txt[9]->text()), Msg::NoIcon, QStringLiteral("手動續租"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    DeskPostings::Renewal r;
    r.card = card();
    r.memberClass = klass;
    r.pointsRowId = m_pointsRowId;
    // The line comes from the proposal and not from the grid's current row, so it always matches
    // the dates and the state posted with it.
    r.line = m_renewalLine;
    r.shown = m_renewalShown;
    r.bookCode = Txt[10]->text();
    r.bookName = Txtk[8]->text();
    r.rentText = Txtk[0]->text();
    r.feeText = Txtk[9]->text();
    // An empty date box gives an invalid date, which the posting writes as NULL.
    r.newDue = QDate::fromString(Txtk[3]->text(), Qt::ISODate);
    r.newBox = QDate::fromString(Txtk[4]->text(), Qt::ISODate);
    r.staff = StaffSession.StaffName;
    // Asked for 零租 members only. On a no the rent is still logged, but the debt is not raised.
    if (klass == QStringLiteral("零租"))
        r.toDebt = Msg::show(DeskPostings::debtQuestion(), Msg::NoIcon, QStringLiteral("續租金額"), Msg::YesNo, this) ==
                   Msg::AnsYes;
    PostingResult posted;
    // Date and time are taken once, just before the posting, so the line and its log row carry the
    // same moment.
    const QDate today = Clock::today();
    const QString now = Clock::timeText();
    offScreen(QStringLiteral("續租存檔"), [&] { posted = DeskPostings::renew(r, today, now); });
    // A refusal is a normal answer and leaves everything as it was. For a changed or returned line
    // the list is loaded again; for other reasons, such as too few points, the boxes keep what was
    // typed.
    if (posted.refused()) {
        Msg::show(posted.message, Msg::NoIcon, {}, Msg::Ok, this);
        // A line renewed or taken back at another desk: the list as stored now.
        if (posted.reason == DeskPostings::LineChanged || posted.reason == DeskPostings::LineNotOut)
            CdBut_Click(0);
        return;
    }
    if (posted.failed()) {
        Msg::show(posted.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // The count means the new balance for a points member and the charge for a 零租 member, so the
    // class decides which of the two is shown.
    if (klass == QStringLiteral("點數"))
        Txt[13]->setText(Money::fromHundredths(posted.count).text());
    else if (r.toDebt)
        Msg::show(DeskPostings::debtMessage(Money::fromHundredths(posted.count)), Msg::Information, QStringLiteral("提示"), Msg::Ok,
                  this);
    // The row and the totals are taken from the boxes now, because the reload at the end sets them
    // back to 0.
    const int n = LView->topLevelItemCount() + 1;
    LView->addTopLevelItem(new QTreeWidgetItem(
        {QString::number(n), Txt[10]->text(), Txtk[8]->text(), Txtk[0]->text(), Txtk[3]->text(), Txtk[4]->text()}));
    Txtk[5]->setText(QString::number(n));
    // Only the rent is summed, not the fee: with 60 shown and a rent of 30 the box becomes 90. A
    // text that does not parse counts as 0.
    const Money total = Money::parse(Txtk[6]->text()).value_or(Money()) + Money::parse(Txtk[0]->text()).value_or(Money());
    Txtk[6]->setText(total.text());
    CdBut_Click(0);
}

// Swaps the book on the current line after two questions, one before the new code is scanned and
// one with the book it belongs to.
void Frm_user_viptemp::Cmdchgbk_Click()
{
    const int row = HFGrida->Row();
    // The line and its texts are fixed before the first question, so the swap stays on the row the
    // operator was asked about.
    const MemberBookLists::LineRef line = currentLine();
    const QString oldCode = row >= 1 ? HFGrida->TextMatrix(row, 13) : QString();
    const QString volume = row >= 1 ? HFGrida->TextMatrix(row, 6) : QString();
    const QString title = Txt[9]->text();
    if (Msg::show(DeskPostings::swapQuestion(oldCode, title, volume), Msg::NoIcon, QStringLiteral("手動換書"), Msg::YesNo,
                  this)
        != Msg::AnsYes)
        return;
    // Cancelling the box counts as an empty answer and ends with the same message.
    const QString answer =
        InputBox::ask(DeskPostings::swapPrompt(), DeskPostings::swapPromptTitle(oldCode, title, volume), QString(), this)
            .value_or(QString());
    if (answer.trimmed().isEmpty()) {
        Msg::show(DeskPostings::swapNoCodeMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    DeskPostings::SwapBook book;
    PostingResult found;
    // book is filled only when the search succeeds, and it is not used before that has been
    // checked.
    offScreen(QStringLiteral("換書查詢"), [&] { found = DeskPostings::findSwapBook(answer, &book); });
    if (!found) {
        // A database failure is shown as an error, a refusal as a plain notice.
        Msg::show(found.message, found.failed() ? Msg::Critical : Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(DeskPostings::swapConfirmQuestion(book), Msg::NoIcon, QStringLiteral("手動換書"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    PostingResult swapped;
    const QString c = card(), staff = StaffSession.StaffName;
    const QDate today = Clock::today();
    // The search ran before the operator confirmed, so swapCopy checks the stock again and may
    // still refuse.
    offScreen(QStringLiteral("換書存檔"), [&] { swapped = DeskPostings::swapCopy(c, line, book, staff, today); });
    if (!swapped) {
        Msg::show(swapped.message, swapped.failed() ? Msg::Critical : Msg::NoIcon, QStringLiteral("手動換書"), Msg::Ok,
                  this);
        return;
    }
    Msg::show(swapped.message, Msg::NoIcon, {}, Msg::Ok, this);
    CdBut_Click(0);
}

// Sets a returned line back to out after a question that tells the operator to settle points or
// debt by hand.
void Frm_user_viptemp::CmdNotHome_Click()
{
    const QString title = Txt[9]->text();
    const QString code = Txt[10]->text();
    if (Msg::show(DeskPostings::undoQuestion(title, code, Txt[16]->text()), Msg::NoIcon, QStringLiteral("調整租況"),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const MemberBookLists::LineRef line = currentLine();
    // The undo needs a code, a valid line and the returned list on screen; in any other list the
    // current row is not a return to be undone.
    if (code.isEmpty() || !line.isValid() || BookListKind != MemberBookLists::Returned) {
        Msg::show(DeskPostings::undoNoBookMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    PostingResult undone;
    const QString c = card(), staff = StaffSession.StaffName;
    const QDate today = Clock::today();
    offScreen(QStringLiteral("調整租況存檔"), [&] { undone = DeskPostings::undoReturn(c, line, staff, today); });
    if (!undone) {
        Msg::show(undone.message, undone.failed() ? Msg::Critical : Msg::NoIcon, QStringLiteral("調整租況"), Msg::Ok,
                  this);
        return;
    }
    // The order matters: with Chk ticked the read hides the book panel, and opening the returned
    // list afterwards shows it again.
    ReadPickedMember();
    CdBut_Click(1);
}

// Brings the member's held books to the counter: signs the member in there, reads the held codes
// and starts the feed. The held rows are left alone until the feed calls back.
void Frm_user_viptemp::Cmdbklog_Click()
{
    // Held books can go only to the counter, so it must be the window in front.
    if (MainWindowLink::front() != 0) {
        Msg::show(HeldBooks::notAtCounterMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (DayMembers::leadingNumber(Txt[19]->text()) == 0) {
        Msg::show(HeldBooks::noHeldMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(HeldBooks::bringQuestion(card(), Txt[19]->text()), Msg::NoIcon, QStringLiteral("租書保留記錄帶入"),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    CounterDeskLink *counter = CounterDeskLink::find();
    if (!counter) {
        Msg::show(HeldBooks::notAtCounterMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    counter->setRentalOff();
    // On a no the counter is not reset, and the member's keys are simply entered over what is
    // there.
    if (Msg::show(HeldBooks::resetQuestion(), Msg::NoIcon, QStringLiteral("提示"), Msg::YesNo, this) == Msg::AnsYes) {
        // Here a refusal ends the whole bring-in, not just the reset.
        if (!askBeforeEmptyingCart())
            return;
        counter->CMDBut_Click(2);
        counter->CMDBut_Click(0);
    }
    copyKeysToCounter(counter);
    counter->Txt_KeyDown(1, 13, 0);
    // A member the counter refused keeps the held rows for a later try.
    if (CounterLink::signedInCard() != card()) {
        // The sign-in gives no result of its own, so the card at the counter is compared with the
        // picked one before any book is sent.
        Msg::show(HeldBooks::signInRefusedMessage(), Msg::Warning, QStringLiteral("租書保留記錄帶入"), Msg::Ok, this);
        return;
    }
    QString error;
    QStringList codes;
    const QString c = card();
    // The list is read after the sign-in, and an error is told before anything is fed, since an
    // empty list would otherwise pass for no held books.
    offScreen(QStringLiteral("租書保留讀取"), [&] { codes = HeldBooks::heldCodes(c, &error); });
    if (!error.isEmpty()) {
        Msg::show(QStringLiteral("讀取租書保留記錄失敗!!\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    // The callback carries its own copy of the card and does not touch the desk, which closes on
    // the next line and may be gone when the feed ends.
    if (!codes.isEmpty())
        counter->startHeldFeed(card(), codes, [c = card()] { return HeldBooks::dropScannedRows(c); });
    CaBut_Click();
}

// Puts the picked book's code into the counter's scan box and sends Enter (13), so the counter
// handles it like a scan. Without a scan box nothing happens.
void Frm_user_viptemp::CBKSBut_Click()
{
    const QString code = Txt[10]->text();
    if (code.isEmpty()) {
        Msg::show(HeldBooks::noBookCodeMessage(), Msg::Critical, HeldBooks::bookBringInTitle(), Msg::Ok, this);
        return;
    }
    if (CounterScanBox *scan = CounterScanBox::find()) {
        scan->setTxtBarText(code);
        scan->TxtBar_KeyDown(13, 0);
    }
}
