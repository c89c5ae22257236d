#pragma once
// The counter's search of the shop's own catalogue (店內書籍) on the
// reservations page: one of seven book fields, the typed text found inside
// it (keyword) or equal to it (exact), at most 500 books while the cap is on.
// The text is always a bound parameter; a keyword's "%" and "_" are found
// as typed, not as wildcards.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace LocalBookSearch {

// The field list of Cmbdirbk, positions 0 to 6; each names its column.
QStringList fields();
inline constexpr int kCap = 500;

struct Query {
    QString field;        // one of fields(); any other text searches nothing
    QString text;         // as typed, blanks included
    bool keyword = true;  // 關鍵; false: 完全(可書碼)
    bool capped = true;   // 限顯示500本
};

// One found book; rowId addresses it for the reservation.
struct Book {
    qint64 rowId = -1;
    QString code, shopCode, title, volume, category, shelf, stock;
    bool allOut() const { return stock == QLatin1String("0"); }
    // The cells after the running number: ... 數量, 預約 ("Y").
    QStringList cells() const;
};

struct Result {
    enum Kind { Listed, Refused, NotAField, Failed };
    Kind kind = Listed;
    QString message;  // a refusal's message, a failure's reason
    QList<Book> books;
};
Result search(const Query &query);

// "找到書籍量：n本" and "預約書籍量：n本".
QString foundCaption(qint64 n);
QString tickedCaption(qint64 n);

}  // namespace LocalBookSearch
