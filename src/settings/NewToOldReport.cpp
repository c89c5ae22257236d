#include "settings/NewToOldReport.h"

#include "core/Money.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "io/ShopFolder.h"
#include "io/TextFiles.h"
#include "settings/SettingsTextFile.h"

#include <algorithm>

namespace NewToOldReport {

namespace {

const QString kEveryCategory = QStringLiteral("全部");
// Books of 10000 years and more are no book of this shop.
constexpr qint64 kMostDays = 3650000;

QString rule() { return QString(69, QLatin1Char('-')); }

QString bookLine(const QVariantList &b)
{
    const QDate created = StoredDate::date(b.value(0));
    return QStringLiteral("建檔日期:") + (created.isValid() ? shortDate(created) : fieldText(b.value(0)))
        + QStringLiteral(" 類別:") + fieldText(b.value(1)) + QStringLiteral(" 櫃位:") + fieldText(b.value(2))
        + QStringLiteral(" 國際書碼:") + fieldText(b.value(3)) + QStringLiteral(" 書名:") + fieldText(b.value(4))
        + QStringLiteral(" 集數:") + (b.value(5).isNull() ? fieldText(b.value(5)) : Money::fromColumn(b.value(5)).text())
        + statusText(b.value(6));
}

}  // namespace

QString fileName(Kind kind)
{
    return kind == Kind::New ? QStringLiteral("BK_ANEWOVER.TXT") : QStringLiteral("BK_BNEWOVER.TXT");
}

QList<Group> groups(Kind kind, bool *ok, QString *error)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(kind == Kind::New
                                                 ? QStringLiteral("SELECT DISTINCT 書籍類別, 新舊 FROM 租書設定")
                                                 : QStringLiteral("SELECT DISTINCT 書籍類別, 次新N1, 次新N2 FROM 租書設定"));
    *ok = rs.ok();
    if (!rs.ok()) {
        *error = rs.error();
        return {};
    }
    QList<Group> out;
    for (const QVariantList &r : rs.rows()) {
        // A day count left empty sets nothing, like 0.
        const qint64 first = r.value(1).toLongLong();
        const qint64 days = kind == Kind::New ? first : r.value(2).toLongLong();
        if (days <= 0 || (kind == Kind::NextNew && first <= 0))
            continue;
        const Group g{r.value(0).toString(), days};
        const bool seen = std::any_of(out.cbegin(), out.cend(), [&](const Group &o) {
            return o.category == g.category && o.days == g.days;
        });
        if (!seen)
            out << g;
    }
    std::sort(out.begin(), out.end(), [](const Group &a, const Group &b) {
        return a.category != b.category ? a.category < b.category : a.days < b.days;
    });
    return out;
}

QString shortDate(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy/M/d"));
}

QString statusText(const QVariant &condition)
{
    static const char *const texts[] = {"正常", "缺頁", "損毀", "賣出", "遺失", "其它", "下架"};
    if (condition.isNull() || condition.toString().trimmed().isEmpty())
        return {};
    bool isNumber = false;
    const qint64 code = condition.toString().trimmed().toLongLong(&isNumber);
    if (isNumber && code >= 0 && code <= 6)
        return QStringLiteral(" 書況:") + QString::fromUtf8(texts[code]);
    return QStringLiteral(" 書況:") + condition.toString();
}

bool lines(Kind kind, const QDate &from, const QDate &to, QStringList *out, QString *error)
{
    bool ok = false;
    const QList<Group> list = groups(kind, &ok, error);
    if (!ok)
        return false;
    QStringList text{(kind == Kind::New ? QStringLiteral("『新轉舊書』") : QStringLiteral("『次新轉舊書』"))
                         + QStringLiteral("舊書日期範圍：") + shortDate(from) + QStringLiteral("～") + shortDate(to),
                     rule(), QString()};
    for (const Group &g : list) {
        text << QStringLiteral("【") + g.category + QStringLiteral("】");
        // A book turns old on 建檔日期 + days: the range moved back by the days.
        const qint64 days = std::min(g.days, kMostDays);
        const QDate first = from.addDays(-days), last = to.addDays(-days);
        if (!first.isValid() || !last.isValid() || first > last)
            continue;
        QString sql = QStringLiteral(
            "SELECT 建檔日期, 類別, 櫃位, 國際書碼, 書名, 集數, 書況 FROM 店內書籍 WHERE 建檔日期 >= ? AND 建檔日期 <= ?");
        QVariantList params{first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd"))};
        // A 全部 rule serves every category, so it lists the books of all of them.
        if (g.category != kEveryCategory) {
            sql += QStringLiteral(" AND 類別 = ?");
            params << g.category;
        }
        const Recordset books = MSSQLMod::OpenSqlRs(sql + QStringLiteral(" ORDER BY 建檔日期, ") + kRowId, params);
        if (!books.ok()) {
            *error = books.error();
            return false;
        }
        for (const QVariantList &b : books.rows())
            text << bookLine(b);
    }
    text << rule();
    *out = text;
    return true;
}

bool write(Kind kind, const QDate &from, const QDate &to, QString *path, QString *error)
{
    QStringList text;
    if (!lines(kind, from, to, &text, error))
        return false;
    *path = ShopFolder::file(fileName(kind));
    return TextFiles::write(*path, text.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), error);
}

}  // namespace NewToOldReport
