// Page 4, 綜合報表: the report list, the filters, the favourites, the card
// look-up and the run into the grid. What a report is and what it reads is
// reports/CounterReports; this file moves the page's values in and out.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "reports/CounterReports.h"
#include "reports/ReportChart.h"
#include "reports/ReportJobsUi.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/MemoBox.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The report list scrolls up and down to the row a click or a key makes
// current, never sideways: a click on a long name scrolled the numbers out of
// sight (a moment after the click, when the view brings the clicked cell whole
// into view). Its scroll bar still moves it sideways.
class RowScrollingList : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;
    // Keeps the vertical part of the base class's scroll and undoes the sideways part: the offset
    // is read before the base call, which may change it, and put back after. Reading it afterwards
    // would only save the position that is to be avoided.
    void scrollTo(const QModelIndex &index, ScrollHint hint) override
    {
        const int sideways = horizontalScrollBar()->value();
        QTreeWidget::scrollTo(index, hint);
        horizontalScrollBar()->setValue(sideways);
    }
};

const QString kPanelCaption = QStringLiteral("指定欲統計項目");
const QString kAllCategories = QStringLiteral("全部書類");

// The minimum width is measured from a sample date in the widget's own font, so a larger font
// widens the box instead of cutting the day off. The sample has to keep the shape of the display
// format.
QDateEdit *reportDate(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setMinimumWidth(d->fontMetrics().horizontalAdvance(QStringLiteral("2026-12-31")) + 44);
    return d;
}

// The caption decides the width once it outgrows the floor: a text 40 pixels wide gives 64 and so
// stays at 72, one of 60 gives 84.
GlossButton *pageButton(const QString &text, QWidget *parent)
{
    auto *b = new GlossButton(text, parent);
    b->setMinimumSize(std::max(72, b->fontMetrics().horizontalAdvance(text) + 24), 24);
    return b;
}

// At 96 dots per inch a pixel is 15 twips (1440 / 96). The division drops the remainder: 700 twips
// become 46 pixels, 4000 become 266.
int twipsToPixels(int twips)
{
    return twips / 15;
}

}  // namespace

