#pragma once
// The member period ledger of the day member desk: one row per calendar day
// of a range with the member's money and points figures, then a totals row.
// The whole range is read with one grouped query per source on the station's
// one connection (not a round of queries per day), reporting its progress.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>
#include <functional>

namespace MemberLedger {

// The figures of a day, in the order of the list's columns 3..20 (12 is the
// separator "--", which carries no figure).
enum Figure {
    Timed,           // 計時元點: 計時記錄.元
    Repaid,          // 租欠還金: 租欠還金.清還
    Goods,           // 購商品: 商品銷售.金額
    Months,          // 購包: 購包記錄.購買金額
    PointsAllotted,  // 配發點數: 購點記錄.配發點數
    Fees,            // 扣金: 扣金 of the rental lines returned that day
    Rent,            // 租金(含滿折): 租金 − 折扣金 of the lines rented that day
    Rebate,          // 回饋金 of the lines rented that day
    DiscountedRent,  // 折後租金: 租書折扣.折租金
    LowestPoints,    // 租後餘點: the lowest 餘點 of the day's lines (not totalled)
    Deposit,         // 押金: 押金記錄.押金
    DepositBack,     // 退押金: 退押金記錄.退押金
    RenewPoints,     // 續租-扣點
    RenewRent,       // 續租-租金
    Discs,           // 購折: 折數記錄.元
    FromDeposit,     // 零租扣押金: 零租扣押金記錄.租金
    RebateUsed,      // 回饋金使用: 回饋金使用記錄.使用
    FigureCount
};
using Figures = std::array<Money, FigureCount>;

struct Day {
    QDate day;
    Figures figures{};
};

struct Ledger {
    QList<Day> days;      // every day of the range, first day first
    Figures totals{};     // LowestPoints stays 0: it is not totalled
    QStringList errors;   // a source whose query failed: its figures stay 0
};

// The twenty column headers of the list.
QStringList headers();
// How many day rows a range has: 0 for a last day before the first.
int dayCount(const QDate &first, const QDate &last);

// The grouped queries the build runs, for a progress bar.
int stepCount();
using Progress = std::function<void(int done, int steps)>;
Ledger build(const QString &card, const QDate &first, const QDate &last, const Progress &progress = {});

// The texts of day row k (1..n) and, for k = n + 1, of the totals row.
QStringList rowTexts(const Ledger &ledger, int k);
int rowCount(const Ledger &ledger);  // the day rows and the totals row

enum class Tint { Plain, Red, Blue, Green };
// The text colour of a list column (0-based), the same in the day and totals rows.
Tint tint(int column);

}  // namespace MemberLedger
