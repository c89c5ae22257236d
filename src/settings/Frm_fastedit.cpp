/*
 * Lets staff edit single rows of many tables through one generic window. A table button sets the
 * table in m_editor and ReadList fills the row list; picking a row loads it, and ShowFields writes
 * its labels and texts into the field grid. Values are typed in txtDrug, which floats over a cell,
 * or taken from the word lists. Insert and save collect the texts from the grid with FieldTexts,
 * so the grid and not txtDrug is what gets stored. Reads and postings run in a held wait or a job,
 * and the widgets are updated after or between them.
 */
#include "settings/Frm_fastedit.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "db/RowQueue.h"
#include "settings/TableEditorWords.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/MenuChildWindow.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

REGISTER_WINDOW(Frm_fastedit);

namespace {

constexpr int kFastEditRight = 43;  // U43 進階編輯
const QString kFieldHeader = QStringLiteral("欄位名稱");
const QString kValueHeader = QStringLiteral("　　　內容　　　");
// The boxes a read, a save and a delete wait in, as the rule editors'.
const QString kReading = QStringLiteral("設定資料讀取");
const QString kSaving = QStringLiteral("設定存檔");
const QString kDeleting = QStringLiteral("設定刪除");

GradPanel *captionedPanel(QWidget *parent, const QString &caption)
{
    auto *p = new GradPanel(parent);
    p->setCaption(caption);
    return p;
}

}  // namespace

