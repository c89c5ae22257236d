#pragma once
// The rows of a statement run through Qt's SQLite driver, read from the
// library itself: the driver turns every text into UTF-16 inside SQLite (an
// allocation and a conversion a cell) and copies each row through its cache
// before the caller copies it again, which for a list of many rows costs
// more than the statement. The values are the driver's own: a whole number
// as qlonglong, a real as the query's precision policy gives it, a text as
// QString, a blob as QByteArray, null as a null QString.
//
//     SqliteRows rows(q);      // q executed, forward only, no row read yet
//     if (rows.active())
//         while (rows.next())
//             ... rows.value(i)
//
// Inactive (the caller reads through q as ever) on another backend, or when
// a column is of a type the driver converts (dates and times).

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// The SQLite library's handle of a connection; null on another driver.
sqlite3 *sqliteHandle(const QSqlDatabase &db);

class SqliteRows {
public:
    explicit SqliteRows(QSqlQuery &q);
    // A typed statement read past the driver altogether (the driver reads a
    // statement's first row whole as it runs it): prepared here on the
    // connection's handle, one statement only, with every text cut to at most
    // cut characters and every blob to cut bytes as it is read, so a huge
    // value is never copied whole (SQLite itself holds the current row's).
    // error() says why when it could not be prepared.
    SqliteRows(sqlite3 *db, const QString &sql, qsizetype cut);
    ~SqliteRows();
    SqliteRows(const SqliteRows &) = delete;
    SqliteRows &operator=(const SqliteRows &) = delete;
    QStringList columnNames() const;
    // Rows a statement without rows changed (sqlite3_changes after its step).
    qint64 changes() const { return m_changes; }

    bool active() const { return m_stmt != nullptr; }
    // To the next row; false at the end or on a failure (error() is then set).
    bool next();
    // A column of the current row.
    QVariant value(int i) const;
    // The driver's text of a failure while the rows were read; empty when none.
    QString error() const { return m_error; }

private:
    QSqlQuery *m_q = nullptr;  // null when the statement is this object's own
    sqlite3_stmt *m_stmt = nullptr;
    qsizetype m_cut = 0;
    qint64 m_changes = 0;
    int m_columns = 0;
    bool m_started = false;  // the first row comes through the driver, which has read it already
    bool m_onDriverRow = false;
    bool m_done = false;
    int m_precision = 0;  // the query's QSql::NumericalPrecisionPolicy, for reals
    QString m_error;
};
