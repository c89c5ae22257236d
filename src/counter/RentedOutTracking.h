#pragma once
// Rented-out tracking (the counter's page 已租未還追蹤): the rental lines of
// both rental tables (a history line still 已租 is out too) with the holder's
// name, in seven kinds. Consecutive lines of one card form a run: the card,
// name and class show on its first line only, and each line carries its
// place within the run.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace RentedOutTracking {

// The kinds, numbered as the page's buttons CMDdBut.
enum Kind { All = 0, NewBooks = 2, Overdue = 3, InShop = 4, MembersInShop = 6, MembersOut = 7, DueOn = 8 };
bool isKind(int index);

struct Line {
    QString card, memberClass, action, title, volume, category, shelf, rentedOn, due, code, name;
    QString state, outCount;  // DueOn only: 租況 and the card's lines still out (租數)
};
// Lines of the kind, due dates first then cards (DueOn: cards first). The
// day is DueOn's. Nothing, with the reason, when the query fails.
std::optional<QList<Line>> lines(int kind, const QDate &today, const QDate &day, QString *error = nullptr);

// A line as the list shows it.
struct Row {
    Line line;
    int place = 1;         // 本數: 1 on a run's first line, then 2, 3, ...
    bool firstOfRun = true;
    // Columns 1 to 12 (and 13, 14 for DueOn) after the running number: the
    // card, name and class empty on a run's later lines.
    QStringList cells(bool dueOn) const;
};
QList<Row> runs(const QList<Line> &lines);

// Headers and widths in twips of the list's columns 0 to 12, and 13 to 14 for DueOn.
QStringList headers(bool dueOn);
QList<int> widths(bool dueOn);

// The first row (0-based) one of whose cells is the whole text (letters of
// either case), or -1.
int findRow(const QList<QStringList> &rowCells, const QString &text);
QString notFoundMessage(const QString &field, const QString &text);
QString emptyListMessage();

}  // namespace RentedOutTracking