Frm_fastedit::Frm_fastedit()
{
    setWindowTitle(QStringLiteral("進階編輯"));
    setWindowFlags(Qt::Window);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    LblRight = new QLabel(MenuChildWindow::noRightText(windowTitle()), this);
    LblRight->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(LblRight);

    // The table buttons, two rows of eleven.
    GradPanel1 = captionedPanel(this, QStringLiteral("資料區"));
    auto *selector = new QGridLayout(GradPanel1);
    selector->setContentsMargins(6, GradPanel1->HeaderHeight() + 4, 6, 6);
    selector->setSpacing(3);
    CBut[0] = new GlossButton(QStringLiteral(" ESC 離開"), GradPanel1);
    // The table's code is also its button's index. The loop below uses all 22 buttons, so the
    // tables must supply codes 1 to 21 without a gap.
    for (const EditorTable &t : TableEditorDefs::tables())
        CBut[size_t(t.code)] = new GlossButton(t.button, GradPanel1);
    for (int i = 0; i < 22; ++i) {
        GlossButton *b = CBut[size_t(i)];
        b->setStyle(2);
        b->setMinimumSize(84, 28);
        // Eleven to a row: button 13 lands in row 1, column 2.
        selector->addWidget(b, i / 11, i % 11);
        // Button 0 is left out because the bar takes it over as its Leave button further down.
        if (i > 0)
            connect(b, &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    outer->addWidget(GradPanel1);

    auto *middle = new QHBoxLayout;
    outer->addLayout(middle, 1);

    // The row list.
    GradPanel2 = captionedPanel(this, QStringLiteral("編輯指標:無   筆數:0"));
    auto *listBox = new QVBoxLayout(GradPanel2);
    listBox->setContentsMargins(6, GradPanel2->HeaderHeight() + 4, 6, 6);
    HFGrid = new QTableView(GradPanel2);
    HFGrid->setModel(&m_editor.list());
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGrid->verticalHeader()->setVisible(false);
    HFGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for every row, so the view need not measure the rows of a long list.
    HFGrid->verticalHeader()->setDefaultSectionSize(HFGrid->fontMetrics().height() + 6);
    // Column widths from the first page, never from every row of a long list.
    HFGrid->horizontalHeader()->setResizeContentsPrecision(PagedListModel::kPageRows);
    HFGrid->setMinimumWidth(260);
    listBox->addWidget(HFGrid, 1);
    auto *moves = new QHBoxLayout;
    // Index 1 moves up and index 0 moves down, the meaning Cmdf_Click relies on; on screen the up
    // button comes first.
    Cmdf[1] = new QPushButton(QStringLiteral("上移"), GradPanel2);
    Cmdf[0] = new QPushButton(QStringLiteral("下移"), GradPanel2);
    moves->addStretch();
    moves->addWidget(Cmdf[1]);
    moves->addWidget(Cmdf[0]);
    listBox->addLayout(moves);
    for (int i : {0, 1})
        connect(Cmdf[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdf_Click(i); });
    middle->addWidget(GradPanel2, 3);

    // The field grid, its cell editor and the edit buttons.
    GradPanel3 = captionedPanel(this, QStringLiteral("編輯欄位指標"));
    auto *fieldBox = new QVBoxLayout(GradPanel3);
    fieldBox->setContentsMargins(6, GradPanel3->HeaderHeight() + 4, 6, 6);
    FGrid = new FlexGrid(GradPanel3);
    FGrid->setFixedCols(0);
    FGrid->setCols(2);
    FGrid->setRows(1);
    FGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FGrid->setPagesOnWheel(false);
    FGrid->setMinimumWidth(400);
    // The value column takes what the labels leave, so no value hides sideways.
    FGrid->horizontalHeader()->setStretchLastSection(true);
    FGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FGrid->verticalHeader()->setDefaultSectionSize(FGrid->fontMetrics().height() + 8);
    fieldBox->addWidget(FGrid, 1);
    // A child of the viewport and not of the grid, so the cell rectangle from visualRect can be
    // used as its geometry without conversion.
    txtDrug = new QLineEdit(FGrid->viewport());
    // Shown only while it has the focus: pale yellow, as a box being typed in.
    txtDrug->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255, 255, 192); }"));
    txtDrug->hide();
    ProBar = new QProgressBar(GradPanel3);
    ProBar->setRange(0, 100);
    ProBar->setValue(0);
    ProBar->setTextVisible(false);
    ProBar->setFixedHeight(8);
    fieldBox->addWidget(ProBar);
    auto *buttons = new QHBoxLayout;
    const char *const captions[] = {"清空", "新增", "儲存", "刪除"};
    for (int i = 0; i < 4; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), GradPanel3);
        CMDBut[size_t(i)]->setStyle(2);
        CMDBut[size_t(i)]->setMinimumSize(76, 30);
        buttons->addWidget(CMDBut[size_t(i)]);
    }
    fieldBox->addLayout(buttons);
    middle->addWidget(GradPanel3, 5);
    // Only clear and save are connected here. Buttons 1 and 3 belong to the bar.
    connect(CMDBut[0], &GlossButton::Click, this, [this] { CMDBut_Click(0); });
    connect(CMDBut[2], &GlossButton::Click, this, [this] { CMDBut_Click(2); });

    // 新增 and 刪除 and the way out (離開, Esc) go through the bar; the editor
    // answers for the pick itself (position 0 has its own messages).
    MaintenanceBar::Handlers handlers{[this] { InsertRow(); }, {}, [this] { DeleteRow(); }, {}, {}, {}};
    handlers.picked = [] { return true; };
    handlers.editState = false;
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), handlers);
    Bar->setButton(MaintenanceBar::Add, CMDBut[1]);
    Bar->setButton(MaintenanceBar::Delete, CMDBut[3]);
    Bar->setButton(MaintenanceBar::Leave, CBut[0]);

    // The word panel.
    GradPanel4 = captionedPanel(this, QStringLiteral("辭庫輔助區"));
    auto *words = new QVBoxLayout(GradPanel4);
    words->setContentsMargins(6, GradPanel4->HeaderHeight() + 4, 6, 6);
    ListSel = new QListWidget(GradPanel4);
    LabSel = new QLabel(QStringLiteral("點選辭庫"), GradPanel4);
    LabSel->setAlignment(Qt::AlignCenter);
    ListHelp = new QListWidget(GradPanel4);
    ListSel->addItems(TableEditorWords::lists());
    words->addWidget(ListSel, 3);
    words->addWidget(LabSel);
    words->addWidget(ListHelp, 4);
    GradPanel4->setMinimumWidth(150);
    middle->addWidget(GradPanel4, 2);
    // A new entry by mouse or arrow keys, and a click on the entry already
    // selected (the same word again into another field row).
    connect(ListSel, &QListWidget::currentRowChanged, this, [this] { ListSel_Click(); });
    connect(ListSel, &QListWidget::itemClicked, this, [this] { ListSel_Click(); });
    connect(ListHelp, &QListWidget::currentRowChanged, this, [this] { ListHelp_Click(); });
    connect(ListHelp, &QListWidget::itemClicked, this, [this] { ListHelp_Click(); });

    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_MouseUp();
        // False lets the release go on to the list, which still handles it as usual.
        return false;
    });
    EventHook::on(FGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        // Queued, so the grid is done with the release before the editor opens over the cell and
        // takes the focus.
        QMetaObject::invokeMethod(this, [this] { FGrid_Click(); }, Qt::QueuedConnection);
        return false;
    });
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        // The key is not consumed: the list still moves after the handler has run.
        if (target == HFGrid)
            HFGrid_KeyDown(code);
        if (target == txtDrug && code == 13) {
            txtDrug_KeyPress(13);
            // Enter in the cell editor ends here, because txtDrug_KeyPress has already stored the
            // text and moved on.
            return true;
        }
        return false;
    });

    publicMod::setTabOrder({HFGrid, Cmdf[1], Cmdf[0], FGrid, ListSel, ListHelp});

    // The load.
    resize(1010, 600);
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -1500);
    // Insert, save and delete each have a right of their own. CBut_Click tests the insert right
    // again for every table.
    CMDBut[1]->setEnabled(StaffSession.right(25));
    CMDBut[2]->setEnabled(StaffSession.right(26));
    CMDBut[3]->setEnabled(StaffSession.right(27));
    // However the window was opened, without its right only the exit works.
    m_refused = !StaffSession.right(kFastEditRight);
    LblRight->setVisible(m_refused);
    if (m_refused) {
        // Starts at 1 so that button 0, the exit, stays usable.
        for (int i = 1; i < 22; ++i)
            CBut[size_t(i)]->setEnabled(false);
        for (GlossButton *b : CMDBut)
            b->setEnabled(false);
        for (QWidget *part : {static_cast<QWidget *>(GradPanel2), static_cast<QWidget *>(GradPanel3),
                              static_cast<QWidget *>(GradPanel4)})
            part->setEnabled(false);
    }
    FGrid->setTextMatrix(0, 0, kFieldHeader);
    FGrid->setTextMatrix(0, 1, kValueHeader);
    FGrid->setColWidth(0, 3500);
    FGrid->setColWidth(1, 3200);
}

