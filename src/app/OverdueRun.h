#pragma once
// The overdue run of the start of day: automatic renewal of overdue points
// rentals and the suspension of members whose rentals are long overdue.
//
// For every member with an open rental ("已租", in 外租內閱 or 外租內閱歷史)
// due before today, each member all or nothing (the members are committed in
// batches, a batch's changes written together, or member by member with a
// savepoint each when that cannot be done):
//  1. Renewal, for a 點數 member with a 點數會員 row: each open 外租 line with
//     續租 1 that is overdue and has had fewer automatic renewals than its 次數
//     is renewed when the member's points cover its rent. The points go down
//     by the rent to the hundredth, the line is due again today + the days it was first lent
//     (at least one; the book-box date likewise), and one 續租記錄 row with
//     備註 "自動續租" records it. With too few points the line is left as it is.
//  2. Suspension, for a member with 租權 1 who is not suspended yet: when an
//     open line is still overdue by more than its 停租 days (停租 above 0),
//     客戶資料.租況 becomes "停租" and one 停租記錄 row names the line with the
//     earliest due date. 租權 2 is never suspended, nor any other 租權.
// A renewed line is no longer overdue and a suspended member is skipped, so a
// second run on the same day changes nothing.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

namespace OverdueRun {

struct Result {
    int renewed = 0;           // rental lines renewed
    int shortOfPoints = 0;     // lines that were due a renewal the points did not cover
    int suspended = 0;         // members suspended
    QStringList errors;        // "card: reason" of each member whose changes were rolled back
};

// membersPerCommit: how many members one commit carries.
constexpr int kMembersPerCommit = 200;
Result run(const QDate &today, const QString &staffName, int membersPerCommit = kMembersPerCommit);

// Test seam: called after each member; false stops the run there without
// committing the open batch, as a program killed at that moment would.
void setMemberHook(std::function<bool(const QString &card)> hook);

// Test seam: false writes each member by itself, the way a batch goes when
// its changes cannot be written together; the results must be the same.
void setWholeBatches(bool on);

// How many days a rental line was first lent: its recorded count 限還 when
// above 0, otherwise the days from 日期 to 限還日期.
int daysFirstLent(const QVariant &recorded, const QDate &rentedOn, const QDate &due);

// The query of the cards with an open rental in one rental table due before a
// day (bound: 租況 "已租", the day, the day again) that the run will renew or
// that will suspend its member. It runs at every login, so it must find the
// lines through the index on 限還日期, never by reading the whole table.
QString overdueCardsQuery(const QString &table);

}  // namespace OverdueRun
