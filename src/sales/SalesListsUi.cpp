/*
 * Builds the flat lists of the sales windows and fills the item list from catalogue rows. The
 * columns given to makeList() must match the four that fillItems() writes by position.
 */
#include "sales/SalesListsUi.h"

#include "ui/publicMod.h"

#include <QTreeWidget>

namespace SalesListsUi {

QTreeWidget *makeList(QWidget *parent, const QList<QPair<QString, int>> &columns)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnCount(int(columns.size()));
    QStringList headers;
    for (const auto &c : columns)
        headers << c.first;
    list->setHeaderLabels(headers);
    for (int i = 0; i < columns.size(); ++i) {
        // Hiding the column instead of leaving it out keeps the indexes of the columns after it.
        if (columns[i].second == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, twipsToPixels(columns[i].second, list));
    }
    return list;
}

void fillItems(QTreeWidget *list, const QList<GoodsCatalogue::Item> &items)
{
    const auto number = [](const std::optional<qint64> &v) { return v ? QString::number(*v) : QString(); };
    // Clearing deletes the old rows, so a pointer to one must not be kept across a refill.
    list->clear();
    for (int i = 0; i < items.size(); ++i) {
        const GoodsCatalogue::Item &it = items[i];
        auto *row = new QTreeWidgetItem(list, {QString::number(i + 1), it.name, number(it.price), number(it.stock)});
        // The visible number is just the position in the list; the row id stored here is what
        // identifies the item.
        row->setData(0, Qt::UserRole, it.rowId);
        row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        row->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace SalesListsUi
