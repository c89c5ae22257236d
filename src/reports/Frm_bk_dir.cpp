/*
 * Builds the statistics window in its constructor, then works from button clicks, keys and picks
 * in the grid. Both report paths run alike: the inputs are gathered from the widgets, the query
 * goes through ReportJobs::rows, and showRows puts the outcome into HFGrid, which is also what the
 * export reads back. A pick in the grid leads on to the member list in Frame2 only while the
 * open-books report is the one selected in List1. Starting a report or clearing the search text
 * hides Frame2, so the list of an earlier pick does not stay beside it.
 */
#include "reports/Frm_bk_dir.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/InputBox.h"
#include "reports/ReportJobsUi.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_dir);

namespace {

const QString kLightGreen = QStringLiteral("background: rgb(192, 255, 192);");

}  // namespace

Frm_bk_dir::Frm_bk_dir() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("暢銷統計"));
    auto *outer = new QVBoxLayout(scrollingContent());

    // The report list and its two buttons, the filter panel beside them.
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    List1 = new QListWidget(this);
    List1->addItems(Rankings::fixedCaptions());
    List1->setStyleSheet(QStringLiteral("QListWidget { background: rgb(255, 255, 192); }"));
    List1->setMinimumSize(220, 120);
    left->addWidget(List1, 1);
    auto *listButtons = new QHBoxLayout;
    // The position of a caption is the Index that CaBut_Click switches on, so the order here and
    // the cases there must change together. All five buttons are made before a layout takes one,
    // because they are spread out: 4 and 2 go under the list, 3, 0 and 1 into the filter panel.
    const char *captions[] = {"Enter 查尋", "Esc 離開", "指定統計", "清除內容", "檢視報表"};
    for (int i = 0; i < 5; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CaBut[size_t(i)]->setMinimumSize(104, 32);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    listButtons->addWidget(CaBut[4]);
    listButtons->addStretch();
    listButtons->addWidget(CaBut[2]);
    left->addLayout(listButtons);
    top->addLayout(left, 1);

    auto *panel = new QGroupBox(this);
    auto *grid = new QGridLayout(panel);
    grid->addWidget(FormRGBMod::transparentLabel(QStringLiteral("查尋項目"), panel), 0, 0);
    Cmba = new QComboBox(panel);
    Cmba->addItems(Rankings::searchItems());
    Cmba->setCurrentIndex(Rankings::kCategoryItem);
    Cmba->setStyleSheet(kLightGreen);
    grid->addWidget(Cmba, 0, 1);
    grid->addWidget(FormRGBMod::transparentLabel(QStringLiteral("書籍類別"), panel), 1, 0);
    Cmbb = new QComboBox(panel);
    Cmbb->setStyleSheet(kLightGreen);
    grid->addWidget(Cmbb, 1, 1);
    grid->addWidget(FormRGBMod::transparentLabel(QStringLiteral("查尋內容"), panel), 2, 0);
    Txt = new QLineEdit(panel);
    grid->addWidget(Txt, 2, 1);
    Chkbkend = new QCheckBox(QStringLiteral("完結篇篩選"), panel);
    grid->addWidget(Chkbkend, 3, 1);

    // Read once, so that the three date boxes start on the same day even when the window is built
    // around midnight.
    const QDate today = Clock::today();
    auto dateBox = [&] {
        auto *d = new QDateEdit(today, panel);
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        return d;
    };
    Opta[0] = new QRadioButton(QStringLiteral("單日"), panel);
    Opta[1] = new QRadioButton(QStringLiteral("期間"), panel);
    Opta[2] = new QRadioButton(QStringLiteral("不限時間"), panel);
    for (auto &d : DTPa)
        d = dateBox();
    grid->addWidget(Opta[0], 0, 2);
    grid->addWidget(DTPa[0], 0, 3);
    grid->addWidget(Opta[1], 1, 2);
    grid->addWidget(DTPa[1], 1, 3);
    grid->addWidget(FormRGBMod::transparentLabel(QStringLiteral("至"), panel), 1, 4);
    grid->addWidget(DTPa[2], 1, 5);
    grid->addWidget(Opta[2], 2, 2);
    Opta[2]->setChecked(true);

    // Radio buttons with the same parent exclude one another. The limits need this box of their
    // own, or choosing one would uncheck the date choice in Opta.
    auto *limits = new QGroupBox(panel);
    auto *limitGrid = new QGridLayout(limits);
    // Needs at least five entries in topChoices(). filter() turns the checked button back into its
    // limit by the same index.
    for (int i = 0; i < 5; ++i) {
        Optb[size_t(i)] = new QRadioButton(Rankings::topCaption(Rankings::topChoices().at(i)), limits);
        if (i < 4)
            limitGrid->addWidget(Optb[size_t(i)], i, 0);
        else
            limitGrid->addWidget(Optb[size_t(i)], 0, 1);
    }
    Optb[0]->setChecked(true);
    grid->addWidget(limits, 3, 2, 3, 4);
    auto *panelButtons = new QHBoxLayout;
    panelButtons->addWidget(CaBut[3]);
    panelButtons->addWidget(CaBut[0]);
    grid->addLayout(panelButtons, 5, 0, 1, 2);
    grid->addWidget(CaBut[1], 0, 4, 1, 2, Qt::AlignTop | Qt::AlignRight);
    grid->setColumnStretch(1, 1);
    top->addWidget(panel, 2);
    outer->addLayout(top);

    // The result grid, and the member list over its right part.
    auto *bottom = new QHBoxLayout;
    HFGrid = new FlexGrid(this);
    HFGrid->setMinimumHeight(160);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    bottom->addWidget(HFGrid, 1);
    Frame2 = new QGroupBox(QStringLiteral("單一會員{已租未還}書籍列表"), this);
    auto *frame = new QVBoxLayout(Frame2);
    LabVip = FormRGBMod::transparentLabel(QStringLiteral("卡號：姓名："), Frame2);
    frame->addWidget(LabVip);
    LView = new QTreeWidget(Frame2);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("租書日期"), QStringLiteral("新舊"),
                            QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("租金(點)"),
                            QStringLiteral("限還日期"), QStringLiteral("國際書碼")});
    // Widths in twips (1440 to the inch), one for each of the eight header labels above and in
    // their order. ShowVipOutBks later fits all but the first column to their contents.
    const int widths[] = {600, 1000, 600, 2000, 600, 1000, 1000, 1200};
    for (int i = 0; i < 8; ++i)
        LView->setColumnWidth(i, twipsToPixels(widths[i], this));
    frame->addWidget(LView, 1);
    auto *picked = new QGridLayout;
    picked->addWidget(FormRGBMod::transparentLabel(QStringLiteral("國際書碼"), Frame2), 0, 0);
    Txtbk[0] = new QLineEdit(Frame2);
    picked->addWidget(Txtbk[0], 0, 1);
    picked->addWidget(FormRGBMod::transparentLabel(QStringLiteral("書名"), Frame2), 1, 0);
    Txtbk[1] = new QLineEdit(Frame2);
    picked->addWidget(Txtbk[1], 1, 1);
    Cmdclose = new QPushButton(QStringLiteral("關閉"), Frame2);
    picked->addWidget(Cmdclose, 0, 2, 2, 1);
    frame->addLayout(picked);
    Frame2->setMinimumWidth(500);
    Frame2->hide();
    bottom->addWidget(Frame2, 1);
    outer->addLayout(bottom, 1);

    // activated comes only from a choice by the user, not from setCurrentIndex, which is why the
    // constructor calls Cmbb_Click itself further down.
    connect(Cmbb, &QComboBox::activated, this, [this] { Cmbb_Click(); });
    connect(Cmdclose, &QPushButton::clicked, Frame2, &QWidget::hide);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // Report 20's rows open the member list: a click, or an arrow key on the row current as it goes down.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        // Sent for whatever row is current; HFGrid_Picked decides whether the report and the row
        // qualify.
        HFGrid_Picked(HFGrid->Row());
        return false;
    }, this);
    EventHook::on(HFGrid, QEvent::KeyPress, [this](QEvent *e) {
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        if (code >= 37 && code <= 40)
            HFGrid_Picked(HFGrid->Row());
        return false;
    }, this);
    // The handler ignores which widget had the key, so Enter starts the ranking even from List1. A
    // fixed report is started by its own button.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 13) {
            CaBut_Click(0);
            return true;
        }
        if (code == 27) {
            CaBut_Click(1);
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({List1, CaBut[4], CaBut[2], Cmba, Cmbb, Txt, Chkbkend, Opta[0], DTPa[0], Opta[1], DTPa[1],
                            DTPa[2], Opta[2], Optb[0], Optb[1], Optb[2], Optb[3], Optb[4], CaBut[3], CaBut[0],
                            CaBut[1], HFGrid, LView, Txtbk[0], Txtbk[1], Cmdclose});

    Cmbb->addItems(Rankings::categories());
    Cmbb->setCurrentIndex(0);
    // Copies the first category into Txt, so that the search text matches the category shown from
    // the start.
    Cmbb_Click();
    resizeWithinScreen(QSize(960, 600));
    publicMod::CenterForm(this, 0, -800);
}

