/*
 * Finds the rental lines of a period in the live and the history rental table and adds them up by
 * book. conditions() turns the filters into one WHERE text with its values in placeholder order,
 * and bothTables() repeats that text in both halves of a union, so the values are bound twice.
 * search() merges the two tables' groups of a book in memory, then reads the counts by state and
 * class with a second query under the same conditions. check() has to run first, because
 * conditions() binds even an empty value.
 */
#include "history/QuickLookup.h"

#include "core/Clock.h"
#include "core/FieldReader.h"
#include "db/Dialect.h"
#include "db/QueryFacade.h"
#include "history/HistoryText.h"

#include <QHash>

#include <array>

namespace QuickLookup {

namespace {

const QStringList kTables{QStringLiteral("外租內閱歷史"), QStringLiteral("外租內閱")};

// Indexed by Filter, so the order must follow the enum.
const char *const kMessages[FilterCount] = {"請輸入正確的卡號", "請輸入正確的國際書碼", "請選擇正確的書類",
                                             "請輸入書名的關鍵字", "請選擇正確的租況"};

// The conditions of the period and the ticked filters, with their values.
QString conditions(const Filters &f, QVariantList *params)
{
    // Each condition and its value are appended together, since the placeholders are filled by
    // position. Both end days of the period count.
    QStringList where{QStringLiteral("日期 >= ?"), QStringLiteral("日期 <= ?")};
    *params << Clock::dateText(f.from) << Clock::dateText(f.to);
    // Title has no column here because its own branch below matches it by pattern.
    const char *const columns[FilterCount] = {"卡號", "國際書碼", "書籍類別", nullptr, "租況"};
    for (int i = 0; i < FilterCount; ++i) {
        if (!f.ticked[size_t(i)])
            continue;
        const QString value = cleaned(f.values[size_t(i)]);
        if (i == Title) {
            where << shopDb().dialect().likeInsensitiveEscaped(QStringLiteral("書名"), QStringLiteral("?"));
            *params << QStringLiteral("%") + Dialect::likeLiteral(value) + QStringLiteral("%");
        } else {
            where << QString::fromUtf8(columns[i]) + QStringLiteral(" = ?");
            *params << value;
        }
    }
    return where.join(QStringLiteral(" AND "));
}

// The same select over both tables, the history's first.
QString bothTables(const QString &select, const QString &where, const QString &tail = {})
{
    // The four texts go in with one arg() call, which does not look for placeholders inside a text
    // it has just inserted.
    QStringList parts;
    for (const QString &table : kTables)
        parts << QStringLiteral("SELECT %1 FROM %2 WHERE %3%4").arg(select, table, where, tail);
    // ALL matters: a plain UNION would drop one of two equal rows, such as a book rented once at
    // the same price in each table.
    return parts.join(QStringLiteral(" UNION ALL "));
}

QString text(const QString &column, const QVariant &v)
{
    return HistoryText::cell(QStringLiteral("外租內閱"), column, v);
}

}  // namespace

QString cleaned(const QString &value)
{
    // remove() edits in place, so it works on a copy. "It's" becomes "Its", and a lone apostrophe
    // becomes the empty text.
    return QString(value).remove(QLatin1Char('\''));
}

std::optional<Refusal> check(const Filters &filters)
{
    const char *const captions[FilterCount] = {"指定卡號", "指定書碼", "指定書類", "關鍵書名", "指定租況"};
    for (int i = 0; i < FilterCount; ++i) {
        if (!filters.ticked[size_t(i)])
            continue;
        // The cleaned value is tested because that is the one conditions() binds: a box holding
        // only an apostrophe counts as empty.
        if (cleaned(filters.values[size_t(i)]).isEmpty())
            return Refusal{Filter(i), QString::fromUtf8(kMessages[i])};
        // A text past what both backends answer a pattern of is refused in words.
        if (const FieldReader::Reading r =
                FieldReader::read(FieldReader::searchText(QString::fromUtf8(captions[i])), filters.values[size_t(i)]);
            !r)
            return Refusal{Filter(i), r.refusal};
    }
    return std::nullopt;
}

Result search(const Filters &filters)
{
    Result result;
    QVariantList one;
    const QString where = conditions(filters, &one);
    // One set of values for each half of the union: the period and one ticked filter make three
    // values, so six are bound.
    const QVariantList params = one + one;

    // Per table and book, then both tables' groups of a book added together.
    const QString keys = QStringLiteral("國際書碼, 書籍類別, 書名, 集數");
    Recordset rs = MSSQLMod::OpenSqlRs(
        bothTables(keys + QStringLiteral(", COUNT(*) AS n, SUM(租金) AS rent, SUM(扣金) AS deduction, "
                                         "SUM(折扣金) AS discount"),
                   where, QStringLiteral(" GROUP BY ") + keys),
        params);
    // A failure here does not end the search: the totals are still read, so an error can come
    // together with filled totals.
    if (!rs.ok())
        result.error = rs.error();
    // Each key column's kind found once, not at every row.
    const std::array<HistoryText::ColumnText, 4> keyText{
        HistoryText::ColumnText(kTables.last(), QStringLiteral("國際書碼")),
        HistoryText::ColumnText(kTables.last(), QStringLiteral("書籍類別")),
        HistoryText::ColumnText(kTables.last(), QStringLiteral("書名")),
        HistoryText::ColumnText(kTables.last(), QStringLiteral("集數"))};
    // Holds positions in result.books, not pointers, which appending to the list could leave
    // dangling.
    QHash<QString, qsizetype> at;
    QString key;
    for (; !rs.isEOF(); rs.MoveNext()) {
        std::array<QVariant, 4> keys;
        for (size_t i = 0; i < keys.size(); ++i)
            keys[i] = rs.value(int(i));
        // Null and empty keys apart, as the database groups them.
        key.clear();
        // The closing zero character keeps the pieces apart: without it, "ab","c" and "a","bc"
        // would make the same key.
        for (const QVariant &v : keys) {
            if (v.isNull())
                key += QLatin1Char('\x01');
            else
                key += v.toString();
            key += QChar(0);
        }
        const auto found = at.constFind(key);
        if (found == at.constEnd()) {
            at.insert(key, result.books.size());
            result.books << Book{keyText[0](keys[0]),
                                 keyText[1](keys[1]),
                                 keyText[2](keys[2]),
                                 keyText[3](keys[3]),
                                 rs.value(4).toLongLong(),
                                 Money::fromColumn(rs.value(5)),
                                 Money::fromColumn(rs.value(6)),
                                 Money::fromHundredths(Money::divide(Money::fromColumn(rs.value(7)).hundredths(), 100) * 100)};
        } else {
            Book &b = result.books[*found];
            b.lines += rs.value(4).toLongLong();
            b.rent = b.rent + Money::fromColumn(rs.value(5));
            b.deduction = b.deduction + Money::fromColumn(rs.value(6));
            // Each table's discount is brought to whole units before it is added: 10.30 from one
            // table and 5.40 from the other give 10 + 5 = 15, not 15.70.
            b.discount = b.discount
                         + Money::fromHundredths(Money::divide(Money::fromColumn(rs.value(7)).hundredths(), 100) * 100);
        }
    }
    for (const Book &b : result.books) {
        result.lines += b.lines;
        result.rent = result.rent + b.rent;
        result.deduction = result.deduction + b.deduction;
        result.discount = result.discount + b.discount;
    }

    // The cases are judged line by line, which the book groups no longer allow. A withdrawn line's
    // rent goes only into the last sum, and a line whose 租況 is null meets none of the cases, since
    // a comparison with null is not true.
    Recordset totals = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT SUM(CASE WHEN 租況 = '已租' THEN 1 ELSE 0 END), SUM(CASE WHEN 租況 = '已還' THEN 1 ELSE 0 END), "
                       "SUM(CASE WHEN 會員類別 = '零租' AND 租況 <> '已退' THEN 租金 ELSE 0 END), "
                       "SUM(CASE WHEN 會員類別 = '點數' AND 租況 <> '已退' THEN 租金 ELSE 0 END), "
                       "SUM(CASE WHEN 會員類別 = '內閱' AND 租況 <> '已退' THEN 租金 ELSE 0 END), "
                       "SUM(CASE WHEN 租況 = '已退' THEN 租金 ELSE 0 END) FROM (")
            + bothTables(QStringLiteral("租況, 會員類別, 租金"), where) + QStringLiteral(") lines"),
        params);
    // The books read so far are still returned; the six figures below keep their starting values.
    if (!totals.ok()) {
        result.error = totals.error();
        return result;
    }
    // Without a GROUP BY there is one row even when no line matches; its sums are then null, and
    // the two counts read as 0.
    if (!totals.isEOF()) {
        result.out = totals.value(0).toLongLong();
        result.returned = totals.value(1).toLongLong();
        result.zeroRent = Money::fromColumn(totals.value(2));
        result.points = Money::fromColumn(totals.value(3));
        result.inShop = Money::fromColumn(totals.value(4));
        result.withdrawn = Money::fromColumn(totals.value(5));
    }
    return result;
}

