#pragma once
// The day member desk's six book lists of a member (out, returned, overdue,
// reserved, rebate lines, spend discounts), the search within them, and what
// a selected rental line proposes for a renewal. Reading writes nothing: the
// day counts a line never recorded are computed and shown, not stored.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace MemberBookLists {

enum Kind { Rented = 0, Returned = 1, Overdue = 2, Reserved = 3, Rebates = 4, Discounts = 5 };

// A rental line as the desk addresses it: the table that holds it and its row id.
struct LineRef {
    QString table;   // 外租內閱 or 外租內閱歷史; empty: not a rental line
    qint64 rid = -1;
    bool isValid() const { return !table.isEmpty() && rid >= 0; }
};

struct List {
    QString caption;
    QStringList headers;           // from grid column 1
    QList<QStringList> rows;       // cells as shown (marks applied, amounts as text)
    QList<LineRef> lines;          // by row, for the rental lists
    QString error;
};

QString caption(int kind);
List load(int kind, const QString &card, const QDate &today);
// The search of the desk: name begins with the text, or code begins with it
// (the returned list: the whole code). Reservations ignore the text. The
// rebate and spend-discount lists have no search: they keep their rows.
bool searchable(int kind);
// The typed text without apostrophes; blank: nothing to search.
QString searchText(const QString &typed);
List search(int kind, const QString &card, const QString &text, const QDate &today);

// 新書 as shown: "舊", "新", "次"; anything else as stored.
QString newBookMark(const QString &stored);

// The overdue fee of a line: days x fee per day, no more than the cap's days
// (0 or NULL: no cap); never negative.
Money overdueFee(qint64 days, Money feePerDay, qint64 capDays);

// What a renewal overwrites of a line, as the desk read it: 限還日期, and
// 租書時間 and 備註, which every renewal rewrites even when it moves the due
// date by no day.
struct LineShown {
    QDate due;
    QString time, remark;
};

// What a selected line of the rented list proposes for a renewal.
struct Proposal {
    bool ok = false;          // the line was read and its dates are dates
    bool overdue = false;     // today is after its due date
    Money rent;               // 租金
    qint64 dueDays = 0;       // 限還 as recorded, else the days from 日期 to 限還日期
    qint64 boxDays = 0;       // 限箱 as recorded, else the days from 日期 to 限還書箱
    LineShown shown;          // the line as read: a renewal lands only while it still holds it
    QDate newDue, newBox;     // from the due dates (overdue: from today) plus the days
    Money fee;                // the overdue fee to date
    QString error;
};
Proposal propose(const LineRef &line, const QDate &today);
// The pure rule behind propose(): recordedDue <= 0 means not recorded.
Proposal proposeFrom(const QDate &rented, const QDate &due, const QDate &box, qint64 recordedDue, qint64 recordedBox,
                     Money rent, Money feePerDay, qint64 capDays, const QDate &today);

}  // namespace MemberBookLists