// Index is the button's place in CaBut. The Enter and Esc keys come through here too, as 0 and 1,
// so keys and buttons cannot drift apart.
void Frm_bk_dir::CaBut_Click(int Index)
{
    switch (Index) {
    case 0:
        Frame2->hide();
        RunRanking();
        break;
    case 1:
        closeWindow();
        break;
    case 2:
        Frame2->hide();
        RunFixedReport();
        break;
    case 3:
        Frame2->hide();
        // Only the typed text goes; the combo boxes, dates and limits keep their settings and the
        // grid its rows.
        Txt->clear();
        break;
    case 4:
        ReportJobs::exportPage(this, Rankings::kPageTitle, gridCells(), Rankings::kPageFile, Msg::Warning);
        break;
    default:
        break;
    }
}

// The ranking searches by Txt, not by Cmbb. A category chosen here is therefore just a starting
// text that the user may overwrite.
void Frm_bk_dir::Cmbb_Click()
{
    Txt->setText(Cmbb->currentText());
}

// Takes a snapshot of the panel for Rankings::rankingQuery. All three dates are filled in
// whichever radio button is checked; f.dates tells which of them count.
Rankings::Filter Frm_bk_dir::filter() const
{
    Rankings::Filter f;
    f.item = Cmba->currentIndex();
    f.text = Txt->text();
    f.finalVolumes = Chkbkend->isChecked();
    f.dates = Opta[0]->isChecked()   ? Rankings::Dates::Day
              : Opta[1]->isChecked() ? Rankings::Dates::Period
                                     : Rankings::Dates::AllTime;
    f.day = DTPa[0]->date();
    f.from = DTPa[1]->date();
    f.to = DTPa[2]->date();
    // The limits exclude one another and the first is checked at the start, so one button matches.
    // With the third checked, f.top becomes topChoices().at(2).
    for (int i = 0; i < 5; ++i)
        if (Optb[size_t(i)]->isChecked())
            f.top = Rankings::topChoices().at(i);
    return f;
}

