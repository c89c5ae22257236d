/*
 * Builds and fills a flat QTreeWidget used as a table. create() keeps the check-box choice as a
 * property on the list, and addRow() reads it back for each row. setColumns() empties the list, so
 * it comes before the rows, while fitColumns() measures the rows present, so it comes after them.
 */
#include "ui/ReportListView.h"

#include "ui/publicMod.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QRegularExpression>
#include <QTreeWidget>

#include <algorithm>

namespace ReportListView {

QTreeWidget *create(QWidget *parent, bool checkBoxes)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setProperty("checkBoxes", checkBoxes);
    return list;
}

void setColumns(QTreeWidget *list, const QStringList &headers, const QList<int> &twips)
{
    list->clear();
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int c = 0; c < headers.size(); ++c) {
        // A header past the end of twips gets 0 here and is hidden, like a column given 0.
        const int w = twips.value(c);
        list->setColumnHidden(c, w == 0);
        if (w > 0)
            list->setColumnWidth(c, twipsToPixels(w, list));
    }
}

QTreeWidgetItem *addRow(QTreeWidget *list, int n, const QStringList &cells, qint64 rowId)
{
    // The number takes column 0, so the first cell lands in column 1 and the headers need an entry
    // for the number.
    auto *item = new QTreeWidgetItem(QStringList{QString::number(n)} + cells);
    if (list->property("checkBoxes").toBool()) {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
    }
    item->setData(0, kRowIdRole, rowId);
    list->addTopLevelItem(item);
    return item;
}

void fitColumns(QTreeWidget *list)
{
    // A cell's first line counts (notes run over several), and no column
    // grows past 600 pixels for one long text.
    const QFontMetrics fm(list->font());
    for (int c = 0; c < list->columnCount(); ++c) {
        if (list->isColumnHidden(c))
            continue;
        int wanted = list->header()->sectionSizeHint(c);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QString first = list->topLevelItem(i)->text(c).section(QRegularExpression(QStringLiteral("[\\r\\n]")), 0, 0);
            // A text 90 pixels wide asks for 106; one of 700 asks for 716 and is cut to 600 below.
            wanted = std::max(wanted, fm.horizontalAdvance(first) + 16);
        }
        wanted = std::min(wanted, 600);
        // Widths only grow, so a column already set wider than 600 keeps its width.
        if (wanted > list->columnWidth(c))
            list->setColumnWidth(c, wanted);
    }
}

qint64 rowId(const QTreeWidgetItem *item)
{
    // -1 is also addRow()'s default id, so a null item and a row added without an id read alike.
    return item ? item->data(0, kRowIdRole).toLongLong() : -1;
}

}  // namespace ReportListView
