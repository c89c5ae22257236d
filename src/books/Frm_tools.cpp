#include "books/Frm_tools.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/FlexGrid.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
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

    if (def.hasPanel()) {
        GradPanel1 = new GradPanel(this);
        GradPanel1->setHeaderVisible(false);
        GradPanel1->setFixedHeight(44);
        auto *strip = new QHBoxLayout(GradPanel1);
        strip->setContentsMargins(8, 4, 8, 4);
        Label2 = new QLabel(def.countLabel + QStringLiteral("0"), GradPanel1);
        CBut = new GlossButton(QStringLiteral("寫入辭庫"), GradPanel1);
        CBut->setStyle(2);
        CBut->setFixedSize(96, 30);
        strip->addWidget(Label2, 1);
        strip->addWidget(CBut);
        outer->addWidget(GradPanel1);
        connect(CBut, &GlossButton::Click, this, &Frm_tools::CBut_Click);
    }

    HFGrid = new FlexGrid(this);
    outer->addWidget(HFGrid, 1);

    auto *edit = new QHBoxLayout;
    Label1 = new QLabel(def.label, this);
    Txt = new QLineEdit(this);
    edit->addWidget(Label1);
    edit->addWidget(Txt, 1);
    outer->addLayout(edit);

    // 儲存 and 取消 stand in the places of 新增 and 修改.
    auto *buttons = new QGridLayout;
    const char *const captions[] = {"新增", "修改", "刪除", "Esc 離開", "儲存", "取消"};
    for (int i = 0; i < 6; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setStyle(2);
        CMDBut[size_t(i)]->setFixedSize(86, 30);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0], 0, 0);
    buttons->addWidget(CMDBut[4], 0, 0);
    buttons->addWidget(CMDBut[1], 0, 1);
    buttons->addWidget(CMDBut[5], 0, 1);
    buttons->addWidget(CMDBut[2], 0, 2);
    buttons->addWidget(CMDBut[3], 0, 3);
    outer->addLayout(buttons);
    showEditButtons(false);

    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        HFGrid_MouseUp();
        return false;
    });
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CMDBut_Click(3);
            return true;
        }
        if (target == HFGrid)
            HFGrid_KeyDown(code);
        return false;
    });

    // The load.
    resize(def.hasPanel() ? 400 : 396, def.hasPanel() ? 420 : 376);
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -500);
    ListWords();
    ClearWordBox();
}

Frm_tools::~Frm_tools()
{
}

void Frm_tools::showEditButtons(bool editing)
{
    publicMod::ShowEditButtons(CMDBut, editing);
}

void Frm_tools::CMDBut_Click(int Index)
{
    switch (Index) {
    case 0:
        showEditButtons(true);
        EditMode = 1;
        break;
    case 1:
        showEditButtons(true);
        EditMode = 2;
        break;
    case 2:
        DeleteWord();
        break;
    case 3:
        // Closed once the click that asked for it has finished.
        hide();
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        break;
    case 4:
        if (EditMode == 1)
            AddWord();
        else if (EditMode == 2)
            ChangeWord();
        break;
    case 5:
        showEditButtons(false);
        break;
    default:
        break;
    }
}

void Frm_tools::ListWords()
{
    Recordset rs = WordLists::readList(m_list.table);
    HFGrid->setDataSource(rs);
    for (int n = 1; n < HFGrid->Rows(); ++n)
        HFGrid->setTextMatrix(n, 0, QString::number(n));
    MSHFGIRDMod::fitColumns(HFGrid);
    if (m_list.hasPanel()) {
        const qint64 used = WordLists::catalogueCount(m_list.table);
        if (used >= 0)
            Label2->setText(m_list.countLabel + QString::number(used));
    }
}

void Frm_tools::HFGrid_MouseUp()
{
    const int row = HFGrid->Row();
    if (row >= 1)
        PickWordRow(HFGrid->TextMatrix(row, 0).toInt());
}

void Frm_tools::HFGrid_KeyDown(int KeyCode)
{
    if (KeyCode >= 37 && KeyCode <= 40)
        HFGrid_MouseUp();  // the row current before the grid moves
}

void Frm_tools::PickWordRow(int position)
{
    // The position is the grid row; the row it shows is addressed by its row id.
    PickedRow = position;
    PickedRowId = position >= 1 ? HFGrid->RowId(position) : -1;
    if (PickedRowId < 0)
        return;
    bool found = false;
    const QVariant word = WordLists::wordAt(m_list.table, PickedRowId, &found);
    if (found)
        Txt->setText(word.isNull() ? QString() : word.toString());
}

void Frm_tools::reportFailure(const QString &error)
{
    Msg::show(QStringLiteral("辭庫寫入失敗!!\n") + error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_tools::AddWord()
{
    const SqlResult r = WordLists::addWord(m_list.table, Txt->text());
    if (!r) {
        reportFailure(r.error);
        return;
    }
    ListWords();
    ClearWordBox();
}

void Frm_tools::ChangeWord()
{
    if (!publicMod::RequirePick(PickedRow != 0 && PickedRowId >= 0, publicMod::PickFor::Modify, this))
        return;
    const SqlResult r = WordLists::changeWord(m_list.table, PickedRowId, Txt->text());
    if (!r) {
        reportFailure(r.error);
        return;
    }
    if (r.rowsAffected == 0) {
        // Another station removed the row since it was picked.
        PickedRow = 0;
        PickedRowId = -1;
        publicMod::RequirePick(false, publicMod::PickFor::Modify, this);
    }
    ListWords();
    ClearWordBox();
}

void Frm_tools::DeleteWord()
{
    if (!publicMod::RequirePick(PickedRow != 0 && PickedRowId >= 0, publicMod::PickFor::Delete, this))
        return;
    const SqlResult r = WordLists::deleteWord(m_list.table, PickedRowId);
    if (!r) {
        reportFailure(r.error);
        return;
    }
    // The row is gone: the next change or delete waits for a new pick.
    PickedRow = 0;
    PickedRowId = -1;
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
    const SqlResult r = WordLists::fillFromCatalogue(m_list.table);
    if (r)
        Msg::show(QStringLiteral("寫入完成!!"), Msg::NoIcon, {}, Msg::Ok, this);
    else
        reportFailure(r.error);
    ListWords();
}
