/*
 * Runs a rule editor: a list of rules, the boxes of the picked one, and the buttons that add,
 * save, delete, filter, bulk-change, export and import. A picked line goes through
 * LView_ItemClick, which reads the rule again by row id and hands it to showRule. A save goes from
 * storeRule through the checks to writeRule and ends in afterSave, which reloads the list. Bar
 * holds the pick and ListFilter the filter that each reload uses. With an engine the controls are
 * filled and read by their names; without one the basic steps here do nothing or return empty.
 * Database work runs off the screen's thread, dialogs and widgets stay on it.
 */
#include "settings/RuleEditorWindow.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "db/Transaction.h"
#include "settings/RuleBulkChange.h"
#include "settings/RuleEditorParts.h"
#include "settings/SettingsTextFileUi.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/PostingWait.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// The index is the button id in makeClassOptions, so the order must match the captions there; the
// fourth caption is longer than the text written for it.
const char *const kClasses[] = {"零租", "點數", "包月", "內閱"};
}

RuleEditorWindow::RuleEditorWindow(const QString &title, const RowIdTable &table, const SettingsFileDef &file)
    : RuleEditorWindow(title, table)
{
    // Only the address is kept, so the definition has to outlive the window; the same goes for the
    // engine in the constructor below.
    m_file = &file;
}

RuleEditorWindow::RuleEditorWindow(const QString &title, const RowIdTable &table) : m_table(table)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
}

RuleEditorWindow::RuleEditorWindow(const QString &title, const RuleEditorEngine &engine, const SettingsFileDef *file)
    : m_table(engine.table), m_file(file), m_engine(&engine)
{
    setWindowTitle(title);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
}

QList<QPair<QString, int>> RuleEditorWindow::listHeaders() const
{
    return m_engine ? m_engine->headers : QList<QPair<QString, int>>();
}

void RuleEditorWindow::showRule(const Recordset &rule)
{
    // Without an engine nothing is shown here, so such an editor has to fill its boxes in its own
    // override.
    if (m_engine)
        showControls(RuleControlMap::controlsOf(m_engine->map, m_table, rule));
}

void RuleEditorWindow::clearInputs()
{
    if (m_engine)
        showControls(m_engine->cleared);
}

QTreeWidget *RuleEditorWindow::makeRuleList(int minimumHeight)
{
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(minimumHeight);
    // The highlighted line is the pick, however it got there.
    connect(LView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        // Fires for the mouse, the keyboard and setCurrentItem alike. Bar is tested because
        // addListAndBar makes the list before the bar.
        if (item)
            LView_ItemClick(item);
        else if (Bar)
            Bar->dropPick();
    });
    // Clicking the line that is already current changes no current item, so this picks it again
    // after its pick was dropped. On an ordinary click the handler above has already picked the
    // line; the row ids are then equal and the rule is not read twice.
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (item && RuleEditorParts::rowId(item) != Bar->pickedRowId())
            LView_ItemClick(item);
    });
    return LView;
}

void RuleEditorWindow::makeBar(const std::array<GlossButton *, 6> &buttons, std::function<void()> add,
                               std::function<void()> modify, bool editState, bool pickCheckedFirst)
{
    // The handlers are filled by position, so their order has to follow the struct's.
    MaintenanceBar::Handlers h{std::move(add), std::move(modify), [this] { DeleteRule(); }, {}, {}, {}};
    h.editState = editState;
    h.modifyNeedsPick = pickCheckedFirst;
    h.after = [this](MaintenanceBar::Button b) {
        // Clearing the current item also drops the pick, through the currentItemChanged handler in
        // makeRuleList.
        if (b == MaintenanceBar::Add && Bar->editing())
            LView->setCurrentItem(nullptr);  // a new rule: nothing highlighted while it is typed
    };
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    Bar->setButtons(buttons);
}

