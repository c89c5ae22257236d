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
        if (columns[i].second == 0)
            list->setColumnHidden(i, true);
        else
            list->setColumnWidth(i, twipsToPixels(columns[i].second, list));
    }
    return list;
}

}  // namespace SalesListsUi
