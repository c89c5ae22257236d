/*
 * Builds the node trees of a member's reading, of the shop's stock and of the new books, with
 * aggregate queries that add the live and the history rental table together. Every tree adds its
 * root first and each parent before its children, which name it by key. The two shop-wide builds
 * also add up totals, which totalsLine() writes out. authorOf() turns an author node's text back
 * into the author and publisher that unreadBooks() searches by, so the text tree() writes and the
 * cutting in authorOf() have to change together.
 */
#include "history/ReadingProfile.h"

#include "core/Clock.h"
#include "core/Money.h"
#include "db/QueryFacade.h"
#include "history/HistoryText.h"

#include <QHash>

namespace {

const QString kLive = QStringLiteral("外租內閱");
const QString kPast = QStringLiteral("外租內閱歷史");

// The same select over both rental tables, joined by UNION ALL; %1 is the table.
QString bothTables(const QString &select)
{
    // Both halves carry the same placeholders, so a caller binds its values twice, in the same
    // order.
    return select.arg(kLive) + QStringLiteral(" UNION ALL ") + select.arg(kPast);
}

// A count as its text; a null sum writes as the empty text.
QString countText(const QVariant &v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QString amountText(const QVariant &v)
{
    return v.isNull() ? QString() : Money::fromColumn(v).text();
}

}  // namespace

namespace ReadingProfile {

TreeNodes tree(const QString &card)
{
    TreeNodes t;
    const QString root = QStringLiteral("R") + card;
    // Each table is summed on its own and the outer query adds the two sums: 3 copies in the live
    // table and 5 in the history make 8. COALESCE gives a null category the place of an empty one
    // among equal counts.
    Recordset categories = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書籍類別, SUM(數量1) AS 本數 FROM (")
            + bothTables(QStringLiteral("SELECT 書籍類別, SUM(數量) AS 數量1 FROM %1 WHERE 卡號 = ? GROUP BY 書籍類別"))
            + QStringLiteral(") tmp GROUP BY 書籍類別 ORDER BY SUM(數量1) DESC, COALESCE(書籍類別, '')"),
        {card, card});
    t.add({}, root, QStringLiteral("類別"), 3);
    for (; !categories.isEOF(); categories.MoveNext()) {
        const QString category = categories.text(QStringLiteral("書籍類別"));
        const QVariant copies = categories.value(QStringLiteral("本數"));
        const QString key = QStringLiteral("K") + category;
        t.add(root, key, QStringLiteral("【") + category + QStringLiteral("】") + countText(copies) + QStringLiteral("本"), 1);
        // With no copies there is nothing to break down, so the category stays a leaf and a query
        // is saved.
        if (copies.isNull() || copies.toLongLong() <= 0)
            continue;
        // A null category reads as the empty one, here as in its node.
        Recordset authors = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 作者, 出版社, SUM(數量1) AS 本數 FROM (")
                + bothTables(QStringLiteral(
                    "SELECT b.作者 AS 作者, b.出版社 AS 出版社, SUM(a.數量) AS 數量1 FROM %1 a "
                    "LEFT JOIN 店內書籍 b ON a.國際書碼 = b.國際書碼 WHERE a.卡號 = ? AND COALESCE(a.書籍類別, '') = ? "
                    "GROUP BY b.作者, b.出版社"))
                + QStringLiteral(") tmp GROUP BY 作者, 出版社 ORDER BY SUM(數量1) DESC, COALESCE(作者, ''), COALESCE(出版社, '')"),
            {card, category, card, category});
        // The outer join keeps lines whose code has no book in 店內書籍; they gather under an empty
        // author and publisher, written 「,」.
        for (; !authors.isEOF(); authors.MoveNext()) {
            const QString author = authors.text(QStringLiteral("作者"));
            const QString publisher = authors.text(QStringLiteral("出版社"));
            // The key carries category and publisher: an author read under
            // several categories or publishers shows under each.
            const QChar sep(0x1f);
            // The separator keeps author "ab" with publisher "c" from sharing a key with "a" and
            // "bc".
            t.add(key, QStringLiteral("T") + category + sep + author + sep + publisher,
                  QStringLiteral("「") + author + QLatin1Char(',') + publisher + QStringLiteral("」")
                      + countText(authors.value(QStringLiteral("本數"))) + QStringLiteral("本"),
                  2);
        }
    }
    return t;
}

std::optional<AuthorPick> authorOf(const QString &nodeText)
{
    // An author node's text holds both marks; the frame of a category node, as in 【X】12本, has
    // neither.
    if (!nodeText.contains(QStringLiteral("「")) || !nodeText.contains(QLatin1Char(',')))
        return std::nullopt;
    const qsizetype close = nodeText.indexOf(QStringLiteral("」"));
    // The text is taken to begin with 「, which mid(1) drops. In "「A,B」3本" the closing mark is at
    // 4, so three characters from 1 give "A,B". Without a closing mark the rest of the text is
    // used.
    const QString inner = close < 0 ? nodeText.mid(1) : nodeText.mid(1, close - 1);
    const QStringList pieces = inner.split(QLatin1Char(','));
    return AuthorPick{pieces.value(0), pieces.value(1)};
}

// A book is left out if the card has a line with its code in either table, whatever that line's
// state; hence the card is bound twice. The newest books come first, and rid settles what the
// other columns leave equal. The search is skipped only when both names are blank.
QList<UnreadBook> unreadBooks(const QString &author, const QString &publisher, const QString &card)
{
    QList<UnreadBook> out;
    if (author.trimmed().isEmpty() && publisher.trimmed().isEmpty())
        return out;
    // NOT EXISTS rather than NOT IN: a line without a code must not hide every book.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書名, 集數, 庫存, 國際書碼 FROM 店內書籍 s WHERE 作者 = ? AND 出版社 = ? "
                       "AND NOT EXISTS (SELECT 1 FROM 外租內閱 a WHERE a.卡號 = ? AND a.國際書碼 = s.國際書碼) "
                       "AND NOT EXISTS (SELECT 1 FROM 外租內閱歷史 h WHERE h.卡號 = ? AND h.國際書碼 = s.國際書碼) "
                       "ORDER BY 建檔日期 DESC, 書名, 集數, rid"),
        {author, publisher, card, card});
    for (; !rs.isEOF(); rs.MoveNext()) {
        UnreadBook b;
        b.title = rs.text(QStringLiteral("書名"));
        b.volume = amountText(rs.value(QStringLiteral("集數")));
        b.stock = countText(rs.value(QStringLiteral("庫存")));
        b.code = rs.text(QStringLiteral("國際書碼"));
        b.inStock = rs.integer(QStringLiteral("庫存")) > 0;
        out << b;
    }
    return out;
}

