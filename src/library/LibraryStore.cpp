/*
 * Reads and adds library records in two PostgreSQL databases: the shop's own through the shared
 * query layer, the library server through the store's own connection. Both refuse a second record
 * of a code in a way that holds between concurrent writers, the local store by a unique index and
 * the server store by a lock held to the end of a transaction. Failures come back as a return
 * value with the reason in why. Only eachInRange() streams its rows; it changes the connection's
 * time limit while it runs and puts it back afterwards.
 */
#include "library/LibraryStore.h"

#include "core/Money.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/RowsEnded.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "core/StoredDate.h"

#include <QSqlError>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>

namespace Library {

namespace {

const QString kTable = QStringLiteral("STOREBKS");

// PostgreSQL reads year-month-day text the same way under every DateStyle setting.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QVariant dateOrNull(const LibraryRecord &r)
{
    return r.CRDATE.isValid() ? QVariant(r.dateText()) : QVariant(QMetaType(QMetaType::QString));
}

// Callers may pass no why. The local counts call this on success too, which clears a reason left
// from an earlier call.
void fail(QString *why, const QString &text)
{
    if (why)
        *why = text;
}

// The server's columns as one select list, BKName read under its name.
QString serverColumns()
{
    return LibraryRecord::columns().join(QStringLiteral(", "));
}

}  // namespace

// ---- this shop's copy ---------------------------------------------------------------

bool LocalStore::byCode(const QString &code, QList<LibraryRecord> *out, QString *why)
{
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM STOREBKS WHERE INTERBKBAR = ? ORDER BY rid"), {code});
    if (!rs.ok()) {
        fail(why, rs.error());
        return false;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        QVariantList values;
        for (int i = 0; i < rs.fieldCount(); ++i)
            values << rs.value(i);
        out->append(LibraryRecord::fromValues(rs.fieldNames(), values, true));
    }
    return true;
}

Added LocalStore::addIfAbsent(const LibraryRecord &r, QString *why)
{
    // The code's unique index keeps a second row of the code out, whoever adds it.
    const auto number = [](const QString &text) {
        // Blank text and text that is no number are both stored as NULL, so a malformed price does
        // not keep the book out.
        if (text.trimmed().isEmpty())
            return QVariant(QMetaType(QMetaType::LongLong));
        const std::optional<Money> m = Money::parse(text.trimmed());
        return m ? m->toColumn() : QVariant(QMetaType(QMetaType::LongLong));
    };
    // Only a whole number is kept as stock: "3" is stored as 3, while "3.5" or a blank becomes
    // NULL.
    bool wholeOk = false;
    const qint64 stock = r.REPERTORY.trimmed().toLongLong(&wholeOk);
    Savepoint one;
    const SqlResult added = MSSQLMod::ExecSql(
        QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, ARKS, STOREBKBAR, SHANGCODE, BKName, "
                       "ASERIES, PENSTER, BKCONCERN, PORGY, MARKSPRICE, REPERTORY, BKCREATE) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (INTERBKBAR) DO NOTHING"),
        {dateOrNull(r), r.INTERBKBAR, r.CLASSES, r.ARKS, r.STOREBKBAR, r.SHANGCODE, r.BKName, r.ASERIES, r.PENSTER,
         r.BKCONCERN, number(r.PORGY), number(r.MARKSPRICE),
         wholeOk ? QVariant(stock) : QVariant(QMetaType(QMetaType::LongLong)), r.BKCREATE});
    if (!added) {
        fail(why, added.error);
        return Added::Failed;
    }
    // Success is told only after the savepoint is released; a failed release counts as a failed
    // add.
    if (!one.release()) {
        fail(why, shopDb().lastError());
        return Added::Failed;
    }
    return added.rowsAffected > 0 ? Added::Added : Added::Repeat;
}

bool LocalStore::count(qint64 *n, QString *why)
{
    // The result is assigned even when the query fails, so n means something only when this
    // returns true. The server store leaves it untouched on failure.
    QString error;
    *n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM STOREBKS"), {}, &error).toLongLong();
    fail(why, error);
    return error.isEmpty();
}

