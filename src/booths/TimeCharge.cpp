/*
 * Does the arithmetic of reading charges, without state or database access. elapsedMinutes() feeds
 * charge(), whose result promote() may cut further; promotePackage() prices packages separately
 * with its own rounding. The rates are percentages held as whole numbers.
 */
#include "booths/TimeCharge.h"

#include <cstdlib>

namespace TimeCharge {

// Both moments are cut to their minute before subtracting: 10:00:59 to 10:01:00 is 1 minute,
// 10:00:00 to 10:00:59 is 0.
qint64 elapsedMinutes(const QDateTime &start, const QDateTime &end)
{
    const auto minuteOf = [](const QDateTime &t) {
        const qint64 s = t.toSecsSinceEpoch();
        return s >= 0 ? s / 60 : -((-s + 59) / 60);
    };
    return minuteOf(end) - minuteOf(start);
}

Charge charge(const Tariff &t, qint64 minutes, const QString &note)
{
    Charge c{minutes, 0, note};
    // With 未滿 5, 5 minutes cost nothing, while 6 minutes are charged as 6: the free minutes are
    // not deducted.
    if (!t.set() || minutes < t.freeMinutes + 1)
        return c;
    qint64 base = 0;
    // For 90 minutes at 元 20 per 分 60, the proportional way gives 30; by started units it is 2
    // units, so 40.
    if (t.byUnits == 0) {
        // minutes / 分 units of 元 each: hundredths over hundredths leave 元.
        base = std::llabs(Money::divide(minutes * t.unitPrice.hundredths(), t.unitMinutes.hundredths()));
    } else {
        // Every started unit of whole minutes counts in full.
        const qint64 unit = std::max<qint64>(1, t.unitMinutes.roundedToWhole());
        const qint64 units = (minutes + unit - 1) / unit;
        base = Money::divide(units * t.unitPrice.hundredths(), 100);
    }
    c.amount = base;
    // The threshold counts on top of the free minutes: 滿分 120 with 未滿 5 applies from minute 126.
    // The note then replaces the one passed in.
    if (minutes >= t.threshold + t.freeMinutes + 1) {
        c.amount = std::llabs(Money::divide(t.rate * base, 100));
        c.note = QStringLiteral("原:%1 折%2%:%3").arg(base).arg(t.rate).arg(c.amount);
    }
    return c;
}

// Works on the amount after any 折數: 180 at 85 becomes 153.
Charge promote(const Charge &c, qint64 rate)
{
    Charge p = c;
    p.amount = Money::divide(c.amount * rate, 100);
    p.note = QStringLiteral("原:%1,促%2%:%3").arg(c.amount).arg(rateFraction(rate)).arg(p.amount);
    return p;
}

// 85 gives 0.85, 80 gives 0.8, 100 gives 1. The sign is set aside first, since -85 / 100 is 0 and
// would lose it.
QString rateFraction(qint64 rate)
{
    const bool negative = rate < 0;
    const qint64 r = std::llabs(rate);
    QString text = QString::number(r / 100);
    if (const qint64 rest = r % 100; rest != 0) {
        QString digits = QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

PackagePrice promotePackage(qint64 listed, qint64 rate)
{
    // The shop's package promotion cuts the fraction off (99 at 85 % is 84).
    const qint64 product = listed * rate;
    // Rounds down below zero too: a product of -8415 gives -85, where plain division would give
    // -84.
    const qint64 price = product >= 0 ? product / 100 : -((-product + 99) / 100);
    return {price, QStringLiteral("原:%1 , 促銷 %2%:%3").arg(listed).arg(rateFraction(rate)).arg(price)};
}

}  // namespace TimeCharge