QGroupBox *RuleEditorWindow::makeFilter(QWidget *parent, bool classFirst)
{
    auto *filter = new QGroupBox(QStringLiteral("條件指定顯示"), parent);
    Check1 = new QCheckBox(QStringLiteral("顯示"), filter);
    Cmbd = new QComboBox(filter);
    Cmbc = new QComboBox(filter);
    Cmbc->setMinimumWidth(120);
    auto *f = new QHBoxLayout(filter);
    f->addWidget(Check1);
    f->addWidget(classFirst ? Cmbd : Cmbc);
    f->addWidget(classFirst ? Cmbc : Cmbd);
    f->addStretch();
    // clicked and activated come from the user only, so filling or setting these controls from
    // code reloads nothing.
    connect(Check1, &QCheckBox::clicked, this, &RuleEditorWindow::Filter_Click);
    connect(Cmbc, &QComboBox::activated, this, &RuleEditorWindow::Filter_Click);
    connect(Cmbd, &QComboBox::activated, this, &RuleEditorWindow::Filter_Click);
    return filter;
}

void RuleEditorWindow::fillFilterLists(const QStringList &categories)
{
    // The classes are fixed and filled once, so the chosen one survives later calls; the
    // categories are replaced on each call and go back to the first.
    if (Cmbd->count() == 0) {
        for (const char *c : kClasses)
            Cmbd->addItem(QString::fromUtf8(c));
        Cmbd->setCurrentIndex(0);
    }
    Cmbc->clear();
    Cmbc->addItems(categories);
    if (!categories.isEmpty())
        Cmbc->setCurrentIndex(0);
}

std::array<QRadioButton *, 4> RuleEditorWindow::makeClassOptions(QWidget *parent, QLineEdit *classBox)
{
    std::array<QRadioButton *, 4> options{};
    auto *group = new QButtonGroup(this);
    const char *captions[] = {"零租", "點數", "包月", "內閱(非會員)"};
    for (int i = 0; i < 4; ++i) {
        options[size_t(i)] = new QRadioButton(QString::fromUtf8(captions[i]), parent);
        group->addButton(options[size_t(i)], i);
    }
    // Only a click writes the class into the box. When a stored rule fills the box from code, the
    // options do not follow by this connection.
    connect(group, &QButtonGroup::idClicked, this, [classBox](int i) {
        if (i >= 0 && i < 4)
            classBox->setText(QString::fromUtf8(kClasses[i]));
    });
    return options;
}

RuleEditorWindow::ClassEditArea RuleEditorWindow::makeClassEditArea(QVBoxLayout *outer, std::span<QLineEdit *> boxes,
                                                                    int boxWidth)
{
    ClassEditArea area;
    area.row = new QHBoxLayout;
    outer->addLayout(area.row);
    area.column = new QWidget(this);
    area.form = new QVBoxLayout(area.column);
    area.form->setContentsMargins(0, 0, 0, 0);
    area.row->addWidget(area.column, 3);
    // The caller's span receives the new boxes. It must hold at least one, because the first is
    // used as the class box below.
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i] = new QLineEdit(area.column);
        boxes[i]->setMaximumWidth(i == 0 ? 90 : boxWidth);
    }
    // Read-only, so the user changes the class through the options alone and cannot type one
    // outside kClasses.
    boxes[0]->setReadOnly(true);
    boxes[0]->setStyleSheet(QStringLiteral("background: #FFFFC0"));
    area.options = makeClassOptions(area.column, boxes[0]);
    return area;
}

void RuleEditorWindow::makeFileButtons(QWidget *parent, const QString &exportCaption, const QString &importCaption)
{
    CBut[0] = new GlossButton(exportCaption, parent);
    CBut[1] = new GlossButton(importCaption, parent);
    // The index tells CBut_Click which button it was: 0 exports, 1 imports.
    for (int i = 0; i < 2; ++i)
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
}

