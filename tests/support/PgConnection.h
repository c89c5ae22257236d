#pragma once
// A connection of the test support's own to one database of the PostgreSQL
// server a DbConfig names, for as long as a piece of work runs.
#include "db/ShopDb.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// Runs work(db) on a connection named name to database on c's server, then
// closes and removes the connection; work's result, or false with the
// driver's reason in *error when the connection cannot be made.
template <typename Work>
bool onPgDatabase(const DbConfig &c, const QString &database, const QString &name, Work work,
                  QString *error = nullptr)
{
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(c.host);
        db.setPort(c.port);
        db.setUserName(c.user);
        db.setDatabaseName(database);
        if (db.open()) {
            ok = work(db);
            db.close();
        } else if (error) {
            *error = db.lastError().text();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
