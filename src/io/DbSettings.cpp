#include "io/DbSettings.h"

#include "io/DatabaseFolder.h"
#include "io/ShopFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace DbSettings {

QString hostOf(const QString &netIp)
{
    return netIp.section(QLatin1Char(','), 0, 0).trimmed();
}

DbConfig load(const QString &netIp, const QString &netDb, QString *error)
{
    const QString path = ShopFolder::file(kFileName);
    const bool existed = QFile::exists(path);
    QSettings ini(path, QSettings::IniFormat);
    if (!existed) {
        ini.setValue(QStringLiteral("database/backend"), QStringLiteral("sqlite"));
        ini.setValue(QStringLiteral("database/user"), QStringLiteral("tamrel"));
        ini.setValue(QStringLiteral("database/password"), QString());
        ini.setValue(QStringLiteral("database/port"), 5432);
        ini.sync();
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    DbConfig c;
    const QString backend = ini.value(QStringLiteral("database/backend"), QStringLiteral("sqlite")).toString().trimmed().toLower();
    if (backend == QStringLiteral("postgresql") || backend == QStringLiteral("postgres")) {
        c.backend = Backend::PostgreSQL;
    } else if (backend != QStringLiteral("sqlite") && error) {
        *error = QStringLiteral("database.ini: unknown backend ") + backend;
    }
    c.user = ini.value(QStringLiteral("database/user"), QStringLiteral("tamrel")).toString();
    c.password = ini.value(QStringLiteral("database/password")).toString();
    c.port = ini.value(QStringLiteral("database/port"), 5432).toInt();
    c.host = hostOf(netIp);
    const QString portPart = netIp.section(QLatin1Char(','), 1, 1).trimmed();
    if (!portPart.isEmpty() && portPart.toInt() > 0)
        c.port = portPart.toInt();
    c.database = netDb;
    c.sqliteFile = QDir(DatabaseFolder::path()).filePath(netDb + QStringLiteral(".db"));
    return c;
}

}  // namespace DbSettings
