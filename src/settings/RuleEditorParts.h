#pragma once
// What the rule editors build alike: the rule list, numbered 1..n in the list
// order with each line holding its rule's row id, and the report of a save or
// delete. (Their buttons are a MaintenanceBar.)

#include "db/PostingResult.h"
#include "db/Recordset.h"

#include <functional>

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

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

// After a rule's save or delete: a refusal or failure is shown ("儲存失敗:" or
// "刪除失敗:") and the list reloads after a delete, or after a save whose rule
// has gone meanwhile (refused); success reloads the list and clears the fields.
bool finishWrite(const PostingResult &r, bool deleting, QWidget *window, const std::function<void()> &reload,
                 const std::function<void()> &clear);

}  // namespace RuleEditorParts
