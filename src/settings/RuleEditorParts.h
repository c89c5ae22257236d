#pragma once
// The rule list of the rule editors (RuleEditorWindow), numbered 1..n in the
// list order with each line holding its rule's row id.

#include "db/Recordset.h"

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

}  // namespace RuleEditorParts
