#pragma once
// The start-of-day work of the main menu's load that needs no screen: the
// clean-up statements and the reset of the reservation notices. The crediting
// of matured rebates is members/RebateCrediting; the overdue run lives in
// app/OverdueRun.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class BackgroundJob;

namespace StartOfDay {

// A line the start of day leaves in the menu's activity log (colours as
// Frm_menu::WriteLviewMsg: 1 cyan, 2 light cyan, 255 red).
struct LogLine {
    QString text;
    int colour = 0;
    bool operator==(const LogLine &) const = default;
};

// The whole start of day in order: the clean-ups, the booth rows, every
// matured rebate and the overdue run, each step's counts and failures as the
// log's lines. It may run long on a large shop, so the login runs it as a
// job (job: its progress, one step of four at a time; it does not stop).
QList<LogLine> runDay(const QDate &today, const QString &staffName, BackgroundJob *job = nullptr);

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

// Reservations marked for notice (次數 1) go back to 0; nothing else changes.
bool ResetBookingNotices();

}  // namespace StartOfDay
