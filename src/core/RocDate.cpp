/*
 * Reads birthday text into a QDate and writes dates back as text, with an invalid QDate standing
 * for "not a birthday" throughout. Text is tried as bare ROC digits first and as a separated AD
 * date second; no text fits both shapes. The check on typed text and the ROC year lookup build on
 * that same reading, and the year lookup alone goes on to salvage a year from text that is no
 * date.
 */
#include "core/RocDate.h"

#include <QRegularExpression>

namespace RocDate {

namespace {
constexpr int kRocYearZero = 1911;
}

QDate fromRoc(const QString &digits)
{
    // The last two groups have a fixed width, so the year takes whatever is left: "40102" splits
    // into 4, 01, 02 and "1001122" into 100, 11, 22.
    static const QRegularExpression shape(QStringLiteral("^(\\d{1,3})(\\d{2})(\\d{2})$"));
    const QRegularExpressionMatch m = shape.match(digits.trimmed());
    if (!m.hasMatch())
        return {};
    const int rocYear = m.captured(1).toInt();
    if (rocYear < 1)
        return {};
    // No range check is needed on month and day: QDate is invalid for a day that does not exist.
    return QDate(rocYear + kRocYearZero, m.captured(2).toInt(), m.captured(3).toInt());
}

QDate fromAd(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})$"));
    const QRegularExpressionMatch m = shape.match(text.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() && d.year() > kRocYearZero ? d : QDate();
}

QDate birthday(const QString &stored)
{
    const QDate roc = fromRoc(stored);
    return roc.isValid() ? roc : fromAd(stored);
}

QString typedRefusal(const QString &caption, const QString &typed)
{
    if (typed.trimmed().isEmpty() || birthday(typed).isValid())
        return {};
    return QStringLiteral("〔%1〕「%2」不是日期,沒有存檔:請以民國年月日輸入,例如 790104(民國79年1月4日);"
                          "或寫全西元年月日,例如 1990/01/04.")
        .arg(caption, typed.trimmed());
}

std::optional<int> rocYear(const QString &stored)
{
    const QDate born = birthday(stored);
    if (born.isValid())
        return born.year() - kRocYearZero;
    const QString text = stored.trimmed();
    if (text.size() != 6 && text.size() != 7)
        return std::nullopt;
    // A dot can fall inside the slice: "75.0101" has seven characters, gives "75." and, with the
    // dot dropped, 75.
    QString digits = text.left(text.size() == 6 ? 2 : 3);
    digits.remove(QLatin1Char('.'));
    static const QRegularExpression allDigits(QStringLiteral("^\\d+$"));
    if (!allDigits.match(digits).hasMatch())
        return std::nullopt;
    const int year = digits.toInt();
    if (year < 1)
        return std::nullopt;
    return year;
}

QString rocText(const QDate &d)
{
    if (!d.isValid())
        return {};
    // 2 January 1915 gives 4 * 10000 + 100 + 2 = 40102, padded to "040102".
    const qint64 digits = qint64(d.year() - kRocYearZero) * 10000 + d.month() * 100 + d.day();
    return QStringLiteral("%1").arg(digits, 6, 10, QLatin1Char('0'));
}

QString adText(const QDate &d) { return d.isValid() ? d.toString(QStringLiteral("yyyy/MM/dd")) : QString(); }

}  // namespace RocDate
