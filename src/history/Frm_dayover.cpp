/*
 * Lists rentals dated later than today and lets the operator export them, move their dates to
 * today or leave. The constructor loads the list into m_list, and ResetFutureRentalDates later
 * hands that same list to redate(). Leaving goes through endProgram, which hides the window at
 * once and unloads it from the event loop; m_ending tells closeEvent whether that has begun.
 */
#include "history/Frm_dayover.h"

#include "core/Msg.h"
#include "history/ReportListUi.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

REGISTER_WINDOW(Frm_dayover);

// With CustomizeWindowHint the default title bar buttons are dropped and just the title is asked
// for, so the window offers no close button.
Frm_dayover::Frm_dayover() : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("租書日期超過正常日期"));
    auto *g = new QGridLayout(this);
    Label1[0] = new QLabel(QStringLiteral("系統不允許租書日期超過正確的日期,底下列表為租書日期超過的租書記錄"), this);
    Label1[0]->setStyleSheet(QStringLiteral("color: #800000;"));
    Label1[2] = new QLabel(QStringLiteral("若確定日期是正確的,請按{結束};然後嘗試{重開機}後再啟動執行!!"), this);
    Cmd[2] = new QPushButton(QStringLiteral("結束(不執行他項功能)"), this);
    Cmd[2]->setStyleSheet(QStringLiteral("background: #c0ffc0;"));
    Cmd[2]->setMinimumHeight(36);
    HFGrid = new FlexGrid(this);
    Cmd[0] = new QPushButton(QStringLiteral("調整租書日期為本日"), this);
    Label1[1] = new QLabel(QStringLiteral("請利用文檔資料,對會員調整書籍限還日期"), this);
    Label1[1]->setStyleSheet(QStringLiteral("color: #000080;"));
    Cmd[1] = new QPushButton(QStringLiteral("列表匯出文字檔"), this);
    for (QPushButton *b : {Cmd[0], Cmd[1]})
        b->setMinimumSize(200, 36);
    g->addWidget(Label1[0], 0, 0, 1, 2);
    g->addWidget(Label1[2], 1, 0, 1, 2);
    g->addWidget(Cmd[2], 0, 2, 2, 1);
    g->addWidget(HFGrid, 2, 0, 1, 3);
    g->addWidget(Cmd[0], 3, 0);
    g->addWidget(Label1[1], 3, 1, Qt::AlignCenter);
    g->addWidget(Cmd[1], 3, 2);
    g->setRowStretch(2, 1);
    // The position in Cmd is the case number in Cmd_Click: 0 adjusts the dates, 1 exports, 2 ends.
    for (int i = 0; i < 3; ++i)
        connect(Cmd[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmd_Click(i); });
    publicMod::setTabOrder({Cmd[2], HFGrid, Cmd[0], Cmd[1]});
    resize(800, 380);
    publicMod::CenterForm(this, 0, -500);
    // Comes last because it fills HFGrid and may open a message box with this window as its
    // parent.
    ListFutureDatedRentals();
}

void Frm_dayover::ListFutureDatedRentals()
{
    // Kept as a member because redate() works from the list that was read here.
    m_list = FutureRentals::load();
    QList<QVariantList> rows;
    for (const FutureRentals::Line &line : m_list.lines) {
        QVariantList row;
        for (const QString &v : line.values)
            row << v;
        rows << row;
    }
    HFGrid->setData(FutureRentals::headers(), rows);
    // Row 0 is the header, so numbering starts at 1: three lines give rows 1 to 3.
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid, ReportList::kGridFit);
    if (!m_list.error.isEmpty())
        Msg::show(QStringLiteral("無法讀取租書記錄:\n") + m_list.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// Speaks up on failure and stays silent on success.
void Frm_dayover::ExportFutureRentalsText()
{
    const PostingResult r = FutureRentals::exportFile();
    if (!r)
        Msg::show(QString::fromLatin1(FutureRentals::kFileName) + QStringLiteral("匯出失敗:\n") + r.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}

// The export has to come before redate(), since afterwards the lines no longer carry the late
// dates. Both answers go on to the adjustment. Its three outcomes, failure, nothing to adjust and
// success, each show a message and then end the program.
void Frm_dayover::ResetFutureRentalDates()
{
    const int answer = Msg::show(QStringLiteral("是否要匯出文字檔?\r\n(是)匯出後BKDAYOVER.TXT,執行日期調整!!  (否)只執行日期調整"),
                                 Msg::Question, QStringLiteral("調整租書日期"), Msg::YesNo, this);
    if (answer == Msg::AnsYes)
        ExportFutureRentalsText();
    const PostingResult r = FutureRentals::redate(m_list);
    if (!r)
        Msg::show(QStringLiteral("調整租書日期失敗,租書記錄維持原狀!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
    else if (r.count == 0)
        Msg::show(QStringLiteral("沒有租書日期超過本日的記錄,未調整任何記錄.\r\n請重新執行{租書系統}"), Msg::NoIcon, QString(),
                  Msg::Ok, this);
    else
        Msg::show(r.message, Msg::NoIcon, QString(), Msg::Ok, this);
    endProgram();
}

void Frm_dayover::Cmd_Click(int Index)
{
    switch (Index) {
    case 0: ResetFutureRentalDates(); break;
    case 1: ExportFutureRentalsText(); break;
    case 2: endProgram(); break;
    default: break;
    }
}

// The main window's start-up check ends the program once this window is gone.
void Frm_dayover::endProgram()
{
    // A second click or close during the wait must not queue another unload.
    if (m_ending)
        return;
    m_ending = true;
    hide();
    QPointer<Frm_dayover> self(this);
    // The zero timer lets the click handler or closeEvent that led here return before the window
    // is unloaded. The QPointer covers a window that has gone by then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

// The system's close keystroke ends the program as 結束 does.
void Frm_dayover::closeEvent(QCloseEvent *event)
{
    // The first close is refused and turned into endProgram. Once m_ending is set, a close passes
    // to the base class; without that test the window would keep refusing its own unload.
    if (!m_ending) {
        event->ignore();
        endProgram();
        return;
    }
    ShopWindow::closeEvent(event);
}
