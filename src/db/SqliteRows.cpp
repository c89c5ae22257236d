#include "db/SqliteRows.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <sqlite3.h>

#include <climits>

namespace {

sqlite3_stmt *statementOf(const QSqlQuery &q)
{
    const QSqlResult *r = q.result();
    const QVariant handle = r ? r->handle() : QVariant();
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    if (!type || qstrcmp(type, "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(handle.constData());
}

// Columns the driver reads as it reads them here: text and numbers.
bool plainColumns(const QSqlRecord &rec)
{
    for (int i = 0; i < rec.count(); ++i) {
        const int type = rec.field(i).metaType().id();
        if (type == QMetaType::QDateTime || type == QMetaType::QDate || type == QMetaType::QTime)
            return false;
    }
    return true;
}

}  // namespace

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant handle = db.driver() ? db.driver()->handle() : QVariant();
    const char *type = handle.isValid() ? handle.typeName() : nullptr;
    return type && qstrcmp(type, "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.constData()) : nullptr;
}

int sqliteLongestValue(sqlite3 *db)
{
    return db ? sqlite3_limit(db, SQLITE_LIMIT_LENGTH, -1) : 0;
}

SqliteRows::SqliteRows(QSqlQuery &q) : m_q(&q)
{
    if (!q.isActive() || !q.isSelect() || q.at() != QSql::BeforeFirstRow || !q.isForwardOnly())
        return;
    sqlite3_stmt *stmt = statementOf(q);
    if (!stmt)
        return;
    const QSqlRecord rec = q.record();
    if (!plainColumns(rec) || sqlite3_column_count(stmt) != rec.count())
        return;
    m_stmt = stmt;
    m_columns = rec.count();
    m_precision = int(q.numericalPrecisionPolicy());
}

SqliteRows::SqliteRows(sqlite3 *db, const QString &sql, qsizetype cut, qint64 longest) : m_cut(cut), m_started(true)
{
    if (!db) {
        m_error = QStringLiteral("沒有連上商店資料庫");
        m_done = true;
        return;
    }
    if (longest > 0) {
        // SQLite checks the limit before it allocates a value (a function's
        // result, a concatenation, a column read from a stored row).
        m_limited = db;
        m_previousLength = sqlite3_limit(db, SQLITE_LIMIT_LENGTH, int(qMin<qint64>(longest, INT_MAX)));
    }
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, &tail) != SQLITE_OK) {
        m_tooBig = (sqlite3_errcode(db) & 0xff) == SQLITE_TOOBIG;
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_done = true;
        return;
    }
    if (!m_stmt) {
        m_done = true;  // nothing but blanks or a comment
        return;
    }
    if (tail && !QByteArray(tail).trimmed().isEmpty()) {
        m_error = QCoreApplication::translate("QSQLiteResult", "Unable to execute multiple statements at a time");
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_done = true;
        return;
    }
    m_columns = sqlite3_column_count(m_stmt);
}

SqliteRows::~SqliteRows()
{
    if (!m_q && m_stmt)
        sqlite3_finalize(m_stmt);
    if (m_limited)
        sqlite3_limit(m_limited, SQLITE_LIMIT_LENGTH, m_previousLength);
}

QStringList SqliteRows::columnNames() const
{
    QStringList names;
    for (int i = 0; m_stmt && i < m_columns; ++i)
        names << QString::fromUtf8(sqlite3_column_name(m_stmt, i));
    return names;
}

bool SqliteRows::next()
{
    if (m_done || !m_stmt)
        return false;
    if (!m_started) {
        // The driver stepped to the first row as it ran the statement and
        // holds it; the statement stands on it until the next step.
        m_started = true;
        m_onDriverRow = m_q->next();
        if (!m_onDriverRow) {
            m_done = true;
            if (m_q->lastError().isValid())
                m_error = m_q->lastError().text();
        }
        return m_onDriverRow;
    }
    m_onDriverRow = false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc == SQLITE_DONE) {
        m_changes = sqlite3_changes(sqlite3_db_handle(m_stmt));
        // The statement's read ends now, not when the query is released.
        sqlite3_reset(m_stmt);
        return false;
    }
    // As the driver words a failed step: a generic error's own message comes
    // with the reset.
    sqlite3 *db = sqlite3_db_handle(m_stmt);
    m_tooBig = (rc & 0xff) == SQLITE_TOOBIG;
    if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
        sqlite3_reset(m_stmt);
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    if (rc != SQLITE_ERROR && rc != SQLITE_CONSTRAINT)
        sqlite3_reset(m_stmt);
    const QString driver = QCoreApplication::translate("QSQLiteResult", "Unable to fetch row");
    m_error = why.isEmpty() ? driver : why + QLatin1Char(' ') + driver;
    return false;
}

QVariant SqliteRows::value(int i) const
{
    if (m_onDriverRow)
        return m_q->value(i);
    if (!m_stmt || i < 0 || i >= m_columns)
        return {};
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        switch (QSql::NumericalPrecisionPolicy(m_precision)) {
        case QSql::LowPrecisionInt32: return QVariant(sqlite3_column_int(m_stmt, i));
        case QSql::LowPrecisionInt64: return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
        default: return QVariant(sqlite3_column_double(m_stmt, i));
        }
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    case SQLITE_BLOB: {
        const char *blob = static_cast<const char *>(sqlite3_column_blob(m_stmt, i));
        qsizetype bytes = sqlite3_column_bytes(m_stmt, i);
        if (m_cut > 0)
            bytes = qMin(bytes, m_cut);
        return QVariant(QByteArray(blob, bytes));
    }
    default: {
        const char *text = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, i));
        const qsizetype bytes = sqlite3_column_bytes(m_stmt, i);
        if (m_cut <= 0 || bytes <= m_cut)
            return QVariant(QString::fromUtf8(text, bytes));
        // A character is at most four bytes: the first cut of them lie in
        // the first 4 * cut bytes, and a character broken at that edge is
        // past them.
        return QVariant(QString::fromUtf8(text, qMin(bytes, 4 * m_cut)).left(m_cut));
    }
    }
}
