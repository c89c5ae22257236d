#pragma once
// Query Tools: the one place where a typed statement runs on the shop
// database, behind the developer login. A single SELECT runs without a
// question, and so cannot write data: it is prepared as one statement (a
// text holding a second is refused by the database, whatever quote or
// comment hides it) inside a read-only transaction that is rolled back after
// reading. Any other statement runs only after a question naming it. Each
// statement is one transaction: a failure rolls it back and is logged.
//
// The window runs a statement as a job (db/BackgroundJob), so on a
// connection of its own that closes when the run ends: whatever the
// statement took for its session (an advisory lock, a setting, a temporary
// table) ends with it, and 停止 cuts the statement short, one that writes
// too (rolled back whole; ShopDb::cancelCutsWrites). Run on the station's
// own connection (off the screen's thread) the read-only run releases the
// same after it (Dialect::ReadOnly). An asked statement that cannot write
// (on SQLite, as the compiled statement says) runs in a reader's
// transaction, so it holds no other station's postings. Rows are read
// front to back, every value cut to what a cell shows; the first kShownRows
// (within kShownBytes) are kept for the grid, the rest only counted.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BackgroundJob;

namespace QueryTool {

// One SELECT (one statement; a closing ";" allowed), nothing else.
bool isSingleSelect(const QString &sql);
// Asked before a statement that is not a single SELECT.
QString question(const QString &sql);

// The most rows the grid holds; the others are counted, not kept.
constexpr qint64 kShownRows = 1000;
// The most the kept rows may take (their values' text): past it the rows
// are counted, not kept, however few the grid holds.
constexpr qint64 kShownBytes = 64 * 1024 * 1024;
// The most characters a cell shows. A value is cut as it is read, to one
// character more (bytes for binary), so no value is ever held whole: on
// SQLite as its text is read, on PostgreSQL by the server where the
// statement can be wrapped (Dialect::prepareOne).
constexpr qsizetype kCellCharacters = 2000;

struct Run {
    bool ok = false;
    bool hasRows = false;   // a result to show in the grid
    QStringList columns;    // the result's column names
    QList<QVariantList> rows;  // its first kShownRows rows
    qint64 count = 0;       // rows read, or rows changed by a statement without rows
    qint64 leftOut = 0;     // rows read but not kept for the grid
    QString logLine;        // the log entry, without its line break
};
// The text as the window runs it: readOnlyRun for a single SELECT, else
// askedRun (the window has asked first). job: the run's job, told of the
// rows read and asked between them whether to stop (a stopped run ends in
// the error entry, and a statement with the question is then not committed).
Run run(const QString &sql, BackgroundJob *job = nullptr);
// One prepared statement in a read-only transaction, never committed.
Run readOnlyRun(const QString &sql, BackgroundJob *job = nullptr);
// The text as typed, committed when it succeeds.
Run askedRun(const QString &sql, BackgroundJob *job = nullptr);

QString countEntry(qint64 rows);    // "執行取得:N 筆"
// Appended to the count entry when rows were left out of the grid.
QString leftOutNote(qint64 shown, qint64 leftOut);
QString changedEntry(qint64 rows);  // "執行完成:異動 N 筆"
QString errorEntry(const QString &error);

}  // namespace QueryTool
