#pragma once
// The takings of a period (reports 41 and 53 of the counter's report page):
// one row per calendar day or month from date A to date B, fifteen money
// columns (twelve that add to the takings, three taken off) and the row's
// takings, then a row of column totals. The whole period is read with one
// grouped query per source, by day, and the days summed into their rows.

#include "core/Money.h"
#include "db/PostingResult.h"
#include "reports/Takings.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>

class BackgroundJob;

namespace MoneyReport {

enum class Unit { Day, Month };

inline const QString kDateOrder = QStringLiteral("指定日期錯誤:日期B {不可小於} 日期A");

// The money columns, grid columns 2 to 16 in order.
enum Column {
    RentDiscount,   // -租書折金: 租書折扣 原租金 − 折租金 netted by 書況, not of points members
    Expenses,       // -店內支出
    Points,         // 點數金額
    Months,         // 包月金額
    ZeroRent,       // 零租金額: rentals kept and renewals paid of 零租 members
    Reading,        // 內閱金額
    Deposits,       // 店內押金: taken less given back less rents paid from them
    Repaid,         // 租欠還金
    Goods,          // 商品金額: sold for money
    Discs,          // 折數金額
    Timed,          // 計時金額: readings paid in money
    Condition,      // 書況收現: paid in cash
    Plans,          // 方案金額
    SpendDiscount,  // -滿額折扣: of members now 零租
    PreOrders,      // 代購訂金: pre-order deposits received less given back, by their day
    ColumnCount
};
using Amounts = std::array<Money, ColumnCount>;

// The takings term a column holds (店內押金 holds the net of the three
// deposit terms) and whether it is taken off.
Takings::Term termOf(int column);
bool subtracted(int column);
// The row's takings: the shop's one takings sum over the columns.
Money takings(const Amounts &a);
// The tables the takings read (each by its 日期), so an upkeep tool can tell
// which registered days a deletion would move.
QStringList takingsTables();

struct Period {
    QDate first, last;
    QString label;  // the day's date, or "2011年2月28天"
};
// The rows of a period: every day, or every month touched, each month whole.
// Empty when date B is before date A.
QList<Period> periods(Unit unit, const QDate &a, const QDate &b);

QString title(Unit unit, const QDate &a, const QDate &b);
// Row 0 of the grid: column 0 empty, then the seventeen headers.
QStringList headers(Unit unit);

struct Report {
    PostingResult result;         // refused: the date order; failed: a source could not be read
    Unit unit = Unit::Day;
    QString title;
    QList<Period> periods;
    QList<Amounts> amounts;       // one per period
    Amounts totals{};
    Money total;                  // the period's takings (Txtamt)
    QStringList status;           // the status lines, in order
    QStringList errors;           // sources that could not be read (their figures stay 0)
    // The grid: headers, the period rows and the totals row, 18 cells each.
    QList<QStringList> grid() const;
};

// Run as a job: progress by the sources read, a stop looked at between them
// (refused with the job's refusal, no figures).
Report build(Unit unit, const QDate &a, const QDate &b, BackgroundJob *job = nullptr);

// The amounts of one period read the plain way: one ungrouped sum per source
// over the period's days. The build's grouped reading must come to the same.
Amounts sumsOf(const QDate &first, const QDate &last, QStringList *errors = nullptr);

}  // namespace MoneyReport
