#include "library/CatalogueCorrection.h"

#include "core/Money.h"
#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "library/LibraryRecord.h"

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
    for (; !books.isEOF(); books.MoveNext()) {
        const QString code = standardCode(books.text(QStringLiteral("國際書碼")));
        if (code.isEmpty()) {
            ++c.notStandard;
        } else {
            ++c.standard;
            Recordset lib = MSSQLMod::OpenSqlRs(
                QStringLiteral("SELECT * FROM STOREBKS WHERE INTERBKBAR = ? ORDER BY rid") + shopDb().dialect().limit(1),
                {code});
            if (lib.ok() && !lib.isEOF()) {
                QVariantList values;
                for (int i = 0; i < lib.fieldCount(); ++i)
                    values << lib.value(i);
                const LibraryRecord r = LibraryRecord::fromValues(lib.fieldNames(), values, true);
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
                params << books.rowId();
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
