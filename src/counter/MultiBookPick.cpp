/*
 * Turns a WHERE clause on 店內書籍 into a Listing and works on its rows in memory. startBookSet,
 * keyword, series and setNumber all go through list() with their own condition and mode. The
 * caller keeps the rows and hands them back to applyTickRule, selectAll and handOver, which change
 * the ticks in place. The cart functions read the station's own table, named with StationSuffix.
 */
#include "counter/MultiBookPick.h"

#include "core/Money.h"
#include "core/NumberBox.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "core/Records.h"

namespace MultiBookPick {

namespace {

// A null 集數 becomes an empty text rather than 0, so wholeVolume later finds no number in it and a
// range cannot tick it.
QString volumeText(const QVariant &v)
{
    return v.isNull() ? QString() : Money::fromColumn(v).text();
}

// The renter of a book with no copy in stock: the first open line of either
// rental table, "遺失" when none is open.
QString renterOf(const QString &code)
{
    // One SELECT text serves both tables, which is why the code is bound twice, once for each half
    // of the UNION ALL.
    const QString select = QStringLiteral("SELECT 會員類別, 卡號 FROM %1 WHERE 國際書碼 = ? AND 租況 = '已租'");
    const Recordset rs = MSSQLMod::OpenSqlRs(select.arg(QStringLiteral("外租內閱歷史")) + QStringLiteral(" UNION ALL ")
                                                 + select.arg(QStringLiteral("外租內閱")),
                                             {code, code});
    if (rs.isEOF())
        return QStringLiteral("遺失");
    return rs.text(QStringLiteral("會員類別")) + QStringLiteral(" - ") + rs.text(QStringLiteral("卡號"));
}

// The where text goes into the SQL as it stands, so it must be a fixed condition; typed values
// belong in params. The sort order decides which volumes count as first and last, with rid
// settling ties.
Listing list(const QString &where, const QVariantList &params, int mode)
{
    Listing l;
    l.mode = mode;
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數, 庫存, 作者 FROM 店內書籍 WHERE %1 ORDER BY 書名, 作者, 集數, rid")
            .arg(where),
        params);
    for (; !rs.isEOF(); rs.MoveNext()) {
        Row r;
        r.code = rs.text(QStringLiteral("國際書碼"));
        r.title = rs.text(QStringLiteral("書名"));
        r.volume = volumeText(rs.value(QStringLiteral("集數")));
        r.stock = rs.isNull(QStringLiteral("庫存")) ? QString() : rs.text(QStringLiteral("庫存"));
        r.author = rs.text(QStringLiteral("作者"));
        // A null stock is shown empty and is not 0: the row stays pickable and no renter is looked
        // up. Each row with stock 0 costs one more query.
        if (!rs.isNull(QStringLiteral("庫存")) && rs.integer(QStringLiteral("庫存")) == 0)
            r.renter = renterOf(r.code);
        // These are the volumes of the first and last rows in list order. With several titles in a
        // keyword list they need not be the lowest and highest.
        if (l.rows.isEmpty())
            l.firstVolume = r.volume;
        else
            l.lastVolume = r.volume;
        l.rows << r;
    }
    return l;
}

// A volume's whole number when it is one.
std::optional<qint64> wholeVolume(const QString &text)
{
    // Money counts in hundredths: "3" is 300 and gives 3, while "3.5" is 350, leaves 50 and gives
    // nothing.
    const std::optional<Money> m = Money::parse(text);
    if (!m || m->hundredths() % 100 != 0)
        return std::nullopt;
    return m->hundredths() / 100;
}

}  // namespace

QString modeCaption(int mode)
{
    switch (mode) {
    case Keyword: return QStringLiteral("模式:關鍵引書");
    case Series: return QStringLiteral("模式:套裝引書");
    case SetNumber: return QStringLiteral("模式:套書編號");
    default: return QStringLiteral("模式:");
    }
}

Listing startBookSet(const QString &code, const QString &title)
{
    // When several rows share the code, the one with the lowest rid that has a set decides.
    const Recordset set = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 套書 FROM 店內書籍 WHERE 國際書碼 = ? AND 套書 > 0 ORDER BY rid")
            + shopDb().dialect().limit(1),
        {code});
    if (set.isEOF())
        return series(title);
    return list(QStringLiteral("套書 = ?"), {set.integer(QStringLiteral("套書"))}, SetNumber);
}

