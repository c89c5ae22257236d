#pragma once
// Query Tools: the one place where a typed statement runs on the shop
// database, behind the developer login. A single SELECT runs without a
// question, and so cannot write data: it is prepared as one statement (a
// text holding a second is refused by the database, whatever quote or
// comment hides it) inside a read-only transaction that is rolled back after
// reading. Any other statement runs only after a question naming it. Each
// statement is one transaction: a failure rolls it back and is logged.

#include "db/Recordset.h"

#include <QString>

namespace QueryTool {

// One SELECT (one statement; a closing ";" allowed), nothing else.
bool isSingleSelect(const QString &sql);
// Asked before a statement that is not a single SELECT.
QString question(const QString &sql);

struct Run {
    bool ok = false;
    bool hasRows = false;   // a result to show in the grid
    Recordset result;
    qint64 count = 0;       // rows read, or rows changed by a statement without rows
    QString logLine;        // the log entry, without its line break
};
// The text as the window runs it: readOnlyRun for a single SELECT, else
// askedRun (the window has asked first).
Run run(const QString &sql);
// One prepared statement in a read-only transaction, never committed.
Run readOnlyRun(const QString &sql);
// The text as typed, committed when it succeeds.
Run askedRun(const QString &sql);

QString countEntry(qint64 rows);    // "執行取得:N 筆"
QString changedEntry(qint64 rows);  // "執行完成:異動 N 筆"
QString errorEntry(const QString &error);

}  // namespace QueryTool
