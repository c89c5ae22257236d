#pragma once
// One scanned book as a line of this station's cart (外租內閱暫存 + the
// station suffix): whether its code is there already, the line a scan adds,
// and the counts the scan's checks read. Free of widgets.

#include "core/Money.h"
#include "counter/BookScan.h"
#include "counter/FeeQuote.h"
#include "db/PostingResult.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace CartLine {

// Whether a line carries the code; nothing when the cart could not be read.
std::optional<bool> inCart(const QString &code);
QString duplicateMessage(const QString &code);

// The lines of the cart, and those of new books (新書 1; next-new ones do not
// count towards the new-book limit).
qint64 lineCount();
qint64 newLineCount();

// The three at once, in one read, for a scan that asks them together: the
// same answers as inCart, lineCount and newLineCount (nothing for holdsCode
// and no lines when the cart could not be read).
struct Counts {
    std::optional<bool> holdsCode;
    qint64 lines = 0, newLines = 0;
};
Counts counts(const QString &code);

// 動作 of the line: "外租" only while the first line-kind option is chosen
// and reads 會員外租 (not in the in-shop mode, where it reads 店內閱).
QString action(bool takeOutChosen, const QString &takeOutCaption);

// The member and counter fields the line copies.
struct Member {
    QString card, memberClass;  // 卡號, 類別 ("內閱" for the walk-in reader)
    QString rateText;           // 租折數: the line's 折數 unless the book takes no discount
    QString secondaryCard;      // 副卡號
    QString action;             // 外租 or 內閱
    bool returnAtCheckout = false;  // 自還 "Y"
};

// The rent the line is written with: nothing for a 包月 member, else the
// take-out or in-shop rent by the line's kind.
Money rentOf(const FeeQuote::Quote &quote, const Member &member);

// Adds the line: due today until the due dates are worked out, no rebate, no
// pricing note. The caller's transaction holds it with the stages after it.
SqlResult insert(const BookScan::Book &book, const FeeQuote::Quote &quote, const Member &member,
                 const QDateTime &now);

// The writes of one scan, in one transaction: the line, then the due dates
// of its group and (while the counter works them out) the cumulative ones. A
// refusal of the dating (no due-day rule) or a failure leaves the cart
// exactly as it was, other lines' dates included.
PostingResult addToCart(const BookScan::Book &book, const FeeQuote::Quote &quote, const Member &member,
                        const QDateTime &now, bool cumulativeDates);

// What a removed line gives back to the visit's allowances.
struct Removed {
    bool planFree = false;      // priced by the member's fee plan (優惠碼 C)
    bool categoryFree = false;  // made free under the points card's free category
    QString category;           // its 書籍類別, whose rent rebates are worked out again
    qint64 newMark = 0;         // its 新書
};
inline const QString kCategoryFreeNote = QStringLiteral("免費優惠書類,0元");

// Takes the code's line out of the cart and dates the lines it leaves behind
// with the same dating as a scan: its old (or next-new) group by the due-day
// rules, then, while the counter works them out, the cumulative rules. A
// group left with no rule for its new count keeps its dates. The rent rebates
// of its category are cleared, for the caller to work out again for the
// smaller count. One transaction.
PostingResult removeFromCart(const QString &code, const QString &memberClass, const QDate &today,
                             bool cumulativeDates, Removed *removed);

}  // namespace CartLine
