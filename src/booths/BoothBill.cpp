/*
 * Prices a booth session as a list of numbered lines, working with integers and with prices held
 * in hundredths. timeLines reads the stored texts into a Walk, which then steps through the
 * calendar days and asks the caller's lookup for the tariff of each weekday. A timed session is
 * priced day by day; a booked one gets its package or overnight line first and then its overtime.
 * Both routes share the charge functions further down and collect their lines in the Walk, whose
 * start, deadline, day count, people and member flag must be set before a walk begins.
 */
#include "booths/BoothBill.h"

#include "booths/BoothTariffs.h"
#include "booths/TimeCharge.h"
#include "core/StoredDate.h"

namespace BoothBill {

namespace {

QString n(qint64 v) { return QString::number(v); }

// a / b rounded down (the unit counts of the tiers), also for a negative a.
qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division cuts toward zero, so a negative quotient with a remainder is moved down by one:
    // -30 / 20 gives -1 and becomes -2.
    const qint64 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// amount + price × units, to the nearest whole 元.
qint64 plus(qint64 amount, Money price, qint64 units)
{
    // The amount is scaled to hundredths so that the sum is rounded once: 100 plus 3 units of
    // 12.40 is 13720 hundredths, hence 137.
    return Money::divide(amount * 100 + price.hundredths() * units, 100);
}

// Seconds are dropped, so 22:00:59 counts as minute 1320.
qint64 minuteOfDay(const QDateTime &t) { return t.time().hour() * 60 + t.time().minute(); }

// The last second of the day, not the next midnight. A deadline at 00:00 therefore lies after the
// end of the day before and covers that day completely.
QDateTime endOfDay(const QDate &day) { return QDateTime(day, QTime(23, 59, 59)); }

QString peoplePart(qint64 people) { return QStringLiteral(",") + n(people) + QStringLiteral("人"); }

// The walk over the days of a session and the lines it gathers.
struct Walk {
    Walk(const QDateTime &now, const TariffOf &tariffOf) : now(now), tariffOf(tariffOf) {}
    // Both are references to the caller's objects, so a Walk must not outlive the call that
    // created it.
    const QDateTime &now;
    const TariffOf &tariffOf;
    QDateTime start, deadline;
    qint64 people = 0;
    bool member = false;
    qint64 days = 0;
    qint64 number = 0;  // the running line number
    QList<Line> lines;

    QString weekday(qint64 i) const { return BoothTariffs::weekdayOf(start.date().addDays(i)); }
    void add(const QString &item, qint64 amount) { lines << Line{number, item, amount}; }
    // Takes the amount of one person and multiplies it by the people count; add takes an amount
    // that already stands for the whole group. Mixing them up would charge the group too often or
    // only once.
    void addForGroup(const QString &text, qint64 each) { add(text + peoplePart(people), people * each); }
    // Used with an amount of 0, so a day without a tariff still shows on the bill with its reason
    // instead of vanishing.
    QString noTariff(const QString &w) const { return w + QStringLiteral(":未設定計費,無法計算!"); }

