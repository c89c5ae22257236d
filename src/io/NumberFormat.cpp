#include "io/NumberFormat.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace NumberFormat {

QString builtinCode(int id)
{
    switch (id) {
    case 0:
    case 49: return {};
    case 1: return QStringLiteral("0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("#,##0");
    case 4: return QStringLiteral("#,##0.00");
    case 9: return QStringLiteral("0%");
    case 10: return QStringLiteral("0.00%");
    case 37: return QStringLiteral("#,##0 ;(#,##0)");
    case 38: return QStringLiteral("#,##0 ;[Red](#,##0)");
    case 39: return QStringLiteral("#,##0.00;(#,##0.00)");
    case 40: return QStringLiteral("#,##0.00;[Red](#,##0.00)");
    default:
        // Currencies, accounting, exponents and fractions: not shown here.
        return QStringLiteral("[builtin %1]").arg(id);
    }
}

namespace {

// The format's sections, split at the semicolons outside quotes.
QStringList sections(const QString &code)
{
    QStringList out{QString()};
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (!quoted && c == QLatin1Char('\\') && i + 1 < code.size()) {
            out.last() += c;
            out.last() += code.at(++i);
            continue;
        }
        if (!quoted && c == QLatin1Char(';'))
            out << QString();
        else
            out.last() += c;
    }
    return out;
}

struct Piece {
    QChar placeholder;  // '0', '#' or '?'; null for a literal
    QString literal;
};

// One section shown for a value of 0 or more.
// The value (not below 0) at `places` decimals as a whole number of their
// units, rounded as a spreadsheet rounds: from its 15 significant digits,
// halves away from zero. 1.005 is 1.00499999999999989 in binary and shows
// "1.01" under "0.00"; rounding the binary value would show "1.00".
std::optional<qint64> placesOf(double value, int places)
{
    if (value == 0)
        return qint64(0);
    // d.dddddddddddddde±x: the 15 digits as a whole number, and the power of
    // ten of its last digit.
    const QString decimal = QString::number(value, 'e', 14);
    const qsizetype e = decimal.indexOf(QLatin1Char('e'));
    bool ok = false;
    const qint64 digits = QString(decimal.left(e)).remove(QLatin1Char('.')).toLongLong(&ok);
    const int power = decimal.mid(e + 1).toInt() - 14 + places;
    if (!ok || e < 0)
        return std::nullopt;
    if (power >= 0) {
        if (power > 3)  // past 9.2e18
            return std::nullopt;
        qint64 whole = digits;
        for (int k = 0; k < power; ++k)
            whole *= 10;
        return whole;
    }
    if (power < -15)
        return qint64(0);
    qint64 ten = 1;
    for (int k = 0; k < -power; ++k)
        ten *= 10;
    return (digits + ten / 2) / ten;
}

std::optional<QString> showSection(const QString &section, double value)
{
    static const QRegularExpression colour(
        QStringLiteral("^(black|blue|cyan|green|magenta|red|white|yellow|color[0-9]{1,2}|\\$-[0-9a-f]+)$"),
        QRegularExpression::CaseInsensitiveOption);
    QList<Piece> integer, fraction;
    bool point = false, percent = false, grouping = false;
    bool seenDigit = false;
    auto literal = [&](const QString &text) { (point ? fraction : integer).append(Piece{QChar(), text}); };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        const char16_t u = c.unicode();
        if (u == '"') {
            const qsizetype end = section.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                return std::nullopt;
            literal(section.mid(i + 1, end - i - 1));
            i = end;
        } else if (u == '\\') {
            if (i + 1 >= section.size())
                return std::nullopt;
            literal(section.at(++i));
        } else if (u == '[') {
            const qsizetype end = section.indexOf(QLatin1Char(']'), i + 1);
            if (end < 0 || !colour.match(section.mid(i + 1, end - i - 1)).hasMatch())
                return std::nullopt;
            i = end;
        } else if (u == '0' || u == '#' || u == '?') {
            (point ? fraction : integer).append(Piece{c, {}});
            seenDigit = true;
        } else if (u == '.') {
            if (point)
                return std::nullopt;
            point = true;
        } else if (u == ',') {
            // Between digit places it groups thousands; after the last one it
            // would scale the number by a thousand, which is not shown here.
            static const QRegularExpression place(QStringLiteral("[0#?]"));
            const bool more = section.indexOf(place, i + 1) >= 0;
            if (!seenDigit || point || !more)
                return std::nullopt;
            grouping = true;
        } else if (u == '%') {
            percent = true;
            literal(QStringLiteral("%"));
        } else if (QStringView(u" $-+():!^&'~{}<>=").contains(c)) {
            literal(c);
        } else if (u > 0x7F && !c.isSpace()) {
            literal(c);  // a CJK unit written without quotes (元, 本)
        } else {
            return std::nullopt;  // an exponent, a fill, a space of a width, a date part, General, @
        }
    }
    if (!seenDigit) {
        // A section of literals alone (a zero shown as "無") shows them.
        if (point || percent)
            return std::nullopt;
        QString text;
        for (const Piece &p : integer)
            text += p.literal;
        return text;
    }
    // A grouped format with literals among its integer places is not shown here.
    if (grouping) {
        qsizetype first = -1, last = -1;
        for (qsizetype k = 0; k < integer.size(); ++k) {
            if (integer.at(k).placeholder.isNull())
                continue;
            if (first < 0)
                first = k;
            last = k;
        }
        for (qsizetype k = first; k <= last; ++k)
            if (integer.at(k).placeholder.isNull())
                return std::nullopt;
    }
    int places = 0;
    for (const Piece &p : fraction)
        places += p.placeholder.isNull() ? 0 : 1;
    if (places > 15)
        return std::nullopt;
    const std::optional<qint64> rounded = placesOf(value * (percent ? 100.0 : 1.0), places);
    if (!rounded)
        return std::nullopt;
    const qint64 whole = *rounded;
    qint64 ten = 1;
    for (int k = 0; k < places; ++k)
        ten *= 10;
    const qint64 intPart = whole / ten;
    QString fractionDigits = QString::number(whole % ten).rightJustified(places, QLatin1Char('0'));
    if (places == 0)
        fractionDigits.clear();

    // The integer's digits into its places from the right; digits left over
    // go before the leftmost place.
    QString digits = intPart == 0 ? QString() : QString::number(intPart);
    QStringList filled(integer.size());
    qsizetype next = digits.size();
    qsizetype leftmost = -1;
    for (qsizetype k = integer.size() - 1; k >= 0; --k) {
        const Piece &p = integer.at(k);
        if (p.placeholder.isNull()) {
            filled[k] = p.literal;
            continue;
        }
        leftmost = k;
        if (next > 0)
            filled[k] = digits.at(--next);
        else if (p.placeholder == QLatin1Char('0'))
            filled[k] = QStringLiteral("0");
        else if (p.placeholder == QLatin1Char('?'))
            filled[k] = QStringLiteral(" ");
    }
    if (leftmost >= 0 && next > 0)
        filled[leftmost].prepend(digits.left(next));
    QString text;
    if (grouping) {
        // The run of digits (and padding) the places made, grouped by three.
        QString run;
        qsizetype k = 0;
        for (; k < integer.size() && integer.at(k).placeholder.isNull(); ++k)
            text += filled.at(k);
        for (; k < integer.size() && !integer.at(k).placeholder.isNull(); ++k)
            run += filled.at(k);
        const QString trimmedRun = run.trimmed();
        QString grouped;
        for (qsizetype d = 0; d < trimmedRun.size(); ++d) {
            if (d > 0 && (trimmedRun.size() - d) % 3 == 0)
                grouped += QLatin1Char(',');
            grouped += trimmedRun.at(d);
        }
        text += QString(run.size() - run.trimmed().size(), QLatin1Char(' ')) + grouped;
        for (; k < integer.size(); ++k)
            text += filled.at(k);
    } else {
        text = filled.join(QString());
    }
    if (point) {
        text += QLatin1Char('.');
        // Trailing zeros at # places are left out, at ? places shown as spaces.
        QList<QString> shownFraction;
        qsizetype d = 0;
        for (const Piece &p : fraction)
            shownFraction << (p.placeholder.isNull() ? p.literal : QString(fractionDigits.at(d++)));
        bool trailing = true;
        for (qsizetype k = fraction.size() - 1; k >= 0 && trailing; --k) {
            const Piece &p = fraction.at(k);
            if (p.placeholder.isNull())
                continue;
            if (shownFraction.at(k) != QLatin1String("0") || p.placeholder == QLatin1Char('0'))
                trailing = false;
            else
                shownFraction[k] = p.placeholder == QLatin1Char('?') ? QStringLiteral(" ") : QString();
        }
        text += shownFraction.join(QString());
    }
    return text;
}

}  // namespace

std::optional<QString> shown(const QString &code, double value)
{
    if (!std::isfinite(value) || code.isEmpty())
        return std::nullopt;
    const QStringList parts = sections(code);
    if (parts.size() > 4)
        return std::nullopt;
    if (value < 0 && parts.size() >= 2)
        return showSection(parts.at(1), -value);
    if (value == 0 && parts.size() >= 3)
        return showSection(parts.at(2), 0);
    if (value < 0) {
        std::optional<QString> t = showSection(parts.at(0), -value);
        // A value that rounds to nothing shows no sign.
        static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
        if (t && t->contains(nonZero))
            t->prepend(QLatin1Char('-'));
        return t;
    }
    return showSection(parts.at(0), value);
}

}  // namespace NumberFormat
