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

// Reservations marked for notice (次數 1) go back to 0; nothing else changes.
bool ResetBookingNotices();

}  // namespace StartOfDay
