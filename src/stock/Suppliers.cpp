/*
 * Reads and writes the supplier rows and builds the choice list for the payables. columns() fixes
 * one order that the SELECT, read() and save() all share, so a field's index means the same column
 * everywhere. Single-row work goes through RuleTables by row id, and its refusals are renumbered
 * to this namespace's own codes. save() adds a lock and a duplicate check in one transaction, in
 * that order.
 */
#include "stock/Suppliers.h"

#include "db/Dialect.h"
#include "db/KeyLock.h"
#include "db/QueryFacade.h"
#include "db/RowIdTable.h"
#include "db/Schema.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

using namespace MSSQLMod;

namespace Suppliers {

namespace {

const RowIdTable &table()
{
    static const RowIdTable t{QStringLiteral("書商"), QStringLiteral("書商代碼")};
    return t;
}

Supplier read(const Recordset &rs)
{
    Supplier s;
    s.rowId = rs.rowId();
    // The 13 has to match both the size of Supplier::fields and the length of columns().
    for (int i = 0; i < 13; ++i)
        s.fields[i] = rs.text(columns()[i]);
    return s;
}

}  // namespace

// The code must stay first and the name second, because Supplier::code() and name() read fields 0
// and 1.
const QStringList &columns()
{
    static const QStringList c{QStringLiteral("書商代碼"), QStringLiteral("書商名稱"), QStringLiteral("統一編號"),
                               QStringLiteral("負責人"),   QStringLiteral("電話"),     QStringLiteral("傳真"),
                               QStringLiteral("手機"),     QStringLiteral("地址"),     QStringLiteral("備註"),
                               QStringLiteral("備註A"),    QStringLiteral("備註B"),    QStringLiteral("備註C"),
                               QStringLiteral("備註D")};
    return c;
}

std::optional<QList<Supplier>> list(QString *error)
{
    Recordset rs = OpenSqlRs(QStringLiteral("SELECT %1, %2 FROM 書商 ORDER BY 書商代碼, %1")
                                 .arg(kRowId, columns().join(QStringLiteral(", "))));
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    QList<Supplier> out;
    for (; !rs.isEOF(); rs.MoveNext())
        out.append(read(rs));
    return out;
}

std::optional<Supplier> byRowId(qint64 rowId, QString *error)
{
    const Recordset rs = RuleTables::byRowId(table(), rowId);
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // A missing row also returns nullopt but leaves error untouched, so a caller tells the two
    // cases apart by an error text that was empty before the call.
    if (rs.isEOF())
        return std::nullopt;
    return read(rs);
}

PostingResult save(qint64 rowId, const std::array<QString, 13> &typed, qint64 *savedRowId)
{
    // The code trimmed: the payables take a code up to its first blank, so
    // "S01 " would be a supplier no payable could name, and an empty code one
    // no payable can name at all.
    std::array<QString, 13> fields = typed;
    fields[0] = fields[0].trimmed();
    if (fields[0].isEmpty())
        return PostingResult::refusal(QStringLiteral("〔商家代碼〕不可空白!!"), CodeEmpty);
    Transaction tx;
    // The code's lock first (SQLite's write lock, PostgreSQL's lock on this
    // code), so of two stations saving one code the second sees the first's row.
    if (const SqlResult r = ExecSql(keyLockFirst(shopDb().dialect(), QStringLiteral("書商")), {fields[0]}); !r)
        return PostingResult::failure(r.error);
    QString error;
    // Stored codes are trimmed for the comparison, so an old "S01 " still blocks a new "S01".
    // Leaving out the row's own id lets a supplier keep its code on a change; a new supplier's
    // negative id leaves out no row.
    const QVariant taken = shopDb().scalar(
        QStringLiteral("SELECT COUNT(*) FROM 書商 WHERE TRIM(書商代碼) = ? AND %1 <> ?").arg(kRowId), {fields[0], rowId}, &error);
    // Must come before the count is read: an invalid result converts to 0 and would pass as a free
    // code.
    if (!error.isEmpty())
        return PostingResult::failure(error);
    if (taken.toLongLong() > 0)
        return PostingResult::refusal(QStringLiteral("〔商家代碼：") + fields[0] + QStringLiteral("〕已被其他商家使用,不可重複!!"),
                                      CodeTaken);
    // Only the code was trimmed; the other twelve texts are written as typed.
    QHash<QString, QString> texts;
    for (int i = 0; i < 13; ++i)
        texts.insert(columns()[i], fields[i]);
    // savedRowId is handed on before the commit, so its value counts only when the final result is
    // a success.
    const PostingResult r = RuleTables::save(table(), rowId, texts, savedRowId);
    // A refusal becomes Gone with its message kept, so callers can tell it from CodeTaken and
    // CodeEmpty; a failure passes through unchanged.
    if (!r)
        return r.refused() ? PostingResult::refusal(r.message, Gone) : r;
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return r;
}

PostingResult remove(qint64 rowId)
{
    const PostingResult r = RuleTables::remove(table(), rowId);
    return r.refused() ? PostingResult::refusal(r.message, Gone) : r;
}

std::optional<QList<Entry>> entries(QString *error)
{
    const auto all = list(error);
    if (!all)
        return std::nullopt;
    QList<Entry> out;
    // Code "S01" with name " Book House " gives "S01 Book House", from which codeOf() gets "S01"
    // back.
    for (const Supplier &s : *all)
        out.append({s.code(), s.code() + QStringLiteral(" ") + s.name().trimmed()});
    return out;
}

QString codeOf(const QString &entryText)
{
    const qsizetype blank = entryText.indexOf(QLatin1Char(' '));
    // A text without a blank is taken whole as the code.
    return blank < 0 ? entryText : entryText.left(blank);
}

}  // namespace Suppliers
