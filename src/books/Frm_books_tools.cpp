// The book window's catalogue tools: the conditional search and its tool
// entries, the duplicate removal, the creation-date tools, the bulk update
// panel, the workbook and database file exports and the rental-income
// analyses. What they decide lives in the engines beside them
// (CatalogueSearch, CatalogueRepairs, BulkUpdates, CatalogueExport,
// RentalIncome); the window asks, shows and forwards.
#include "books/Frm_books.h"

#include "books/BulkUpdates.h"
#include "books/CatalogueExport.h"
#include "books/CatalogueRepairs.h"
#include "books/Frm_books_sum.h"
#include "books/RentalIncome.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/ForwardRows.h"
#include "db/RowQueue.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QPushButton *toolButton(const QString &caption, QWidget *parent, const QString &tip = {})
{
    auto *b = new QPushButton(caption, parent);
    // In a Qt dialog an auto-default button can be pressed by Enter typed in a field; with this
    // off, these tools run only when pressed themselves.
    b->setAutoDefault(false);
    b->setToolTip(tip);
    return b;
}

void fillCombo(QComboBox *box, const QStringList &items)
{
    box->clear();
    box->addItems(items);
    box->setCurrentIndex(0);
}

// Keeps the order of the fields, because runBulk sends the combo's index back to BulkUpdates as
// the field's number.
QStringList itemsOf(const QList<BulkUpdates::Field> &fields)
{
    QStringList out;
    for (const BulkUpdates::Field &f : fields)
        out << f.item;
    return out;
}

}  // namespace

// ---- building --------------------------------------------------------------------------

void Frm_books::buildChangePanel(QWidget *page)
{
    auto *panel = new GradPanel(QStringLiteral("條件式變更書籍內容"), page);
    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(6, panel->HeaderHeight() + 4, 6, 6);
    grid->setVerticalSpacing(3);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(2, 2, 2, 2);
    outer->addWidget(panel);
    // Only boxes 4 and 5 are made here. Boxes 0 to 2 must exist already and are just moved into
    // this panel; box 3 stays outside it, as it holds the search text.
    TxtU[4] = new QLineEdit(panel);
    TxtU[5] = new QLineEdit(panel);
    for (int i : {0, 1, 2})
        TxtU[size_t(i)]->setParent(panel);
    Cmba = new QComboBox(panel);
    Cmbb = new QComboBox(panel);
    Cmbd = new QComboBox(panel);
    Command3 = toolButton(QStringLiteral("A項 <確定變更內容>"), panel);
    Command4 = toolButton(QStringLiteral("當 A項值  則 B項值 <確定變更內容>"), panel);
    Command15 = toolButton(QStringLiteral("當 A+B項值  則 C項值 <確定變更內容>"), panel);
    // One row per field under the column heads: the field, the condition
    // value, the new value and the field's button.
    grid->addWidget(new QLabel(QStringLiteral("指定欄位是"), panel), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("當欄位內容"), panel), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("變更內容為"), panel), 0, 3);
    // The box numbers don't follow the rows: B's condition is TxtU[4] but its new value is
    // TxtU[2]. runBulk reads them by the same numbers, so a change here needs the same change
    // there. Row C has no condition box, as its condition is the A and B values together.
    const struct {
        const char *name;
        QComboBox *list;
        QLineEdit *value;
        QLineEdit *newValue;
        QPushButton *button;
    } rows[] = {{"A項", Cmba, TxtU[0], TxtU[1], Command3},
                {"B項", Cmbb, TxtU[4], TxtU[2], Command4},
                {"C項", Cmbd, nullptr, TxtU[5], Command15}};
    int r = 1;
    for (const auto &row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.name), panel), r, 0);
        grid->addWidget(row.list, r, 1);
        if (row.value)
            grid->addWidget(row.value, r, 2);
        grid->addWidget(row.newValue, r, 3);
        grid->addWidget(row.button, r, 4);
        ++r;
    }
    // After the three rows r is 4, an empty row that takes the spare height and keeps the fields
    // together at the top.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);
}

