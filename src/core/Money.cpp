#include "core/Money.h"

#include "core/MoneyRange.h"
#include "core/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

qint64 Money::divide(qint64 num, qint64 den)
{
    qint64 q = num / den;  // toward zero
    const qint64 r = num % den;  // the sign of num
    if (r == 0)
        return q;
    // Compare twice the remainder with the divisor without overflowing.
    const qint64 a = r < 0 ? -r : r;
    const qint64 rest = den - a;  // a > rest: above the half; equal: the half
    if (a > rest || (a == rest && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    return q;
}

std::optional<Money> Money::parse(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QString units = m.captured(2), fraction = m.captured(3);
    if (units.isEmpty() && fraction.isEmpty())
        return std::nullopt;

    // Hundredths from the digits up to the second decimal; the digits after
    // them are compared with a half.
    qint64 h = 0;
    const QString kept = units + fraction.left(2).leftJustified(2, QLatin1Char('0'));
    for (const QChar c : kept)
        if (__builtin_mul_overflow(h, qint64(10), &h) || __builtin_add_overflow(h, qint64(c.digitValue()), &h))
            return std::nullopt;
    const QString beyond = fraction.mid(2);
    if (!beyond.isEmpty()) {
        const QChar first = beyond.front();
        const bool restZero = beyond.mid(1).count(QLatin1Char('0')) == beyond.size() - 1;
        if (first > QLatin1Char('5') || (first == QLatin1Char('5') && (!restZero || h % 2 != 0)))
            if (__builtin_add_overflow(h, qint64(1), &h))
                return std::nullopt;
    }
    return Money(m.captured(1) == QLatin1String("-") ? -h : h);
}

QString Money::text() const
{
    // The magnitude as unsigned, so the smallest qint64 has one too.
    const quint64 a = m_hundredths < 0 ? 0 - quint64(m_hundredths) : quint64(m_hundredths);
    QString t = QString::number(a / 100);
    if (const quint64 cents = a % 100; cents != 0) {
        t += QLatin1Char('.') + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (t.endsWith(QLatin1Char('0')))
            t.chop(1);
    }
    return m_hundredths < 0 ? QLatin1Char('-') + t : t;
}

Money Money::fromColumn(const QVariant &v)
{
    if (v.isNull())
        return Money();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Money(v.toLongLong());
    default:
        break;
    }
    if (v.typeId() == qMetaTypeId<Money>())
        return v.value<Money>();
    if (v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray) {
        bool whole = false;
        const qint64 n = v.toString().trimmed().toLongLong(&whole);
        if (whole)
            return Money(n);
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || std::fabs(d) >= 9e18)
        return Money();
    // Half to even, as divide() rounds.
    return Money(qint64(std::nearbyint(d)));
}

// A number past the 64-bit range reads as the range's end, never as 0, so a
// check after it still sees it too large.
Money Money::leading(const QString &text)
{
    constexpr qint64 end = std::numeric_limits<qint64>::max();
    const std::optional<NumberText::Decimal> d = NumberText::leadingDecimal(text);
    if (!d) {
        // More digits than an exact reading holds: the range's end when it is
        // that large, else (many places) the nearest hundredth.
        bool ok = false;
        const double v = NumberText::Val(text, &ok);
        const bool negative = ok ? v < 0 : text.trimmed().startsWith(QLatin1Char('-'));
        if (!ok || std::fabs(v) >= 9e16)
            return Money(negative ? -end : end);
        return Money(qint64(std::nearbyint(v * 100)));
    }
    qint64 num = 0;
    if (__builtin_mul_overflow(d->digits, qint64(100), &num))
        return Money(d->digits < 0 ? -end : end);
    qint64 den = 1;
    for (int i = 0; i < d->scale; ++i)
        den *= 10;
    return Money(divide(num, den));
}

namespace MoneyRange {

std::optional<Money> add(Money a, Money b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a.hundredths(), b.hundredths(), &r))
        return std::nullopt;
    return Money::fromHundredths(r);
}

std::optional<Money> subtract(Money a, Money b)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a.hundredths(), b.hundredths(), &r))
        return std::nullopt;
    return Money::fromHundredths(r);
}

std::optional<Money> multiply(Money a, qint64 n)
{
    qint64 r = 0;
    if (__builtin_mul_overflow(a.hundredths(), n, &r))
        return std::nullopt;
    return Money::fromHundredths(r);
}

}  // namespace MoneyRange
