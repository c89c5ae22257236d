/*
 * Reads stored and typed date texts into Qt values, with an invalid value as the answer to
 * anything unreadable. Stored texts must fit an exact shape before they are parsed; a date-time is
 * split and handed to the date and time readers, and a session time is first put into the stored
 * order. Typed texts go through looser readers of their own.
 */
#include "core/StoredDate.h"

#include <QRegularExpression>

namespace StoredDate {

namespace {
// The digits are checked first: Qt's parser also takes one-digit fields.
bool shaped(const QString &text, const QRegularExpression &shape) { return shape.match(text).hasMatch(); }

const QRegularExpression &dateShape()
{
    static const QRegularExpression s(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return s;
}
const QRegularExpression &dateTimeShape()
{
    static const QRegularExpression s(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return s;
}
const QRegularExpression &timeShape()
{
    static const QRegularExpression s(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    return s;
}
}  // namespace

QDate date(const QVariant &stored)
{
    const QString t = stored.toString();
    if (stored.isNull())
        return {};
    // The stored form itself read by hand (Qt's parser is slow enough to
    // count in a walk of every book); anything else as before.
    if (t.size() == 10 && t.at(4) == QLatin1Char('-') && t.at(7) == QLatin1Char('-')) {
        // Year, month and day in turn; the dashes at 4 and 7 move on to the next field.
        int fields[3] = {0, 0, 0};
        bool digits = true;
        for (int i = 0, field = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7) {
                ++field;
                continue;
            }
            const char16_t c = t.at(i).unicode();
            digits = c >= u'0' && c <= u'9';
            // A character that is no digit spoils the sum, but the loop then ends and the fields
            // are not used.
            fields[field] = fields[field] * 10 + (c - u'0');
        }
        if (digits && fields[0] > 0)
            return QDate(fields[0], fields[1], fields[2]);
    }
    // Text with a letter among its digits or of another length stops here; a year of 0000 has the
    // right shape and is left to Qt's parser.
    if (!shaped(t, dateShape()))
        return {};
    return QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
}

QDateTime dateTime(const QVariant &stored)
{
    const QString t = stored.toString();
    if (stored.isNull() || !shaped(t, dateTimeShape()))
        return {};
    // Characters 0 to 9 are the date and those from 11 on the time; the shape check has made sure
    // a single blank lies between.
    const QDate d = date(t.left(10));
    const QTime tm = time(t.mid(11));
    if (!d.isValid() || !tm.isValid())
        return {};
    return QDateTime(d, tm);
}

QTime time(const QVariant &stored)
{
    const QString t = stored.toString();
    if (stored.isNull() || !shaped(t, timeShape()))
        return {};
    return QTime::fromString(t, QStringLiteral("HH:mm:ss"));
}

QDateTime sessionTime(const QVariant &stored)
{
    static const QRegularExpression monthFirst(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4}) (\\d{2}:\\d{2}:\\d{2})$"));
    const QString t = stored.toString().trimmed();
    if (stored.isNull())
        return {};
    // Reordered to year first and read by the strict reader: "03-12-2024 08:30:00" becomes
    // "2024-03-12 08:30:00", so an impossible day is still refused.
    if (const QRegularExpressionMatch m = monthFirst.match(t); m.hasMatch())
        return dateTime(m.captured(3) + QLatin1Char('-') + m.captured(1) + QLatin1Char('-') + m.captured(2)
                        + QLatin1Char(' ') + m.captured(4));
    return dateTime(t);
}

bool isTypedTime(const QString &text) { return typedTime(text).isValid(); }

QTime typedTime(const QString &text)
{
    static const QRegularExpression shape(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
    const QString t = text.trimmed();
    if (!shaped(t, shape))
        return {};
    // The shape allows one or two colons, and their count tells whether seconds were typed: "9:05"
    // is read with "H:mm", "9:05:30" with "H:mm:ss".
    return QTime::fromString(t, t.count(QLatin1Char(':')) == 2 ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm"));
}

QDate day(const QVariant &stored)
{
    const QDate d = date(stored);
    // A date-time is too long for date(), so it falls through to the second reader.
    return d.isValid() ? d : dateTime(stored).date();
}

bool isDate(const QVariant &stored) { return date(stored).isValid(); }

bool isDateTime(const QVariant &stored) { return dateTime(stored).isValid(); }

QDate typed(const QString &text)
{
    const QString t = text.trimmed();
    // The first format that gives a real day wins: "3-5-2024" is read by the last one, as 5 March.
    for (const char *format : {"yyyy-M-d", "yyyy/M/d", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

}  // namespace StoredDate
