/*
 * Works out fees in whole hundredths with integers only, so no binary fraction can tip a rounding.
 * price() and fee() are separate steps, and a product too large for 64 bits gives no fee instead
 * of a wrapped one.
 */
#include "settings/FeeCalculator.h"

#include "core/NumberText.h"

#include <QLocale>

namespace FeeCalculator {

namespace {

constexpr qint64 kFeeLimit = 9'000'000'000'000'000;  // hundredths; fees beyond this are refused

}  // namespace

Money price(const QString &text)
{
    // The regional form brought to the plain one Money reads.
    const QLocale locale;
    QString t = text.trimmed();
    // Grouping must go before the decimal mark is replaced: where "." groups, "1.234,5" becomes
    // "1234,5" and then "1234.5". The other way round, both points would be removed.
    t.remove(locale.groupSeparator());
    t.replace(locale.decimalPoint(), QStringLiteral("."));
    return Money::parse(t).value_or(Money());
}

std::optional<Money> fee(Money price, const QString &percentText, Rounding mode)
{
    const std::optional<NumberText::Decimal> percent = NumberText::leadingDecimal(percentText);
    if (!percent)
        return std::nullopt;
    // fee in hundredths = price in hundredths × digits / (100 × 10^scale)
    qint64 num = 0;
    // A price of 25.00 at "2.5" gives 2500 × 25 = 62500 over 1000, or 62.5 hundredths: 0.62 with
    // two decimals, 1 for HalfEven and 0 for Truncate.
    if (__builtin_mul_overflow(price.hundredths(), percent->digits, &num))
        return std::nullopt;
    qint64 den = 100;
    for (int i = 0; i < percent->scale; ++i)
        if (__builtin_mul_overflow(den, qint64(10), &den))
            return std::nullopt;
    qint64 hundredths = 0;
    switch (mode) {
    case Rounding::TwoDecimals:
        hundredths = Money::divide(num, den);
        break;
    case Rounding::HalfEven:
    case Rounding::Truncate: {
        qint64 wholeDen = 0;
        if (__builtin_mul_overflow(den, qint64(100), &wholeDen))
            return std::nullopt;
        const qint64 whole = mode == Rounding::HalfEven ? Money::divide(num, wholeDen) : num / wholeDen;
        hundredths = whole * 100;  // |whole| <= |num| / 100: no overflow
        break;
    }
    }
    if (hundredths >= kFeeLimit || hundredths <= -kFeeLimit)
        return std::nullopt;
    return Money::fromHundredths(hundredths);
}

}  // namespace FeeCalculator
