#pragma once
// The text a spreadsheet shows for a number under a cell's number format:
// what a text column takes of a number cell ("0000000000000" shows 123 as
// "0000000000123", "000" shows 7 as "007"). Digit places (0, # and ?), a
// decimal point, thousands separators, a percent sign, quoted and escaped
// literals, colours, a locale tag and the sections for negative numbers and
// zero are shown as a spreadsheet shows them; a format with anything else
// (an exponent, a fraction, a fill, a condition, a currency of the
// system's locale, a date part) gives no text: the caller refuses the cell.

#include <QString>
#include <optional>

namespace NumberFormat {

// The format code of a built-in format id ("0.00" for 2); "" for General
// and for the text format (id 49), which show the number as it is; a code
// the renderer does not take for an id whose text depends on the locale.
QString builtinCode(int id);

// The text of value under the format code; nullopt when the code holds what
// is not shown here.
std::optional<QString> shown(const QString &code, double value);

}  // namespace NumberFormat