// Creates and connects the page's widgets but loads no data: FillReportList, LoadReportClasses and
// LoadFavReports do that and need the widgets to exist first. The page is returned without a
// parent, so the caller has to place it in the window; the widgets inside belong to it.
QWidget *Frm_user_bk::buildReportPage()
{
    auto *page = new QWidget;
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(3, 3, 3, 3);
    h->setSpacing(4);

    // The report list.
    auto *left = new QVBoxLayout;
    left->addWidget(publicMod::textLabel("選擇欲統計項目", page));
    LView5 = new RowScrollingList(page);
    LView5->setRootIsDecorated(false);
    LView5->setUniformRowHeights(true);
    LView5->setMinimumWidth(225);
    left->addWidget(LView5, 1);
    h->addLayout(left, 0);

    // The filters on the panel, the grid below them.
    auto *middle = new QVBoxLayout;
    ucsum = new GradPanel(kPanelCaption, page);
    auto *g = new QGridLayout(ucsum);
    // The top margin leaves the panel's header strip free; without HeaderHeight() the first row of
    // filters would lie over the caption.
    g->setContentsMargins(6, ucsum->HeaderHeight() + 3, 6, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(2);
    DTPa = reportDate(ucsum);
    DTPb = reportDate(ucsum);
    TxtSa = new QLineEdit(ucsum);
    TxtSb = new QLineEdit(ucsum);
    Command7 = pageButton(kWalkInCard, ucsum);
    g->addWidget(publicMod::textLabel("指定〔期間日期A〕", ucsum), 0, 0);
    g->addWidget(DTPa, 0, 1);
    g->addWidget(publicMod::textLabel("指定〔期間日期B〕", ucsum), 0, 2);
    g->addWidget(DTPb, 0, 3);
    g->addWidget(publicMod::textLabel("指定〔單一書籍A〕", ucsum), 1, 0);
    g->addWidget(TxtSa, 1, 1);
    g->addWidget(publicMod::textLabel("◎限：國際書碼或書名", ucsum), 1, 2, 1, 2);
    g->addWidget(publicMod::textLabel("指定〔單一會員A〕", ucsum), 2, 0);
    g->addWidget(TxtSb, 2, 1);
    auto *walkIn = new QHBoxLayout;
    walkIn->addWidget(publicMod::textLabel("◎限：會員卡號(內閱專用卡：", ucsum));
    walkIn->addWidget(Command7);
    walkIn->addStretch(1);
    g->addLayout(walkIn, 2, 2, 1, 2);

    // The card look-up as a row of the panel under its caption's name (a
    // framed group took the height of one row more from the grid below).
    auto *lk = new QHBoxLayout;
    Combvip = new QComboBox(ucsum);
    Combvip->addItems({QStringLiteral("姓名"), QStringLiteral("卡號"), QStringLiteral("電話"), QStringLiteral("手機"),
                       QStringLiteral("生日"), QStringLiteral("身份證")});
    Textvip = new QLineEdit(ucsum);
    Command3 = pageButton(QStringLiteral("讀記憶資料"), ucsum);
    Command4 = pageButton(QStringLiteral("取得卡號"), ucsum);
    lk->addWidget(Combvip);
    lk->addWidget(Textvip, 1);
    lk->addWidget(Command3);
    lk->addWidget(Command4);
    g->addWidget(publicMod::textLabel("輔助取得會員卡號", ucsum), 3, 0);
    g->addLayout(lk, 3, 1, 1, 3);

    Cmbbk = new QComboBox(ucsum);
    Cmbvipalias = new QComboBox(ucsum);
    g->addWidget(publicMod::textLabel("指定〔書籍類別〕", ucsum), 4, 0);
    g->addWidget(Cmbbk, 4, 1);
    g->addWidget(Cmbvipalias, 4, 2);
    // The runs under the report list they run: the panel is a row shorter and
    // the grid below it keeps more rows in sight on a 1024 x 768 screen (it
    // showed two or three).
    auto *runs = new QHBoxLayout;
    runs->setSpacing(2);
    for (size_t i = 0; i < CBut.size(); ++i) {
        // The order is the meaning of the index in CBut_Click: 0 runs, 1 exports, 2 charts. The
        // loop goes by CBut's size, so a further button needs a text here as well.
        static const char *const texts[] = {"開始統計", "檢視報表", "檢視圖表"};
        CBut[i] = pageButton(QString::fromUtf8(texts[i]), page);
        CBut[i]->setMinimumWidth(72);
        runs->addWidget(CBut[i]);
        // Copied for the lambda to capture by value, since i is gone by the time a button is
        // clicked.
        const int index = int(i);
        connect(CBut[i], &GlossButton::Click, this, [this, index] { CBut_Click(index); });
    }
    // Nothing has been run yet. The button comes on when a run leaves rows that can be charted,
    // and goes off again with each new choice or run.
    CBut[2]->setEnabled(false);
    left->addLayout(runs);
    g->setColumnStretch(1, 0);
    g->setColumnStretch(3, 1);
    middle->addWidget(ucsum, 0);

    // SUMGrid and SUMPages share one place in the layout: the first holds rows in memory, the
    // second reads a long list page by page through SUMList. showPaged switches between them, so
    // that one is visible at a time.
    SUMGrid = new FlexGrid(page);
    SUMGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The page leaves the grid a few rows' height on a 1024 x 768 screen.
    SUMGrid->setOneLineRows();
    middle->addWidget(SUMGrid, 1);
    SUMList = new PagedListModel(this);
    SUMPages = new QTableView(page);
    SUMPages->setModel(SUMList);
    SUMPages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SUMPages->verticalHeader()->setVisible(false);
    // One height from the font serves all rows, so no row has to be measured against its text,
    // however long the list is.
    SUMPages->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SUMPages->verticalHeader()->setDefaultSectionSize(SUMPages->fontMetrics().height() + 6);
    // Column widths from the first page, never from every row of a long list.
    SUMPages->horizontalHeader()->setResizeContentsPrecision(PagedListModel::kPageRows);
    SUMPages->hide();
    middle->addWidget(SUMPages, 1);
    h->addLayout(middle, 1);

    // Help, favourites, status and the revenue total.
    auto *right = new QVBoxLayout;
    Txthelp = new MemoBox(page);
    Txthelp->setReadOnly(true);
    right->addWidget(Txthelp, 2);
    auto *fav = new QGroupBox(QStringLiteral("常用報表區(輔助位置)"), page);
    auto *fv = new QVBoxLayout(fav);
    fv->setContentsMargins(4, 2, 4, 2);
    List2 = new QListWidget(fav);
    fv->addWidget(List2, 1);
    auto *favButtons = new QHBoxLayout;
    Cmduse[0] = pageButton(QStringLiteral("加入"), fav);
    Cmduse[1] = pageButton(QStringLiteral("移除"), fav);
    favButtons->addWidget(Cmduse[0]);
    favButtons->addWidget(Cmduse[1]);
    fv->addLayout(favButtons);
    right->addWidget(fav, 2);
    TxtSumMsg = new MemoBox(page);
    TxtSumMsg->setReadOnly(true);
    right->addWidget(TxtSumMsg, 1);
    auto *money = new QGroupBox(QStringLiteral("41,53項 <營收金額>"), page);
    auto *mv = new QHBoxLayout(money);
    mv->setContentsMargins(4, 2, 4, 2);
    Txtamt = new QLineEdit(QStringLiteral("0"), money);
    Txtamt->setReadOnly(true);
    mv->addWidget(publicMod::textLabel("總計", money));
    mv->addWidget(Txtamt, 1);
    right->addWidget(money, 0);
    auto *rightBox = new QWidget(page);
    rightBox->setLayout(right);
    // A layout set on a widget takes the style's margins unless told otherwise, which would narrow
    // the lists inside the fixed width.
    right->setContentsMargins(0, 0, 0, 0);
    rightBox->setFixedWidth(230);
    h->addWidget(rightBox, 0);
    // The counter fills a 1024 x 768 screen's free area: every list may shrink.
    for (QAbstractScrollArea *list : std::initializer_list<QAbstractScrollArea *>{LView5, SUMGrid, SUMPages, Txthelp, List2, TxtSumMsg})
        list->setMinimumHeight(40);

    // A report is chosen by itemClicked, not by a change of the current row, so moving through the
    // list by keyboard or from the favourites leaves ReportNo alone.
    connect(LView5, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView5_ItemClick(item); });
    connect(List2, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { List2_Click(List2->row(item)); });
    for (size_t i = 0; i < Cmduse.size(); ++i) {
        const int index = int(i);
        connect(Cmduse[i], &GlossButton::Click, this, [this, index] { Cmduse_Click(index); });
    }
    connect(Command3, &GlossButton::Click, this, &Frm_user_bk::Command3_Click);
    connect(Command4, &GlossButton::Click, this, &Frm_user_bk::Command4_Click);
    connect(Command7, &GlossButton::Click, this, &Frm_user_bk::Command7_Click);
    return page;
}

