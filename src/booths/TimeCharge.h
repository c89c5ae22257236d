#pragma once
// What a timed reading costs (計時, 包廂 and 計點 at the checkout) and what a
// reading package costs under a promotion: pure functions over the tariff of
// the kind, the minutes and the promotion rate, with no database and no
// screen. Amounts are whole 元 or points, 64-bit; every rounding of a charge
// is Money::divide (half to even), the package promotion alone cuts its
// fraction off, as the shop's package price has always been cut.

#include "core/Money.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace TimeCharge {

// One row of 計時收費設定 as the checkout holds it for a kind.
struct Tariff {
    Money unitMinutes;        // 分: minutes per unit (may carry a fraction); 0 = no tariff
    Money unitPrice;          // 元: price of one unit, 元 or points
    qint64 freeMinutes = 0;   // 未滿: a reading of at most this many minutes costs 0
    qint64 threshold = 0;     // 滿分: counted on top of 未滿; past it 折數 applies
    qint64 rate = 0;          // 折數: whole percentage paid past the threshold
    qint64 byUnits = 0;       // 基數: 0 in proportion to the minutes, else by started units
    bool set() const { return !unitMinutes.isZero(); }
};

// The minute boundaries between two moments: both cut to the whole minute,
// start taken from end (10:00:59 to 10:01:00 is 1, 10:00:00 to 10:00:59 is 0,
// a start after the end is negative).
qint64 elapsedMinutes(const QDateTime &start, const QDateTime &end);

struct Charge {
    qint64 minutes = 0;
    qint64 amount = 0;   // whole 元 or points
    QString note;        // the token's remark, or the discount or promotion note
};

// The charge of m minutes by the tariff: free minutes, then the base charge
// (in proportion, or every started unit in full), then the threshold
// discount with its note "原:" + base + " 折" + 折數 + "%:" + amount.
Charge charge(const Tariff &tariff, qint64 minutes, const QString &note);
// A running promotion of 折扣 percent on top: "原:" + before + ",促" +
// rate / 100 + "%:" + after.
Charge promote(const Charge &c, qint64 rate);

// The rate as the notes write it: the fraction of 100 in its shortest
// decimal text (90 gives "0.9", 85 "0.85", 100 "1").
QString rateFraction(qint64 rate);

// A reading package under a promotion of rate percent: the price with its
// fraction cut off, and the remark "原:" + listed + " , 促銷 " + fraction +
// "%:" + price.
struct PackagePrice {
    qint64 price = 0;
    QString note;
};
PackagePrice promotePackage(qint64 listed, qint64 rate);

}  // namespace TimeCharge
