#pragma once
// The day rental history (Frm_user_today): for one day or a period, the cards
// that returned, rented, paid an overdue charge or had lines cancelled, one
// row a card with its member and the card's newest day of the range; a card's
// rental lines of the range; and the removal of every rental line of a card
// that belongs to no member. Both rental tables count alike.

#include "db/PostingResult.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace DayHistory {

// The four lists, in the order of the window's tabs.
enum class List { Returns = 0, Rentals = 1, Overdue = 2, Cancellations = 3 };
constexpr int kLists = 4;

// The days of a reading: in day mode first and last are the one day; a
// period whose first day lies after its last holds nothing.
struct Range {
    QDate first, last;
    static Range day(const QDate &d) { return {d, d}; }
    static Range period(const QDate &first, const QDate &last) { return {first, last}; }
};

// Column headers and widths (twips) of a list, and its tab caption and count
// label in day or period mode.
QStringList headers(List list);
QList<int> widths(List list);
QString tabCaption(List list, bool period);
QString countLabel(List list, qint64 cards);

// One list read: a row a card, in card order, each row the texts of the
// columns after "編號" ("卡號" first). A walk-in card shows "內閱", a card
// without a member "遺失", and "--" in the columns they have no value for.
struct Listing {
    QList<QStringList> rows;
    bool ok = true;
    QString error;
};
Listing read(List list, const Range &range);

// The column (counted as the list's columns, "編號" 0) a key-field option
// (0 卡號, 1 證號, 2 生日, 3 電話, 4 手機, 5 姓名) reads from a clicked row.
int keyColumn(int option);
// What a click on a row does to the hand-over: whether 會員引入開始租書 is
// enabled and the member key picked (nullopt: the picked key stays).
// `row` holds the list's columns, "編號" first.
struct Click {
    bool handOver = false;
    std::optional<QString> key;
};
Click click(List list, const QStringList &row, int option);

// A card's rental lines of the range for the list (both tables, newest first),
// money columns as amounts.
struct Lines {
    QStringList headers;
    QList<QVariantList> rows;
    bool ok = true;
    QString error;
};
Lines lines(List list, const QString &card, const Range &range);

// ---- the rental lines of a card that is no member --------------------------------

inline const QString kDeleteTitle = QStringLiteral("刪除非會員租書記錄");
// The staff right the deletion needs (資料庫管理).
constexpr int kDeleteRight = 17;

// Before the deletion is asked: refused (walk-in card, a member's card, no
// right, a book of the card still out, nothing to delete) with its message,
// failed when the card could not be checked, or done with the question to
// ask in `message` and the number of lines in `count`.
PostingResult checkDelete(const QString &card, bool mayDelete);
// Deletes the card's lines of both tables in one transaction after checking
// again; done with the number of lines deleted and the message to show.
PostingResult deleteCard(const QString &card);

}  // namespace DayHistory
