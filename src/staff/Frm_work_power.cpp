/*
 * Edits the staff accounts: a list to pick from, four text boxes and a tick for each editable
 * right. Picking a line runs List1_Click, which tells Bar the row id and loads the account into
 * the boxes; Bar calls AddStaff, UpdateStaff or DeleteStaff, and formOf gathers the boxes for
 * StaffAccounts. After a change the list is read again and the entry cleared, and a saved account
 * is picked anew. Without the right checked in the constructor m_refused is set, no account is
 * read and the three changing methods return at once.
 */
#include "staff/Frm_work_power.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/MenuChildWindow.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "staff/StaffAccounts.h"
#include "staff/StaffRights.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_work_power);

namespace {
constexpr int kRightsSetupRight = 21;  // U21 權限設定
constexpr int kStaffRowIdRole = Qt::UserRole;
// Shown as a placeholder, never as text, so formOf does not pick it up as a password.
const QString kKeepPassword = QStringLiteral("(空白:密碼不變)");

void showStaffNotSaved(const PostingResult &r, QWidget *parent)
{
    // Silent when done, so callers can pass every result. A refusal shows its own message; a
    // failure gets the prefix in front.
    if (!r.done())
        Msg::show(r.refused() ? r.message : QStringLiteral("員工帳號未能儲存:") + r.message, Msg::NoIcon, {}, Msg::Ok,
                  parent);
}
}  // namespace

Frm_work_power::Frm_work_power()
{
    setWindowTitle(QStringLiteral("員工權限設定"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    LblRight = new QLabel(MenuChildWindow::noRightText(QStringLiteral("權限設定")), this);
    LblRight->setStyleSheet(QStringLiteral("color: red;"));
    outer->addWidget(LblRight);

    Label1[0] = new QLabel(QStringLiteral("已增加的登入帳號列表"), this);
    outer->addWidget(Label1[0]);
    List1 = new QListWidget(this);
    List1->setMinimumHeight(70);
    outer->addWidget(List1, 1);

    auto *entry = new QGridLayout;
    outer->addLayout(entry);
    const char *captions[] = {"班次", "姓名", "帳號", "密碼"};
    // Caption i belongs to box i but to Label1[i + 1], since Label1[0] and Label1[5] are the
    // headings of the two lists: 密碼 is Txt[3] with Label1[4].
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i + 1)] = new QLabel(QString::fromUtf8(captions[i]), this);
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setMinimumWidth(220);
        entry->addWidget(Label1[size_t(i + 1)], i, 0);
        entry->addWidget(Txt[size_t(i)], i, 1);
    }
    // Login names and passwords in capitals, as the login types them.
    publicMod::MakeCodeBox(Txt[2]);
    publicMod::MakeCodeBox(Txt[3]);
    Txt[3]->setEchoMode(QLineEdit::Password);
    CmdPall[0] = new QPushButton(QStringLiteral("功能全選"), this);
    CmdPall[1] = new QPushButton(QStringLiteral("功能全否"), this);
    entry->addWidget(CmdPall[0], 0, 2);
    entry->addWidget(CmdPall[1], 1, 2);
    entry->setColumnStretch(3, 1);
    for (int i = 0; i < 2; ++i)
        connect(CmdPall[size_t(i)], &QPushButton::clicked, this, [this, i] { CmdPall_Click(i); });

    Label1[5] = new QLabel(QStringLiteral("帳號操作權限設定"), this);
    outer->addWidget(Label1[5]);
    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setMinimumHeight(140);
    outer->addWidget(LView, 3);

    CMDBut = MaintenanceBar::makeButtons(this);
    MaintenanceBar::Handlers h;
    h.add = [this] { AddStaff(); };
    h.modify = [this] { UpdateStaff(); };
    h.remove = [this] { DeleteStaff(); };
    // The accounts' own refusals name what is missing.
    h.picked = [] { return true; };
    // This handler reads Bar when it is called, not when it is made, so it can be set up before
    // Bar is assigned below.
    h.after = [this](MaintenanceBar::Button b) {
        // 新增 starts from empty boxes when an account is shown; what was typed
        // with none shown (the shop's first account, typed before 新增) stays.
        if (b == MaintenanceBar::Add && List1->currentRow() >= 0) {
            ClearEntry();
            // Keeps the deselection from running List1_Click in the middle of the mode change.
            const QSignalBlocker quiet(List1);
            List1->setCurrentRow(-1);
        }
        // While an entry is being edited no other line can be picked, which would overwrite the
        // typed boxes and change the row id to save to.
        List1->setEnabled(!Bar->editing());
    };
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    Bar->setButtons(CMDBut);
    outer->addLayout(MaintenanceBar::buttonRow(CMDBut));

    connect(List1, &QListWidget::currentRowChanged, this, [this] { List1_Click(); });
    publicMod::setTabOrder({List1, Txt[0], Txt[1], Txt[2], Txt[3], CmdPall[0], CmdPall[1], LView});

    resize(560, 700);
    publicMod::CenterForm(this, 0, -500);
    // However the window was opened, the accounts are read and changed only
    // with the right to set rights.
    m_refused = !StaffSession.right(kRightsSetupRight);
    LblRight->setVisible(m_refused);
    if (m_refused) {
        for (QWidget *part : {static_cast<QWidget *>(List1), static_cast<QWidget *>(LView),
                              static_cast<QWidget *>(CmdPall[0]), static_cast<QWidget *>(CmdPall[1])})
            part->setEnabled(false);
        for (QLineEdit *box : Txt)
            box->setEnabled(false);
        // The bar's other buttons are left as they are, so the window can still be closed.
        for (MaintenanceBar::Button b : {MaintenanceBar::Add, MaintenanceBar::Modify, MaintenanceBar::Delete})
            CMDBut[size_t(b)]->setEnabled(false);
        // Leaves before FillLists, so the rights list has no items either; isTicked and setTicked
        // cope with that.
        return;
    }
    FillLists();
    ClearEntry();
}

