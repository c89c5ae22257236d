#pragma once
// What a test that runs a PostgreSQL cluster of its own needs (a server it
// may stop, kill or set up as no other test may touch ./test.sh's): the
// newest installed server's programs, a free port, and a server program run
// as postgres when the test runs as root.
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <algorithm>
#include <unistd.h>

namespace OwnCluster {

// The folder of the newest /usr/lib/postgresql/N/bin, empty when none is installed.
inline QString bin()
{
    QStringList found = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return found.isEmpty() ? QString() : QStringLiteral("/usr/lib/postgresql/%1/bin").arg(found.last());
}

inline int freePort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

// Runs a command (as postgres when the test runs as root); its output in *output.
inline bool run(const QString &program, const QStringList &args, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (geteuid() == 0)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    *output = QString::fromUtf8(p.readAll());
    return ok;
}

}  // namespace OwnCluster
