#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QSqlDatabase;

// The daily receipt serial in 店內參數設定 (PRINTDAY, PRINTOUTX), shared by all
// stations and receipt kinds: the first receipt of a day is 1, each next one
// + 1. One statement takes the number, so two stations never draw the same.
namespace ReceiptSerial {

// The number drawn, or none (no parameter row, or the database failed: the
// caller then prints the number it holds without advancing it).
std::optional<qint64> next(const QDate &today, QString *error = nullptr);
std::optional<qint64> next(QSqlDatabase &db, const QDate &today, QString *error = nullptr);
// "流水：" + five digits.
QString text(qint64 serial);

}  // namespace ReceiptSerial
