/*
 * Lists, checks and deletes returned rental lines grouped by the first four characters of 日期. The
 * Year entries made by listYears are what registeredDays and purge take back, and yearCondition
 * turns each into the same WHERE text for both, so the days asked about belong to the lines that
 * would go. The remaining functions only build the texts shown around these steps.
 */
#include "maintenance/HistoryPurge.h"

#include "db/QueryFacade.h"
#include "db/ShopDb.h"
#include "db/Transaction.h"
#include "reports/CashRegister.h"

#include <QStringList>
#include <algorithm>

namespace HistoryPurge {

namespace {
// Held in a function so that setBatchSize and purge share one value, which is read afresh for each
// batch.
int &batchSize()
{
    static int rows = 5000;
    return rows;
}

// The year of 日期 as the list shows it; the dates are stored "yyyy-MM-dd".
const QString kYear = QStringLiteral("substr(日期, 1, 4)");

// Decides whether a year can be turned into a day range; a value such as "112/" fails on the slash
// and is matched by its text alone.
bool fourDigits(const QString &year)
{
    if (year.size() != 4)
        return false;
    for (QChar c : year)
        if (!c.isDigit())
            return false;
    return true;
}

// The lines of one listed year. A year of four digits is also bounded by the
// range of its days so the (租況, 日期) index finds them.
QString yearCondition(const Year &y, QVariantList &params)
{
    // NULL never equals a bound value, so undated lines need their own test and add no parameter.
    if (y.undated)
        return QStringLiteral("租況='已還' AND 日期 IS NULL");
    params << y.year;
    QString where = QStringLiteral("租況='已還' AND ") + kYear + QStringLiteral(" = ?");
    if (fourDigits(y.year)) {
        where += QStringLiteral(" AND 日期 >= ? AND 日期 < ?");
        // The values must follow the order of the question marks: year, first day, first day of
        // the next year. "2023" gives 日期 >= "2023-01-01" and < "2024-01-01", compared as text.
        params << y.year + QStringLiteral("-01-01") << QString::number(y.year.toInt() + 1) + QStringLiteral("-01-01");
    }
    return where;
}
}  // namespace

std::optional<QList<QDate>> registeredDays(const QList<Year> &years, QString *error)
{
    QList<QDate> days;
    for (const Year &y : years) {
        if (y.undated)
            continue;  // no day to have been registered
        QVariantList params;
        const Recordset rs = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT DISTINCT 日期 FROM 外租內閱歷史 WHERE %1 AND 會員類別 IN ('零租', '內閱') "
                           "AND COALESCE(租金, 0) <> 0")
                .arg(yearCondition(y, params)),
            params);
        if (!rs.ok()) {
            if (error)
                *error = rs.error();
            // One unreadable year ends the whole check, because a partial list of days would look
            // like a complete one.
            return std::nullopt;
        }
        for (const QVariantList &row : rs.rows())
            if (const QDate d = QDate::fromString(row.value(0).toString(), Qt::ISODate); d.isValid())
                days << d;
    }
    std::sort(days.begin(), days.end());
    return CashRegister::registeredAmong(days, error);
}

void setBatchSize(int rows)
{
    // With a size of 0 the first batch would come back empty and purge would report success with
    // nothing deleted.
    batchSize() = qMax(1, rows);
}

Listing listYears()
{
    Listing out;
    // NULL dates form a group of their own, and the CASE puts it first whatever the database's own
    // NULL order is.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT %1 AS 年份, count(0) AS suma FROM 外租內閱歷史 WHERE 租況='已還' "
                                                      "GROUP BY %1 ORDER BY CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1")
                                           .arg(kYear));
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Year y;
        y.undated = rs.isNull(QStringLiteral("年份"));
        y.year = rs.text(QStringLiteral("年份"));
        y.count = rs.integer(QStringLiteral("suma"));
        out.total += y.count;
        out.years << y;
    }
    return out;
}

QString totalText(qint64 total)
{
    return QStringLiteral("合計歷史已還租書記錄共:") + QString::number(total) + QStringLiteral("筆");
}

QString nothingTicked()
{
    return QStringLiteral("尚未勾選{年份歷史已還租書記錄}項目,無需進行〔清除〕動作");
}

QString question(int ticked, qint64 records)
{
    return QStringLiteral("確定執行清除動作 ?\r\n勾選項:") + QString::number(ticked) + QStringLiteral("\r\n總筆數:")
           + QString::number(records) + QStringLiteral("\r\n");
}

QString done()
{
    return QStringLiteral("系統已完成清除勾選項{年份歷史已還租書記錄}");
}

// Works through each year in batches, each in its own transaction: read the row ids, delete them,
// commit. A failure undoes just the current batch; earlier batches and years stay deleted, which
// is why the message carries the count so far.
PostingResult purge(const QList<Year> &years)
{
    qint64 deleted = 0;
    for (const Year &y : years) {
        QVariantList params;
        const QString where = yearCondition(y, params);
        for (;;) {
            Transaction tx;
            // No order: the index's range stops after one batch of rows.
            Recordset batch = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid FROM 外租內閱歷史 WHERE ") + where
                                                      + shopDb().dialect().limit(batchSize()),
                                                  params);
            QString error = batch.ok() ? QString() : batch.error();
            QVariantList ids;
            for (; error.isEmpty() && !batch.isEOF(); batch.MoveNext())
                ids << batch.rowId();
            // Reached when nothing is left, as after a year whose lines exactly fill their
            // batches: 10000 lines take two full batches and one empty read.
            if (error.isEmpty() && ids.isEmpty())
                break;
            qint64 removed = 0;
            if (error.isEmpty()) {
                // Still 已還 when deleted: a line changed since it was read stays.
                const SqlResult r = MSSQLMod::ExecSql(
                    QStringLiteral("DELETE FROM 外租內閱歷史 WHERE 租況='已還' AND rid IN (%1)")
                        .arg(QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(','))),
                    ids);
                if (!r)
                    error = r.error;
                removed = r.rowsAffected;
            }
            if (error.isEmpty() && !tx.commit())
                error = shopDb().lastError();
            if (!error.isEmpty()) {
                const QString name = y.undated ? QStringLiteral("(無日期)") : y.year;
                return PostingResult::failure(QStringLiteral("清除〔") + name + QStringLiteral("〕年份的記錄失敗,已清除 ")
                                              + QString::number(deleted) + QStringLiteral(" 筆:") + error);
            }
            // Added after the commit, so a batch that was rolled back is never counted.
            deleted += removed;
            // Tests the ids read, not the lines removed, since a full batch may delete fewer. With
            // 5000 per batch, 12000 lines go as 5000, 5000 and 2000, and the short third batch
            // ends the year.
            if (ids.size() < batchSize())
                break;
        }
    }
    return PostingResult::success(done(), deleted);
}

}  // namespace HistoryPurge
