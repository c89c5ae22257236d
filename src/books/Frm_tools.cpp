/*
 * Edits one word list at a time: a grid shows the words, a box holds the text, and a
 * MaintenanceBar drives add, change and delete. The same class serves every entry of
 * WordLists::lists(), and the ListSpec supplies the captions, the table and whether the catalogue
 * panel exists. Bar holds the current pick as a grid position plus a row id, and changes and
 * deletes go by the row id. After a successful write the grid is read again and the box cleared;
 * an added or changed word is then found by its id and picked.
 */
#include "books/Frm_tools.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/FlexGrid.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/TextBoxGuard.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The seven editors, each under its own name.
const bool registered = [] {
    // This runs during static initialisation, so lists() must not rely on a global in another
    // source file that may not be constructed yet. Each factory captures its spec by value and so
    // does not depend on the loop variable.
    for (const WordLists::ListSpec &s : WordLists::lists())
        WindowRegistry::add(s.window, [s] { return static_cast<QWidget *>(new Frm_tools(s)); });
    return true;
}();
}  // namespace

Frm_tools::Frm_tools(const WordLists::ListSpec &def) : m_list(def)
{
    setWindowTitle(def.caption);
    setWindowFlags(Qt::Window);
    auto *outer = new QVBoxLayout(this);

    // Lists without a panel never get these widgets, so later code that touches Label2 or Label3
    // has to stay behind the same hasPanel() test.
    if (def.hasPanel()) {
        GradPanel1 = new GradPanel(this);
        GradPanel1->setHeaderVisible(false);
        GradPanel1->setFixedHeight(44);
        auto *strip = new QHBoxLayout(GradPanel1);
        strip->setContentsMargins(8, 4, 8, 4);
        Label2 = new QLabel(def.countLabel + QStringLiteral("0"), GradPanel1);
        Label2->setToolTip(QStringLiteral("店內書籍已使用的不同值;〔寫入辭庫〕把它們加入辭庫"));
        Label3 = new QLabel(GradPanel1);
        CBut = new GlossButton(QStringLiteral("寫入辭庫"), GradPanel1);
        CBut->setStyle(2);
        CBut->setFixedSize(96, 30);
        strip->addWidget(Label2);
        strip->addSpacing(12);
        strip->addWidget(Label3, 1);
        strip->addWidget(CBut);
        outer->addWidget(GradPanel1);
        connect(CBut, &GlossButton::Click, this, &Frm_tools::CBut_Click);
    }

    HFGrid = new FlexGrid(this);
    outer->addWidget(HFGrid, 1);

    auto *edit = new QHBoxLayout;
    Label1 = new QLabel(def.label, this);
    Txt = new QLineEdit(this);
    // As many characters as the book's column a word is picked into.
    TextBoxGuard::limitToColumn(Txt, def.table, def.table);
    edit->addWidget(Label1);
    edit->addWidget(Txt, 1);
    outer->addLayout(edit);

    // 儲存 and 取消 stand in the places of 新增 and 修改.
    auto *buttons = new QGridLayout;
    CMDBut = MaintenanceBar::makeButtons(this);
    for (GlossButton *b : CMDBut) {
        b->setStyle(2);
        b->setFixedSize(86, 30);
    }
    MaintenanceBar::Handlers handlers{[this] { AddWord(); }, [this] { ChangeWord(); }, [this] { DeleteWord(); },
                                      {}, {}, {}};
    handlers.addDropsPick = false;  // a later 修改 still changes the row picked before
    // 新增 starts from an empty box: the word shown (the one just saved) was
    // kept and the next one typed onto its end. 取消 shows the picked word again.
    handlers.after = [this](MaintenanceBar::Button b) {
        if (b == MaintenanceBar::Add) {
            ClearWordBox();
            Txt->setFocus();
        } else if (b == MaintenanceBar::Cancel) {
            // Clearing comes first because PickWordRow leaves the box alone when the row can't be
            // read; without it the abandoned text would remain. Positions start at 1, so a lower
            // value means there is no pick to show.
            ClearWordBox();
            if (Bar->pickedPosition() >= 1)
                PickWordRow(Bar->pickedPosition());
        }
    };
    // The handlers capture this and read Bar only when they run, which is why they can be built
    // before Bar is assigned.
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), handlers);
    buttons->addWidget(CMDBut[0], 0, 0);
    buttons->addWidget(CMDBut[4], 0, 0);
    buttons->addWidget(CMDBut[1], 0, 1);
    buttons->addWidget(CMDBut[5], 0, 1);
    buttons->addWidget(CMDBut[2], 0, 2);
    buttons->addWidget(CMDBut[3], 0, 3);
    outer->addLayout(buttons);
    Bar->setButtons(CMDBut);

    // Mouse events of a scrolling view arrive at its viewport, so the hook goes there and not on
    // the grid itself.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_MouseUp();
        return false;
    });
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        if (target == HFGrid)
            HFGrid_KeyDown(EventHook::keyCode(key));
        return false;
    });

    // The load.
    resize(def.hasPanel() ? 400 : 396, def.hasPanel() ? 420 : 376);
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -500);
    // ListWords writes to the grid and, with a panel, to its labels, so it has to follow their
    // creation.
    ListWords();
    ClearWordBox();
}

Frm_tools::~Frm_tools()
{
}

// The index is cast unchecked, so callers' numbers must match the values of
// MaintenanceBar::Button.
void Frm_tools::CMDBut_Click(int Index)
{
    Bar->click(MaintenanceBar::Button(Index));
}

