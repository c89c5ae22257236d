#pragma once
// What the two rule editors (Frm_bk_setco, Frm_bk_sethome) build alike: the
// rule list, numbered 1..n in the list order with each line holding its rule's
// row id, and the six-button maintenance bar.

#include "db/Recordset.h"

#include <functional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <array>

class GlossButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace RuleEditorParts {

// A list view in report view; headers with widths in twips.
QTreeWidget *makeRuleList(QWidget *parent);
void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &headersTwips);
// One line per row: the running number, then the columns as text (null empty).
void fill(QTreeWidget *list, const Recordset &rs, const QStringList &columns);
// The line's position ("編號") and its rule's row id.
int position(const QTreeWidgetItem *item);
qint64 rowId(const QTreeWidgetItem *item);

// 新增, 修改, 刪除, Esc 離開, 儲存, 取消: 儲存 and 取消 stand in the places of
// 新增 and 修改.
void makeButtonBar(std::array<GlossButton *, 6> &buttons, QWidget *parent);
// Edit state: 儲存 and 取消 shown, the other four hidden; browse state the reverse.
void showEditState(std::array<GlossButton *, 6> &buttons, bool editing);

// What an editor's picked rule and edit mode are: the list position (0 none),
// its rule's row id, and 0 none / 1 add / 2 modify.
struct EditorPick {
    int &row;
    qint64 &rowId;
    int &mode;
};
struct ButtonBarActions {
    std::function<void()> add, modify, remove;
};
// A click on the six-button bar: 新增 drops the pick and enters add mode,
// 修改 enters modify mode, 刪除, Esc 離開 (back to the menu), 儲存 runs the
// mode's save, 取消 leaves the edit state.
void buttonBarClick(int index, std::array<GlossButton *, 6> &buttons, QWidget *window, const EditorPick &pick,
                    const ButtonBarActions &actions);

// After a rule's save or delete: a failure is shown ("儲存失敗:" or
// "刪除失敗:") and the list reloads after a delete, or after a save whose rule
// has gone meanwhile; success reloads the list and clears the fields.
bool finishWrite(const SqlResult &r, bool deleting, QWidget *window, const std::function<void()> &reload,
                 const std::function<void()> &clear);

}  // namespace RuleEditorParts
