/*
 * Shows one line of rental totals per book and, when a line is clicked, that book's rentals in the
 * grid below. The analyses drive it from outside: heading, cleared lines and progress maximum
 * first, then addLine and fillLine for each book. Lines are found again by number, so they have to
 * be added in order from 1. Closing requests a stop on the token that a running sweep holds.
 */
#include "books/Frm_books_sum.h"

#include "books/RentalIncome.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_books_sum);

namespace {
// The five value columns' colours: rent red, overdue fees dark red, rentals green.
const QColor kColours[] = {QColor(0, 0, 0), QColor(0, 0, 0), QColor(255, 0, 0), QColor(192, 0, 0), QColor(0, 128, 0)};
}  // namespace

Frm_books_sum::Frm_books_sum()
{
    setWindowTitle(QStringLiteral("分析租書概況"));
    setWindowFlags(Qt::Window);
    auto *outer = new QVBoxLayout(this);
    GradPanel1 = new GradPanel(QStringLiteral("分析書籍數：0本"), this);
    auto *inner = new QVBoxLayout(GradPanel1);
    inner->setContentsMargins(6, GradPanel1->HeaderHeight() + 4, 6, 6);

    LView = new QTreeWidget(GradPanel1);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setAllColumnsShowFocus(true);
    const struct {
        const char *caption;
        int twips;
    } columns[] = {{"編號", 600},          {"國際書碼", 2000},     {"書名", 2400},    {"集數", 600},
                   {"總租金(點)", 1400}, {"總逾期金(點)", 1400}, {"總租次數", 1000}};
    QStringList headers;
    for (const auto &c : columns)
        headers << QString::fromUtf8(c.caption);
    LView->setHeaderLabels(headers);
    // The widths are kept in twips, 1440 to the inch, and converted for this window: at 96 dots
    // per inch 600 twips make 40 pixels.
    for (int i = 0; i < 7; ++i)
        LView->setColumnWidth(i, twipsToPixels(columns[i].twips, this));
    inner->addWidget(LView, 3);

    HFGrid = new FlexGrid(GradPanel1);
    HFGrid->setRows(1);
    HFGrid->setCols(1);
    inner->addWidget(HFGrid, 2);

    auto *bottom = new QHBoxLayout;
    ProgressBar1 = new QProgressBar(GradPanel1);
    // A range of 0 to 0 would make Qt show a moving busy bar; 0 to 1 at value 0 shows an empty
    // one.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    CaBut = new GlossButton(QStringLiteral("Esc 離開 "), GradPanel1);
    CaBut->setStyle(2);
    CaBut->setFixedSize(100, 30);
    bottom->addWidget(ProgressBar1, 1);
    bottom->addWidget(CaBut);
    inner->addLayout(bottom);
    outer->addWidget(GradPanel1);

    connect(CaBut, &GlossButton::Click, this, &Frm_books_sum::CaBut_Click);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        // Esc takes the button's way out, so the stop request is not skipped.
        CaBut_Click();
        return true;
    });

    resizeWithinScreen(QSize(820, 600));
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -800);
}

Frm_books_sum::~Frm_books_sum()
{
}

void Frm_books_sum::setHeading(const QString &text)
{
    GradPanel1->setCaption(text);
}

void Frm_books_sum::clearLines()
{
    LView->clear();
}

void Frm_books_sum::addLine(int number, const QString &code)
{
    auto *item = new QTreeWidgetItem(LView);
    item->setText(0, QString::number(number));
    item->setText(1, code);
    for (int i = 2; i <= 6; ++i) {
        item->setText(i, QStringLiteral("-"));
        // The colour table starts at column 2, so column 4 takes entry 2, red. Number and title
        // columns keep the list's own colour.
        if (i >= 4)
            item->setForeground(i, kColours[i - 2]);
    }
}

void Frm_books_sum::fillLine(int number, const RentalIncome::Row &row)
{
    QTreeWidgetItem *item = line(number);
    if (!item)
        return;
    const QStringList cells = row.cells();
    // Cell 0 is passed over: column 2 takes cell 1 and column 6 takes cell 5. A row with fewer
    // cells gives empty text instead of failing.
    for (int i = 2; i <= 6; ++i)
        item->setText(i, cells.value(i - 1));
}

QTreeWidgetItem *Frm_books_sum::line(int number) const
{
    // Lines are added in number order from 1.
    QTreeWidgetItem *item = LView->topLevelItem(number - 1);
    // A number out of range gives no item, and the text check refuses a line whose own number
    // differs, so totals can't land on another book.
    return item && item->text(0) == QString::number(number) ? item : nullptr;
}

void Frm_books_sum::setProgressMaximum(int max)
{
    // Must be at least 1, or Qt shows the busy bar; both analyses return before this when they
    // have no books.
    ProgressBar1->setRange(0, max);
}

void Frm_books_sum::setProgress(int value)
{
    ProgressBar1->setValue(value);
}

void Frm_books_sum::CaBut_Click()
{
    // The window is closed later, not within this call, so a second click or Esc can still arrive
    // and must do nothing.
    if (m_closing)
        return;
    m_closing = true;
    m_sweepStop.request_stop();
    publicMod::CloseChildFormLater(QStringLiteral("Frm_books"), this);
}

void Frm_books_sum::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Recordset rs = RentalIncome::history(item->text(1));
    HFGrid->setDataSource(rs);  // a failed query leaves the header alone, never half a list
    // Grid column 0 holds the row number, so field 3 stands in column 4. An index of -1 becomes 0
    // and is skipped by the test on col.
    const int fee = rs.fieldIndex(QStringLiteral("扣金")) + 1;
    const int rent = rs.fieldIndex(QStringLiteral("租金")) + 1;
    for (int n = 1; n < HFGrid->Rows(); ++n) {
        HFGrid->setTextMatrix(n, 0, QString::number(n));
        // Grid row n is record n - 1 and column col is field col - 1. Empty cells stay empty
        // instead of turning into an amount.
        for (const int col : {fee, rent})
            if (col > 0 && !HFGrid->TextMatrix(n, col).isEmpty())
                HFGrid->setTextMatrix(n, col, Money::fromColumn(rs.rows().at(n - 1).at(col - 1)).text());
    }
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
}
