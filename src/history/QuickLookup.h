#pragma once
// The quick rental lookup (租書速查): the rental lines of a period in both
// rental tables, narrowed by up to five filters, grouped by book with their
// count and sums, the ten totals, and the lines of one book.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <array>
#include <optional>

namespace QuickLookup {

// The five filters in the order they are checked: 指定卡號, 指定書碼, 指定書類,
// 關鍵書名, 指定租況.
enum Filter { Card, Code, Category, Title, State, FilterCount };

struct Filters {
    QDate from, to;
    std::array<bool, FilterCount> ticked{};
    std::array<QString, FilterCount> values;
};

// A filter's value as it is used: apostrophes removed.
QString cleaned(const QString &value);
struct Refusal {
    Filter filter;
    QString message;  // names the box to fill
};
// The first ticked filter whose value is empty, in the order above.
std::optional<Refusal> check(const Filters &filters);

struct Book {
    QString code, category, title, volume;
    qint64 lines = 0;
    Money rent, deduction, discount;  // the discount of each table rounded to whole units before they are added
};
struct Result {
    QList<Book> books;
    // 租還次數, 計租金, 計扣金, 計折扣金: over the books.
    qint64 lines = 0;
    Money rent, deduction, discount;
    // 已租本數計, 已還本數計; 計零租金, 計點數, 計內閱 (not 已退); 計退書金點 (已退).
    qint64 out = 0, returned = 0;
    Money zeroRent, points, inShop, withdrawn;
    QString error;  // a query failed: what it did not give stays empty
};
Result search(const Filters &filters);

// The grid's headers and the texts of a book's row.
QStringList bookHeaders();
QStringList bookTexts(const Book &book);
// The ten totals as the labels show them ("租還次數:12").
QStringList totalTexts(const Result &result);
QStringList totalPrefixes();

// The lines of one book code in the period, whatever the filters: 卡號 會員類別
// 租況 租金 國際書碼 書籍類別 書名 集數 限還日期 還書日期, the history's first.
struct Lines {
    QList<QStringList> rows;
    QString error;
};
Lines bookLines(const QString &code, const QDate &from, const QDate &to);

// The word list of categories, ascending; and the three states.
QStringList categories();
QStringList states();

}  // namespace QuickLookup
