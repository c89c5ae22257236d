/*
 * Builds the count as a correlated SQL subquery expression and embeds that same expression in the
 * query that reads one title, so a statement that writes and a caller that reads count alike.
 */
#include "books/CopiesOwned.h"

#include "db/QueryFacade.h"

namespace CopiesOwned {

QString sql(const QString &book)
{
    return QStringLiteral("(COALESCE(%1.庫存, 0) "
                          "+ (SELECT COUNT(*) FROM 外租內閱 r WHERE r.國際書碼 = %1.國際書碼 AND r.租況 = '已租') "
                          "+ (SELECT COUNT(*) FROM 外租內閱歷史 h WHERE h.國際書碼 = %1.國際書碼 AND h.租況 = '已租'))")
        .arg(book);
}

std::optional<qint64> of(const QString &code, QString *error)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 AS owned FROM 店內書籍 b WHERE b.國際書碼 = ? ORDER BY b.rid").arg(sql(QStringLiteral("b"))),
        {code});
    if (!rs.ok()) {
        if (error)
            *error = rs.error();
        return std::nullopt;
    }
    // No row leaves *error untouched, which tells a missing title from a failed read.
    if (rs.isEOF())
        return std::nullopt;
    return rs.integer(QStringLiteral("owned"));
}

}  // namespace CopiesOwned