// No result means that the list is empty or no member is signed in; rows without a selection give
// an empty list instead. mid() copes with fewer than kMaxCodes codes and cuts off those past it.
std::optional<QStringList> handOver(int listRows, const QStringList &selectedCodes, bool memberSignedIn)
{
    if (listRows <= 0 || !memberSignedIn)
        return std::nullopt;
    return selectedCodes.mid(0, kMaxCodes);
}

}  // namespace ReadingProfile

namespace StockTree {

QString Build::totalsLine() const
{
    // The third figure is derived: 120 books with 15 rented leave 105.
    return QStringLiteral("總計【店書數:%1,已租:%2,未租:%3】").arg(books).arg(rented).arg(books - rented);
}

QString initialTotals()
{
    // Written from a default Build, so the wording cannot drift from that of totalsLine().
    return Build().totalsLine();
}

Build build()
{
    Build b;
    const QString root = QStringLiteral("Rmybks");
    Recordset categories = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別, COUNT(*) AS 本數 FROM 店內書籍 GROUP BY 類別 ORDER BY 類別"));
    b.nodes.add({}, root, QStringLiteral("店內書籍"), 5);
    // The holders' running number: never reset within a build, so no two holder keys meet.
    qint64 holder = 0;
    for (; !categories.isEOF(); categories.MoveNext()) {
        const QString category = categories.text(QStringLiteral("類別"));
        const qint64 books = categories.integer(QStringLiteral("本數"));
        const QString key = QStringLiteral("K") + category;
        // arg() applies to the last literal only, so a percent sign in the category's name is left
        // alone.
        b.nodes.add(root, key, QStringLiteral("【") + category + QStringLiteral("】%1本").arg(books), 4);
        // The filter leaves one category to group. If it has no rented lines there is no row at
        // all, and its node gets neither the 已租 nor the 未租 child.
        const Recordset rented = MSSQLMod::OpenSqlRs(
            QStringLiteral("SELECT 書籍類別, SUM(數量1) AS 本數 FROM (")
                + bothTables(QStringLiteral("SELECT 書籍類別, SUM(數量) AS 數量1 FROM %1 "
                                            "WHERE 書籍類別 = ? AND 租況 = '已租' GROUP BY 書籍類別"))
                + QStringLiteral(") tmp GROUP BY 書籍類別"),
            {category, category});
        if (!rented.isEOF()) {
            const QVariant out = rented.value(QStringLiteral("本數"));
            const QString outText = countText(out);
            // 50 books less 8 copies out shows 42; a null sum leaves both figures blank.
            const QString notOut = out.isNull() ? QString() : QString::number(books - out.toLongLong());
            const QString rentedKey = QStringLiteral("Ta") + category;
            b.nodes.add(key, rentedKey, QStringLiteral("●已租：") + outText + QStringLiteral("本"), 2);
            b.nodes.add(key, QStringLiteral("Tb") + category, QStringLiteral("○未租：") + notOut + QStringLiteral("本"), 0);
            if (!out.isNull() && out.toLongLong() > 0) {
                Recordset holders = MSSQLMod::OpenSqlRs(
                    QStringLiteral("SELECT 卡號, 姓名, 日期, SUM(數量1) AS 本數 FROM (")
                        + bothTables(QStringLiteral(
                            "SELECT a.卡號 AS 卡號, c.姓名 AS 姓名, a.日期 AS 日期, SUM(a.數量) AS 數量1 FROM %1 a "
                            "LEFT JOIN 客戶資料 c ON c.卡號 = a.卡號 WHERE a.書籍類別 = ? AND a.租況 = '已租' "
                            "GROUP BY a.卡號, c.姓名, a.日期"))
                        + QStringLiteral(") tmp GROUP BY 卡號, 姓名, 日期 ORDER BY 日期 DESC, 卡號"),
                    {category, category});
                // One node per card and day, so a member holding books from two days appears
                // twice, the later day first. A card without a 客戶資料 row stays in with an empty
                // name.
                for (; !holders.isEOF(); holders.MoveNext()) {
                    const QString card = holders.text(QStringLiteral("卡號"));
                    b.nodes.add(rentedKey, QStringLiteral("Tc") + card + QString::number(holder),
                                QStringLiteral("「") + card + QLatin1Char(',') + holders.text(QStringLiteral("姓名"))
                                    + QLatin1Char(',')
                                    + HistoryText::cell(kLive, QStringLiteral("日期"), holders.value(QStringLiteral("日期")))
                                    + QStringLiteral("」") + countText(holders.value(QStringLiteral("本數")))
                                    + QStringLiteral("本"),
                                1);
                    ++holder;
                }
            }
            if (!out.isNull())
                b.rented += out.toLongLong();
        }
        b.books += books;
    }
    return b;
}

}  // namespace StockTree

