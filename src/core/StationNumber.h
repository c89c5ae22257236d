#pragma once
// The station number (SERVER.INI CASHID) and the suffix this station's own
// tables carry (ServerSettings.StationSuffix).

#include <QString>

namespace StationNumber {

// "01" to "05" give "", "A", "B", "C", "D"; false for any other value.
bool suffixFor(const QString &cashId, QString *suffix);

}  // namespace StationNumber
