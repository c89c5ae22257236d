#pragma once
// The national identity number of a member.

#include <QString>

namespace IdNumber {

// The check of the national identity number; message always tells the outcome.
bool CheckIDNumber(const QString &text, QString &message);

}  // namespace IdNumber
