#pragma once
// 資料庫管理: the shop's tables with their record counts, the emptying of
// chosen tables, and the forced returns that close open rentals without the
// counter's return processing (no fee, no stock, no reservation, no log).
// The window forwards and shows; every answer is a PostingResult.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace DatabaseAdmin {

// ---- The table list ------------------------------------------------------

struct Entry {
    int number = 0;          // 1 to 47, its place in the list
    QString label;           // shown under 資料表名稱
    QString table;           // the table counted and emptied
    QString condition;       // an optional condition on 租況 (entries 32, 33, 45, 46)
    QStringList alsoEmptied; // entry 47: the booth's detail and order tables
};
const QList<Entry> &entries();
const Entry *entry(int number);

// The statements that empty an entry, in the order they run.
QStringList clearStatements(const Entry &e);

// -1: the count could not be read (a table the database does not have).
struct Counts {
    QList<qint64> counts;  // one per entry, in list order
    QString firstError;
};
Counts countAll();

// The question asked before emptying: each chosen entry with its count.
QString clearQuestion(const QList<int> &numbers, const QList<qint64> &counts);

// The registered days (交班統計) whose 營收金額 emptying the chosen entries
// would move: the days of the rows of the chosen tables the takings read.
// nullopt, with the error, when they could not be read; the question then
// names them (CashRegister::registeredDaysWarning).
std::optional<QList<QDate>> registeredDaysMoved(const QList<int> &numbers, QString *error = nullptr);

// Empties the chosen entries in one transaction: all of them or none. A
// table the database does not have has nothing to empty and is passed over.
// count: the rows deleted.
PostingResult clearEntries(const QList<int> &numbers);

// ---- Forced returns ------------------------------------------------------

// Open rentals of 外租內閱 due on or before the day (rows without a due date are not counted).
qint64 countOverdue(const QDate &day, QString *error = nullptr);

QString reasonNote(const QString &staffName, const QString &reason);
QString undatedNote(const QString &staffName);

// The overdue return: refused without a reason (apostrophes removed first).
// count: the lines closed.
PostingResult returnOverdue(const QDate &day, const QString &reason, const QString &staffName);

// The member named by a card: the summary the questions show, empty when
// no member has that card.
struct MemberLookup {
    QString summary;  // "卡號:... 姓名:... 已租書全部歸還!"
    QString error;    // the look-up itself failed
};
MemberLookup lookUpMember(const QString &card);
QString missingCardOrReason();  // "必須輸入卡號和原因!!"
QString cardNotFound(const QString &card);

// One member's open rentals, in 外租內閱 and in 外租內閱歷史, in one
// transaction. Refused without card or reason, or for a card no member has.
// count: the lines closed in both tables.
PostingResult returnMember(const QString &card, const QString &reason, const QString &staffName);

// Every open rental of 外租內閱 without a due date. count: the lines closed.
PostingResult returnUndated(const QString &staffName);

}  // namespace DatabaseAdmin