// Leaves the grid as it was when the filter yields no query or the job hands back no rows. The job
// borrows query by reference, so it must not run on after this method has returned.
void Frm_bk_dir::RunRanking()
{
    const std::optional<CounterReports::Query> query = Rankings::rankingQuery(filter());
    if (!query)
        return;
    if (const auto rows = ReportJobs::rows(this, Rankings::kPageTitle,
                                           [&](BackgroundJob &job) { return CounterReports::rows(*query, &job); }))
        showRows(*rows);
}

// Runs the report selected in List1, asking for a period first if it is the one that needs it.
// Nothing starts without a selection, and the job is titled with the list entry's own text.
void Frm_bk_dir::RunFixedReport()
{
    const int index = List1->currentRow();
    // A row can be current without being selected, so both are checked.
    if (index < 0 || List1->selectedItems().isEmpty())
        return;
    // Reports count from 1 and list rows from 0: row 19 is report 20. HFGrid_Picked makes the same
    // shift the other way.
    const int report = index + 1;
    Rankings::Period period;
    if (report == Rankings::kPeriodReport) {
        const Rankings::PeriodQuestion q = Rankings::periodQuestion(Clock::today());
        period = Rankings::readPeriod(InputBox::ask(q.prompt, q.title, q.defaultText, this));
        // No period ends the run before any job is started. The user gets a message only if
        // readPeriod gave a reason; an empty refusal ends it silently.
        if (!period.given) {
            if (!period.refusal.isEmpty())
                Msg::show(period.refusal);
            return;
        }
    }
    if (const auto rows = ReportJobs::rows(this, List1->currentItem()->text(),
                                           [&](BackgroundJob &job) { return Rankings::runFixed(report, period, &job); }))
        showRows(*rows);
}