Frm_fastedit::~Frm_fastedit() = default;

void Frm_fastedit::CBut_Click(int Index)
{
    if (Index == 0) {
        Bar->click(MaintenanceBar::Leave);
        return;
    }
    // Tested here as well as through the disabled buttons, since the method can also be called
    // directly. An index without a table is ignored.
    if (m_refused || !TableEditorDefs::table(Index))
        return;
    HideEditor();
    // Set from the right again first, because the table before may have disabled it; a table that
    // takes no inserts then switches it off below.
    CMDBut[1]->setEnabled(StaffSession.right(25));
    m_editor.chooseTable(Index);
    if (!m_editor.table()->inserts)
        CMDBut[1]->setEnabled(false);
    ReadList();
}

void Frm_fastedit::ReadList()
{
    // Read off the screen's thread, on a job's own connection, with its
    // progress and 停止: the rows go to the list in pieces as they come, so
    // the first ones show at once and the window paints however long the
    // table; a stopped read keeps the rows that came.
    m_editor.startList();
    ShowList();
    if (!m_editor.table())
        return;
    bool sized = false;
    PostingResult read;
    using Row = std::pair<qint64, QString>;
    // Shared, because the reading job and the slices that list the rows both use it. It is sized
    // for four pieces.
    const auto queue = std::make_shared<RowQueue<Row>>(4 * TableEditor::kRowsAPiece);
    // Touches the model and the widgets, so it belongs on the screen's thread; the job only passes
    // it on to listASlice.
    const std::function<void(const QList<Row> &)> listRows = [this, &sized](const QList<Row> &rows) {
        QList<qint64> rowIds;
        QStringList texts;
        rowIds.reserve(rows.size());
        texts.reserve(rows.size());
        // The queue carries id and text as a pair so they stay together, and addRows wants them as
        // two parallel lists.
        for (const auto &[rowId, text] : rows) {
            rowIds << rowId;
            texts << text;
        }
        m_editor.addRows(rowIds, texts);
        if (!sized) {
            sized = true;  // the widths from the first rows, never from every row
            HFGrid->resizeColumnsToContents();
        }
        GradPanel2->setCaption(m_editor.listCaption());
        FitPositions();
    };
    const QString caption = QStringLiteral("〔%1〕資料讀取").arg(m_editor.table()->title);
    const BackgroundJob::Outcome outcome = JobProgress::run(this, caption, [&](BackgroundJob &job) {
        // This callback runs inside the job, so it only packs rows and queues them and leaves
        // every widget alone.
        read = m_editor.readList(job, [&](const QList<qint64> &rowIds, const QStringList &texts) {
            QList<Row> rows;
            rows.reserve(rowIds.size());
            // Bounded by both lists, so an id without a text is never looked up past the end.
            for (qsizetype i = 0; i < rowIds.size() && i < texts.size(); ++i)
                rows.append({rowIds.at(i), texts.at(i)});
            // A slice is scheduled only for rows the queue accepted; when put says no, nothing is
            // sent to the window.
            if (queue->put(std::move(rows), job))
                listASlice(queue, this, TableEditor::kRowsAPiece, listRows);
        });
        queue->drained(job);
    });
    // Closed after the run and before endList, so the way the list ended is recorded once no more
    // rows are to come.
    queue->close();
    // A stopped read is not a failure even though it is not done: it ends as Stopped, keeps its
    // rows and brings no message. A read that ran to its end without being done is Failed.
    const bool failed = outcome != BackgroundJob::Outcome::Stopped && !read.done();
    m_editor.endList(failed ? TableEditor::ListEnd::Failed
                            : outcome == BackgroundJob::Outcome::Stopped ? TableEditor::ListEnd::Stopped
                                                                         : TableEditor::ListEnd::Whole);
    if (failed)
        ShowList();
    // Written again because endList has just changed the state that the caption is made from.
    GradPanel2->setCaption(m_editor.listCaption());
    if (failed)
        Tell(QStringLiteral("〔%1〕資料讀取失敗:\n").arg(m_editor.table()->title) + read.message);
}

