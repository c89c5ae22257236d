#pragma once
// The report-style lists of the two sales windows: headers with their widths
// in twips (a width of 0 keeps the column, unseen), no tree decoration.

#include <QList>
#include <QPair>
#include <QString>

class QTreeWidget;
class QWidget;

namespace SalesListsUi {

QTreeWidget *makeList(QWidget *parent, const QList<QPair<QString, int>> &columns);

}  // namespace SalesListsUi
