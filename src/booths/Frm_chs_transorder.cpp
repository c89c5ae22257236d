/*
 * Builds an accounts report over the booths for a day or a period, for one staff member or for
 * everyone. The constructor reads the booths and staff names, and Cmdstart_Click gathers the
 * choices into a filter, runs BoothAccounts::run, writes the report files and fills the tree and
 * the text box. GlossButton1_Click opens the written page from disk, so it depends on a report
 * having been written before.
 */
#include "booths/Frm_chs_transorder.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/TextFiles.h"
#include "io/objectMod.h"
#include "reports/ShiftReport.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_chs_transorder);

Frm_chs_transorder::Frm_chs_transorder()
{
    setWindowTitle(QStringLiteral("品餐計時帳目統計"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    GradPanel1 = new GradPanel(this);
    GradPanel1->setCaption(QStringLiteral("包廂.餐飲消費帳目統計"));
    outer->addWidget(GradPanel1);
    auto *inside = new QVBoxLayout(GradPanel1);
    // The top margin leaves room for the panel's painted caption, so the list starts 4 pixels
    // below it.
    inside->setContentsMargins(6, GradPanel1->HeaderHeight() + 4, 6, 6);

    LView = new QTreeWidget(GradPanel1);
    LView->setRootIsDecorated(false);
    inside->addWidget(LView, 1);

    auto *row1 = new QHBoxLayout;
    Opta[0] = new QRadioButton(QStringLiteral("單日"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("期間"), GradPanel1);
    for (QDateEdit *&d : DTPa) {
        d = new QDateEdit(Clock::today(), GradPanel1);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    Cmdstart = new GlossButton(QStringLiteral("開始統計"), GradPanel1);
    GlossButton1 = new GlossButton(QStringLiteral("顯示明細報表"), GradPanel1);
    Cmdend = new GlossButton(QStringLiteral("Esc 取消"), GradPanel1);
    for (GlossButton *b : {Cmdstart, GlossButton1, Cmdend})
        b->setMinimumSize(112, 34);
    row1->addWidget(Opta[0]);
    row1->addWidget(DTPa[0]);
    row1->addSpacing(12);
    row1->addWidget(Opta[1]);
    row1->addWidget(DTPa[1]);
    row1->addWidget(new QLabel(QStringLiteral("至"), GradPanel1));
    row1->addWidget(DTPa[2]);
    row1->addStretch(1);
    row1->addWidget(Cmdstart);
    row1->addWidget(GlossButton1);
    row1->addWidget(Cmdend);
    inside->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    Chk = new QCheckBox(QStringLiteral("指定人員"), GradPanel1);
    Cmba = new QComboBox(GradPanel1);
    Cmba->setMinimumContentsLength(10);
    Cmbb = new QComboBox(GradPanel1);
    // The item's text doubles as the key: Cmdstart_Click compares it with the same constant to
    // decide what to run.
    Cmbb->addItem(BoothAccounts::kReportKind);
    row2->addWidget(Chk);
    row2->addWidget(Cmba);
    row2->addSpacing(12);
    row2->addWidget(new QLabel(QStringLiteral("執行"), GradPanel1));
    row2->addWidget(Cmbb);
    row2->addStretch(1);
    inside->addLayout(row2);

    RTBox = new QPlainTextEdit(GradPanel1);
    RTBox->setReadOnly(true);
    RTBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    inside->addWidget(RTBox, 1);

    connect(Cmdstart, &GlossButton::Click, this, [this] { Cmdstart_Click(); });
    connect(GlossButton1, &GlossButton::Click, this, [this] { GlossButton1_Click(); });
    connect(Cmdend, &GlossButton::Click, this, [this] { closeWindow(); });
    // Escape closes the window and is reported as handled; for other keys the handler returns
    // false and leaves them to the focused control.
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        closeWindow();
        return true;
    });
    publicMod::setTabOrder({Opta[0], DTPa[0], Opta[1], DTPa[1], DTPa[2], Chk, Cmba, Cmbb, Cmdstart, GlossButton1, Cmdend});

    Opta[0]->setChecked(true);
    // The booths (the report's columns) and the staff list read off the
    // screen's thread in one run, before the window shows, the box counting
    // over the window it is opened from (whose keys and clicks wait meanwhile).
    const int boothCount = ServerSettings.BoothCount;
    QList<BoothAccounts::Booth> booths;
    QString error;
    // The optional tells a failed read from an empty staff list. Without a value the warning below
    // appears, the window still opens, and the name box starts empty.
    std::optional<QStringList> names;
    PostingWait::readHeld(this, QStringLiteral("帳目資料讀取"), [&] {
        booths = BoothAccounts::booths(boothCount);
        names = ShiftReport::staffNames(&error);
    });
    setColumns(booths);
    if (!names)
        Msg::show(QStringLiteral("員工名單無法讀取:") + error, Msg::Warning, {}, Msg::Ok, this);
    Cmba->addItems(names.value_or(QStringList{}));
    // Index -1 means no selection, which is what an empty list needs.
    Cmba->setCurrentIndex(Cmba->count() > 0 ? 0 : -1);
    // Must stay ahead of the rights check: that branch disables the box without ticking it and
    // relies on the tick set here.
    Chk->setChecked(true);
    if (StaffSession.right(39)) {
        // Only the own bills: a name the staff list lacks (a built-in account) is still the one reported.
        if (Cmba->findText(StaffSession.StaffName, Qt::MatchExactly) < 0)
            Cmba->addItem(StaffSession.StaffName);
        // Looked up again because the name may have been in the staff list already, at any
        // position, or have just been added at the end.
        Cmba->setCurrentIndex(Cmba->findText(StaffSession.StaffName, Qt::MatchExactly));
        // With the tick and the name both locked, the filter built later always carries the user's
        // own name.
        Chk->setEnabled(false);
        Cmba->setEnabled(false);
    }
    resize(QSize(1000, 640));
    publicMod::CenterForm(this, 0, -500);
}

// Four fixed columns come first, then one for each booth: 3 booths give 7 columns, where 0 to 3
// take their widths from the table and 4 to 6 get 1400 twips each.
void Frm_chs_transorder::setColumns(const QList<BoothAccounts::Booth> &booths)
{
    QStringList titles{QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("合計")};
    for (const BoothAccounts::Booth &b : booths)
        titles << b.number;
    LView->setHeaderLabels(titles);
    const int widths[4] = {700, 1300, 1300, 1800};
    for (int c = 0; c < int(titles.size()); ++c)
        LView->setColumnWidth(c, twipsToPixels(c < 4 ? widths[c] : 1400, this));
}

void Frm_chs_transorder::Cmdstart_Click()
{
    // Both views are emptied before the run, so a refused report does not leave the previous
    // figures standing.
    LView->clear();
    RTBox->clear();
    if (Cmbb->currentText() == BoothAccounts::kReportKind)
        BuildAccountsReport();
}

void Frm_chs_transorder::BuildAccountsReport()
{
    // Filled from the controls before the run starts, so the work itself touches no widget. The
    // staff name and all three dates are copied whatever is ticked; byStaff and period say which
    // of them apply.
    BoothAccounts::Filter f;
    f.byStaff = Chk->isChecked();
    f.staff = Cmba->currentText();
    f.period = Opta[1]->isChecked();
    f.day = DTPa[0]->date();
    f.from = DTPa[1]->date();
    f.to = DTPa[2]->date();
    // Read anew for each run, unlike the columns set at the opening. That is why the headers are
    // replaced from the result below.
    f.boothCount = ServerSettings.BoothCount;
    BoothAccounts::Result result;
    PostingWait::runHeld(this, QStringLiteral("帳目統計"), [&] { result = BoothAccounts::run(f); });
    QString error;
    // Called ahead of the refusal check, so writeFiles receives refused results too. Its own
    // failure is remembered in written and reported further down.
    const bool written = BoothAccounts::writeFiles(result, &error);
    if (result.result.refused()) {
        Msg::show(result.result.message, Msg::Critical, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    // Neither a failed read nor a failed write ends the method: after the message, the rows the
    // result holds are still shown.
    if (result.result.failed())
        Msg::show(QStringLiteral("讀取消費記錄失敗:") + result.result.message, Msg::Critical, {}, Msg::Ok, this);
    if (!written)
        Msg::show(QStringLiteral("報表無法寫入:\n") + error, Msg::Warning, {}, Msg::Ok, this);

    LView->setHeaderLabels(result.columns);
    const bool hasTotals = !result.rows.isEmpty();
    for (int r = 0; r < int(result.rows.size()); ++r) {
        const BoothAccounts::Row &row = result.rows[r];
        // The last row holds the totals. With 5 rows that is r = 4, and a result with a single row
        // has nothing but totals.
        const bool totals = hasTotals && r == int(result.rows.size()) - 1;
        // The texts come from cells() and the colours from rows, so both must have the same number
        // of entries in the same order.
        auto *item = new QTreeWidgetItem(LView, result.cells()[r]);
        // Amounts start after the four fixed columns, so amounts[0] is coloured in column 4.
        // marked is read with the same index and needs an entry for each amount. In the totals row
        // blue takes precedence and marks are ignored.
        for (int c = 0; c < int(row.amounts.size()); ++c) {
            if (totals)
                item->setForeground(4 + c, QColor(0, 0, 255));
            else if (row.marked[c])
                item->setForeground(4 + c, QColor(192, 0, 0));
        }
        // Column 3 is the row's own sum, which lies outside amounts and so is coloured separately.
        if (totals)
            item->setForeground(3, QColor(0, 0, 255));
    }
    QString text;
    // The box shows the text file as it was written. If writing or reading back fails, the lines
    // held in memory are joined instead, so the report can still be read on screen.
    if (written && TextFiles::read(BoothAccounts::textFilePath(), &text))
        RTBox->setPlainText(text);
    else
        RTBox->setPlainText(result.text.join(QLatin1Char('\n')));
}

void Frm_chs_transorder::GlossButton1_Click()
{
    const QString path = BoothAccounts::pagePath();
    // Tests the file and not this window's own results, so a page written during an earlier
    // opening can be shown as well.
    if (!QFileInfo(path).isFile()) {
        Msg::show(QStringLiteral("尚無明細報表,請先〔開始統計〕."), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    objectMod::ShellOpenFile(path, this);
}
