#pragma once
// The shift of due dates for the whole shop: every take-out rental still out
// (租況 已租, 動作 外租) that falls due on one day, in the live rental table
// and in its history, gets its due date and its book-box due date moved by the
// same number of days. Free of widgets; Frm_bk_bksday asks for it.

#include "db/PostingResult.h"

#include <QDate>
#include <QString>

namespace DueDateShift {

// The days a day box of the window stands for: the whole number its text
// starts with, without its sign ("-3" is 3, "2.5" is 2, "abc" is 0).
qint64 boxDays(const QString &text);

// Moves the rentals due on `day` by `days` (negative: earlier). Both tables
// change in one transaction: either every matching rental moves or none does.
// count tells how many rentals moved; a shift past the dates the shop can
// store is refused.
PostingResult shift(const QDate &day, qint64 days);

}  // namespace DueDateShift
