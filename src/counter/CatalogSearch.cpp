#include "counter/CatalogSearch.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "core/Money.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "history/HistoryText.h"

#include <algorithm>
#include <optional>

namespace CatalogSearch {

namespace {

const QString kGridColumns = QStringLiteral(
    "國際書碼, 書名, 集數, 類別, 出版社, 系列, 系列代碼, 作者, 櫃位, 建檔日期, 庫存, 書況, 卡號, 租書日期, 限還日期");

QString orderBy(Order order)
{
    // The row id keeps books of one title and volume in the order they were entered.
    return order == Order::TitleVolume ? QStringLiteral(" ORDER BY 書名, 集數, rid") : QStringLiteral(" ORDER BY 集數, rid");
}

// The contains match of a typed text: folded when it holds a letter with a
// case; a text without one (a title in Chinese characters) matches the same
// rows unfolded, and PostgreSQL tests a row with its plain LIKE several
// times faster than with ILIKE, which lowers every title it reads.
QString containsMatch(const QString &column, const QString &typed);

// The books of a contains search of the title, read through 書名字對: the
// books under the first piece of the typed text (its first one or two
// characters, lowered by the same lower() the pieces were). A title that
// matches holds the lowered text as it is (SQLite's LIKE folds the ASCII
// letters lower() folds; PostgreSQL's ILIKE compares the two lowered; a
// text without letters lowers to itself), so its book is under that piece.
// A text of one or two characters is that piece, and its books are the
// matches; a longer one is tested for the whole text by the search's own
// match on the title kept there.
struct Pieces {
    QString where;  // over 書名字對 p
    QVariantList params;
};
Pieces pieces(const Listing &listing)
{
    const QString &text = listing.titleText;
    Pieces p{QStringLiteral("p.字對 = substr(lower(?), 1, 2)"), {text}};
    if (text.toUcs4().size() > 2 || text.toLower().toUcs4().size() > 2) {
        p.where += QStringLiteral(" AND ") + containsMatch(QStringLiteral("p.書名"), text);
        p.params += listing.params;
    }
    return p;
}

// A page of the rows from position `from` on, and whether more follow (one
// row past the page is asked for): the ORDER BY ends in the row id, so each
// page is read in the same order. A title search in title order reads its
// page from the pieces' index in that order, a page's worth of entries past
// the ones it skips, and then just those books.
Result run(const Listing &listing, qint64 from = 0)
{
    Result r;
    r.listing = listing;
    const QString page = shopDb().dialect().limit(kPageRows + 1) + QStringLiteral(" OFFSET %1").arg(from);
    QString sql;
    QVariantList params = listing.params;
    if (listing.titleText.isEmpty()) {
        sql = QStringLiteral("SELECT rid, %1 FROM 店內書籍 WHERE %2").arg(kGridColumns, listing.where)
            + orderBy(listing.order) + page;
    } else if (const Pieces p = pieces(listing); listing.order == Order::TitleVolume) {
        sql = QStringLiteral("SELECT rid, %1 FROM (SELECT p.書籍 FROM 書名字對 p WHERE %2 "
                             "ORDER BY p.書名, p.集數, p.書籍%3) k JOIN 店內書籍 ON rid = k.書籍")
                  .arg(kGridColumns, p.where, page)
            + orderBy(listing.order);
        params = p.params;
    } else {
        sql = QStringLiteral("SELECT rid, %1 FROM 店內書籍 WHERE rid IN (SELECT p.書籍 FROM 書名字對 p WHERE %2)")
                  .arg(kGridColumns, p.where)
            + orderBy(listing.order) + page;
        params = p.params;
    }
    const Recordset rs = MSSQLMod::OpenSqlRs(sql, params);
    if (!rs.ok()) {
        r.kind = Result::Failed;
        r.message = rs.error();
        return r;
    }
    // Cells as shown: a volume as its number, a date as its day.
    const QStringList names = kGridColumns.split(QStringLiteral(", "));
    const QList<QVariantList> rows = rs.rows();
    const QList<qint64> ids = rs.rowIds();
    r.more = rows.size() > kPageRows;
    for (int n = 0; n < rows.size() && n < kPageRows; ++n) {
        QVariantList shown;
        for (int i = 0; i < names.size() && i < rows.at(n).size(); ++i)
            shown << HistoryText::cell(QStringLiteral("店內書籍"), names.at(i), rows.at(n).at(i));
        r.rows << shown;
        r.rowIds << ids.value(n, -1);
    }
    return r;
}

Result run(const QString &where, const QVariantList &params, Order order)
{
    return run(Listing{where, params, order, {}});
}

// Whether a text holds a character that folding could change or match
// (a letter with a case; a character outside the basic plane, to be safe).
bool hasCase(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c.isLower() || c.isUpper() || c.isTitleCase() || c.toLower() != c || c.toUpper() != c || c.isSurrogate();
    });
}

QString containsMatch(const QString &column, const QString &typed)
{
    if (hasCase(typed))
        return shopDb().dialect().likeInsensitiveEscaped(column, QStringLiteral("?"));
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

// The exact value of a number column: a typed number that is not a whole
// number equals no stored count, nor does a text that is no number.
std::optional<qint64> wholeValue(const QString &typed)
{
    const std::optional<Money> m = Money::parse(typed);
    if (!m || m->hundredths() % 100 != 0)
        return std::nullopt;
    return m->hundredths() / 100;
}

// Every book with the title of the first exact match, in the chosen order;
// no match, no books. A first match without a title asks for the empty title.
Result wholeSetOf(const QString &where, const QVariantList &params, Order order)
{
    const Recordset first = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 書名 FROM 店內書籍 WHERE %1").arg(where) + orderBy(order) + shopDb().dialect().limit(1),
        params);
    Result r;
    if (!first.ok()) {
        r.kind = Result::Failed;
        r.message = first.error();
        return r;
    }
    if (first.isEOF())
        return r;
    return run(QStringLiteral("書名 = ?"), {first.text(QStringLiteral("書名"))}, order);
}

}  // namespace