void Frm_work_power::FillLists()
{
    // Clearing the list can change the current row, and List1_Click would then load an account
    // halfway through the refill.
    const QSignalBlocker quiet(List1);
    List1->clear();
    QString error;
    const std::optional<QList<StaffAccounts::Entry>> accounts = StaffAccounts::list(&error);
    if (!accounts)
        Msg::show(QStringLiteral("員工帳號無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
    for (const StaffAccounts::Entry &e : accounts.value_or(QList<StaffAccounts::Entry>{})) {
        auto *line = new QListWidgetItem(e.name, List1);
        // The row id, not the line's position or name, identifies the account; positions can
        // change with each refill.
        line->setData(kStaffRowIdRole, e.rowId);
    }
    List1->setCurrentRow(-1);

    LView->clear();
    LView->setColumnCount(2);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("操作功能項目")});
    LView->header()->resizeSection(0, twipsToPixels(700, this));
    LView->header()->resizeSection(1, twipsToPixels(4000, this));
    for (int n = 1; n <= StaffRights::kEdited; ++n) {
        auto *item = new QTreeWidgetItem(LView, {QString::number(n), StaffRights::caption(n)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no check box until a check state has been set, so the flag alone is not enough.
        item->setCheckState(0, Qt::Unchecked);
    }
}

void Frm_work_power::ClearEntry()
{
    // Drops the pick along with the boxes, so an emptied entry is no longer tied to the account
    // shown before.
    Bar->dropPick();
    for (QLineEdit *box : Txt)
        box->clear();
    // The hint about keeping the password fits only a loaded account.
    Txt[3]->setPlaceholderText(QString());
    for (int n = 1; n <= StaffRights::kEdited; ++n)
        setTicked(n, false);
}

bool Frm_work_power::isTicked(int n) const
{
    // A number outside the list, or an unfilled list, gives a null item and counts as not ticked.
    const QTreeWidgetItem *item = LView->topLevelItem(n - 1);
    return item && item->checkState(0) == Qt::Checked;
}

void Frm_work_power::setTicked(int n, bool on)
{
    if (QTreeWidgetItem *item = LView->topLevelItem(n - 1))
        item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
}

void Frm_work_power::List1_Click()
{
    const QListWidgetItem *line = List1->currentItem();
    // No current line, as after a deselection: boxes and pick are left alone.
    if (!line)
        return;
    const qint64 rowId = line->data(kStaffRowIdRole).toLongLong();
    // UpdateStaff and DeleteStaff later take their row id from this pick. The position is passed
    // counting from 1, so the first line is 1.
    Bar->pick(List1->currentRow() + 1, rowId);
    QString error;
    const std::optional<StaffAccounts::StaffForm> form = StaffAccounts::load(rowId, &error);
    if (!form) {
        // Gone meanwhile (another station) or unreadable: the boxes stay.
        if (!error.isEmpty())
            Msg::show(QStringLiteral("員工帳號無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    Txt[0]->setText(form->shift);
    Txt[1]->setText(form->name);
    Txt[2]->setText(form->id);
    // The password is not shown; the box is emptied and the placeholder says that blank leaves it
    // unchanged.
    Txt[3]->clear();
    Txt[3]->setPlaceholderText(kKeepPassword);
    for (int n = 1; n <= StaffRights::kEdited; ++n)
        setTicked(n, form->ticks[size_t(n)]);
}

namespace {
StaffAccounts::StaffForm formOf(const Frm_work_power &w)
{
    StaffAccounts::StaffForm f;
    f.shift = w.Txt[0]->text();
    f.name = w.Txt[1]->text();
    f.id = w.Txt[2]->text();
    f.password = w.Txt[3]->text();
    // ticks is indexed by the right's number from 1, so it needs kEdited + 1 places; place 0 is
    // not set here.
    for (int n = 1; n <= StaffRights::kEdited; ++n)
        f.ticks[size_t(n)] = w.isTicked(n);
    return f;
}
}  // namespace

void Frm_work_power::afterPosting()
{
    // FillLists keeps the list's signals quiet and ends with no line picked, so ClearEntry has to
    // empty the boxes and drop the old pick.
    FillLists();
    ClearEntry();
}

void Frm_work_power::showSaved(qint64 rowId)
{
    afterPosting();
    // Ahead of the loop below, whose List1_Click sets the new pick; called afterwards it would
    // come on top of that pick.
    Bar->saved(0, -1);
    List1->setEnabled(true);
    for (int i = 0; i < List1->count(); ++i)
        if (List1->item(i)->data(kStaffRowIdRole).toLongLong() == rowId)
            List1->setCurrentRow(i);  // picks and shows the account
}

void Frm_work_power::AddStaff()
{
    if (m_refused)
        return;
    qint64 rowId = -1;
    // add reports the new account's row id through the pointer, and showSaved uses it to find the
    // line. If the posting is not done, the typed boxes stay for another try.
    const PostingResult r = StaffAccounts::add(formOf(*this), &rowId);
    showStaffNotSaved(r, this);
    if (r.done())
        showSaved(rowId);
}

void Frm_work_power::UpdateStaff()
{
    if (m_refused)
        return;
    // Copied before posting, because afterPosting drops the pick and showSaved still needs the id.
    const qint64 rowId = Bar->pickedRowId();
    const PostingResult r = StaffAccounts::update(rowId, formOf(*this));
    showStaffNotSaved(r, this);
    // Three ways on: a saved account is shown again, one that is gone makes the list refresh, and
    // any other refusal or failure keeps what was typed.
    if (r.done())
        showSaved(rowId);
    else if (r.reason == StaffAccounts::Gone)
        afterPosting();
}

void Frm_work_power::DeleteStaff()
{
    if (m_refused)
        return;
    const qint64 rowId = Bar->pickedRowId();
    // With no account picked the question is skipped; the id goes to StaffAccounts::remove as it
    // is, and its answer is shown.
    if (rowId >= 0) {
        const QString name = List1->currentItem() ? List1->currentItem()->text() : QString();
        if (Msg::show(QStringLiteral("確定要刪除員工〔%1〕的帳號?").arg(name), Msg::Question,
                      QStringLiteral("刪除員工帳號"), Msg::YesNo, this)
            != Msg::AnsYes)
            return;
    }
    const PostingResult r = StaffAccounts::remove(rowId);
    showStaffNotSaved(r, this);
    // Gone counts like done here: either way the account should leave the list. Other results keep
    // the list and the boxes.
    if (r.done() || r.reason == StaffAccounts::Gone)
        afterPosting();
}

void Frm_work_power::CMDBut_Click(int index)
{
    // The cast relies on the button index having the same order as MaintenanceBar::Button.
    Bar->click(MaintenanceBar::Button(index));
}

void Frm_work_power::CmdPall_Click(int index)
{
    // Index 0 (全選) ticks every line, 1 (全否) clears them. Only the ticks on screen change; they are
    // stored with the next save.
    for (int n = 1; n <= StaffRights::kEdited; ++n)
        setTicked(n, index == 0);
}
