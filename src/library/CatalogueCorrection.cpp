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
    auto batch = std::make_unique<Transaction>();
    qint64 pending = 0;
    const auto commit = [&] {
        if (!batch->commit()) {
            c.corrected -= pending;
            c.failed += pending;
            if (c.failure.isEmpty())
                c.failure = shopDb().lastError();
        }
        pending = 0;
    };
    // The library's records of each batch's standard codes, read in one
    // statement (the code is the copy's unique key) rather than one a book.
    struct Book {
        qint64 rowId;
        QString code;  // standard, or empty
    };
    QList<Book> walk;
    walk.reserve(books.RecordCount());
    for (; !books.isEOF(); books.MoveNext())
        walk.append({books.rowId(), standardCode(books.text(QStringLiteral("國際書碼")))});
    books.close();
    QStringList libNames;
    QHash<QString, QVariantList> library;
    const auto readLibrary = [&](qsizetype from) {
        library.clear();
        QStringList codes;
        QSet<QString> seen;
        for (qsizetype i = from; i < std::min(walk.size(), from + kBatch); ++i)
            if (const QString &code = walk.at(i).code; !code.isEmpty() && !seen.contains(code)) {
                seen.insert(code);
                codes << code;
            }
        if (codes.isEmpty())
            return;
        QVariantList params;
        for (const QString &code : std::as_const(codes))
            params << code;
        Recordset lib = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM STOREBKS WHERE INTERBKBAR IN (%1) ORDER BY rid")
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
    };
    for (qsizetype at = 0; at < walk.size(); ++at) {
        if (at % kBatch == 0)
            readLibrary(at);
        const QString &code = walk.at(at).code;
        if (code.isEmpty()) {
            ++c.notStandard;
        } else {
            ++c.standard;
            const auto found = library.constFind(code);
            if (found != library.cend()) {
                const LibraryRecord r = LibraryRecord::fromValues(libNames, *found, true);
                QStringList sets{QStringLiteral("書名 = ?"), QStringLiteral("作者 = ?"), QStringLiteral("出版社 = ?"),
                                 QStringLiteral("系列 = ?")};
                QVariantList params{LibraryRecords::withoutApostrophes(r.BKName),
                                    LibraryRecords::withoutApostrophes(r.PENSTER),
                                    LibraryRecords::withoutApostrophes(r.BKCONCERN),
                                    LibraryRecords::withoutApostrophes(r.ASERIES)};
                if (r.CRDATE.isValid()) {
                    sets << QStringLiteral("建檔日期 = ?");
                    params << r.dateText();
                }
                if (const std::optional<Money> v = Money::parse(r.PORGY)) {
                    sets << QStringLiteral("集數 = ?");
                    params << v->toColumn();
                }
                if (const std::optional<Money> p = Money::parse(r.MARKSPRICE)) {
                    sets << QStringLiteral("定價 = ?");
                    params << p->toColumn();
                }
                if (byCategory) {
                    sets << QStringLiteral("類別 = ?");
                    params << LibraryRecords::withoutApostrophes(r.CLASSES);
                }
                params << walk.at(at).rowId;
                Savepoint one;
                const SqlResult done = MSSQLMod::ExecSql(
                    QStringLiteral("UPDATE 店內書籍 SET %1 WHERE rid = ?").arg(sets.join(QStringLiteral(", "))), params);
                if (done && one.release()) {
                    ++c.corrected;
                    ++pending;
                } else {
                    ++c.failed;
                    if (c.failure.isEmpty())
                        c.failure = code + QStringLiteral(": ") + done.error;
                }
            }
        }
        ++c.walked;
        if (c.walked % kBatch == 0) {
            commit();
            batch = std::make_unique<Transaction>();
            if (shown)
                shown(c);
        }
    }
    commit();
    batch.reset();
    return c;
}

}  // namespace CatalogueCorrection
