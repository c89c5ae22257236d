/*
 * Searches the book catalogue, shows one copy's detail and can send its code to the counter as if
 * scanned. SearchBooks turns the inputs into a CatalogSearch::Query and shows the first page;
 * scrolling to the end reads further pages from m_listing while m_more is set, and the total of a
 * long list is counted afterwards. Picking a row fills the boxes, lists and grids through
 * ShowBookCopyDetail. The boxes then feed two buttons: one hands the code to the counter, the
 * other searches again by the title. Closing by any route enables the counter window again.
 */
#include "counter/Frm_user_csbkdir.h"

#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "counter/BookCopyDetail.h"
#include "ui/CounterScanBox.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColor>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_csbkdir);

namespace {
// Captions of the record's boxes, by the same index as Txt and the boxes of
// BookCopyDetail::Record. Other code relies on the positions: 1 is the code, 5 the title, 15 and
// 16 the two marks shown in red. A caption moved here must move there too.
const char *const kBoxCaptions[23] = {"建檔日期", "國際書碼", "書籍類別", "排放櫃位", "店內書碼", "中文書名",
                                      "系列",     "作者",     "出版社",   "書商代碼", "集數",     "定價",
                                      "庫存量",   "當日借出", "借出時間", "本書18禁", "完篇",     "卡號",
                                      "租日",     "限還",     "租金",     "折扣",     "系列代碼"};

// Fills a detail grid and numbers its rows. Row 0 holds the headings, so three records take rows 1
// to 3. The numbers go in before fitColumns, which can then measure them with the rest.
void fillGrid(FlexGrid *grid, const QStringList &headings, const QList<QVariantList> &rows)
{
    grid->setData(headings, rows);
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(grid, MSHFGIRDMod::kMidnightAsDay);
}
}  // namespace

