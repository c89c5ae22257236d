/*
 * Reads a member's record, and the history behind it, into plain texts that a window can show. The
 * member is found first, by a key or by card; each tab loader then takes a Scope, which names one
 * card or every member and may ask for a page. The loaders build their SQL from shared helpers
 * that append the bound values while they write the text, so values and placeholders must stay in
 * the same order. A list is read page by page, but its totals come from a second query without the
 * page, so they cover the whole scope. Errors are left in the returned struct, and the caller has
 * to look there.
 */
#include "history/MemberHistory.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "core/WalkInCard.h"
#include "counter/MemberSignIn.h"
#include "db/PlanHints.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"
#include "history/HistoryText.h"

namespace MemberHistory {

namespace {

const QString kLines = QStringLiteral("外租內閱");
// The order matters: the selects, and the values bound to them, are laid down table by table in
// this order.
const QStringList kRentalTables{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};

QStringList words(const char *text)
{
    return QString::fromUtf8(text).split(QLatin1Char(' '));
}

// The page of a query over every member; one row more tells whether more wait.
QString page(const Scope &s)
{
    // A negative limit means no paging. Limit 50 at offset 100 gives LIMIT 51 OFFSET 100;
    // readRows() shows 50 of these rows, and the 51st merely proves that more wait.
    if (s.limit < 0)
        return {};
    return QStringLiteral(" LIMIT %1 OFFSET %2").arg(s.limit + 1).arg(s.offset);
}

// A select over both rental tables, the history's first; a card's rows only
// when the scope has one.
QString rentals(const QString &select, const QString &where, const Scope &s, QVariantList *params,
                const QVariantList &whereParams = {})
{
    // Each table's select appends its own values: the card first, then whereParams. For one card
    // and a day the list becomes card, day, card, day. A placeholder inside the select text would
    // come before the card and shift every value, so select must not hold one.
    QStringList parts;
    for (const QString &table : kRentalTables) {
        QString w = where;
        if (!s.all()) {
            const CardMatch card = cardMatch(QStringLiteral("卡號"), *s.card);
            w = card.sql + QStringLiteral(" AND ") + w;
            *params << card.value;
        }
        parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(select, table, w);
        *params << whereParams;
    }
    return parts.join(QStringLiteral(" UNION ALL "));
}

// Returns the clause with its leading blank, or nothing for every member, so it can be put
// straight behind a table name. A caller may use the text and params again for its totals query,
// as both describe the same rows.
QString cardWhere(const Scope &s, QVariantList *params, const QString &column = QStringLiteral("卡號"))
{
    if (s.all())
        return {};
    const CardMatch card = cardMatch(column, *s.card);
    *params << card.value;
    return QStringLiteral(" WHERE ") + card.sql;
}

// An empty card stops some loaders before they read: the tab keeps what the
// window shows (everything, or its totals while its list is emptied).
bool stoppedByEmptyCard(const Scope &s, Tab::Keep keep, Tab *tab)
{
    // all() is asked first because s.card is read only when the scope has a card.
    if (s.all() || !s.card->isEmpty())
        return false;
    tab->keep = keep;
    return true;
}

QString number(qint64 n)
{
    return QString::number(n);
}

// The rows of a query as the texts of their columns (typed by the table);
// the page's extra row is dropped and remembered.
void readRows(Recordset &rs, const QString &table, const Scope &s, Tab *tab, bool numbered)
{
    if (!rs.ok()) {
        tab->error = rs.error();
        return;
    }
    // Counting starts at the offset so that the row numbers run on from page to page: at offset 50
    // the first row is number 51.
    qint64 n = s.offset;
    for (; !rs.isEOF(); rs.MoveNext()) {
        // With limit 50 the test first holds on the 51st row, when n is 50 past the offset. That
        // row is left out and sets more.
        if (s.limit >= 0 && n - s.offset >= s.limit) {
            tab->more = true;
            break;
        }
        QStringList row;
        if (numbered)
            row << number(++n);
        else
            ++n;
        // Each column's type is looked up by the name the query returns. A column renamed with AS
        // is looked up under its new name, and shows as plain text when the schema does not have
        // that name; returned() formats such a column again.
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << HistoryText::cell(table, rs.fieldName(i), rs.value(i));
        tab->rows << row;
    }
}

// The one row of an aggregate query.
QVariantList aggregate(const QString &sql, const QVariantList &params, QString *error)
{
    // After a failure the list is empty. Callers read it with value(i), which gives an invalid
    // QVariant past the end, so a count becomes 0 instead of an access out of range. The error is
    // written only on failure, so an earlier one from the list query survives a good total.
    Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        *error = rs.error();
        return {};
    }
    QVariantList out;
    if (!rs.isEOF())
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.value(i);
    return out;
}

QString moneyText(const QVariant &hundredths)
{
    return Money::fromColumn(hundredths).text();
}

// The table name chooses the columns: 購點記錄 has its own set, and any other name gets the month set.
// The names serve as headers and as the select list alike, so the two cannot drift apart.
Tab purchases(const char *table, const Scope &s)
{
    Tab tab;
    if (stoppedByEmptyCard(s, Tab::Everything, &tab))
        return tab;
    const QString name = QString::fromUtf8(table);
    const QString columns = name == QStringLiteral("購點記錄")
                                ? QStringLiteral("員工, 卡號, 日期, 購買金額, 配發點數, 原點數, 新點數, 原折數, 新折數, 時間")
                                : QStringLiteral("員工, 卡號, 日期, 購買金額, 配發月數, 原期限, 原書數, 新期限, 新書數");
    tab.headers = columns.split(QStringLiteral(", "));
    QVariantList params;
    const QString where = cardWhere(s, &params);
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY 日期 DESC, 卡號 ASC, rid").arg(columns, name, where) + page(s), params);
    readRows(rs, name, s, &tab, false);
    // The same where and params as the list but no page, so the sum takes in the rows of all
    // pages. It is shown as a whole number, not through moneyText().
    const QVariantList sum =
        aggregate(QStringLiteral("SELECT SUM(購買金額) FROM %1%2").arg(name, where), params, &tab.error);
    tab.totals << number(sum.value(0).toLongLong());
    return tab;
}

// Cuts a date-time text to its yyyy-MM-dd part; a text of ten characters or fewer comes back
// unchanged.
QString dayPart(const QString &text)
{
    return text.left(10);
}

}  // namespace

