/*
 * Finds the rental lines dated after the database's own day, writes them out for the operator and
 * moves their date back. load() fixes one day in the List and reads the lines against it;
 * fileLines() and redate() work from that List, so the lines shown and the day written stay the
 * same even if midnight passes between them. A failed read travels as text in List::error, and
 * each step that returns a PostingResult turns it into a failure.
 */
#include "history/FutureRentals.h"

#include "core/Clock.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"
#include "io/Shell.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"

namespace FutureRentals {

QDate databaseToday(QString *error)
{
    // An embedded database is a file on this PC: its date is the PC's. A
    // server keeps its own.
    const QString query = shopDb().dialect().serverDateQuery();
    if (query.isEmpty())
        return Clock::today();
    QString why;
    const QVariant v = shopDb().scalar(query, {}, &why);
    // The first ten characters are the yyyy-MM-dd part, so a time of day behind the date does no
    // harm. Null or other text gives an invalid date, which callers must test.
    const QDate day = QDate::fromString(v.toString().left(10), Qt::ISODate);
    if (!day.isValid() && error)
        *error = why.isEmpty() ? QStringLiteral("無法讀取資料庫日期") : why;
    return day;
}

QStringList headers()
{
    return QString::fromUtf8("日期 卡號 會員類別 國際書碼 書籍類別 書名 數量 限還日期 限還書箱").split(QLatin1Char(' '));
}

List load()
{
    List list;
    list.today = databaseToday(&list.error);
    if (!list.today.isValid())
        return list;
    // The comparison is strict: a line dated today is not listed. The columns come from headers(),
    // so the values in Line::values stand in the same order as the captions.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT rid, %1 FROM 外租內閱 WHERE 日期 > ?")
                                           .arg(headers().join(QStringLiteral(", "))),
                                       {Clock::dateText(list.today)});
    if (!rs.ok()) {
        list.error = rs.error();
        return list;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Line line;
        line.rowId = rs.rowId();
        for (const QString &column : headers()) {
            const QVariant v = rs.value(column);
            line.values << (v.isNull() ? QString() : v.toString());
        }
        list.lines << line;
    }
    return list;
}

QStringList fileLines(const List &list)
{
    QStringList lines{QStringLiteral("//") + headers().join(QLatin1Char(',')),
                      QStringLiteral("//") + QString(137, QLatin1Char('-'))};
    for (const Line &line : list.lines)
        lines << line.values.join(QLatin1Char(','));
    return lines;
}

PostingResult exportFile(QString *path)
{
    const List list = load();
    const QString file = ShopFolder::file(QString::fromLatin1(kFileName));
    if (path)
        *path = file;
    QString error;
    if (!TextFiles::writeCrLfLines(file, fileLines(list), &error))
        return PostingResult::failure(error);
    Shell::openInTextEditor(file);
    // Tested after the write: when the read failed, the file holds its two comment lines alone, is
    // still opened, and the reason is returned here.
    if (!list.error.isEmpty())
        return PostingResult::failure(list.error);
    return PostingResult::success({}, list.lines.size());
}

PostingResult redate(const List &list)
{
    if (!list.today.isValid())
        return PostingResult::failure(list.error);
    Transaction tx;
    qint64 changed = 0;
    const QString today = Clock::dateText(list.today);
    for (const Line &line : list.lines) {
        // The date is tested again in the statement because the list may be old by now. A line
        // that no longer matches adds 0 to the count, so the result can be smaller than the list.
        const SqlResult r =
            MSSQLMod::ExecSql(QStringLiteral("UPDATE 外租內閱 SET 日期 = ? WHERE rid = ? AND 日期 > ?"),
                              {today, line.rowId, today});
        if (!r)
            return PostingResult::failure(r.error);
        changed += r.rowsAffected;
    }
    if (!tx.commit())
        return PostingResult::failure(QStringLiteral("無法寫入租書日期"));
    return PostingResult::success(redatedMessage(list.today), changed);
}

QString redatedMessage(const QDate &today)
{
    return QStringLiteral("系統已將租書日期調整為本日") + today.toString(QStringLiteral("MM-dd-yyyy"))
           + QStringLiteral(" , 請利用文字檔內的卡號調整限還日期,限還書箱!!\r\n請重新執行{租書系統}");
}

}  // namespace FutureRentals
