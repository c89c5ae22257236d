/*
 * Replaces one value of a rule column with another in every row that holds it, by a single UPDATE.
 * An Entry ties the caption the user picks to a column and to the way its text is read. change()
 * and changeNewToOld() convert the current text first and the new one second, and return an error
 * before any statement runs if either is refused.
 */
#include "settings/RuleBulkChange.h"

#include "db/QueryFacade.h"
#include "core/Money.h"
#include "core/NumberText.h"

#include <cmath>

namespace RuleBulkChange {

namespace {

Entry entry(const char *caption, const char *column, Way way, bool whole)
{
    return {QString::fromUtf8(caption), QString::fromUtf8(column), way, whole};
}

// A typed value as the column takes it; a fraction never matches a whole
// column, and a whole column stores the whole part of a new value.
struct Value {
    // matchesNothing goes with ok true: the text is valid, but no stored value can equal it.
    bool ok = true;
    bool matchesNothing = false;
    QVariant value;
    QString error;
};

// current tells whether text is the value searched for or the new one. That decides the wording of
// a refusal and whether surplus decimals match nothing or are cut to what the column holds.
Value take(const Entry &e, const QString &text, bool current)
{
    Value v;
    switch (e.way) {
    case Way::Text:
        v.value = text;
        return v;
    case Way::TypedNumber:
        if (const auto n = NumberText::wholeNumber(text)) {
            v.value = *n;
            return v;
        }
        v.ok = false;
        v.error = (current ? QStringLiteral("當欄位內容〔") : QStringLiteral("變更內容〔")) + text
            + QStringLiteral("〕必須是數字,資料未變更.");
        return v;
    case Way::LeadingNumber: {
        bool ok = false;
        const double n = NumberText::Val(text, &ok);
        const std::optional<NumberText::Decimal> d = NumberText::leadingDecimal(text);
        // Below 9e15 a double still holds every whole number exactly, so the comparison with trunc
        // and the cast to qint64 lose nothing.
        if (!ok || !d || std::fabs(n) >= 9e15) {
            v.ok = false;
            v.error = QStringLiteral("數值〔") + text + QStringLiteral("〕過大,資料未變更.");
            return v;
        }
        if (!e.whole) {
            // A money column holds hundredths: a current value with more
            // places matches no rule, a new one is rounded by the shop's rule.
            qint64 scale = 1;
            // scale covers the places beyond the second. For 12.345 it is 10 and the remainder 5,
            // so as a current value it matches nothing; 12.340 leaves 0 and is taken as 1234
            // hundredths.
            for (int i = 2; i < d->scale; ++i)
                scale *= 10;
            if (d->scale <= 2) {
                // Brings the digits to hundredths: "5" is 5 * 100, "5.5" is 55 * 10 and "5.25"
                // stays 525.
                v.value = Money::fromHundredths(d->digits * (d->scale == 0 ? 100 : d->scale == 1 ? 10 : 1)).toColumn();
            } else if (current && d->digits % scale != 0) {
                v.matchesNothing = true;
            } else {
                v.value = Money::fromHundredths(Money::divide(d->digits, scale)).toColumn();
            }
        } else if (current && n != std::trunc(n)) {
            v.matchesNothing = true;
        } else {
            v.value = qint64(std::trunc(n));
        }
        return v;
    }
    }
    return v;
}

SqlResult failed(const QString &error) { return SqlResult{false, error, 0, {}}; }

// A new count, day or fee below 0 means nothing to the counter (a fee of -5 pays the member).
Value takeNew(const Entry &e, const QString &text)
{
    // Only the new value is tested for its sign, so a negative value already stored can still be
    // named as the current one and replaced. Text entries have no sign to test.
    Value v = take(e, text, false);
    if (v.ok && e.way != Way::Text && v.value.toLongLong() < 0) {
        v.ok = false;
        v.error = QStringLiteral("變更內容〔") + text + QStringLiteral("〕不可小於 0,資料未變更.");
    }
    return v;
}

}  // namespace

// Caption and column often differ, as 新書限還 and 新限還 do. The last flag is true for the whole-number
// columns and false for the money columns, which keep hundredths.
const QList<Entry> &feeRuleEntries()
{
    static const QList<Entry> entries{
        entry("會員類別", "會員類別", Way::Text, false),     entry("書籍類別", "書籍類別", Way::Text, false),
        entry("新書限還", "新限還", Way::LeadingNumber, true), entry("新數限還", "新數還", Way::LeadingNumber, true),
        entry("新逾期金", "逾期", Way::LeadingNumber, false),  entry("舊逾期金", "舊逾期", Way::LeadingNumber, false),
        entry("新損毀金", "損毀", Way::LeadingNumber, false),  entry("舊損毀金", "舊損毀", Way::LeadingNumber, false)};
    return entries;
}

// TypedNumber reads its text as a whole number without looking at the whole flag, which matters to
// LeadingNumber only.
const QList<Entry> &dueDayEntries()
{
    static const QList<Entry> entries{
        entry("會員類別", "會員類別", Way::Text, false), entry("書籍類別", "書籍類別", Way::Text, false),
        entry("限天", "限天", Way::TypedNumber, true),   entry("書箱", "書箱", Way::TypedNumber, true),
        entry("續租", "續租", Way::TypedNumber, true),   entry("次數", "次數", Way::TypedNumber, true),
        entry("停租", "停租", Way::TypedNumber, true),   entry("次新", "次新", Way::TypedNumber, true)};
    return entries;
}

// The pointer leads into the list passed in, so that list must outlive it; the two static lists
// above do. An unknown caption gives nullptr, which callers have to test.
const Entry *find(const QList<Entry> &entries, const QString &caption)
{
    for (const Entry &e : entries)
        if (e.caption == caption)
            return &e;
    return nullptr;
}

QString question(const QString &caption, const QString &current, const QString &replacement)
{
    return QStringLiteral("確定要將〔") + caption + QStringLiteral("值=") + current + QStringLiteral("〕調整為〔")
        + replacement + QStringLiteral("〕?");
}

QString newToOldQuestion(const QString &category, const QString &current, const QString &replacement)
{
    return QStringLiteral("確定要將〔書籍類別=") + category + QStringLiteral(",新書轉舊值=") + current
        + QStringLiteral("〕調整為〔") + replacement + QStringLiteral("〕?");
}

SqlResult change(const QString &table, const Entry &e, const QString &current, const QString &replacement)
{
    const Value from = take(e, current, true);
    if (!from.ok)
        return failed(from.error);
    const Value to = takeNew(e, replacement);
    if (!to.ok)
        return failed(to.error);
    // Reported as a success with 0 rows and no statement run, but only after the new value has
    // passed its checks too.
    if (from.matchesNothing)
        return SqlResult{true, {}, 0, {}};
    // Table and column names cannot be bound as parameters and are put into the text, so table
    // must be a name fixed by the program. The two values are bound.
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(table, e.column),
                             {to.value, from.value});
}

SqlResult changeNewToOld(const QString &category, const QString &current, const QString &replacement)
{
    // Built here and not listed in feeRuleEntries(), because this change is also limited to one
    // 書籍類別, which change() has no condition for.
    const Entry days = entry("新書轉舊", "新舊", Way::LeadingNumber, true);
    const Value from = take(days, current, true);
    if (!from.ok)
        return failed(from.error);
    const Value to = takeNew(days, replacement);
    if (!to.ok)
        return failed(to.error);
    if (from.matchesNothing)
        return SqlResult{true, {}, 0, {}};
    return MSSQLMod::ExecSql(QStringLiteral("UPDATE 租書設定 SET 新舊 = ? WHERE 書籍類別 = ? AND 新舊 = ?"),
                             {to.value, category, from.value});
}

}  // namespace RuleBulkChange