Result page(const Listing &listing, qint64 from)
{
    return run(listing, from);
}

qint64 count(const Listing &listing, QString *error)
{
    QString why;
    const Pieces p = listing.titleText.isEmpty() ? Pieces{} : pieces(listing);
    const QVariant n = listing.titleText.isEmpty()
        ? shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 店內書籍 WHERE %1").arg(listing.where), listing.params, &why)
        : shopDb().scalar(QStringLiteral("SELECT COUNT(*) FROM 書名字對 p WHERE %1").arg(p.where), p.params, &why);
    if (error)
        *error = why;
    return why.isEmpty() ? n.toLongLong() : -1;
}

QStringList columns()
{
    return {QStringLiteral("書名"),   QStringLiteral("國際書碼"), QStringLiteral("作者"),   QStringLiteral("類別"),
            QStringLiteral("系列"),   QStringLiteral("出版社"),   QStringLiteral("完篇"),   QStringLiteral("年禁"),
            QStringLiteral("庫存"),   QStringLiteral("店內書碼"), QStringLiteral("書況"),   QStringLiteral("系列代碼"),
            QStringLiteral("書商代碼")};
}

QString hint(int index)
{
    static const char *const kHints[] = {
        "條件式：書名<輸入字串>", "條件式：國際書碼<刷入條碼>", "條件式：作者<輸入字串>", "條件式：類別<輸入字串>",
        "條件式：系列<輸入字串>", "條件式：出版社<輸入字串>", "條件式：完篇<0:否,1:是,輸入數字>",
        "條件式：年禁<0:否,1:是,輸入數字>", "條件式：庫存<輸入數字,輸入數字>", "條件式：店內書碼<刷入條碼>",
        "條件式：書況<0:正常1:缺頁2:損毀3:賣出4:遺失5:其它>", "條件式：系列代碼<輸入字串>",
        "條件式：書商代碼<輸入字串>"};
    if (index < 0 || index >= int(std::size(kHints)))
        return QStringLiteral("條件式：");
    return QString::fromUtf8(kHints[index]);
}

bool isNumeric(int index)
{
    return index == 6 || index == 7 || index == 8;
}

QStringList headings()
{
    return kGridColumns.split(QStringLiteral(", ")).replaceInStrings(QStringLiteral("租書日期"), QStringLiteral("租日"))
        .replaceInStrings(QStringLiteral("限還日期"), QStringLiteral("限還"));
}

Result search(const Query &q)
{
    Result r;
    const QStringList cols = columns();
    if (q.column < 0 || q.column >= cols.size()) {
        r.kind = Result::NoColumn;
        r.message = QStringLiteral("條件選項請勿輸入其它文字");
        return r;
    }
    if (q.byDate) {
        if (!q.from.isValid() || !q.to.isValid()) {
            r.kind = Result::BadDate;
            r.message = QStringLiteral("%1 請輸入正確的日期").arg(q.from.isValid() ? QStringLiteral("建檔日期至")
                                                                                : QStringLiteral("建檔日期從"));
            return r;
        }
        return run(QStringLiteral("建檔日期 >= ? AND 建檔日期 <= ?"), {Clock::dateText(q.from), Clock::dateText(q.to)},
                   q.order);
    }
    if (QString(q.text).remove(QLatin1Char('\'')).isEmpty()) {
        r.kind = Result::NoText;
        return r;
    }
    if (const FieldReader::Reading t = FieldReader::read(FieldReader::searchText(QStringLiteral("查詢字串")), q.text); !t) {
        r.kind = Result::TooLong;
        r.message = t.refusal;
        return r;
    }
    const QString column = cols.at(q.column);
    if (isNumeric(q.column)) {
        // A contains match on a number column, or a text that is no whole
        // number, lists nothing (the count reads 0).
        const std::optional<qint64> n = wholeValue(q.text);
        if (q.contains || !n)
            return r;
        if (!q.wholeSet)
            return run(column + QStringLiteral(" = ?"), {*n}, q.order);
        return wholeSetOf(column + QStringLiteral(" = ?"), {*n}, q.order);
    }
    if (q.contains)
        return run(Listing{containsMatch(column, q.text),
                           {QLatin1Char('%') + Dialect::likeLiteral(q.text) + QLatin1Char('%')}, q.order,
                           column == QStringLiteral("書名") ? q.text : QString()});
    if (!q.wholeSet)
        return run(column + QStringLiteral(" = ?"), {q.text}, q.order);
    return wholeSetOf(column + QStringLiteral(" = ?"), {q.text}, q.order);
}

Condition condition(const QVariant &stored)
{
    static const char *const kWords[] = {"正常", "缺頁", "損毀", "賣出", "遺失", "其它"};
    const QString text = stored.isNull() ? QString() : stored.toString().trimmed();
    if (text.isEmpty())
        return {QString::fromUtf8(kWords[0]), false};
    bool ok = false;
    const qint64 n = text.toLongLong(&ok);
    if (!ok || n < 0 || n > 5)
        return {text, false};
    return {QString::fromUtf8(kWords[n]), n > 0};
}

QString countCaption(bool contains, qint64 n)
{
    return contains ? QStringLiteral("模糊比對　　書籍數計：%1本").arg(n) : usageNote();
}

QString usageNote()
{
    return QStringLiteral("模糊比對 (點選列表,可顯示單本書籍的狀態)");
}

}  // namespace CatalogSearch
