/*
 * Builds the list and edit rows the rule editors share and turns rule rows into list lines.
 * lines() works on the recordset without touching a widget, and fill() makes the items from its
 * result; setColumns comes before both, since it empties the list. Column 0 of an item carries the
 * running number as its text and the row id under a role of its own, which position and rowId read
 * back.
 */
#include "settings/RuleEditorParts.h"

#include "db/Schema.h"

#include "db/RowIdTable.h"

#include "ui/publicMod.h"
#include "settings/SettingsTextFile.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace RuleEditorParts {

namespace {
constexpr int kRuleRowIdRole = Qt::UserRole + 1;
}

QLabel *label(const char *text, QWidget *parent)
{
    return publicMod::textLabel(text, parent);
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : widgets)
        h->addWidget(w);
    h->addStretch();
    return h;
}

void addBulkCondition(QGridLayout *grid, int first, QWidget *field, QWidget *from, QWidget *to, QWidget *button)
{
    // The labels are made under the field's parent, so field needs its parent before this call.
    QWidget *parent = field->parentWidget();
    grid->addWidget(label("指定欄位是", parent), first, 0);
    grid->addWidget(field, first, 1);
    grid->addWidget(label("當欄位內容", parent), first + 1, 0);
    grid->addWidget(from, first + 1, 1);
    grid->addWidget(label("變更內容為", parent), first + 2, 0);
    grid->addWidget(to, first + 2, 1);
    grid->addWidget(button, first + 2, 2);
}

QTreeWidget *makeRuleList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    // The view measures one row for the whole list, which keeps a list of thousands quick and
    // relies on lines of equal height.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setStretchLastSection(false);
    return list;
}

void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &headersTwips)
{
    // The items go first, so no line made for the former columns stays under the new headers.
    list->clear();
    QStringList headers;
    for (const auto &h : headersTwips)
        headers << h.first;
    list->setColumnCount(int(headers.size()));
    list->setHeaderLabels(headers);
    for (int i = 0; i < headersTwips.size(); ++i)
        list->setColumnWidth(i, twipsToPixels(headersTwips.at(i).second, list));
}

QList<Line> lines(Recordset &rs, const std::function<QStringList(const Recordset &)> &cells)
{
    QList<Line> out;
    int n = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        out.append(Line{rs.rowId(), QStringList{QString::number(++n)} + cells(rs)});
    return out;
}

void fill(QTreeWidget *list, const QList<Line> &lines)
{
    QList<QTreeWidgetItem *> items;
    items.reserve(lines.size());
    for (const Line &line : lines) {
        auto *item = new QTreeWidgetItem(line.cells);
        setRowId(item, line.rowId);
        items << item;
    }
    // One insertion for the whole list instead of one for each line.
    list->addTopLevelItems(items);
}

void fill(QTreeWidget *list, Recordset &rs, const std::function<QStringList(const Recordset &)> &cells)
{
    fill(list, lines(rs, cells));
}

QStringList cells(const Recordset &rule, const QStringList &columns)
{
    const TableDef *table = Schema::table(rule.table());
    QStringList out;
    for (const QString &c : columns) {
        // A table or column the schema does not know falls back to plain text.
        const Column *column = table ? table->find(c) : nullptr;
        out << fieldText(column && column->type == ColType::Money ? FieldKind::Money : FieldKind::Text, rule.value(c));
    }
    return out;
}

void showEntry(QComboBox *box, const QString &text)
{
    // Case counts: with only "a" in the list, "A" is added as an entry of its own.
    int i = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (i < 0) {
        box->addItem(text);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

int position(const QTreeWidgetItem *item)
{
    // 0 stands for no line, as the numbering starts at 1.
    return item ? item->text(0).toInt() : 0;
}

qint64 rowId(const QTreeWidgetItem *item)
{
    return item ? item->data(0, kRuleRowIdRole).toLongLong() : -1;
}

void setRowId(QTreeWidgetItem *item, qint64 rowId)
{
    item->setData(0, kRuleRowIdRole, rowId);
}

void colourCells(QTreeWidget *list, int column,
                 const std::function<std::optional<std::array<int, 3>>(const QString &)> &colour)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = list->topLevelItem(i);
        // An empty optional skips the line, so a colour set earlier stays.
        if (const auto c = colour(item->text(column)))
            item->setForeground(column, QColor((*c)[0], (*c)[1], (*c)[2]));
    }
}

}  // namespace RuleEditorParts
