#pragma once
// A list view in report view (a QTreeWidget without a tree): its columns with
// widths in twips (0 hides a column), and rows of a running number and the
// cells, each carrying the row id of what it shows.

#include <QString>
#include <QStringList>
#include <QList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace ReportListView {

constexpr int kRowIdRole = 0x0100 + 1;  // Qt::UserRole + 1, on column 0

// A report list; with checkBoxes each row gets one in its first column.
QTreeWidget *create(QWidget *parent, bool checkBoxes = false);
// Empties the list and sets its headers and widths (twips).
void setColumns(QTreeWidget *list, const QStringList &headers, const QList<int> &twips);
// One row: the running number n, then the cells.
QTreeWidgetItem *addRow(QTreeWidget *list, int n, const QStringList &cells, qint64 rowId = -1);
// Widens each shown column to its widest cell or header, never narrower than set.
void fitColumns(QTreeWidget *list);
// The row id a row carries; -1 for none.
qint64 rowId(const QTreeWidgetItem *item);

}  // namespace ReportListView
