/*
 * Looks up the closed bills of one booth and the detail lines of a single bill, and shapes them
 * for display. search turns the chosen kind of query into one SQL condition with bound values,
 * then reads the rows into bills and sums their amounts. The booth serial, date and number of a
 * bill are the key with which lines fetches its details. Database errors and a missing search
 * value come back as a PostingResult.
 */
#include "booths/BoothBillHistory.h"

#include "booths/BoothBill.h"
#include "core/Clock.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"

namespace BoothBillHistory {

namespace {
// A null column is tested first and reads as empty text.
QString textOf(const Recordset &rs, const QString &column) { return rs.isNull(column) ? QString() : rs.text(column); }
QString dayText(const Recordset &rs)
{
    // A stored date that can be read is rewritten in the common form; one that cannot is shown as
    // stored, so the row is not lost.
    const QDate d = StoredDate::day(rs.value(QStringLiteral("日期")));
    return d.isValid() ? Clock::dateText(d) : textOf(rs, QStringLiteral("日期"));
}
}  // namespace

const QStringList &fields()
{
    // Search::field is an index into this list, and the entries are also column names placed in
    // the SQL. Reordering them changes what a given index searches.
    static const QStringList f{QStringLiteral("卡號"), QStringLiteral("姓名"), QStringLiteral("電話"), QStringLiteral("手機"),
                               QStringLiteral("身份證")};
    return f;
}

QString noValueMessage() { return QStringLiteral("指定查詢,必須輸入值!"); }

const QStringList &headers()
{
    // The order must match that of cells, which fills the columns by position.
    static const QStringList h{QStringLiteral("員工"), QStringLiteral("日期"), QStringLiteral("編號"), QStringLiteral("金額"),
                               QStringLiteral("開始"), QStringLiteral("包時"), QStringLiteral("結束"), QStringLiteral("人數"),
                               QStringLiteral("卡號"), QStringLiteral("姓名"), QStringLiteral("方式"), QStringLiteral("備註")};
    return h;
}

QStringList cells(const Bill &b)
{
    return {b.staff, b.date, QString::number(b.number), QString::number(b.amount), b.start, b.deadline, b.end,
            QString::number(b.people), b.card, b.name, b.mode, b.note};
}

QString totalText(qint64 count, qint64 total)
{
    return QStringLiteral("合計 消費筆數：") + QString::number(count) + QStringLiteral("筆,金額：") + QString::number(total)
        + QStringLiteral("元");
}

Found search(qint64 serial, const Search &s)
{
    Found out;
    QString where;
    // The serial comes first because its placeholder stands before the condition in the statement;
    // the values of the condition follow.
    QVariantList params{serial};
    switch (s.kind) {
    case Search::Day:
        where = QStringLiteral("b.日期 = ?");
        params << Clock::dateText(s.day);
        break;
    case Search::Period:
        where = QStringLiteral("b.日期 >= ? AND b.日期 <= ?");
        // Both ends count, so equal dates give a single day and a start after the end finds
        // nothing.
        params << Clock::dateText(s.from) << Clock::dateText(s.to);
        break;
    case Search::Given: {
        // Refused before the database is asked, so a blank value never runs as a search.
        if (s.value.trimmed().isEmpty()) {
            out.result = PostingResult::refusal(noValueMessage());
            return out;
        }
        // A column name cannot be a bound parameter, so it is taken from the fixed list; an index
        // outside it falls back to the first field, the card.
        const QString field = fields().value(s.field, fields().first());
        // A bill without a card belongs to no customer.
        if (field == QStringLiteral("卡號"))
            where = QStringLiteral("b.卡號 = ?");
        else
            where = QStringLiteral("b.卡號 <> '' AND EXISTS (SELECT 1 FROM 客戶資料 c WHERE c.卡號 = b.卡號 AND c.%1 = ?)")
                        .arg(field);
        params << s.value;
        break;
    }
    }
    // The member's name by a subquery: a card two member rows share lists its bill once.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT b.員工, b.日期, b.編號, b.金額, b.開始, b.包時, b.結束, b.人數, b.卡號, "
                       "(SELECT MIN(c.姓名) FROM 客戶資料 c WHERE c.卡號 = b.卡號) AS 姓名, b.方式, b.備註 "
                       "FROM 包廂消費記錄 b WHERE b.序號 = ? AND %1 ORDER BY b.日期 DESC, b.編號 DESC")
            .arg(where),
        params);
    if (!rs.ok()) {
        out.result = PostingResult::failure(rs.error());
        return out;
    }
    for (; !rs.isEOF(); rs.MoveNext()) {
        Bill b;
        b.staff = textOf(rs, QStringLiteral("員工"));
        b.date = dayText(rs);
        b.number = rs.integer(QStringLiteral("編號"));
        b.amount = rs.integer(QStringLiteral("金額"));
        b.start = textOf(rs, QStringLiteral("開始"));
        b.deadline = textOf(rs, QStringLiteral("包時"));
        b.end = textOf(rs, QStringLiteral("結束"));
        b.people = rs.integer(QStringLiteral("人數"));
        b.card = textOf(rs, QStringLiteral("卡號"));
        b.name = textOf(rs, QStringLiteral("姓名"));
        b.mode = BoothBill::modeName(textOf(rs, QStringLiteral("方式")));
        b.note = textOf(rs, QStringLiteral("備註"));
        // Summed while reading, so the total covers exactly the bills listed.
        out.total += b.amount;
        out.bills << b;
    }
    out.result = PostingResult::success({}, out.bills.size());
    return out;
}

QList<Line> lines(qint64 serial, const QString &date, qint64 number, PostingResult *result)
{
    QList<Line> out;
    // rid settles the order of lines that share the same 水號.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期, 項目, 金額 FROM 包廂消費明細記錄 "
                                                      "WHERE 序號 = ? AND 日期 = ? AND 編號 = ? ORDER BY 水號, rid"),
                                       {serial, date, number});
    // The result pointer is optional; a caller that passes none cannot tell a failed query from a
    // bill without lines.
    if (result)
        *result = rs.ok() ? PostingResult::success() : PostingResult::failure(rs.error());
    for (; !rs.isEOF(); rs.MoveNext())
        out << Line{dayText(rs), textOf(rs, QStringLiteral("項目")), rs.integer(QStringLiteral("金額"))};
    return out;
}

}  // namespace BoothBillHistory
