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
// fresh databases there, from a schema template of its own).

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
