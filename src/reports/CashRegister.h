#pragma once
// 每班(日)實際營收-登記: what the till really holds against the computed
// takings, one 每日銀收記錄 row per registration, booked under the logged-in
// staff member at the moment of registering.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "reports/ShiftReport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <optional>

namespace CashRegister {

// The registration boxes as typed (Txtco 4, 3, 5, 6 and 7); 電腦營收 is not
// typed but taken from the run (Computed).
struct Entry {
    QString pettyCash;   // 零用金, Txtco(4)
    QString actual;      // 實際營收, Txtco(3)
    QString expenses;    // 支出金, Txtco(5)
    QString difference;  // 差額金, Txtco(6)
    QString remark;      // 備註, Txtco(7); empty is stored as an empty text
};

// The registration boxes as typed (Txtco 4, 3, 5, 6 and 7); 電腦營收 is not
// typed but taken from the run (Computed).

// The registrations of the shift window's staff and range (by the day of
// 日期, both bounds in), staff by name, the newest first within each, with
// the totals of the four labels beside the grid. Petty cash and the remark
// are shown, not totalled; an empty amount adds nothing.
struct Records {
    QStringList headers;       // 員工, 日期, 零用金, 支出, 差額, 電腦營收, 實際營收, 備註
    QList<QStringList> rows;   // as shown: amounts without grouping, 日期 "yyyy-MM-dd HH:mm:ss"
    Money computed, actual, expenses, difference;
    QString error;             // the registrations could not be read: no rows, totals 0
};
Records list(const ShiftReport::Filter &filter);
// The grid's headers, as list() gives them.
QStringList headers();
// A total label: "電營收:" and the total as plain decimal text ("差額金:-120").
QString totalCaption(const QString &prefix, Money total);

}  // namespace CashRegister