Frm_user_csbkdir::Frm_user_csbkdir() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("書籍查詢"));
    auto *outer = new QVBoxLayout(this);

    // The search line: condition, text, match mode, whole set, the two buttons.
    auto *find = new QHBoxLayout;
    Label1[18] = new QLabel(QStringLiteral("條件"), this);
    Cmba = new QComboBox(this);
    Txtfind = new QLineEdit(this);
    Txtfind->setObjectName(QStringLiteral("Txtfind"));
    Txtfind->setMinimumWidth(220);
    Chk = new QCheckBox(QStringLiteral("模糊比對"), this);
    chkonly = new QCheckBox(QStringLiteral("完整套裝"), this);
    CMDBut[0] = new GlossButton(QStringLiteral("Enter 查尋"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("Esc 離開"), this);
    for (GlossButton *b : CMDBut)
        b->setMinimumSize(96, 30);
    find->addWidget(Label1[18]);
    find->addWidget(Cmba);
    find->addWidget(Txtfind, 1);
    find->addWidget(Chk);
    find->addWidget(chkonly);
    find->addWidget(CMDBut[0]);
    find->addWidget(CMDBut[1]);
    outer->addLayout(find);

    auto *range = new QHBoxLayout;
    Label1[19] = new QLabel(QStringLiteral("條件式："), this);
    Label1[19]->setMinimumWidth(300);
    Opta[0] = new QRadioButton(QStringLiteral("條件式"), this);
    Opta[1] = new QRadioButton(QStringLiteral("日期式範圍   建檔日期從"), this);
    Opta[0]->setChecked(true);
    Label1[17] = new QLabel(QStringLiteral("至"), this);
    for (int i = 0; i < 2; ++i) {
        DTPa[size_t(i)] = new QDateEdit(Clock::today(), this);
        DTPa[size_t(i)]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        DTPa[size_t(i)]->setCalendarPopup(true);
    }
    // The order's two options live in a box of their own: made on the window,
    // the second choice would untick 條件式.
    auto *orderBox = new QGroupBox(this);
    Optb[0] = new QRadioButton(QStringLiteral("書名,集數"), orderBox);
    Optb[1] = new QRadioButton(QStringLiteral("集數"), orderBox);
    Optb[0]->setChecked(true);
    auto *orderRow = new QHBoxLayout(orderBox);
    orderRow->setContentsMargins(4, 0, 4, 0);
    orderRow->addWidget(Optb[0]);
    orderRow->addWidget(Optb[1]);
    range->addWidget(Label1[19]);
    range->addWidget(Opta[0]);
    range->addWidget(Opta[1]);
    range->addWidget(DTPa[0]);
    range->addWidget(Label1[17]);
    range->addWidget(DTPa[1]);
    range->addStretch(1);
    range->addWidget(orderBox);
    outer->addLayout(range);

    HFGrid = new FlexGrid(this);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFGrid->setData(CatalogSearch::headings(), {});
    connect(HFGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, &Frm_user_csbkdir::readMoreWhenAtEnd);
    // The found books take the height the copy's detail leaves (on a
    // 1024 x 768 screen a few rows: one line of text each).
    HFGrid->setOneLineRows();
    outer->addWidget(HFGrid, 1);
    Label1[11] = new QLabel(this);
    outer->addWidget(Label1[11]);

    // The detail: the record's boxes with the totals and buttons, and the tabs beside them.
    auto *detail = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    auto *boxes = new QGridLayout;
    boxes->setVerticalSpacing(2);
    // Three caption and box pairs to a row: box 16 goes to row 5 with its caption in column 2 and
    // itself in column 3. The last, box 22, lands in row 7. The odd columns hold the boxes and so
    // take the stretch below.
    for (int i = 0; i < 23; ++i) {
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(true);
        Txt[size_t(i)]->setProperty("boxIndex", i);
        const int row = i / 3, col = (i % 3) * 2;
        boxes->addWidget(new QLabel(QString::fromUtf8(kBoxCaptions[i]), this), row, col);
        boxes->addWidget(Txt[size_t(i)], row, col + 1);
    }
    for (int col : {1, 3, 5})
        boxes->setColumnStretch(col, 1);
    left->addLayout(boxes);
    auto *under = new QHBoxLayout;
    GroupFrame1 = GroupFrame::placed(this, QStringLiteral("GroupFrame1"));
    auto *sums = new QHBoxLayout(GroupFrame1);
    const char *const sumCaptions[5] = {"　租次:0", "　租金:0", "　扣金:0", "回饋金:0", "書狀態"};
    for (int i = 0; i < 5; ++i) {
        Labsum[size_t(i)] = new QLabel(QString::fromUtf8(sumCaptions[i]), GroupFrame1);
        sums->addWidget(Labsum[size_t(i)]);
    }
    under->addWidget(GroupFrame1, 1);
    CBKSBut = new GlossButton(QStringLiteral("帶入"), this);
    CBKSBut->setMinimumSize(80, 30);
    Cmdstore = new QPushButton(QStringLiteral("篩選本書"), this);
    under->addWidget(CBKSBut);
    under->addWidget(Cmdstore);
    left->addLayout(under);
    detail->addLayout(left, 3);

    SSTab1 = new QTabWidget(this);
    auto *who = new QWidget;
    auto *whoRow = new QHBoxLayout(who);
    auto *outBox = new QGroupBox(QStringLiteral("已租記錄"), who);
    auto *pastBox = new QGroupBox(QStringLiteral("租閱過記錄"), who);
    List1 = new QListWidget(outBox);
    List2 = new QListWidget(pastBox);
    (new QVBoxLayout(outBox))->addWidget(List1);
    (new QVBoxLayout(pastBox))->addWidget(List2);
    whoRow->addWidget(outBox);
    whoRow->addWidget(pastBox);
    // Made without a parent: addTab puts both grids into the tab widget, which then owns them.
    MSHFlexGrid1 = new FlexGrid;
    MSHFlexGrid2 = new FlexGrid;
    for (FlexGrid *g : {MSHFlexGrid1, MSHFlexGrid2})
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SSTab1->addTab(who, QStringLiteral("Who 〔已租〕〔已租閱過〕"));
    SSTab1->addTab(MSHFlexGrid1, QStringLiteral("單本 (租-還) 全部記錄"));
    SSTab1->addTab(MSHFlexGrid2, QStringLiteral("預約記錄"));
    SSTab1->setCurrentIndex(1);
    // As high as the boxes beside it: its lists scroll, the found books above take the rest.
    SSTab1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    detail->addWidget(SSTab1, 4);
    outer->addLayout(detail, 0);

    // The condition columns, by index.
    Cmba->addItems(CatalogSearch::columns());
    connect(Cmba, &QComboBox::currentIndexChanged, this, &Frm_user_csbkdir::Cmba_Click);
    Cmba->setCurrentIndex(0);
    // Called directly because filling the empty combo box has already made index 0 current:
    // setCurrentIndex(0) changes nothing and sends no signal, and the hint would stay unset.
    Cmba_Click();
    Chk->setChecked(true);
    Label1[11]->setText(CatalogSearch::usageNote());
    connect(Chk, &QCheckBox::clicked, this, &Frm_user_csbkdir::Chk_Click);
    connect(CMDBut[0], &GlossButton::Click, this, &Frm_user_csbkdir::SearchBooks);
    connect(CMDBut[1], &GlossButton::Click, this, &Frm_user_csbkdir::closeWindow);
    connect(CBKSBut, &GlossButton::Click, this, &Frm_user_csbkdir::CBKSBut_Click);
    connect(Cmdstore, &QPushButton::clicked, this, &Frm_user_csbkdir::Cmdstore_Click);

    // A row is picked by a mouse release on it, or by an arrow key on the row
    // current before the grid moves.
    EventHook::onRowPick(HFGrid, QEvent::KeyPress, [this] { pickRow(HFGrid->Row()); });
    // Esc leaves and Enter searches, like the two buttons on the search line.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            closeWindow();
            return true;
        }
        if (code == 13) {
            SearchBooks();
            return true;
        }
        return false;
    });
    DisableClose::RemoveCloseMenu(this);
    publicMod::setTabOrder({Cmba, Txtfind, Chk, chkonly, DTPa[0], DTPa[1]});
    Txtfind->setFocus();
    resize(1000, 700);
    publicMod::CenterForm(this, 0, -700);
}

