#pragma once
// A PostgreSQL server of the test's own in a network namespace, reached from
// the test through two links (veth pairs, one address each), either of which
// the test can cut and give back. A cut drops every frame both ways and
// resets nothing, as a pulled cable or a switch that stopped forwarding: each
// end's neighbour entry for the other is pointed at an address no interface
// has (the kernel here has no netem or packet filter), so both ends stay up and
// hear nothing; giving it back lets the ends learn each other again and what
// they were retransmitting goes through.
//
// It needs root (namespaces, links, the server run as postgres); start()
// says when it cannot be had and whether that is a skip. While it runs, the
// TAMREL_TEST_PG_* settings point at it through link 0 (TestShop opens its
// fresh databases there, from a schema template of its own), and every fresh
// shop's settings carry shortBounds(), so a cut is found, told and sat out in
// seconds; a case that proves the shop's own bounds opens with those.

#include "db/ShopDb.h"

#include <QString>
#include <QTemporaryDir>

class CutServer {
public:
    CutServer();
    ~CutServer();
    CutServer(const CutServer &) = delete;
    CutServer &operator=(const CutServer &) = delete;

    bool start(QString *why, bool *skip);
    // The network bounds the cut tests' stations run with: the shop's scaled
    // down. The watch counts the server away after 1.5 s of silence (the
    // shop's 4 s), a connection waits 3 s to be made (10 s), keepalives go
    // after 1 s of silence, then every second, twice (5 s, 2 s, three), and
    // data unanswered for 5 s drops a connection (10 s): the watch still
    // finds a cut (within 2.75 s) before a connection gives up by itself
    // (4 s at the soonest), as io/DbSettings holds a shop's bounds to.
    static NetworkBounds shortBounds();
    // The server's address through link (0 or 1).
    QString address(int link) const;
    // config as it is, reaching the server through link.
    DbConfig through(const DbConfig &config, int link) const;
    bool cut(int link);
    // The server's frames to the station lost, the station's still arriving
    // (what the station sends lands; no answer comes back).
    bool cutAnswers(int link);
    bool restore(int link);

private:
    bool sh(const QString &command, QString *why = nullptr) const;
    QString m_ns;
    QString m_host[2], m_peer[2];  // the links' ends: here, in the namespace
    int m_net = 0;
    QTemporaryDir m_dir;
    QString m_pgbin;
    bool m_started = false;
    bool m_made = false;
};

// What a cut test holds a station with these bounds to, on its own clock.
struct CutTimes {
    explicit CutTimes(const NetworkBounds &bounds);
    // The clerk is told within this of a cut: the longer of the watch finding
    // it (its next question up to a second after the cut, left unanswered for
    // the silence bound, the cutter a quarter of a second after) and a
    // reconnect begun just then waiting out the connect time-out, and half as
    // much again for the work's own end on a busy machine. 15 s with the
    // shop's bounds: the guide's figure. 4.5 s with shortBounds().
    int toldWithinMs = 0;
    // A cut sat out a second past that, so nothing comes late while it lasts.
    int sitOutMs = 0;
    // A long cut, well past every time-out of a connection (three times the
    // longest: the connect time-out, the user time-out, the keepalives').
    int longCutMs = 0;
    // The count a box that waits for the work shows at least before the clerk
    // is told: the wait lasts the silence bound, less a half second the box's
    // count may lag behind.
    int countedSeconds = 0;
};

// In a test's initTestCase(): starts the server or skips/fails.
#define TAMREL_START_CUT_SERVER(server)                                 \
    do {                                                                \
        QString why_;                                                   \
        bool skip_ = false;                                             \
        if (!(server).start(&why_, &skip_)) {                           \
            if (skip_)                                                  \
                QSKIP(qPrintable(why_));                                \
            QFAIL(qPrintable(why_));                                    \
        }                                                               \
    } while (0)
