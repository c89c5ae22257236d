#pragma once
// Reservations whose book is back: the main window's 1 s check lists them in
// the reservation notice Frm_talkuserbk.

#include <QDate>
#include <QList>
#include <QString>

namespace BookingsBack {

// One line of the notice (a null shows as empty text); rowId is the
// reservation's, so the close clears exactly the rows it listed.
struct Row {
    QString card, name, sex, memberClass, bookedAt, title, volume;
    qint64 rowId = 0;
};

// 書籍預約 rows with 預約期限 today or later, 數量 1 and 次數 1; 0 when the
// count cannot be taken.
qint64 count(const QDate &today);

// The same reservations with their member (a card without a member row is
// left out), ordered by card.
QList<Row> list(const QDate &today);

}  // namespace BookingsBack

// What the reservation notice offers the main window: its list filled with
// the rows (numbered from 1 in the notice).
class BookingsBackNotice {
public:
    virtual ~BookingsBackNotice() = default;
    virtual void listBookings(const QList<BookingsBack::Row> &rows) = 0;
};
