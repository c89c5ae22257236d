/*
 * Turns a member's card and a list kind into display-ready rows, and turns one chosen rental line
 * into a renewal proposal. load() and search() pick the condition and order for a kind, then pass
 * them to rentalList(), which reads the two rental tables as one result, or to plainList(), which
 * runs a finished statement. Rows and line references are appended together, so the same index
 * serves both; the reference of a rental row is what propose() later uses to read that line again.
 * A failed query comes back as text in the error field of the result.
 */
#include "desk/MemberBookLists.h"

#include "db/QueryFacade.h"

#include <algorithm>

namespace MemberBookLists {

namespace {

const QString kLive = QStringLiteral("外租內閱");
const QString kHistory = QStringLiteral("外租內閱歷史");

// Columns of the rental lists, in grid order, as select expressions.
QStringList rentalColumns(int kind, bool searchColumns)
{
    // Every column that load() or search() sorts by (日期, 限還日期, 集數) sits in this common part,
    // because the ORDER BY of a UNION works on the result's columns. Removing one of them here
    // breaks the lists sorted by it.
    QStringList c{QStringLiteral("日期"), QStringLiteral("租書時間 AS 時間"), QStringLiteral("餘點"),
                  QStringLiteral("扣金"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("書籍類別"),
                  QStringLiteral("排放櫃位"), QStringLiteral("新書"), QStringLiteral("租金"), QStringLiteral("限還日期")};
    // The twelfth column depends on the kind: the return time for returned books, the return date
    // for overdue ones, the box due date for the rest.
    c << (kind == Returned ? QStringLiteral("還書時間")
          : kind == Overdue ? QStringLiteral("還書日期")
                            : QStringLiteral("限還書箱"));
    c << QStringLiteral("國際書碼");
    // Search results stop here with 13 columns; the full lists go on with remarks, rebate and card
    // details.
    if (searchColumns)
        return c;
    c << QStringLiteral("備註") << QStringLiteral("方案備註")
      << QStringLiteral("CASE WHEN 休息日 = 1 THEN '是' ELSE '' END AS 延還");
    if (kind == Rebates)
        c << QStringLiteral("還書日期") << QStringLiteral("租況");
    c << QStringLiteral("回饋金") << QStringLiteral("生效日期") << QStringLiteral("回饋") << QStringLiteral("副卡號");
    if (kind != Overdue)
        c << QStringLiteral("折數");
    return c;
}

// Takes the alias after the last " AS ", so "租書時間 AS 時間" gives 時間 and the CASE expression gives
// 延還; a plain column name is its own header. The 4 is the length of " AS ".
QString headerOf(const QString &expr)
{
    const int as = expr.lastIndexOf(QLatin1String(" AS "));
    return as < 0 ? expr : expr.mid(as + 4);
}

// Matches on the header as shown, after any alias, so an amount column that is added or renamed
// must be entered here to be formatted through Money.
bool isAmount(const QString &header)
{
    static const QStringList amounts{QStringLiteral("餘點"), QStringLiteral("扣金"),   QStringLiteral("集數"),
                                     QStringLiteral("租金"), QStringLiteral("回饋金"), QStringLiteral("原租金"),
                                     QStringLiteral("折扣金"), QStringLiteral("實際租金"), QStringLiteral("累計折扣金")};
    return amounts.contains(header);
}

QString cellText(const QString &header, const QVariant &v)
{
    // NULL is settled first and leaves an empty cell, whatever kind of column it is.
    if (v.isNull())
        return QString();
    if (isAmount(header))
        return Money::fromColumn(v).text();
    if (header == QStringLiteral("新書"))
        return newBookMark(v.toString());
    return v.toString();
}

// Both rental tables under one condition, history first; each row keeps
// where it lives so an action addresses exactly that line.
List rentalList(int kind, const QStringList &columns, const QString &condition, const QVariantList &params,
                const QString &order)
{
    List out;
    out.caption = caption(kind);
    for (const QString &c : columns)
        out.headers << headerOf(c);
    const QString cols = columns.join(QStringLiteral(", "));
    // The row id and the live flag come after the visible columns and get no header. UNION ALL
    // keeps lines that look alike in both tables as separate rows, each with its own id.
    const QString sql = QStringLiteral("SELECT %1, rid AS line_rid, 0 AS line_live FROM 外租內閱歷史 WHERE %2 "
                                       "UNION ALL SELECT %1, rid AS line_rid, 1 AS line_live FROM 外租內閱 WHERE %2 "
                                       "ORDER BY %3")
                            .arg(cols, condition, order);
    // The condition stands in both halves of the union, so its values are bound twice: the overdue
    // list binds card, day, card, day.
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params + params);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    // The header count is also the position of the first hidden column: with 13 headers, value(13)
    // is the row id and value(14) the live flag.
    const int n = int(out.headers.size());
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < n; ++i)
            row << cellText(out.headers.at(i), rs.value(i));
        out.rows << row;
        out.lines << LineRef{rs.value(n + 1).toLongLong() == 1 ? kLive : kHistory, rs.value(n).toLongLong()};
    }
    return out;
}

