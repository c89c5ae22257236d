/*
 * Shows a booth's past bills in a grid, with the lines of one bill in the tree below. The
 * constructor fixes the opening search, readBooth runs it and loadBooth shows the result; later
 * searches go through SearchBills, and both ways end in showRead. showRead keeps the bills in
 * m_found, which must match the grid row for row, because HFGrid_Pointed uses the grid row to find
 * the bill whose lines it loads.
 */
#include "booths/Frm_chs_translog.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_chs_translog);

Frm_chs_translog::Frm_chs_translog()
    : BoothDialog(QStringLiteral("包廂歷史消費記錄 <<限單一包廂查詢,無法跨越包廂查消費記錄>>"), QStringLiteral("確定查詢"))
{
    auto *lists = new QGridLayout;
    Label1[1] = new QLabel(QStringLiteral("主檔"), GradP1);
    HFGrid = new FlexGrid(GradP1);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label1[3] = new QLabel(BoothBillHistory::totalText(0, 0), GradP1);
    Label1[2] = new QLabel(QStringLiteral("明細"), GradP1);
    LView = new QTreeWidget(GradP1);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("日期"), QStringLiteral("消費項"), QStringLiteral("小計")});
    // In twips, one width for each of the four header labels above.
    const int widths[4] = {700, 1300, 7900, 1400};
    for (int c = 0; c < 4; ++c)
        LView->setColumnWidth(c, twipsToPixels(widths[c], this));
    lists->addWidget(Label1[1], 0, 0, Qt::AlignTop);
    lists->addWidget(HFGrid, 0, 1);
    lists->addWidget(Label1[3], 1, 1);
    lists->addWidget(Label1[2], 2, 0, Qt::AlignTop);
    lists->addWidget(LView, 2, 1);
    lists->setRowStretch(0, 1);
    lists->setRowStretch(2, 1);
    body()->addLayout(lists, 1);

    auto *choices = new QGridLayout;
    Opta[0] = new QRadioButton(QStringLiteral("單日"), GradP1);
    Opta[1] = new QRadioButton(QStringLiteral("期間"), GradP1);
    Opta[2] = new QRadioButton(QStringLiteral("指定"), GradP1);
    for (QDateEdit *&d : DTPa) {
        d = new QDateEdit(Clock::today(), GradP1);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    Label1[0] = new QLabel(QStringLiteral("至"), GradP1);
    Cmba = new QComboBox(GradP1);
    Cmba->addItems(BoothBillHistory::fields());
    Txt = new QLineEdit(GradP1);
    Txt->setToolTip(QStringLiteral("提示:指定查詢無法跨越包廂查詢"));
    choices->addWidget(Opta[0], 0, 0);
    choices->addWidget(DTPa[0], 0, 1);
    choices->addWidget(Opta[1], 0, 2);
    choices->addWidget(DTPa[1], 0, 3);
    choices->addWidget(Label1[0], 0, 4);
    choices->addWidget(DTPa[2], 0, 5);
    choices->addWidget(Opta[2], 1, 0);
    choices->addWidget(Cmba, 1, 1);
    choices->addWidget(Txt, 1, 2, 1, 4);
    choices->setColumnStretch(6, 1);
    // The buttons stand at the right of the choices.
    buttonRow()->removeWidget(Cmdstart);
    // removeWidget takes a button off the layout without deleting it, so the same two buttons can
    // be placed in the grid below.
    buttonRow()->removeWidget(Cmdend);
    choices->addWidget(Cmdstart, 0, 7);
    choices->addWidget(Cmdend, 0, 8);
    body()->addLayout(choices);
    Opta[0]->setChecked(true);

    connect(Opta[2], &QRadioButton::clicked, this, [this] { Txt->setFocus(); });
    connect(Txt, &QLineEdit::returnPressed, this, [this] { SearchBills(); });
    // cellClicked counts from the first data row, while HFGrid_Pointed expects the fixed rows to
    // be counted too. With one fixed row, a click on the first bill arrives as 0 and is passed on
    // as 1.
    connect(HFGrid, &QTableWidget::cellClicked, this, [this](int row) { HFGrid_Pointed(row + HFGrid->FixedRows()); });
    HFGrid->installEventFilter(this);
    publicMod::setTabOrder({Opta[0], DTPa[0], Opta[1], DTPa[1], DTPa[2], Opta[2], Cmba, Txt, Cmdstart, Cmdend, HFGrid, LView});
    place(QSize(980, 640));
    // Has to come after the controls are built and the day option is ticked, since searchShown
    // reads them. Keeping the search in a field lets readBooth work without touching a widget.
    m_openingSearch = searchShown();
}

// The bills of the opening's day, read before the dialog shows.
void Frm_chs_translog::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    // Uses the serial of the record passed in and the search stored by the constructor.
    m_opening = read(booth.SysId, m_openingSearch);
}

void Frm_chs_translog::loadBooth()
{
    showRead(m_opening);
    // showRead has copied the bills into m_found and the lines into the tree, so the opening's
    // copy can be dropped.
    m_opening = Read();
}

// Static and free of widgets, so it can run off the screen's thread. It fetches the first bill's
// lines along with the bills, sparing a second wait; when no bill is found the lines stay empty.
Frm_chs_translog::Read Frm_chs_translog::read(qint64 serial, const BoothBillHistory::Search &search)
{
    Read r;
    r.found = BoothBillHistory::search(serial, search);
    if (!r.found.bills.isEmpty())
        r.lines = BoothBillHistory::lines(serial, r.found.bills.first().date, r.found.bills.first().number);
    return r;
}

