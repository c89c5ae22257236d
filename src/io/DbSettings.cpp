#include "io/DbSettings.h"

#include "core/FieldReader.h"
#include "db/StationLink.h"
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

// One key of [network]: its name, the bound it sets and the range it takes.
struct NetworkKey {
    const char *name;
    int NetworkBounds::*bound;
    int least, most;
};

const NetworkKey kNetworkKeys[] = {
    {"silence_ms", &NetworkBounds::silenceMs, 500, 60000},
    // libpq takes less than 2 seconds as 2.
    {"connect_timeout_s", &NetworkBounds::connectTimeoutSeconds, 2, 60},
    {"keepalive_idle_s", &NetworkBounds::keepaliveIdleSeconds, 1, 600},
    {"keepalive_interval_s", &NetworkBounds::keepaliveIntervalSeconds, 1, 60},
    {"keepalive_count", &NetworkBounds::keepaliveCount, 1, 20},
    {"user_timeout_ms", &NetworkBounds::userTimeoutMs, 1000, 600000},
};

// [network]: each key through the reader of whole numbers, absent or empty
// for the shop's value; the first refusal names its key.
NetworkBounds readNetwork(const QSettings &ini, QString *refusal)
{
    const NetworkBounds shop;
    NetworkBounds n;
    for (const NetworkKey &key : kNetworkKeys) {
        const QString name = QString::fromLatin1(key.name);
        // A value with a comma comes back as a list: read whole, and refused.
        const QString typed = ini.value(QStringLiteral("network/") + name).toStringList().join(QLatin1Char(','));
        const FieldReader::Reading r = FieldReader::read(FieldReader::count(name, key.least, key.most).orEmpty(), typed);
        if (!r.ok()) {
            if (refusal->isEmpty())
                *refusal = QStringLiteral("database.ini [network] 的設定有誤: %1;請修正,或刪除這一行改用預設值 %2,然後重新啟動程式.")
                               .arg(r.refusal)
                               .arg(shop.*key.bound);
            continue;
        }
        if (!r.empty)
            n.*key.bound = int(r.whole);
    }
    // The watch must find a cut before the connections give up by
    // themselves, or the work fails as a lost connection and waits out a
    // reconnect (ShopDb.h).
    const int finds = StationLink::findsACutWithinMs(n);
    if (refusal->isEmpty() && finds >= n.ownTimeoutAfterCutMs())
        *refusal = QStringLiteral("database.ini [network] 的 silence_ms=%1 太長: 網路中斷後程式最晚 %2 毫秒才發現(silence_ms 再加 %7),"
                                  "但連線本身依 user_timeout_ms=%3、keepalive_idle_s=%4、keepalive_interval_s=%5 最快 %6 毫秒就會自行中斷,"
                                  "程式必須先發現;請縮短 silence_ms 或加長 user_timeout_ms,然後重新啟動程式.")
                       .arg(n.silenceMs)
                       .arg(finds)
                       .arg(n.userTimeoutMs)
                       .arg(n.keepaliveIdleSeconds)
                       .arg(n.keepaliveIntervalSeconds)
                       .arg(n.ownTimeoutAfterCutMs())
                       .arg(finds - n.silenceMs);
    return n;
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
    QString networkRefusal;
    c.network = readNetwork(ini, &networkRefusal);
    if (!networkRefusal.isEmpty() && error && error->isEmpty())
        *error = networkRefusal;
    c.database = netDb;
    c.sqliteFile = QDir(DatabaseFolder::path()).filePath(netDb + QStringLiteral(".db"));
    return c;
}

}  // namespace DbSettings
