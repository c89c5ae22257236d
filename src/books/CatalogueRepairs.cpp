/*
 * Changes rows of 店內書籍 through MSSQLMod and hands the outcome back as a PostingResult. The
 * duplicate removal and the date normalising select their rows with the dialect's forUpdate()
 * clause inside a Transaction, change them one by one by rid and commit last, so an error on the
 * way returns before the commit. The two setters are single UPDATE statements.
 */
#include "books/CatalogueRepairs.h"

#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <QDateTime>

namespace CatalogueRepairs {

QString duplicateQuestion()
{
    return QStringLiteral("確定要執行〔刪除重覆的國際書碼〕?\n"
                          "系統能刪除大量相同書碼,若差異在英文字母大小寫則須手動刪除(筆數不多)");
}

PostingResult removeDuplicateCodes()
{
    Transaction tx;
    // Rows whose 國際書碼 is NULL never match the IN, so books without a code stay untouched. The
    // ordering puts equal codes side by side, which the grouping loop depends on.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 國際書碼, 卡號 FROM 店內書籍 WHERE 國際書碼 IN "
                       "(SELECT 國際書碼 FROM 店內書籍 GROUP BY 國際書碼 HAVING COUNT(*) > 1) "
                       "ORDER BY 國際書碼, rid")
        + shopDb().dialect().forUpdate());
    if (!rs.ok())
        return PostingResult::failure(rs.error());

    // Per code: the row kept, then the others by row id.
    QList<qint64> removed;
    const QList<QVariantList> &rows = rs.rows();
    const int code = rs.fieldIndex(QStringLiteral("國際書碼"));
    const int card = rs.fieldIndex(QStringLiteral("卡號"));
    for (int i = 0; i < rows.size();) {
        int end = i;
        while (end < rows.size() && rows.at(end).at(code) == rows.at(i).at(code))
            ++end;
        // The lowest rid is kept unless a copy has a 卡號. With rids 4, 7 and 9 and a card on 7
        // only, 7 stays while 4 and 9 go.
        int keep = i;
        for (int j = i; j < end; ++j)
            if (!rows.at(j).at(card).toString().trimmed().isEmpty()) {
                keep = j;
                break;
            }
        for (int j = i; j < end; ++j)
            if (j != keep)
                removed << rs.rowIds().at(j);
        i = end;
    }
    for (const qint64 rid : removed)
        if (const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 店內書籍 WHERE rid = ?"), {rid}); !r)
            return PostingResult::failure(r.error);
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    return PostingResult::success({}, removed.size());
}

PostingResult setAllCreationDates(const QDate &day)
{
    const QString text = Clock::dateText(day);
    // In SQL a NULL compared with <> is not true, which keeps undated rows out of the update.
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = ? WHERE 建檔日期 <> ?"), {text, text}));
}

PostingResult setCreationDate(const QString &code, const QDate &day)
{
    return PostingResult::of(MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = ? WHERE 國際書碼 = ?"),
                                               {Clock::dateText(day), code}));
}

PostingResult normaliseCreationDates()
{
    Transaction tx;
    // The pattern tests shape only: ten characters with dashes in fifth and eighth place.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 建檔日期 FROM 店內書籍 WHERE 建檔日期 IS NOT NULL AND 建檔日期 NOT LIKE '____-__-__'")
        + shopDb().dialect().forUpdate());
    if (!rs.ok())
        return PostingResult::failure(rs.error());
    qint64 changed = 0;
    int unreadable = 0;
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString stored = rs.text(QStringLiteral("建檔日期")).trimmed();
        QDate day = StoredDate::day(stored);
        // The second reading takes just the part before the first space, so "2010/8/1 12:00:00" is
        // tried as "2010/8/1".
        if (!day.isValid())
            day = StoredDate::typed(stored.section(QLatin1Char(' '), 0, 0));
        if (!day.isValid()) {
            ++unreadable;
            continue;
        }
        if (const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("UPDATE 店內書籍 SET 建檔日期 = ? WHERE rid = ?"),
                                                  {Clock::dateText(day), rs.rowId()});
            !r)
            return PostingResult::failure(r.error);
        ++changed;
    }
    if (!tx.commit())
        return PostingResult::failure(shopDb().lastError());
    PostingResult done = PostingResult::success({}, changed);
    done.reason = unreadable;
    return done;
}

}  // namespace CatalogueRepairs