// ---- modes ------------------------------------------------------------------

ModeSwitch modeSwitch(int option)
{
    // In each case the two lists share out the indexes 0 to 6 without overlap, so an index added
    // to one must leave the other. An option that is not named here gets the full first list and
    // an empty second one.
    switch (option) {
    case WalkInOption: return {2, {2, 3, 4, 5}, {0, 1, 6}};
    case CombinedOption: return {1, {1, 2, 3, 4, 5, 6}, {0}};
    default: return {0, {0, 1, 2, 3, 4, 5, 6}, {}};
    }
}

// ---- the member -------------------------------------------------------------

QStringList keyFields() { return MemberLookup::keyFields(); }

namespace {

// The column name goes into the SQL as text, so it must be a fixed name from the code; only the
// value is bound. No row leaves both member and error unset, which is how a caller tells "not
// found" from a failed read. When several rows match, the first is taken.
Found memberWhere(const QString &column, const QString &value)
{
    Found found;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT * FROM 客戶資料 WHERE %1 = ?").arg(column), {value});
    if (!rs.ok()) {
        found.error = rs.error();
        return found;
    }
    if (rs.isEOF())
        return found;
    const QString t = QStringLiteral("客戶資料");
    auto text = [&](const char *c) {
        return HistoryText::cell(t, QString::fromUtf8(c), rs.value(QString::fromUtf8(c)));
    };
    Member m;
    m.card = rs.text(QStringLiteral("卡號"));
    m.memberClass = rs.text(QStringLiteral("類別"));
    // The place in this list is the index of the box: 姓名 stands sixth and fills boxes[5]. The two
    // nullptr entries hold places 3 and 4, which are filled separately below, so removing them
    // would move every later field into the wrong box.
    const QList<const char *> columns{"日期", "類別", "卡號", nullptr, nullptr, "姓名", "性別", "生日",
                                      "身份證", "電話", "手機", "信箱", "地址", "備註", "租權", "限本"};
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i))
            m.boxes[size_t(i)] = text(columns.at(i));
    // Only a stored 1 gives Y; null and any other number give N.
    m.boxes[3] = rs.integer(QStringLiteral("保密")) == 1 && !rs.isNull(QStringLiteral("保密")) ? QStringLiteral("Y")
                                                                                              : QStringLiteral("N");
    // The pass code itself is never shown: a placeholder when there is one.
    m.boxes[4] = rs.text(QStringLiteral("密碼")).isEmpty() ? QString() : MemberSignIn::kPassCodePlaceholder;
    // The indexes are fixed slots of the stats array, not a running order, so lines may be moved
    // here but not renumbered.
    m.stats[17] = QStringLiteral("租書次數：") + text("租書次數");
    m.stats[18] = QStringLiteral("消費金額：") + text("消費金額");
    m.stats[20] = QStringLiteral("租書狀況：") + text("租況");
    m.stats[21] = QStringLiteral("租欠金額：") + text("租欠金額");
    m.stats[22] = QStringLiteral("逾期次數：") + text("逾期次數");
    m.stats[19] = QStringLiteral("抵押物品：") + text("抵押");
    m.stats[1] = QStringLiteral("抵押金額：") + text("押金");
    m.stats[2] = QStringLiteral("租書折數：") + text("折扣") + QStringLiteral("％");
    // A points member's balance is kept in a table of its own. A card without a row there is
    // reported as lost in the text, while a failed read also sets found.error; the member is
    // returned in both cases.
    if (m.memberClass == QStringLiteral("點數")) {
        Recordset points = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 點數 FROM 點數會員 WHERE 卡號 = ?"), {m.card});
        m.stats[23] = points.isEOF() ? QStringLiteral("會員狀態：遺失,不存在!")
                                     : QStringLiteral("會員狀態：") + points.money(QStringLiteral("點數")).text()
                                           + QStringLiteral("點");
        if (!points.ok())
            found.error = points.error();
    } else {
        m.stats[23] = QStringLiteral("會員狀態：一般");
    }
    found.member = m;
    return found;
}

}  // namespace

