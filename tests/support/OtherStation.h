#pragma once

// A second station on its own connection: it opens a transaction, runs its
// statements, and holds the transaction open while this station does
// `meanwhile`, holdMs from its last statement, then commits. error is the first
// failure; rows what the last statement changed, counts what each one did.
#include "db/PostingResult.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"

#include <QSemaphore>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <functional>
#include <utility>

struct OtherStation {
    QString error;
    qint64 rows = -1;
    QList<qint64> counts;
    void run(const QString &sql, const QVariantList &params, const std::function<void()> &meanwhile, int holdMs = 400)
    {
        run({{sql, params}}, meanwhile, holdMs);
    }
    void run(const QList<std::pair<QString, QVariantList>> &statements, const std::function<void()> &meanwhile,
             int holdMs = 400)
    {
        QSemaphore started;
        QThread *other = QThread::create([&] {
            {
                QSqlDatabase db = ShopDb::addConnection(shopDb().config(), QStringLiteral("station-2"));
                if (!db.open()) {
                    error = db.lastError().text();
                    started.release();
                } else {
                    QSqlQuery q(db);
                    db.transaction();
                    for (const auto &[sql, params] : statements) {
                        q.prepare(sql);
                        for (const QVariant &p : params)
                            q.addBindValue(p);
                        if (!q.exec()) {
                            error = q.lastError().text();
                            break;
                        }
                        rows = q.numRowsAffected();
                        counts << rows;
                    }
                    started.release();
                    QThread::msleep(holdMs);  // this station's posting meets the open transaction
                    if (!db.commit() && error.isEmpty())
                        error = db.lastError().text();
                }
                db.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("station-2"));
        });
        other->start();
        started.acquire();
        meanwhile();
        other->wait();
        delete other;
    }
    // The same with one of the program's own postings at the other station:
    // its engine on a connection of its own, inside a transaction held open
    // while this station does `meanwhile`, then committed. The posting's
    // result (a failure when the commit failed).
    PostingResult post(const std::function<PostingResult()> &posting, const std::function<void()> &meanwhile)
    {
        PostingResult result = PostingResult::failure(QStringLiteral("the other station did not post"));
        QSemaphore posted;
        const DbConfig config = shopDb().config();
        QThread *other = QThread::create([&] {
            ShopDb::ThreadConnection own(config);
            if (!own.error().isEmpty()) {
                error = own.error();
                posted.release();
                return;
            }
            Transaction held;
            result = posting();
            posted.release();
            QThread::msleep(400);  // this station's posting meets the open transaction
            if (!held.commit() && result.done())
                result = PostingResult::failure(shopDb().lastError());
        });
        other->start();
        posted.acquire();
        meanwhile();
        other->wait();
        delete other;
        return result;
    }
};