bool LocalStore::newest(QDate *day, QString *why)
{
    QString error;
    const QVariant v = shopDb().scalar(QStringLiteral("SELECT MAX(CRDATE) FROM STOREBKS"), {}, &error);
    *day = StoredDate::day(v);
    fail(why, error);
    return error.isEmpty();
}

bool LocalStore::countRange(const QDate &first, const QDate &last, qint64 *n, QString *why)
{
    // Both days count: from 2011-01-01 to 2011-01-01 is one day. Records with a NULL CRDATE fall
    // in no range.
    QString error;
    *n = shopDb()
             .scalar(QStringLiteral("SELECT COUNT(*) FROM STOREBKS WHERE CRDATE >= ? AND CRDATE <= ?"),
                     {dayText(first), dayText(last)}, &error)
             .toLongLong();
    fail(why, error);
    return error.isEmpty();
}

// ---- the library server ----------------------------------------------------------------

bool ServerStore::byCode(const QString &code, QList<LibraryRecord> *out, QString *why)
{
    // The rows are collected here first, so a failed look-up leaves out unchanged. The select list
    // and fromValues() use the same columns(), which keeps names and values in step.
    QList<QVariantList> rows;
    if (!m_connection.rows(QStringLiteral("SELECT %1 FROM STOREBKS WHERE INTERBKBAR = ?").arg(serverColumns()), {code},
                           &rows, why))
        return false;
    for (const QVariantList &row : rows)
        out->append(LibraryRecord::fromValues(LibraryRecord::columns(), row, false));
    return true;
}

Added ServerStore::addIfAbsent(const LibraryRecord &r, QString *why)
{
    // The look-up and the insert under an advisory lock on the code, so two
    // shops sharing one code at the same moment add it once; the server may
    // keep no unique index of its own.
    const auto numberOrNull = [](const QString &text) {
        // Text is sent as it stands and cast by the server, so a malformed number fails the whole
        // add, where the local store would write NULL.
        return text.trimmed().isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text.trimmed());
    };
    if (!m_connection.begin(why))
        return Added::Failed;
    int affected = 0;
    // The lock has to be a statement of its own before the insert: under PostgreSQL's default
    // isolation each statement sees what was committed before it began, so the waiting shop's
    // insert sees the row the first shop added. Two codes with equal hashes merely wait for each
    // other. If the lock fails, && skips the insert.
    const bool ok =
        m_connection.exec(QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('STOREBKS'), hashtext(CAST(? AS text)))"),
                          {r.INTERBKBAR}, nullptr, why)
        && m_connection.exec(
            QStringLiteral("INSERT INTO STOREBKS (CRDATE, INTERBKBAR, CLASSES, ARKS, STOREBKBAR, SHANGCODE, BKName, "
                           "ASERIES, PENSTER, BKCONCERN, PORGY, MARKSPRICE, REPERTORY) "
                           "SELECT CAST(? AS date), ?, ?, ?, ?, ?, ?, ?, ?, ?, CAST(? AS numeric), CAST(? AS numeric), "
                           "CAST(? AS integer) WHERE NOT EXISTS (SELECT 1 FROM STOREBKS WHERE INTERBKBAR = ?)"),
            {dateOrNull(r), r.INTERBKBAR, r.CLASSES, r.ARKS, r.STOREBKBAR, r.SHANGCODE, r.BKName, r.ASERIES,
             r.PENSTER, r.BKCONCERN, numberOrNull(r.PORGY), numberOrNull(r.MARKSPRICE), numberOrNull(r.REPERTORY),
             r.INTERBKBAR},
            &affected, why);
    // The rollback ends the transaction and with it any lock taken; why already holds the failed
    // statement's reason.
    if (!ok) {
        m_connection.rollback();
        return Added::Failed;
    }
    if (!m_connection.commit(why))
        return Added::Failed;
    return affected > 0 ? Added::Added : Added::Repeat;
}

bool ServerStore::count(qint64 *n, QString *why)
{
    QList<QVariantList> rows;
    if (!m_connection.rows(QStringLiteral("SELECT COUNT(*) FROM STOREBKS"), {}, &rows, why))
        return false;
    *n = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    return true;
}

