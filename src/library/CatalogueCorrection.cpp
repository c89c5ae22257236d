#include "library/CatalogueCorrection.h"

#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "library/LibraryRecord.h"

#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <memory>
#include <optional>

namespace CatalogueCorrection {

QString standardCode(const QString &stored)
{
    QString code = stored.trimmed();
    code.remove(QLatin1Char('/'));
    // A number as a whole: digits with an optional sign, grouping commas, a
    // decimal point and an exponent.
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d[\\d,]*(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (code.size() < 12 || !number.match(code).hasMatch())
        return {};
    return code;
}

qint64 booksInScope(const QString &category, bool byCategory)
{
    return byCategory ? shopDb()
                            .scalar(QStringLiteral("SELECT COUNT(國際書碼) FROM 店內書籍 WHERE 類別 = ?"), {category})
                            .toLongLong()
                      : shopDb().scalar(QStringLiteral("SELECT COUNT(國際書碼) FROM 店內書籍")).toLongLong();
}

qint64 libraryRecords()
{
    return shopDb().scalar(QStringLiteral("SELECT COUNT(INTERBKBAR) FROM STOREBKS")).toLongLong();
}

namespace {

// The columns a correction writes, in the order a statement sets them.
enum Field { Title, Author, Publisher, Series, Created, Volume, Price, Category, kFields };
const QString &columnName(int f)
{
    static const QString names[kFields] = {QStringLiteral("書名"), QStringLiteral("作者"),   QStringLiteral("出版社"),
                                           QStringLiteral("系列"), QStringLiteral("建檔日期"), QStringLiteral("集數"),
                                           QStringLiteral("定價"), QStringLiteral("類別")};
    return names[f];
}
bool isAmount(int f) { return f == Volume || f == Price; }

// Whether a stored value is already what writing `wanted` (a text, null or
// not, or a whole number of hundredths) would store: both null, the same
// text, the same whole number. A value of any other kind (a number with
// decimals, a text in an amount's column) counts as a change and is written.
bool holds(const QVariant &stored, const QVariant &wanted)
{
    if (wanted.typeId() == QMetaType::QString) {
        const QString &w = *static_cast<const QString *>(wanted.constData());
        if (stored.isNull())
            return w.isNull();
        return !w.isNull() && stored.typeId() == QMetaType::QString
            && *static_cast<const QString *>(stored.constData()) == w;
    }
    const qint64 w = wanted.toLongLong();
    if (stored.isNull())
        return false;
    switch (stored.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int: return stored.toLongLong() == w;
    // The PostgreSQL driver gives a whole number above zero as unsigned.
    case QMetaType::ULongLong:
    case QMetaType::UInt: return w >= 0 && stored.toULongLong() == quint64(w);
    default: return false;
    }
}

// A book whose columns differ from its library record: the columns to set
// (a bit per Field) and their values in Field order.
struct Change {
    qint64 rowId;
    QString code;
    unsigned fields;
    QVariantList values;
};

QString setList(unsigned fields, const std::function<QString(int f, int at)> &value)
{
    QStringList sets;
    int at = 0;
    for (int f = 0; f < kFields; ++f)
        if (fields & (1u << f))
            sets << columnName(f) + QStringLiteral(" = ") + value(f, at++);
    return sets.join(QStringLiteral(", "));
}

// One book's change, by its row id.
SqlResult writeOne(const Change &c)
{
    QVariantList params = c.values;
    params << c.rowId;
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET %1 WHERE rid = ?")
                                 .arg(setList(c.fields, [](int, int) { return QStringLiteral("?"); })),
                             params);
}

// Books that change the same columns, in one statement: the values as rows
// of a VALUES list (row id first) joined to the books by row id.
SqlResult writeMany(const QList<const Change *> &changes)
{
    const unsigned fields = changes.first()->fields;
    QStringList marks{QStringLiteral("CAST(? AS BIGINT)")};
    for (int f = 0; f < kFields; ++f)
        if (fields & (1u << f))
            marks << (isAmount(f) ? QStringLiteral("CAST(? AS BIGINT)") : QStringLiteral("?"));
    const QString row = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    QVariantList params;
    params.reserve(changes.size() * marks.size());
    for (const Change *c : changes) {
        params << c->rowId;
        params << c->values;
    }
    return MSSQLMod::ExecSql(
        QStringLiteral("UPDATE 店內書籍 SET %1 FROM (VALUES %2) AS v WHERE 店內書籍.rid = v.column1")
            .arg(setList(fields, [](int, int at) { return QStringLiteral("v.column%1").arg(at + 2); }),
                 QStringList(changes.size(), row).join(QLatin1Char(','))),
        params);
}

}  // namespace

Counts correct(const QString &category, bool byCategory, const std::function<void(const Counts &)> &shown)
{
    Counts c;
    // The books in scope as the walk starts, by code; each written by its row id.
    Recordset books = byCategory
                          ? MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 國際書碼 FROM 店內書籍 WHERE 類別 = ? "
                                                               "ORDER BY 國際書碼, rid"),
                                                {category})
                          : MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, 國際書碼 FROM 店內書籍 ORDER BY 國際書碼, rid"));
    if (!books.ok()) {
        c.failure = books.error();
        return c;
    }
    struct Book {
        qint64 rowId;
        QString stored;  // the code as the book holds it
        QString code;    // standard, or empty
    };
    QList<Book> walk;
    walk.reserve(books.RecordCount());
    for (; !books.isEOF(); books.MoveNext()) {
        const QString stored = books.text(QStringLiteral("國際書碼"));
        walk.append({books.rowId(), stored, standardCode(stored)});
    }
    books.close();

    const int fieldCount = byCategory ? kFields : Category;
    // Each batch of books is read in two statements: the library's records
    // of its standard codes (the code is the copy's unique key) and the
    // books' columns as they are now, in the batch's transaction, so that
    // only what differs is written. The books are read by the span of codes
    // the batch walks (the walk is in code order), which may hold books the
    // walk does not meet; they are passed over.
    QStringList libNames;
    QHash<QString, QVariantList> library;
    QHash<qint64, QVariantList> stored;
    const auto readBatch = [&](qsizetype from) {
        library.clear();
        stored.clear();
        QStringList codes;
        const Book *first = nullptr, *last = nullptr;
        QSet<QString> seen;
        for (qsizetype i = from; i < std::min(walk.size(), from + kBatch); ++i)
            if (const QString &code = walk.at(i).code; !code.isEmpty()) {
                if (!first)
                    first = &walk.at(i);
                last = &walk.at(i);
                if (!seen.contains(code)) {
                    seen.insert(code);
                    codes << code;
                }
            }
        if (codes.isEmpty())
            return;
        QVariantList params;
        for (const QString &code : std::as_const(codes))
            params << code;
        Recordset lib = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT INTERBKBAR, CRDATE, BKName, PENSTER, BKCONCERN, ASERIES, "
                                                           "PORGY, MARKSPRICE, CLASSES FROM STOREBKS "
                                                           "WHERE INTERBKBAR IN (%1) ORDER BY rid")
                                                .arg(QStringList(codes.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                                            params);
        libNames = lib.fieldNames();
        for (; lib.ok() && !lib.isEOF(); lib.MoveNext()) {
            const QString code = lib.text(QStringLiteral("INTERBKBAR"));
            if (library.contains(code))
                continue;  // the first record of a code
            QVariantList values;
            for (int i = 0; i < lib.fieldCount(); ++i)
                values << lib.value(i);
            library.insert(code, values);
        }
        QStringList columns;
        for (int f = 0; f < fieldCount; ++f)
            columns << columnName(f);
        QVariantList span{first->stored, last->stored};
        if (byCategory)
            span << category;
        Recordset now = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT rid, %1 FROM 店內書籍 WHERE 國際書碼 >= ? AND 國際書碼 <= ?%2")
                .arg(columns.join(QLatin1Char(',')), byCategory ? QStringLiteral(" AND 類別 = ?") : QString()),
            span);
        for (; now.ok() && !now.isEOF(); now.MoveNext()) {
            QVariantList values;
            for (int f = 0; f < fieldCount; ++f)
                values << now.value(f);
            stored.insert(now.rowId(), values);
        }
    };

    auto batch = std::make_unique<Transaction>();
    QList<Change> changes;
    // Writes the batch's changes, those of the same columns together; a
    // statement that fails is taken a book at a time, so only the books
    // whose change cannot be stored are counted failed. Then commits.
    const auto writeBatch = [&] {
        qint64 written = 0;
        QList<unsigned> kinds;
        QHash<unsigned, QList<const Change *>> byKind;
        for (const Change &ch : std::as_const(changes)) {
            if (!byKind.contains(ch.fields))
                kinds << ch.fields;
            byKind[ch.fields] << &ch;
        }
        for (const unsigned kind : std::as_const(kinds)) {
            const QList<const Change *> &same = byKind[kind];
            if (same.size() > 1) {
                Savepoint all;
                if (writeMany(same) && all.release()) {
                    written += same.size();
                    continue;
                }
            }
            for (const Change *ch : same) {
                Savepoint one;
                const SqlResult done = writeOne(*ch);
                if (done && one.release()) {
                    ++written;
                } else {
                    ++c.failed;
                    if (c.failure.isEmpty())
                        c.failure = ch->code + QStringLiteral(": ") + done.error;
                }
            }
        }
        changes.clear();
        c.corrected += written;
        if (!batch->commit()) {
            c.corrected -= written;
            c.failed += written;
            if (c.failure.isEmpty())
                c.failure = shopDb().lastError();
        }
    };
    for (qsizetype at = 0; at < walk.size(); ++at) {
        if (at % kBatch == 0)
            readBatch(at);
        const QString &code = walk.at(at).code;
        if (code.isEmpty()) {
            ++c.notStandard;
        } else {
            ++c.standard;
            const auto found = library.constFind(code);
            if (found != library.cend()) {
                const LibraryRecord r = LibraryRecord::fromValues(libNames, *found, true);
                // The library's values; an undated record keeps the book's
                // date, an empty volume or price the book's own.
                std::optional<QVariant> wanted[kFields];
                wanted[Title] = QVariant(LibraryRecords::withoutApostrophes(r.BKName));
                wanted[Author] = QVariant(LibraryRecords::withoutApostrophes(r.PENSTER));
                wanted[Publisher] = QVariant(LibraryRecords::withoutApostrophes(r.BKCONCERN));
                wanted[Series] = QVariant(LibraryRecords::withoutApostrophes(r.ASERIES));
                if (r.CRDATE.isValid())
                    wanted[Created] = QVariant(r.dateText());
                if (const std::optional<Money> v = Money::parse(r.PORGY))
                    wanted[Volume] = v->toColumn();
                if (const std::optional<Money> p = Money::parse(r.MARKSPRICE))
                    wanted[Price] = p->toColumn();
                if (byCategory)
                    wanted[Category] = QVariant(LibraryRecords::withoutApostrophes(r.CLASSES));
                const qint64 rowId = walk.at(at).rowId;
                // A book not read here (gone since the walk began, or the
                // read failed) is written whole, as if every column differed.
                const auto now = stored.constFind(rowId);
                Change ch{rowId, code, 0, {}};
                for (int f = 0; f < fieldCount; ++f)
                    if (wanted[f] && (now == stored.cend() || !holds(now->at(f), *wanted[f]))) {
                        ch.fields |= 1u << f;
                        ch.values << *wanted[f];
                    }
                // A book already in line with its record is left unwritten
                // (its title pieces untouched) and counts as corrected.
                if (ch.fields == 0)
                    ++c.corrected;
                else
                    changes << std::move(ch);
            }
        }
        ++c.walked;
        if (c.walked % kBatch == 0) {
            writeBatch();
            batch = std::make_unique<Transaction>();
            if (shown)
                shown(c);
        }
    }
    writeBatch();
    batch.reset();
    return c;
}

}  // namespace CatalogueCorrection
