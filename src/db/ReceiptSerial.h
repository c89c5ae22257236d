#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QSqlDatabase;

// The daily receipt serial in 店內參數設定 (PRINTDAY, PRINTOUTX), shared by all
// stations and receipt kinds: the first receipt of a day is 1, each next one
// + 1. One statement takes the number, so two stations never draw the same.
// A posting that prints draws it before it touches any other row: its row
// lock is then always the first one taken, and postings at two stations
// queue on it instead of deadlocking on each other's member rows.
namespace ReceiptSerial {

// The number drawn, or none (no parameter row, or the database failed: the
// caller then prints the number it holds without advancing it).
std::optional<qint64> next(const QDate &today, QString *error = nullptr);
std::optional<qint64> next(QSqlDatabase &db, const QDate &today, QString *error = nullptr);
// "流水：" + five digits.
QString text(qint64 serial);

}  // namespace ReceiptSerial
