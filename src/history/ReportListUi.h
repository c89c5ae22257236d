#pragma once
// The history windows' report lists (list views in report view): columns
// given by caption and width in twips, and one line of texts with the cells
// that are drawn in a colour.

#include <QColor>
#include <QList>
#include <QMap>
#include <QPair>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;

namespace ReportList {

using Columns = QList<QPair<QString, int>>;  // caption, width in twips
void setColumns(QTreeWidget *list, const Columns &columns);
QTreeWidgetItem *addLine(QTreeWidget *list, const QStringList &cells, const QMap<int, QColor> &colours = {});
// The texts of a line, cell by cell (for tests and the windows' own use).
QStringList lineTexts(const QTreeWidget *list, int line);

}  // namespace ReportList
