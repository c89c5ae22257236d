#pragma once
// The reading-profile strip's member tab without its window: what the member
// signed in at the counter has read (categories, and under each the authors
// with their publishers, most copies first), the books of a clicked author
// and publisher that the member has never rented, and the codes handed to
// the counter's feeder. Read-only.

#include "history/TreeNodes.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ReadingProfile {

// The tree of TV1 for a card: root "類別", categories, authors. An author
// node's key carries its category and publisher, so every row shows.
TreeNodes tree(const QString &card);

// What a clicked node names: the author and the publisher of an author node
// ("「author,publisher」n本"), split at its commas; nothing for the root or a
// category node (the boxes are emptied).
struct AuthorPick {
    QString author, publisher;
};
std::optional<AuthorPick> authorOf(const QString &nodeText);

struct UnreadBook {
    QString title, volume, stock, code;
    bool inStock = false;  // 庫存 above 0: the stock text is red
};
// The author's and publisher's books whose code the card has never rented,
// newest catalogue entries first. Author and publisher blank alike: none.
QList<UnreadBook> unreadBooks(const QString &author, const QString &publisher, const QString &card);

// The hand-over of "租書帶入": the selected codes in list order, at most 500;
// nothing (nullopt) when the list is empty or no member is signed in at the
// counter.
inline constexpr int kMaxCodes = 500;
std::optional<QStringList> handOver(int listRows, const QStringList &selectedCodes, bool memberSignedIn);

}  // namespace ReadingProfile

namespace StockTree {

// TV2 and the totals line of "店書籍分析": categories, their rented and not
// rented copies and who holds them.
struct Build {
    TreeNodes nodes;
    qint64 books = 0, rented = 0;
    QString totalsLine() const;
};
Build build();
QString initialTotals();  // "總計【店書數:0,已租:0,未租:0】"

}  // namespace StockTree

namespace NewBookStats {

// The five periods of "新書分析", by button index 0 to 4.
QString rootText(int period);
// The first creation day a period takes: today; 7, 14 or 20 days back; one
// calendar month back (the month's last day when it is shorter).
QDate periodStart(int period, const QDate &today);

struct Build {
    TreeNodes nodes;
    qint64 books = 0, rentals = 0;
    qint64 rent = 0, overdue = 0;  // hundredths: amounts and points as they stand
    QString totalsLine() const;
};
Build build(int period, const QDate &today);
QString initialTotals();  // "總計【新書數:0,租次:0,租金點:0,逾期金點:0】"

}  // namespace NewBookStats
