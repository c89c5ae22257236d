#pragma once
// The due-date editor's engine: a card's open rental lines in both rental
// tables, and writing a due date and a book-box due date onto the lines the
// operator ticked, each addressed by its table and row id.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>

namespace DueDateEdit {

struct Line {
    QString table;      // 外租內閱歷史 or 外租內閱
    qint64 rowId = -1;
    QString rented;     // 日期
    bool newBook = false;  // 新書 1 ("新"); 0 and 2 show "舊"
    QString title, category, volume, shelf, code;
    QDate due, boxDue;  // invalid when empty
    QString dueText, boxDueText;
    // Red: due before today (a date of today is not red).
    bool dueLate(const QDate &today) const { return due.isValid() && due < today; }
    bool boxDueLate(const QDate &today) const { return boxDue.isValid() && boxDue < today; }
};

struct List {
    QList<Line> lines;  // the history's first
    QString error;
};
// The lines of the card with 租況 "已租" in 外租內閱歷史, then 外租內閱.
List load(const QString &card);

struct Ref {
    QString table;
    qint64 rowId = -1;
};
// Writes both dates, as picked, onto each ticked line that is still an open
// line of the card, each with its row in 還書日期調整記錄 (staff, card, book,
// dates before and after), in one transaction; count: the lines changed.
PostingResult save(const QString &card, const QList<Ref> &ticked, const QDate &due, const QDate &boxDue);

}  // namespace DueDateEdit
