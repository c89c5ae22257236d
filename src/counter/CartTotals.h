#pragma once
// The cart as the counter shows it: its lines newest first with their marks,
// and the totals strip below it (books, rent or points after the member's
// rate, points left). Worked out from the station's cart after each change
// of it, by a scan and by the removal of a book alike. Free of widgets.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace CartTotals {

struct Line {
    qint64 rowId = -1;
    QString code, title;
    Money volume;
    QString category, shelf, action;
    Money rent;
    QDateTime scanned;     // 日期
    QDate due, boxDue;     // 限還日期, 限還書箱
    qint64 newMark = 0;    // 新書
    qint64 toCash = 0;     // 點轉零
    QString offerCode;     // 優惠碼
    Money rebate;          // 回饋金
    Money listPrice;       // 定價
    QString noDiscount;    // 折扣
};

// Every line of the station's cart, the latest scan first. Empty when the
// cart could not be read (error says why).
QList<Line> lines(QString *error = nullptr);

// The title with its marks, in this order: ◆ (discount day, birthday), ▲
// (discount day, category), ● (paid in cash), ★ (new or next-new), ㊣ (earns
// a rebate).
QString markedTitle(const Line &line);
// The title cell's colour, the last mark's that has one; none 0.
unsigned titleBackground(const Line &line);
inline constexpr unsigned kRentColour = 0xff0000;

// The grid: its headers and the cells of each line as shown.
QStringList gridHeaders();
QVariantList gridRow(const Line &line);
inline constexpr int kFirstHiddenColumn = 11;  // 新書 to 折扣 are for the counter only

// What the totals read besides the lines.
struct Terms {
    QString memberClass, card;
    QString limitedCats, noDiscountCats;  // a points member's 限類 and 不折
    Money discount;                       // 折金 (Txt 34)
    bool depositToCash = false;           // the deposit pays the rent down
    Money deposit;                        // 押金 (Txt 29)
    QString rateText;                     // 租折數 (Txt 27)
    bool couponInForce = false;           // a coupon rental takes no member rate
    Money pointsLeft;                     // 點數餘 (Txt 19)
};
// A points member's 限類 and 不折 (點數會員); empty for anyone else.
void readPointsTerms(Terms &terms);

struct Totals {
    qint64 books = 0;
    Money rent;                         // 租金, or points to deduct
    std::optional<Money> rentBeforeRate;  // set when the member's rate applied
    bool points = false;                // a 點數 member: the labels read 扣點 / 折點
    Money pointsAfter;                  // 點數 (points members)
    bool onCredit = false;              // the cart takes a points member's balance below zero
    bool outOfRange = false;            // a line's rent below 0, or a sum past the shop's money range
};
// The rent of lines paid in cash (點轉零) is left out. The member's rate
// (租折數 below 100) applies to the rent less the lines that take no
// discount, to the hundredth by the shop's rule and then down to the whole
// 元 or point; those lines are added back after.
Totals compute(const QList<Line> &lines, const Terms &terms);

}  // namespace CartTotals
