#pragma once
// The automatic codes of books and member cards: a prefix and a running
// number of a set number of digits.

#include <QString>
#include <functional>

namespace Codes {

// The next automatic code: the head of the last code (prefix + digits long)
// followed by its number + 1 zero-padded to digits; prefix + 1 otherwise.
// Upper-cased. A number that outgrows its digits comes back one longer.
QString NextBkCode(const QString &lastCode, const QString &prefix, int digits);
QString NextVipCode(const QString &lastCard, const QString &prefix, int digits);

// The next code after lastCode that is not in use: taken(code) tells whether
// a code is in use.
QString nextFreeCode(const QString &lastCode, const QString &prefix, int digits,
                     const std::function<bool(const QString &)> &taken);

}  // namespace Codes
