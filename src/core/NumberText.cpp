/*
 * Converts between typed text and numbers. Val() and leadingDecimal() both start from
 * leadingRun(), so they agree on where the number ends; one gives a double, the other exact digits
 * with a scale. wholeNumber() is strict instead and refuses text with anything left over.
 */
#include "core/NumberText.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace NumberText {

namespace {

// The longest leading run that Val reads (blanks dropped); empty when it holds no digit.
QString leadingRun(const QString &text)
{
    QString run;
    bool digits = false, point = false, exponent = false, exponentDigits = false;
    for (const QChar c : text) {
        // Skipped rather than ending the run, so "1 2" reads as 12.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'))
            continue;
        const bool isDigit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (isDigit) {
            (exponent ? exponentDigits : digits) = true;
        } else if ((c == QLatin1Char('+') || c == QLatin1Char('-'))
                   && (run.isEmpty() || (exponent && run.back().toLower() == QLatin1Char('e')))) {
            // a sign at the start, or right after the exponent mark
        } else if (c == QLatin1Char('.') && !point && !exponent) {
            point = true;
        } else if ((c == QLatin1Char('e') || c == QLatin1Char('E')) && digits && !exponent) {
            exponent = true;
        } else {
            break;
        }
        run += c;
    }
    // A lone sign or point, as in "-.", is no number.
    if (!digits)
        return {};
    // An exponent mark without digits ("1e", "1e+") ends before the mark.
    if (exponent && !exponentDigits)
        run.truncate(run.indexOf(QRegularExpression(QStringLiteral("[eE]"))));
    return run;
}

}  // namespace

double Val(const QString &text, bool *ok)
{
    if (ok)
        *ok = true;
    const QString run = leadingRun(text);
    // Text without a number leaves ok true, so a caller can tell it from a failed conversion,
    // which also returns 0.
    if (run.isEmpty())
        return 0;
    bool converted = false;
    const double value = run.toDouble(&converted);
    if (!converted || !std::isfinite(value)) {
        if (ok)
            *ok = false;
        return 0;
    }
    return value;
}

std::optional<Decimal> leadingDecimal(const QString &text)
{
    const QString run = leadingRun(text);
    if (run.isEmpty())
        return Decimal{};
    static const QRegularExpression parts(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d+))?$"));
    const QRegularExpressionMatch m = parts.match(run);
    if (!m.hasMatch())
        return std::nullopt;
    QString digits = m.captured(2) + m.captured(3);
    qint64 scale = m.captured(3).size();
    if (!m.captured(4).isEmpty()) {
        bool ok = false;
        const qint64 e = m.captured(4).toLongLong(&ok);
        // The bound also limits the loop below, which appends one zero for each step of a negative
        // scale.
        if (!ok || e > 1000 || e < -1000)
            return std::nullopt;
        scale -= e;
    }
    // Leading zeros carry nothing; trailing ones are taken off the scale.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    // Stops at scale 0, so the zeros of "100" stay, while "12.50" goes from 1250 with scale 2 to
    // 125 with scale 1.
    while (scale > 0 && digits.size() > 1 && digits.back() == QLatin1Char('0')) {
        digits.chop(1);
        --scale;
    }
    // Must precede the padding, or "0e500" would grow past 18 digits and be refused instead of
    // reading 0.
    if (digits == QLatin1String("0"))
        return Decimal{};
    while (scale < 0) {
        digits += QLatin1Char('0');
        ++scale;
    }
    // Eighteen digits always fit a qint64, so the conversion and the negation below cannot
    // overflow. Money::leading() likewise relies on 10^scale fitting.
    if (digits.size() > 18 || scale > 18)
        return std::nullopt;
    const qint64 n = digits.toLongLong();
    return Decimal{m.captured(1) == QLatin1String("-") ? -n : n, int(scale)};
}

std::optional<qint64> wholeNumber(const QString &text)
{
    static const QRegularExpression whole(QStringLiteral("^([+-]?\\d+)(\\.0*)?$"));
    const QRegularExpressionMatch m = whole.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = m.captured(1).toLongLong(&ok);
    // The shape was right but the value lies outside 64 bits.
    if (!ok)
        return std::nullopt;
    return v;
}

QString plainNumber(double value)
{
    if (value == 0)
        return QStringLiteral("0");  // also for -0
    const double whole = std::trunc(value);
    // Below 1e15 a whole double is exact and fits a qint64, so the cast loses nothing.
    if (whole == value && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen digits hide binary noise: the sum of 0.1 and 0.2 comes out as 0.3.
    QString t = QString::number(value, 'g', 15);
    if (!t.contains(QLatin1Char('e')))
        return t;
    // Very small or very large: written out without an exponent.
    t = QString::number(value, 'f', 15);
    // Once the point is gone the loop ends, so 1e15 keeps its own zeros.
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    return t;
}

}  // namespace NumberText