namespace NewBookStats {

// The numbering is shared with periodStart() and must change with it. A number outside 0 to 4
// gives the empty text.
QString rootText(int period)
{
    static const char *const kRoots[] = {"今日新書", "一週新書", "二週新書", "三週新書", "本月新書"};
    return period >= 0 && period < 5 ? QString::fromUtf8(kRoots[period]) : QString();
}

// The start day itself counts in build(): on the 15th, period 1 starts on the 8th. On 31 March,
// period 4 starts on the last day of February. A number without a case takes today.
QDate periodStart(int period, const QDate &today)
{
    switch (period) {
    case 1: return today.addDays(-7);
    case 2: return today.addDays(-14);
    case 3: return today.addDays(-20);
    // The same day a month back, or that month's last day when it is shorter.
    case 4: return today.addMonths(-1);
    default: return today;
    }
}

QString Build::totalsLine() const
{
    // rent and overdue are sums in hundredths, so 1250 stands for 12.50.
    return QStringLiteral("總計【新書數:%1,租次:%2,租金:%3,逾期金:%4】")
        .arg(books)
        .arg(rentals)
        .arg(Money::fromHundredths(rent).text(), Money::fromHundredths(overdue).text());
}

QString initialTotals()
{
    // Has its own wording, 租金點 and 逾期金點 where totalsLine() writes 租金 and 逾期金, so a default Build
    // would not give this text.
    return QStringLiteral("總計【新書數:0,租次:0,租金點:0,逾期金點:0】");
}

Build build(int period, const QDate &today)
{
    Build b;
    // "今日" takes the day itself; the others run from their start up to any later day.
    const QString when = period == 0 ? QStringLiteral("建檔日期 = ?") : QStringLiteral("建檔日期 >= ?");
    const QString start = Clock::dateText(periodStart(period, today));
    const QString root = QStringLiteral("Rmybks");
    b.nodes.add({}, root, rootText(period), 5);
    Recordset categories = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 類別, COUNT(*) AS 本數 FROM 店內書籍 WHERE %1 GROUP BY 類別 ORDER BY 類別").arg(when),
        {start});
    // The rentals of the new books by the line's category and class, for
    // every category at once: the new books by their creation day, then
    // their lines by the code (the outer join keeps SQLite from reading every
    // line of the shop in the grouping's order instead). A line's category is
    // its own, which may not be its book's: each category's node shows the
    // lines of that category. A book without lines (its row of nulls) and a
    // line without a category count nowhere.
    struct ClassSums {
        QString memberClass;
        QVariant rentals, rent, overdue;
    };
    QHash<QString, QList<ClassSums>> byCategory;
    // The inner arg() fills %2 with the date condition and puts "%1" back in its own place, so
    // that bothTables() can set each table's name there. The condition begins with the column's
    // name, which is why "a." can stand right before it. The start day is bound once for each
    // table.
    Recordset classes = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書籍類別, 會員類別, SUM(租次1) AS 租次, SUM(租金1) AS 租金, SUM(扣金1) AS 逾期金 FROM (")
            + bothTables(QStringLiteral(
                             "SELECT b.書籍類別 AS 書籍類別, b.會員類別 AS 會員類別, SUM(b.數量) AS 租次1, "
                             "SUM(b.租金) AS 租金1, SUM(b.扣金) AS 扣金1 FROM 店內書籍 a "
                             "LEFT JOIN %1 b ON b.國際書碼 = a.國際書碼 WHERE a.%2 GROUP BY b.書籍類別, b.會員類別")
                             .arg(QStringLiteral("%1"), when))
            + QStringLiteral(") tmp GROUP BY 書籍類別, 會員類別 ORDER BY 書籍類別, 會員類別"),
        {start, start});
    for (; !classes.isEOF(); classes.MoveNext()) {
        // Tested before text(), which would read the null as an empty category and file these rows
        // there.
        if (classes.isNull(QStringLiteral("書籍類別")))
            continue;
        byCategory[classes.text(QStringLiteral("書籍類別"))].append(
            {classes.text(QStringLiteral("會員類別")), classes.value(QStringLiteral("租次")),
             classes.value(QStringLiteral("租金")), classes.value(QStringLiteral("逾期金"))});
    }
    // Only categories with new books get a node, and the rental totals add up just what those
    // nodes show.
    for (; !categories.isEOF(); categories.MoveNext()) {
        const QString category = categories.text(QStringLiteral("類別"));
        const qint64 books = categories.integer(QStringLiteral("本數"));
        const QString key = QStringLiteral("K") + category;
        b.nodes.add(root, key, QStringLiteral("【") + category + QStringLiteral("】%1本").arg(books), 4);
        qint64 running = 0;
        // value() gives an empty list for a category without rentals, which leaves its node
        // without children.
        for (const ClassSums &c : byCategory.value(category)) {
            ++running;
            b.nodes.add(key, QStringLiteral("T%1").arg(running) + category,
                        c.memberClass + QStringLiteral("　●租次：") + countText(c.rentals) + QStringLiteral("　租金：")
                            + amountText(c.rent) + QStringLiteral("　逾期金：") + amountText(c.overdue),
                        2);
            b.rentals += c.rentals.toLongLong();
            b.rent += Money::fromColumn(c.rent).hundredths();
            b.overdue += Money::fromColumn(c.overdue).hundredths();
        }
        b.books += books;
    }
    return b;
}

}  // namespace NewBookStats