// There are four outcomes: an error, several candidates for the operator to choose from, nothing
// at all, or the one member in full. With several candidates no member is filled in; the chosen
// card then goes through findByCard().
Found findByKey(int keyField, const QString &value)
{
    const MemberLookup::Matches matches = MemberLookup::find(keyField, value);
    Found found;
    if (!matches.result) {
        found.error = matches.result.message;
        return found;
    }
    if (matches.members.size() > 1) {
        found.candidates = matches.members;
        return found;
    }
    if (matches.members.isEmpty())
        return found;
    // The lookup serves to identify the card. The full record is read again by that card, so a
    // search by any key and a direct pick fill the member in the same way.
    return findByCard(matches.members.first().card);
}

Found findByCard(const QString &card)
{
    return memberWhere(QStringLiteral("卡號"), card);
}

// Names the key by its position in keyFields(); an index outside that list gives an empty name,
// not an access out of range.
QString notFoundText(int keyField, const QString &value)
{
    return QStringLiteral("在〔客戶資料〕中 [無") + keyFields().value(keyField) + QStringLiteral("：") + value
           + QStringLiteral("〕");
}

QString pickedNotFoundText(const QString &card)
{
    return QStringLiteral("系統未找到〔客戶卡號：") + card + QStringLiteral("〕詳細資料.");
}

// Writes one numbered line per suspension, the newest first, each closed by CR LF. The error is
// written only when the read fails and is otherwise left as it was, so the caller should pass in
// an empty one.
QString suspensionsText(const QString &card, QString *error)
{
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 限還日期, 備註, 停租日期 FROM 停租記錄 WHERE 卡號 = ? ORDER BY 停租日期 DESC, rid DESC"), {card});
    if (!rs.ok() && error)
        *error = rs.error();
    if (rs.isEOF())
        return QStringLiteral("無停租記錄");
    QString text;
    const QString t = QStringLiteral("停租記錄");
    // Columns 0 and 2 are read by position: the due date and the suspension date in the select
    // above. Changing the order of that select means changing these numbers too.
    for (int n = 1; !rs.isEOF(); rs.MoveNext(), ++n)
        text += number(n) + QStringLiteral(".限:") + HistoryText::cell(t, QStringLiteral("限還日期"), rs.value(0))
                + QStringLiteral(" - ") + rs.text(QStringLiteral("備註")) + QStringLiteral(" 停:")
                + HistoryText::cell(t, QStringLiteral("停租日期"), rs.value(2)) + QStringLiteral("\r\n");
    return text;
}

// Takes two reads: the members row by row, then the head count of each class. If both fail, the
// error of the second replaces that of the first.
MemberGrid memberGrid()
{
    MemberGrid g;
    g.headers = words("類別 卡號 姓名 性別 租況");
    Recordset rs =
        MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別, 卡號, 姓名, 性別, 租況 FROM 客戶資料 ORDER BY 類別 ASC, 卡號 ASC, rid"));
    if (!rs.ok())
        g.error = rs.error();
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList row;
        // The 5 matches both the captions and the selected columns, which must stay in the same
        // order.
        for (int i = 0; i < 5; ++i)
            row << rs.value(i).toString();
        g.rows << row;
    }
    Recordset counts = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別, COUNT(*) AS 人數 FROM 客戶資料 GROUP BY 類別"));
    if (!counts.ok())
        g.error = counts.error();
    // Without any group the label stays empty, rather than showing a total of 0.
    if (counts.isEOF())
        return g;
    qint64 total = 0;
    // The total is added up from the groups: classes of 3 and 5 members end in 共：8人.
    for (; !counts.isEOF(); counts.MoveNext()) {
        const qint64 n = counts.integer(QStringLiteral("人數"));
        g.countsLabel += counts.text(QStringLiteral("類別")) + QStringLiteral("：") + number(n) + QStringLiteral("人　");
        total += n;
    }
    g.countsLabel += QStringLiteral(" 共：") + number(total) + QStringLiteral("人");
    return g;
}

