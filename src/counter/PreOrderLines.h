#pragma once
// The lines of the two pre-order lists (the counter's 代會員預購書籍 and the
// list of those not yet collected): a money column as a whole number (a null
// one empty), and each line numbered and coloured from the 訂金 column on:
// 訂金 red, 差金 green, the title blue.

#include "ui/ReportListView.h"

#include <QColor>
#include <QString>
#include <QTreeWidgetItem>
#include <optional>

namespace PreOrderLines {

inline QString whole(const std::optional<qint64> &v)
{
    return v ? QString::number(*v) : QString();
}

inline QTreeWidgetItem *add(QTreeWidget *list, int n, const QStringList &cells, qint64 rowId, int depositColumn)
{
    QTreeWidgetItem *item = ReportListView::addRow(list, n, cells, rowId);
    item->setForeground(depositColumn, QColor(255, 0, 0));
    item->setForeground(depositColumn + 2, QColor(0, 128, 0));
    item->setForeground(depositColumn + 3, QColor(0, 0, 255));
    return item;
}

}  // namespace PreOrderLines
