/*
 * Runs a PostgreSQL server inside a network namespace of its own, reached over two veth links, so
 * that a test can cut a link for real and mend it again. The constructor picks names and a free
 * network; start() then makes the namespace, the links and the server, and points TestShop at them
 * through the environment. Cutting and mending work on the links' neighbour tables and need
 * start() to have succeeded. m_made and m_started record how far start() got, and the destructor
 * goes by them.
 */
#include "CutServer.h"
#include "TestShop.h"

#include "db/StationLink.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>

#include <algorithm>
#include <unistd.h>

namespace {
// An address no interface has: frames sent to it reach nobody.
const QString kNowhere = QStringLiteral("02:00:00:00:00:01");
}  // namespace

CutServer::CutServer()
{
    const qint64 pid = QCoreApplication::applicationPid();
    // TAMREL_TEST_NETNS_PREFIX names the run's namespaces (the machine's
    // other runs told apart from this one's).
    m_ns = QStringLiteral("%1-cut-%2").arg(qEnvironmentVariable("TAMREL_TEST_NETNS_PREFIX", QStringLiteral("tamrel"))).arg(pid);
    // Linux allows 15 characters in an interface name. The remainder keeps the pid to seven
    // digits, so these come to 11 at most.
    for (int link = 0; link < 2; ++link) {
        m_host[link] = QStringLiteral("t6c%1%2").arg(pid % 10000000).arg(link);
        m_peer[link] = QStringLiteral("t6n%1%2").arg(pid % 10000000).arg(link);
    }
    // Between 20 and 219: pid 12345 gives 145 + 20 = 165, and so 10.206.165 and 10.207.165. The
    // loop steps on by one, from 219 back to 20, until no interface has the address.
    m_net = int(pid % 200) + 20;
    // Another run's links (two cut tests at once) keep their networks.
    for (int tries = 0; tries < 200; ++tries, m_net = (m_net - 20 + 1) % 200 + 20)
        if (!sh(QStringLiteral("ip -o addr show | grep -q ' 10.206.%1.1/'").arg(m_net)))
            break;
}

CutServer::~CutServer()
{
    // The server goes before its namespace. An immediate stop does not wait for clients, and the
    // data is thrown away anyway.
    if (m_started)
        sh(QStringLiteral("ip netns exec %1 runuser -u postgres -- %2/pg_ctl -D %3/data -m immediate stop")
               .arg(m_ns, m_pgbin, m_dir.path()));
    // Joined with semicolons, so a link that was never made does not keep the rest from being
    // removed.
    if (m_made)
        sh(QStringLiteral("ip link del %1; ip link del %2; ip netns del %3").arg(m_host[0], m_host[1], m_ns));
}

// False for a command that fails, crashes or runs past 60 seconds; why, if given, then gets the
// command and all it printed.
bool CutServer::sh(const QString &command, QString *why) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("sh"), {QStringLiteral("-c"), command});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (why)
            *why = command + QStringLiteral(": ") + QString::fromUtf8(p.readAll()).trimmed();
        return false;
    }
    return true;
}

NetworkBounds CutServer::shortBounds()
{
    NetworkBounds b;
    b.silenceMs = 1500;
    b.connectTimeoutSeconds = 3;
    b.keepaliveIdleSeconds = 1;
    b.keepaliveIntervalSeconds = 1;
    b.keepaliveCount = 2;
    b.userTimeoutMs = 5000;
    return b;
}

// With shortBounds(), longCutMs is 3 * max(3000, 5000, 3000) = 15000 and countedSeconds is (1500 -
// 500) / 1000 = 1. toldWithinMs adds half again to the slower way of noticing a cut, so it is at
// least 4500.
CutTimes::CutTimes(const NetworkBounds &b)
{
    const int found = StationLink::kWatchEveryMs + b.silenceMs + StationLink::kCutEveryMs;
    toldWithinMs = std::max(found, b.connectTimeoutSeconds * 1000) * 3 / 2;
    sitOutMs = toldWithinMs + 1000;
    const int keepalives = (b.keepaliveIdleSeconds + b.keepaliveIntervalSeconds * b.keepaliveCount) * 1000;
    longCutMs = 3 * std::max({b.connectTimeoutSeconds * 1000, b.userTimeoutMs, keepalives});
    countedSeconds = (b.silenceMs - 500) / 1000;
}

// The server's end of a link is .2 and the test's end .1.
QString CutServer::address(int link) const { return QStringLiteral("10.%1.%2.2").arg(206 + link).arg(m_net); }

DbConfig CutServer::through(const DbConfig &config, int link) const
{
    DbConfig c = config;
    c.host = address(link);
    c.port = 5432;
    return c;
}

