#pragma once
// The cart adjuster's work on the station's cart (the lines as CartTotals
// reads them): which lines are ticked after a load, new due dates and new
// rents for the ticked lines, and a money discount turned into the member's
// rental rate. The rebate payment line (FEEDBACK) keeps its rent: it is the
// rebate paid, not a price. Free of widgets; each write is one transaction.

#include "core/Money.h"
#include "counter/CartTotals.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace CartAdjust {

// New books and lines paid in cash are left unticked, and so is the rebate line.
bool tickedAfterLoad(const CartTotals::Line &line);
bool isRebateLine(const CartTotals::Line &line);

// "星期日" .. "星期六"; empty for no date.
QString weekdayName(const QDate &day);

// The rent total the adjuster shows and writes back to the counter: every
// line not paid in cash, the rebate line lowering it.
Money rentTotal(const QList<CartTotals::Line> &lines);

// Both due dates of the ticked lines (by their book codes).
PostingResult setDueDates(const QStringList &codes, const QDate &due, const QDate &boxDue);
// The date a day box stands for: today plus its leading whole number (letters: 0).
QDate dayFromToday(const QString &dayBox, const QDate &today);

// ---- rents --------------------------------------------------------------------

enum class RentMode { Fixed, Percent };
enum Refusal { MonthlyMember = 1, BadValue, RebateLineTicked };

struct RentPlanLine {
    QString code;
    Money before, after;
};
struct RentPlan {
    QList<RentPlanLine> lines;
    Money before, after;
    QString question;  // the confirmation text
};
// Works the change out, or refuses (message, title and reason in the result).
// A percentage rounds each new rent to whole 元 (points), halves to even.
PostingResult planRents(const QString &memberClass, RentMode mode, const QString &value,
                        const QList<CartTotals::Line> &ticked, RentPlan *plan);
inline const QString kRentTitle = QStringLiteral("異動租金");
QString refusalTitle(int reason);
// Writes the plan's rents (lines paid in cash keep theirs).
PostingResult applyRents(const RentPlan &plan);

// ---- discount after scanning ----------------------------------------------------

struct Discount {
    Money before;       // the rent the discount is taken from (the 租書折扣 row's 原租金)
    Money newRent;      // the rent confirmed: the base less the discount, to the hundredth
    qint64 rate = 100;  // whole percent of the base rent
};
enum DiscountRefusal { DiscountNotNumber = 10, DiscountBelowZero, DiscountAboveRent };
// The discount worked out into *d, or refused: not a number, below zero, or
// more than the rent (which would credit the member). A base of 0 keeps the
// rate at 100. The new rent is kept to the hundredth, as rents are: the
// checkout charges exactly what the question showed (CounterSession::
// confirmDiscount), and the rate only prices books scanned after it.
PostingResult discountAfterScan(const QString &baseText, const QString &discountText, Discount *d);
inline const QString kDiscountTitle = QStringLiteral("刷書後優惠折讓");
QString discountQuestion(const QString &baseText, const QString &discountText, const Discount &d);

}  // namespace CartAdjust