// ---- the record tabs --------------------------------------------------------

Tab pointsPurchases(const Scope &s)
{
    return purchases("購點記錄", s);
}

Tab monthPurchases(const Scope &s)
{
    return purchases("購包記錄", s);
}

namespace {

// The list columns of the rental tabs: a member's, or every member's with
// 卡號 and 類別 after the number.
struct ListColumns {
    QStringList headers;
    // Runs parallel to headers: one width for each caption.
    QList<int> widths;
};
// The tail holds the captions that follow the number and, for every member, the card and class. A
// loader's select has to put 卡號 and 會員類別 first in that same case, or the values slide under the
// wrong captions.
ListColumns listColumns(const Scope &s, const QList<QPair<const char *, int>> &tail)
{
    ListColumns c{{QStringLiteral("編號")}, {600}};
    if (s.all()) {
        c.headers << QStringLiteral("卡號") << QStringLiteral("類別");
        c.widths << 1000 << 600;
    }
    for (const auto &[caption, width] : tail) {
        c.headers << QString::fromUtf8(caption);
        c.widths << width;
    }
    return c;
}

// This order is applied to the whole union, where only columns of the select's output can be
// named. It is therefore added just for every member, whose select includes 卡號 and 會員類別.
const QString kRentalOrder = QStringLiteral(" ORDER BY 卡號, 會員類別, 書名");

}  // namespace

// Lists the books still out and not yet late. A book due today belongs here, since overdue()
// starts with the day before; a line without a due date satisfies neither comparison and appears
// in neither tab.
Tab onLoan(const Scope &s, const QDate &today)
{
    Tab tab;
    const ListColumns c = listColumns(
        s, {{"中文書名", 2500}, {"書籍類別", 1000}, {"集數", 600}, {"動作", 600}, {"租金", 600}, {"租借日期", 1100}, {"限還日期", 1100}});
    tab.headers = c.headers;
    tab.widths = c.widths;
    // The key is the column index. The due date is the last column in both layouts, so it is found
    // from the end. The headers and colours are set before the empty-card stop, so the emptied
    // list still has them.
    tab.colours[int(c.headers.size()) - 1] = 0x0000ffu;
    if (stoppedByEmptyCard(s, Tab::Totals, &tab))
        return tab;
    const QString where = QStringLiteral("租況 = '已租' AND 限還日期 >= ?");
    const QVariantList day{Clock::dateText(today)};
    const QString pick = QStringLiteral("%1書名, 書籍類別, 集數, 動作, 租金, 日期, 限還日期")
                             .arg(s.all() ? QStringLiteral("卡號, 會員類別, ") : QString());
    QVariantList params;
    Recordset rs = MSSQLMod::OpenSqlRs(
        rentals(pick, where, s, &params, day) + (s.all() ? kRentalOrder : QString()) + page(s), params);
    readRows(rs, kLines, s, &tab, true);
    // The rental date is second from the end with or without the card and class columns. Its time
    // of day is cut off here.
    for (QStringList &row : tab.rows)
        row[row.size() - 2] = dayPart(row.at(row.size() - 2));
    QVariantList sumParams;
    // Rent of points members is paid in points, so it is summed apart from money. Each line goes
    // by the class stored on it; a line without a class falls to ELSE in the first sum and counts
    // as money.
    const QVariantList sum = aggregate(
        QStringLiteral("SELECT COUNT(*), SUM(CASE WHEN 會員類別 = '點數' THEN 0 ELSE 租金 END), "
                       "SUM(CASE WHEN 會員類別 = '點數' THEN 租金 ELSE 0 END) FROM (")
            + rentals(QStringLiteral("會員類別, 租金"), where, s, &sumParams, day) + QStringLiteral(") lines"),
        sumParams, &tab.error);
    tab.totals << number(sum.value(0).toLongLong()) << moneyText(sum.value(1)) << moneyText(sum.value(2));
    return tab;
}

// Due on the 1st and read on the 4th gives 3 days. A missing due date gives 0, so it brings no
// fee; a due date after today would give a negative number, which the where clause in overdue()
// keeps out.
qint64 overdueDays(const QDate &due, const QDate &today)
{
    return due.isValid() ? due.daysTo(today) : 0;
}

