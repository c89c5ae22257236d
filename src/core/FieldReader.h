#pragma once
// The one reader of a number, a date or a text that a box or an imported file
// hands to a posting or a rule: the field says its kind and range, the reader
// answers with the value or with the refusal to show, naming the field.
// Nothing past the field's range is ever cut, rounded or read as 0: a third
// decimal, 2^63, letters or full-width digits are refused in words.

#include "core/MoneyRange.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <utility>

namespace FieldReader {

enum class Kind {
    Amount,  // money or points, at most `places` decimals, from min to max
    Whole,   // a rate or a count: a whole number from min to max ("30.0" is 30)
    Date,    // a real calendar day: yyyy/MM/dd or yyyy-MM-dd; a date-time is its date
    Text,    // a text of at most maxLength characters
};

struct Field {
    QString caption;    // shown as 〔caption〕 in the refusal
    Kind kind = Kind::Amount;
    qint64 min = 0;     // hundredths for an amount, the number itself for a whole
    qint64 max = 0;
    int places = 2;     // an amount's decimals; 0 for whole 元
    int maxLength = 0;  // a text's characters
    QString refusal;    // the screen's own words for any refusal; empty: the reader's
    bool optional = false;  // an empty box or cell is no value (null), not a refusal

    Field &saying(const QString &words) { refusal = words; return *this; }
    Field &orEmpty() { optional = true; return *this; }
};

// The amounts a box may hold: 0 to 99,999,999.99 (the F9 box's limit too).
Field amount(const QString &caption, Money max = MoneyRange::max());
// An amount below 0 only where it means something (a balance, a return).
Field signedAmount(const QString &caption, Money bound = MoneyRange::max());
// Whole 元 (or points) from min to max.
Field wholeAmount(const QString &caption, qint64 min = 0, qint64 max = MoneyRange::kMaxWhole);
// A whole percent from 0 to max (100 where a rate cannot exceed the whole).
Field rate(const QString &caption, qint64 max = 100);
// A whole count from min (1 where 0 means nothing) to max.
inline constexpr qint64 kMaxCount = 99'999'999;
Field count(const QString &caption, qint64 min = 0, qint64 max = kMaxCount);
Field date(const QString &caption);
Field text(const QString &caption, int maxLength);
// A search box: a text both backends still answer a pattern of.
inline constexpr int kMaxSearchText = 200;
inline Field searchText(const QString &caption) { return text(caption, kMaxSearchText); }

struct Reading {
    QString refusal;   // empty when the value was read
    bool empty = false;  // an optional field left empty: no value
    Money money;       // Amount
    qint64 whole = 0;  // Whole (and Amount with places 0, in 元)
    QDate date;        // Date
    QString text;      // Text, and the trimmed text of any kind
    bool ok() const { return refusal.isEmpty(); }
    explicit operator bool() const { return ok(); }
    // The value as a column stores it: null when empty.
    QVariant column(Kind kind) const;
};

// A cell a workbook cannot give as the spreadsheet shows it (a text formula
// whose file holds a number as its result, a formula's error value, a number
// of more digits than a sheet shows, a damaged text): read, it is refused as
// the field's 〔caption〕 followed by these words and, when the reader knows
// it, the cell's place " (工作表 Sheet1 的儲存格 B2)".
struct CellFault {
    CellFault() = default;
    explicit CellFault(QString words, QString where = {}) : words(std::move(words)), where(std::move(where)) {}
    QString words;
    QString where;  // "工作表 Sheet1 的儲存格 B2", or empty
};

// A number cell whose number format shows it otherwise than as its plain
// number ("0000000000123" for 123 under "0000000000000", "1,234.50"): a
// number, date or count field reads the number, a text field the text shown.
// Where the reader cannot tell what the format shows (known false), a text
// field refuses the cell, naming the format. As a QString it is the text
// shown (the plain number when that is not known).
struct ShownNumber {
    double number = 0;
    QString shown;
    QString format;
    bool known = false;
    QString text() const;
};

// The words for a number of 16 digits or more (a serial typed as a number):
// a sheet shows 15 significant digits, so the others were never seen, and no
// text of it is what the sheet shows.
QString unshownDigits(double number);

Reading read(const Field &field, const QString &typed);
// An imported cell: numbers as the file holds them (a whole or a double),
// dates and date-times as the file's date cells, a truth value as the
// spreadsheet shows it (TRUE, FALSE: no number nor day, and no text either,
// where it would be stored as a word the sheet never held), a CellFault
// refused, a ShownNumber as its number
// or, in a text field, its text shown; anything else as text.
Reading readCell(const Field &field, const QVariant &cell);

// The characters of a text as a person counts them: a character outside the
// Basic Multilingual Plane (an emoji, a CJK Extension-B ideograph) is one,
// though UTF-16 holds it in two units. Every limit of a text counts so.
int characters(QStringView text);
// The first `most` characters of the text, never half of one.
QString leftCharacters(const QString &text, int most);

// "〔caption〕不可含有控制字元!!" when the text holds a control character other
// than a line break or a tab; empty otherwise. A text field refuses it so.
QString controlRefusal(const QString &caption, const QString &text);

// "〔caption〕開頭是看不見的字元 U+FEFF,..." when the text begins with U+FEFF,
// which neither database keeps at the start of a text; empty otherwise.
QString leadingMarkRefusal(const QString &caption, const QString &text);

// Whether the text (blanks around it aside) is written as a number, whatever
// its places or size: where a box keeps its own words for one that is not,
// the reader still reads (and refuses) every number.
bool writtenAsNumber(const QString &typed);

// The refusal of a value out of the field's range, as read() words it.
QString rangeRefusal(const Field &field);

}  // namespace FieldReader

Q_DECLARE_METATYPE(FieldReader::CellFault)
Q_DECLARE_METATYPE(FieldReader::ShownNumber)
