#include "settings/RuleEditorParts.h"

#include "db/Schema.h"

#include "db/RowIdTable.h"

#include "ui/publicMod.h"
#include "settings/SettingsTextFile.h"

#include <QHeaderView>
#include <QTreeWidget>

namespace RuleEditorParts {

namespace {
constexpr int kRowIdRole = Qt::UserRole + 1;
}

QTreeWidget *makeRuleList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    return list;
}

void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &headersTwips)
{
    list->clear();
    QStringList headers;
    for (const auto &h : headersTwips)
        headers << h.first;
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < headersTwips.size(); ++i)
        list->setColumnWidth(i, twipsToPixels(headersTwips.at(i).second, list));
}

void fill(QTreeWidget *list, const Recordset &rs, const QStringList &columns)
{
    // A money column shows its amount, not its hundredths.
    const TableDef *table = Schema::table(rs.table());
    QList<FieldKind> kinds;
    for (const QString &c : columns) {
        const Column *column = table ? table->find(c) : nullptr;
        kinds << (column && column->type == ColType::Money ? FieldKind::Money : FieldKind::Text);
    }
    QList<QTreeWidgetItem *> items;
    for (int r = 0; r < rs.rows().size(); ++r) {
        QStringList cells{QString::number(r + 1)};
        for (int i = 0; i < columns.size(); ++i)
            cells << fieldText(kinds.at(i), rs.rows().at(r).value(rs.fieldIndex(columns.at(i))));
        auto *item = new QTreeWidgetItem(cells);
        item->setData(0, kRowIdRole, rs.rowIds().at(r));
        items << item;
    }
    list->addTopLevelItems(items);
}

int position(const QTreeWidgetItem *item)
{
    return item ? item->text(0).toInt() : 0;
}

qint64 rowId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kRowIdRole).toLongLong() : -1;
}

}  // namespace RuleEditorParts
