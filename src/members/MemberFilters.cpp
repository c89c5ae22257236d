#include "members/MemberFilters.h"

#include "core/Clock.h"
#include "db/QueryFacade.h"
#include "members/MemberBirthdays.h"

namespace MemberFilters {

namespace {

const QString kColumns = QStringLiteral("類別,卡號,姓名,租況,生日,租權");
const QString kJoinedColumns = QStringLiteral("c.類別,c.卡號,c.姓名,c.租況,c.生日,c.租權");

// The open shop database's dialect; before one is open (the window's list is
// filled without a database in some tests) the SQLite one, for the texts.
const Dialect &dialect()
{
    static const std::unique_ptr<Dialect> fallback = Dialect::create(Backend::SQLite);
    return shopDb().isOpen() ? shopDb().dialect() : *fallback;
}

// Members of 客戶資料 alone.
Filter plain(const char *entry, const QString &where, const QString &order = QStringLiteral("卡號"),
             QList<Value> values = {})
{
    QString sql = QStringLiteral("SELECT %1 FROM 客戶資料").arg(kColumns);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + order;
    return {QString::fromUtf8(entry), sql, std::move(values)};
}

// Members joined with their 點數會員 row (one listed per matching row).
Filter points(const char *entry, const QString &where, const QString &order)
{
    return {QString::fromUtf8(entry),
            QStringLiteral("SELECT %1 FROM 客戶資料 c JOIN 點數會員 p ON p.卡號 = c.卡號 WHERE %2 ORDER BY %3")
                .arg(kJoinedColumns, where, order),
            {}};
}

// The rental lines of both tables that meet a condition, as one set of cards.
QString rentalCards(const QString &where)
{
    return QStringLiteral("SELECT 卡號 FROM 外租內閱 WHERE %1 UNION SELECT 卡號 FROM 外租內閱歷史 WHERE %1").arg(where);
}

}  // namespace

QList<Filter> filters()
{
    const Dialect &d = dialect();
    const QString byClass = QStringLiteral("類別, 卡號");
    QList<Filter> f{
        plain("顯示零租", QStringLiteral("類別 = '零租'")),
        plain("顯示點數", QStringLiteral("類別 = '點數'")),
        plain("顯示包月", QStringLiteral("類別 = '包月'")),
        plain("顯示折數非100", QStringLiteral("折扣 < 100")),
        points("顯示點數會員折數非100", QStringLiteral("p.折數 < 100"), QStringLiteral("c.卡號")),
        points("顯示點數贈書", QStringLiteral("p.免本 > 0"), QStringLiteral("c.卡號")),
        plain("顯示欠金", QStringLiteral("租欠金額 > 0")),
        plain("顯示停租", QStringLiteral("租況 = '停租'")),
        plain("顯示全部", QString(), byClass),
        points("點數負數", QStringLiteral("c.類別 = '點數' AND p.點數 < 0"), QStringLiteral("c.類別, c.卡號")),
        plain("可停租", QStringLiteral("租權 = 1")),
        plain("不停租", QStringLiteral("租權 = 2")),
        plain("永停租", QStringLiteral("租權 = 3")),
        plain("顯示押金", QStringLiteral("押金 > 0")),
        plain("顯示押物", QStringLiteral("抵押 <> ''")),
        plain("顯示解18禁", QStringLiteral("年禁 = 1")),
        // Trailing blanks are not counted; a null birthday is not listed.
        plain("生日格式不符", QStringLiteral("LENGTH(RTRIM(生日)) <> 6")),
        // Born after the day 18 years ago, judged on the whole date.
        plain("顯示未滿18歲", MemberBirthdays::birthdayCompareSql(d, QStringLiteral("生日"), QStringLiteral(">")),
              QStringLiteral("卡號"), {Value::AdultBound}),
        plain("已租書會員",
              QStringLiteral("卡號 <> '' AND 卡號 IN (%1)").arg(rentalCards(QStringLiteral("租況 = '已租'"))), byClass),
        // Overdue cards that no member holds show as one empty row.
        {QStringLiteral("租書逾期會員"),
         QStringLiteral("SELECT DISTINCT %1 FROM (%2) r LEFT JOIN 客戶資料 c ON c.卡號 = r.卡號 ORDER BY c.類別, c.卡號")
             .arg(kJoinedColumns,
                  rentalCards(QStringLiteral("租況 = '已租' AND 限還日期 < ?"))),
         {Value::Today, Value::Today}},
        plain("顯示備註有資料", QStringLiteral("備註 <> ''")),
        plain("顯示回饋金", QStringLiteral("回饋金 > 0")),
        plain("顯示回饋記錄", QStringLiteral("卡號 IN (%1)").arg(rentalCards(QStringLiteral("回饋金 > 0"))),
              QStringLiteral("類別")),
    };

    // The five plan kinds, each plain, unlimited, limited and running, limited and ended.
    const char *plans[] = {"純收會費", "單本折扣", "免費書數", "一律N金點", "一律N折扣"};
    const QString expiry = QStringLiteral("m.期限");
    for (int plan = 0; plan < 5; ++plan) {
        const QString name = QStringLiteral("方案-") + QString::fromUtf8(plans[plan]);
        const QString kind = QStringLiteral("m.方案 = %1").arg(plan);
        const QList<std::tuple<QString, QString, QList<Value>>> kinds{
            {QString(), kind, {}},
            {QStringLiteral("無限型"), kind + QStringLiteral(" AND m.模式 = 1"), {}},
            {QStringLiteral("未過期"), kind + QStringLiteral(" AND m.模式 = 0 AND %1 >= ?").arg(expiry), {Value::Today}},
            {QStringLiteral("已過期"), kind + QStringLiteral(" AND m.模式 = 0 AND %1 < ?").arg(expiry), {Value::Today}},
        };
        for (const auto &[suffix, where, values] : kinds)
            f << Filter{name + suffix,
                        QStringLiteral("SELECT %1 FROM 客戶資料 c JOIN 會員入方案 m ON m.卡號 = c.卡號 WHERE %2 "
                                       "ORDER BY c.卡號")
                            .arg(kJoinedColumns, where),
                        values};
    }
    return f;
}

QStringList entries()
{
    QStringList out;
    for (const Filter &f : filters())
        out << f.entry;
    return out;
}

std::optional<Filter> find(const QString &entry)
{
    for (const Filter &f : filters())
        if (f.entry == entry)
            return f;
    return std::nullopt;
}

QVariantList boundValues(const Filter &filter, const QDate &today)
{
    QVariantList out;
    for (Value v : filter.values)
        out << (v == Value::Today ? QVariant(Clock::dateText(today))
                                  : QVariant(MemberBirthdays::dateNumber(MemberBirthdays::adultBound(today))));
    return out;
}

Recordset run(const Filter &filter, const QDate &today)
{
    return MSSQLMod::OpenSqlRs(filter.sql, boundValues(filter, today));
}

}  // namespace MemberFilters
