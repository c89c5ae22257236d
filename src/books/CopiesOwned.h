#pragma once
// A title's copies owned: the copies on the shelf (店內書籍.庫存) and the
// copies out on rental, the open lines (租況 '已租') of both rental tables.
// A sale or a loss marks a title sold or lost only when none is left by this
// count, so a copy still out can be rented again once it is back. A line
// left open in both tables by the move to the history counts twice: the
// title then stays unmarked, never marked while a copy is out.

#include <QString>
#include <optional>

namespace CopiesOwned {

// The count as an SQL expression over the 店內書籍 row named `book` (the
// table or its alias), for a statement that decides on it as it writes.
QString sql(const QString &book = QStringLiteral("店內書籍"));

// The count of the title as stored; nothing when it has no row or cannot be read.
std::optional<qint64> of(const QString &code, QString *error = nullptr);

}  // namespace CopiesOwned