bool ServerStore::newest(QDate *day, QString *why)
{
    QList<QVariantList> rows;
    if (!m_connection.rows(QStringLiteral("SELECT MAX(CRDATE) FROM STOREBKS"), {}, &rows, why))
        return false;
    *day = rows.isEmpty() ? QDate() : rows.first().value(0).toDate();
    return true;
}

bool ServerStore::countRange(const QDate &first, const QDate &last, qint64 *n, QString *why)
{
    QList<QVariantList> rows;
    if (!m_connection.rows(
            QStringLiteral("SELECT COUNT(*) FROM STOREBKS WHERE CRDATE >= CAST(? AS date) AND CRDATE <= CAST(? AS date)"),
            {dayText(first), dayText(last)}, &rows, why))
        return false;
    *n = rows.isEmpty() ? 0 : rows.first().value(0).toLongLong();
    return true;
}

bool ServerStore::eachInRange(const QDate &first, const QDate &last,
                              const std::function<bool(const LibraryRecord &)> &take, QString *why)
{
    // The walk below runs its own query on the database handle, so a failed login is reported here
    // first.
    if (!m_connection.isOpen()) {
        fail(why, m_connection.error());
        return false;
    }
    // Walked front to back as the server sends it, never held whole; the
    // walk takes as long as the rows take to store, so no time-out ends it.
    // The connection's own limit is back for whatever runs on it after.
    QList<QVariantList> limit;
    (void)m_connection.rows(QStringLiteral("SELECT current_setting('statement_timeout')"), {}, &limit, nullptr);
    (void)m_connection.exec(QStringLiteral("SET statement_timeout = 0"), {}, nullptr, nullptr);
    // Declared before the query and the watch, this guard runs after both are destroyed, on every
    // return. The false makes the setting last for the session, not just the current transaction.
    const auto restoreLimit = qScopeGuard([&] {
        if (!limit.isEmpty())
            (void)m_connection.exec(QStringLiteral("SELECT set_config('statement_timeout', ?, false)"),
                                    {limit.first().value(0).toString()}, nullptr, nullptr);
    });
    QSqlQuery q(m_connection.database());
    // Has to be set before the query is prepared. While rows are still arriving, take must not run
    // other statements on this connection.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM STOREBKS WHERE CRDATE >= CAST(? AS date) AND CRDATE <= CAST(? AS date) "
                             "ORDER BY CRDATE, INTERBKBAR")
                  .arg(serverColumns()));
    q.addBindValue(dayText(first));
    q.addBindValue(dayText(last));
    // No time-out on the server, but none waits for ever on the link: the
    // statement and each next row are awaited at most kStallMs (the time
    // the rows take to store is not counted).
    LibraryServer::StallWatch stall(m_connection.database(), LibraryServer::kStallMs);
    stall.waiting();
    if (!q.exec()) {
        stall.arrived();
        fail(why, stall.fired() ? LibraryServer::stallText(m_connection.login())
                                : m_connection.failureText(q.lastError()));
        return false;
    }
    stall.arrived();
    const int n = q.record().count();
    bool taken = true;
    while (taken) {
        stall.waiting();
        const bool more = q.next();
        stall.arrived();
        if (!more)
            break;
        QVariantList row;
        for (int i = 0; i < n; ++i)
            row << q.value(i);
        taken = take(LibraryRecord::fromValues(LibraryRecord::columns(), row, false));
    }
    // Rows that stopped coming (the server cut the session, a statement
    // cancelled, a link silent past the limit) are a failure, never the end
    // of the range.
    const bool whole = !taken || rowsEnded(q);
    // The reason is built before finish(), which clears the query's last error.
    const QString broken = whole         ? QString()
                           : stall.fired() ? LibraryServer::stallText(m_connection.login()) + ShopDb::detailLine(q.lastError().text())
                                           : m_connection.failureText(q.lastError());
    // Ends the result before the guard sends its own statement over the same connection.
    q.finish();
    if (!whole) {
        fail(why, broken);
        return false;
    }
    // A walk that take stopped early also returns true; only a broken one returns false, and
    // records already handed over stay with the caller.
    return true;
}

}  // namespace Library