void Frm_books::buildOtherTools(QWidget *page, QGridLayout *grid)
{
    Cmdstartout = toolButton(QStringLiteral("匯出"), page, QStringLiteral("店內書籍全部匯出為 Excel 活頁簿"));
    grid->addWidget(Cmdstartout, 1, 3);
    // The picked day with its label and the two tools that use it alone.
    grid->addWidget(new QLabel(QStringLiteral("指定日期"), page), 2, 0, Qt::AlignRight);
    // DTPa, and Command1 further down, are existing widgets that get new cells. removeWidget takes
    // them out of the layout without deleting them.
    grid->removeWidget(DTPa);
    grid->addWidget(DTPa, 2, 1);
    Chkb = new QCheckBox(QStringLiteral("單本書籍日期"), page);
    Command2 = toolButton(QStringLiteral("日期統一格式化"), page);
    grid->addWidget(Chkb, 2, 2);
    grid->addWidget(Command2, 2, 3);
    grid->removeWidget(Command1);
    grid->addWidget(Command1, 1, 0, 1, 2);
}

void Frm_books::buildListTools(QHBoxLayout *row)
{
    // The new buttons share the parent of CmdListAll, so that button has to be built before this
    // runs.
    QWidget *parent = CmdListAll->parentWidget();
    CaButd = toolButton(QStringLiteral("匯出Excel"), parent, QStringLiteral("匯出最近一次〔條件式找尋書籍〕的書籍"));
    CaButb = toolButton(QStringLiteral("租書概況"), parent, QStringLiteral("依據目前查詢的書籍統計租次.租金.扣金"));
    CaBute = toolButton(QStringLiteral("建檔租書"), parent,
                        QStringLiteral("依據書籍的建檔日期範圍統計租次.租金.扣金  (依租次排序)"));
    for (QPushButton *b : {CaButd, CaButb, CaBute})
        row->addWidget(b);
}

void Frm_books::buildExportPage()
{
    // Made without a parent; addTab at the end hands the page to the tab widget, which then owns
    // it.
    auto *page = new QWidget;
    auto *outer = new QHBoxLayout(page);
    FrameAccess = new QGroupBox(QStringLiteral("轉出 SQLite 資料庫檔 "), page);
    auto *frame = new QGridLayout(FrameAccess);
    Txtaccess = new QLineEdit(FrameAccess);
    // Read-only because the path is set through the save dialog in Command13_Click, which keeps
    // AccessExportPath in step with this text.
    Txtaccess->setReadOnly(true);
    Command13[0] = toolButton(QStringLiteral("儲存"), FrameAccess, QStringLiteral("指定轉出的 SQLite 資料庫檔案"));
    Command13[1] = toolButton(QStringLiteral("轉出"), FrameAccess);
    TxtCount = new QLineEdit(QStringLiteral("0"), FrameAccess);
    TxtCount->setReadOnly(true);
    TxtCount->setAlignment(Qt::AlignRight);
    TxtCount->setMaximumWidth(90);
    frame->addWidget(Txtaccess, 0, 0, 1, 3);
    frame->addWidget(Command13[0], 1, 0);
    frame->addWidget(Command13[1], 1, 1);
    frame->addWidget(TxtCount, 1, 2);
    frame->setRowStretch(2, 1);
    outer->addWidget(FrameAccess, 1);

    auto *lists = new QGridLayout;
    const char *const captions[] = {"欄位名稱", "欄位Type", "長度"};
    // Holds the addresses of the member pointers, so the loop sets lstF, lstT and lstL themselves
    // and not copies.
    QListWidget **boxes[] = {&lstF, &lstT, &lstL};
    for (int i = 0; i < 3; ++i) {
        *boxes[i] = new QListWidget(page);
        (*boxes[i])->setMaximumHeight(90);
        lists->addWidget(new QLabel(QString::fromUtf8(captions[i]), page), 0, i);
        lists->addWidget(*boxes[i], 1, i);
    }
    lists->setColumnStretch(0, 2);
    outer->addLayout(lists, 1);
    SSTab1->addTab(page, QStringLiteral("轉出"));
}

