#pragma once
// The crediting of matured rebates to the members' 回饋金: the start of day
// credits every card, the counter and the day member desk one member's.

#include <QDate>
#include <QString>
#include <QStringList>

namespace RebateCrediting {

// The matured rebates credited by BalkWriteFeed.
struct FeedResult {
    qint64 credited = 0;   // rental lines paid out by this run
    QStringList errors;
};

// Credits each matured rebate exactly once: every 外租內閱 line with 回饋 "N"
// and a 生效日期 not after today (mode "Y": every card; otherwise only that
// card, and an empty card credits nothing) adds its 回饋金 to the member's
// 客戶資料.回饋金 and gets 回饋 "Y". Marking and crediting one line is all or
// nothing (a savepoint; the run commits once), and the mark only takes a line still at "N" with the amount
// and day as read, so a line that a second station credits at the same
// moment is paid once, and a return rebate added to it meanwhile is not
// marked paid with the old amount. 租況 is not looked at.
// Its query of the lines due: 回饋, the day, and (one card) 卡號 bound in that order.
QString maturedRebatesQuery(bool allCards);
FeedResult BalkWriteFeed(const QString &mode, const QString &card, const QDate &today);

}  // namespace RebateCrediting
