/*
 * Maps a station number to its table suffix through two lists paired by position.
 */
#include "core/StationNumber.h"

#include <QStringList>

namespace StationNumber {

bool suffixFor(const QString &cashId, QString *suffix)
{
    static const QStringList ids{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"),
                                 QStringLiteral("04"), QStringLiteral("05")};
    static const QStringList suffixes{QString(), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                      QStringLiteral("D")};
    // The match is exact: "03" is at 2 and gives "B", while "1" is not found and leaves *suffix
    // untouched.
    const int at = int(ids.indexOf(cashId));
    if (at < 0)
        return false;
    *suffix = suffixes.at(at);
    return true;
}

}  // namespace StationNumber
