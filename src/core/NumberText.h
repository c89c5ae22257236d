#pragma once
// Numbers typed into boxes and read from settings files, and numbers written
// back as text.

#include <QString>
#include <optional>

namespace NumberText {

// The leading-number reading of a typed text: blanks, tabs and line feeds are
// ignored wherever they stand; the number is the longest leading run of an
// optional sign, digits, one "." (whatever the regional settings) and an
// optional exponent; a text without such a run reads 0 ("10%" is 10, "5元" is
// 5, "abc" is 0). ok is false only when the number is too large for a double.
double Val(const QString &text, bool *ok = nullptr);

// The same reading as an exact decimal, digits × 10^-scale (0 <= scale <= 18):
// "12.5%" is 125 with scale 1, "1e2" 100 with scale 0. Nothing when it needs
// more than 18 digits (or places).
struct Decimal {
    qint64 digits = 0;
    int scale = 0;
};
std::optional<Decimal> leadingDecimal(const QString &text);

// A whole text that is a whole number: blanks around it allowed, no grouping;
// "30.0" is taken, "2.5" refused. (An amount with decimals: Money::parse.)
std::optional<qint64> wholeNumber(const QString &text);

// A number as plain text: no grouping, at most 15 significant digits, no
// trailing zeros, no decimal point for a whole number (2, 0.62, 3.3).
QString plainNumber(double value);

}  // namespace NumberText