// Column 0 carries the report number as text, and the rest of the page reads it back from there
// with toInt: the click, the adding of a favourite and the search in List2_Click. Changing the
// column's text or place breaks all three. Both dates are set to today as well, so a second call
// discards what the operator entered.
void Frm_user_bk::FillReportList()
{
    LView5->clear();
    LView5->setColumnCount(2);
    LView5->setHeaderLabels({QStringLiteral("項目"), QStringLiteral("統計項目")});
    LView5->setColumnWidth(0, twipsToPixels(700));
    LView5->setColumnWidth(1, twipsToPixels(4000));
    for (const CounterReports::Definition &d : CounterReports::all()) {
        auto *item = new QTreeWidgetItem(LView5, {QString::number(d.number), d.name});
        if (d.colour == CounterReports::NameColour::Red)
            item->setForeground(1, Qt::red);
        else if (d.colour == CounterReports::NameColour::Black)
            item->setForeground(1, Qt::black);
        else
            item->setForeground(1, QColor(0, 0, 160));
    }
    DTPa->setDate(Clock::today());
    DTPb->setDate(Clock::today());
}

void Frm_user_bk::LoadReportClasses()
{
    // Emptied first so that a repeated load does not double the entries. CBut_Click passes the
    // entries on by their text, not by index, so a rewording here reaches CounterReports::prepare.
    Cmbbk->clear();
    Cmbbk->addItem(kAllCategories);
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 ORDER BY 類別"));
    for (; !rs.isEOF(); rs.MoveNext())
        Cmbbk->addItem(rs.text(QStringLiteral("類別")));
    Cmbbk->setCurrentIndex(0);
    Cmbvipalias->clear();
    Cmbvipalias->addItems({QStringLiteral("不分會員統計"), QStringLiteral("區分會員統計")});
    Cmbvipalias->setCurrentIndex(0);
}

