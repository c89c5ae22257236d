/*
 * Turns a choice from a fixed list of search conditions, with the text typed for it, into SQL over
 * 店內書籍. build() checks the input and returns a Search holding either a refusal message or two
 * statements, one for the grid and one for the export; run() then opens whichever statement it is
 * given. Typed values travel as bound parameters and never become part of the SQL text. For a date
 * range, readRange() has to turn the answer into two dates before build() is called.
 */
#include "books/CatalogueSearch.h"

#include "core/NumberText.h"
#include "core/StoredDate.h"
#include "db/QueryFacade.h"
#include "db/Schema.h"

namespace CatalogueSearch {

namespace {

const QString kBooks = QStringLiteral("店內書籍");
const QString kShortList = QStringLiteral("類別,書名,集數,國際書碼");
const QString kExportColumns =
    QStringLiteral("建檔日期,國際書碼,類別,櫃位,店內書碼,書商代碼,書名,集數,系列,作者,出版社,定價,庫存");
const QString kGridOrder = QStringLiteral(" ORDER BY 類別 ASC, 建檔日期 DESC");
// Ending on rid gives books that tie on the other columns a fixed order from one export to the
// next.
const QString kExportOrder = QStringLiteral(" ORDER BY 類別 ASC, 書名 ASC, 集數 ASC, 建檔日期 DESC, rid");

// A name the schema does not know counts as Text, so it is compared without a CAST and shown
// unformatted.
ColType typeOf(const QString &column)
{
    if (const TableDef *t = Schema::table(kBooks))
        if (const Column *c = t->find(column))
            return c->type;
    return ColType::Text;
}

// A column compared as text: whole-number columns (年禁, 書況, 完篇, 折扣,
// 套書) as their digits, so "contains 1" finds 10 and 21 on both backends.
QString asText(const QString &column)
{
    return typeOf(column) == ColType::Text ? column : QStringLiteral("CAST(%1 AS TEXT)").arg(column);
}

// The text condition: equal when exact, else contains, "%" and "_" typed
// standing for themselves.
QString textCondition(const QString &column, const QString &content, bool exact, QVariantList *params)
{
    // The exact form binds the content as typed, without escaping, because = has no wildcards.
    if (exact) {
        *params << content;
        return asText(column) + QStringLiteral(" = ?");
    }
    *params << QStringLiteral("%") + Dialect::likeLiteral(content) + QStringLiteral("%");
    return shopDb().dialect().likeInsensitiveEscaped(asText(column), QStringLiteral("?"));
}

QString numberRefusal() { return QStringLiteral("〔內容〕必須是數值,請重新輸入!!"); }

// Builds both statements over the same condition and parameters, so grid and export select the
// same books. Without exportColumns the export is simply the grid's statement, its columns and
// order included.
Search listing(const QString &where, const QVariantList &params, bool exportColumns, const QString &gridColumns = kShortList)
{
    Search s;
    s.grid = {QStringLiteral("SELECT %1 FROM 店內書籍 WHERE %2%3").arg(gridColumns, where, kGridOrder), params};
    s.exported = exportColumns
        ? Statement{QStringLiteral("SELECT %1 FROM 店內書籍 WHERE %2%3").arg(kExportColumns, where, kExportOrder), params}
        : s.grid;
    return s;
}

// A tool's listing: no parameters, exported as listed.
Search fixed(const QString &sql)
{
    Search s;
    s.grid = {sql, {}};
    s.exported = s.grid;
    return s;
}

// Both statements stay empty here, so refusal must be looked at before either is run.
Search refusal(const QString &message)
{
    Search s;
    s.refusal = message;
    return s;
}

}  // namespace

const QList<Entry> &entries()
{
    using K = Kind;
    // The position in this list is the entry number build() receives, and build() also treats the
    // first ten positions differently, so inserting or moving an entry changes behaviour as well
    // as order.
    static const QList<Entry> list{
        {QStringLiteral("書名"), K::TextField},           {QStringLiteral("類別"), K::TextField},
        {QStringLiteral("櫃位"), K::TextField},           {QStringLiteral("系列"), K::TextField},
        {QStringLiteral("作者"), K::TextField},           {QStringLiteral("出版社"), K::TextField},
        {QStringLiteral("年禁"), K::TextField},           {QStringLiteral("庫存"), K::NumberField},
        {QStringLiteral("書況"), K::TextField},           {QStringLiteral("完篇"), K::TextField},
        {QStringLiteral("國際書碼重覆"), K::RepeatedCodes}, {QStringLiteral("建檔日期空白"), K::NoDate},
        {QStringLiteral("定價"), K::NumberField},         {QStringLiteral("建檔日期"), K::DateField},
        {QStringLiteral("刪除重覆書碼"), K::RemoveDuplicates}, {QStringLiteral("套書編號"), K::SetNumber},
        {QStringLiteral("套書群組"), K::SetGroups},       {QStringLiteral("備註"), K::TextField},
        {QStringLiteral("建檔日期範圍"), K::DateRange},   {QStringLiteral("租金"), K::NumberField},
        {QStringLiteral("折扣"), K::TextField},           {QStringLiteral("內租金"), K::NumberField},
        {QStringLiteral("對象"), K::NumberField},         {QStringLiteral("建檔年度"), K::CreationYear},
        {QStringLiteral("系列代碼"), K::TextField},       {QStringLiteral("書商代碼"), K::TextField},
    };
    return list;
}

QString rangePrompt()
{
    return QStringLiteral("請輸入書籍建檔日期範圍\n輸入格式：2010-08-01,2010-08-31\n");
}

QString rangeDefault(const QDate &today)
{
    const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
    return day + QLatin1Char(',') + day;
}

// Ends in one of three ways: cancelled for no answer or a blank one, a refusal, or two valid
// dates. A first date may already be set when the second is refused, so range counts only when
// neither of the others is set.
RangeReading readRange(const std::optional<QString> &answer)
{
    RangeReading r;
    if (!answer || answer->trimmed().isEmpty()) {
        r.cancelled = true;
        return r;
    }
    if (!answer->contains(QLatin1Char(','))) {
        r.refusal = QStringLiteral("輸入書籍建檔日期範圍,必須使用 ',' 分開;請重新輸入!!");
        return r;
    }
    // The comma check above guarantees at least two parts; anything after a second comma is
    // ignored.
    const QStringList parts = answer->split(QLatin1Char(','));
    r.range.first = StoredDate::typed(parts.at(0).trimmed());
    if (!r.range.first.isValid()) {
        r.refusal = QStringLiteral("輸入的第1個日期並非日期格式,請重新輸入!!");
        return r;
    }
    r.range.second = StoredDate::typed(parts.at(1).trimmed());
    if (!r.range.second.isValid())
        r.refusal = QStringLiteral("輸入的第2個日期並非日期格式,請重新輸入!!");
    return r;
}

Search build(int entry, const QString &content, bool exact, const Range &range)
{
    if (entry < 0 || entry >= entries().size())
        return refusal(QStringLiteral("條件選項請勿輸入其它文字"));
    // Positions 0 to 9, 書名 to 完篇, need content. Later ones include listings that take none, such
    // as 建檔日期空白 at 11, so each remaining kind does its own checking.
    if (content.isEmpty() && entry < 10)
        return refusal(QStringLiteral("內容必須有值."));
    const Entry &e = entries().at(entry);
    const QString day = QStringLiteral("yyyy-MM-dd");
    QVariantList params;
    switch (e.kind) {
    case Kind::TextField:
        // listing() takes params by reference, so it sees the value textCondition() adds whichever
        // argument is evaluated first.
        return listing(textCondition(e.text, content, exact, &params), params, true);
    case Kind::NumberField: {
        bool ok = false;
        // The content is converted to the column's own type, so the comparison is between numbers;
        // a text that converts to NULL is refused as well, since = NULL would match nothing.
        const QVariant v = columnValueFromText(typeOf(e.text), content, &ok);
        if (!ok || v.isNull())
            return refusal(numberRefusal());
        return listing(e.text + QStringLiteral(" = ?"), {v}, true);
    }
    case Kind::DateField: {
        const QDate d = StoredDate::typed(content.trimmed());
        if (!d.isValid())
            return refusal(QStringLiteral("〔內容〕必須是日期(例:2011-01-01),請重新輸入!!"));
        return listing(QStringLiteral("建檔日期 = ?"), {d.toString(day)}, false);
    }
    case Kind::CreationYear: {
        const std::optional<qint64> year = NumberText::wholeNumber(content);
        // The upper limit keeps the following year at four digits, which comparing dates as text
        // requires. For 2011 the bounds are "2011-01-01" included and "2012-01-01" excluded.
        if (!year || *year < 1 || *year > 9998)
            return refusal(QStringLiteral("〔內容〕必須是年度數值(例:2011),請重新輸入!!"));
        // A range on the stored text, so the index on 建檔日期 serves.
        const QDate from(int(*year), 1, 1);
        return listing(QStringLiteral("建檔日期 >= ? AND 建檔日期 < ?"),
                       {from.toString(day), from.addYears(1).toString(day)}, false);
    }
    // Both ends are included. The dates are not checked again here, so the caller must pass a
    // range that readRange() accepted.
    case Kind::DateRange:
        return listing(QStringLiteral("建檔日期 >= ? AND 建檔日期 <= ?"),
                       {range.first.toString(day), range.second.toString(day)}, false,
                       kShortList + QStringLiteral(",建檔日期"));
    case Kind::NoDate:
        return fixed(QStringLiteral("SELECT 類別,書名,集數,國際書碼 FROM 店內書籍 WHERE 建檔日期 IS NULL"));
    case Kind::RepeatedCodes:
        // 庫存 fills the first three places so that 國際書碼 stays the fourth column, as in kShortList.
        // COUNT(國際書碼) skips NULL, so books without a code are not listed as repeats.
        return fixed(QStringLiteral("SELECT 庫存,庫存,庫存,國際書碼 FROM 店內書籍 GROUP BY 庫存,國際書碼 "
                                    "HAVING COUNT(國際書碼) > 1"));
    case Kind::SetGroups:
        return fixed(QStringLiteral("SELECT 書名,套書 AS 套書編號 FROM 店內書籍 WHERE 套書 > 0 GROUP BY 書名,套書 "
                                    "ORDER BY 套書 ASC"));
    case Kind::SetNumber: {
        const std::optional<qint64> set = NumberText::wholeNumber(content);
        if (!set || *set <= 0)
            return refusal(QStringLiteral("套書編號必須大於 0 且須為數值"));
        // The number check only validates; the search itself runs on the digits as text, so
        // without exact a 1 also finds sets 10 and 21.
        return listing(textCondition(QStringLiteral("套書"), content.trimmed(), exact, &params), params, true);
    }
    // This kind has no listing to build and ends in the same refusal as an entry outside the list.
    case Kind::RemoveDuplicates: break;
    }
    return refusal(QStringLiteral("條件選項請勿輸入其它文字"));
}

Recordset run(const Statement &statement)
{
    return MSSQLMod::OpenSqlRs(statement.sql, statement.params);
}

QString cellText(const QString &column, const QVariant &value)
{
    return cellText(typeOf(column), value);
}

// NULL gives an empty text before the type is considered, so a missing price shows blank and not
// as an amount. Callers with many cells of one column can look up its type once and use this
// overload directly.
QString cellText(ColType type, const QVariant &value)
{
    if (value.isNull())
        return QString();
    if (type == ColType::Money)
        return Money::fromColumn(value).text();
    return value.toString();
}

}  // namespace CatalogueSearch
