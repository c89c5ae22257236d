#pragma once
// A member's rebate records: the rental lines that earn a rebate and the
// lines that spend rebate money at the counter (book code "FEEDBACK", a
// negative rent), from the live rentals and their history together, newest
// date first, with the five totals of the rebate log window.

#include "db/Recordset.h"

#include <QString>

namespace MemberRebates {

// Lines with a maturity date (生效日期) that are no spending, columns 員工 ...
// 生效日期, 回饋否 (回饋: "N" not credited yet, "Y" credited).
Recordset rebateRows(const QString &card);
// Spending lines, columns 員工, 日期, 動作, 國際書碼, 書名, 使用回饋金 (the
// rent turned positive), 限還日期, 限還書箱, 還書日期.
Recordset useRows(const QString &card);

struct Totals {
    Money earned;    // 總累積回饋金: every rebate row
    Money credited;  // 已生效回饋金: 回饋否 "Y"
    Money pending;   // 未生效回饋金: 回饋否 "N"
    Money used;      // 已使用回饋金
    Money remaining() const { return credited - used; }  // 現剩餘回饋金, may be negative
};

// The sums over the two lists; a row whose 回饋否 is neither "Y" nor "N"
// counts in earned only. Each line counts to the hundredth, as the start of
// day credits it.
Totals totals(const Recordset &rebates, const Recordset &uses);

}  // namespace MemberRebates
