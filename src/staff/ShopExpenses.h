#pragma once
// The shop expense journal 店內支出記錄: what the shop pays out, one entry per
// expense, listed by day and totalled per day. Entries are added at the
// present moment and changed by row id (another station's entry of the same
// day never shifts a change onto another entry); a change keeps who made it.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace ShopExpenses {

// Invalid: no item; BadAmount: 金額 not an amount of 0 to the money range
// with at most two decimals (the refusal names the box).
enum Refusal { Invalid = 1, NotPicked, Gone, Registered, BadAmount };

struct Entry {
    qint64 rowId = -1;
    QString staff;   // 員工
    QDateTime at;    // 日期
    QString item;    // 項目
    std::optional<Money> amount;  // 金額; none when null
    QString notes;   // 內容
};

struct DayTotal {
    QDate day;
    Money total;
};

// The first and last day of the month of a day.
struct Range {
    QDate first;
    QDate last;
};
Range monthRange(const QDate &day);

// The day's entries, newest first; nullopt when the query failed.
std::optional<QList<Entry>> dayEntries(const QDate &day, QString *error = nullptr);
Money total(const QList<Entry> &entries);
// One total per day with entries from first to last (both included), newest day first.
std::optional<QList<DayTotal>> dailyTotals(const QDate &first, const QDate &last, QString *error = nullptr);
Money total(const QList<DayTotal> &days);

// "單日支出：12.5元" style amounts: plain numbers.
QString amountText(const Money &m);

// Adds an entry by staff at the present moment, from the boxes' texts.
PostingResult add(const QString &staff, const QString &item, const QString &amount, const QString &notes);
// Changes the picked entry's item, amount and notes; who added it and when stay.
PostingResult change(qint64 rowId, const QString &staff, const QString &item, const QString &amount,
                     const QString &notes);

}  // namespace ShopExpenses
