#pragma once
// The window the rule editors (租費設定, 天數設定, 累加設定, 優惠日設定,
// 回饋設定, 租滿額折扣) share: the rule list, numbered 1..n in the list order
// with each line holding its rule's row id; the maintenance bar; the list
// filter; the bulk change of one column; the class options; the export and
// import of the rules' text file. An editor builds its own edit area, says
// which columns its list shows and moves one rule in and out of its boxes
// (or names its controls for a RuleControlMap and lets the frame move them).
//
// The highlighted line is the picked rule, whether it was clicked or reached
// by the arrow keys, and 修改/刪除 act on it by its row id. 新增 and a dropped
// pick clear the highlight. After a save the editor browses again with the
// saved rule highlighted and shown in the boxes.

#include "db/RowIdTable.h"
#include "settings/RuleControlMap.h"
#include "ui/ShopWindow.h"

#include <QTreeWidget>

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <span>

class GlossButton;
class MaintenanceBar;
class QCheckBox;
class QComboBox;
class QButtonGroup;
class GradPanel;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QRadioButton;
class QTreeWidgetItem;
class QVBoxLayout;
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

    // The controls an editor named, as texts by name (RuleControlMap), and back:
    // a box its text, a drop-down the entry shown (a stored text it lacks is
    // added), a check box "1" or "0", an option pair "1" when its second option
    // is selected. An empty text leaves a check box, drop-down or option pair
    // as it is (a null column).
    RuleControls controls() const;
    void showControls(const RuleControls &controls);

protected:
    RuleEditorWindow(const QString &title, const RowIdTable &table, const SettingsFileDef &file);
    // An editor without a settings text file (no export or import buttons).
    RuleEditorWindow(const QString &title, const RowIdTable &table);
    // An editor over a control map (its file, when it has one): the list, a
    // picked rule, 清欄位 and the checks and writes of 新增 and 儲存 are the
    // engine's; the editor names its controls (nameControl, nameOptions).
    RuleEditorWindow(const QString &title, const RuleEditorEngine &engine, const SettingsFileDef *file);

    // The list's headers after "編號" (widths in twips) and the columns they
    // show, or the cells worked out from one rule.
    virtual QList<QPair<QString, int>> listHeaders() const;
    virtual QStringList listColumns() const { return {}; }
    virtual QStringList listCells(const Recordset &rule) const;
    virtual void showRule(const Recordset &rule);
    // After the list was filled, before a rule is highlighted (colours of its cells).
    virtual void listFilled() {}
    virtual void clearInputs();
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
    // An editor that checks its boxes before the pick (pickCheckedFirst false)
    // asks for the pick itself.
    void makeBar(const std::array<GlossButton *, 6> &buttons, std::function<void()> add,
                 std::function<void()> modify, bool editState = true, bool pickCheckedFirst = true);
    // The filter's group box; classFirst puts the class list before the category's.
    QGroupBox *makeFilter(QWidget *parent, bool classFirst);
    // The four class options writing their class into classBox.
    std::array<QRadioButton *, 4> makeClassOptions(QWidget *parent, QLineEdit *classBox);
    // The editing area of the editors whose rule is a member class and a row
    // of boxes: a row under outer holding the edit column (three parts of
    // the row's width), the boxes made in that column (the first, the class,
    // read-only and 90 wide; the others boxWidth) and the class options
    // writing into the first.
    struct ClassEditArea {
        QHBoxLayout *row = nullptr;   // for what stands beside the edit column
        QWidget *column = nullptr;    // the parent of the column's controls
        QVBoxLayout *form = nullptr;  // the column's rows
        std::array<QRadioButton *, 4> options{};
    };
    ClassEditArea makeClassEditArea(QVBoxLayout *outer, std::span<QLineEdit *> boxes, int boxWidth);
    void makeFileButtons(QWidget *parent, const QString &exportCaption, const QString &importCaption);
    // The file buttons made into a row of their own at the foot of column,
    // the rest of the column left empty.
    void addFileButtonRow(QVBoxLayout *column, QWidget *parent, const QString &exportCaption,
                          const QString &importCaption);
    // The bar of the editors whose 新增 adds and 儲存 changes at once, as
    // CaBut(0..4) "Esc 離開", "新增", "儲存", "刪除", "清欄位" (清欄位 runs
    // clearInputs()); add and change run the editor's checks, the pick last.
    std::array<GlossButton *, 5> makeAddSaveBar(QWidget *parent, std::function<void()> add,
                                                std::function<void()> change);
    // Those buttons in one row, the file buttons (when made) after 清欄位.
    QHBoxLayout *addSaveRow(const std::array<GlossButton *, 5> &buttons);
    // The editors laid out as one form over their list: the form's panel (a
    // GradPanel without its header) at the top of outer, answering the column
    // its rows go in; and the foot, the rule list and one row of the
    // add-and-save bar with the file buttons 匯出 and 匯入 after it.
    QVBoxLayout *makeFormPanel(QVBoxLayout *outer, GradPanel *&panel);
    std::array<GlossButton *, 5> addListAndBar(QVBoxLayout *outer, int listHeight, std::function<void()> add,
                                               std::function<void()> change);
    // A click of CaBut(index).
    void addSaveClick(int index);
    // What the window reads to show (its list, a picked rule, its pick lists)
    // runs off the screen's thread, on the station link's worker, in the
    // counting box "設定資料讀取" (ui/PostingWait::readHeld): keys held, clicks
    // on the window taken meanwhile; while the window is being made, over the
    // window it is opened from.
    void readOffScreen(const std::function<void()> &read);
    // The book categories for the pick lists, read so; error, when given,
    // says why they could not be read (empty when they were).
    QStringList readCategories(QString *error = nullptr);
    // The filter's category list and the classes; the editor's own lists are its own.
    void fillFilterLists(const QStringList &categories);

    // Writes the rule (rowId < 0 adds) and reports; true when it landed.
    // lookUp, when given, runs first in the same run off the screen's thread
    // and the same transaction (a clash with another rule): its refusal is
    // shown as it is, its failure as the save's, and nothing is written.
    bool writeRule(qint64 rowId, const QHash<QString, QString> &texts,
                   const std::function<PostingResult()> &lookUp = {});
    // 新增 (change false) or 儲存 of an editor over a control map: the refusal
    // of its checks shown, fields kept; or the rule written.
    bool storeRule(bool change);
    void nameControl(const QString &name, QWidget *control);
    void nameOptions(const QString &name, QButtonGroup *options);
    // The bulk change of one column: asks, changes, reports, reloads.
    void bulkChange(const RuleBulkChange::Entry *entry, const QString &from, const QString &to);
    void bulkChangeDone(const SqlResult &r);

    const RowIdTable &m_table;
    const SettingsFileDef *m_file = nullptr;
    const RuleEditorEngine *m_engine = nullptr;
    QList<QPair<QString, QObject *>> m_controls;  // in the order named
};