    // ---- 計時 ----
    void timed()
    {
        // Runs once for a stay within one day. A checkout on an earlier day makes days negative,
        // and no line is made.
        for (qint64 i = 0; i <= days; ++i) {
            number = i + 1;
            const QString w = weekday(i);
            const std::optional<Tariff> t = tariffOf(w);
            if (!t) {
                addForGroup(noTariff(w), 0);
                continue;
            }
            QString text = w + QStringLiteral(":");
            QString kind;
            qint64 minutes = 0;
            // The position of the day decides its minutes. A stay from 22:00 to 01:30 has days =
            // 1: the start day counts 1439 - 1320 = 119 minutes and the last day 90.
            if (days == 0) {
                kind = QStringLiteral("日內");
                minutes = TimeCharge::elapsedMinutes(start, now);
            } else if (i == 0) {
                kind = QStringLiteral("起日");
                minutes = 23 * 60 + 59 - minuteOfDay(start);  // the minute to midnight is no one's
            } else if (i < days) {
                kind = QStringLiteral("跨日");
                minutes = 1440;
            } else {
                kind = QStringLiteral("迄日");
                minutes = minuteOfDay(now);
            }
            qint64 amount = 0;
            if (t->minimumSpend()) {
                text += QStringLiteral("低,") + kind + QStringLiteral(",");
                const qint64 minimum = t->minimumHours * 60;
                // The grace minutes free only a stay that begins and ends on the same day; a short
                // piece of a longer stay is charged.
                if (days == 0 && minutes < t->graceMinutes) {
                    text += QStringLiteral("未滿") + n(t->graceMinutes) + QStringLiteral("分,不計費");
                } else if (kind != QStringLiteral("跨日") && minutes < minimum) {
                    amount = t->minimumPrice.roundedToWhole();
                    text += QStringLiteral("不足") + n(minimum - minutes) + QStringLiteral("分,計一單位:") + n(amount)
                        + QStringLiteral("元");
                } else {
                    amount = minimumSpendAmount(*t, minutes);
                    text += n(minutes) + QStringLiteral("分,") + n(amount) + QStringLiteral("元");
                }
            } else {
                text += QStringLiteral("計,") + kind + QStringLiteral(",");
                if (days == 0 && minutes < t->graceMinutes) {
                    text += QStringLiteral("未滿") + n(t->graceMinutes) + QStringLiteral("不計費");
                } else {
                    amount = timedAmount(*t, minutes);
                    text += n(minutes) + QStringLiteral("分,") + n(amount) + QStringLiteral("元");
                    // The member rate touches only the timed charge, not the minimum spend. It is
                    // applied to the rounded amount of one person, before the people count
                    // multiplies it.
                    if (member) {
                        amount = discounted(amount, t->memberRate);
                        // The one-day form has a colon after (V), the other has none. The text is
                        // stored with the bill, so the two forms must stay apart.
                        text += (days == 0 ? QStringLiteral("(V):") : QStringLiteral("(V)")) + n(t->memberRate)
                            + QStringLiteral("%,") + n(amount) + QStringLiteral("元");
                    }
                }
            }
            addForGroup(text, amount);
        }
    }

    // ---- the overtime of 包時 and 過夜 ----
    enum class ShortForm { PerPerson, GroupTotal };
    // wholeDay: a day between the deadline's and the checkout's, charged
    // its 1440 minutes without the comparison with the minimum.
    void overtime(const QString &w, const Tariff &t, qint64 minutes, bool wholeDay, ShortForm form)
    {
        QString text = w;
        if (t.minimumSpend()) {
            text += QStringLiteral(":超時,轉低,");
            const qint64 minimum = t.minimumHours * 60;
            if (!wholeDay && minutes < minimum) {
                const qint64 unit = t.minimumPrice.roundedToWhole();
                // The group form rounds after multiplying, the other before. At 100.40 for 3
                // people the group form gives 301, while the form per person shows 100 and charges
                // 300.
                const qint64 shown = form == ShortForm::PerPerson
                                         ? unit
                                         : Money::divide(t.minimumPrice.hundredths() * people, 100);
                text += QStringLiteral("不足") + n(minimum - minutes) + QStringLiteral("分,計一單位:") + n(shown)
                    + QStringLiteral("元");
                // The group figure already contains the people, so it goes through add;
                // addForGroup would multiply it a second time.
                if (form == ShortForm::PerPerson)
                    addForGroup(text, unit);
                else
                    add(text + peoplePart(people), shown);
                return;
            }
            const qint64 amount = minimumSpendAmount(t, minutes);
            addForGroup(text + n(minutes) + QStringLiteral("分,") + n(amount) + QStringLiteral("元"), amount);
            return;
        }
        // Overtime knows no grace minutes; they are tested once, in bookedSpan, against the whole
        // stay.
        qint64 amount = timedAmount(t, minutes);
        text += QStringLiteral(":超時,轉計,") + n(minutes) + QStringLiteral("分,") + n(amount) + QStringLiteral("元");
        if (member) {
            amount = discounted(amount, t.memberRate);
            text += QStringLiteral("(V):") + n(t.memberRate) + QStringLiteral("%,") + n(amount) + QStringLiteral("元");
        }
        addForGroup(text, amount);
    }