void Frm_fastedit::ShowList()
{
    HFGrid->scrollToTop();
    HFGrid->clearSelection();
    HFGrid->resizeColumnsToContents();
    GradPanel2->setCaption(m_editor.listCaption());
    // The field grid follows the list, so it does not go on showing a row of the table before.
    ShowFields();
}

void Frm_fastedit::ShowFields()
{
    // Row 0 holds the headings, so field i goes to row i + 1; five fields make six rows.
    FGrid->setRows(1 + int(m_editor.fields().size()));
    for (int i = 0; i < m_editor.fields().size(); ++i) {
        FGrid->setTextMatrix(i + 1, 0, m_editor.fields().at(i).label);
        FGrid->setTextMatrix(i + 1, 1, m_editor.fields().at(i).text);
    }
    GradPanel3->setCaption(m_editor.fieldCaption());
}

QStringList Frm_fastedit::FieldTexts() const
{
    QStringList texts;
    // The reverse of ShowFields: text i belongs to field i. A value counts once Enter or a picked
    // word has put it into its cell, not while it is still being typed in txtDrug.
    for (int row = 1; row < FGrid->Rows(); ++row)
        texts << FGrid->TextMatrix(row, 1);
    return texts;
}

void Frm_fastedit::HFGrid_MouseUp()
{
    if (HFGrid->currentIndex().isValid())
        LoadCurrentRow();
}

void Frm_fastedit::HFGrid_KeyDown(int KeyCode)
{
    // The row current when the key went down, before the list moves.
    if (KeyCode >= 37 && KeyCode <= 40 && HFGrid->currentIndex().isValid())
        LoadCurrentRow();
}

