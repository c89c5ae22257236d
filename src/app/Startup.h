#pragma once
// The steps of the start-up, in the order the main window runs them (see
// TamrelMDI::load), each callable on its own by tests.

#include "db/StationClaim.h"

#include <QDate>
#include <QString>

struct StationSettings;

// Opens this station's shop database from database.ini and SERVER.INI's
// NETIP/NETDB, creating or upgrading the schema. A new SQLite shop database is
// created on first start in the database folder (io/DatabaseFolder), where an
// earlier build's files are moved from the shop folder first.
bool openShopDatabase(const QString &netIp, const QString &netDb, QString *error);

namespace Startup {

inline const QString kServerIni = QStringLiteral("SERVER.INI");

// Reads SERVER.INI's [SQLIP] into ServerSettings; a missing file is first
// written with NETIP 127.0.0.1, NETDB TAMREL, CASHID 01, SQLBK N.
void readServerSettings();

// DBIP is rewritten at every start with the address found for the maker's
// host (empty when there is none).
void writeDbIp(const QString &address);

// Sets ServerSettings.StationSuffix from CASHID; refuses any other station
// number with its message (the program then ends).
bool checkStation();

// Holds this station's number (CASHID) against every other station of the
// shop database for the whole run: on a shop server the number's claim row
// with this PC's identity and a heartbeat (db/StationClaim: this PC's own
// earlier run, or a PC silent for StationClaim::kSilenceSeconds, is taken
// over), on SQLite a lock file beside the database file. False, with the
// words for the owner in refusal, when another running station holds the
// number (the program then ends). pc: who this PC is (tests name others).
bool claimStationNumber(QString *refusal, const StationClaim::Pc &pc = StationClaim::thisPc(),
                        int silenceSeconds = StationClaim::kSilenceSeconds);
// Empties this station's row of 櫃台登入 (the member signed in at its
// counter), never another station's: at a logout and at the end of the run.
// False when this run holds no number, or the row could not be emptied.
bool clearOwnSignIn();
// Lets the number go (the end of the run; tests), clearing the station's
// sign-in row first.
void releaseStationNumber();
// The refusal of a number another station of this PC holds (SQLite's lock file).
QString stationNumberTakenText(const QString &cashId);

// Resolves the maker's host into DBIP; an unresolvable host is announced and
// start-up goes on with an empty address. No host configured: nothing asked.
void resolveMakerHost(const StationSettings &station);

// Whether the shop database server answers: for PostgreSQL a TCP connect to
// its port with a time-out; the embedded SQLite database needs no check. A
// server that does not answer is announced (the program then ends).
bool checkDatabaseHost(int timeoutMs = 3000);

// The newest 外租內閱.日期 when it lies after today (a wrong clock now or
// earlier); an invalid date otherwise.
QDate futureRentalDate();
// The warning shown before the future-dated rentals window.
QString futureRentalWarning(const QDate &stored);

// Starts the configured backup command when SQLBK is "Y" (never a program
// found in a folder) in the database's folder (the shop folder for
// PostgreSQL); false when there was one to start and it did not start.
bool startBackup(const StationSettings &station);

}  // namespace Startup