// Adapts the search line to the chosen column: input method, hint and focus. An index of -1, no
// choice, keeps the hint shown before.
void Frm_user_csbkdir::Cmba_Click()
{
    const int index = Cmba->currentIndex();
    // A scanned code takes no composed input; the other columns keep the operator's setting.
    Txtfind->setAttribute(Qt::WA_InputMethodEnabled, index != CatalogSearch::kCodeColumn);
    if (index >= 0)
        Label1[19]->setText(CatalogSearch::hint(index));
    Txtfind->setFocus();
}

// Ties the whole-set option to the match mode. A fuzzy match unticks and disables it; an exact
// match ticks it and leaves it free to be unticked. The caption of Chk names the mode in force.
void Frm_user_csbkdir::Chk_Click()
{
    if (Chk->isChecked()) {
        Chk->setText(QStringLiteral("模糊比對"));
        chkonly->setChecked(false);
        chkonly->setEnabled(false);
    } else {
        Chk->setText(QStringLiteral("完整比對"));
        chkonly->setChecked(true);
        chkonly->setEnabled(true);
    }
    Txtfind->setFocus();
}

// Collects the inputs without judging them. The dates are filled in even when byDate is false, and
// a column of -1 tells SearchBooks that the combo box holds no valid choice.
CatalogSearch::Query Frm_user_csbkdir::query() const
{
    CatalogSearch::Query q;
    // The column by the chosen index of the fixed list; typed text is no choice.
    q.column = Cmba->currentText() == Cmba->itemText(Cmba->currentIndex()) ? Cmba->currentIndex() : -1;
    q.text = Txtfind->text();
    q.contains = Chk->isChecked();
    q.wholeSet = chkonly->isChecked();
    q.byDate = Opta[1]->isChecked();
    q.from = DTPa[0]->date();
    q.to = DTPa[1]->date();
    q.order = Optb[0]->isChecked() ? CatalogSearch::Order::TitleVolume : CatalogSearch::Order::Volume;
    return q;
}