QVBoxLayout *RuleEditorWindow::makeFormPanel(QVBoxLayout *outer, GradPanel *&panel)
{
    // The panel goes back through the reference, so the caller can use it as the parent of its
    // widgets; the returned layout is the one to fill.
    panel = new GradPanel(this);
    panel->setHeaderVisible(false);
    outer->addWidget(panel);
    auto *form = new QVBoxLayout(panel);
    form->setContentsMargins(10, 8, 10, 8);
    return form;
}

std::array<GlossButton *, 5> RuleEditorWindow::addListAndBar(QVBoxLayout *outer, int listHeight,
                                                             std::function<void()> add, std::function<void()> change)
{
    outer->addWidget(makeRuleList(listHeight), 1);
    // Has to come before addSaveRow, which places the file buttons only if they exist by then.
    makeFileButtons(this, QStringLiteral("匯出"), QStringLiteral("匯入"));
    const std::array<GlossButton *, 5> bar = makeAddSaveBar(this, std::move(add), std::move(change));
    outer->addLayout(addSaveRow(bar));
    return bar;
}

void RuleEditorWindow::addFileButtonRow(QVBoxLayout *column, QWidget *parent, const QString &exportCaption,
                                        const QString &importCaption)
{
    makeFileButtons(parent, exportCaption, importCaption);
    for (GlossButton *b : CBut)
        b->setMinimumSize(120, 30);
    column->addLayout(RuleEditorParts::row({CBut[0], CBut[1]}));
    column->addStretch();
}

std::array<GlossButton *, 5> RuleEditorWindow::makeAddSaveBar(QWidget *parent, std::function<void()> add,
                                                              std::function<void()> change)
{
    std::array<GlossButton *, 5> buttons{};
    // These positions are the indexes addSaveClick takes: 0 leaves, 1 adds, 2 saves, 3 deletes, 4
    // clears the boxes.
    const char *captions[] = {"Esc 離開", "新增", "儲存", "刪除", "清欄位"};
    for (size_t i = 0; i < buttons.size(); ++i) {
        buttons[i] = new GlossButton(QString::fromUtf8(captions[i]), parent);
        buttons[i]->setMinimumSize(90, 32);
    }
    // The bar wants its own order, add, save, delete, leave, hence the indexes 1, 2, 3, 0. It is
    // not told to ask for a pick first: storeRule passes hasPick to the engine's checks, which
    // place that question last.
    makeBar({buttons[1], buttons[2], buttons[3], buttons[0], nullptr, nullptr}, std::move(add), std::move(change), false,
            false);
    // The bar knows nothing of 清欄位, so this button is connected by hand.
    connect(buttons[4], &GlossButton::Click, this, [this] { addSaveClick(4); });
    return buttons;
}

QHBoxLayout *RuleEditorWindow::addSaveRow(const std::array<GlossButton *, 5> &buttons)
{
    auto *row = new QHBoxLayout;
    for (size_t i : {1, 2, 3, 4})
        row->addWidget(buttons[i]);
    if (CBut[0]) {
        row->addSpacing(20);
        for (GlossButton *b : CBut) {
            b->setMinimumSize(90, 32);
            row->addWidget(b);
        }
    }
    row->addStretch();
    // Added after the stretch, so leaving sits at the far right, away from the other buttons.
    row->addWidget(buttons[0]);
    return row;
}

void RuleEditorWindow::addSaveClick(int index)
{
    switch (index) {
    case 0: Bar->click(MaintenanceBar::Leave); break;
    case 1: Bar->click(MaintenanceBar::Add); break;
    case 2: Bar->click(MaintenanceBar::Modify); break;
    case 3: Bar->click(MaintenanceBar::Delete); break;
    case 4: clearInputs(); break;
    default: break;
    }
}

void RuleEditorWindow::readOffScreen(const std::function<void()> &read)
{
    // Callers pass lambdas that capture locals by reference and use the results on the next line,
    // so this must not return before the read is over. The read itself must not touch widgets.
    PostingWait::readHeld(this, QStringLiteral("設定資料讀取"), read);
}

