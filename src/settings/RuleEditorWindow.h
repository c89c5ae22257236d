#pragma once
// The window the rule editors (租費設定, 天數設定, 累加設定) share: the rule
// list, numbered 1..n in the list order with each line holding its rule's row
// id; the maintenance bar; the list filter; the bulk change of one column; the
// class options; the export and import of the rules' text file. An editor
// builds its own edit area, says which columns its list shows and moves one
// rule in and out of its boxes.
//
// The highlighted line is the picked rule, whether it was clicked or reached
// by the arrow keys, and 修改/刪除 act on it by its row id. 新增 and a dropped
// pick clear the highlight. After a save the editor browses again with the
// saved rule highlighted and shown in the boxes.

#include "db/RowIdTable.h"
#include "ui/ShopWindow.h"

#include <QTreeWidget>

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

class GlossButton;
class MaintenanceBar;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;
struct SettingsFileDef;

namespace RuleBulkChange {
struct Entry;
}

class RuleEditorWindow : public ShopWindow {
    Q_OBJECT
public:
    QTreeWidget *LView = nullptr;
    MaintenanceBar *Bar = nullptr;  // the picked rule, the edit mode
    std::array<GlossButton *, 2> CBut{};  // export, import of the rules' file

    // The list filter, in editors that have one: 顯示, member class, category.
    QCheckBox *Check1 = nullptr;
    QComboBox *Cmbd = nullptr;  // member class
    QComboBox *Cmbc = nullptr;  // category
    ::RuleFilter ListFilter;    // off when the window opens

    // Reloads the list under the filter; the rule of selectRowId, when listed,
    // is highlighted and shown.
    void LoadRuleList(qint64 selectRowId = -1);
    // A line picked: the rule is read by its row id into the boxes (a rule
    // deleted meanwhile is reported and the list reloaded).
    void LView_ItemClick(QTreeWidgetItem *item);
    void Filter_Click();
    void DeleteRule();
    void CBut_Click(int index);

protected:
    RuleEditorWindow(const QString &title, const RowIdTable &table, const SettingsFileDef &file);
    // An editor without a settings text file (no export or import buttons).
    RuleEditorWindow(const QString &title, const RowIdTable &table);

    // The list's headers after "編號" (widths in twips) and the columns they show.
    virtual QList<QPair<QString, int>> listHeaders() const = 0;
    virtual QStringList listColumns() const = 0;
    virtual void showRule(const Recordset &rule) = 0;
    virtual void clearInputs() = 0;
    // After a save landed: the rule editors browse again with the saved rule
    // highlighted and shown.
    virtual void afterSave(qint64 savedRowId);
    // After a delete landed: the list reloaded, the boxes cleared.
    virtual void afterDelete();
    // The message when the picked line's rule was deleted meanwhile.
    virtual QString goneMessage(const QTreeWidgetItem *item) const;

    QTreeWidget *makeRuleList(int minimumHeight);
    // The bar over these buttons (nullptr for those the editor lacks); 離開
    // gives the menu back. Without an edit state 新增 adds and 修改 changes at once.
    void makeBar(const std::array<GlossButton *, 6> &buttons, std::function<void()> add,
                 std::function<void()> modify, bool editState = true);
    // The filter's group box; classFirst puts the class list before the category's.
    QGroupBox *makeFilter(QWidget *parent, bool classFirst);
    // The four class options writing their class into classBox.
    std::array<QRadioButton *, 4> makeClassOptions(QWidget *parent, QLineEdit *classBox);
    void makeFileButtons(QWidget *parent, const QString &exportCaption, const QString &importCaption);
    // The filter's category list and the classes; the editor's own lists are its own.
    void fillFilterLists(const QStringList &categories);

    // Writes the rule (rowId < 0 adds) and reports; true when it landed.
    bool writeRule(qint64 rowId, const QHash<QString, QString> &texts);
    // The bulk change of one column: asks, changes, reports, reloads.
    void bulkChange(const RuleBulkChange::Entry *entry, const QString &from, const QString &to);
    void bulkChangeDone(const SqlResult &r);

    const RowIdTable &m_table;
    const SettingsFileDef *m_file = nullptr;
};