// The fee is not stored: it is worked out as the daily charge times the days late. For that reason
// the rows are built here instead of in readRows(), with the same numbering and the same test for
// a further page.
Tab overdue(const Scope &s, const QDate &today)
{
    Tab tab;
    const ListColumns c =
        s.all() ? listColumns(s, {{"中文書名", 2500}, {"書籍類別", 1000}, {"集數", 600}, {"動作", 600}, {"租金", 600},
                                  {"逾期金", 1100}, {"限還日期", 1100}})
                : listColumns(s, {{"中文書名", 2500}, {"書籍類別", 1000}, {"集數", 600}, {"動作", 600}, {"租金", 600},
                                  {"逾期金", 1100}, {"限還日期", 1100}, {"租書日期", 1100}});
    tab.headers = c.headers;
    tab.widths = c.widths;
    // The position is looked up by caption because it depends on the scope: 6 for one card, 8 for
    // every member, after the card and class columns. The due date must stay directly behind the
    // fee, as the next colour relies on it.
    const int feeColumn = int(c.headers.indexOf(QStringLiteral("逾期金")));
    tab.colours[feeColumn] = 0xff0000u;
    tab.colours[feeColumn + 1] = 0x0000ffu;
    if (stoppedByEmptyCard(s, Tab::Totals, &tab))
        return tab;
    const QString where = QStringLiteral("租況 = '已租' AND 限還日期 < ?");
    const QVariantList day{Clock::dateText(today)};
    const QString pick = QStringLiteral("%1書名, 書籍類別, 集數, 動作, 租金, 逾期金, 限還日期, 日期")
                             .arg(s.all() ? QStringLiteral("卡號, 會員類別, ") : QString());
    QVariantList params;
    Recordset rs = MSSQLMod::OpenSqlRs(
        rentals(pick, where, s, &params, day) + (s.all() ? kRentalOrder : QString()) + page(s), params);
    if (!rs.ok())
        tab.error = rs.error();
    qint64 n = s.offset;
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        if (s.limit >= 0 && n - s.offset >= s.limit) {
            tab.more = true;
            break;
        }
        QStringList row{number(++n)};
        if (s.all())
            row << rs.text(QStringLiteral("卡號")) << rs.text(QStringLiteral("會員類別"));
        for (const char *col : {"書名", "書籍類別", "集數", "動作", "租金"})
            row << HistoryText::cell(kLines, QString::fromUtf8(col), rs.value(QString::fromUtf8(col)));
        // The sign of the stored charge is dropped before multiplying: -500 hundredths over 3 days
        // gives 1500, the same as 500 would.
        const Money perDay = rs.money(QStringLiteral("逾期金"));
        const qint64 days = overdueDays(rs.date(QStringLiteral("限還日期")), today);
        row << Money::fromHundredths(qAbs(perDay.hundredths()) * days).text()
            << HistoryText::cell(kLines, QStringLiteral("限還日期"), rs.value(QStringLiteral("限還日期")));
        // The select fetches the rental date in both cases, but only the one-card layout has a
        // column for it.
        if (!s.all())
            row << HistoryText::cell(kLines, QStringLiteral("日期"), rs.value(QStringLiteral("日期")));
        tab.rows << row;
    }
    // The fees by today: read per line, as the days differ line by line.
    QVariantList sumParams;
    // Reads the lines again without the page, so the count and fees include those on other pages.
    // The fee formula must match the one used for the rows above, or the totals would not agree
    // with the list.
    Recordset fees = MSSQLMod::OpenSqlRs(
        rentals(QStringLiteral("會員類別, 逾期金, 限還日期"), where, s, &sumParams, day), sumParams);
    if (!fees.ok())
        tab.error = fees.error();
    qint64 count = 0;
    Money money, points;
    for (; fees.ok() && !fees.isEOF(); fees.MoveNext()) {
        ++count;
        const Money fee = Money::fromHundredths(qAbs(fees.money(QStringLiteral("逾期金")).hundredths())
                                                * overdueDays(fees.date(QStringLiteral("限還日期")), today));
        (fees.text(QStringLiteral("會員類別")) == QStringLiteral("點數") ? points : money) += fee;
    }
    tab.totals << number(count) << money.text() << points.text();
    return tab;
}

