#pragma once
// The member behind a listed card (a reservation's or a rented-out line's),
// shown without signing the member in: 客戶資料 and the 點數會員 row.

#include <QString>
#include <QStringList>

namespace HolderCard {

struct Card {
    bool found = false;  // a 客戶資料 row
    QString card, name, phone, mobile, rents, spent, overdue, debt, pledge, state, discount, deposit;
    QString status;      // "會員狀態：n點" or "會員狀態：一般"
};
// A card the database cannot read shows as not found, "一般".
Card read(const QString &card);

// The reservation list's tooltip: twelve lines of the member (when found)
// and the status line, each ending in CR LF.
QString tooltip(const Card &c);
// The tracking page's captions Label6(2) to Label6(10).
QStringList trackingLabels(const Card &c);
// Label6(1) to Label6(10) before any member is shown.
QStringList bareTrackingLabels();

}  // namespace HolderCard