// Runs a new search. Wrong input ends it before the grid, m_listing and m_more are touched, so the
// books found earlier stay listed and can still be scrolled; an empty search text ends it without
// a message.
void Frm_user_csbkdir::SearchBooks()
{
    const CatalogSearch::Query q = query();
    if (q.column < 0) {
        Msg::show(QStringLiteral("條件選項請勿輸入其它文字"));
        return;
    }
    List1->clear();
    List2->clear();
    for (int i = 0; i < 20; ++i)
        Txt[size_t(i)]->clear();
    const CatalogSearch::Result r = CatalogSearch::search(q);
    if (r.kind == CatalogSearch::Result::NoText)
        return;
    if (r.kind == CatalogSearch::Result::BadDate || r.kind == CatalogSearch::Result::TooLong) {
        Msg::show(r.message);
        return;
    }
    // The number marks this search for the count queued below. If search 4 has a count waiting
    // when search 5 starts, showCount sees 4 against 5 and drops it, so the old total cannot
    // overwrite the new caption.
    const int searchNumber = ++m_searchNumber;
    m_more = false;  // the last search's pages are no longer read
    // Emptying the grid can move the scroll bar and so call readMoreWhenAtEnd. With m_more already
    // false that call returns at once instead of adding a page of the old listing to the new one.
    HFGrid->setData(CatalogSearch::headings(), {});
    showRows(r, 1);
    // Without further pages the rows at hand are the whole result, and their number needs no
    // separate count.
    if (!m_more) {
        Label1[11]->setText(CatalogSearch::countCaption(q.contains, r.rows.size()));
        return;
    }
    // A long list: its first page is shown before every row is counted.
    QTimer::singleShot(0, this, [this, contains = q.contains, searchNumber] { showCount(contains, searchNumber); });
}

// Appends one page and finishes the new rows, from firstRow to the end of the grid. It serves both
// the first page, with firstRow 1 under the headings, and the later ones.
void Frm_user_csbkdir::showRows(const CatalogSearch::Result &r, int firstRow)
{
    m_listing = r.listing;
    m_more = r.more;
    HFGrid->appendData(r.rows, r.rowIds);
    for (int row = firstRow; row < HFGrid->Rows(); ++row) {
        HFGrid->setTextMatrix(row, 0, QString::number(row));
        // Column 12 arrives as a raw value and is replaced by its caption, with a yellow ground
        // when marked. Rows before firstRow must not pass here again, since condition() would then
        // be given the caption instead of the value.
        const CatalogSearch::Condition c = CatalogSearch::condition(HFGrid->TextMatrix(row, 12));
        HFGrid->setTextMatrix(row, 12, c.text);
        if (c.marked)
            HFGrid->cell(row, 12)->setBackground(QColor(255, 255, 0));
    }
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
}

// Called on every move of the scroll bar; it reads on just when the bar is at its end and pages
// remain.
void Frm_user_csbkdir::readMoreWhenAtEnd()
{
    const QScrollBar *bar = HFGrid->verticalScrollBar();
    if (!m_more || bar->value() < bar->maximum())
        return;
    // The row count includes the heading row. With 200 books listed Rows() is 201: the next page
    // starts at offset 200 and its first book goes to row 201. Both values are taken before
    // showRows lengthens the grid.
    const int firstRow = HFGrid->Rows();
    const CatalogSearch::Result r = CatalogSearch::page(m_listing, firstRow - 1);
    // A page that cannot be read ends the list where it is.
    if (r.kind == CatalogSearch::Result::Failed) {
        m_more = false;
        return;
    }
    showRows(r, firstRow);
}

void Frm_user_csbkdir::showCount(bool contains, int searchNumber)
{
    // Another search meanwhile has its own count.
    if (searchNumber != m_searchNumber)
        return;
    const qint64 n = CatalogSearch::count(m_listing);
    // The larger of the two numbers is shown, so the caption does not fall below what is already
    // listed: a count of 0 over 200 listed books still reads 200.
    Label1[11]->setText(CatalogSearch::countCaption(contains, std::max<qint64>(n, HFGrid->Rows() - 1)));
}

// Row 0 is the heading and a row past the end holds no book; neither changes the detail. Columns 1
// to 3 hold the code, title and volume that identify the copy.
void Frm_user_csbkdir::pickRow(int row)
{
    if (row < 1 || row >= HFGrid->Rows())
        return;
    ShowBookCopyDetail(HFGrid->TextMatrix(row, 1), HFGrid->TextMatrix(row, 2), HFGrid->TextMatrix(row, 3));
}

