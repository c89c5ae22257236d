#pragma once
// The rule list of the rule editors (RuleEditorWindow), numbered 1..n in the
// list order with each line holding its rule's row id.

#include "db/Recordset.h"

#include <QList>
#include <QPair>
#include <array>
#include <functional>
#include <optional>
#include <initializer_list>
#include <QString>
#include <QStringList>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace RuleEditorParts {

// The editors' edit rows: a label, and widgets in a row ending in a stretch.
QLabel *label(const char *text, QWidget *parent);
QHBoxLayout *row(std::initializer_list<QWidget *> widgets);
// One condition of the conditional bulk change (條件式變更內容), three grid
// rows from row first: 指定欄位是 field, 當欄位內容 from, 變更內容為 to with
// the condition's button beside it.
void addBulkCondition(QGridLayout *grid, int first, QWidget *field, QWidget *from, QWidget *to, QWidget *button);

// A list view in report view; headers with widths in twips.
QTreeWidget *makeRuleList(QWidget *parent);
void setColumns(QTreeWidget *list, const QList<QPair<QString, int>> &headersTwips);
// One line per row: the running number, then the cells the editor works out
// from the rule.
void fill(QTreeWidget *list, Recordset &rs, const std::function<QStringList(const Recordset &)> &cells);
// The same in two steps: the lines worked out where the rows were read (off
// the screen's thread: a list of thousands of rules takes a while), then
// the items made on the screen's.
struct Line {
    qint64 rowId = -1;
    QStringList cells;
};
QList<Line> lines(Recordset &rs, const std::function<QStringList(const Recordset &)> &cells);
void fill(QTreeWidget *list, const QList<Line> &lines);
// The columns as text, a money column as its amount (null empty).
QStringList cells(const Recordset &rule, const QStringList &columns);
// Shows a stored text in a drop-down list without typing; a text the list
// lacks (a category gone from the word list) is added, so what is shown is
// what a save writes back.
void showEntry(QComboBox *box, const QString &text);
// The line's position ("編號") and its rule's row id.
int position(const QTreeWidgetItem *item);
qint64 rowId(const QTreeWidgetItem *item);
void setRowId(QTreeWidgetItem *item, qint64 rowId);
// Draws the cells of one column in the colour (red, green, blue) their text
// asks for; a text that asks for none is left as it is.
void colourCells(QTreeWidget *list, int column,
                 const std::function<std::optional<std::array<int, 3>>(const QString &)> &colour);

}  // namespace RuleEditorParts
