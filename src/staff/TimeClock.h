#pragma once
// The time clock: a stint of work is one record of 上下班, opened by the
// clock-in and closed by the clock-out. A name has at most one open record
// (of any day); the clock-in checks that in the statement that inserts, and a
// unique index on the open records holds it between stations.

#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace TimeClock {

enum Refusal { AlreadyIn = 1, NotIn };

// The month a day lies in.
struct Month {
    QDate first;
    QDate last;
    int days = 0;
};
Month monthOf(const QDate &day);
// "2017年4月24日,本月共30天".
QString dayHeading(const QDate &today);

struct Record {
    qint64 rowId = -1;
    QDateTime in;   // 上班
    QDateTime out;  // 下班; invalid while open
    QDate day;      // 上班日
    bool open = false;
};

// The name's records begun in the month of the day, newest day first.
std::optional<QList<Record>> monthRecords(const QString &name, const QDate &inMonth, QString *error = nullptr);
// Whether the name has an open record, of any day.
std::optional<bool> isClockedIn(const QString &name, QString *error = nullptr);

// Opens a record at the present moment; refused when one is open.
PostingResult clockIn(const QString &name);
// Closes the open record at the present moment; refused when none is open.
PostingResult clockOut(const QString &name);

}  // namespace TimeClock
