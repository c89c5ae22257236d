#pragma once
// The shop's e-mail account password (店內參數設定.MAILPW) is kept sealed:
// libsodium's secretbox under a key that lives outside the database, in the
// station's own station.ini ([mail] key=, made on first need, readable by its
// owner only). The sender needs the clear password, so it is sealed, not
// hashed; a station that sends the shop's mail needs the same key.

#include <QString>

#include <optional>

namespace MailPassword {

inline const QString kPrefix = QStringLiteral("sealed:");

// The stored form of a typed password; empty stays empty. No value when the
// station's key cannot be read or made.
std::optional<QString> seal(const QString &plain);

// The clear password of a stored value. A value without the prefix is a row
// written before passwords were sealed and is its own clear text. No value
// when the seal does not open with this station's key.
std::optional<QString> open(const QString &stored);

// Seals a password an older version left in the clear in the parameter row;
// reports whether the row now holds no clear password.
bool sealStoredClearText();

}  // namespace MailPassword