QStringList RuleEditorWindow::readCategories(QString *error)
{
    QStringList categories;
    readOffScreen([&] { categories = RuleTables::categories(error); });
    return categories;
}

void RuleEditorWindow::LoadRuleList(qint64 selectRowId)
{
    QList<QPair<QString, int>> headers{{QStringLiteral("編號"), 700}};
    headers << listHeaders();
    // Held until the function returns: emptying the list and setting the current line would
    // otherwise run the handlers of makeRuleList in the middle of the reload. That is why the pick
    // below is made by an explicit call.
    const QSignalBlocker quiet(LView);
    RuleEditorParts::setColumns(LView, headers);
    // Dropped before the read, so a failed read leaves an empty list and no pick pointing at a
    // line that is gone.
    Bar->dropPick();
    Recordset rs;
    // The filter, the columns and the engine's function are copied here, so the read works on its
    // own values and not on members of the window.
    const RuleFilter filter = ListFilter;
    // The lines' texts are worked out with the read, off the screen's thread
    // (after an import of thousands of rules they took half a second here).
    const QStringList columns = listColumns();
    const std::function<QStringList(const Recordset &)> engineCells = m_engine ? m_engine->cells : nullptr;
    QList<RuleEditorParts::Line> lines;
    readOffScreen([&] {
        rs = RuleTables::list(m_table, filter);
        if (rs.ok())
            lines = RuleEditorParts::lines(rs, [&](const Recordset &rule) {
                // The engine's cells win; a window without them gets its listColumns as plain
                // texts.
                return engineCells ? engineCells(rule) : RuleEditorParts::cells(rule, columns);
            });
    });
    if (!rs.ok()) {
        Msg::show(QStringLiteral("設定資料無法讀取:") + rs.error(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    RuleEditorParts::fill(LView, lines);
    // Called before the saved rule is selected, when the list holds all its lines but has no pick.
    listFilled();
    // A negative id selects nothing. A rule just saved may also be missing because the filter
    // hides it; then no line is picked and the boxes stay as they are.
    for (int i = 0; selectRowId >= 0 && i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        if (RuleEditorParts::rowId(item) == selectRowId) {
            LView->setCurrentItem(item);
            LView->scrollToItem(item);
            LView_ItemClick(item);
            // No item may be touched after the pick: LView_ItemClick reloads the list when the
            // rule is gone, and that deletes the items.
            break;
        }
    }
}

QStringList RuleEditorWindow::listCells(const Recordset &rule) const
{
    // The same choice as in LoadRuleList, which makes it from its own copies; a change to one
    // belongs in both.
    if (m_engine && m_engine->cells)
        return m_engine->cells(rule);
    return RuleEditorParts::cells(rule, listColumns());
}

void RuleEditorWindow::Filter_Click()
{
    // Both choices are stored even with the box unticked; the flag alone carries whether they are
    // to apply.
    ListFilter.on = Check1->isChecked();
    ListFilter.memberClass = Cmbd->currentText();
    ListFilter.category = Cmbc->currentText();
    LoadRuleList();
}

void RuleEditorWindow::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // A caller may pass a line that is not current yet. It is made current with signals blocked,
    // or the handler would come back here and read the rule twice.
    if (LView->currentItem() != item) {
        const QSignalBlocker quiet(LView);
        LView->setCurrentItem(item);
    }
    Bar->pick(RuleEditorParts::position(item), RuleEditorParts::rowId(item));
    const qint64 rowId = Bar->pickedRowId();
    Recordset rs;
    // The rule is read afresh, since the list holds only display texts and another station or
    // window may have changed the row since.
    readOffScreen([&] { rs = RuleTables::byRowId(m_table, rowId); });
    if (!rs.ok()) {
        // Not read, so not picked: 修改 cannot write the boxes of another rule over it.
        {
            const QSignalBlocker quiet(LView);
            LView->setCurrentItem(nullptr);
        }
        Bar->dropPick();
        clearInputs();
        Msg::show(QStringLiteral("設定資料無法讀取:") + rs.error(), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (rs.isEOF()) {
        // The message comes first because it is given the item, which the reload deletes.
        Msg::show(goneMessage(item), Msg::NoIcon, {}, Msg::Ok, this);
        LoadRuleList();
        return;
    }
    // Reached only with a row that was read, so the boxes and the pick belong to the same rule.
    showRule(rs);
}

bool RuleEditorWindow::writeRule(qint64 rowId, const QHash<QString, QString> &texts,
                                 const std::function<PostingResult()> &lookUp)
{
    // A box out of its range is named before anything is tried, the list left as it is.
    if (const QString why = m_table.refusal(texts); !why.isEmpty()) {
        Msg::show(why, Msg::NoIcon, {}, Msg::Ok, this);
        return false;
    }
    // Stays -1 until a save sets it; only the success path hands it on.
    qint64 saved = -1;
    PostingResult looked;
    PostingResult r;
    // The look-up and the save in one run off the screen's thread and one
    // transaction: what the look-up found still holds when the rule lands.
    PostingWait::runHeld(this, QStringLiteral("設定存檔"), [&] {
        if (!lookUp) {
            r = RuleTables::save(m_table, rowId, texts, &saved);
            return;
        }
        Transaction tx;
        looked = lookUp();
        // Returning here leaves the transaction without a commit, and r still at its default; the
        // outcome is carried by looked alone.
        if (!looked)
            return;
        r = RuleTables::save(m_table, rowId, texts, &saved);
        // A save counts only once committed. A failed commit turns r into a failure, so afterSave
        // is not reached with an id that was not kept.
        if (r && !tx.commit())
            r = PostingResult::failure(shopDb().lastError());
    });
    if (looked.refused()) {
        // Another rule stands in the way: the boxes keep what was typed.
        Msg::show(looked.message, Msg::NoIcon, {}, Msg::Ok, this);
        return false;
    }
    // A look-up that broke down is reported like a failed save. Without this copy the untouched r
    // would be taken for the result.
    if (looked.failed())
        r = looked;
    if (!r) {
        // The boxes keep what was typed, for the correction; a rule gone meanwhile reloads the list.
        Msg::show(QStringLiteral("儲存失敗:") + r.message, Msg::NoIcon, {}, Msg::Ok, this);
        if (r.refused())
            LoadRuleList();
        return false;
    }
    afterSave(saved);
    return true;
}

void RuleEditorWindow::afterSave(qint64 savedRowId)
{
    Bar->saved(0, -1);
    // The boxes are cleared before the reload because the reload picks the saved rule and fills
    // them again; the other way round they would end up empty beside a picked line.
    clearInputs();
    LoadRuleList(savedRowId);
}

bool RuleEditorWindow::storeRule(bool change)
{
    if (!m_engine)
        return false;
    // Read once: the checks, the look-up and the save all work on this one set of texts.
    const RuleControls shown = controls();
    const QString refusal = m_engine->refusal(shown, change, Bar->hasPick());
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
        return false;
    }
    // -1 makes it a new rule, even while a line is still picked.
    const qint64 rowId = change ? Bar->pickedRowId() : -1;
    std::function<PostingResult()> lookUp;
    // Captured by value, since the look-up runs off the screen's thread and must not reach into
    // the window. Without a clash check lookUp stays empty and writeRule saves without a look-up.
    if (m_engine->clash)
        lookUp = [clash = m_engine->clash, shown, rowId] { return clash(shown, rowId); };
    return writeRule(rowId, RuleControlMap::columnTexts(m_engine->map, shown), lookUp);
}

void RuleEditorWindow::nameControl(const QString &name, QWidget *control)
{
    // The name must be the one the engine's map uses. Widgets and button groups share one list as
    // QObject, and controls() and showControls() find the kind again by qobject_cast.
    m_controls << qMakePair(name, static_cast<QObject *>(control));
}

void RuleEditorWindow::nameOptions(const QString &name, QButtonGroup *options)
{
    m_controls << qMakePair(name, static_cast<QObject *>(options));
}

RuleControls RuleEditorWindow::controls() const
{
    const auto tick = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    RuleControls c;
    for (const auto &[name, control] : m_controls) {
        if (auto *box = qobject_cast<QLineEdit *>(control))
            c.insert(name, box->text());
        else if (auto *list = qobject_cast<QComboBox *>(control))
            c.insert(name, list->currentText());
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            c.insert(name, tick(check->isChecked()));
        else if (auto *options = qobject_cast<QButtonGroup *>(control))
            c.insert(name, tick(options->checkedId() == 1));
    }
    return c;
}

void RuleEditorWindow::showControls(const RuleControls &c)
{
    for (const auto &[name, control] : m_controls) {
        // A control the map does not mention keeps what it shows.
        if (!c.contains(name))
            continue;
        const QString text = c.value(name);
        // A line edit takes the empty text too, so a null column empties its box instead of
        // leaving the former rule's text. The other kinds skip an empty text below.
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            box->setText(text);
            continue;
        }
        if (text.isEmpty())
            continue;
        if (auto *list = qobject_cast<QComboBox *>(control))
            RuleEditorParts::showEntry(list, text);
        else if (auto *check = qobject_cast<QCheckBox *>(control))
            check->setChecked(text == QStringLiteral("1"));
        else if (auto *options = qobject_cast<QButtonGroup *>(control))
            options->button(text == QStringLiteral("1") ? 1 : 0)->setChecked(true);
    }
}

void RuleEditorWindow::DeleteRule()
{
    PostingResult r;
    const qint64 rowId = Bar->pickedRowId();
    PostingWait::runHeld(this, QStringLiteral("設定刪除"), [&] { r = RuleTables::remove(m_table, rowId); });
    if (!r) {
        Msg::show(QStringLiteral("刪除失敗:") + r.message, Msg::NoIcon, {}, Msg::Ok, this);
        // The list is read again after a failure too, as the rule may already be gone.
        LoadRuleList();
        return;
    }
    afterDelete();
}

void RuleEditorWindow::afterDelete()
{
    // The reverse order of afterSave: no line is selected by this reload, so nothing refills the
    // boxes cleared after it.
    LoadRuleList();
    clearInputs();
}

QString RuleEditorWindow::goneMessage(const QTreeWidgetItem *) const
{
    return RuleTables::goneMessage();
}

void RuleEditorWindow::bulkChange(const RuleBulkChange::Entry *entry, const QString &from, const QString &to)
{
    // RuleBulkChange::find returns a pointer, and a null one ends here before the question is
    // asked.
    if (!entry)
        return;
    // Anything but Yes, closing the question included, changes nothing.
    if (Msg::show(RuleBulkChange::question(entry->caption, from, to), Msg::NoIcon, QStringLiteral("變更內容值"),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    SqlResult r;
    PostingWait::runHeld(this, QStringLiteral("變更內容值"),
                         [&] { r = RuleBulkChange::change(m_table.table, *entry, from, to); });
    bulkChangeDone(r);
}

void RuleEditorWindow::bulkChangeDone(const SqlResult &r)
{
    if (!r) {
        Msg::show(QStringLiteral("變更未完成:") + r.error, Msg::NoIcon, {}, Msg::Ok, this);
        // Nothing was changed, so the list and the pick stay as they are.
        return;
    }
    Msg::show(QStringLiteral("系統已更動內容完成."), Msg::NoIcon, {}, Msg::Ok, this);
    // The reload also drops the pick, whose boxes may still show the value from before the change.
    LoadRuleList();
}

void RuleEditorWindow::CBut_Click(int index)
{
    // An editor made without a file definition has nothing to export or import.
    if (!m_file)
        return;
    if (index == 0)
        SettingsTextFile::runExport(*m_file, this);
    else if (index == 1)
        SettingsTextFile::runImport(*m_file, this, [this] { LoadRuleList(); });
}