List plainList(int kind, const QString &sql, const QVariantList &params)
{
    List out;
    out.caption = caption(kind);
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        out.error = rs.error();
        return out;
    }
    // Headers come from the result itself, so the names or aliases in the statement decide which
    // cells cellText() formats as amounts.
    out.headers = rs.fieldNames();
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < out.headers.size(); ++i)
            row << cellText(out.headers.at(i), rs.value(i));
        out.rows << row;
        // An invalid reference holds the place, keeping lines as long as rows; propose() turns it
        // down as no rental line.
        out.lines << LineRef{};
    }
    return out;
}

// Used by both load() and search(), which is why a search of the reservations gives the same rows
// as the list itself.
const QString kReservations = QStringLiteral(
    "SELECT 預約日期, 書籍類別, 書名, 集數, 預約期限, 借書日期, 國際書碼 FROM 書籍預約 WHERE 卡號 = ? ORDER BY rid");

}  // namespace

QString caption(int kind)
{
    // Indexed by Kind, so the order must follow the enum; a number outside 0 to 5 gives an empty
    // caption.
    static const char *captions[] = {"已租書籍", "已還書籍", "逾期書籍", "預約書籍", "總回饋記錄", "滿額折扣記錄"};
    return kind >= 0 && kind < 6 ? QString::fromUtf8(captions[kind]) : QString();
}

List load(int kind, const QString &card, const QDate &today)
{
    const QString day = today.toString(Qt::ISODate);
    switch (kind) {
    case Rented:
        return rentalList(kind, rentalColumns(kind, false), QStringLiteral("卡號 = ? AND 租況 = '已租'"), {card},
                          QStringLiteral("日期 DESC"));
    case Returned:
        return rentalList(kind, rentalColumns(kind, false), QStringLiteral("卡號 = ? AND 租況 = '已還'"), {card},
                          QStringLiteral("日期 DESC"));
    case Overdue:
        // The comparison takes in today, so a book due today is already listed here, while
        // proposeFrom() counts a line as overdue only from the following day.
        return rentalList(kind, rentalColumns(kind, false),
                          QStringLiteral("卡號 = ? AND 租況 = '已租' AND 限還日期 <= ?"), {card, day},
                          QStringLiteral("限還日期 ASC"));
    case Reserved: return plainList(kind, kReservations, {card});
    case Rebates:
        return rentalList(kind, rentalColumns(kind, false), QStringLiteral("卡號 = ? AND 回饋金 > 0"), {card},
                          QStringLiteral("日期 DESC"));
    case Discounts:
        // The subquery repeats the card's overall discount sum on every row, and the card is bound
        // once for it and once for the outer condition.
        return plainList(kind,
                         QStringLiteral("SELECT 員工, 日期, 卡號, 原租金, 折扣金, 實際租金, "
                                        "(SELECT SUM(s.折扣金) FROM 滿額折扣記錄 s WHERE s.卡號 = ?) AS 累計折扣金 "
                                        "FROM 滿額折扣記錄 WHERE 卡號 = ? ORDER BY rid"),
                         {card, card});
    default: return {};
    }
}

bool searchable(int kind)
{
    // A range test that relies on the enum keeping Rented to Reserved next to each other.
    return kind >= Rented && kind <= Reserved;
}

QString searchText(const QString &typed)
{
    QString s = typed;
    s.remove(QLatin1Char('\''));
    // Trimming only decides whether the text is blank; otherwise the outer spaces stay, so " ab' "
    // is searched as " ab ".
    return s.trimmed().isEmpty() ? QString() : s;
}

List search(int kind, const QString &card, const QString &text, const QDate &today)
{
    const QString begins = text + QLatin1Char('%');
    switch (kind) {
    case Rented:
        return rentalList(kind, rentalColumns(kind, true),
                          QStringLiteral("卡號 = ? AND 租況 = '已租' AND (書名 LIKE ? OR 國際書碼 LIKE ?)"),
                          {card, begins, begins}, QStringLiteral("集數 ASC"));
    case Returned:
        // The code is compared with the text as typed, without the added %, so a beginning of a
        // code that finds a rented book does not find a returned one.
        return rentalList(kind, rentalColumns(kind, true),
                          QStringLiteral("卡號 = ? AND 租況 = '已還' AND (書名 LIKE ? OR 國際書碼 LIKE ?)"),
                          {card, begins, text}, QStringLiteral("集數 ASC"));
    case Overdue:
        return rentalList(kind, rentalColumns(kind, true),
                          QStringLiteral("卡號 = ? AND 租況 = '已租' AND 限還日期 <= ? AND (書名 LIKE ? OR 國際書碼 LIKE ?)"),
                          {card, today.toString(Qt::ISODate), begins, begins}, QStringLiteral("集數 ASC"));
    case Reserved: return plainList(kind, kReservations, {card});
    default: return {};
    }
}

