#pragma once
// The station's link to the shop server, kept off the screen's thread: two
// connections of its own on two threads of their own, a third thread that
// cuts what the network holds while the server is away, and a fourth that
// asks whether the server's PC takes a connection before the screen's
// thread reconnects (answersQuickly).
//
// - A watch asks the server a trivial question every second. A question left
//   unanswered for the silence bound of the config it was started with
//   (NetworkBounds::silenceMs, 4 s by default: a pulled cable, a link that
//   stopped forwarding) marks the server away until an answer comes again;
//   while it is away no statement and no reconnect of the station waits on
//   the network (they fail at once with awayText(), ShopDb's gate), so the
//   screen keeps painting and answering; what another connection of the
//   station already had out on the network then (a statement, rows, a
//   commit) is cut, so its wait ends too. A refusal that comes quickly (the server stopped or starting, a
//   login refused) marks nothing: statements find those themselves, at once.
// - A worker runs the screen's timed queries (ask: the reservation poll, the
//   reading alert) and a posting the screen waits for (run), so a query held
//   by the network holds neither the clock nor the keys.
//
// Nothing runs there until start() (the program, once the station's
// connection is open and its number claimed); before that, and in a program
// that never starts it, ask and run do their work at once on the caller's
// connection, as before.

#include "db/ShopDb.h"

#include <QObject>
#include <QString>
#include <functional>

namespace StationLink {

// How often the watch asks. How long its question may go unanswered before
// the server counts as away is the config's (NetworkBounds::silenceMs).
constexpr int kWatchEveryMs = 1000;
// Whether the screen's thread may reconnect (answersQuickly): the server's
// PC heard within kHeardFreshMs (about two of the watch's questions), by the
// watch's answer or by the prober, a thread of the link that, while the
// screen's thread wants to know and nothing fresh was heard, asks for a
// plain TCP connection every kReachEveryMs, until kReachWantedMs after it
// was last wanted. A question (the watch's, the prober's) counts as
// unanswered after kReachMs, and twice the time the watch's last answer took
// on a slower link, at most kReachMostMs (a shop's network answers in a
// millisecond).
constexpr int kReachMs = 60;
constexpr int kReachMostMs = 500;
constexpr int kReachEveryMs = 250;
constexpr int kReachWantedMs = 30000;
constexpr int kHeardFreshMs = 2 * kWatchEveryMs;
// How often, while the server is away, the station's connections are looked
// at for work still out on the network, which is then cut (ShopDb::cutHeldStatements).
constexpr int kCutEveryMs = 250;
// How long after a cut the watch has found the server away and the work then
// out on the network is cut, at most: the watch's next question goes up to
// kWatchEveryMs after the cut, is left unanswered for the silence bound, and
// the cutter looks every kCutEveryMs (5.25 s with the shop's bounds). A
// connection's own time-out must come later (NetworkBounds::ownTimeoutAfterCutMs),
// or it fails the work first as a connection lost.
int findsACutWithinMs(const NetworkBounds &bounds);

// The caller's connection (the station's), when open to the server config
// names, counts as the server's PC heard at its address just now.
void start(const DbConfig &config);
// Joins both threads and closes their connections (the end of a run).
void stop();
bool running();

// The server stopped answering on the network: what the screen tells the
// clerk (one sentence, the detail after it), or empty while it answers.
bool away();
QString awayText();
// The detail line's words of it (empty while the server answers).
QString awayDetail();
// Whether a statement or reconnect on this thread may go to the server now:
// false while the server is away, except for the watch's own question.
bool mayReachServer();

// Why one of the station's own connections (the watch's, the worker's, the
// number's heartbeat's: db/StationClaim) is refused by the server (a role's
// connection limit, a login, a pg_hba.conf line): the sentence the station
// tells, and why it writes nothing while it lasts (ShopDb refuses every
// write with it; a station without its heartbeat could have its number taken
// over unseen, one without its watch or worker would wait on the network on
// the screen's thread). Empty while each is open, or merely can not reach a
// server that is away or down (statements find that themselves).
QString refusedText();

// Whether this thread must never wait on the network: the screen's, once the
// link runs (the link's own threads, jobs and tools may).
bool mustNotWait();
// Asked before a lost connection is opened again, or its cause asked, on a
// thread that must not wait: whether the link heard the server's PC within
// the last kHeardFreshMs (the station's connection open at start(), the
// watch's answer, or the prober finding it take or refuse a TCP
// connection), with no probe since that heard nothing, no question of the
// watch unanswered (its first, the connection, after kReachMostMs) and the
// server not away; *address is
// then the numeric address it was heard at, which the reconnect gives libpq
// beside the name, so nothing is looked up on that thread either. Without
// it the answer is false at once (the statement fails with the network's
// sentence, as while the server is away) and the prober is woken, so the
// next statement after its answer reconnects: a connection a pulled cable
// or a stopped link would hold for the connection's time-out is so not tried
// there. One tried in the second before the watch finds a cable pulled after
// its last answer waits at most NetworkBounds::kMustNotWaitConnectSeconds
// (ShopDb::connect). True on any other thread, for a server not reached over the
// network, and without start() (*address left as it is: libpq looks the
// name up itself). A deliberate open (ShopDb::open) does not ask.
bool answersQuickly(const DbConfig &config, QString *address);
// How many answers the watch has had since start() (a test waits for one
// after what it did to the server).
qint64 watchAnswers();

// What a query hands back to run on the asker's thread (may be empty: nothing to do).
using Answer = std::function<void()>;
// Runs query on the worker and its answer on context's thread (dropped when
// context is gone by then), never inside a wait of the screen's: an answer
// that comes while a posting is waited for is heard once it has ended. A query of the same key still waiting or running
// is not queued again: a timer that asks every second while the network
// holds the last one asks once.
void ask(QObject *context, const QString &key, const std::function<Answer()> &query);
// Runs work on the worker (its shopDb() is the worker's connection) and
// returns when it ended; meanwhile the caller's event loop runs, so the
// screen repaints (keys are for the caller to hold: ui/PostingWait).
void run(const std::function<void()> &work);

}  // namespace StationLink
