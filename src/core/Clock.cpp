/*
 * Gives the present moment and its stored texts from one replaceable source: a moment fixed by
 * set() while there is one, the system clock otherwise. today(), todayText(), nowText() and
 * timeText() go through now(), so they follow a fixed moment together.
 */
#include "core/Clock.h"

namespace Clock {

namespace {
QDateTime &fixedNow()
{
    // Starts out invalid, which now() takes as no fixed moment; reset() puts that state back.
    static QDateTime t;
    return t;
}
}  // namespace

QDateTime now()
{
    return fixedNow().isValid() ? fixedNow() : QDateTime::currentDateTime();
}

QDate today() { return now().date(); }

QString dateText(const QDate &d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

QString dateTimeText(const QDateTime &t) { return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString sessionStartText(const QDateTime &t) { return t.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")); }

QString todayText() { return dateText(today()); }

QString nowText() { return dateTimeText(now()); }

QString timeText() { return now().toString(QStringLiteral("HH:mm:ss")); }

void set(const QDateTime &fixed) { fixedNow() = fixed; }

void advance(qint64 seconds)
{
    // With no fixed moment there is nothing to move, and the call has no effect.
    if (fixedNow().isValid())
        fixedNow() = fixedNow().addSecs(seconds);
}

void reset() { fixedNow() = QDateTime(); }

}  // namespace Clock
