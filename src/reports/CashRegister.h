#pragma once
// 每班(日)實際營收-登記: what the till really holds against the computed
// takings, one 每日銀收記錄 row per registration, booked under the logged-in
// staff member at the moment of registering.

#include "db/PostingResult.h"

#include <QString>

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

}  // namespace CashRegister