// Rereads the whole table and writes 1, 2, 3 and so on into column 0. Those numbers equal the grid
// rows, and picking relies on that. The columns are fitted after the numbers are in place.
void Frm_tools::ListWords()
{
    Recordset rs = WordLists::readList(m_list.table);
    HFGrid->setDataSource(rs);
    for (int n = 1; n < HFGrid->Rows(); ++n)
        HFGrid->setTextMatrix(n, 0, QString::number(n));
    MSHFGIRDMod::fitColumns(HFGrid);
    if (m_list.hasPanel()) {
        // A negative count means none could be had, and the label then keeps its previous text.
        const qint64 used = WordLists::catalogueCount(m_list.table);
        if (used >= 0)
            Label2->setText(m_list.countLabel + QString::number(used));
        // The catalogue's count stays as it is after an add; the list's own says the add landed.
        Label3->setText(QStringLiteral("辭庫內共%1筆").arg(HFGrid->Rows() - HFGrid->FixedRows()));
    }
}

// Finds a word by row id after a reread, since its position may have changed. If id 57 now stands
// in row 3, row 3 becomes current, Bar is told position 3 with id 57, and the word is loaded into
// the box. When no row has the id, Bar is given position 0 and id -1, which leaves nothing picked.
void Frm_tools::ShowSavedRow(qint64 rowId)
{
    for (int row = HFGrid->FixedRows(); row < HFGrid->Rows(); ++row) {
        if (HFGrid->RowId(row) != rowId)
            continue;
        HFGrid->setRow(row);
        const int position = HFGrid->TextMatrix(row, 0).toInt();
        Bar->saved(position, rowId);
        PickWordRow(position);
        return;
    }
    Bar->saved(0, -1);
}

void Frm_tools::HFGrid_MouseUp()
{
    const int row = HFGrid->Row();
    if (row >= 1)
        PickWordRow(HFGrid->TextMatrix(row, 0).toInt());
}

void Frm_tools::HFGrid_KeyDown(int KeyCode)
{
    // 37 to 40 are the key codes of the four arrow keys.
    if (KeyCode >= 37 && KeyCode <= 40)
        HFGrid_MouseUp();  // the row current before the grid moves
}

// Makes a row the current pick and loads its word. The text is read from the table again, not
// taken from the grid, so it shows what is stored now. If the row has gone, found stays false and
// the box keeps its text; a null word shows as empty.
void Frm_tools::PickWordRow(int position)
{
    // The position is the grid row; the row it shows is addressed by its row id.
    Bar->pick(position, position >= 1 ? HFGrid->RowId(position) : -1);
    if (Bar->pickedRowId() < 0)
        return;
    bool found = false;
    const QVariant word = WordLists::wordAt(m_list.table, Bar->pickedRowId(), &found);
    if (found)
        TextBoxGuard::setStoredText(Txt, word.isNull() ? QString() : word.toString());
}

void Frm_tools::reportFailure(const QString &error)
{
    Msg::show(QStringLiteral("辭庫寫入失敗!!\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// A refusal is tested first and shown as a warning with its own message; other failures go to
// reportFailure. Both return before the grid or box is touched, so the typed word can be corrected
// and tried again.
void Frm_tools::AddWord()
{
    qint64 rowId = -1;
    const PostingResult r = WordLists::addWord(m_list.table, Txt->text(), &rowId);
    if (r.refused()) {
        Msg::show(r.message, Msg::Warning, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    if (!r) {
        reportFailure(r.message);
        return;
    }
    // The order matters: the new id can be found only in the reread grid, and ShowSavedRow fills
    // the box that ClearWordBox has just emptied.
    ListWords();
    ClearWordBox();
    ShowSavedRow(rowId);
}

void Frm_tools::ChangeWord()
{
    const PostingResult r = WordLists::changeWord(m_list.table, Bar->pickedRowId(), Txt->text());
    if (r.refused()) {
        Msg::show(r.message, Msg::Warning, QStringLiteral("提示"), Msg::Ok, this);
        return;
    }
    if (!r) {
        reportFailure(r.message);
        return;
    }
    const qint64 rowId = Bar->pickedRowId();
    // The call succeeded but changed no row. The pick is dropped before requirePick, so the bar is
    // asked while it holds none, and ShowSavedRow is skipped below because there is no row to
    // return to.
    if (r.count == 0) {
        // Another station removed the row since it was picked.
        Bar->dropPick();
        Bar->requirePick(MaintenanceBar::Modify);
    }
    ListWords();
    ClearWordBox();
    if (r.count > 0)
        ShowSavedRow(rowId);
}

// The count is not looked at, so a successful call that removed nothing ends the same way: pick
// dropped, list reread, box empty.
void Frm_tools::DeleteWord()
{
    const PostingResult r = WordLists::deleteWord(m_list.table, Bar->pickedRowId());
    if (!r) {
        reportFailure(r.message);
        return;
    }
    // The row is gone: the next change or delete waits for a new pick.
    Bar->dropPick();
    ListWords();
    ClearWordBox();
}

void Frm_tools::ClearWordBox()
{
    Txt->clear();
}

void Frm_tools::CBut_Click()
{
    if (!m_list.hasPanel())
        return;
    if (Msg::show(QStringLiteral("確定要從〔店內書籍〕抽取出〔") + m_list.table + QStringLiteral("〕資料？"), Msg::NoIcon,
                  QStringLiteral("加入辭庫"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    const PostingResult r = WordLists::fillFromCatalogue(m_list.table);
    if (r)
        Msg::show(QStringLiteral("寫入完成!!"), Msg::NoIcon, {}, Msg::Ok, this);
    else
        reportFailure(r.message);
    // Reread after failure as well as success, so the grid and both counts follow whatever the
    // table now holds.
    ListWords();
}