// memberClass decides between money and points for one card's totals and is not used for every
// member. Unlike the other rental tabs, this one takes its headers from the query, so the aliases
// in the select are the captions.
Tab returned(const Scope &s, const QString &memberClass)
{
    Tab tab;
    if (stoppedByEmptyCard(s, Tab::Everything, &tab))
        return tab;
    const QString pick = (s.all() ? QStringLiteral("卡號, 會員類別 AS 類別, ") : QString())
                         + QStringLiteral("書名, 書籍類別, 集數, 動作, 租金, 日期 AS 租書日期, 還書日期, 扣金");
    // These are names of the select's output: 租書日期 and 類別 exist only through the aliases above, so
    // renaming an alias means changing the order as well.
    const QString order = s.all() ? QStringLiteral(" ORDER BY 還書日期 DESC, 卡號 ASC, 類別 ASC, 書名 ASC")
                                  : QStringLiteral(" ORDER BY 租書日期 DESC");
    // The state is never what an index is sought by (db/PlanHints.h): the
    // history's (租況, 日期) index holds nearly every line of the shop. One
    // card's lines come through the card's index, which also gives them in
    // date order; every member's page walks the return days' index from the
    // newest, stopping at the page's end; the totals read every returned line
    // from the covering date index rather than each row.
    const QString state = PlanHints::unindexed(QStringLiteral("租況")) + QStringLiteral(" = '已還'");
    // The walk-in card is matched in any letter case, which no index serves:
    // its lines are picked by row id from a scan of the card's index alone,
    // then read row by row, rather than every line of the shop read whole.
    const bool walkIn = !s.all() && isWalkInCard(*s.card);
    // Used for the list and for the totals, so both cover the same lines. Either way one card
    // value is bound per table, and none for every member.
    const auto lines = [&](const QString &select, QVariantList *params) {
        if (!walkIn)
            return rentals(select, state, s, params);
        QStringList parts;
        for (const QString &table : kRentalTables) {
            const CardMatch card = cardMatch(QStringLiteral("卡號"), *s.card);
            // The inner select finds the row ids by card and state; the outer one then reads the
            // wanted columns for those ids. The card's placeholder appears once in each part,
            // although the table and row id are named twice or more.
            parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (SELECT %3 FROM %2 WHERE %4 AND %5)")
                         .arg(select, table, kRowId, card.sql, state);
            *params << card.value;
        }
        return parts.join(QStringLiteral(" UNION ALL "));
    };
    QVariantList params;
    // The order and page follow the joined selects and so apply to the two tables together, not to
    // each one.
    Recordset rs = MSSQLMod::OpenSqlRs(lines(pick, &params) + order + page(s), params);
    // The aliases read as the columns they stand for.
    if (rs.ok())
        tab.headers = rs.fieldNames();
    Tab read;
    readRows(rs, kLines, s, &read, false);
    tab.error = read.error;
    tab.more = read.more;
    tab.rows = read.rows;
    // The rental date was read under its alias, so it is formatted once more as 日期, the column
    // whose type counts. After a failed read there are no headers and the index is -1, hence the
    // test in the loop.
    const int dayAt = int(tab.headers.indexOf(QStringLiteral("租書日期")));
    for (QStringList &row : tab.rows)
        if (dayAt >= 0)
            row[dayAt] = HistoryText::cell(kLines, QStringLiteral("日期"), row.at(dayAt));
    // Points or money: a member's class for all its rows; each row's own for every member.
    const QString isPoints = s.all() ? QStringLiteral("會員類別 = '點數'")
                                     : (memberClass == QStringLiteral("點數") ? QStringLiteral("1 = 1")
                                                                             : QStringLiteral("1 = 0"));
    // Each table summed on its own, then the two added: every member's
    // totals read every returned line of the shop, and summing each as it is
    // read from the index costs less than handing it up through the union.
    QVariantList sumParams;
    // Each table yields one row, and the outer sums add the two: 3 and 4 returned lines make 7. A
    // table without matching lines counts 0 and gives null sums, which the outer SUM passes over.
    // For a single points member the condition is true on every line, so all the rent lands in p
    // and m is 0.
    const QVariantList sum = aggregate(
        QStringLiteral("SELECT SUM(n), SUM(m), SUM(p), SUM(f) FROM (")
            + lines(QStringLiteral("COUNT(*) AS n, SUM(CASE WHEN %1 THEN 0 ELSE 租金 END) AS m, "
                                   "SUM(CASE WHEN %1 THEN 租金 ELSE 0 END) AS p, SUM(扣金) AS f")
                        .arg(isPoints),
                    &sumParams)
            + QStringLiteral(") lines"),
        sumParams, &tab.error);
    tab.totals << number(sum.value(0).toLongLong()) << moneyText(sum.value(1)) << moneyText(sum.value(2))
               << moneyText(sum.value(3));
    return tab;
}

