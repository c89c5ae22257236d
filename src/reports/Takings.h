#pragma once
// The shop's takings: which money of a range counts, and with which sign.
// 營收金額 of the shift accounts (and so 電腦營收 of the cash registration),
// the marks of their summary tables and the takings of the period reports
// (單日營收, 單月營收) are all this one sum over these terms, so the three
// agree with each other and with the cash the counter took.
//
// What each term reads is named beside it. Money taken in another form
// stays out: points (goods sold for points, timed readings in points), a
// book-condition charge, a renewal or a checkout's rent moved to the member's
// debt (it counts once, through 租欠還金, when repaid), and a rent paid out of a deposit
// (the deposit counted as cash when it was taken; the rent taken from it is
// money the till never saw again). A line taken back the day it was rented
// keeps its rent on its rental day; what the take-back gave back comes off
// on its own day and under its own staff. Stock-in, supplier returns and payables
// are no takings. Every term reads rows dated when the money moved, never a
// row's later state, so a day's takings stay as they were registered.

#include "core/Money.h"

#include <QString>

#include <array>

namespace Takings {

enum Term {
    PointsBought,     // 購點記錄.購買金額
    MonthsBought,     // 購包記錄.購買金額
    ZeroRent,         // rents of 零租 lines by their rental day less their part moved to the debt
                      // (轉欠), renewals paid at the time, less the rents temporary returns took
                      // off (臨時退書記錄.租金) by the take-back's day
    Reading,          // rents of 內閱 lines by their rental day less those taken back, by that day
    DepositsTaken,    // 押金記錄.押金
    DepositsReturned, // 退押金記錄.退押金 (taken off)
    DepositRents,     // 零租扣押金記錄.租金, rents paid from a deposit (taken off)
    Repaid,           // 租欠還金.清還
    Goods,            // 商品銷售.金額 paid in money (現點 0)
    DiscountCards,    // 折數記錄.元
    Timed,            // 計時記錄.元 paid in money
    ConditionCash,    // 書況記錄.金額 paid in cash (收入 0)
    Plans,            // 會員入方案記錄.會費
    PreOrders,        // 預購訂金記錄.金額: pre-order deposits by the day received (given back below 0)
    RentDiscount,     // 租書折扣 原租金 − 折租金, netted by 書況 (taken off)
    Expenses,         // 店內支出記錄.金額 (taken off)
    SpendDiscount,    // 滿額折扣記錄.折扣金 in money (taken off)
    TermCount
};

using Amounts = std::array<Money, TermCount>;

// Whether a term is taken off the takings (the others add).
bool subtracted(Term term);
// The term's caption, as the shift accounts' box of it reads.
QString caption(Term term);
// The takings: the added terms less the subtracted ones.
Money total(const Amounts &amounts);

}  // namespace Takings