// The choice of signal matters here. activated and clicked fire for the user alone, while
// currentIndexChanged and toggled also fire when code changes the value.
void Frm_books::wireCatalogueTools()
{
    // With activated, filling the combo or setting its index in code can't bring up the message
    // box of Cmbc_Click.
    connect(Cmbc, &QComboBox::activated, this, &Frm_books::Cmbc_Click);
    // The caption has to follow each change of entry, made by the user or by code, because
    // Command5 deletes duplicates on one entry and searches on the others.
    connect(Cmbc, &QComboBox::currentIndexChanged, this, [this](int index) {
        Command5->setText(index == CatalogueSearch::kRemoveDuplicates ? QStringLiteral("刪除重覆國際書碼")
                                                                      : QStringLiteral("條件式找尋書籍"));
    });
    connect(Chkz, &QCheckBox::toggled, this, &Frm_books::Chkz_Click);
    connect(Cmba, &QComboBox::activated, this, &Frm_books::Cmba_Click);
    connect(Command1, &QPushButton::clicked, this, &Frm_books::Command1_Click);
    // setChecked does not emit clicked, so code that unticks the box must call Chkb_Click itself
    // to stop the timer.
    connect(Chkb, &QCheckBox::clicked, this, &Frm_books::Chkb_Click);
    connect(Timer3, &QTimer::timeout, this, &Frm_books::Timer3_Timer);
    connect(Command2, &QPushButton::clicked, this, &Frm_books::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Frm_books::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &Frm_books::Command4_Click);
    connect(Command15, &QPushButton::clicked, this, &Frm_books::Command15_Click);
    connect(Cmdstartout, &QPushButton::clicked, this, &Frm_books::Cmdstartout_Click);
    connect(CaButd, &QPushButton::clicked, this, &Frm_books::CaButd_Click);
    connect(CaButb, &QPushButton::clicked, this, &Frm_books::CaButb_Click);
    connect(CaBute, &QPushButton::clicked, this, &Frm_books::CaBute_Click);
    for (int i = 0; i < 2; ++i)
        connect(Command13[size_t(i)], &QPushButton::clicked, this, [this, i] { Command13_Click(i); });
}

// The combos' positions are used as field and entry numbers later on, so the lists go in unsorted
// and unfiltered.
void Frm_books::fillLists()
{
    fillCombo(Cmba, itemsOf(BulkUpdates::listA()));
    fillCombo(Cmbb, itemsOf(BulkUpdates::listB()));
    fillCombo(Cmbd, itemsOf(BulkUpdates::listC()));
    QStringList entries;
    for (const CatalogueSearch::Entry &e : CatalogueSearch::entries())
        entries << e.text;
    fillCombo(Cmbc, entries);
}

// ---- the conditional search ----------------------------------------------------------

namespace {
// The rows a search hands the grid at once: a few first, then in batches,
// which the screen adds a slice a turn between its other work. The columns are fitted to the
// first rows, and once more at the end when the list is short.
constexpr qsizetype kFirstRows = 200;
// The batch size once the first rows are out; the queue is created with twice this number, 4000.
constexpr qsizetype kRowsABatch = 2000;
constexpr qsizetype kRowsASlice = 250;
// Up to this many rows the columns are fitted again after the search; for longer lists the widths
// from the first rows stay.
constexpr qint64 kFitAllRows = 5000;
}  // namespace

// Lets the grid take the records first and then rewrites each cell that is not null with the text
// CatalogueSearch gives for its field. Null cells keep what the grid made of them.
void Frm_books::showList(const Recordset &rs)
{
    HFGrid->setDataSource(rs);
    const QStringList names = rs.fieldNames();
    // Grid row 0 is the heading and column 0 the number, so record n - 1, field c is written to
    // row n, column c + 1.
    for (int n = 1; n < HFGrid->Rows(); ++n) {
        HFGrid->setTextMatrix(n, 0, QString::number(n));
        const QVariantList &row = rs.rows().at(n - 1);
        for (int c = 0; c < names.size(); ++c)
            if (row.at(c).isValid() && !row.at(c).isNull())
                HFGrid->setTextMatrix(n, c + 1, CatalogueSearch::cellText(names.at(c), row.at(c)));
    }
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
}