QString newBookMark(const QString &stored)
{
    if (stored == QStringLiteral("0"))
        return QStringLiteral("舊");
    if (stored == QStringLiteral("1"))
        return QStringLiteral("新");
    if (stored == QStringLiteral("2"))
        return QStringLiteral("次");
    return stored;
}

Money overdueFee(qint64 days, Money feePerDay, qint64 capDays)
{
    // With 10 days at 5 a day, a cap of 7 charges 35 and a cap of 0 charges 50. Negative days are
    // raised to 0 on the next line, and a negative daily fee has its sign turned.
    const qint64 charged = capDays > 0 ? std::min(days, capDays) : days;
    const Money fee = feePerDay * std::max<qint64>(charged, 0);
    return fee < Money() ? -fee : fee;
}

Proposal proposeFrom(const QDate &rented, const QDate &due, const QDate &box, qint64 recordedDue, qint64 recordedBox,
                     Money rent, Money feePerDay, qint64 capDays, const QDate &today)
{
    Proposal p;
    if (!rented.isValid() || !due.isValid()) {
        p.error = QStringLiteral("此筆租書記錄的日期無法讀取");
        return p;
    }
    p.ok = true;
    p.rent = rent;
    p.shown.due = due;
    // The recorded due days decide for both counts: once they are used, a missing box count
    // becomes 0 and is not worked out from the dates.
    if (recordedDue > 0) {
        p.dueDays = recordedDue;
        p.boxDays = std::max<qint64>(recordedBox, 0);
    } else {
        p.dueDays = rented.daysTo(due);
        p.boxDays = box.isValid() ? rented.daysTo(box) : 0;
    }
    // Rented on the 1st and due on the 8th with nothing recorded gives 7 days. Renewed on the 5th,
    // the new due date is the 15th, counted from the old one; renewed on the 10th, it is the 17th,
    // with a fee for 2 days.
    p.overdue = today > due;
    if (p.overdue) {
        // A renewal of an overdue book counts from today, and pays the days it is late.
        p.newDue = today.addDays(p.dueDays);
        p.newBox = today.addDays(p.boxDays);
        p.fee = overdueFee(due.daysTo(today), feePerDay, capDays);
    } else {
        p.newDue = due.addDays(p.dueDays);
        // Without a readable box date there is nothing to extend, so the new one stays a null
        // date.
        p.newBox = box.isValid() ? box.addDays(p.boxDays) : QDate();
    }
    return p;
}

Proposal propose(const LineRef &line, const QDate &today)
{
    Proposal p;
    if (!line.isValid()) {
        p.error = QStringLiteral("未選取租書記錄");
        return p;
    }
    // A table name cannot be bound as a parameter, so one of the two constants goes into the
    // statement rather than the text held in the line; only the row id is bound.
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 日期, 限還日期, 限還書箱, 限還, 限箱, 租金, 逾期金, 逾期停止, "
                                                      "租書時間, 備註 FROM %1 WHERE rid = ?")
                                           .arg(line.table == kLive ? kLive : kHistory),
                                       {line.rid});
    if (!rs.ok()) {
        p.error = rs.error();
        return p;
    }
    // The line was listed earlier and may have gone since, which is reported apart from a failed
    // query.
    if (rs.isEOF()) {
        p.error = QStringLiteral("此筆租書記錄已不存在");
        return p;
    }
    // This replaces the whole proposal, so the time and remark as read have to be filled in after
    // it.
    p = proposeFrom(rs.date(QStringLiteral("日期")), rs.date(QStringLiteral("限還日期")),
                    rs.date(QStringLiteral("限還書箱")), rs.integer(QStringLiteral("限還")),
                    rs.integer(QStringLiteral("限箱")), rs.money(QStringLiteral("租金")),
                    rs.money(QStringLiteral("逾期金")), rs.integer(QStringLiteral("逾期停止")), today);
    p.shown.time = rs.text(QStringLiteral("租書時間"));
    p.shown.remark = rs.text(QStringLiteral("備註"));
    return p;
}

}  // namespace MemberBookLists
