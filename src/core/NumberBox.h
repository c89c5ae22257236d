#pragma once
// What a number box of an editor must hold before anything is written: a
// whole number or an amount. A box that holds none (letters, an empty box,
// "12x") is refused with a message naming the field, never read as 0.

#include <QString>

namespace NumberBox {

enum class Kind {
    Whole,   // counts, days, codes: NumberText::wholeNumber
    Amount,  // prices, fees and other numbers with decimals: Money::parse
};

// Whether the typed text, blanks around it aside, is a number of the kind.
bool holds(Kind kind, const QString &text);

// The refusal of a box whose text does not hold a number of its kind: the
// field's caption + "必須是數字!!" (+ "必須是整數!!" for a whole-number box);
// digits past what any box takes (2^63) + "必須介於 -99999999 至 99999999!!"
// (the shop's money range, with decimals for an amount).
QString refusal(Kind kind, const QString &caption, const QString &text);

}  // namespace NumberBox
