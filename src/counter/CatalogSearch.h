#pragma once
// The book search window's look-up of the shop's catalogue (店內書籍): one of
// thirteen columns, contains or equal (the three number columns compared as
// numbers), optionally every book sharing the first exact match's title, or
// the books created in a range of days. The typed text is always a bound
// parameter, and a contains search finds "%" and "_" as typed. Read-only.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace CatalogSearch {

// The condition columns of Cmba, by index; the column searched is taken from
// here by the chosen index, never from the combo's text.
QStringList columns();
// The hint of Label1(19) for a column index ("條件式：書名<輸入字串>").
QString hint(int index);
// 完篇, 年禁 and 庫存 hold numbers and are compared as numbers.
bool isNumeric(int index);
inline constexpr int kCodeColumn = 1;  // 國際書碼: scanned, no composed input

enum class Order { TitleVolume, Volume };  // Optb(0) 書名,集數; Optb(1) 集數

struct Query {
    int column = 0;          // index into columns(); out of range: no selection
    QString text;            // as typed
    bool contains = true;    // Chk ticked (模糊比對)
    bool wholeSet = false;   // chkonly (完整套裝), exact match only
    bool byDate = false;     // Opta(1): the creation-date range
    QDate from, to;          // DTPa(0), DTPa(1)
    Order order = Order::TitleVolume;
};

// The rows a search lists are read a page at a time, in its order: the
// first page at once, each further one as the grid scrolls to it.
inline constexpr int kPageRows = 200;

// What a listed search reads by: its condition (a whole set's resolved to
// the first match's title), parameters and order. A contains search of the
// title reads by the typed text through the index of the titles' pieces
// (書名字對) instead, its condition tested there.
struct Listing {
    QString where;
    QVariantList params;
    Order order = Order::TitleVolume;
    QString titleText;  // the typed text of a contains search of the title
};

struct Result {
    enum Kind {
        Listed,      // rows (possibly none) to show
        NoColumn,    // "條件選項請勿輸入其它文字": nothing changes
        NoText,      // a text of apostrophes alone: nothing searched, the grid stays
        BadDate,     // a range box holds no date: message names the box
        Failed,      // the query could not run: an empty grid
        TooLong,     // a text past FieldReader::kMaxSearchText: message says so, nothing searched
    };
    Kind kind = Listed;
    QString message;
    QList<QVariantList> rows;  // grid columns 1 to 15, 書況 as stored: the first page
    QList<qint64> rowIds;
    bool more = false;         // rows past the first page: read them with page()
    Listing listing;           // what page() and count() read by
    bool listed() const { return kind == Listed || kind == Failed; }
};
Result search(const Query &q);
// The rows of a listed search from a 0-based position on, a page of them
// (more: rows past it); a Failed result when they cannot be read.
Result page(const Listing &listing, qint64 from);
// Every row a listed search lists (-1, and the reason, when it cannot be counted).
qint64 count(const Listing &listing, QString *error = nullptr);

// The grid's headings, columns 1 to 15 (column 0 holds the row number).
QStringList headings();
inline constexpr int kConditionColumn = 11;  // 書況 in a row of search() (grid column 12)

// 書況 as a word: 0 (or empty) "正常" to 5 "其它"; marked (yellow) for 1 to 5;
// any other value keeps its text, unmarked.
struct Condition {
    QString text;
    bool marked = false;
};
Condition condition(const QVariant &stored);

// Label1(11) after a search: the count in contains mode, the usage note otherwise.
QString countCaption(bool contains, qint64 n);
QString usageNote();

}  // namespace CatalogSearch
