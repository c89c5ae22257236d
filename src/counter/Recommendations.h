#pragma once
// Books to offer a member at the counter, from the member's own rental
// history: the authors (or series) the member rents most, and for each of
// them books with exactly one copy in stock that the member has not rented.
// Read-only; a query that fails gives no names or no rows for its name.

#include <QList>
#include <QString>
#include <QStringList>

namespace Recommendations {

enum class Basis { Author, Series };    // Optpush(0) 依作者推薦, Optpush(1) 依系列推薦
enum class Grain { Title, Volume };      // Optp(0) 依書名, Optp(1) 依集數

inline constexpr int kRankedNames = 10;
inline constexpr int kPerNameAtSignIn = 3;
inline constexpr int kPerNameRefilter = 20;  // 重新推薦篩選書籍

struct Offer {
    int number = 0;     // 編號, 1 upwards across all names
    QString title;      // 書名, or 書名-集數集 by volume
    QString category;   // 類別
    QString shelf;      // 櫃位
    QString name;       // 依據: the author or series offered on
};

// "依作者推薦書籍" or "依系列推薦書籍".
QString caption(Basis basis);

// The member's most rented names, best first: the ten largest sums of 數量
// over both rental tables, then blank names dropped; names as stored.
QStringList rankedNames(const QString &card, Basis basis);

// The offer for those names; empty unless there are at least two names.
QList<Offer> offers(const QString &card, const QStringList &names, Basis basis, Grain grain, int perName);

// Every title of one name (a click on the name list): distinct 書名, 類別,
// 櫃位 and the name, by 書名 descending, whatever the stock.
QList<Offer> booksOfName(const QString &name, Basis basis);

}  // namespace Recommendations
