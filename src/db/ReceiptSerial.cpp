#include "db/ReceiptSerial.h"

#include "core/Clock.h"
#include "db/ShopDb.h"
#include "db/RowsEnded.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ReceiptSerial {

namespace {
// Both SET expressions see the row as it was, so a new day gives 1 and any
// other draw + 1; the database's row lock orders two stations' draws.
const QString kDraw = QStringLiteral(
    "UPDATE 店內參數設定 SET "
    "PRINTOUTX = CASE WHEN PRINTDAY IS NULL OR PRINTDAY < ? THEN 1 ELSE COALESCE(PRINTOUTX, 0) + 1 END, "
    "PRINTDAY = CASE WHEN PRINTDAY IS NULL OR PRINTDAY < ? THEN ? ELSE PRINTDAY END "
    "WHERE rid = (SELECT MIN(rid) FROM 店內參數設定) RETURNING PRINTOUTX");

QVariantList params(const QDate &today)
{
    const QString day = Clock::dateText(today);
    return {day, day, day};
}

std::optional<qint64> result(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toLongLong();
}
}  // namespace

std::optional<qint64> next(const QDate &today, QString *error)
{
    QString why;
    const QVariant v = shopDb().scalar(kDraw, params(today), &why);
    if (error)
        *error = why;
    return result(v);
}

std::optional<qint64> next(QSqlDatabase &db, const QDate &today, QString *error)
{
    QSqlQuery q(db);
    if (!runQuery(q, kDraw, params(today))) {
        if (error)
            *error = q.lastError().text();
        return std::nullopt;
    }
    if (q.next())
        return result(q.value(0));
    (void)rowsEnded(q, error);  // a row that could not be read says why
    return std::nullopt;
}

QString text(qint64 serial) { return QStringLiteral("流水：%1").arg(serial, 5, 10, QLatin1Char('0')); }

}  // namespace ReceiptSerial
