#pragma once
// Staff passwords are kept as salted libsodium hashes (crypto_pwhash_str), in
// 員工權限.pW and in StaffSession.pW. Whatever writes an account hashes the
// password with hash(); the login and every "type your password again" check
// call verify().

#include <QString>

namespace StaffPassword {

// A new salted hash of the password; empty when hashing failed (out of memory).
QString hash(const QString &password);

// Whether stored is a hash made by hash() (rather than a password kept as
// typed by an older program or a hand-edited table).
bool isHash(const QString &stored);

// Whether typed is the password behind stored. A stored value that is not a
// hash is compared as it stands, so accounts from before hashing still log in
// (the login then replaces it by its hash).
bool verify(const QString &stored, const QString &typed);

// Whether stored opens with an empty password: the empty text, or the hash
// of an empty password an older editor kept.
bool isEmpty(const QString &stored);

}  // namespace StaffPassword