Listing keyword(const QString &title)
{
    // A shorter title is used whole. likeLiteral makes a typed "%" or "_" match itself.
    const QString key = title.left(3);
    return list(shopDb().dialect().likeInsensitiveEscaped(QStringLiteral("書名"), QStringLiteral("?")),
                {QLatin1Char('%') + Dialect::likeLiteral(key) + QLatin1Char('%')}, Keyword);
}

Listing series(const QString &title)
{
    return list(QStringLiteral("書名 = ?"), {title}, Series);
}

Listing setNumber(const QString &typed)
{
    const std::optional<Money> n = Money::parse(typed);
    // Only 0, negatives and non-numbers stop here; 0.5 is 50 hundredths, passes, and ends as not
    // found below.
    if (!n || n->hundredths() <= 0) {
        Listing l;
        l.unchanged = true;
        l.message = QStringLiteral("套書編號必須是數值且大於 0");
        return l;
    }
    // A set number with a fraction names no set.
    Listing l = n->hundredths() % 100 == 0 ? list(QStringLiteral("套書 = ?"), {n->hundredths() / 100}, SetNumber)
                                           : Listing{};
    l.mode = SetNumber;
    if (l.rows.isEmpty())
        l.message = QStringLiteral("輸入的套書編號〔") + typed + QStringLiteral("〕不存在!!");
    return l;
}

qint64 applyTickRule(QList<Row> &rows)
{
    qint64 n = 0;
    for (Row &r : rows) {
        if (!r.pickable())
            r.ticked = false;
        else if (r.ticked)
            ++n;
    }
    return n;
}

QString pickedCaption(qint64 n)
{
    return QStringLiteral("已選：%1本").arg(n);
}

SelectAll selectAll(QList<Row> &rows)
{
    SelectAll s;
    // Rows out of stock count towards the limit too, and a refusal leaves the ticks as they were.
    if (rows.size() > kSelectAllMax) {
        s.refusal = QStringLiteral("目前書數：%1本,已超過系統預設值").arg(rows.size());
        return s;
    }
    for (Row &r : rows) {
        if (!r.pickable())
            continue;
        r.ticked = true;
        ++s.ticked;
    }
    return s;
}

HandOver handOver(QList<Row> &rows, int mode, const Range &range, const QString &startCode)
{
    HandOver h;
    if (mode == Series || mode == SetNumber) {
        const std::optional<Money> first = Money::parse(range.first);
        const std::optional<Money> last = Money::parse(range.last);
        if (!first) {
            h.refusal = NumberBox::refusal(NumberBox::Kind::Amount, QStringLiteral("套裝集數"), range.first);
            return h;
        }
        if (!last) {
            h.refusal = NumberBox::refusal(NumberBox::Kind::Amount, QStringLiteral("套裝集數(至)"), range.last);
            return h;
        }
        // The bounds as whole numbers, a half to the even neighbour.
        const qint64 from = first->roundedToWhole(), to = last->roundedToWhole();
        // Both bounds are included: 2 to 4 ticks volumes 2, 3 and 4. Earlier ticks are
        // overwritten. A row out of stock may be ticked here; the loop below drops it.
        for (Row &r : rows) {
            const std::optional<qint64> v = wholeVolume(r.volume);
            r.ticked = v && *v >= from && *v <= to && (range.author.isEmpty() || r.author == range.author);
        }
    }
    // Counting goes on after the list is full, so 520 eligible rows give 500 codes and a count of
    // 520, which tells the caller that some were left out.
    for (const Row &r : rows) {
        if (!r.pickable() || !r.ticked || r.code == startCode)
            continue;
        ++h.count;
        if (h.count <= kMaxCodes)
            h.codes << r.code;
    }
    return h;
}

QList<CartBook> cartBooks()
{
    QList<CartBook> out;
    // rid settles the order of lines written at the same time.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數 FROM 外租內閱暫存%1 ORDER BY 租書時間 DESC, rid DESC")
            .arg(StationSuffix()));
    for (; !rs.isEOF(); rs.MoveNext())
        out << CartBook{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書名")),
                        volumeText(rs.value(QStringLiteral("集數")))};
    return out;
}

std::optional<CartBook> cartBook(const QString &code)
{
    const Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數 FROM 外租內閱暫存%1 WHERE 國際書碼 = ?").arg(StationSuffix()),
        {code});
    if (rs.isEOF())
        return std::nullopt;
    return CartBook{rs.text(QStringLiteral("國際書碼")), rs.text(QStringLiteral("書名")),
                    volumeText(rs.value(QStringLiteral("集數")))};
}

}  // namespace MultiBookPick