    // The overtime of day i of a session over several days, from the
    // deadline (on its own day) or the day's start up to the day's end or
    // the checkout.
    void overtimeOfDay(qint64 i, const QString &w, const Tariff &t, ShortForm form)
    {
        const QDate day = start.date().addDays(i);
        // The checkout day. Time counts from the deadline when it falls on this same day,
        // otherwise from midnight, since the days before have their own lines.
        if (endOfDay(day) > now) {
            const QDateTime from = deadline.date() == now.date() ? deadline : QDateTime(day, QTime(0, 0));
            overtime(w, t, TimeCharge::elapsedMinutes(from, now), false, form);
        } else if (deadline.date() == day) {
            overtime(w, t, TimeCharge::elapsedMinutes(deadline, endOfDay(day)), false, form);
        } else {
            overtime(w, t, 1440, true, form);
        }
    }

    // A day of a several-days session that ends before the deadline (or at
    // it): the start day carries the booked span; a later one is covered
    // by it and gets no line.
    bool coveredDay(qint64 i) const { return endOfDay(start.date().addDays(i)) <= deadline; }

    // ---- 包時 ----
    void packageLine(const Tariff &t, bool oneDay, bool early)
    {
        // The span is measured up to the deadline and not to the checkout, so leaving early
        // changes the wording but not the charge.
        const qint64 booked = TimeCharge::elapsedMinutes(start, deadline);
        QString text = weekday(currentDay) + QStringLiteral(":包,") + (oneDay ? QStringLiteral("日內,") : QString());
        qint64 charge = 0;
        if (t.packageHours > 0) {
            // The count serves the text only; the charge follows the booked minutes in proportion.
            // With 240 minutes booked and a 3 hour package at 300.00, the count rounds to 1 and
            // the charge is 240 × 30000 / 18000 = 400 for each person.
            const qint64 count = Money::divide(booked, t.packageHours * 60);
            charge = Money::divide(booked * t.packagePrice.hundredths(), t.packageHours * 60 * 100);
            if (early && oneDay)
                text += QStringLiteral("提前結帳,") + n(count) + QStringLiteral("時,") + n(charge) + QStringLiteral("元");
            else if (early)
                text += QStringLiteral("提前結帳,包:") + n(count) + QStringLiteral("小時,共:") + n(charge)
                    + QStringLiteral("元");
            else
                text += n(count) + QStringLiteral("時,") + n(charge) + QStringLiteral("元");
        }
        if (member) {
            charge = discounted(charge, t.memberRate);
            text += (oneDay ? QStringLiteral("(V)") : QStringLiteral("(V):")) + n(t.memberRate) + QStringLiteral("%,")
                + n(charge) + QStringLiteral("元");
        }
        addForGroup(text, charge);
    }

    // ---- 過夜 ----
    void overnightLine(const Overnight &o, bool oneDay, bool early)
    {
        const QString w = weekday(currentDay);
        QString text = w + QStringLiteral(":過,") + (oneDay ? QStringLiteral("日內,") : QString());
        if (o.hours <= 0) {
            // No count can be formed: the line keeps its head alone, and the
            // several-days overnight line even its people part.
            if (!oneDay && !early)
                add(text, o.fee);
            else
                add(text + peoplePart(people), o.fee);
            return;
        }
        const qint64 count = Money::divide(TimeCharge::elapsedMinutes(start, deadline), o.hours * 60);
        text += (early ? QStringLiteral("提前結帳,過:") : QStringLiteral("過:")) + n(count) + QStringLiteral("時,")
            + n(o.fee) + QStringLiteral("元");
        add(text + peoplePart(people), o.fee);  // the fee of the whole group
    }

    // Set by bookedSpan before it calls `booked`; the package and overnight lines take their
    // weekday from it.
    qint64 currentDay = 0;

