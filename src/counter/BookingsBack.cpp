/*
 * Finds the reservations the notice has to show: still valid, a copy back and the notice not yet
 * seen. count() and list() share one condition and only read; the flags they test are set and
 * cleared in Bookings.
 */
#include "counter/BookingsBack.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "db/QueryFacade.h"

namespace BookingsBack {

namespace {
// Callers must bind today, 1 and 1 in this order. The columns carry their table's name because
// list() joins a second table.
QString conditions()
{
    return QStringLiteral("書籍預約.預約期限 >= ? AND 書籍預約.數量 = ? AND 書籍預約.次數 = ?");
}
}  // namespace

qint64 count(const QDate &today)
{
    QString error;
    const QVariant n = shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書籍預約 WHERE ") + conditions(),
                                       {Clock::dateText(today), 1, 1}, &error);
    return error.isEmpty() ? n.toLongLong() : 0;
}

QList<Row> list(const QDate &today)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書籍預約.卡號, 客戶資料.姓名, 客戶資料.性別, 書籍預約.會員類別, 書籍預約.預約日期, "
                       "書籍預約.書名, 書籍預約.集數, 書籍預約.rid FROM 書籍預約 INNER JOIN 客戶資料 ON 書籍預約.卡號 = 客戶資料.卡號 "
                       "WHERE ")
            + conditions() + QStringLiteral(" ORDER BY 書籍預約.卡號, 書籍預約.rid"),
        {Clock::dateText(today), 1, 1});
    QList<Row> rows;
    for (int i = 0; i < rs.rows().size(); ++i) {
        const QVariantList &r = rs.rows().at(i);
        // rid is selected last, yet it is taken from rowIds(), so the indexes 0 to 6 are the shown
        // columns alone.
        rows.append(Row{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                        r.value(4).toString(), r.value(5).toString(),
                        r.value(6).isNull() ? QString() : Money::fromColumn(r.value(6)).text(),
                        rs.rowIds().value(i)});
    }
    return rows;
}

}  // namespace BookingsBack
