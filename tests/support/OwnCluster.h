#pragma once
// What a test that runs a PostgreSQL cluster of its own needs (a server it
// may stop, kill or set up as no other test may touch ./test.sh's): the
// newest installed server's programs, a free port, a server program run
// as postgres when the test runs as root, a cluster made, and the shop's
// database made on it.
#include "db/ShopDb.h"

#include <QDir>
#include <QFile>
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

// A cluster whose login tamrel every connection may use without a
// password, made in folder/data (folder given to postgres when the test runs
// as root): its data folder, empty when it could not be made (*output says why).
inline QString makeTrusting(const QString &bin, const QString &folder, QString *output)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                      | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    if (geteuid() == 0 && QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), folder}) != 0) {
        *output = QStringLiteral("chown postgres ") + folder + QStringLiteral(" failed");
        return {};
    }
    const QString data = folder + QStringLiteral("/data");
    if (!run(bin + QStringLiteral("/initdb"),
             {QStringLiteral("-D"), data, QStringLiteral("-U"), QStringLiteral("tamrel"), QStringLiteral("--auth=trust"),
              QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C")},
             output))
        return {};
    return data;
}

// The shop's database made on the server of shop (its database named there)
// and opened as the station's connection, its schema made: why not, empty
// when it was.
inline QString openNewShop(const DbConfig &shop)
{
    DbConfig admin = shop;
    admin.database = QStringLiteral("postgres");
    QString error;
    if (!shopDb().open(admin, &error))
        return error;
    const bool made = shopDb().exec(QStringLiteral("CREATE DATABASE ") + shop.database).ok;
    error = shopDb().lastError();
    shopDb().close();
    if (!made)
        return error;
    if (!shopDb().open(shop, &error) || !shopDb().ensureSchema(&error))
        return error;
    return {};
}

}  // namespace OwnCluster