    // The walk both booked modes share; `booked` adds the package or the
    // overnight line of the current day.
    void bookedSpan(const QString &head, const std::function<void(const Tariff &, bool oneDay, bool early)> &booked,
                    ShortForm severalDaysShort)
    {
        // Example: start Monday 20:00, deadline Tuesday 02:00, checkout Wednesday 10:00. Monday
        // gets the booked line as number 1, Tuesday the overtime from 02:00 to the day's end as
        // number 2, and Wednesday the overtime from midnight to 10:00 as number 3.
        for (qint64 i = 0; i <= days; ++i) {
            currentDay = i;
            ++number;
            const QString w = weekday(i);
            const std::optional<Tariff> t = tariffOf(w);
            if (!t) {
                addForGroup(noTariff(w), 0);
                continue;
            }
            if (days == 0) {
                const qint64 minutes = TimeCharge::elapsedMinutes(start, now);
                // Tested before the deadline, so a stay within the grace minutes costs nothing
                // even though a span was booked.
                if (minutes < t->graceMinutes) {
                    addForGroup(w + head + QStringLiteral("日內,未滿") + n(t->graceMinutes) + QStringLiteral("分,不計費"),
                                0);
                } else if (now < deadline) {
                    booked(*t, true, true);
                } else {
                    booked(*t, true, false);
                    // The overtime is a second line of the same day and needs its own number.
                    ++number;
                    overtime(w, *t, TimeCharge::elapsedMinutes(deadline, now), false, ShortForm::PerPerson);
                }
                continue;
            }
            if (now < deadline) {
                booked(*t, false, true);
                return;  // left before the deadline: nothing after
            }
            // Must come before the overtime step, which assumes that the day reaches past the
            // deadline.
            if (coveredDay(i)) {
                if (i == 0)
                    booked(*t, false, false);
                else
                    --number;  // charged once, with the start day
                continue;
            }
            if (i == 0) {  // the deadline lies within the start day
                booked(*t, false, false);
                ++number;
            }
            overtimeOfDay(i, w, *t, severalDaysShort);
        }
    }
};

}  // namespace

bool Tariff::minimumSpend() const
{
    // The text is compared as a number, so another spelling of zero that parses also selects the
    // minimum spend; text that does not parse means timed.
    const std::optional<Money> v = Money::parse(way);
    return v && v->isZero();
}

QStringList unsetPricesNeeded(const Tariff &t, const QString &mode)
{
    // The entries are the column names as they stand in Tariff::unset; a different spelling would
    // never match and the unset price would go unnoticed.
    QStringList needed;
    if (t.minimumSpend()) {
        needed << QStringLiteral("最低消費元");
        if (t.tier1Minutes > 0)
            needed << QStringLiteral("第1層加收");
        if (t.tier2Minutes > 0)
            needed << QStringLiteral("第2層加收");
    } else {
        needed << QStringLiteral("計時元");
    }
    // Matches packageLine, which does not use the package price when the package has no hours.
    if (mode == QStringLiteral("1") && t.packageHours > 0)
        needed << QStringLiteral("小時元");
    QStringList out;
    for (const QString &column : needed)
        if (t.unset.contains(column))
            out << column;
    return out;
}

// Trims the code first, while modeCode wants the exact name. An unknown code gives an empty name,
// which makes timeLines return no lines.
QString modeName(const QString &code)
{
    const QString c = code.trimmed();
    if (c == QStringLiteral("0"))
        return QStringLiteral("計時");
    if (c == QStringLiteral("1"))
        return QStringLiteral("包時");
    if (c == QStringLiteral("2"))
        return QStringLiteral("過夜");
    return {};
}

QString modeCode(const QString &name)
{
    if (name == QStringLiteral("計時"))
        return QStringLiteral("0");
    if (name == QStringLiteral("包時"))
        return QStringLiteral("1");
    if (name == QStringLiteral("過夜"))
        return QStringLiteral("2");
    return QStringLiteral("");
}

// A count of 0 turns every amount multiplied by the people into 0, but the overnight fee stays, as
// it belongs to the group.
qint64 peopleOf(const QString &stored) { return Money::leading(stored).roundedToWhole(); }

QString elapsedText(const QDateTime &start, const QDateTime &end)
{
    // 15265 seconds are 254 whole minutes and 4 whole hours, so the parts are 0 days, 4 hours, 254
    // % 60 = 14 minutes and 25 seconds.
    const qint64 s = start.secsTo(end);
    const qint64 totalMinutes = floorDiv(s, 60);
    const qint64 totalHours = floorDiv(totalMinutes, 60);
    return n(floorDiv(totalHours, 24)) + QStringLiteral("天") + n(totalHours % 24) + QStringLiteral("時")
        + n(totalMinutes % 60) + QStringLiteral("分") + n(s % 60) + QStringLiteral("秒");
}

// Compares dates only: from 23:50 to 00:10 is one day, though just 20 minutes pass.
qint64 daysCrossed(const QDateTime &start, const QDateTime &end) { return start.date().daysTo(end.date()); }

qint64 minimumSpendAmount(const Tariff &t, qint64 minutes)
{
    // Example: a minimum of 2 hours at 500, tier 2 of 60 minutes at 200, tier 1 of 30 minutes at
    // 120. For 220 minutes the excess is 100: one tier 2 unit, then one tier 1 unit from the
    // remaining 40, in all 820.
    const qint64 excess = minutes - t.minimumHours * 60;
    qint64 amount = t.minimumPrice.roundedToWhole();
    if (t.tier2Minutes == 0)
        return amount;  // no tier-2 interval: no remainder either
    amount = plus(amount, t.tier2Price, floorDiv(excess, t.tier2Minutes));
    if (t.tier1Minutes != 0)
        amount = plus(amount, t.tier1Price, floorDiv(excess % t.tier2Minutes, t.tier1Minutes));
    return amount;
}

qint64 timedAmount(const Tariff &t, qint64 minutes)
{
    if (t.unitMinutes <= 0)
        return 0;
    // Multiplying first keeps the fraction: 90 minutes at 150.00 per 60 are 90 × 15000 / 6000 =
    // 225. A unit just begun is not charged in full.
    return Money::divide(minutes * t.unitPrice.hundredths(), t.unitMinutes * 100);
}

// The rate is the share still paid: 225 at 90 is 202.5, which rounds to the even 202.
qint64 discounted(qint64 amount, qint64 rate) { return Money::divide(amount * rate, 100); }

QList<Line> timeLines(const Session &session, const QDateTime &now, const TariffOf &tariffOf,
                      const Overnight &overnight)
{
    Walk walk(now, tariffOf);
    walk.start = StoredDate::sessionTime(session.start);
    const QString mode = modeName(session.mode);
    // Checked before the day count, which needs a valid start.
    if (!walk.start.isValid() || mode.isEmpty())
        return {};
    walk.days = daysCrossed(walk.start, now);
    walk.people = peopleOf(session.people);
    walk.member = !session.card.isEmpty();
    walk.deadline = StoredDate::sessionTime(session.deadline);
    // A booked session without a deadline has no booked span: its stay is
    // priced as a timed one.
    if (mode == QStringLiteral("計時") || !walk.deadline.isValid()) {
        walk.timed();
    } else if (mode == QStringLiteral("包時")) {
        walk.bookedSpan(
            QStringLiteral(":包,"), [&walk](const Tariff &t, bool oneDay, bool early) { walk.packageLine(t, oneDay, early); },
            Walk::ShortForm::PerPerson);
    } else {
        // modeName yields three names, so only the overnight mode is left here. The lambda ignores
        // the tariff because the fee comes from the overnight row, yet bookedSpan still needs a
        // tariff for the day.
        walk.bookedSpan(
            QStringLiteral(":過,"),
            [&walk, &overnight](const Tariff &, bool oneDay, bool early) { walk.overnightLine(overnight, oneDay, early); },
            Walk::ShortForm::GroupTotal);
    }
    return walk.lines;
}

QString changeText(const QString &due, const QString &paid)
{
    const qint64 p = Money::leading(paid).roundedToWhole();
    // Nothing paid yet shows 0 rather than the full amount due. Otherwise the difference has no
    // sign: 850 due gives 150 for 1000 paid.
    if (p == 0)
        return QStringLiteral("0");
    return n(qAbs(Money::leading(due).roundedToWhole() - p));
}

}  // namespace BoothBill
