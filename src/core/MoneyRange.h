#pragma once
// The shop's money range, and sums that cannot wrap. Every amount a box or
// an imported file hands over, and every total a posting charges (a cart, a
// sale, a bill), stays within 99,999,999.99 either way; arithmetic on amounts
// from elsewhere (a stored balance, a rule saved long ago) refuses a result
// outside the 64-bit range instead of wrapping around.

#include "core/Money.h"

#include <optional>

namespace MoneyRange {

inline constexpr qint64 kMaxHundredths = 9'999'999'999;
inline constexpr qint64 kMaxWhole = kMaxHundredths / 100;  // 99,999,999 元 (or points)

constexpr Money max() { return Money::fromHundredths(kMaxHundredths); }
constexpr bool holds(Money m) { return m.hundredths() >= -kMaxHundredths && m.hundredths() <= kMaxHundredths; }

// a + b, a - b and a x n; none when the result leaves 64 bits.
std::optional<Money> add(Money a, Money b);
std::optional<Money> subtract(Money a, Money b);
std::optional<Money> multiply(Money a, qint64 n);

}  // namespace MoneyRange