// Common end of both report paths. On success the rows get a number column in front, so the
// report's own fields start at grid column 1; HFGrid_Picked counts on that.
void Frm_bk_dir::showRows(const CounterReports::Rows &rows)
{
    if (!rows.result) {
        // No earlier report's rows under this one: an empty grid and the reason.
        HFGrid->setData({}, {});
        Msg::show(QStringLiteral("統計無法完成:") + rows.result.message, Msg::Warning);
        return;
    }
    MSHFGIRDMod::showNumberedRows(HFGrid, rows.headers, rows.rows, {.dates = MSHFGIRDMod::DateCells::MidnightAsDay});
}

// Row 0 is the header and anything below it means no row, so both are turned away together with
// every report but the open-books one.
void Frm_bk_dir::HFGrid_Picked(int row)
{
    if (List1->currentRow() != Rankings::kOpenBooksReport - 1 || List1->selectedItems().isEmpty() || row < 1)
        return;
    // Column 0 holds the row number, so 1 and 3 are the report's first and third fields, passed on
    // as day and card.
    ShowVipOutBks(HFGrid->TextMatrix(row, 1), HFGrid->TextMatrix(row, 3));
}

// Fills Frame2 with the books a member has out. A refused look-up returns before anything is
// touched, while a failed one still opens the panel, emptied, and then gives the reason. Clearing
// comes before that test so that no earlier member's books stand behind the message.
void Frm_bk_dir::ShowVipOutBks(const QString &day, const QString &card)
{
    const Rankings::OutBooks out = Rankings::outBooks(day, card);
    if (out.result.refused())
        return;
    LView->clear();
    Frame2->show();
    Txtbk[0]->clear();
    Txtbk[1]->clear();
    if (out.result.failed()) {
        Msg::show(out.result.message, Msg::Warning);
        return;
    }
    if (!out.memberLine.isEmpty())
        LabVip->setText(out.memberLine);
    int n = 0;
    for (const Rankings::OutBook &b : out.books) {
        // Passing LView as parent appends the row and gives the tree ownership of it. The order of
        // the texts is fixed by the header labels, and LView_ItemClick reads columns 3 and 7 from
        // it.
        auto *item = new QTreeWidgetItem(LView, {QString::number(++n), b.day, b.isNew ? QStringLiteral("新")
                                                                                      : QStringLiteral("舊"),
                                                 b.title, b.volume, b.rent, b.due, b.code});
        item->setForeground(2, b.isNew ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
    // Starts at 1, so the number column keeps the width set in the constructor.
    for (int c = 1; c < LView->columnCount(); ++c)
        LView->resizeColumnToContents(c);
}

// Copies the book code (column 7) and the title (column 3) into the two fields, from where they
// can be selected and copied.
void Frm_bk_dir::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Txtbk[0]->setText(item->text(7));
    Txtbk[1]->setText(item->text(3));
}

// Reads the cells back from the grid rather than keeping the last result, so the export matches
// what is on the screen, header and row numbers included. After a failed report it has no report
// rows to give.
QList<QStringList> Frm_bk_dir::gridCells() const
{
    QList<QStringList> grid;
    for (int r = 0; r < HFGrid->Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < HFGrid->Cols(); ++c)
            row << HFGrid->TextMatrix(r, c);
        grid << row;
    }
    return grid;
}
