#include "settings/MailPassword.h"

#include "db/QueryFacade.h"
#include "io/Cini.h"
#include "io/ShopFolder.h"

#include <QFile>

#include <sodium.h>

namespace MailPassword {

namespace {

const QString kSection = QStringLiteral("mail");
const QString kKeyName = QStringLiteral("key");

// The station's key, made and written once; empty when it can be neither
// read nor made.
QByteArray stationKey()
{
    if (sodium_init() < 0)
        return {};
    const QString path = ShopFolder::file(QStringLiteral("station.ini"));
    Cini ini;
    ini.FileName = path;
    ini.ApplicationKey = kSection;
    QByteArray key = QByteArray::fromHex(ini.GetValue(kKeyName).trimmed().toLatin1());
    if (key.size() == crypto_secretbox_KEYBYTES)
        return key;
    key.resize(crypto_secretbox_KEYBYTES);
    randombytes_buf(key.data(), size_t(key.size()));
    if (!QFile::exists(path)) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return {};
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    ini.SetValue(kKeyName, QString::fromLatin1(key.toHex()));
    // Read back: a key that did not reach the file would seal what no later
    // run could open.
    if (QByteArray::fromHex(ini.GetValue(kKeyName).trimmed().toLatin1()) != key)
        return {};
    return key;
}

}  // namespace

std::optional<QString> seal(const QString &plain)
{
    if (plain.isEmpty())
        return QString();
    const QByteArray key = stationKey();
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray message = plain.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char *>(message.constData()),
                          size_t(message.size()), nonce, reinterpret_cast<const unsigned char *>(key.constData()));
    return kPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> open(const QString &stored)
{
    if (!stored.startsWith(kPrefix))
        return stored;
    const QByteArray box = QByteArray::fromBase64(stored.mid(kPrefix.size()).toLatin1());
    if (box.size() < int(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const QByteArray key = stationKey();
    if (key.isEmpty())
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherSize = box.size() - qsizetype(crypto_secretbox_NONCEBYTES);
    QByteArray message(cipherSize - qsizetype(crypto_secretbox_MACBYTES), '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()), nonce + crypto_secretbox_NONCEBYTES,
                                   size_t(cipherSize), nonce, reinterpret_cast<const unsigned char *>(key.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

bool sealStoredClearText()
{
    const QVariant stored = shopDb().scalar(QStringLiteral("SELECT MAILPW FROM 店內參數設定 ORDER BY rid") + shopDb().dialect().limit(1));
    const QString text = stored.isNull() ? QString() : stored.toString();
    if (text.isEmpty() || text.startsWith(kPrefix))
        return true;
    const std::optional<QString> sealed = seal(text);
    if (!sealed)
        return false;
    // Only the row as read: a password another station saved meanwhile stays.
    return bool(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內參數設定 SET MAILPW = ? WHERE MAILPW = ?"), {*sealed, text}));
}

}  // namespace MailPassword