void Frm_user_bk::LoadFavReports()
{
    List2->clear();
    // After a reload the old position may stand for another favourite or none, so it is dropped
    // and a removal needs a fresh click.
    FavReportPos = -1;
    List2->addItems(CounterReports::favourites().texts);
}

void Frm_user_bk::LView5_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Only the choice changes here. The grid and ReportTitle still belong to the last run, so an
    // export after this click still bears that run's title.
    ReportNo = item->text(0).toInt();
    ucsum->setCaption(CounterReports::caption(ReportNo));
    Txthelp->setText(CounterReports::helpLines(ReportNo).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The chart is drawn for ReportNo from the cells in the grid, and these are now the rows of a
    // different choice until the next run.
    CBut[2]->setEnabled(false);
}

// Index 0 adds the report selected in the list, the other button removes the favourite last
// clicked. Either way the list is read again, even after a failure, so it shows what is stored and
// not what was attempted.
void Frm_user_bk::Cmduse_Click(int Index)
{
    if (Index == 0) {
        QTreeWidgetItem *item = LView5->currentItem();
        // A tree can have a current item that is not selected, so both are tested before its
        // number is used.
        if (!item || !item->isSelected()) {
            Msg::show(QStringLiteral("請先點選右邊列表"));
            return;
        }
        const PostingResult r = CounterReports::addFavourite(item->text(0).toInt());
        if (!r)
            Msg::show(r.message, Msg::Critical);
        LoadFavReports();
        return;
    }
    // The position is -1 until a favourite is clicked and after each reload.
    if (FavReportPos < 0 || FavReportPos >= List2->count()) {
        Msg::show(QStringLiteral("請先點選列表"));
        return;
    }
    // Highlights the entry about to go, since the selection may have moved off the clicked row.
    // The removal itself goes by the entry's text.
    List2->setCurrentRow(FavReportPos);
    const PostingResult r = CounterReports::removeFavourite(List2->item(FavReportPos)->text());
    if (!r)
        Msg::show(r.message, Msg::Critical);
    LoadFavReports();
}

void Frm_user_bk::List2_Click(int position)
{
    // Noted before the number is looked at, so that a favourite whose text yields no report can
    // still be removed.
    FavReportPos = position;
    QListWidgetItem *fav = List2->item(position);
    const int number = fav ? CounterReports::favouriteReport(fav->text()) : 0;
    if (number <= 0)
        return;
    // Only locates the report: choosing it is the operator's click.
    for (int i = 0; i < LView5->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView5->topLevelItem(i);
        if (item->text(0).toInt() == number) {
            // This emits no itemClicked, so ReportNo, the caption and the help stay as they were.
            // The row does become the selected one, which the add button then takes.
            LView5->setCurrentItem(item);
            LView5->scrollToItem(item);
            LView5->setFocus();
            return;
        }
    }
}

// memberKey gets the index of Combvip while lookUpCard gets its text: reordering the entries
// affects this method, rewording them affects Command4_Click.
void Frm_user_bk::Command3_Click()
{
    Textvip->setText(memberKey(Combvip->currentIndex()));
}

void Frm_user_bk::Command4_Click()
{
    const CounterReports::CardLookup found = CounterReports::lookUpCard(Combvip->currentText(), Textvip->text());
    // Without a card the member box keeps its content. Only a real failure gets the critical icon;
    // other answers, such as a refusal, come as plain messages.
    if (!found.result) {
        Msg::show(found.result.message, found.result.failed() ? Msg::Critical : Msg::NoIcon);
        return;
    }
    TxtSb->setText(found.card);
}

void Frm_user_bk::Command7_Click()
{
    TxtSb->setText(kWalkInCard);
}

