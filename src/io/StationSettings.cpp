/*
 * Turns station.ini into a StationSettings and keeps the one instance this run shares. load()
 * first makes sure the file exists, then reads it back key by key, so a first start and a later
 * one take the same reading path. Passwords pass through hashedPassword(), which may write to the
 * file while it is being loaded. load() only returns its result; storePasswordHash() is what
 * changes both the file and the shared instance.
 */
#include "io/StationSettings.h"

#include "io/Cini.h"
#include "io/ShopFolder.h"
#include "core/StaffPassword.h"

#include <QFile>

namespace {

// The fallback stands in for a missing key only: a key present with nothing after it gives an
// empty string, which the callers must handle themselves.
QString read(const QString &path, const char *section, const char *key, const QString &fallback)
{
    Cini ini;
    ini.FileName = path;
    ini.ApplicationKey = QString::fromLatin1(section);
    const QString k = QString::fromLatin1(key);
    return ini.hasValue(k) ? ini.GetValue(k) : fallback;
}

// Case and outer spaces are ignored, so " ON " is true. Text outside the two lists, an empty value
// included, gives the fallback.
bool flag(const QString &text, bool fallback)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("on") || t == QLatin1String("y"))
        return true;
    if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("off") || t == QLatin1String("n"))
        return false;
    return fallback;
}

// A built-in account's password as the file keeps it: its hash. A value typed
// into the file in the clear is replaced by its hash here, at the next start.
QString hashedPassword(const QString &path, const char *key, const QString &fallback)
{
    // When the key is missing, the fallback is the default password in the clear; it is not a
    // hash, so it goes on to be hashed and written back below.
    const QString value = read(path, "accounts", key, fallback);
    if (value.isEmpty() || StaffPassword::isHash(value))
        return value;
    const QString hashed = StaffPassword::hash(value);
    // An empty hash is not written over the password: the file keeps its value, and the next load
    // tries again.
    if (hashed.isEmpty())
        return value;
    Cini ini;
    ini.FileName = path;
    ini.ApplicationKey = QStringLiteral("accounts");
    ini.SetValue(QString::fromLatin1(key), hashed);
    return hashed;
}

}  // namespace

StationSettings StationSettings::load()
{
    // The member initialisers are the only source of defaults, both for writing a new file and for
    // replacing unusable values.
    const StationSettings d;
    const QString path = ShopFolder::file(kFileName);
    if (!QFile::exists(path)) {
        // Created empty and private first, so the passwords never stand in a
        // file others can read.
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.close();
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        Cini ini;
        ini.FileName = path;
        auto put = [&](const char *section, const char *key, const QString &value) {
            ini.ApplicationKey = QString::fromLatin1(section);
            ini.SetValue(QString::fromLatin1(key), value);
        };
        const QString one = QStringLiteral("1");
        put("accounts", "demo", one);
        put("accounts", "demo_password", StaffPassword::hash(d.demoPassword));
        put("accounts", "developer", one);
        put("accounts", "developer_password", StaffPassword::hash(d.developerPassword));
        put("online", "online_test", QString());
        put("online", "time_server", QString());
        put("online", "set_clock", QStringLiteral("0"));
        put("online", "maker_host", QString());
        put("online", "maker_web", QString());
        put("backup", "command", QString());
        put("booths", "count", QString::number(d.boothCount));
        put("library", "port", QString::number(d.libraryPort));
        put("library", "database", d.libraryDatabase);
        put("library", "user", d.libraryUser);
        put("library", "password", QString());
        put("library", "sslmode", d.librarySslMode);
        // The receipt printer's settings as the receipt routine reads them:
        // COM1 the first serial port, Big5 text, the handshake by receipt kind,
        // and receipts kept as PDF files while the station has no printer.
        put("printer", "COM1", QStringLiteral("/dev/ttyS0"));
        put("printer", "encoding", QStringLiteral("big5"));
        put("printer", "flow", QString());
        put("printer", "pdf", QStringLiteral("receipts"));
    }
    // Repeated on every load, because a file that already existed skipped the block above.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    StationSettings s;
    s.demoEnabled = flag(read(path, "accounts", "demo", {}), d.demoEnabled);
    s.demoPassword = hashedPassword(path, "demo_password", d.demoPassword);
    s.developerEnabled = flag(read(path, "accounts", "developer", {}), d.developerEnabled);
    s.developerPassword = hashedPassword(path, "developer_password", d.developerPassword);
    s.onlineTest = read(path, "online", "online_test", {}).trimmed();
    s.timeServer = read(path, "online", "time_server", {}).trimmed();
    s.setClock = flag(read(path, "online", "set_clock", {}), d.setClock);
    s.makerHost = read(path, "online", "maker_host", {}).trimmed();
    s.makerWeb = read(path, "online", "maker_web", {}).trimmed();
    s.backupCommand = read(path, "backup", "command", {}).trimmed();
    bool ok = false;
    const int booths = read(path, "booths", "count", {}).trimmed().toInt(&ok);
    // "40" becomes 27 and "0" stays 0, while "-1", text that is no number or a missing key gives
    // the default of 2.
    s.boothCount = ok && booths >= 0 ? qMin(booths, 27) : d.boothCount;
    const int port = read(path, "library", "port", {}).trimmed().toInt(&ok);
    // toInt() sets ok afresh, so the booth count's result does not carry over. "65536" or "0"
    // gives the default 5432.
    s.libraryPort = ok && port > 0 && port < 65536 ? port : d.libraryPort;
    s.libraryDatabase = read(path, "library", "database", d.libraryDatabase).trimmed();
    s.libraryUser = read(path, "library", "user", d.libraryUser).trimmed();
    // Not trimmed like its neighbours, since a space at either end may belong to the password.
    s.libraryPassword = read(path, "library", "password", {});
    s.librarySslMode = read(path, "library", "sslmode", d.librarySslMode).trimmed();
    // "sslmode=" with no value passes read() as an empty string, so the default is put in here.
    if (s.librarySslMode.isEmpty())
        s.librarySslMode = d.librarySslMode;
    return s;
}

bool StationSettings::storePasswordHash(BuiltIn account, const QString &hash)
{
    if (!StaffPassword::isHash(hash))
        return false;
    const QString path = ShopFolder::file(kFileName);
    const char *key = account == BuiltIn::Demo ? "demo_password" : "developer_password";
    Cini ini;
    ini.FileName = path;
    ini.ApplicationKey = QStringLiteral("accounts");
    // The value is read back from the file and compared, so a write that did not take hold counts
    // as failed. The shared settings change only after this check and never get ahead of the file.
    if (!ini.SetValue(QString::fromLatin1(key), hash) || read(path, "accounts", key, {}) != hash)
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    (account == BuiltIn::Demo ? currentStation().demoPassword : currentStation().developerPassword) = hash;
    return true;
}

// Built on first use with the member defaults; it holds the file's values only once a caller
// assigns the result of load() to it.
StationSettings &currentStation()
{
    static StationSettings s;
    return s;
}
