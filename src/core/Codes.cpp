#include "core/Codes.h"

namespace Codes {

namespace {
// Adds one to a decimal text of any length.
QString plusOne(QString digits)
{
    if (digits.isEmpty())
        return QStringLiteral("1");
    for (int i = int(digits.size()) - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return digits;
        }
        digits[i] = QLatin1Char('0');
    }
    return QLatin1Char('1') + digits;
}

// The leading number of a text, blanks ignored, as plain digits ("" for none).
QString leadingNumber(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ') && digits.isEmpty())
            continue;
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        digits += c;
    }
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    return digits == QLatin1String("0") ? QString() : digits;
}

QString padded(const QString &number, int digits)
{
    return number.size() >= digits ? number : QString(digits - number.size(), QLatin1Char('0')) + number;
}

QString nextCode(const QString &last, const QString &prefix, int digits)
{
    if (digits > 0 && last.size() == prefix.size() + digits) {
        const QString head = last.left(prefix.size());
        return (head + padded(plusOne(leadingNumber(last.mid(prefix.size(), digits))), digits)).toUpper();
    }
    return (prefix + padded(QStringLiteral("1"), digits)).toUpper();
}
}  // namespace

QString NextBkCode(const QString &lastCode, const QString &prefix, int digits)
{
    return nextCode(lastCode, prefix, digits);
}

QString NextVipCode(const QString &lastCard, const QString &prefix, int digits)
{
    return nextCode(lastCard, prefix, digits);
}

QString nextFreeCode(const QString &lastCode, const QString &prefix, int digits,
                     const std::function<bool(const QString &)> &taken)
{
    QString code = nextCode(lastCode, prefix, digits);
    if (!taken)
        return code;
    // Past a stored code the running number goes on counting, also once it has
    // outgrown its digits, so the proposal never stays on a code in use.
    const QString head = code.left(prefix.size());
    QString number = code.mid(prefix.size());
    for (int guard = 0; taken(code) && guard < 1000000; ++guard) {
        number = padded(plusOne(leadingNumber(number)), digits);
        code = (head + number).toUpper();
    }
    return code;
}

}  // namespace Codes
