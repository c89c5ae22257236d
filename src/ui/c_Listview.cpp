/*
 * Copies a tree widget's captions and top-level rows as text into an HtmlReport page held by the
 * call, then hands back the result of its save; child items are not visited.
 */
#include "ui/c_Listview.h"

#include "io/HtmlReport.h"

#include <QTreeWidget>

bool c_Listview::Export_LisviewToHTML(const QTreeWidget *list, const QString &path, const QString &title,
                                      const QString &styleSheet, QString *error)
{
    if (!list || list->topLevelItemCount() == 0)
        return false;
    HtmlReport page(title, styleSheet);
    page.beginTable();
    QStringList captions;
    const QTreeWidgetItem *header = list->headerItem();
    for (int c = 0; c < list->columnCount(); ++c)
        captions << (header ? header->text(c) : QString());
    page.headerRow(captions);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QStringList cells;
        // The widget's column count sets the width, so an item with fewer texts still fills its
        // row with empty cells.
        for (int c = 0; c < list->columnCount(); ++c)
            cells << item->text(c);
        page.row(cells);
    }
    page.endTable();
    return page.save(path, error);
}