// skip stays true while the machine itself lacks something: root, namespaces or the server
// programs. Past that point it is false, so a server that won't start counts as a failure.
bool CutServer::start(QString *why, bool *skip)
{
    *skip = true;
    if (geteuid() != 0) {
        *why = QStringLiteral("a real network cut needs root (network namespaces); ./test.sh runs as root");
        return false;
    }
    if (!sh(QStringLiteral("ip netns add ") + m_ns, why)) {
        *why = QStringLiteral("network namespaces refused here: ") + *why;
        return false;
    }
    // Set before the links are made, so a failure there still gets the namespace removed.
    m_made = true;
    QString script;
    for (int link = 0; link < 2; ++link) {
        const QString net = QStringLiteral("10.%1.%2").arg(206 + link).arg(m_net);
        script += QStringLiteral("ip link add %1 type veth peer name %2 && ip link set %2 netns %3 && "
                                 "ip addr add %4.1/24 dev %1 && ip link set %1 up && "
                                 "ip netns exec %3 ip addr add %4.2/24 dev %2 && ip netns exec %3 ip link set %2 up && ")
                      .arg(m_host[link], m_peer[link], m_ns, net);
    }
    script += QStringLiteral("ip netns exec %1 ip link set lo up").arg(m_ns);
    if (!sh(script, why)) {
        *why = QStringLiteral("the links to the namespace could not be made: ") + *why;
        return false;
    }
    const QStringList bins = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (bins.isEmpty()) {
        *why = QStringLiteral("PostgreSQL's server programs are not installed");
        return false;
    }
    // The highest version's, as ./test.sh's own server.
    QString newest = bins.first();
    // Compared as numbers: as text, 9 would beat 16.
    for (const QString &b : bins)
        if (b.toInt() > newest.toInt())
            newest = b;
    m_pgbin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(newest);
    *skip = false;
    const QString dir = m_dir.path();
    // initdb refuses to run as root, so the directory is handed to postgres first.
    if (!sh(QStringLiteral("chmod 755 %1 && chown postgres %1 && runuser -u postgres -- %2/initdb -D %1/data -U tamrel "
                           "--auth=trust --encoding=UTF8 --locale=C -N >%1/initdb.log 2>&1 && "
                           "echo 'host all all 10.0.0.0/8 trust' >> %1/data/pg_hba.conf")
                .arg(dir, m_pgbin),
            why))
        return false;
    // One server listens on both links, and -w holds on until it accepts connections.
    if (!sh(QStringLiteral("ip netns exec %1 runuser -u postgres -- %2/pg_ctl -D %3/data -l %3/server.log -w "
                           "-o \"-h '%4,%5' -p 5432 -k %3 -c fsync=off -c full_page_writes=off -c synchronous_commit=off\" start")
                .arg(m_ns, m_pgbin, dir, address(0), address(1)),
            why)) {
        QFile log(dir + QStringLiteral("/server.log"));
        if (log.open(QIODevice::ReadOnly))
            *why += QString::fromUtf8(log.readAll());
        return false;
    }
    m_started = true;
    qputenv("TAMREL_TEST_BACKEND", "postgresql");
    qputenv("TAMREL_TEST_PG_HOST", address(0).toUtf8());
    qputenv("TAMREL_TEST_PG_PORT", "5432");
    qputenv("TAMREL_TEST_PG_USER", "tamrel");
    qunsetenv("TAMREL_TEST_PG_TEMPLATE");
    TestShop::setNetworkBounds(shortBounds());
    return true;
}

// Both ends get a fixed wrong hardware address for each other. The interfaces stay up, so neither
// side is told anything: the traffic just goes silent.
bool CutServer::cut(int link)
{
    const QString net = QStringLiteral("10.%1.%2").arg(206 + link).arg(m_net);
    return sh(QStringLiteral("ip neigh replace %1.2 lladdr %2 dev %3 nud permanent && "
                             "ip netns exec %4 ip neigh replace %1.1 lladdr %2 dev %5 nud permanent")
                  .arg(net, kNowhere, m_host[link], m_ns, m_peer[link]));
}

// Only the way back is lost: statements still reach the server and run, but their answers don't
// arrive.
bool CutServer::cutAnswers(int link)
{
    const QString net = QStringLiteral("10.%1.%2").arg(206 + link).arg(m_net);
    return sh(QStringLiteral("ip netns exec %1 ip neigh replace %2.1 lladdr %3 dev %4 nud permanent")
                  .arg(m_ns, net, kNowhere, m_peer[link]));
}

// With the fixed entries gone, the ends look each other up again. The closing true covers an entry
// that isn't there, as on the test's side after cutAnswers().
bool CutServer::restore(int link)
{
    const QString net = QStringLiteral("10.%1.%2").arg(206 + link).arg(m_net);
    return sh(QStringLiteral("ip neigh del %1.2 dev %2; ip netns exec %3 ip neigh del %1.1 dev %4; true")
                  .arg(net, m_host[link], m_ns, m_peer[link]));
}
