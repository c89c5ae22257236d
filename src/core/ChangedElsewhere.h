#pragma once
// The one refusal of an edit whose row another station changed since the
// window read it: the edit is either relative to what is stored or lands
// only while the row still holds what the window showed, and otherwise the
// operator is told, naming the row, and reads it again.

#include <QString>

inline QString changedElsewhereMessage(const QString &what)
{
    return what + QStringLiteral(" 已被其他工作站變更,請重新讀取");
}