// Lists the rentals that were withdrawn. The state is written into the where clause itself, so the
// card is the only value bound. The withdrawal day is read from 還書日期 and shown as 退租日期.
Tab withdrawn(const Scope &s)
{
    Tab tab;
    const ListColumns c = listColumns(
        s, {{"中文書名", 2500}, {"書籍類別", 1000}, {"集數", 600}, {"動作", 600}, {"租借日期", 1100}, {"退租日期", 1100}});
    tab.headers = c.headers;
    tab.widths = c.widths;
    tab.colours[int(c.headers.size()) - 1] = 0x0000ffu;
    if (stoppedByEmptyCard(s, Tab::Totals, &tab))
        return tab;
    const QString pick = QStringLiteral("%1書名, 書籍類別, 集數, 動作, 日期, 還書日期")
                             .arg(s.all() ? QStringLiteral("卡號, 會員類別, ") : QString());
    QVariantList params;
    Recordset rs = MSSQLMod::OpenSqlRs(
        rentals(pick, QStringLiteral("租況 = '已退'"), s, &params) + (s.all() ? kRentalOrder : QString()) + page(s),
        params);
    readRows(rs, kLines, s, &tab, true);
    // Second from the end is the rental date here too; the last column, the withdrawal day, is
    // left as readRows() formatted it.
    for (QStringList &row : tab.rows)
        row[row.size() - 2] = dayPart(row.at(row.size() - 2));
    QVariantList sumParams;
    // The selected column only gives the union something to return; the rows are what is counted.
    const QVariantList sum = aggregate(QStringLiteral("SELECT COUNT(*) FROM (")
                                           + rentals(QStringLiteral("租況"), QStringLiteral("租況 = '已退'"), s, &sumParams)
                                           + QStringLiteral(") lines"),
                                       sumParams, &tab.error);
    tab.totals << number(sum.value(0).toLongLong());
    return tab;
}

// Fills text lines instead of rows and is not paged: the total is added up while the lines are
// written, so every record has to be read.
Tab arrears(const Scope &s)
{
    Tab tab;
    if (stoppedByEmptyCard(s, Tab::Totals, &tab))
        return tab;
    QVariantList params;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 卡號, 日期, 原欠, 清還 FROM 租欠還金%1 ORDER BY 日期 DESC, 卡號 ASC, rid")
            .arg(cardWhere(s, &params)),
        params);
    if (!rs.ok())
        tab.error = rs.error();
    Money total;
    const QString t = QStringLiteral("租欠還金");
    int n = 0;
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        // The heading waits for the first record, so a member without any gets no lines at all,
        // just a total of zero.
        if (n == 0)
            tab.lines << QStringLiteral("■會員〔租欠還金〕記錄■") << QStringLiteral("　");
        ++n;
        // A record that lacks either amount is still listed but left out of the total. An old debt
        // of 500 with 300 paid adds 200.
        if (!rs.isNull(QStringLiteral("原欠")) && !rs.isNull(QStringLiteral("清還")))
            total += rs.money(QStringLiteral("原欠")) - rs.money(QStringLiteral("清還"));
        tab.lines << number(n) + QStringLiteral("　員工：") + rs.text(QStringLiteral("員工")) + QStringLiteral("　卡號：")
                         + rs.text(QStringLiteral("卡號")) + QStringLiteral("　日期：")
                         + HistoryText::cell(t, QStringLiteral("日期"), rs.value(QStringLiteral("日期")));
        tab.lines << QStringLiteral("　原租欠：") + HistoryText::cell(t, QStringLiteral("原欠"), rs.value(QStringLiteral("原欠")))
                         + QStringLiteral("元　 已清付：")
                         + HistoryText::cell(t, QStringLiteral("清還"), rs.value(QStringLiteral("清還")))
                         + QStringLiteral("元");
    }
    if (n > 0)
        tab.lines << QStringLiteral("　") << QStringLiteral("　原租欠金額 (減) 清付金額 (尚差)：") + total.text() + QStringLiteral("元");
    tab.totals << total.text();
    return tab;
}

// Works like arrears(): three text lines per reading, no paging, and a total kept along the way.
// The total is a plain whole number, as the column may hold points or money.
Tab timedUse(const Scope &s)
{
    Tab tab;
    if (stoppedByEmptyCard(s, Tab::Totals, &tab))
        return tab;
    // A member's readings by the card they were recorded under, exactly.
    QVariantList params;
    // The second marker sits between the date and the row id: for every member the readings of one
    // day are grouped by 類別, and for one card that key is left out.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 員工, 類別, 日期, 牌號, 開始, 結束, 時分, 元, 備註 FROM 計時記錄%1 ORDER BY 日期 DESC%2, rid DESC")
            .arg(cardWhere(s, &params), s.all() ? QStringLiteral(", 類別 ASC") : QString()),
        params);
    if (!rs.ok())
        tab.error = rs.error();
    qint64 total = 0;
    const QString t = QStringLiteral("計時記錄");
    auto cell = [&](const char *c) { return HistoryText::cell(t, QString::fromUtf8(c), rs.value(QString::fromUtf8(c))); };
    int n = 0;
    for (; rs.ok() && !rs.isEOF(); rs.MoveNext()) {
        if (n == 0)
            tab.lines << QStringLiteral("■會員〔計時消費〕記錄■") << QStringLiteral("　");
        ++n;
        total += rs.integer(QStringLiteral("元"));
        tab.lines << number(n) + QStringLiteral("　員工：") + cell("員工") + QStringLiteral("　類別：") + cell("類別")
                         + QStringLiteral("　日期：") + cell("日期");
        tab.lines << QStringLiteral("　牌號：") + cell("牌號") + QStringLiteral("　") + cell("開始") + QStringLiteral("　 ")
                         + cell("結束") + QStringLiteral("　計：") + cell("時分") + QStringLiteral("　共：") + cell("元")
                         + QStringLiteral(" (點/元)");
        tab.lines << QStringLiteral("　備註：") + cell("備註");
    }
    if (n > 0)
        tab.lines << QStringLiteral("　") << QStringLiteral("　消費合計：") + number(total) + QStringLiteral(" (點/元)");
    tab.totals << number(total);
    return tab;
}