QStringList bookHeaders()
{
    return QString::fromUtf8("國際書碼 書籍類別 書名 集數 租還次數 計租金 計扣金 計折扣金").split(QLatin1Char(' '));
}

QStringList bookTexts(const Book &b)
{
    return {b.code, b.category, b.title, b.volume, QString::number(b.lines), b.rent.text(), b.deduction.text(),
            b.discount.text()};
}

QStringList totalPrefixes()
{
    return QString::fromUtf8("租還次數: 計租金: 計扣金: 計折扣金: 已租本數計: 已還本數計: 計零租金: 計點數: 計內閱: 計退書金點:")
        .split(QLatin1Char(' '));
}

QStringList totalTexts(const Result &r)
{
    // Must hold a value for each prefix, in the same order, because the loop pairs them by
    // position.
    const QStringList values{QString::number(r.lines), r.rent.text(),      r.deduction.text(), r.discount.text(),
                             QString::number(r.out),   QString::number(r.returned), r.zeroRent.text(),
                             r.points.text(),          r.inShop.text(),     r.withdrawn.text()};
    QStringList texts;
    const QStringList prefixes = totalPrefixes();
    for (int i = 0; i < prefixes.size(); ++i)
        texts << prefixes.at(i) + values.at(i);
    return texts;
}

