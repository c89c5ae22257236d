/*
 * Runs one SQL statement in the constructor and then hands out its rows one at a time. next()
 * steps either m_direct, when SqliteRows can read the statement, or the query itself, and value()
 * reads from whichever of the two was stepped. m_out is held from before the statement runs until
 * the walk ends or the object goes. A failure at any stage is stored in m_error, which turns ok()
 * false and makes every later next() return false.
 */
#include "db/ForwardRows.h"

#include "db/ShopDb.h"
#include "db/SqliteRows.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

ForwardRows::ForwardRows(const QString &sql, const QVariantList &params) : m_sql(sql)
{
    ShopDb &db = shopDb();
    if (!db.isOpen()) {
        fail(ShopDb::kNotOpen);
        return;
    }
    m_out = std::make_unique<ShopDb::Out>(db);
    m_own = std::make_unique<QSqlQuery>(db.connection());
    m_own->setForwardOnly(true);
    m_q = m_own.get();
    bool ran = db.run(m_q, sql, params);
    if (!ran && db.reviveIfDropped()) {
        // The second attempt needs a query built on the connection as it stands after the revival,
        // and m_q must point at it again because the first run may have moved it to a kept
        // statement.
        m_own = std::make_unique<QSqlQuery>(db.connection());
        m_own->setForwardOnly(true);
        m_q = m_own.get();
        ran = db.run(m_q, sql, params);
    }
    if (!ran) {
        fail(db.failureText(*m_q));
        // Cleared only after failureText has read it; a null m_q keeps next(), value() and the
        // destructor away from the failed statement.
        m_q = nullptr;
        m_out.reset();
        return;
    }
    const QSqlRecord rec = m_q->record();
    for (int i = 0; i < rec.count(); ++i)
        m_names << rec.fieldName(i);
    m_direct = std::make_unique<SqliteRows>(*m_q);
    if (!m_direct->active())
        m_direct.reset();
}

ForwardRows::~ForwardRows()
{
    // A walk left before its end: the statement's remaining rows are dropped,
    // so the connection (and a kept statement) is free for the next one.
    if (m_q && !m_atEnd)
        m_q->finish();
    m_out.reset();
}

void ForwardRows::fail(const QString &error)
{
    // ok() tests for an empty text, so a failure without words gets a default one and still counts
    // as a failure.
    m_error = error.isEmpty() ? QStringLiteral("讀取資料失敗") : error;
    shopDb().noteError(m_sql, m_error);
}

bool ForwardRows::next()
{
    if (!m_q || m_atEnd || !ok())
        return false;
    if (m_direct) {
        if (m_direct->next())
            return true;
        m_atEnd = true;
        m_out.reset();
        if (!m_direct->error().isEmpty())
            fail(shopDb().failureText(m_direct->error()));
        return false;
    }
    if (m_q->next())
        return true;
    m_atEnd = true;
    m_out.reset();
    // The end, or rows that stopped coming (a cut-short statement, a lost server).
    if (m_q->lastError().isValid())
        fail(shopDb().failureText(*m_q));
    return false;
}

int ForwardRows::column(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ForwardRows::value(int i) const
{
    if (!m_q || i < 0 || i >= m_names.size())
        return {};
    return m_direct ? m_direct->value(i) : m_q->value(i);
}
