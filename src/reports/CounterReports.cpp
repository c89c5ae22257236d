#include "reports/CounterReports.h"

#include "core/Money.h"
#include "counter/MemberLookup.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

namespace CounterReports {

namespace {

const QString kFavourites = QStringLiteral("常用報表");

QString dateParam(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QString periodText(const Filters &f)
{
    return shortDate(f.dateA) + QStringLiteral("～") + shortDate(f.dateB);
}

// "〔在" + date A + "～" + date B + suffix.
std::function<QString(const Filters &)> periodTitle(const QString &suffix)
{
    return [suffix](const Filters &f) { return QStringLiteral("〔在") + periodText(f) + suffix; };
}

std::function<QString(const Filters &)> fixedTitle(const QString &title)
{
    return [title](const Filters &) { return title; };
}

QString between(const QString &column)
{
    return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ?");
}

QVariantList period(const Filters &f)
{
    return {dateParam(f.dateA), dateParam(f.dateB)};
}

// One table: its columns, a condition, an order.
Query onTable(const QString &table, const QString &columns, const QString &where, const QVariantList &params,
              const QString &order = {}, const QString &group = {})
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(columns, table);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    if (!group.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + group;
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + order;
    return Query{sql, params, {table}, {}};
}

Query periodLog(const Filters &f, const QString &table, const QString &columns, const QString &periodColumn,
                const QString &order)
{
    return onTable(table, columns, between(periodColumn), period(f), order);
}

// The rental lines of both tables, history first, under the same condition;
// withRenter joins 客戶資料 for 姓名 and 備註 (empty without a member record).
Query rentalUnion(const QStringList &columns, const QString &where, const QVariantList &params, const QString &order,
                  bool withRenter = false)
{
    QStringList picks;
    for (const QString &c : columns) {
        if (!withRenter)
            picks << c;
        else if (c == QStringLiteral("姓名") || c == QStringLiteral("備註"))
            picks << QStringLiteral("b.") + c;
        else
            picks << QStringLiteral("a.") + c;
    }
    QString condition = where;
    if (withRenter)
        condition.replace(QStringLiteral("{a}"), QStringLiteral("a."));
    else
        condition.replace(QStringLiteral("{a}"), QString());
    auto branch = [&](const QString &table) {
        const QString from = withRenter
            ? QStringLiteral("%1 a LEFT JOIN 客戶資料 b ON a.卡號 = b.卡號").arg(table)
            : table;
        return QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(picks.join(QStringLiteral(", ")), from, condition);
    };
    const QString sql = QStringLiteral("SELECT %1 FROM (%2 UNION ALL %3) tmp ORDER BY %4")
                            .arg(columns.join(QStringLiteral(", ")), branch(QStringLiteral("外租內閱歷史")),
                                 branch(QStringLiteral("外租內閱")), order);
    QStringList tables{QStringLiteral("外租內閱")};
    if (withRenter)
        tables << QStringLiteral("客戶資料");
    return Query{sql, params + params, tables, {}};
}

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

const QStringList R1 = words("日期 卡號 會員類別 書名 書籍類別 排放櫃位 集數 租金 限還日期 還書日期");
const QStringList R2 = words("書名 日期 卡號 會員類別 書籍類別 排放櫃位 集數 租金 限還日期 還書日期");
const QStringList R3 = words("書名 書籍類別 排放櫃位 集數 租況 日期 卡號 會員類別 姓名 備註 租金 限還日期 還書日期");
const QStringList R4 = QStringList{QStringLiteral("國際書碼")} + R3;
const QStringList R5 = words("書名 書籍類別 排放櫃位 集數 租況 日期 卡號 會員類別 租金 限還日期 還書日期");

const QString kRenewals = QStringLiteral("日期, 卡號, 類別, 書名, 限還日期, 續租日期, 點數, 扣點, 餘點, 租金, 備註");
const QString kSuspensions = QStringLiteral("日期, 卡號, 類別, 限還日期, 停租期限, 停租日期, 備註");
const QString kTimed = QStringLiteral("日期, 類別, 牌號, 開始, 結束, 時分, 元, 備註");
const QString kByDayCardTitle = QStringLiteral("日期 DESC, 卡號, 書名, 集數");
const QString kOpenByDay = QStringLiteral("日期 DESC, 書名, 卡號");
const QString kOverdue = QStringLiteral("{a}租況 = '已租' AND {a}限還書箱 < ?");

Definition report(int number, const char *name, Help help)
{
    Definition d;
    d.number = number;
    d.name = QString::fromUtf8(name);
    d.help = help;
    return d;
}

Definition withStep(Definition d, std::function<QString(const Filters &)> title,
                    std::function<Query(const Filters &)> query, Box box = Box::None)
{
    d.title = std::move(title);
    d.query = std::move(query);
    d.box = box;
    return d;
}

QList<Definition> build()
{
    using H = Help;
    QList<Definition> list;
    list << withStep(report(1, "書籍期間基本資料報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔書籍") + periodText(f) + QStringLiteral(" 基本資料報表〕"); },
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("店內書籍"),
                                          QStringLiteral("建檔日期, 類別, 櫃位, 書名, 系列, 作者, 出版社, 集數"),
                                          QStringLiteral("建檔日期"), QStringLiteral("建檔日期 DESC"));
                     });
    list << withStep(report(2, "借閱者期間書籍資料報表", H::PeriodMember),
                     [](const Filters &f) {
                         return QStringLiteral("〔借閱者:") + f.member + QStringLiteral(" ") + periodText(f)
                             + QStringLiteral(" 書籍資料報表〕");
                     },
                     [](const Filters &f) {
                         return rentalUnion(R1, between(QStringLiteral("日期")) + QStringLiteral(" AND 卡號 = ?"),
                                            period(f) << f.member, QStringLiteral("日期 DESC"));
                     },
                     Box::RequiredMember);
    list << withStep(report(3, "單一書籍期間借閱報表", H::PeriodBook),
                     [](const Filters &f) {
                         return QStringLiteral("〔單一國際書碼或書名:") + f.book + QStringLiteral(" ") + periodText(f)
                             + QStringLiteral(" 借閱報表〕");
                     },
                     [](const Filters &f) {
                         return rentalUnion(R2,
                                            between(QStringLiteral("日期"))
                                                + QStringLiteral(" AND (書名 = ? OR 國際書碼 = ?)"),
                                            period(f) << f.book << f.book, QStringLiteral("日期 DESC"));
                     },
                     Box::RequiredBook);
    list << withStep(report(4, "期間書籍借閱報表", H::Period), periodTitle(QStringLiteral(" 書籍借閱報表〕")),
                     [](const Filters &f) {
                         return rentalUnion(R3, between(QStringLiteral("{a}日期")), period(f), kByDayCardTitle, true);
                     });
    list << withStep(report(5, "期間書籍借閱-已租-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-已租-報表〕")), [](const Filters &f) {
                         return rentalUnion(R4, between(QStringLiteral("{a}日期")) + QStringLiteral(" AND {a}租況 = '已租'"),
                                            period(f), kByDayCardTitle, true);
                     });
    list << withStep(report(6, "期間書籍借閱-已還-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-已還-報表〕")), [](const Filters &f) {
                         return rentalUnion(R4,
                                            between(QStringLiteral("{a}還書日期")) + QStringLiteral(" AND {a}租況 = '已還'"),
                                            period(f), kByDayCardTitle, true);
                     });
    list << withStep(report(7, "期間書籍借閱-逾期-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-逾期-報表〕")), [](const Filters &f) {
                         return rentalUnion(R3, between(QStringLiteral("{a}日期")) + QStringLiteral(" AND ") + kOverdue,
                                            period(f) << dateParam(f.today), kByDayCardTitle, true);
                     });
    list << withStep(report(8, "書籍借閱-已租-報表", H::None), fixedTitle(QStringLiteral("〔書籍借閱-已租-報表〕")),
                     [](const Filters &) { return rentalUnion(R5, QStringLiteral("租況 = '已租'"), {}, kOpenByDay); });
    list << withStep(report(9, "書籍借閱-逾期-報表", H::None), fixedTitle(QStringLiteral("〔書籍借閱-逾期-報表〕")),
                     [](const Filters &f) { return rentalUnion(R5, kOverdue, {dateParam(f.today)}, kOpenByDay); });
    list << withStep(report(10, "期間書籍借閱-續租-報表", H::Period),
                     periodTitle(QStringLiteral(" 書籍借閱-續租-報表〕")), [](const Filters &f) {
                         return periodLog(f, QStringLiteral("續租記錄"), kRenewals, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 卡號, 書名"));
                     });
    list << withStep(report(11, "單一會員書籍借閱-續租-報表", H::Member),
                     [](const Filters &f) {
                         return QStringLiteral("〔點數會員:") + f.member + QStringLiteral(" 書籍借閱-續租-報表〕");
                     },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("續租記錄"), kRenewals, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 卡號, 書名"));
                     },
                     Box::RequiredMember);
    list << withStep(report(12, "會員目前停租報表", H::None), fixedTitle(QStringLiteral("〔會員目前停租報表〕")),
                     [](const Filters &) {
                         return onTable(QStringLiteral("客戶資料"),
                                        QStringLiteral("類別, 卡號, 姓名, 性別, 租書次數, 消費金額, 逾期次數, 租欠金額, 租況"),
                                        QStringLiteral("租況 = '停租'"), {}, QStringLiteral("卡號"));
                     });
    list << withStep(report(13, "期間停租報表", H::Period), periodTitle(QStringLiteral(" 停租報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("停租記錄"), kSuspensions, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 卡號"));
                     });
    list << withStep(report(14, "單一會員停租報表", H::Member),
                     [](const Filters &f) { return QStringLiteral("〔會員:") + f.member + QStringLiteral(" 停租-報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("停租記錄"), kSuspensions, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 卡號"));
                     },
                     Box::RequiredMember);
    list << withStep(report(15, "期間計時報表", H::Period), periodTitle(QStringLiteral(" 計時報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("計時記錄"), kTimed, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 牌號"));
                     });
    list << withStep(report(16, "期間租欠還金報表", H::Period), periodTitle(QStringLiteral(" 租欠還金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("租欠還金"), QStringLiteral("日期, 卡號, 原欠, 清還"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC, 卡號"));
                     });
    list << withStep(report(17, "期間商品銷售報表", H::PeriodOptionalGoods),
                     periodTitle(QStringLiteral(" 商品銷售報表〕")),
                     [](const Filters &f) {
                         QString where = between(QStringLiteral("日期"));
                         QVariantList params = period(f);
                         if (!f.book.isEmpty()) {
                             where += QStringLiteral(" AND 國際書碼 = ?");
                             params << f.book;
                         }
                         return onTable(QStringLiteral("商品銷售"),
                                        QStringLiteral("日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼 AS 商品條碼, "
                                                       "數量 AS 累加金額"),
                                        where, params, QStringLiteral("日期 DESC"));
                     },
                     Box::OptionalBook);
    list << withStep(report(18, "期間購買包月報表", H::Period), periodTitle(QStringLiteral(" 購買包月報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("購包記錄"),
                                          QStringLiteral("日期, 卡號, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(19, "期間購買點數報表", H::PeriodOptionalMember),
                     [](const Filters &f) {
                         if (f.member.isEmpty())
                             return QStringLiteral("〔在") + periodText(f) + QStringLiteral(" 購買點數報表〕");
                         return QStringLiteral("〔在") + periodText(f) + QStringLiteral(" 卡號:") + f.member
                             + QStringLiteral(" 購買點數報表〕");
                     },
                     [](const Filters &f) {
                         QString where = between(QStringLiteral("日期"));
                         QVariantList params = period(f);
                         if (!f.member.isEmpty()) {
                             where += QStringLiteral(" AND 卡號 = ?");
                             params << f.member;
                         }
                         return onTable(QStringLiteral("購點記錄"),
                                        QStringLiteral("日期, 卡號, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數, 時間"),
                                        where, params, QStringLiteral("日期 DESC"));
                     },
                     Box::OptionalMember);
    list << withStep(report(20, "期間租書折扣報表", H::Period), periodTitle(QStringLiteral(" 租書折扣報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("租書折扣"),
                                          QStringLiteral("日期, 卡號, 類別, 原租金, 折數, 折租金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(21, "期間押金報表", H::Period), periodTitle(QStringLiteral(" 押金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("押金記錄"), QStringLiteral("日期, 卡號, 類別, 押金"),
                                          QStringLiteral("日期"), QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(22, "期間退押金報表", H::Period), periodTitle(QStringLiteral(" 退押金報表〕")),
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("退押金記錄"),
                                          QStringLiteral("日期, 卡號, 類別, 原押金, 退押金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(23, "期間零租扣押金報表", H::Period),
                     periodTitle(QStringLiteral(" 零租-租書自動扣押金報表〕")), [](const Filters &f) {
                         return periodLog(f, QStringLiteral("零租扣押金記錄"),
                                          QStringLiteral("日期, 卡號, 類別, 原押金, 租金, 餘押金"), QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC"));
                     });
    list << withStep(report(24, "期間暢銷書籍報表", H::Period), periodTitle(QStringLiteral(" 暢銷書籍報表〕")),
                     [](const Filters &f) {
                         // Grouped in each table, then the two groups' sums together.
                         const QString branch = QStringLiteral(
                             "SELECT 書名, 書籍類別, 集數, SUM(租金) AS 總租金1, SUM(數量) AS 總租次1 FROM %1 "
                             "WHERE 日期 >= ? AND 日期 <= ? GROUP BY 書名, 書籍類別, 集數");
                         const QString sql =
                             QStringLiteral("SELECT 書名, 書籍類別, 集數, SUM(總租金1) AS 總租金, SUM(總租次1) AS 總租次 "
                                            "FROM (%1 UNION ALL %2) tmp GROUP BY 書名, 書籍類別, 集數 "
                                            "ORDER BY SUM(總租次1) DESC, 書名, 書籍類別, 集數")
                                 .arg(branch.arg(QStringLiteral("外租內閱歷史")), branch.arg(QStringLiteral("外租內閱")));
                         return Query{sql, period(f) + period(f), {QStringLiteral("外租內閱")}, {QStringLiteral("總租金")}};
                     });
    list << withStep(report(25, "會員類別統計報表", H::None), fixedTitle(QStringLiteral("〔會員類別統計報表〕")),
                     [](const Filters &) {
                         return onTable(QStringLiteral("客戶資料"), QStringLiteral("類別, COUNT(類別) AS 人數"), {}, {},
                                        {}, QStringLiteral("類別"));
                     });
    list << withStep(report(26, "期間會員類別統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔會員類別 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("客戶資料"), QStringLiteral("類別, COUNT(類別) AS 人數"),
                                        between(QStringLiteral("日期")), period(f), {}, QStringLiteral("類別"));
                     });
    list << withStep(report(27, "書籍類別統計報表", H::None), fixedTitle(QStringLiteral("〔書籍類別統計報表〕")),
                     [](const Filters &) {
                         return onTable(QStringLiteral("店內書籍"), QStringLiteral("類別, COUNT(類別) AS 本數"), {}, {}, {},
                                        QStringLiteral("類別"));
                     });
    list << withStep(report(28, "期間書籍類別統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔書籍類別 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("店內書籍"), QStringLiteral("類別, COUNT(類別) AS 本數"),
                                        between(QStringLiteral("建檔日期")), period(f), {}, QStringLiteral("類別"));
                     });
    list << withStep(report(29, "期間計時消費統計報表", H::Period),
                     [](const Filters &f) { return QStringLiteral("〔計時消費 在") + periodText(f) + QStringLiteral(" 統計報表〕"); },
                     [](const Filters &f) {
                         return periodLog(f, QStringLiteral("計時記錄"), kTimed, QStringLiteral("日期"),
                                          QStringLiteral("日期 DESC, 類別"));
                     });
    // The readings of the card itself, paid in money or points, as the
    // member's record logs list them: the remark only repeats the card and
    // would also match every longer card that contains it.
    list << withStep(report(30, "單一會員計時消費統計報表", H::Member),
                     [](const Filters &f) { return QStringLiteral("〔會員:") + f.member + QStringLiteral(" 計時消費-報表〕"); },
                     [](const Filters &f) {
                         return onTable(QStringLiteral("計時記錄"), kTimed, QStringLiteral("卡號 = ?"), {f.member},
                                        QStringLiteral("日期 DESC, 類別"));
                     },
                     Box::RequiredMember);

    // Reports 31 to 61: listed, not run yet.
    static const struct {
        const char *name;
        Help help;
    } later[] = {
        {"期間日期群組-租書量-統計報表", H::Period},       {"期間日期群組-還書量-統計報表", H::Period},
        {"期間-書況-統計報表", H::Period},                 {"單一會員-書況-統計報表", H::Member},
        {"非會員-書況-統計報表", H::None},                 {"單一書籍-書況-統計報表", H::Book},
        {"單一會員-期間租書-統計報表", H::PeriodMember},   {"單一會員-期間已租-統計報表", H::PeriodMember},
        {"單一會員-期間已還-統計報表", H::PeriodMember},   {"單一會員-單本書籍-統計報表", H::TitleMember},
        {"期間所有加減項金額報表", H::Money},              {"會員-日期內未租書記錄-統計報表", H::DateA},
        {"會員-日期內有租書記錄-統計報表", H::DateA},      {"全部零租會員與押金報表", H::None},
        {"全部包月會員與書數報表", H::None},               {"全部點數會員與餘點報表", H::None},
        {"單一會員-期間逾期-統計報表", H::PeriodMember},   {"全部-期間內閱-統計報表", H::Period},
        {"單一-書類租次-金-統計報表", H::Category},        {"期間-書類租次-金-統計報表", H::PeriodCategory},
        {"單一會員-期間滿額折扣報表", H::PeriodMember},    {"期間-滿額折扣統計報表", H::Period},
        {"期間月所有加減項金額報表", H::Money},            {"期間(依租書日期)店來客數報表", H::Period},
        {"期間(依還書日期)店來客數報表", H::Period},       {"全部點數異動記錄報表", H::None},
        {"全部包月異動記錄報表", H::None},                 {"全部租欠異動記錄報表", H::None},
        {"全部回饋金異動記錄報表", H::None},               {"期間商品銷售毛額報表", H::PeriodOptionalGoods},
        {"期間進貨銷售毛額報表", H::PeriodOptionalGoods},
    };
    int n = 31;
    for (const auto &r : later)
        list << report(n++, r.name, r.help);

    for (Definition &d : list) {
        if (d.number == 41 || d.number == 53)
            d.colour = NameColour::Red;
        else if (QList<int>{17, 37, 38, 39, 40, 44, 45, 46, 54, 55, 60, 61}.contains(d.number))
            d.colour = NameColour::Black;
    }
    return list;
}

bool isAmountColumn(const Query &q, const QString &column)
{
    if (q.amountColumns.contains(column, Qt::CaseInsensitive))
        return true;
    for (const QString &t : q.tables) {
        const TableDef *table = Schema::table(t);
        const Column *c = table ? table->find(column) : nullptr;
        if (c)
            return c->type == ColType::Money;
    }
    return false;
}

QString cellText(const QVariant &v, bool amount)
{
    if (v.isNull())
        return {};
    return amount ? Money::fromColumn(v).text() : v.toString();
}

Money cellValue(const QString &text)
{
    return Money::parse(text.trimmed()).value_or(Money());
}

}  // namespace

const QList<Definition> &all()
{
    static const QList<Definition> list = build();
    return list;
}

const Definition *find(int number)
{
    if (number < 1 || number > all().size())
        return nullptr;
    return &all().at(number - 1);
}

QString caption(int number)
{
    const Definition *d = find(number);
    return d ? QString::number(number) + QStringLiteral(".") + d->name : QString();
}

QStringList helpGroupLines(Help group)
{
    const QString a = QStringLiteral("指定〔期間日期A〕"), b = QStringLiteral("指定〔期間日期B〕"),
                  go = QStringLiteral("執行〔開始統計〕"), member = QStringLiteral("指定〔單一會員A〕限:會員卡號"),
                  book = QStringLiteral("指定〔單一書籍A〕限:國際書碼或書名"), category = QStringLiteral("指定〔書籍類別〕"),
                  split = QStringLiteral("並選擇〔不分會員統計〕或〔區分會員統計〕");
    switch (group) {
    case Help::Period: return {a, b, go};
    case Help::PeriodMember: return {a, b, member, go};
    case Help::PeriodBook: return {a, b, book, go};
    case Help::PeriodOptionalMember:
        return {a, b, QStringLiteral("指定〔單一會員A〕限:會員卡號(卡號未輸入,則是全部)"), go};
    case Help::PeriodOptionalGoods:
        return {a, b, QStringLiteral("指定〔單一書籍A〕限:國際書碼 (本項選擇性,當有值會加入書籍當條件;若不採用請清空)"), go};
    case Help::Member: return {member, go};
    case Help::Book: return {book, go};
    case Help::TitleMember: return {QStringLiteral("指定〔單一書籍A〕限:書名(模糊比對)"), member, go};
    case Help::DateA: return {a, go};
    case Help::Category: return {category, split, go};
    case Help::PeriodCategory: return {a, b, category, split, go};
    case Help::Money:
        return {a, b, go,
                QStringLiteral("租書折金〔減項〕"), QStringLiteral("店內支出〔減項〕"), QStringLiteral("點數金額〔加項〕"),
                QStringLiteral("包月金額〔加項〕"), QStringLiteral("零租金額〔加項〕"), QStringLiteral("內閱金額〔加項〕"),
                QStringLiteral("店內押金〔加項-依當日為主〕"), QStringLiteral("租欠還金〔加項〕"),
                QStringLiteral("商品金額〔加項〕"), QStringLiteral("折數金額〔加項〕"), QStringLiteral("計時金額〔加項〕"),
                QStringLiteral("書況收現〔加項〕"), QStringLiteral("方案金額〔加項〕"),
                QStringLiteral("系統〔統計項目計 2減項,11加項〕")};
    case Help::None: return {go};
    }
    return {go};
}

QStringList helpLines(int number)
{
    const Definition *d = find(number);
    if (!d)
        return {};
    return QStringList{caption(number) + QStringLiteral(" -- 使用方法")} + helpGroupLines(d->help);
}

QString shortDate(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy/M/d"));
}

Step prepare(int number, Filters &filters)
{
    Step step;
    const Definition *d = find(number);
    if (!d) {
        step.result = PostingResult::refusal(kNoReportChosen);
        return step;
    }
    if (!d->available()) {
        step.result = PostingResult::refusal(QStringLiteral("〔%1〕此功能尚未提供.").arg(caption(number)));
        return step;
    }
    if (d->box == Box::RequiredMember || d->box == Box::RequiredBook) {
        QString &box = d->box == Box::RequiredMember ? filters.member : filters.book;
        box.remove(QLatin1Char('\''));
        if (box.isEmpty()) {
            step.result = PostingResult::refusal(d->box == Box::RequiredMember ? kCardRefusal : kBookRefusal);
            return step;
        }
    }
    step.title = d->title(filters);
    step.query = d->query(filters);
    return step;
}

Rows run(int number, const Query &query)
{
    Rows out;
    Recordset rs = MSSQLMod::OpenSqlRs(query.sql, query.params);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    out.headers = rs.fieldNames();
    QList<bool> amounts;
    for (const QString &name : out.headers)
        amounts << isAmountColumn(query, name);
    for (const QVariantList &values : rs.rows()) {
        QStringList row;
        for (int i = 0; i < out.headers.size(); ++i)
            row << cellText(values.value(i), amounts.at(i));
        out.rows << row;
    }
    applyRunningTotals(number, out.rows);
    out.result = PostingResult::success({}, out.rows.size());
    return out;
}

void applyRunningTotals(int number, QList<QStringList> &rows)
{
    Money money, second, sales;
    // Grid column k is index k - 1 of a row.
    auto at = [](QStringList &row, int column) -> QString & {
        while (row.size() < column)
            row << QString();
        return row[column - 1];
    };
    for (QStringList &row : rows) {
        switch (number) {
        case 17:
            sales = sales + cellValue(at(row, 6));
            at(row, 9) = sales.text();
            break;
        case 47:
            money = money + cellValue(at(row, 7));
            second = second + cellValue(at(row, 8));
            at(row, 9) = money.text();
            at(row, 10) = second.text();
            break;
        case 48:
            if (at(row, 2) == QStringLiteral("點數")) {
                second = second + cellValue(at(row, 9));
                at(row, 11) = QStringLiteral("0");
                at(row, 12) = second.text();
            } else {
                money = money + cellValue(at(row, 9));
                at(row, 11) = money.text();
                at(row, 12) = QStringLiteral("0");
            }
            break;
        default:
            return;
        }
    }
}

QString startLine(const QString &title)
{
    return QStringLiteral("★系統開始執行") + title;
}

QString doneLine(const QString &title)
{
    return QStringLiteral("◎系統已完成") + title;
}

QString countLine(qint64 rows)
{
    return QStringLiteral("共有【%1】筆資料").arg(rows);
}

// ---- favourites -------------------------------------------------------------

QString favouriteText(int number)
{
    const Definition *d = find(number);
    return d ? QString::number(number) + QStringLiteral(" ") + d->name : QString();
}

Favourites favourites()
{
    Favourites out;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 常用 FROM %1 ORDER BY rid").arg(kFavourites));
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext())
        out.texts << rs.text(QStringLiteral("常用"));
    return out;
}

PostingResult addFavourite(int number)
{
    const QString text = favouriteText(number);
    if (text.isEmpty())
        return PostingResult::refusal(QStringLiteral("請先點選右邊列表"));
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("INSERT INTO %1 (常用) VALUES (?)").arg(kFavourites), {text}));
}

PostingResult removeFavourite(const QString &text)
{
    return PostingResult::of(
        MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE 常用 = ?").arg(kFavourites), {text}));
}

int favouriteReport(const QString &text)
{
    bool isNumber = false;
    const int number = text.section(QLatin1Char(' '), 0, 0).toInt(&isNumber);
    return isNumber && find(number) ? number : 0;
}

// ---- card look-up -----------------------------------------------------------

CardLookup lookUpCard(const QString &keyField, const QString &typed)
{
    CardLookup out;
    const int field = int(MemberLookup::keyFields().indexOf(keyField));
    if (field < 0) {
        out.result = PostingResult::refusal(kBadKeyField);
        return out;
    }
    QString value = typed;
    value.remove(QLatin1Char('\''));
    const MemberLookup::Matches found = MemberLookup::find(field, value);
    if (!found.result) {
        out.result = found.result;
        return out;
    }
    if (found.members.isEmpty()) {
        out.result = PostingResult::refusal(QStringLiteral("系統無法找到指定〔") + keyField + QStringLiteral("=") + typed
                                            + QStringLiteral("〕的客戶資料"));
        return out;
    }
    out.card = found.members.first().card;
    return out;
}

}  // namespace CounterReports
