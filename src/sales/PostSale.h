#pragma once
// The checkout of a sale, in one transaction: one 商品銷售 row per line in
// list order, each goods line lowering the 庫存 of its own item (by row id)
// and each book line the 庫存 of its book where that is at least 1, the
// member's 消費金額 raised by the total of the lines and, for a sale paid in
// points, the member's 點數 lowered by it. A points sale above the balance is
// refused with the balance; a failed statement writes nothing.

#include "core/FieldReader.h"
#include "db/PostingResult.h"
#include "sales/SalesLine.h"

#include <QList>
#include <QString>
#include <optional>

class PostSale {
public:
    enum Refusal { None, EmptyList = 1, PointsShort, NotPointsMember, OutOfRange, MemberGone };

    QList<SalesLine> lines;
    QString card;               // empty: a sale without a member
    bool inPoints = false;      // 點數結帳
    QString staff;              // 員工
    QString day;                // 日期, "yyyy-MM-dd"

    // The sum of the lines' 金額.
    static qint64 total(const QList<SalesLine> &lines);
    // The sum, none when a line or the sum is past the shop's money range
    // (either way: a negative line is a return).
    static std::optional<qint64> checkedTotal(const QList<SalesLine> &lines);
    static FieldReader::Field lineField();
    static QString totalOutOfRangeMessage();
    static QString pointsShortMessage(const QString &balance, qint64 total);

    PostingResult post() const;
};
