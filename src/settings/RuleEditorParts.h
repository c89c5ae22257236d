#pragma once
// What the two rule editors (Frm_bk_setco, Frm_bk_sethome) build alike: the
// rule list, numbered 1..n in the list order with each line holding its rule's
// row id, and the six-button maintenance bar.

#include "data/Recordset.h"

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

}  // namespace RuleEditorParts