Lines bookLines(const QString &code, const QDate &from, const QDate &to)
{
    Lines out;
    const QStringList columns =
        QString::fromUtf8("卡號 會員類別 租況 租金 國際書碼 書籍類別 書名 集數 限還日期 還書日期").split(QLatin1Char(' '));
    const QVariantList one{Clock::dateText(from), Clock::dateText(to), code};
    Recordset rs = MSSQLMod::OpenSqlRs(
        bothTables(columns.join(QStringLiteral(", ")), QStringLiteral("日期 >= ? AND 日期 <= ? AND 國際書碼 = ?")),
        one + one);
    if (!rs.ok())
        out.error = rs.error();
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList row;
        for (int i = 0; i < columns.size(); ++i)
            row << text(columns.at(i), rs.value(i));
        out.rows << row;
    }
    return out;
}

QStringList categories()
{
    QStringList list;
    Recordset rs = MSSQLMod::OpenSqlRs(QStringLiteral("SELECT 類別 FROM 類別 ORDER BY 類別 ASC"));
    for (; !rs.isEOF(); rs.MoveNext())
        list << rs.text(QStringLiteral("類別"));
    return list;
}

QStringList states()
{
    // search() compares 租況 with these same words in its SQL, so a change here has to be made there
    // too.
    return {QStringLiteral("已租"), QStringLiteral("已還"), QStringLiteral("已退")};
}

}  // namespace QuickLookup
