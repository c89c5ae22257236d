/*
 * Hashes and checks passwords through libsodium, which ready() initialises once before either use.
 * The prefix of the stored text decides whether a check goes through the hash or compares plain
 * text.
 */
#include "core/StaffPassword.h"

#include <QByteArray>
#include <sodium.h>

namespace StaffPassword {

namespace {
bool ready()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
}  // namespace

QString hash(const QString &password)
{
    if (!ready())
        return {};
    const QByteArray plain = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), quint64(plain.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        return {};
    // The result is NUL-terminated ASCII that carries its own salt and cost settings, so verify()
    // needs nothing else.
    return QString::fromLatin1(out);
}

bool isHash(const QString &stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}

bool verify(const QString &stored, const QString &typed)
{
    if (!ready())
        return false;
    const QByteArray t = typed.toUtf8();
    if (isHash(stored)) {
        const QByteArray h = stored.toLatin1();
        return crypto_pwhash_str_verify(h.constData(), t.constData(), quint64(t.size())) == 0;
    }
    const QByteArray s = stored.toUtf8();
    // sodium_memcmp reads the same length from both buffers, so the sizes must match first.
    return s.size() == t.size() && sodium_memcmp(s.constData(), t.constData(), size_t(s.size())) == 0;
}

// Salting makes each hash of an empty password different, so it has to be verified, not compared.
bool isEmpty(const QString &stored) { return stored.isEmpty() || verify(stored, QString()); }

}  // namespace StaffPassword
