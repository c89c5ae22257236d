/*
 * Builds the SQL by which the database judges a birthday column, and computes the texts the two
 * rewrites store. Each of the two written forms has a test and a number expression, and the number
 * means something only where its test holds. birthdayCompareSql joins both pairs into one
 * condition with a single bound value, made with dateNumber. The text functions work on one stored
 * value at a time.
 */
#include "members/MemberBirthdays.h"

#include "core/RocDate.h"

namespace MemberBirthdays {

namespace {
bool allDigits(const QString &t)
{
    // The loop finds nothing to object to in an empty text, so without this test it would count as
    // a number.
    if (t.isEmpty())
        return false;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// At least six digits, zeros added on the left.
QString sixDigits(qint64 n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
}  // namespace

qint64 dateNumber(const QDate &d) { return qint64(d.year()) * 10000 + d.month() * 100 + d.day(); }

QString rocBirthdaySql(const Dialect &sql, const QString &column)
{
    const QString t = QStringLiteral("TRIM(%1)").arg(column);
    const QString n = sql.castInt(t);
    // For 921122 the month is 9211 % 100 = 11 and the day 22. From 10000 up the year part is at
    // least 1. The blank after each modulo sign keeps arg() from taking it for a marker.
    return QStringLiteral("(LENGTH(%1) BETWEEN %4 AND %5 AND %2 AND %3 >= 10000 "
                          "AND (%3 / 100) % 100 BETWEEN 1 AND 12 AND %3 % 100 BETWEEN 1 AND 31)")
        .arg(t, sql.isNumeric(t), n)
        .arg(RocDate::kShortestDigits)
        .arg(RocDate::kLongestDigits);
}

QString rocBirthdayNumberSql(const Dialect &sql, const QString &column)
{
    // ROC yyymmdd + 1911 years = AD yyyymmdd.
    return QStringLiteral("(%1 + 19110000)").arg(sql.castInt(QStringLiteral("TRIM(%1)").arg(column)));
}

bool isComparison(const QString &op)
{
    return op == QLatin1String(">") || op == QLatin1String("<") || op == QLatin1String("=") ||
           op == QLatin1String("<>");
}

namespace {
// The AD form with "-" read as "/", and the part after the year ("3/12",
// "08/5"); the month ends at the first "/" of that part.
QString adText(const QString &column) { return QStringLiteral("REPLACE(TRIM(%1), '-', '/')").arg(column); }
QString adRest(const QString &column) { return QStringLiteral("SUBSTR(%1, 6)").arg(adText(column)); }
// In "8/5" the slash comes second, so the month is "8"; in "08/5" it is the first two characters.
// adDay makes the same test and starts behind that slash, at 3 or 4.
QString adMonth(const QString &column)
{
    const QString r = adRest(column);
    return QStringLiteral("(CASE WHEN SUBSTR(%1, 2, 1) = '/' THEN SUBSTR(%1, 1, 1) ELSE SUBSTR(%1, 1, 2) END)").arg(r);
}
QString adDay(const QString &column)
{
    const QString r = adRest(column);
    return QStringLiteral("(CASE WHEN SUBSTR(%1, 2, 1) = '/' THEN SUBSTR(%1, 3) ELSE SUBSTR(%1, 4) END)").arg(r);
}
}  // namespace

QString adBirthdaySql(const Dialect &sql, const QString &column)
{
    const QString t = adText(column);
    const QString r = adRest(column);
    const QString year = QStringLiteral("SUBSTR(%1, 1, 4)").arg(t);
    const QString month = adMonth(column);
    const QString day = adDay(column);
    // "1989-8-5" has the least length, 8, and "1976/03/12" the greatest, 10. A rest such as
    // "123/5" fails because its slash is neither second nor third.
    return QStringLiteral("(LENGTH(%1) BETWEEN 8 AND 10 AND SUBSTR(%1, 5, 1) = '/' AND %2 "
                          "AND (SUBSTR(%3, 2, 1) = '/' OR SUBSTR(%3, 3, 1) = '/') "
                          "AND %4 AND %5 AND LENGTH(%6) BETWEEN 1 AND 2 AND %7 > %8 "
                          "AND %9 BETWEEN 1 AND 12 AND %10 BETWEEN 1 AND 31)")
        .arg(t, sql.isNumeric(year), r, sql.isNumeric(month), sql.isNumeric(day), day, sql.castInt(year))
        .arg(1911)
        .arg(sql.castInt(month), sql.castInt(day));
}

QString adBirthdayNumberSql(const Dialect &sql, const QString &column)
{
    return QStringLiteral("(%1 * 10000 + %2 * 100 + %3)")
        .arg(sql.castInt(QStringLiteral("SUBSTR(%1, 1, 4)").arg(adText(column))), sql.castInt(adMonth(column)),
             sql.castInt(adDay(column)));
}

QString birthdayCompareSql(const Dialect &sql, const QString &column, const QString &op)
{
    // op becomes part of the statement's text, so only the four known operators may pass.
    if (!isComparison(op))
        return {};
    // Neither form: null, which no comparison holds for.
    return QStringLiteral("(CASE WHEN %1 THEN %2 WHEN %3 THEN %4 END %5 ?)")
        .arg(rocBirthdaySql(sql, column), rocBirthdayNumberSql(sql, column), adBirthdaySql(sql, column),
             adBirthdayNumberSql(sql, column), op);
}

// From a 29 February, addYears lands on the 28th when the earlier year is no leap year.
QDate adultBound(const QDate &today) { return today.addYears(-18); }

QString fillerBirthday(const QDate &today)
{
    // From 2029 on the year part reaches 100, and the result has seven digits.
    return sixDigits(qint64(today.year() - 1911 - 18) * 10000 + today.month() * 100 + today.day());
}

QString formattedBirthday(const QVariant &stored, const QString &symbol, const QDate &today)
{
    const QString t = stored.isNull() ? QString() : stored.toString().trimmed();
    if (t.isEmpty())
        return fillerBirthday(today);
    QString rest = t;
    if (!symbol.isEmpty())
        rest.remove(symbol, Qt::CaseSensitive);
    // Beyond 18 digits no birthday is meant; the text is left alone.
    if (!allDigits(rest) || rest.size() > 18)
        return rest;
    // Surplus leading zeros go: "0080815" is read as 80815 and written as "080815". Eighteen
    // digits still fit a qint64.
    return sixDigits(rest.toLongLong());
}

QString convertedBirthday(const QVariant &stored, const QDate &today)
{
    const QString t = stored.isNull() ? QString() : stored.toString().trimmed();
    if (t.isEmpty())
        return fillerBirthday(today);
    const QDate ad = RocDate::fromAd(t);
    return ad.isValid() ? RocDate::rocText(ad) : t;
}

}  // namespace MemberBirthdays
