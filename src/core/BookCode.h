#pragma once
// A book code (國際書碼) has one width: every table's column, the editors,
// the imports, the counter's scan box and every other code box hold the same
// number of characters. A box never cuts a code to fit (a cut code reads
// another book); it takes the whole run and a longer code is refused by name.

#include "core/FieldReader.h"

#include <QString>

namespace BookCode {

// The book editor has always stored codes of up to 40 characters, so the
// counter's boxes hold them too.
inline constexpr int kWidth = 40;

// Whether the code (blanks around it aside) is wider than any book code.
inline bool tooWide(const QString &code) { return FieldReader::characters(code.trimmed()) > kWidth; }

// "〔caption〕最多 40 個字" when the code is too wide; empty otherwise.
inline QString widthRefusal(const QString &caption, const QString &code)
{
    return tooWide(code) ? FieldReader::read(FieldReader::text(caption, kWidth), code.trimmed()).refusal : QString();
}

// What a box shows for a code too wide: the refusal and, below it, the whole
// code as it came; empty when the code fits.
inline QString tooWideMessage(const QString &caption, const QString &code)
{
    return tooWide(code) ? widthRefusal(caption, code) + QLatin1Char('\n') + code.trimmed() : QString();
}

}  // namespace BookCode