void Frm_fastedit::Cmdf_Click(int Index)
{
    const int rows = m_editor.list().rowCount();
    if (rows == 0)
        return;
    // With no current row this is -1, so down goes to row 0, and up is held at 0 by qMax.
    const int current = HFGrid->currentIndex().isValid() ? HFGrid->currentIndex().row() : -1;
    // Both ends hold: with ten rows, down from row 9 gives qMin(10, 9) and stays at 9.
    const int next = Index == 0 ? qMin(current + 1, rows - 1) : qMax(current - 1, 0);
    // The current row is set before LoadCurrentRow, which finds its record through currentIndex.
    HFGrid->setCurrentIndex(m_editor.list().index(next, 0));
    HFGrid->selectRow(next);
    HFGrid->setFocus();
    LoadCurrentRow();
}

void Frm_fastedit::LoadCurrentRow()
{
    // With no table chosen there is no record to load.
    if (m_editor.tableCode() == 0)
        return;
    const QModelIndex current = HFGrid->currentIndex();
    // Positions count from 1, and 0 means that no row is current; list row 4 is position 5.
    const int position = current.isValid() ? current.row() + 1 : 0;
    PostingWait::readHeld(this, kReading, [&] { m_editor.loadRecord(position); });
    ShowFields();
    // The editor would otherwise stay over a cell with the text of the record before, and Enter
    // would write that into the new one.
    HideEditor();
}

void Frm_fastedit::HideEditor()
{
    txtDrug->hide();
}

void Frm_fastedit::PlaceEditor(int row)
{
    // The parameter counts the heading as row 0, but the view's own rows start below it: grid row
    // 3 is view row 2. Mixing up the two places the editor one row off.
    FGrid->setCurrentCell(row - 1, 1);
    // Asked for after setCurrentCell, which can scroll the grid; a rectangle taken earlier could
    // be out of place.
    const QRect cell = FGrid->visualRect(FGrid->model()->index(row - 1, 1));
    txtDrug->setGeometry(cell);
    txtDrug->setText(FGrid->TextMatrix(row, 1));
    txtDrug->show();
    txtDrug->setFocus();
    // All of the old value is selected, so typing replaces it.
    txtDrug->selectAll();
}

void Frm_fastedit::FGrid_Click()
{
    HideEditor();
    // Only a value cell opens the editor; the labels in column 0 and the heading row do not.
    if (FGrid->Col() == 1 && FGrid->Row() >= 1)
        PlaceEditor(FGrid->Row());
}

void Frm_fastedit::txtDrug_KeyPress(int KeyAscii)
{
    if (KeyAscii != 13)
        return;
    const int row = FGrid->Row();
    // Without a field row there is no cell to write to, and PlaceEditor would be given a row that
    // is not there.
    if (row < 1)
        return;
    // This is where the typed text reaches the grid, before the editor moves away and loads the
    // next cell's text.
    FGrid->setTextMatrix(row, 1, txtDrug->text());
    HideEditor();
    // From the last field Enter wraps to the first: with five fields Rows() is 6, so from row 5
    // the next is 1.
    PlaceEditor(row + 1 < FGrid->Rows() ? row + 1 : 1);
}

void Frm_fastedit::ListSel_Click()
{
    QListWidgetItem *item = ListSel->currentItem();
    if (!item)
        return;
    // Takes everything after the first dot, which drops a leading number; an entry without a dot
    // gives an empty label.
    LabSel->setText(item->text().section(QLatin1Char('.'), 1));
    QStringList words;
    PostingResult r;
    // The list's name and the day are fetched before the wait, so the read inside it uses plain
    // values and no widget.
    const QString list = item->text();
    const QDate today = Clock::today();
    PostingWait::readHeld(this, kReading, [&] { r = TableEditorWords::words(list, today, &words); });
    // Refilling can change the current row, which would call ListHelp_Click and write a word into
    // a field nobody chose.
    ListHelp->blockSignals(true);
    ListHelp->clear();
    ListHelp->addItems(words);
    ListHelp->blockSignals(false);
    // Told after the word list is refilled, so the words of the list chosen before are gone by the
    // time the message shows.
    if (!r)
        Tell(r.message);
}

void Frm_fastedit::ListHelp_Click()
{
    QListWidgetItem *item = ListHelp->currentItem();
    if (!item)
        return;
    const int row = FGrid->Row();
    // Written straight into the cell, so a picked word counts without Enter.
    if (row >= 1)
        FGrid->setTextMatrix(row, 1, item->text());
    // The editor gets the word too; otherwise an Enter in an open editor would put its old text
    // back over the word.
    txtDrug->setText(item->text());
}

