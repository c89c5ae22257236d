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

// "〔caption〕最多 40 個字" when the code (blanks around it aside) is wider
// than a book code; empty otherwise.
inline QString widthRefusal(const QString &caption, const QString &code)
{
    if (FieldReader::characters(code.trimmed()) <= kWidth)
        return {};
    return FieldReader::read(FieldReader::text(caption, kWidth), code.trimmed()).refusal;
}

}  // namespace BookCode