// Fills the detail from separate queries: the renters by code, title and volume, the history,
// reservations and record by code alone. The renter lists are emptied first because addItems
// appends.
void Frm_user_csbkdir::ShowBookCopyDetail(const QString &code, const QString &title, const QString &volume)
{
    List1->clear();
    List2->clear();
    List1->addItems(BookCopyDetail::currentRenters(code, title, volume));
    List2->addItems(BookCopyDetail::pastRenters(code, title, volume));
    const BookCopyDetail::History h = BookCopyDetail::history(code);
    fillGrid(MSHFlexGrid1, h.headings, h.rows);
    // The first four labels take the totals in order, so totalsCaptions must give at least four;
    // the fifth shows the status, in red while h.out is set.
    const QStringList sums = h.totalsCaptions();
    for (int i = 0; i < 4; ++i)
        Labsum[size_t(i)]->setText(sums.at(i));
    Labsum[4]->setText(h.statusCaption());
    Labsum[4]->setStyleSheet(h.out ? QStringLiteral("color: rgb(255, 0, 0);") : QStringLiteral("color: rgb(0, 0, 0);"));
    const BookCopyDetail::Reservations r = BookCopyDetail::reservations(code);
    fillGrid(MSHFlexGrid2, r.headings, r.rows);
    // The record comes last and fills just the boxes. When there is none, the lists, grids and
    // totals above are already up to date.
    const std::optional<BookCopyDetail::Record> rec = BookCopyDetail::record(code);
    if (!rec)
        return;
    for (int i = 0; i < 23; ++i)
        Txt[size_t(i)]->setText(rec->boxes[size_t(i)]);
    const QString red = QStringLiteral("color: rgb(255, 0, 0);");
    // The empty style is needed as much as the red one: it takes away the colour left by a book
    // shown before.
    Txt[15]->setStyleSheet(rec->ageBarred ? red : QString());
    Txt[16]->setStyleSheet(rec->complete ? red : QString());
}

// Puts the shown copy's code into the counter's scan field and sends Enter (13) without modifier
// keys. With no code it explains itself and stops; with no counter open nothing happens. This
// window stays open.
void Frm_user_csbkdir::CBKSBut_Click()
{
    if (Txt[1]->text().isEmpty()) {
        Msg::show(QStringLiteral("無書碼,無法帶入"), Msg::Critical, QStringLiteral("帶入書碼取代刷書"));
        return;
    }
    // As if scanned at the counter in its present mode (at an idle counter: a return).
    if (CounterScanBox *counter = CounterScanBox::find()) {
        counter->setTxtBarText(Txt[1]->text());
        counter->TxtBar_KeyDown(13, 0);
    }
}

// Searches again for the title of the shown book under condition 0, keeping the other search
// settings.
void Frm_user_csbkdir::Cmdstore_Click()
{
    if (Txt[5]->text().isEmpty()) {
        Msg::show(QStringLiteral("尚無〔書籍名稱〕,系統無法作〔篩選〕動作!!"));
        return;
    }
    const QString title = Txt[5]->text();
    Cmba->setCurrentIndex(0);
    // Needed when condition 0 was already chosen: setCurrentIndex then sends no signal, and the
    // hint and input method would not be set. After a real change it runs twice with the same
    // result.
    Cmba_Click();
    Txtfind->setText(title);
    // The title has to be in Txtfind by now, as the search clears the detail boxes, the title's
    // among them.
    SearchBooks();
}

void Frm_user_csbkdir::closeWindow()
{
    giveCounterBack();
    WindowRegistry::unload(this);
}

// Enables the counter window if it is open. Calling it twice does no harm, so closeWindow and
// closeEvent can both do it without a flag.
void Frm_user_csbkdir::giveCounterBack()
{
    if (QWidget *counter = WindowRegistry::find(QStringLiteral("Frm_user_bk")))
        counter->setEnabled(true);
}

void Frm_user_csbkdir::closeEvent(QCloseEvent *event)
{
    // However it closes (its button, Esc, a logout), the counter takes input again.
    giveCounterBack();
    ShopWindow::closeEvent(event);
}
