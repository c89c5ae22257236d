#pragma once
// A station number (CASHID) held by one PC at a time on a shop server, and
// given to the PC that should have it when the one that held it is gone.
//
// The claim is a row of 機台使用 per number: the PC that holds it (its machine
// id and host name), the run that holds it (the application name of the
// run's connections, DbConfig::applicationName) and a heartbeat in the
// server's seconds, written every kBeatSeconds by a thread of its own on a
// connection of its own, so a run whose screen is busy still beats and a run
// that is frozen, killed or cut off does not. A start takes the number when
// the row is free, when it was this same PC's (its last run is over: one copy
// runs per shop folder), or when the holder has been silent for the stated
// silence; it then ends the sessions the earlier run left on the server (its
// transactions roll back, its row locks go). Otherwise it is refused,
// naming the PC that holds it and how long to wait.
//
// A run that lost its number (another PC took it over while this one was
// frozen or cut off) finds out at its next heartbeat or reconnect, whichever
// comes first, and writes nothing from then on: every posting and statement
// of ShopDb fails with lostText(). A reconnect that finds the row still its
// own goes on, since nobody took the number meanwhile.

#include <QString>

struct DbConfig;
class QSqlDatabase;

namespace StationClaim {

constexpr int kBeatSeconds = 5;
// How long a holder may be silent before another PC takes its number over:
// six heartbeats, so a run is never taken over for one late beat.
constexpr int kSilenceSeconds = 30;

// Who this PC is: its machine id (the system's, else the host name) and the
// host name the refusal names.
struct Pc {
    QString id;
    QString name;
};
Pc thisPc();

// A run's name for its connections to the server (a fresh one per process).
QString newRunName();

struct Claim {
    enum Kind { Taken, HeldElsewhere, Failed } kind = Failed;
    QString holder;        // the PC that holds the number (HeldElsewhere)
    qint64 silentFor = 0;  // seconds since its last heartbeat
    int waitSeconds = 0;   // until it may be taken over
    QString error;         // Failed
};

// Takes the number cashId for the run of the shop connection on this thread
// (shopDb().config().applicationName), and starts its heartbeat.
// The heartbeat beats several times within the silence (every kBeatSeconds
// at the program's silence).
Claim take(const QString &cashId, const Pc &pc = thisPc(), int silenceSeconds = kSilenceSeconds);
// Stops the heartbeat (joined) and frees the row, so the next start is not
// kept waiting; the run of the shop connection on this thread.
void release();

// Why the heartbeat of the number the run holds could not connect, the
// server refusing it (ShopDb::refusal's sentence): empty while it beats, or
// merely can not reach a server that is away or down.
QString beatRefused(const QString &runName);

// Whether the run named runName lost its number, and the words for it.
bool lost(const QString &runName);
QString lostText(const QString &runName);
// On a new connection of a run that holds a number: whether the row is still
// its own (a heartbeat written on it); marks the number lost when not.
void confirmOn(const QSqlDatabase &db, const QString &runName);
// The same on a connection of its own, made and closed here: a run whose
// session the server ended (a takeover ends the sessions of the number's
// earlier run) finds out at once whether its number went, so the failure
// says so rather than inviting a retry that can never land. Waits on the
// network: not for the screen's thread. Whether the number is lost.
bool lostNow(const QString &runName);

// The refusal of a start while another PC holds the number.
QString heldElsewhereText(const QString &cashId, const Claim &claim);

}  // namespace StationClaim