void Frm_fastedit::Tell(const QString &text)
{
    Msg::show(text, Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_fastedit::Progress(int value)
{
    ProBar->setValue(value);
}

void Frm_fastedit::CMDBut_Click(int Index)
{
    // The range is tested first, so a wrong index never reaches CMDBut. A disabled button also
    // does nothing when the method is called directly.
    if (Index < 0 || Index > 3 || !CMDBut[size_t(Index)]->isEnabled())
        return;
    if (Index == 1) {
        // Passed to the bar and not to InsertRow directly, so a call from code takes the same way
        // as a click.
        Bar->click(MaintenanceBar::Add);
        return;
    }
    if (Index == 3) {
        Bar->click(MaintenanceBar::Delete);
        return;
    }
    if (m_editor.tableCode() == 0) {
        Tell(TableEditor::noTableMessage());
        return;
    }
    Progress(1);
    HideEditor();
    if (Index == 0) {
        // Clears the texts held by the editor and on screen; nothing is stored.
        m_editor.clearFields();
        ShowFields();
    } else {
        SaveRow();
    }
    Progress(100);
}

void Frm_fastedit::InsertRow()
{
    if (m_editor.tableCode() == 0) {
        Tell(TableEditor::noTableMessage());
        return;
    }
    Progress(1);
    // Collected before the wait begins, so the posting works on a copy and does not read the grid.
    const QStringList texts = FieldTexts();
    PostingResult r;
    PostingWait::runHeld(this, kSaving, [&] { r = m_editor.insert(texts); });
    Progress(50);
    HideEditor();
    // The list read again shows the row added (and any other station's).
    if (r)
        ReadList();
    else
        Tell(r.message);
    Progress(100);
}

void Frm_fastedit::SaveRow()
{
    const QStringList texts = FieldTexts();
    // A no to the question ends the save with nothing posted and the grid unchanged.
    if (!RegisteredDayAgreed())
        return;
    PostingResult r;
    PostingWait::runHeld(this, kSaving, [&] { r = m_editor.save(texts); });
    Progress(50);
    ShowOutcome(r);
}

void Frm_fastedit::ShowOutcome(const PostingResult &r)
{
    if (!r.done())
        Tell(r.message);
    // A save or delete without a row, or of a row gone meanwhile, reads the
    // list again as after a success; a row changed meanwhile shows afresh.
    if (r.done() || r.reason == TableEditor::NoRowPicked || r.reason == TableEditor::RowGone) {
        ReadList();
    } else if (r.reason == TableEditor::RowChanged) {
        ShowFields();
    }
}

void Frm_fastedit::DeleteRow()
{
    if (m_editor.tableCode() == 0) {
        Tell(TableEditor::noTableMessage());
        return;
    }
    HideEditor();
    const QString question = m_editor.deleteQuestion();
    // An empty question means there is nothing to confirm; the deletion then goes on, and its
    // result tells the user what applies.
    if (!question.isEmpty() && !Msg::ask(question, QString(), this))
        return;
    // A second, separate question about the registered day. Both must be agreed to before the bar
    // moves or anything is removed.
    if (!RegisteredDayAgreed())
        return;
    Progress(1);
    PostingResult r;
    PostingWait::runHeld(this, kDeleting, [&] { r = m_editor.remove(); });
    Progress(50);
    ShowOutcome(r);
    Progress(100);
}

void Frm_fastedit::FitPositions()
{
    // The positions grow past the first rows' width as the rows come.
    const int wide = HFGrid->fontMetrics().horizontalAdvance(QString::number(m_editor.list().count())) + 12;
    // Only ever widens, so the column does not jump back and forth while pieces arrive.
    if (HFGrid->columnWidth(0) < wide)
        HFGrid->setColumnWidth(0, wide);
}

bool Frm_fastedit::RegisteredDayAgreed()
{
    QString warning;
    PostingWait::readHeld(this, kReading, [&] { warning = m_editor.registeredDayWarning(); });
    // No warning counts as agreement and asks nothing. Otherwise the answer decides, and both
    // SaveRow and DeleteRow stop on a no.
    return warning.isEmpty() || Msg::ask(warning, QString(), this);
}