// The filter sees the key before the grid moves its selection, so Row() is still the old row: with
// row 3 selected, Down loads bill 3 and the grid then goes on to row 4. The event is passed on to
// the base class, not swallowed here.
bool Frm_chs_translog::eventFilter(QObject *watched, QEvent *event)
{
    // An arrow key shows the bill of the row the selection is leaving.
    if (watched == HFGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down)
            HFGrid_Pointed(HFGrid->Row());
    }
    return BoothDialog::eventFilter(watched, event);
}

// Copies every box whatever option is ticked; kind tells which of the values count. Day is the
// choice when neither of the other two options is ticked.
BoothBillHistory::Search Frm_chs_translog::searchShown() const
{
    BoothBillHistory::Search s;
    s.kind = Opta[1]->isChecked()   ? BoothBillHistory::Search::Period
             : Opta[2]->isChecked() ? BoothBillHistory::Search::Given
                                    : BoothBillHistory::Search::Day;
    s.day = DTPa[0]->date();
    s.from = DTPa[1]->date();
    s.to = DTPa[2]->date();
    s.field = Cmba->currentIndex();
    s.value = Txt->text();
    return s;
}

void Frm_chs_translog::SearchBills()
{
    // The boxes are read here, on the screen's thread, and the lambda works on the copies. r is
    // filled by reference, so offScreen has to be finished before showRead uses it.
    const BoothBillHistory::Search s = searchShown();
    const qint64 serial = booth().SysId;
    Read r;
    offScreen(QStringLiteral("消費記錄讀取"), [&] { r = read(serial, s); });
    showRead(r);
}

void Frm_chs_translog::showRead(const Read &r)
{
    const BoothBillHistory::Found &found = r.found;
    // A refused search leaves the previous bills, total and lines on show and puts the cursor in
    // the value box. A failed one is reported and then carries on, so the grid shows whatever
    // bills the result holds.
    if (found.result.refused()) {
        showNotice(found.result.message, Msg::Information);
        Txt->setFocus();
        return;
    }
    if (found.result.failed())
        showNotice(QStringLiteral("讀取消費記錄失敗:") + found.result.message, Msg::Critical);
    // Replaced together with the grid's rows; if one changed without the other, a click would load
    // the lines of a different bill.
    m_found = found;
    QList<QVariantList> rows;
    for (const BoothBillHistory::Bill &bill : m_found.bills) {
        QVariantList row;
        for (const QString &cell : BoothBillHistory::cells(bill))
            row << cell;
        rows << row;
    }
    HFGrid->setData(BoothBillHistory::headers(), rows);
    // Grid rows count from 1 and bills from 0, so row 1 belongs to bills[0]. Column 0 is
    // overwritten with the running number. Columns 4 and 6 are fixed positions in what
    // BoothBillHistory::cells returns, so a change of order there must be followed here.
    for (int i = 1; i <= int(rows.size()); ++i) {
        HFGrid->setTextMatrix(i, 0, QString::number(i));
        QTableWidgetItem *amount = HFGrid->cell(i, 4);
        amount->setBackground(QColor(255, 255, 0));
        amount->setForeground(QColor(192, 0, 0));
        // The deadline cell is coloured only for a bill that has one.
        if (!m_found.bills[i - 1].deadline.isEmpty()) {
            QTableWidgetItem *deadline = HFGrid->cell(i, 6);
            deadline->setBackground(QColor(255, 255, 192));
            deadline->setForeground(QColor(0, 0, 255));
        }
    }
    // Done after the running numbers are written, so the fit works on the final texts.
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
    Label1[3]->setText(BoothBillHistory::totalText(m_found.bills.size(), m_found.total));
    showLines(r.lines);
}

void Frm_chs_translog::HFGrid_Pointed(int row)
{
    // Drops the header row and anything past the last bill. With 5 bills, rows 1 to 5 pass; with
    // none, every row is dropped.
    if (row < 1 || row > int(m_found.bills.size()))
        return;
    const BoothBillHistory::Bill &bill = m_found.bills[row - 1];
    ShowBillLines(bill.date, bill.number);
}

// The lines of the bill pointed at, read off the screen's thread.
void Frm_chs_translog::ShowBillLines(const QString &date, qint64 number)
{
    // A bill is looked up by booth, date and number together.
    const qint64 serial = booth().SysId;
    QList<BoothBillHistory::Line> lines;
    offScreen(QStringLiteral("消費記錄讀取"), [&] { lines = BoothBillHistory::lines(serial, date, number); });
    showLines(lines);
}

void Frm_chs_translog::showLines(const QList<BoothBillHistory::Line> &lines)
{
    // Cleared first, so an empty list leaves an empty tree and not the lines of the bill shown
    // before.
    LView->clear();
    int k = 0;
    for (const BoothBillHistory::Line &line : lines) {
        auto *item = new QTreeWidgetItem(LView);
        item->setText(0, QString::number(++k));
        item->setText(1, line.date);
        item->setText(2, line.item);
        item->setText(3, QString::number(line.amount));
        item->setForeground(3, QColor(255, 0, 0));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
}
