#include "counter/DayHistory.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/WalkInCard.h"
#include "db/QueryFacade.h"
#include "db/Transaction.h"

#include <QHash>
#include <QSet>

namespace DayHistory {

namespace {

const QString kTables[2] = {QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};
const QString kNone = QStringLiteral("--");

// What tells the lists apart: the date column of the range and the order,
// the extra condition, and the grid's extra column.
struct ListDef {
    QString dateColumn;
    QString extra;  // " AND ..." or empty
    QString gridColumn;
    bool withPoints;  // 餘點 and the three day columns (rentals, overdue)
};

ListDef def(List list)
{
    switch (list) {
    case List::Returns: return {QStringLiteral("還書日期"), {}, {}, false};
    case List::Rentals: return {QStringLiteral("日期"), {}, {}, true};
    case List::Overdue: return {QStringLiteral("還書日期"), QStringLiteral(" AND 扣金 > 0"), QStringLiteral("扣金"), true};
    case List::Cancellations:
        return {QStringLiteral("還書日期"), QStringLiteral(" AND 租況 = '已退'"), QStringLiteral("備註"), false};
    }
    return {};
}

// The range condition on the list's date column (dates compare bare), with
// the list's own condition; two parameters.
QString where(const ListDef &d)
{
    return QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(d.dateColumn) + d.extra;
}

// The same select over both rental tables, all rows kept; `%1` stands for the table.
QString overBoth(const QString &select)
{
    return select.arg(kTables[0]) + QStringLiteral(" UNION ALL ") + select.arg(kTables[1]);
}

QVariantList twice(const QVariantList &params)
{
    return params + params;
}

QVariantList rangeParams(const Range &r)
{
    return {Clock::dateText(r.first), Clock::dateText(r.last)};
}

QString shown(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The card's newest day of the range and what the second pass shows of it.
struct Summary {
    QString day;
    QString returnedAt;  // 還書時間 of that day (the latest one)
    qint64 books = 0;
    Money amount;
};

}  // namespace

QStringList headers(List list)
{
    QStringList h{QStringLiteral("編號"), QStringLiteral("卡號"), QStringLiteral("類別"), QStringLiteral("姓名"),
                  QStringLiteral("性別"), QStringLiteral("生日"), QStringLiteral("身份證"), QStringLiteral("電話"),
                  QStringLiteral("手機")};
    switch (list) {
    case List::Returns:
    case List::Cancellations: h << QStringLiteral("還書時間"); break;
    case List::Rentals: h << QStringLiteral("餘點") << QStringLiteral("租書日期") << QStringLiteral("本數") << QStringLiteral("金點"); break;
    case List::Overdue: h << QStringLiteral("餘點") << QStringLiteral("還書日期") << QStringLiteral("本數") << QStringLiteral("扣金"); break;
    }
    return h;
}

QList<int> widths(List list)
{
    switch (list) {
    case List::Returns: return {600, 1000, 1000, 800, 600, 800, 1000, 1000, 1000, 2500};
    case List::Cancellations: return {600, 1000, 1000, 800, 600, 800, 800, 1000, 800, 1600};
    case List::Rentals:
    case List::Overdue: return {600, 1000, 1000, 800, 600, 800, 800, 1000, 800, 800, 1600, 600, 600};
    }
    return {};
}

QString tabCaption(List list, bool period)
{
    static const char *const kinds[kLists] = {"還書記錄", "租書記錄", "逾期記錄", "退書記錄"};
    return (period ? QStringLiteral("期間") : QStringLiteral("單日")) + QString::fromUtf8(kinds[int(list)]);
}

QString countLabel(List list, qint64 cards)
{
    static const char *const prefixes[kLists] = {"還書人次：", "租書人次：", "逾期人次：", "退書人次："};
    return QString::fromUtf8(prefixes[int(list)]) + QString::number(cards);
}

Listing read(List list, const Range &range)
{
    const ListDef d = def(list);
    const QVariantList params = twice(rangeParams(range));
    Listing out;

    // Every line of the range with what the second pass needs, by card; the
    // card's newest day is found here rather than by a query per card. The
    // lists with rental figures show no return time: without it the rental
    // days' lines come from the date's covering index, not row by row.
    const QString returnTime = d.withPoints ? QStringLiteral("NULL") : QStringLiteral("還書時間");
    const Recordset inRange = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 卡號, d, 還書時間, 數量, 租金, 扣金 FROM (")
            + overBoth(QStringLiteral("SELECT 卡號, ") + d.dateColumn + QStringLiteral(" AS d, ") + returnTime
                       + QStringLiteral(" AS 還書時間, 數量, 租金, 扣金 FROM %1") + where(d))
            + QStringLiteral(") t ORDER BY 卡號"),
        params);
    if (!inRange.ok()) {
        out.ok = false;
        out.error = inRange.error();
        return out;
    }
    QStringList cards;
    QStringList stored;  // the cards as stored (a line without one meets no member)
    QHash<QString, Summary> summaries;
    for (const QVariantList &r : inRange.rows()) {
        const QString card = r.value(0).toString();
        const QString day = r.value(1).toString();
        auto it = summaries.find(card);
        if (it == summaries.end()) {
            cards << card;
            it = summaries.insert(card, Summary{day, {}, 0, {}});
        }
        if (!r.value(0).isNull() && (stored.isEmpty() || stored.constLast() != card))
            stored << card;
        Summary &s = *it;
        if (day > s.day)
            s = Summary{day, {}, 0, {}};
        else if (day < s.day)
            continue;
        const QString at = shown(r.value(2));
        if (at > s.returnedAt)
            s.returnedAt = at;
        s.books += r.value(3).toLongLong();
        s.amount += Money::fromColumn(list == List::Overdue ? r.value(5) : r.value(4));
    }

    // The members of those cards, each card's first member row by its row
    // id, without reading the lines again: up to 900 cards by their keys
    // (bound values, within the 999 an older SQLite takes), more (a busy
    // period) by reading the member file whole, which costs less than
    // seeking each card.
    constexpr qsizetype kCardsByKey = 900;
    const QString memberColumns = QStringLiteral("客戶資料.卡號, 客戶資料.類別, 客戶資料.姓名, 客戶資料.性別, 客戶資料.生日, "
                                                 "客戶資料.身份證, 客戶資料.電話, 客戶資料.手機");
    QString select = QStringLiteral("SELECT ") + memberColumns
                     + (d.withPoints ? QStringLiteral(", 點數會員.點數 FROM 客戶資料 LEFT JOIN 點數會員 ON 點數會員.卡號 = 客戶資料.卡號")
                                     : QStringLiteral(" FROM 客戶資料"));
    QVariantList cardParams;
    const bool byKey = stored.size() <= kCardsByKey;
    if (byKey) {
        for (const QString &c : std::as_const(stored))
            cardParams << c;
        select += QStringLiteral(" WHERE 客戶資料.卡號 IN (")
                  + QStringList(stored.size(), QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
    }
    QList<QVariantList> memberRows;
    if (!stored.isEmpty()) {
        const Recordset members = MSSQLMod::OpenSqlRs(select + QStringLiteral(" ORDER BY 客戶資料.rid"), cardParams);
        if (!members.ok()) {  // never shown as cards without a member
            out.ok = false;
            out.error = members.error();
            return out;
        }
        memberRows = members.rows();
    }
    const QSet<QString> wanted = byKey ? QSet<QString>() : QSet<QString>(stored.cbegin(), stored.cend());
    QHash<QString, QStringList> memberOf;
    for (const QVariantList &r : std::as_const(memberRows)) {
        const QString card = r.value(0).toString();
        if (!byKey && (r.value(0).isNull() || !wanted.contains(card)))
            continue;
        if (memberOf.contains(card))
            continue;  // the first row of a card that several rows share
        QStringList m;
        for (int i = 1; i <= 7; ++i)
            m << shown(r.value(i));
        if (d.withPoints)
            m << (r.value(8).isNull() ? QString() : Money::fromColumn(r.value(8)).text());
        memberOf.insert(card, m);
    }

    const int memberColumnsShown = d.withPoints ? 8 : 7;
    for (const QString &card : cards) {
        QStringList row{card};
        if (isWalkInCard(card)) {
            row << QStringLiteral("內閱");
            while (row.size() < 1 + memberColumnsShown)
                row << kNone;
        } else if (memberOf.contains(card)) {
            row << memberOf.value(card);
        } else {
            // A card without a member row: the card alone.
            row << QStringLiteral("遺失");
            while (row.size() < 1 + memberColumnsShown)
                row << kNone;
        }
        const Summary &s = summaries[card];
        if (d.withPoints)
            row << s.day << QString::number(s.books) << s.amount.text();
        else
            row << s.returnedAt;
        out.rows << row;
    }
    return out;
}

int keyColumn(int option)
{
    static const int columns[6] = {1, 6, 5, 7, 8, 3};
    return option >= 0 && option < 6 ? columns[option] : -1;
}

Click click(List list, const QStringList &row, int option)
{
    if (list == List::Rentals || isWalkInCard(row.value(1)))
        return {};
    Click c;
    c.handOver = true;
    if (const int column = keyColumn(option); column >= 0)
        c.key = row.value(column);
    return c;
}

Lines lines(List list, const QString &card, const Range &range)
{
    const ListDef d = def(list);
    QString columns = QStringLiteral("員工, 日期, 租書時間 AS 時間, 租況, 國際書碼, 書名, 集數, 書籍類別, 排放櫃位, 動作, 租金");
    if (!d.gridColumn.isEmpty())
        columns += QStringLiteral(", ") + d.gridColumn;
    columns += QStringLiteral(", 限還日期, 限還書箱, 還書日期, rid");
    QVariantList params{card};
    params += rangeParams(range);
    Recordset rs = MSSQLMod::OpenSqlRs(
        overBoth(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM %1 WHERE 卡號 = ? AND %2 >= ? AND %2 <= ?")
                     .arg(QStringLiteral("%1"), d.dateColumn)
                 + d.extra)
            + QStringLiteral(" ORDER BY ") + d.dateColumn + QStringLiteral(" DESC, rid DESC"),
        twice(params));
    Lines out;
    out.headers = rs.fieldNames();
    if (!rs.ok()) {
        out.ok = false;
        out.error = rs.error();
        return out;
    }
    static const QStringList money{QStringLiteral("集數"), QStringLiteral("租金"), QStringLiteral("扣金")};
    QList<int> moneyAt;
    for (const QString &m : money)
        if (const int i = out.headers.indexOf(m); i >= 0)
            moneyAt << i;
    for (QVariantList r : rs.rows()) {
        for (int i : moneyAt)
            if (!r.value(i).isNull())
                r[i] = Money::fromColumn(r.value(i)).text();
        out.rows << r;
    }
    return out;
}

// ---- the rental lines of a card that is no member --------------------------------

namespace {

// The card's lines of both tables, and those of them whose book is still out.
struct CardLines {
    qint64 all = 0, out = 0;
    bool ok = false;
    QString error;
};

CardLines cardLines(const QString &card)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT COUNT(*) AS n, SUM(CASE WHEN 租況 = '已租' THEN 1 ELSE 0 END) AS o FROM (")
            + overBoth(QStringLiteral("SELECT 租況 FROM %1 WHERE 卡號 = ?")) + QStringLiteral(") t"),
        {card, card});
    CardLines c;
    c.ok = rs.ok() && !rs.isEOF();
    c.error = rs.error();
    if (c.ok) {
        c.all = rs.integer(QStringLiteral("n"));
        c.out = rs.integer(QStringLiteral("o"));
    }
    return c;
}

QString stillOut(const QString &card, qint64 books)
{
    return QStringLiteral("卡號:") + card + QStringLiteral(" 尚有 %1 本書未還(已租),此租書記錄無法刪除!!").arg(books);
}

}  // namespace

PostingResult checkDelete(const QString &card, bool mayDelete)
{
    if (!mayDelete)
        return PostingResult::refusal(QStringLiteral("您沒有〔資料庫管理〕的使用權限,無法刪除租書記錄,請洽店長在〔權限設定〕開放."));
    if (card.isEmpty())
        return PostingResult::refusal(QStringLiteral("請輸入租書記錄的卡號,才能正確刪除!!"));
    if (isWalkInCard(card))
        return PostingResult::refusal(QStringLiteral("{NOVIPCARD}是{內閱}無法刪除"));
    Recordset member = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別, 姓名 FROM 客戶資料 WHERE 卡號 = ?"), {card});
    if (!member.ok())
        return PostingResult::failure(QStringLiteral("無法查詢會員資料,未刪除任何記錄:\n") + member.error());
    if (!member.isEOF())
        return PostingResult::refusal(QStringLiteral("卡號:") + card + QStringLiteral(" 類別:") + member.text(QStringLiteral("類別"))
                                      + QStringLiteral(" 姓名:") + member.text(QStringLiteral("姓名"))
                                      + QStringLiteral("\n此租書記錄無法刪除!!"));
    const CardLines c = cardLines(card);
    if (!c.ok)
        return PostingResult::failure(QStringLiteral("無法讀取租書記錄,未刪除任何記錄:\n") + c.error);
    if (c.out > 0)
        return PostingResult::refusal(stillOut(card, c.out));
    if (c.all == 0)
        return PostingResult::refusal(QStringLiteral("卡號:{") + card + QStringLiteral("} 沒有任何租書記錄,未刪除任何記錄."));
    return PostingResult::success(QStringLiteral("確定要刪除 卡號:{") + card
                                      + QStringLiteral("} 的 %1 筆租書記錄?\n(外租內閱與歷史記錄一併刪除,無法復原)").arg(c.all),
                                  c.all);
}

PostingResult deleteCard(const QString &card)
{
    if (card.isEmpty() || isWalkInCard(card))
        return PostingResult::refusal(QStringLiteral("{NOVIPCARD}是{內閱}無法刪除"));
    const QString failed = QStringLiteral("刪除租書記錄失敗,記錄維持原狀!!\n");
    Transaction tx;
    // A member added, or a book rented, since the question was answered.
    Recordset member = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 客戶資料 WHERE 卡號 = ?"), {card});
    if (!member.ok())
        return PostingResult::failure(failed + member.error());
    if (!member.isEOF())
        return PostingResult::refusal(QStringLiteral("卡號:") + card + QStringLiteral(" 是會員卡號,此租書記錄無法刪除!!"));
    const CardLines before = cardLines(card);
    if (!before.ok)
        return PostingResult::failure(failed + before.error);
    if (before.out > 0)
        return PostingResult::refusal(stillOut(card, before.out));
    qint64 deleted = 0;
    for (const QString &table : kTables) {
        const SqlResult r = MSSQLMod::ExecSql(QStringLiteral("DELETE FROM %1 WHERE 卡號 = ?").arg(table), {card});
        if (!r)
            return PostingResult::failure(failed + r.error);
        deleted += r.rowsAffected;
    }
    // A line another station wrote between the count and the deletes.
    if (deleted != before.all)
        return PostingResult::refusal(QStringLiteral("卡號:") + card
                                      + QStringLiteral(" 的租書記錄剛被其他工作站異動,未刪除任何記錄,請重新操作!!"));
    if (!tx.commit())
        return PostingResult::failure(failed + shopDb().lastError());
    return PostingResult::success(QStringLiteral("系統已刪除 卡號:{") + card
                                      + QStringLiteral("} 租書記錄 %1 筆,請重新按{讀取記錄}即可").arg(deleted),
                                  deleted);
}

}  // namespace DayHistory
