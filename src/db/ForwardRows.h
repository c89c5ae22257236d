#pragma once
// The rows of one query read once, front to back, none of them kept: for a
// walk over more rows than are worth holding at once (a year's report writes
// each row out as it is read). A Recordset holds every row until it is
// released; this holds the current one.
//
//     ForwardRows rows(sql, params);
//     const int title = rows.column(QStringLiteral("書名"));
//     while (rows.next())
//         out << rows.value(title).toString();
//     if (!rows.ok())
//         ... rows.error()
//
// While its rows are read no other statement runs on the connection (on
// PostgreSQL the rows arrive as they are read); reading them to the end, or
// releasing the object, ends the statement. The hidden row id (rid) is a
// column like any other here.

#include "db/ShopDb.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QSqlQuery;
class SqliteRows;

class ForwardRows {
public:
    ForwardRows(const QString &sql, const QVariantList &params = {});
    ~ForwardRows();
    ForwardRows(const ForwardRows &) = delete;
    ForwardRows &operator=(const ForwardRows &) = delete;

    // False once the query failed, to run or while its rows were read.
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // To the next row; false at the end or on a failure (ok() tells which).
    bool next();

    // The columns by name (case-insensitive, as Recordset), -1 when none.
    int column(const QString &name) const;
    QStringList columnNames() const { return m_names; }
    // A column of the current row; invalid for a position it does not have.
    QVariant value(int i) const;

private:
    void fail(const QString &error);

    std::unique_ptr<QSqlQuery> m_own;
    // Out on the network until the walk's end (the station link may cut it).
    std::unique_ptr<ShopDb::Out> m_out;
    QSqlQuery *m_q = nullptr;  // m_own, or the connection's kept statement
    std::unique_ptr<SqliteRows> m_direct;  // on SQLite: the rows read from the library
    QStringList m_names;
    QString m_sql;
    QString m_error;
    bool m_atEnd = false;
};
