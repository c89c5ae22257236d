/*
 * Fills the history windows' tree widgets as flat lists. setColumns empties the list and lays down
 * captions and widths, so it comes before any addLine, and widenToContents belongs after the last
 * line, since it measures what is there.
 */
#include "history/ReportListUi.h"

#include "ui/publicMod.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace ReportList {

void setColumns(QTreeWidget *list, const Columns &columns)
{
    list->clear();
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(false);
    QStringList captions;
    for (const auto &c : columns)
        captions << c.first;
    list->setColumnCount(int(captions.size()));
    list->setHeaderLabels(captions);
    for (int i = 0; i < columns.size(); ++i)
        list->setColumnWidth(i, twipsToPixels(columns.at(i).second, list));
}

QTreeWidgetItem *addLine(QTreeWidget *list, const QStringList &cells, const QMap<int, QColor> &colours)
{
    auto *item = new QTreeWidgetItem(list, cells);
    for (auto it = colours.cbegin(); it != colours.cend(); ++it)
        item->setForeground(it.key(), it.value());
    return item;
}

void widenToContents(QTreeWidget *list)
{
    for (int i = 0; i < list->columnCount(); ++i) {
        // Read first, because the resize below overwrites it. A column set to 80 pixels becomes
        // 120 when its contents need 120, and goes back to 80 when they need only 50.
        const int set = list->columnWidth(i);
        list->resizeColumnToContents(i);
        list->setColumnWidth(i, qMax(set, list->columnWidth(i)));
    }
}

QStringList lineTexts(const QTreeWidget *list, int line)
{
    QStringList texts;
    const QTreeWidgetItem *item = list->topLevelItem(line);
    // A line number outside the list gives no texts.
    if (!item)
        return texts;
    for (int i = 0; i < list->columnCount(); ++i)
        texts << item->text(i);
    return texts;
}

}  // namespace ReportList
