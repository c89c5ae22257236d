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
            *why = QStringLiteral("rows stopped coming");
    }
    return false;
}
