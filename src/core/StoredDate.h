#pragma once
// The one reader of the date texts the shop database stores: dates
// "yyyy-MM-dd", date-times "yyyy-MM-dd HH:mm:ss", times "HH:mm:ss" (24-hour).
// Only these exact shapes read; anything else (blanks, slashes, one-digit
// months, a date-time where a date belongs, 2024-02-30) reads as invalid, so no
// caller guesses at what a stored text meant. Clock writes the same texts.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

namespace StoredDate {

QDate date(const QVariant &stored);
QDateTime dateTime(const QVariant &stored);
QTime time(const QVariant &stored);
// The day of a date or a date-time text: a column named 日期 is a date in some
// tables and a date-time in others.
QDate day(const QVariant &stored);

// A booth session's start or deadline: the booth table keeps the start month
// first ("MM-dd-yyyy HH:mm:ss") and the deadline year first ("yyyy-MM-dd
// HH:mm:ss"); either reads, anything else is invalid.
QDateTime sessionTime(const QVariant &stored);
// A time of day as typed into a settings box and kept as typed: "23:00:00" or
// "23:00" (hours 0 to 23); nothing else, not even a date.
bool isTypedTime(const QString &text);
// That time of day; invalid for any other text.
QTime typedTime(const QString &text);

bool isDate(const QVariant &stored);
bool isDateTime(const QVariant &stored);

// A date as an operator types it into a box (not as stored): year first with
// "-" or "/" and a month and day of one or two digits, or month first with "-"
// (the member editor shows dates as MM-dd-yyyy). Anything else, and a day
// that does not exist, is invalid.
QDate typed(const QString &text);

}  // namespace StoredDate
