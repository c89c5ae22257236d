#pragma once
// A made-up shop of a chosen size in the open shop database: books, members
// of every class with their class rows, the fee, due-day and rebate rules
// that serve them, and years of rental lines over the live and the history
// table. The same seed gives the same rows, so a slow query can be found
// again; the benchmark builds the large shops with it and a test the tiny one.
//
// The shop is consistent as the counter expects it: each book's 庫存 is its
// copies less its open lines, every line's card and book exist, settled lines
// (back, rebate done or none) are in the history except today's returns,
// and the live table holds the open lines and those whose rebate is pending.

#include "db/PostingResult.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace ShopGenerator {

struct Size {
    qint64 books = 0;
    qint64 members = 0;
    qint64 rentals = 0;
};
// 100,000 books, 20,000 members, 1,000,000 rental lines.
Size shopScale();
// A tenth of it.
Size tenthScale();

// What a generated shop holds, for the checks and the benchmark's picks.
struct Shop {
    Size size;
    qint64 copies = 0;          // copies of all books: 庫存 plus the open lines
    qint64 openLines = 0;       // 租況 已租 (both tables)
    qint64 overdueLines = 0;    // open and due before today
    qint64 liveLines = 0, historyLines = 0;
    qint64 pendingRebates = 0;  // 回饋 N with a 生效日期 after today
    qint64 maturedRebates = 0;  // 回饋 N with a 生效日期 today or before
    qint64 settledToday = 0;    // settled lines still in the live table
};

// The card, phone and book code of the nth member or book (0-based): the
// generator writes them so and the benchmark picks by them.
QString memberCard(qint64 n);
QString memberPhone(qint64 n);
QString bookCode(qint64 n);

// Writes the shop into the open, empty shop database (schema made). progress,
// when given, hears a line per table. One transaction per table; a failure
// leaves that table empty and is reported. count: the rows written.
PostingResult generate(const Size &size, quint64 seed, const QDate &today, Shop *shop = nullptr,
                       const std::function<void(const QString &)> &progress = {});

}  // namespace ShopGenerator
