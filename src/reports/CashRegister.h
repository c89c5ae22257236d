#pragma once
// 每班(日)實際營收-登記: what the till really holds against the computed
// takings, one 每日銀收記錄 row per registration, booked under the logged-in
// staff member at the moment of registering.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "reports/ShiftReport.h"

#include <QDate>
#include <QList>
#include <QVariantList>

#include <QString>
#include <optional>

namespace CashRegister {

inline const QString kNotNumbers = QStringLiteral("{零用金}{電腦營收}{實際營收}{支出}{差額}等欄位必須是數值,或輸入0");

// The registration boxes as typed (Txtco 4, 2, 3, 5, 6 and 7).
struct Entry {
    QString pettyCash;   // 零用金, Txtco(4)
    QString computed;    // 電腦營收, Txtco(2)
    QString actual;      // 實際營收, Txtco(3)
    QString expenses;    // 支出金, Txtco(5)
    QString difference;  // 差額金, Txtco(6)
    QString remark;      // 備註, Txtco(7); empty is stored as an empty text
};

// Refused with kNotNumbers when a box is empty or no amount; the refusal's
// reason is the Txtco index of the first such box (in the message's order).
// Failed when the row could not be written: the boxes keep what was typed.
PostingResult registerCash(const Entry &entry, const QString &staff);

// Whether the staff's day has been registered (any 每日銀收記錄 row of that
// staff dated that day); nullopt, with the error, when it could not be read.
// A registered day's takings never move: an edit of an amount on it is
// refused with registeredRefusal(day).
std::optional<bool> registeredOn(const QString &staff, const QDate &day, QString *error = nullptr);
QString registeredRefusal(const QDate &day);
// The days among those given that have a registration (any staff); nullopt,
// with the error, when they could not be read.
std::optional<QList<QDate>> registeredAmong(const QList<QDate> &days, QString *error = nullptr);
// The warning an upkeep tool adds to its question when what it deletes
// would move the 營收金額 of registered days: the days named (the first
// few, then how many), empty for none.
QString registeredDaysWarning(const QList<QDate> &days);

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
// A total label: "電營收:" and the total as plain decimal text ("差額金:-120").
QString totalCaption(const QString &prefix, Money total);

}  // namespace CashRegister
