#pragma once
// Every "today" and "now" of the program comes from here, so tests can set it.

#include <QDate>
#include <QDateTime>
#include <QString>

namespace Clock {

QDateTime now();
QDate today();
// Texts as the shop database stores them.
QString todayText();                 // "yyyy-MM-dd"
QString nowText();                   // "yyyy-MM-dd HH:mm:ss"
QString timeText();                  // "hh:mm:ss" (24-hour)
QString dateText(const QDate &d);
QString dateTimeText(const QDateTime &t);
// A booth session's start as the booth table keeps it: "MM-dd-yyyy HH:mm:ss".
QString sessionStartText(const QDateTime &t);

// Test seam: a fixed moment until reset(); advance() moves it.
void set(const QDateTime &fixed);
void advance(qint64 seconds);
void reset();

}  // namespace Clock