// Export and chart work on what the last run left; the remaining index starts a run. That goes
// from the boxes through prepare to a query, then either into SUMPages by page or into SUMGrid as
// rows, with the status box rewritten at each end. ReportNo 0 means no choice yet and stops all
// three buttons.
void Frm_user_bk::CBut_Click(int Index)
{
    if (ReportNo == 0) {
        Msg::show(CounterReports::kNoReportChosen);
        return;
    }
    if (Index == 1) {
        // A paged report's page, and that of a run longer than the grid
        // holds, has every row, read again off the screen's thread.
        if (PagedReport)
            ReportJobs::exportReport(this, ReportTitle, PagedReport, PagedQuery);
        else if (CutReport)
            ReportJobs::exportReport(this, ReportTitle, CutReport, CutQuery);
        else
            ReportJobs::exportPage(this, ReportTitle, gridCells());
        return;
    }
    if (Index == 2) {
        ShowReportChart();
        return;
    }
    // Switched off before the first way out, so a refused or stopped run leaves no chart on offer.
    CBut[2]->setEnabled(false);
    TxtSumMsg->setText(QString());
    // The two revenue reports, 41 by day and 53 by month, take only the two dates and bypass
    // prepare and its filters.
    if (ReportNo == 41 || ReportNo == 53) {
        RunMoneyReport(ReportNo == 41 ? MoneyReport::Unit::Day : MoneyReport::Unit::Month);
        return;
    }
    CounterReports::Filters f;
    f.dateA = DTPa->date();
    f.dateB = DTPb->date();
    f.today = Clock::today();
    f.book = TxtSa->text();
    f.member = TxtSb->text();
    f.category = Cmbbk->currentText();
    f.memberSplit = Cmbvipalias->currentText();
    // f is handed over to be corrected in place and is read again below. The boxes are refilled
    // before the result is tested, so a refused run shows the corrected text too.
    const CounterReports::Step step = CounterReports::prepare(ReportNo, f);
    // A required box shows what was matched, its apostrophes taken out.
    if (const CounterReports::Definition *d = CounterReports::find(ReportNo)) {
        if (d->box == CounterReports::Box::RequiredMember)
            TxtSb->setText(f.member);
        else if (d->box == CounterReports::Box::RequiredBook)
            TxtSa->setText(f.book);
    }
    // A refusal here leaves the earlier rows and their title standing together; ReportTitle
    // changes only once the grid is cleared.
    if (!step.result) {
        Msg::show(step.result.message);
        return;
    }
    // From here no earlier run's rows stand under this report's caption:
    // the grid is empty until this run's rows come, and stays so when it is
    // stopped or fails.
    clearReportGrid();
    ReportTitle = step.title;
    QStringList status{CounterReports::startLine(ReportTitle)};
    TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // The run's own copy, so that what follows the wait speaks of the report that was started.
    const int number = ReportNo;
    if (step.query.paged()) {
        // Counted off the screen's thread; the pages are read as the view reaches them.
        CounterReports::Pages counted;
        if (JobProgress::run(this, ReportTitle, [&](BackgroundJob &job) { counted = CounterReports::pages(step.query, &job); })
            != BackgroundJob::Outcome::Done) {
            status << CounterReports::stoppedLine(ReportTitle);
            TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            return;
        }
        // Done only says that the job reached its end; whether the count succeeded is in its
        // result.
        if (!counted.result) {
            status << QStringLiteral("◎系統無法完成") + ReportTitle << counted.result.message;
            TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            return;
        }
        // These may be set before showPaged(true), which clears only the cut pair. CutReport
        // further down has to wait until after showPaged(false), which would wipe it.
        PagedQuery = step.query;
        PagedReport = number;
        SUMList->load(counted.listing, counted.count);
        showPaged(true);
        CBut[2]->setEnabled(ReportChart::hasChart(number));
        // The column widths are measured from the rows in view onwards, so the view goes to the
        // top first.
        SUMPages->scrollToTop();
        SUMPages->resizeColumnsToContents();
        status << CounterReports::doneLine(ReportTitle) << CounterReports::countLine(counted.count);
        TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return;
    }
    // Two ways to fail: an empty optional means the operator stopped the run, a result that is not
    // a success means the reading failed. ShownRows limits what is brought into the grid.
    const std::optional<CounterReports::Rows> read = ReportJobs::rows(this, ReportTitle, [&](BackgroundJob &job) {
        return CounterReports::run(number, step.query, &job, ShownRows);
    });
    if (!read) {
        // The status says this run was stopped and left nothing.
        status << CounterReports::stoppedLine(ReportTitle);
        TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return;
    }
    const CounterReports::Rows &rows = *read;
    if (!rows.result) {
        // Nothing half shown: an empty grid and the reason, no count.
        status << QStringLiteral("◎系統無法完成") + ReportTitle << rows.result.message;
        TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        return;
    }
    MSHFGIRDMod::showNumberedRows(SUMGrid, rows.headers, rows.rows, {.dates = MSHFGIRDMod::DateCells::MidnightAsDay});
    showPaged(false);
    // A chart is of the whole run: none of a run the grid holds a part of.
    CBut[2]->setEnabled(ReportChart::hasChart(number) && !rows.cut());
    status << CounterReports::doneLine(ReportTitle) << CounterReports::countLine(rows.count);
    // The cut run's number and query are kept so that an export can read all its rows again; the
    // extra status line tells how many the grid holds.
    if (rows.cut()) {
        CutReport = number;
        CutQuery = step.query;
        status << CounterReports::shownLine(rows.rows.size());
    }
    TxtSumMsg->setText(status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Builds the revenue report in the background and puts it into SUMGrid, with the total in Txtamt.
// A stopped run empties the grid; a refused one shows its message and leaves the earlier rows,
// title and total in place.
void Frm_user_bk::RunMoneyReport(MoneyReport::Unit unit)
{
    MoneyReport::Report r;
    // Taken before the job starts, because widgets may only be read on the screen's thread.
    const QDate a = DTPa->date(), b = DTPb->date();
    const BackgroundJob::Outcome outcome = JobProgress::run(this, MoneyReport::title(unit, a, b), [&](BackgroundJob &job) {
        r = MoneyReport::build(unit, a, b, &job);
    });
    if (outcome == BackgroundJob::Outcome::Stopped) {
        clearReportGrid();
        TxtSumMsg->setText(CounterReports::stoppedLine(MoneyReport::title(unit, a, b)) + QStringLiteral("\r\n"));
        return;
    }
    if (r.result.refused()) {
        Msg::show(r.result.message);
        return;
    }
    ReportTitle = r.title;
    CBut[2]->setEnabled(true);
    const QList<QStringList> grid = r.grid();
    QList<QVariantList> cells;
    // Row 0 of the report's grid is the headers and column 0 is left out, so both loops start at
    // 1. A grid of 4 rows by 3 columns gives 2 headers and 3 rows of 2 values.
    for (qsizetype i = 1; i < grid.size(); ++i) {
        QVariantList values;
        for (qsizetype c = 1; c < grid.at(i).size(); ++c)
            values << grid.at(i).at(c);
        cells << values;
    }
    // value(0) gives an empty list where at(0) would fail on an empty grid.
    SUMGrid->setData(grid.value(0).mid(1), cells);
    // Also drops the query of an earlier paged or cut run, so that the export takes these cells.
    showPaged(false);
    Txtamt->setText(r.total.text());
    MSHFGIRDMod::fitColumns(SUMGrid, {.dates = MSHFGIRDMod::DateCells::MidnightAsDay});
    TxtSumMsg->setText(r.status.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// Leaves no rows, no total, no chart and no query to export from. ReportTitle is not touched;
// CBut_Click sets it next.
void Frm_user_bk::clearReportGrid()
{
    SUMGrid->setData({}, {});
    showPaged(false);
    Txtamt->clear();
    CBut[2]->setEnabled(false);
}

// Keeps the visible view and the export's source in step: at most one of PagedReport and CutReport
// is non-zero afterwards. The cut pair goes on each call, the paged pair and its rows only on
// leaving the paged view. Before a call with true, SUMList and the paged pair have to be filled
// already.
void Frm_user_bk::showPaged(bool paged)
{
    CutReport = 0;
    CutQuery = {};
    if (!paged) {
        PagedReport = 0;
        PagedQuery = {};
        SUMList->clear();
    }
    SUMPages->setVisible(paged);
    SUMGrid->setVisible(!paged);
}

// Starts at row 0 and column 0, so the header line and the number column are part of the result,
// and the first data row is at index 1.
QList<QStringList> Frm_user_bk::gridCells() const
{
    QList<QStringList> grid;
    for (int r = 0; r < SUMGrid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < SUMGrid->Cols(); ++c)
            row << SUMGrid->TextMatrix(r, c);
        grid << row;
    }
    return grid;
}

// Draws from the cells on the page without running the query again. When no request can be made of
// them, nothing opens.
void Frm_user_bk::ShowReportChart()
{
    const auto request = ReportChart::request(ReportNo, gridCells(), DTPa->date(), DTPb->date());
    if (!request)
        return;
    ReportChart::present(*request);
}
