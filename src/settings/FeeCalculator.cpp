#include "settings/FeeCalculator.h"

#include "core/NumberText.h"

#include <QLocale>
#include <cmath>

namespace FeeCalculator {

namespace {

constexpr double kWholeLimit = 1e9;   // whole inputs up to this are multiplied exactly
constexpr double kFeeLimit = 9e15;    // fees beyond this are refused

// price × percent / 100 with both whole: num / 100 exactly.
QString exactFee(qint64 price, qint64 percent, Rounding mode)
{
    const qint64 num = price * percent;  // |num| < 1e18
    qint64 q = num / 100;                // toward zero
    const qint64 r = num % 100;          // same sign as num
    const qint64 sign = num < 0 ? -1 : 1;
    switch (mode) {
    case Rounding::Truncate:
        return QString::number(q);
    case Rounding::HalfEven: {
        const qint64 twice = 2 * (r < 0 ? -r : r);
        if (twice > 100 || (twice == 100 && q % 2 != 0))
            q += sign;
        return QString::number(q);
    }
    case Rounding::TwoDecimals:
        break;
    }
    // Hundredths are exact: num is the fee in hundredths.
    const qint64 a = num < 0 ? -num : num;
    QString t = QString::number(a / 100);
    if (const qint64 cents = a % 100; cents != 0) {
        t += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (t.endsWith(QLatin1Char('0')))
            t.chop(1);
    }
    return num < 0 ? QLatin1Char('-') + t : t;
}

}  // namespace

double price(const QString &text)
{
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(v) ? v : 0;
}

std::optional<QString> fee(double price, const QString &percentText, Rounding mode)
{
    bool ok = false;
    const double percent = NumberText::Val(percentText, &ok);
    if (!ok)
        return std::nullopt;
    if (price == std::trunc(price) && percent == std::trunc(percent) && std::fabs(price) < kWholeLimit
        && std::fabs(percent) < kWholeLimit)
        return exactFee(qint64(price), qint64(percent), mode);

    const double x = (percent / 100) * price;
    if (!std::isfinite(x) || std::fabs(x) >= kFeeLimit)
        return std::nullopt;
    switch (mode) {
    case Rounding::HalfEven:
        return QString::number(qint64(NumberText::roundHalfEven(x)));
    case Rounding::Truncate:
        return QString::number(qint64(std::trunc(x)));
    case Rounding::TwoDecimals:
        break;
    }
    return NumberText::plainNumber(NumberText::roundHalfEven(x * 100) / 100);
}

}  // namespace FeeCalculator
