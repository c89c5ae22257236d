#pragma once
// The booth bill's time lines, without a database or a screen: a running
// session (as the booth row keeps it), the booth's tariff of each weekday and
// the moment of checkout turned into numbered lines, each with its text (kept
// with the bill and printed on the receipt, so its exact form is stored data)
// and its amount for the whole group.
//
// Three modes: 計時 prices every calendar day the stay touches under that
// day's tariff (one line a day); 包時 and 過夜 charge the booked span up to
// the deadline once (the package or the overnight fee, also when the group
// leaves early) and the overtime after it day by day. Amounts are whole 元,
// 64-bit; every rounding is Money::divide (half to even), the unit counts of
// the surcharge tiers are cut down.

#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace BoothBill {

// One 包廂計費設定 row: the booth's tariff of a weekday.
struct Tariff {
    QString way;              // 計費方式: "0" the minimum spend, anything else timed
    qint64 minimumHours = 0;  // 最低消費時
    Money minimumPrice;       // 最低消費元: one unit of the minimum spend
    qint64 tier1Minutes = 0;  // 第1層每超過分鐘
    Money tier1Price;         // 第1層加收
    qint64 tier2Minutes = 0;  // 第2層每超過分鐘
    Money tier2Price;         // 第2層加收
    qint64 unitMinutes = 0;   // 計時分鐘
    Money unitPrice;          // 計時元
    qint64 memberRate = 100;  // 會員折扣, a whole percentage
    qint64 graceMinutes = 0;  // 分內不計費
    qint64 packageHours = 0;  // 每包小時
    Money packagePrice;       // 小時元: the price of one package
    QStringList unset;        // the price columns of the row left null (an old row)
    bool minimumSpend() const;
};
// The prices of the row left null that a session of 方式 `mode` would be
// billed with, in the order the row lists them: the minimum spend's unit and
// each surcharge tier it has (an interval above 0), or 計時元; and 小時元 for
// a package. A price never set is never read as 0: the first one named here
// keeps the session from starting and its bill from being posted.
QStringList unsetPricesNeeded(const Tariff &t, const QString &mode);
// The tariff of a weekday letter (日, 一 .. 六), none when the booth has no row.
using TariffOf = std::function<std::optional<Tariff>(const QString &weekday)>;

// The overnight row of the people count (包廂過夜設定): 小時 and 費用, both 0
// when there is none.
struct Overnight {
    qint64 hours = 0;
    qint64 fee = 0;
};

// The running session as the booth row keeps it, every value as text.
struct Session {
    QString card;      // 卡號: a card makes the group a member group
    QString mode;      // 方式 "0" 計時, "1" 包時, "2" 過夜
    QString people;    // 人數
    QString start;     // 開始, "MM-dd-yyyy HH:mm:ss"
    QString deadline;  // 包時, "yyyy-MM-dd HH:mm:ss"; empty for 計時
};

// A line of the bill list: 編號, 消費項 (the people part included), 小計.
struct Line {
    qint64 number = 0;
    QString item;
    qint64 amount = 0;
    friend bool operator==(const Line &, const Line &) = default;
};

// ---- the frame ---------------------------------------------------------------

// 消費方式 of a 方式 code ("計時", "包時", "過夜"; empty for another code) and back.
QString modeName(const QString &code);
QString modeCode(const QString &name);
// The people count of the stored text: its leading number, to the nearest
// whole (0 when it has none).
qint64 peopleOf(const QString &stored);

// The time from start to end in days, hours (-23 to 23), minutes and seconds,
// each part keeping the sign of the whole; "0天4時14分25秒".
QString elapsedText(const QDateTime &start, const QDateTime &end);
// The midnights between the two days (negative when the end lies on an earlier day).
qint64 daysCrossed(const QDateTime &start, const QDateTime &end);

// ---- the blocks the modes share ------------------------------------------------

// The minimum-spend charge of m minutes past the minimum: one unit of
// 最低消費元 plus, for the minutes beyond the minimum, 第2層加收 for every
// whole 第2層每超過分鐘 and 第1層加收 for every whole 第1層每超過分鐘 of the
// rest (an interval of 0 counts no unit). Also for fewer minutes than the
// minimum (a whole day under a minimum above 24 hours).
qint64 minimumSpendAmount(const Tariff &t, qint64 minutes);
// The timed charge: minutes / 計時分鐘 × 計時元, in proportion (0 without an interval).
qint64 timedAmount(const Tariff &t, qint64 minutes);
// A member group's amount: amount × 會員折扣 / 100.
qint64 discounted(qint64 amount, qint64 rate);

// ---- the bill -------------------------------------------------------------------

// The time lines of the session closed at `now`, numbered from 1: none for a
// 方式 of no mode or a start that reads as no time, or an end on an earlier
// day than the start.
QList<Line> timeLines(const Session &session, const QDateTime &now, const TariffOf &tariffOf,
                      const Overnight &overnight);

// 找零 for 應收 and 實收 as typed: |due - paid| of their leading numbers to
// the nearest whole, "0" when paid reads 0.
QString changeText(const QString &due, const QString &paid);

}  // namespace BoothBill
