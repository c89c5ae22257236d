#pragma once
// The fee calculator of the fee-rule editor: fees as percentages of a book
// price, in one of three rounding modes. It fills the editor's boxes only.

#include "core/Money.h"

#include <QString>
#include <optional>

namespace FeeCalculator {

enum class Rounding {
    HalfEven = 0,     // 四捨五入: to a whole number, an exact half to the even neighbour
    Truncate = 1,     // 無條件捨去: the fraction dropped toward zero
    TwoDecimals = 2,  // 小數2位: to hundredths, an exact half to the even hundredth
};

// The price box: the whole text must be an amount in the regional format
// (blanks around it, the regional decimal separator and grouping); anything
// else is 0.
Money price(const QString &text);

// The fee for a price and a percentage box (leading-number reading: "10%" is
// 10, letters 0), computed exactly; the box shows fee->text() ("2", "0.62",
// "3.3"). Both rounding modes to the nearest use the shop's rule
// (Money::divide). Nothing when the fee is too large to be a fee.
std::optional<Money> fee(Money price, const QString &percentText, Rounding mode);

}  // namespace FeeCalculator
