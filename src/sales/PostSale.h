#pragma once
// The checkout of a sale, in one transaction: one 商品銷售 row per line in
// list order, each goods line lowering the 庫存 of its own item (by row id)
// and each book line the 庫存 of its book where that is at least 1, the
// member's 消費金額 raised by the total of the lines and, for a sale paid in
// points, the member's 點數 lowered by it. A points sale above the balance is
// refused with the balance; a failed statement writes nothing.

#include "db/PostingResult.h"
#include "sales/SalesLine.h"

#include <QList>
#include <QString>

class PostSale {
public:
    enum Refusal { None, EmptyList = 1, PointsShort, NotPointsMember };

    QList<SalesLine> lines;
    QString card;               // empty: a sale without a member
    bool inPoints = false;      // 點數結帳
    QString staff;              // 員工
    QString day;                // 日期, "yyyy-MM-dd"

    // The sum of the lines' 金額.
    static qint64 total(const QList<SalesLine> &lines);
    static QString pointsShortMessage(const QString &balance, qint64 total);

    PostingResult post() const;
};
