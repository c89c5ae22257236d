#pragma once
// The version of the shop database's layout, kept in the database itself
// (table 資料庫版本, one row), and the numbered steps that bring a database
// made by an earlier build up to this build's version. ShopDb::ensureSchema
// runs them before it creates what is missing; a new database starts at the
// latest version. Each step runs in one transaction with the raise of the
// version number, so a failed step leaves the database as it was.
//
// A step changes what ensureSchema cannot: the type of an existing column,
// data that must be converted. Adding tables, columns and indexes needs no
// step. A new step gets the next number and is appended to steps().

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ShopDb;

namespace SchemaUpgrades {

struct Step {
    int version = 0;   // the version the database has after this step
    QString what;      // for the report of a failure
    std::function<bool(ShopDb &, QString *error)> upgrade;
};

// Every step, in version order.
const QList<Step> &steps();
int latestVersion();

// The version stored in the database: 0 for a database of the shop's tables
// that has none yet (made before versions were kept), -1 when it could not be
// read; *fresh is set for a database without any of the shop's tables.
int storedVersion(ShopDb &db, bool *fresh, QString *error);

// Brings the database to the last of these steps' versions; a new database is
// only marked with it. A failure names the step and its reason; the steps
// before it stay done. A database of a later version than the last step is
// refused and left as it is.
bool upgrade(ShopDb &db, QString *error);
bool upgrade(ShopDb &db, const QList<Step> &steps, QString *error);

// Step 1: the money, fee, rent, rebate, discount and points columns that
// held numbers with decimals (REAL) become whole hundredths.
bool moneyInHundredths(ShopDb &db, QString *error);
// The columns step 1 converts, by table (per-station tables once per station).
QList<QPair<QString, QStringList>> moneyColumnsOfVersion0();

// Step 2: the volumes and list prices of books and their stock-in and return
// records (集數, 定價), and the volumes the rental lines, carts, return
// staging and bookings copy from them, stored as whole numbers, become whole
// hundredths so "2.5" and "99.5" keep their fractions.
bool volumesAndPricesInHundredths(ShopDb &db, QString *error);
// The columns step 2 converts, by table.
QList<QPair<QString, QStringList>> wholeColumnsOfVersion1();

// Step 3: a name keeps at most one open clock record (the newest), and the
// amounts of the shop expense journal, kept in whole 元, become hundredths.
bool staffClockAndExpenses(ShopDb &db, QString *error);

// Step 4: the member balances a rent or a fee is taken from (points, deposit,
// rebate money, arrears, the spend total) and the logs of their changes, kept
// in whole units, become hundredths, so a 7.5-point rent takes 7.5 points.
bool balancesInHundredths(ShopDb &db, QString *error);
// The columns step 4 converts, by table.
QList<QPair<QString, QStringList>> wholeColumnsOfVersion3();

// Step 5: the start and end of the timed readings (計時動作, 計時記錄) are
// date-times (month-day-year texts and a record's time of day rewritten),
// and the record's token and minutes (牌號, 時分) whole numbers.
bool timedReadingTimes(ShopDb &db, QString *error);

// Step 6: the deposits of pre-orders are dated rows of their own
// (預購訂金記錄); the deposit of every order still open becomes one row
// dated and staffed as the order, so each day keeps the takings (and the
// shift report's pre-order lines) it had.
bool preOrderDeposits(ShopDb &db, QString *error);

// Step 7: what a temporary return takes off the takings is a dated row of its
// own (臨時退書記錄) and a line taken back keeps counting on its rental day;
// every line taken back before gets one row dated and staffed as the line,
// so each day keeps the takings it had.
bool temporaryReturns(ShopDb &db, QString *error);

// Step 8: the station scratch tables (the carts, the cumulative due dates,
// the return snapshots) that PostgreSQL kept UNLOGGED, and so emptied in its
// recovery from a crash, become logged tables: a cart on a station's screen
// is still there after the server comes back.
bool scratchTablesKept(ShopDb &db, QString *error);

}  // namespace SchemaUpgrades
