#pragma once
// The start-of-day work of the main menu's load that needs no screen: the
// clean-up statements, the crediting of matured rebates and the reset of the
// reservation notices. The overdue run lives in frame/OverdueRun.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace StartOfDay {

// One clean-up statement: rows no rental can use are removed and null
// columns get the defaults the windows rely on.
struct Cleanup {
    QString table;
    QString sql;
    QVariantList params;
};

// Every clean-up statement, in the order they run (dates for today).
QList<Cleanup> cleanupStatements(const QDate &today);

// Runs them in order in one transaction; a failed statement is undone alone
// and does not stop the others. Returns "table: error" for each that failed.
QStringList runCleanups(const QDate &today);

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

// Reservations marked for notice (次數 1) go back to 0; nothing else changes.
bool ResetBookingNotices();

}  // namespace StartOfDay