namespace {

// Common loader for the tabs that show a table's columns as they are. Names, columns and order go
// into the SQL as text and must come from the code. The headers are the names the query returns,
// so an AS in columns sets a caption. There is no stop for an empty card here: the query is run
// with it.
Tab grid(const QString &table, const QString &columns, const QString &amount, const Scope &s, const QString &order)
{
    Tab tab;
    QVariantList params;
    const QString where = cardWhere(s, &params);
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4").arg(columns, table, where, order) + page(s), params);
    if (rs.ok())
        tab.headers = rs.fieldNames();
    readRows(rs, table, s, &tab, false);
    const QVariantList sum =
        aggregate(QStringLiteral("SELECT SUM(%1) FROM %2%3").arg(amount, table, where), params, &tab.error);
    // The schema decides how the total is written: a money column is shown as an amount, while any
    // other type, or a column the schema does not know, is shown as a whole number.
    const TableDef *def = Schema::table(table);
    const Column *c = def ? def->find(amount) : nullptr;
    tab.totals << (c && c->type == ColType::Money ? moneyText(sum.value(0)) : number(sum.value(0).toLongLong()));
    return tab;
}

}  // namespace

// The row id settles the order within one day, the latest entry first. Without it rows of the same
// date could change places between two pages and be shown twice or not at all.
Tab merchandise(const Scope &s)
{
    return grid(QStringLiteral("商品銷售"),
                QStringLiteral("員工, 日期, 類別, 項目, 單價, 數量, 金額, 卡號, 國際書碼, 折數, 原價, 折扣, 進價, 現點"),
                QStringLiteral("金額"), s, QStringLiteral("日期 DESC, rid DESC"));
}

// One member's list leaves out the card, which would be the same on every row. The caption 方式
// comes from the alias; the stored column is 收入.
Tab bookConditions(const Scope &s)
{
    Tab tab = grid(QStringLiteral("書況記錄"),
                   s.all() ? QStringLiteral("員工, 對象, 卡號, 日期, 書名, 集數, 訂價, 折數, 書況, 備註, 收入 AS 方式, 金額")
                           : QStringLiteral("員工, 對象, 日期, 書名, 集數, 訂價, 折數, 書況, 備註, 收入 AS 方式, 金額"),
                   QStringLiteral("金額"), s, QStringLiteral("日期 DESC, rid DESC"));
    return tab;
}

// The plan and its mode are stored as codes, which are replaced by their names once the rows are
// read.
Tab plans(const Scope &s)
{
    Tab tab = grid(QStringLiteral("會員入方案記錄"),
                   QStringLiteral("員工, 日期, 卡號, 方案, 會費, 模式, 月數, 期限, 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣"),
                   QStringLiteral("會費"), s, QStringLiteral("日期 DESC, rid DESC"));
    static const QMap<QString, QString> kinds{{QStringLiteral("0"), QStringLiteral("純收會費")},
                                              {QStringLiteral("1"), QStringLiteral("單本折扣")},
                                              {QStringLiteral("2"), QStringLiteral("免費書數")},
                                              {QStringLiteral("3"), QStringLiteral("內閱外租一律N金點")},
                                              {QStringLiteral("4"), QStringLiteral("內閱外租一律N折扣")}};
    static const QMap<QString, QString> modes{{QStringLiteral("0"), QStringLiteral("有限")},
                                              {QStringLiteral("1"), QStringLiteral("無限")}};
    // Positions 3 and 5 are 方案 and 模式 in the select above, counted from 0 with no number column in
    // front, so a column inserted before them moves both. Code 2 becomes 免費書數; a code missing from
    // the map stays as it is stored.
    for (QStringList &row : tab.rows) {
        row[3] = kinds.value(row.at(3), row.at(3));
        row[5] = modes.value(row.at(5), row.at(5));
    }
    return tab;
}

}  // namespace MemberHistory
