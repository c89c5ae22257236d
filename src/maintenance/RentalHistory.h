#pragma once
// Moving settled rentals out of 外租內閱 into 外租內閱歷史: lines whose book is
// back or taken back (租況 "已還" or "已退") and whose rebate needs nothing more
// (回饋 "Y" with a 生效日期, or 回饋 "N" without one). The exit, the login
// window's 轉歷史記錄 and the maintenance tools use the one routine.
//
// One transaction claims the settled lines and takes their row ids (locking
// them on a database server), then copies and deletes exactly those ids. Lines
// other stations settle or add meanwhile stay for the next move, so their
// work never makes the move start over; no line is lost or copied twice, also
// when two stations move at the same moment.

#include "db/PostingResult.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

namespace RentalHistory {

// The settled condition, as the counts and the move use it; a partial index
// of 外租內閱 holds the lines it admits.
QString settledCondition();
// The move's claim: the settled lines' row ids in order (without the lock).
QString settledLinesQuery();
// The columns of the partial index that answers the claim by itself.
QStringList settledIndexColumns();

struct Counts {
    qint64 liveSettled = 0;   // 外租內閱 settled
    qint64 liveOut = 0;       // 外租內閱 租況 已租
    qint64 historyBack = 0;   // 外租內閱歷史 已還 or 已退
    qint64 historyOut = 0;    // 外租內閱歷史 已租
    QString error;            // why a count could not be read (that count is -1)
};
Counts counts();
// The settled lines of 外租內閱; -1 with the reason when they cannot be counted.
qint64 settledCount(QString *error = nullptr);

// count: the lines moved.
PostingResult moveSettledRentalsToHistory();

// Test seam: called inside the move once the settled lines are read
// ("found"), once their row ids are taken ("claim") and after each copy
// ("copy"), so a test can act as another station in between.
void setStepHook(std::function<void(const QString &step)> hook);

// Minutes of a duration as the move reports them: two decimals, a half to the
// even digit, without trailing zeros (45 s "0.75", 120 s "2").
QString minutesText(qint64 milliseconds);

}  // namespace RentalHistory
