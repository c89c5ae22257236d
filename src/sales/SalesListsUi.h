#pragma once
// The report-style lists of the two sales windows: headers with their widths
// in twips (a width of 0 keeps the column, unseen), no tree decoration; and
// the item list both show.

#include "sales/GoodsCatalogue.h"

#include <QList>
#include <QPair>
#include <QString>

class QTreeWidget;
class QWidget;

namespace SalesListsUi {

QTreeWidget *makeList(QWidget *parent, const QList<QPair<QString, int>> &columns);
// The item list afresh: 編號 1..n, 項目, 單價, 庫存 (null shows empty), each row holding its row id.
void fillItems(QTreeWidget *list, const QList<GoodsCatalogue::Item> &items);

}  // namespace SalesListsUi
