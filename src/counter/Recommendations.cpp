#include "counter/Recommendations.h"

#include "core/Money.h"
#include "db/QueryFacade.h"

namespace Recommendations {

namespace {

// The name column of 店內書籍 for the basis (never typed, so it may be spliced).
QString nameColumn(Basis basis)
{
    return basis == Basis::Author ? QStringLiteral("作者") : QStringLiteral("系列");
}

QString volumeText(const QVariant &stored)
{
    return Money::fromColumn(stored).text();
}

}  // namespace

QString caption(Basis basis)
{
    return basis == Basis::Author ? QStringLiteral("依作者推薦書籍") : QStringLiteral("依系列推薦書籍");
}

QStringList rankedNames(const QString &card, Basis basis)
{
    const QString col = nameColumn(basis);
    // A line whose book is gone counts for the empty name; of the open lines
    // the author ranking leaves such lines out altogether.
    const QString openJoin = basis == Basis::Author ? QStringLiteral("JOIN") : QStringLiteral("LEFT JOIN");
    const QString sql = QStringLiteral(
        "SELECT 名稱, SUM(本數) AS 合計 FROM ("
        " SELECT COALESCE(b.%1, '') AS 名稱, SUM(h.數量) AS 本數 FROM 外租內閱歷史 h"
        " LEFT JOIN 店內書籍 b ON b.國際書碼 = h.國際書碼 WHERE h.卡號 = ? GROUP BY COALESCE(b.%1, '')"
        " UNION ALL"
        " SELECT COALESCE(b.%1, '') AS 名稱, SUM(l.數量) AS 本數 FROM 外租內閱 l"
        " %2 店內書籍 b ON b.國際書碼 = l.國際書碼 WHERE l.卡號 = ? GROUP BY COALESCE(b.%1, '')"
        ") t GROUP BY 名稱 ORDER BY 合計 DESC, 名稱")
                            .arg(col, openJoin)
        + QStringLiteral(" LIMIT %1").arg(kRankedNames);
    Recordset rs = MSSQLMod::OpenSqlRs(sql, {card, card});
    QStringList names;
    // An empty name still takes one of the ten places.
    // Names stay as stored (O'Neil too): the offer binds them as they are.
    for (; !rs.isEOF(); rs.MoveNext()) {
        const QString name = rs.text(QStringLiteral("名稱"));
        if (!name.trimmed().isEmpty())
            names << name;
    }
    return names;
}

QList<Offer> offers(const QString &card, const QStringList &names, Basis basis, Grain grain, int perName)
{
    QList<Offer> out;
    if (names.size() < 2)
        return out;
    const QString col = nameColumn(basis);
    // By title the member's rented titles are excluded; by volume the rented
    // codes. A rental line keeps its title without apostrophes (the scan
    // drops them), so titles are compared without them on both sides.
    const QString offered = grain == Grain::Title
        ? QStringLiteral(
              "SELECT DISTINCT 書名, 類別, 櫃位, %1 AS 名稱 FROM 店內書籍 WHERE %1 IN (%2) AND 庫存 = 1"
              " AND REPLACE(書名, '''', '') NOT IN ("
              "SELECT REPLACE(書名, '''', '') FROM 外租內閱歷史 WHERE 卡號 = ? AND 書名 IS NOT NULL"
              " UNION SELECT REPLACE(書名, '''', '') FROM 外租內閱 WHERE 卡號 = ? AND 書名 IS NOT NULL)")
        : QStringLiteral(
              "SELECT DISTINCT 書名, 集數, 類別, 櫃位, %1 AS 名稱 FROM 店內書籍 WHERE %1 IN (%2) AND 庫存 = 1"
              " AND 國際書碼 NOT IN (SELECT 國際書碼 FROM 外租內閱歷史 WHERE 卡號 = ? AND 國際書碼 IS NOT NULL"
              " UNION SELECT 國際書碼 FROM 外租內閱 WHERE 卡號 = ? AND 國際書碼 IS NOT NULL)");
    const QString order = grain == Grain::Title ? QStringLiteral("書名, 類別, 櫃位") : QStringLiteral("書名, 集數, 類別, 櫃位");
    // Every name in one statement, the member's history read once: the
    // first perName books of each name in their order, the names in the
    // ranking's order.
    QString rank;
    QVariantList named;
    for (const QString &name : names) {
        rank += QStringLiteral(" WHEN ? THEN %1").arg(named.size());
        named << name;
    }
    const QString sql =
        QStringLiteral("SELECT * FROM (SELECT o.*, CASE 名稱%1 END AS 名次, ROW_NUMBER() OVER (PARTITION BY 名稱 ORDER BY %2) "
                       "AS 第 FROM (%3) o) x WHERE 第 <= %4 ORDER BY 名次, %2")
            .arg(rank, order, offered.arg(col, QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 QString::number(perName));
    Recordset rs = MSSQLMod::OpenSqlRs(sql, named + named + QVariantList{card, card});
    for (; !rs.isEOF(); rs.MoveNext()) {
        Offer o;
        o.number = int(out.size()) + 1;
        o.title = rs.text(QStringLiteral("書名"));
        if (grain == Grain::Volume)
            o.title += QStringLiteral("-") + volumeText(rs.value(QStringLiteral("集數"))) + QStringLiteral("集");
        o.category = rs.text(QStringLiteral("類別"));
        o.shelf = rs.text(QStringLiteral("櫃位"));
        o.name = rs.text(QStringLiteral("名稱"));
        out << o;
    }
    return out;
}

QList<Offer> booksOfName(const QString &name, Basis basis)
{
    const QString sql = QStringLiteral("SELECT DISTINCT 書名, 類別, 櫃位, %1 AS 名稱 FROM 店內書籍 WHERE %1 = ?"
                                       " ORDER BY 書名 DESC")
                            .arg(nameColumn(basis));
    QList<Offer> out;
    Recordset rs = MSSQLMod::OpenSqlRs(sql, {name});
    for (; !rs.isEOF(); rs.MoveNext()) {
        Offer o;
        o.number = int(out.size()) + 1;
        o.title = rs.text(QStringLiteral("書名"));
        o.category = rs.text(QStringLiteral("類別"));
        o.shelf = rs.text(QStringLiteral("櫃位"));
        o.name = rs.text(QStringLiteral("名稱"));
        out << o;
    }
    return out;
}

}  // namespace Recommendations
