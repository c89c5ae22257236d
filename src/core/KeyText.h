#pragma once
// A key typed into a box (a member card, an ID number, a book or supplier
// code) is stored trimmed, and one holding a control character (a NUL among
// them, which some drivers cut the text at) is refused, naming its field.

#include <QString>

namespace KeyText {

inline bool hasControl(const QString &text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// "〔field〕不可含有控制字元!!" when the key holds one; empty otherwise.
inline QString controlRefusal(const QString &field, const QString &text)
{
    return hasControl(text) ? QStringLiteral("〔") + field + QStringLiteral("〕不可含有控制字元!!") : QString();
}

}  // namespace KeyText
