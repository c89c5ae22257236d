#pragma once
// The clock records report: one staff member's records of one month with the
// minutes of each, listed and written as the page order-d.html in the shop
// folder.

#include "io/HtmlReport.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ClockReport {

inline const QString kFileName = QStringLiteral("order-d.html");

// Minute boundaries passed from in to out (09:00:00 to 09:00:59 is 0,
// 08:59:59 to 09:00:01 is 1); 0 while out is unknown.
qint64 minutesBetween(const QDateTime &in, const QDateTime &out);
// The minutes as hours and minutes, each carrying the sign: 485 "8時5分",
// -75 "-1時-15分".
QString hoursAndMinutes(qint64 minutes);

struct Line {
    int number = 0;
    QString in;   // 上班 as text
    QString out;  // 下班 as text; empty while open
    qint64 minutes = 0;
};

// The names the report can pick, in 姓名 order; nullopt when the query failed.
std::optional<QStringList> staffNames(QString *error = nullptr);
// The name's records begun in the month of the day, newest day first.
std::optional<QList<Line>> lines(const QString &name, const QDate &inMonth, QString *error = nullptr);

// The page of the lines; operatorName is the staff member who prints it.
HtmlReport page(const QString &name, const QDate &inMonth, const QList<Line> &lines, const QString &operatorName);

}  // namespace ClockReport
