#pragma once
// The history windows' report lists (list views in report view): columns
// given by caption and width in twips, and one line of texts with the cells
// that are drawn in a colour.

#include "ui/FlexGrid.h"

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
// Widens each column that its texts (or its caption) do not fit.
void widenToContents(QTreeWidget *list);
// The history grids' fit: midnight dates shown as days, every text whole.
inline constexpr MSHFGIRDMod::ColumnFit kGridFit{.dates = MSHFGIRDMod::DateCells::MidnightAsDay};

// The texts of a line, cell by cell (for tests and the windows' own use).
QStringList lineTexts(const QTreeWidget *list, int line);

}  // namespace ReportList
