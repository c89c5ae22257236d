#include "core/StoredDate.h"

#include <QRegularExpression>

namespace StoredDate {

namespace {
// The shapes are checked by hand, character by character: these readers run
// once for every date cell of every list, and a regular expression and Qt's
// format parser cost many times the reading of the row itself. Only ASCII
// digits count (Qt's parser would also take one-digit fields).
bool digits(const QChar *c, int n)
{
    for (int i = 0; i < n; ++i)
        if (c[i].unicode() < u'0' || c[i].unicode() > u'9')
            return false;
    return true;
}

int number(const QChar *c, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (c[i].unicode() - u'0');
    return v;
}

// "yyyy-MM-dd" at c (10 characters); invalid for any other shape or a day
// that does not exist.
QDate dateAt(const QChar *c)
{
    if (!digits(c, 4) || c[4] != u'-' || !digits(c + 5, 2) || c[7] != u'-' || !digits(c + 8, 2))
        return {};
    const int y = number(c, 4), m = number(c + 5, 2), d = number(c + 8, 2);
    return QDate::isValid(y, m, d) ? QDate(y, m, d) : QDate();
}

// "HH:mm:ss" at c (8 characters), 24-hour.
QTime timeAt(const QChar *c)
{
    if (!digits(c, 2) || c[2] != u':' || !digits(c + 3, 2) || c[5] != u':' || !digits(c + 6, 2))
        return {};
    const int h = number(c, 2), m = number(c + 3, 2), s = number(c + 6, 2);
    return QTime::isValid(h, m, s) ? QTime(h, m, s) : QTime();
}
}  // namespace

QDate date(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString t = stored.toString();
    return t.size() == 10 ? dateAt(t.constData()) : QDate();
}

QDateTime dateTime(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString t = stored.toString();
    if (t.size() != 19 || t.at(10) != u' ')
        return {};
    const QDate d = dateAt(t.constData());
    const QTime tm = d.isValid() ? timeAt(t.constData() + 11) : QTime();
    if (!tm.isValid())
        return {};
    return QDateTime(d, tm);
}

QTime time(const QVariant &stored)
{
    if (stored.isNull())
        return {};
    const QString t = stored.toString();
    return t.size() == 8 ? timeAt(t.constData()) : QTime();
}

QDateTime sessionTime(const QVariant &stored)
{
    static const QRegularExpression monthFirst(QStringLiteral("^(\\d{2})-(\\d{2})-(\\d{4}) (\\d{2}:\\d{2}:\\d{2})$"));
    const QString t = stored.toString().trimmed();
    if (stored.isNull())
        return {};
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
    if (!shape.match(t).hasMatch())
        return {};
    return QTime::fromString(t, t.count(QLatin1Char(':')) == 2 ? QStringLiteral("H:mm:ss") : QStringLiteral("H:mm"));
}

QDate day(const QVariant &stored)
{
    const QDate d = date(stored);
    return d.isValid() ? d : dateTime(stored).date();
}

bool isDate(const QVariant &stored) { return date(stored).isValid(); }

bool isDateTime(const QVariant &stored) { return dateTime(stored).isValid(); }

QDate typed(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *format : {"yyyy-M-d", "yyyy/M/d", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid())
            return d;
    }
    return {};
}

}  // namespace StoredDate
