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

const QStringList &sslModes()
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"), QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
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
        ini.setValue(QStringLiteral("database/sslmode"), QStringLiteral("prefer"));
        ini.setValue(QStringLiteral("database/sslrootcert"), QString());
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
    // Only the values libpq knows: a misspelt one is refused rather than
    // read as no encryption at all.
    const QString sslmode = ini.value(QStringLiteral("database/sslmode")).toString().trimmed().toLower();
    c.sslmode = sslmode.isEmpty() ? QStringLiteral("prefer") : sslmode;
    if (!sslModes().contains(c.sslmode) && error && error->isEmpty())
        *error = QStringLiteral("database.ini 的 sslmode=%1 不是可用的值(可用: %2)")
                     .arg(sslmode, sslModes().join(QStringLiteral(", ")));
    c.sslrootcert = ini.value(QStringLiteral("database/sslrootcert")).toString().trimmed();
    if (c.sslrootcert.contains(QLatin1Char(';')) && error && error->isEmpty())
        *error = QStringLiteral("database.ini 的 sslrootcert 檔名不可含有分號(;)");
    if (!c.sslrootcert.isEmpty() && QDir::isRelativePath(c.sslrootcert))
        c.sslrootcert = ShopFolder::file(c.sslrootcert);
    c.host = hostOf(netIp);
    const QString portPart = netIp.section(QLatin1Char(','), 1, 1).trimmed();
    if (!portPart.isEmpty() && portPart.toInt() > 0)
        c.port = portPart.toInt();
    c.database = netDb;
    c.sqliteFile = QDir(DatabaseFolder::path()).filePath(netDb + QStringLiteral(".db"));
    return c;
}

}  // namespace DbSettings
