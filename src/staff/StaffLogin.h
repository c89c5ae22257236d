#pragma once
// The staff login: the typed ID and password against 員工權限 first, then the
// two built-in accounts, each of which the station can switch off.

#include "io/StationSettings.h"

#include <QString>

namespace StaffLogin {

inline const QString kDemoId = QStringLiteral("TRUVO");
inline const QString kDeveloperId = QStringLiteral("ZELMO");

// Fills StaffSession from the first 員工權限 row with this ID whose password
// matches (any non-zero right is granted, a null one is not); when no row
// matches, from a built-in account (U1 not granted, U2..U50 granted). False
// when nothing matches; StaffSession is then left as it was. A row still
// holding its password as typed gets it replaced by the hash.
bool login(const QString &id, const QString &password, const BuiltInAccounts &builtIn);

// Writes the password of an account as a hash; the staff editor calls it.
bool setPassword(qint64 rowId, const QString &password);

}  // namespace StaffLogin