// The remark entry starts with a sample text in the search box. The date range entry uses no such
// text, since Command5_Click asks for the dates, so the user is told to run it straight away.
void Frm_books::Cmbc_Click(int Index)
{
    if (Index == CatalogueSearch::kRemark)
        TxtU[3]->setText(QStringLiteral("識別碼:0"));
    else if (Index == CatalogueSearch::kDateRange)
        Msg::show(QStringLiteral("請直接執行<條件式找尋書籍>"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_books::Chkz_Click()
{
    Chkz->setText(Chkz->isChecked() ? QStringLiteral("完全比對") : QStringLiteral("模糊比對"));
}

// Runs the chosen entry: the duplicate removal, or a search built from the text box and match
// mode. The search reads its rows in a background job and passes them to the grid through a queue.
// A refused or failed search leaves LastFindSql as it was.
void Frm_books::Command5_Click()
{
    const int entry = Cmbc->currentIndex();
    if (entry == CatalogueSearch::kRemoveDuplicates) {
        RemoveDuplicateCodes();
        return;
    }
    // Stays empty for the other entries; build gets it either way.
    CatalogueSearch::Range range;
    if (entry == CatalogueSearch::kDateRange) {
        const CatalogueSearch::RangeReading r = CatalogueSearch::readRange(InputBox::ask(
            CatalogueSearch::rangePrompt(), QStringLiteral("建檔日期範圍查詢"), CatalogueSearch::rangeDefault(Clock::today()),
            this));
        // Cancelling the input ends quietly, while dates that can't be used are answered with the
        // reason.
        if (r.cancelled)
            return;
        if (!r.refusal.isEmpty()) {
            Msg::show(r.refusal, Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        range = r.range;
    }
    const CatalogueSearch::Search s = CatalogueSearch::build(entry, TxtU[3]->text(), Chkz->isChecked(), range);
    if (!s.ok()) {
        Msg::show(s.refusal, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Off the screen's thread with its progress and 停止: the rows are read
    // front to back and handed to the grid a batch at a time as they come,
    // so the first ones show at once however large the catalogue.
    qint64 shown = 0;
    // Kept apart from shown because a first batch without rows, used to show bare columns, also
    // counts as started.
    bool started = false;
    QString failure;
    // The first call replaces the grid's contents and sets the headings; later ones append. It
    // touches widgets, so it must run on the screen's thread and never directly in the job.
    const auto showBatch = [this, &shown, &started](const QStringList &names, const QList<QVariantList> &rows) {
        if (!started) {
            started = true;
            HFGrid->setData(names, rows);
        } else {
            HFGrid->appendData(rows);
        }
        // Numbers just the new rows: with 200 shown and 250 arriving, rows 201 to 450 are written.
        for (qint64 n = shown + 1; n <= shown + rows.size(); ++n)
            HFGrid->setTextMatrix(int(n), 0, QString::number(n));
        // Fitted on the first rows only, as measuring the whole list again for each slice would
        // cost more the longer it grows.
        if (shown == 0)
            MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
        shown += rows.size();
        // The row numbers grow past the first rows' width.
        QHeaderView *numbers = HFGrid->verticalHeader();
        // Measured on the highest number so far plus 12 pixels. The header is only ever widened,
        // so it doesn't jump between slices.
        const int wide = numbers->fontMetrics().horizontalAdvance(QString::number(shown)) + 12;
        if (numbers->isVisible() && numbers->width() < wide)
            numbers->setFixedWidth(wide);
    };
    // The rows go to the grid a slice a turn (a grid's rows are made one
    // item a cell), so the screen's thread is never held by a long append.
    QStringList names;
    const auto queue = std::make_shared<RowQueue<QVariantList>>(2 * kRowsABatch);
    // names is taken by reference because the job fills it after this line. showBatch likewise
    // refers to shown and started, so no slice may run once this method has returned.
    const std::function<void(const QList<QVariantList> &)> showSlice = [&names, showBatch](const QList<QVariantList> &rows) {
        showBatch(names, rows);
    };
    const BackgroundJob::Outcome outcome = JobProgress::run(this, QStringLiteral("條件式找尋書籍"), [&](BackgroundJob &job) {
        ForwardRows rows(s.grid.sql, s.grid.params);
        if (!rows.ok()) {
            // A stop cuts the statement short: that is no failure.
            if (!job.stopAsked())
                failure = rows.error();
            return;
        }
        names = rows.columnNames();  // before the first rows are put (the queue's lock orders them)
        QList<QVariantList> batch;
        qint64 read = 0;
        // std::exchange moves the rows out and leaves batch empty for the next ones. If the queue
        // does not take them, no slice is asked for.
        const auto hand = [&] {
            if (queue->put(std::exchange(batch, {}), job))
                listASlice(queue, this, kRowsASlice, showSlice);
        };
        while (!job.stopAsked() && rows.next()) {
            QVariantList row;
            row.reserve(names.size());
            // The values become text here in the job, which leaves the screen's thread only the
            // filling of cells.
            for (int c = 0; c < names.size(); ++c)
                row << CatalogueSearch::cellText(names.at(c), rows.value(c));
            batch << row;
            // A small first batch, so the grid shows rows at once.
            if (batch.size() >= (read < kFirstRows ? kFirstRows : kRowsABatch))
                hand();
            // Reports once every 256 rows, so progress messages don't slow the reading.
            if (++read % 256 == 0)
                job.progress(read);
        }
        // next() ends the loop at the last row and on an error alike, so ok() has to tell them
        // apart. After a requested stop the error is ignored.
        if (!job.stopAsked() && !rows.ok()) {
            failure = rows.error();
            return;
        }
        // The last batch is seldom full and would be lost without this. It is offered after a stop
        // too, which keeps the rows already read.
        if (!batch.isEmpty())
            hand();
        queue->drained(job);
    });
    queue->close();
    // A search that found none shows its columns.
    if (failure.isEmpty() && !started && !names.isEmpty() && outcome == BackgroundJob::Outcome::Done)
        showBatch(names, {});
    if (!failure.isEmpty()) {
        // Part of a list is no answer: none is shown, and the last search stays.
        if (started)
            HFGrid->setData({}, {});
        Msg::show(QStringLiteral("找尋失敗:\n") + failure, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    SelBkIsbn.clear();
    if (shown <= kFitAllRows)
        MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
    // A stopped search keeps the rows read so far on the screen; the export
    // runs the search whole.
    (void)outcome;
    // The export text is a separate statement from the one the grid ran. CaButd_Click uses it, so
    // it is set only here, past each refusal and failure.
    LastFindSql = s.exported;
}

// Runs from the search button when the duplicates entry is chosen, and only after a Yes. The count
// in the closing message is the number of records deleted.
void Frm_books::RemoveDuplicateCodes()
{
    if (Msg::show(CatalogueRepairs::duplicateQuestion(), Msg::Question, QStringLiteral("刪除重覆書碼"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const PostingResult r = CatalogueRepairs::removeDuplicateCodes();
    if (!r) {
        Msg::show(QStringLiteral("〔刪除重覆的國際書碼〕失敗,書籍資料維持原狀!!\n") + r.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    Msg::show(QStringLiteral("〔刪除重覆的國際書碼〕已完成!!\n共刪除 %1 筆重覆的書籍資料.").arg(r.count), Msg::NoIcon, {},
              Msg::Ok, this);
}

// ---- creation dates ------------------------------------------------------------------------

void Frm_books::Command1_Click()
{
    // The single-book scan must end before every book is given a date. Unticking in code does not
    // emit clicked, so the handler is called by hand to stop Timer3.
    Chkb->setChecked(false);
    Chkb_Click();
    // Read once, so the day named in the question is the day written.
    const QDate day = DTPa->date();
    if (Msg::show(QStringLiteral("確定要將建檔日期全部指定為〔") + Clock::dateText(day) + QStringLiteral("〕?"),
                  Msg::Question, QStringLiteral("指定日期"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const std::optional<QString> typed =
        InputBox::askSecret(QStringLiteral("請輸入登入密碼,才能執行日期全部指定單日!!"), QString(), this);
    // A cancelled input and a wrong password both end here without a message and without a change.
    if (!typed || !StaffSession.passwordMatches(*typed))
        return;
    const PostingResult r = CatalogueRepairs::setAllCreationDates(day);
    if (!r) {
        Msg::show(QStringLiteral("建檔日期修正失敗,書籍資料維持原狀!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
        return;
    }
    Label2->setText(QStringLiteral("全部書籍建檔日期已修正完成.(%1本)").arg(r.count));
}

// Ticked, it clears the status text and starts the timer that picks up scanned codes; unticked, it
// stops it. Command1_Click and CaButb_Click rely on the second half before their long work.
void Frm_books::Chkb_Click()
{
    if (Chkb->isChecked()) {
        Label2->clear();
        CMDBut_Click(6);
        Timer3->start();
    } else {
        Timer3->stop();
    }
}

// Each tick looks into box 1, and whatever code stands there gets the day in DTPa. There is no
// confirmation, which lets books be scanned one after another.
void Frm_books::Timer3_Timer()
{
    // While another window opened from this one is showing, the scan waits.
    if (!isEnabled())
        return;
    focusBox(1);
    const QString code = text(1);
    // Nothing scanned since the last tick.
    if (code.isEmpty())
        return;
    const PostingResult r = CatalogueRepairs::setCreationDate(code, DTPa->date());
    Label2->setText(QStringLiteral("異動書碼〔") + code + QStringLiteral("〕日期")
                    + (r ? QString() : QStringLiteral(" 失敗: ") + r.message));
    // Cleared after success and failure alike; otherwise the next tick would post the same code
    // again.
    setText(1, QString());
}

void Frm_books::Command2_Click()
{
    const PostingResult r = CatalogueRepairs::normaliseCreationDates();
    if (!r) {
        Msg::show(QStringLiteral("建檔日期格式化失敗,書籍資料維持原狀!!\n") + r.message, Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    QString text = QStringLiteral("店內書籍〔建檔日期〕已全部格式化\n共調整 %1 本.").arg(r.count);
    // For this call reason carries a number of books, those whose date could not be read, next to
    // count for those adjusted.
    if (r.reason > 0)
        text += QStringLiteral("\n另有 %1 本的建檔日期無法辨識,維持原樣.").arg(r.reason);
    Msg::show(text, Msg::NoIcon, {}, Msg::Ok, this);
}

// ---- bulk updates --------------------------------------------------------------------------

void Frm_books::Cmba_Click(int Index)
{
    // Choosing a field replaces both A values with that field's defaults, including anything typed
    // there.
    const BulkUpdates::Defaults d = BulkUpdates::defaultsOf(Index);
    TxtU[0]->setText(d.value);
    TxtU[1]->setText(d.newValue);
}

namespace {

// Shared by the three update buttons. It collects all the fields whatever the form, and plan
// decides from the form what to use and whether to go on.
void runBulk(Frm_books *w, BulkUpdates::Form form)
{
    BulkUpdates::Request q;
    q.fieldA = w->Cmba->currentIndex();
    q.valueA = w->TxtU[0]->text();
    q.newA = w->TxtU[1]->text();
    q.fieldB = w->Cmbb->currentIndex();
    q.valueB = w->TxtU[4]->text();
    q.newB = w->TxtU[2]->text();
    q.fieldC = w->Cmbd->currentIndex();
    q.newC = w->TxtU[5]->text();
    const BulkUpdates::Plan p = BulkUpdates::plan(form, q);
    // plan can end the update without a word, refuse it with a message, or ask a question. An
    // empty question means the update runs at once.
    if (p.silent)
        return;
    if (!p.refusal.isEmpty()) {
        Msg::show(p.refusal, p.icon, p.title, Msg::Ok, w);
        return;
    }
    if (!p.question.isEmpty()
        && Msg::show(p.question, Msg::NoIcon, QStringLiteral("變更內容值"), Msg::YesNo, w) != Msg::AnsYes)
        return;
    const PostingResult r = BulkUpdates::run(p);
    if (!r) {
        Msg::show(QStringLiteral("變更失敗,書籍資料維持原狀!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, w);
        return;
    }
    Msg::show(BulkUpdates::doneMessage(r.count), Msg::NoIcon, {}, Msg::Ok, w);
}

}  // namespace

void Frm_books::Command3_Click() { runBulk(this, BulkUpdates::Form::A); }
void Frm_books::Command4_Click() { runBulk(this, BulkUpdates::Form::AThenB); }
void Frm_books::Command15_Click() { runBulk(this, BulkUpdates::Form::ABThenC); }

// ---- exports ---------------------------------------------------------------------------------

namespace {

// The workbook's path from the save dialog; empty when it was cancelled.
QString askWorkbook(QWidget *parent)
{
    QString path = Shell::getSaveFileName(parent, QStringLiteral("匯出Excel"),
                                          ShopFolder::file(CatalogueExport::workbookFileName(Clock::today())),
                                          QStringLiteral("Excel 活頁簿 (*.xlsx)"));
    // The dialog may return a bare name: list becomes list.xlsx, while LIST.XLSX is kept because
    // case is ignored. A cancelled dialog's empty path stays empty, which is how callers recognise
    // it.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    return path;
}

// By now the file is written, so failing to open it is a warning and not a failed export.
void openWorkbook(const QString &path, QWidget *parent)
{
    if (!Shell::openFile(path))
        Msg::show(QStringLiteral("已匯出,但無法開啟 ") + QDir::toNativeSeparators(path), Msg::Warning, QString(), Msg::Ok,
                  parent);
}

}  // namespace

// Exports the whole catalogue, whatever the grid shows.
void Frm_books::Cmdstartout_Click()
{
    const QString path = askWorkbook(this);
    if (path.isEmpty())
        return;
    PostingResult r;
    // The job fills r, which says something only when the job ran to its end; with any other
    // outcome the method leaves without a message.
    if (JobProgress::run(this, QStringLiteral("匯出Excel"), [&](BackgroundJob &job) {
            r = CatalogueExport::writeCatalogue(path, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("匯出Excel失敗,檔案未寫入!!\n") + r.message, Msg::Critical, QStringLiteral("匯出Excel"),
                  Msg::Ok, this);
        return;
    }
    // A successful result can still carry a message, which is then shown as a warning along with
    // the success.
    if (r.message.isEmpty())
        Msg::show(QStringLiteral("已完成匯出Excel動作!!"), Msg::NoIcon, {}, Msg::Ok, this);
    else
        Msg::show(QStringLiteral("已完成匯出Excel動作!!\n") + r.message, Msg::Warning, QStringLiteral("匯出Excel"), Msg::Ok,
                  this);
    openWorkbook(path, this);
}

// Exports the last search by running LastFindSql again, not by copying the grid, so a search
// stopped halfway is still exported whole.
void Frm_books::CaButd_Click()
{
    if (LastFindSql.isEmpty()) {
        Msg::show(QStringLiteral("請先執行〔條件式找尋書籍〕"), Msg::Critical, QStringLiteral("匯出Excel"), Msg::Ok, this);
        return;
    }
    if (Msg::show(QStringLiteral("請確定作業系統內已安裝OFFICE軟體,若無安裝;請勿執行匯出Excel動作!!\n是否確定執行？"),
                  Msg::Information, QStringLiteral("匯出Excel"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const QString path = askWorkbook(this);
    if (path.isEmpty())
        return;
    PostingResult r;
    // Taken before the job starts, so the day is fixed for the whole export even if it runs past
    // midnight.
    const QDate today = Clock::today();
    if (JobProgress::run(this, QStringLiteral("匯出Excel"), [&](BackgroundJob &job) {
            r = CatalogueExport::writeSearch(path, LastFindSql, today, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("匯出Excel失敗,檔案未寫入!!\n") + r.message, Msg::Critical, QStringLiteral("匯出Excel"),
                  Msg::Ok, this);
        return;
    }
    if (!r.message.isEmpty())
        Msg::show(r.message, Msg::Warning, QStringLiteral("匯出Excel"), Msg::Ok, this);
    openWorkbook(path, this);
}

void Frm_books::Command13_Click(int Index)
{
    if (Index == 0) {
        const QString path = Shell::getSaveFileName(this, QStringLiteral("儲存"), ShopFolder::path(),
                                                    CatalogueExport::fileFilter());
        // Cancelling returns before the path is assigned, so a file chosen earlier stays in force.
        if (path.isEmpty()) {
            Msg::show(QStringLiteral("請指定儲存acess檔案"), Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        // The member keeps the path as the export uses it; the box shows the same path with the
        // system's own separators.
        AccessExportPath = CatalogueExport::withSuffix(path);
        Txtaccess->setText(QDir::toNativeSeparators(AccessExportPath));
    } else if (Index == 1) {
        if (AccessExportPath.isEmpty()) {
            Msg::show(QStringLiteral("請指定儲存acess檔案後,再執行{轉出}"), Msg::NoIcon, {}, Msg::Ok, this);
            return;
        }
        ExportToAccess();
    }
}

// Reads the layout, shows it, then writes the file in a background job from that same layout, so
// the columns listed are the ones handed to the export.
void Frm_books::ExportToAccess()
{
    // Emptied before the layout is read, so after a failed read no columns of an earlier export
    // remain.
    lstF->clear();
    lstT->clear();
    lstL->clear();
    const CatalogueExport::FileLayout layout = CatalogueExport::readLayout();
    if (!layout.error.isEmpty()) {
        Msg::show(QStringLiteral("轉出失敗,無法讀取店內書籍!!\n") + layout.error, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
        return;
    }
    // The three lists are filled in step: row i of each describes the same column.
    for (const CatalogueExport::FileColumn &c : layout.columns) {
        lstF->addItem(c.name);
        lstT->addItem(c.typeCode);
        lstL->addItem(QString::number(c.size));
    }
    FrameAccess->setTitle(QStringLiteral("轉出 SQLite 資料庫檔 {%1筆}").arg(layout.rows));
    // Shows 0 until the file is complete; a stopped or failed export leaves it there.
    TxtCount->setText(QStringLiteral("0"));
    PostingResult r;
    // A copy of its own for the job, independent of the member.
    const QString path = AccessExportPath;
    if (JobProgress::run(this, QStringLiteral("轉出 SQLite 資料庫檔"), [&](BackgroundJob &job) {
            r = CatalogueExport::writeDatabaseFile(path, layout, {}, &job);
        }) != BackgroundJob::Outcome::Done)
        return;
    if (!r) {
        Msg::show(QStringLiteral("轉出失敗,檔案未寫入!!\n") + r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    TxtCount->setText(QString::number(r.count));
    Msg::show(QStringLiteral("轉出成功,共計:%1筆資料!").arg(r.count), Msg::NoIcon, {}, Msg::Ok, this);
}

// ---- rental income ---------------------------------------------------------------------------

void Frm_books::CaButb_Click()
{
    // One row is the heading, so a grid of 11 rows means 10 books.
    const int books = HFGrid->Rows() - 1;
    if (books < 1 || HFGrid->TextMatrix(HFGrid->Rows() - 1, 1).trimmed().isEmpty()) {
        Msg::show(RentalIncome::emptyListMessage(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // The set-group listing carries no code to analyse.
    if (HFGrid->Cols() < 5 || HFGrid->TextMatrix(0, 4) != QStringLiteral("國際書碼")) {
        Msg::show(QStringLiteral("目前書籍列表沒有國際書碼,無法分析"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(RentalIncome::sweepQuestion(books), Msg::NoIcon, QStringLiteral("分析租書概況"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    // The sweep lets events run between books, so a Timer3 still going would keep taking the focus
    // and posting dates during the analysis.
    Chkb->setChecked(false);
    Chkb_Click();
    // Copied out before the sweep starts, so later changes to the grid can't shift the books being
    // analysed.
    QStringList codes;
    for (int n = 1; n <= books; ++n)
        codes << HFGrid->TextMatrix(n, 4).trimmed();

    // A QPointer turns null when the window is destroyed. The callbacks hold copies of it and test
    // it before each use, because the window can go away while events run.
    QPointer<Frm_books_sum> sum = WindowRegistry::window<Frm_books_sum>(QStringLiteral("Frm_books_sum"));
    if (!sum)
        return;
    sum->setHeading(RentalIncome::sweepHeading(books));
    publicMod::ShowChildForm(this, sum);
    sum->clearLines();
    sum->setProgressMaximum(books);
    RentalIncome::Sweep sink;
    // Once the window is closed the sweep ends after the book in hand and
    // touches it no more.
    sink.started = [sum](int n, const QString &code) {
        if (!sum)
            return;
        sum->setProgress(n);
        // The line appears with dashes first and is filled by the other callback under the same
        // number n.
        sum->addLine(n, code);
    };
    sink.filled = [sum](int n, const RentalIncome::Row &row) {
        if (sum)
            sum->fillLine(n, row);
    };
    // The sweep runs on this thread, so without this the window would neither repaint nor receive
    // the click or Esc that requests the stop.
    sink.between = [] { QCoreApplication::processEvents(); };
    // The token shares the stop state with its source, so it can still be asked after the window
    // that issued it is gone.
    RentalIncome::sweep(codes, sink, sum->sweepStop());
}

// Totals the books created in a range of days. Unlike the sweep it gets all rows from one call and
// runs no events in its loop, so a plain pointer to the window is enough and there is no stop
// token.
void Frm_books::CaBute_Click()
{
    // Today is offered as both ends, joined by a comma, so accepting the input unchanged asks for
    // books created today.
    const QString today = Clock::today().toString(QStringLiteral("MM-dd-yyyy"));
    const CatalogueSearch::RangeReading r = CatalogueSearch::readRange(InputBox::ask(
        CatalogueSearch::rangePrompt(), RentalIncome::rangeTitle(), today + QLatin1Char(',') + today, this));
    if (r.cancelled)
        return;
    if (!r.refusal.isEmpty()) {
        Msg::show(r.refusal, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (Msg::show(RentalIncome::rangeQuestion(r.range.first, r.range.second), Msg::NoIcon, RentalIncome::rangeTitle(),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    auto *sum = WindowRegistry::window<Frm_books_sum>(QStringLiteral("Frm_books_sum"));
    if (!sum)
        return;
    sum->setHeading(RentalIncome::rangeHeading(r.range.first, r.range.second));
    publicMod::ShowChildForm(this, sum);
    const RentalIncome::RangeTotals totals = RentalIncome::byCreationDates(r.range.first, r.range.second);
    sum->clearLines();
    if (!totals.error.isEmpty()) {
        Msg::show(QStringLiteral("統計失敗:\n") + totals.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, sum);
        return;
    }
    // Leaves the window open with its heading and an empty list, and keeps a maximum of 0 away
    // from the progress bar.
    if (totals.rows.isEmpty())
        return;
    sum->setProgressMaximum(int(totals.rows.size()));
    // Counts from 1 because fillLine looks a line up by number; the row for line k is k - 1.
    for (int k = 1; k <= totals.rows.size(); ++k) {
        sum->setProgress(k);
        sum->addLine(k, totals.rows.at(k - 1).code);
        sum->fillLine(k, totals.rows.at(k - 1));
    }
}
