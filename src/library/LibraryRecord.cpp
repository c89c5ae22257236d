/*
 * Fills library records from two sides: from a row read as column names with values, and from a
 * book row of the shop on its way to an upload. In both cases volume and price go through Money,
 * and each field ends as text save the creation day, so a record reads alike whichever side it
 * came from. Empty text or an invalid date stands for a value the row lacked.
 */
#include "library/LibraryRecord.h"

#include "core/Money.h"
#include "core/StoredDate.h"

namespace {
// A number column as text: a money column of the shop's copy holds
// hundredths; the server's numeric comes as a decimal.
QString numberText(const QVariant &v, bool hundredths)
{
    // Null returns here as empty text, so a missing price stays distinct from a price of 0.
    if (v.isNull())
        return {};
    if (hundredths)
        return Money::fromColumn(v).text();
    // Text that Money cannot parse is passed on unchanged instead of being dropped.
    if (const std::optional<Money> m = Money::parse(v.toString()))
        return m->text();
    return v.toString();
}
}  // namespace

const QStringList &LibraryRecord::columns()
{
    static const QStringList names{
        QStringLiteral("CRDATE"),     QStringLiteral("INTERBKBAR"), QStringLiteral("CLASSES"),
        QStringLiteral("ARKS"),       QStringLiteral("STOREBKBAR"), QStringLiteral("SHANGCODE"),
        QStringLiteral("BKName"),     QStringLiteral("ASERIES"),    QStringLiteral("PENSTER"),
        QStringLiteral("BKCONCERN"),  QStringLiteral("PORGY"),      QStringLiteral("MARKSPRICE"),
        QStringLiteral("REPERTORY"),  QStringLiteral("BKCREATE")};
    return names;
}

QString LibraryRecord::dateText() const
{
    return CRDATE.isValid() ? CRDATE.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

LibraryRecord LibraryRecord::fromValues(const QStringList &names, const QVariantList &values, bool hundredths)
{
    // The first name that matches wins. A column that is absent, or has a name but no value at its
    // position, gives an invalid QVariant, which counts as null and so reads as empty text below.
    auto value = [&](const char *name) {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return values.value(i);
        return QVariant();
    };
    auto text = [&](const char *name) {
        const QVariant v = value(name);
        return v.isNull() ? QString() : v.toString();
    };
    LibraryRecord r;
    const QVariant made = value("CRDATE");
    // The value's type depends on where the row came from, so real dates are taken directly and
    // only other types go through StoredDate. A null typed as a date gives an invalid QDate, which
    // dateText() shows as empty text.
    if (made.metaType().id() == QMetaType::QDate)
        r.CRDATE = made.toDate();
    else if (made.metaType().id() == QMetaType::QDateTime)
        r.CRDATE = made.toDateTime().date();
    else
        r.CRDATE = StoredDate::day(made);
    r.INTERBKBAR = text("INTERBKBAR");
    r.CLASSES = text("CLASSES");
    r.ARKS = text("ARKS");
    r.STOREBKBAR = text("STOREBKBAR");
    r.SHANGCODE = text("SHANGCODE");
    r.BKName = text("BKName");
    r.ASERIES = text("ASERIES");
    r.PENSTER = text("PENSTER");
    r.BKCONCERN = text("BKCONCERN");
    // The shop's copy keeps the numbers as money columns (whole hundredths);
    // the server's numeric columns come as decimals.
    r.PORGY = numberText(value("PORGY"), hundredths);
    r.MARKSPRICE = numberText(value("MARKSPRICE"), hundredths);
    r.REPERTORY = text("REPERTORY");
    r.BKCREATE = text("BKCREATE");
    return r;
}

namespace LibraryRecords {

QString withoutApostrophes(const QString &text)
{
    QString t = text;
    t.remove(QLatin1Char('\''));
    return t;
}

LibraryRecord forUpload(const ShopBookRow &book)
{
    LibraryRecord r;
    r.CRDATE = StoredDate::day(book.created);
    r.INTERBKBAR = withoutApostrophes(book.code.trimmed());
    r.CLASSES = withoutApostrophes(book.category);
    r.BKName = withoutApostrophes(book.title);
    r.ASERIES = withoutApostrophes(book.series);
    r.PENSTER = withoutApostrophes(book.author);
    r.BKCONCERN = withoutApostrophes(book.publisher);
    // A null uploads as "0" here, whereas fromValues reads a null as empty text. The column counts
    // hundredths, so a stored 250 means a volume of 2.5.
    r.PORGY = book.volume.isNull() ? QStringLiteral("0") : Money::fromColumn(book.volume).text();
    r.MARKSPRICE = book.price.isNull() ? QStringLiteral("0") : Money::fromColumn(book.price).text();
    r.REPERTORY = QStringLiteral("1");
    return r;
}

}  // namespace LibraryRecords
