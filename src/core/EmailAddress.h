#pragma once
// The e-mail address check of the mail windows.

#include <QString>

namespace basIsValidEmailAddress {

// True when the address is acceptable; otherwise false with the reason. An
// address holding a forbidden character first shows a box naming its position.
bool IsValidEmail(const QString &address, QString *reason = nullptr);

}  // namespace basIsValidEmailAddress
