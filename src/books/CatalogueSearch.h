#pragma once
// The book window's conditional search: the 26 entries of its tool combo, the
// statements each field entry makes (one for the book grid, one for the
// workbook export of the last search), and the date range the range entries
// ask for. What the operator typed always travels as a bound parameter; the
// column comes from the fixed entry list, never from the combo's text.

#include "db/Recordset.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

namespace CatalogueSearch {

enum class Kind {
    TextField,         // equals (exact) or contains the content
    NumberField,       // equals the content read as a number
    DateField,         // 建檔日期 equals the content read as a date
    CreationYear,      // the year of 建檔日期
    DateRange,         // 建檔日期 within a typed range
    NoDate,            // 建檔日期 is null
    RepeatedCodes,     // codes held more than once with the same 庫存
    SetGroups,         // titles and set numbers in use
    SetNumber,         // one set number
    RemoveDuplicates,  // the duplicate removal, no listing
};

struct Entry {
    QString text;  // what the combo shows; for a field the 店內書籍 column
    Kind kind;
};
// The combo's entries, index from 0.
const QList<Entry> &entries();
inline constexpr int kRemoveDuplicates = 14;
inline constexpr int kRemark = 17;
inline constexpr int kDateRange = 18;

// A statement with its parameters, kept as the last search.
struct Statement {
    QString sql;
    QVariantList params;
    bool isEmpty() const { return sql.isEmpty(); }
};

struct Range {
    QDate first, second;
};

// The range box's prompt and its default answer (today twice).
QString rangePrompt();
QString rangeDefault(const QDate &today);

// An answer of the range box read. Cancelled or blank: nothing to do, no
// message; otherwise either the range or the refusal to show.
struct RangeReading {
    bool cancelled = false;
    QString refusal;
    Range range;
    bool ok() const { return !cancelled && refusal.isEmpty(); }
};
RangeReading readRange(const std::optional<QString> &answer);

// The two statements of an entry, or why it cannot run (the message to show).
struct Search {
    QString refusal;
    Statement grid;
    Statement exported;
    bool ok() const { return refusal.isEmpty(); }
};
// entry: the combo's index (-1 none); range: for the range entry only.
Search build(int entry, const QString &content, bool exact, const Range &range = {});

Recordset run(const Statement &statement);

// A cell of a listing as shown and exported: the catalogue's money columns
// (集數, 定價 kept in hundredths) as their amount, nulls empty.
QString cellText(const QString &column, const QVariant &value);
// The same for a column whose type is known (a long export looks it up once).
QString cellText(ColType type, const QVariant &value);

}  // namespace CatalogueSearch
