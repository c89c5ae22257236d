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

namespace {
// The first key of the file whose value holds a semicolon outside double
// quotes (empty when none).
QString valueCutBySemicolon(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0 || line.trimmed().startsWith(QLatin1Char(';')))
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        if (value.startsWith(QLatin1Char('"')))
            continue;
        if (value.contains(QLatin1Char(';')))
            return line.left(equals).trimmed();
    }
    return {};
}
}  // namespace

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
        *error = QStringLiteral("database.ini 的 backend 設定「%1」無法辨認(只能是 sqlite 或 postgresql);請修正後重新啟動程式.").arg(backend);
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
    // The connection's options are separated by semicolons: a file name
    // holding one cannot be passed on.
    if (c.sslrootcert.contains(QLatin1Char(';')) && error && error->isEmpty())
        *error = QStringLiteral("database.ini 的 sslrootcert 檔名不可含有分號(;),請把憑證檔改成不含分號的名稱.");
    // An INI file reads an unquoted semicolon as the start of a comment, so
    // the rest of the value would be dropped without a word: refused, naming
    // the setting.
    if (const QString cut = valueCutBySemicolon(path); !cut.isEmpty() && error && error->isEmpty())
        *error = cut == QLatin1String("sslrootcert")
                     ? QStringLiteral("database.ini 的 sslrootcert 檔名不可含有分號(;),請把憑證檔改成不含分號的名稱.")
                     : QStringLiteral("database.ini 的 %1 含有分號(;),分號後的文字會被當成註解;請把整個值放在雙引號中"
                                      "(例如 %1=\"...\").")
                           .arg(cut);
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
