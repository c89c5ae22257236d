/*
 * Tells a finished walk from a broken one by whether the query's last error is valid.
 */
#include "db/RowsEnded.h"

#include <QSqlError>
#include <QSqlQuery>

bool rowsEnded(const QSqlQuery &q, QString *why)
{
    const QSqlError e = q.lastError();
    if (!e.isValid())
        return true;
    if (why) {
        *why = e.text();
        if (why->trimmed().isEmpty())
            *why = QStringLiteral("讀取資料時中途中斷,沒有讀到全部的資料");
    }
    return false;
}
