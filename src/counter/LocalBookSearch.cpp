#include "counter/LocalBookSearch.h"

#include "core/Money.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"

namespace LocalBookSearch {

namespace {
QString cellText(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}
}  // namespace

QStringList fields()
{
    // The 店內書籍 column of each position is named like the item.
    return {QStringLiteral("國際書碼"), QStringLiteral("出版社"), QStringLiteral("系列"), QStringLiteral("書名"),
            QStringLiteral("類別"),     QStringLiteral("作者"),   QStringLiteral("櫃位")};
}

QStringList Book::cells() const
{
    return {code, shopCode, title, volume, category, shelf, stock, QStringLiteral("Y")};
}

Result search(const Query &query)
{
    Result result;
    if (query.keyword && query.field == QStringLiteral("國際書碼")) {
        result.kind = Result::Refused;
        result.message = QStringLiteral("關鍵搜尋-無法使用國際書碼");
        return result;
    }
    if (!fields().contains(query.field)) {
        result.kind = Result::NotAField;
        return result;
    }
    const Dialect &d = shopDb().dialect();
    const QString where = query.keyword ? d.likeInsensitiveEscaped(query.field, QStringLiteral("?"))
                                        : query.field + QStringLiteral(" = ?");
    const QString pattern = query.keyword
        ? QLatin1Char('%') + Dialect::likeLiteral(query.text) + QLatin1Char('%')
        : query.text;
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT rid, 國際書碼, 店內書碼, 書名, 集數, 類別, 櫃位, 庫存 FROM 店內書籍 WHERE ") + where
            + QStringLiteral(" ORDER BY rid") + (query.capped ? d.limit(kCap) : QString()),
        {pattern});
    if (!rs.ok()) {
        result.kind = Result::Failed;
        result.message = rs.error();
        return result;
    }
    for (int i = 0; i < rs.rows().size(); ++i) {
        const QVariantList &r = rs.rows().at(i);
        Book b;
        b.rowId = rs.rowIds().at(i);
        b.code = cellText(r.at(0));
        b.shopCode = cellText(r.at(1));
        b.title = cellText(r.at(2));
        b.volume = r.at(3).isNull() ? QString() : Money::fromColumn(r.at(3)).text();
        b.category = cellText(r.at(4));
        b.shelf = cellText(r.at(5));
        b.stock = cellText(r.at(6));
        result.books << b;
    }
    return result;
}

QString foundCaption(qint64 n)
{
    return QStringLiteral("找到書籍量：%1本").arg(n);
}

QString tickedCaption(qint64 n)
{
    return QStringLiteral("預約書籍量：%1本").arg(n);
}

}  // namespace LocalBookSearch
