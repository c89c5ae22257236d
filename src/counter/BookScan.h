#pragma once
// The checks of a book scanned into the cart, before it is priced: the
// member's deposit and limits, a book read before, and the book's record
// (catalogued, in stock, in condition, 18+, in-shop-only while new). Each
// answers with the message the operator is shown, empty when the scan goes
// on. Free of widgets; the counter's scan (Frm_user_bk_cart.cpp) runs them
// in order.

#include "core/Money.h"
#include "counter/FeeQuote.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

namespace BookScan {

// The scanned book's 店內書籍 row, held for the whole scan.
struct Book {
    QString code, shopCode;   // 國際書碼, 店內書碼
    QString title;            // 書名, "(完)" added when 完篇 is 1
    Money volume;             // 集數
    QString category, shelf;  // 類別, 櫃位
    qint64 stock = 0;         // 庫存
    QDate created;            // 建檔日期
    qint64 inShopDays = -1;   // 借出: -1 no in-shop-only period
    QTime releaseTime;        // 時間
    Money listPrice;          // 定價
    bool adultsOnly = false;  // 年禁 1
    qint64 condition = 0;     // 書況: 0 正常
    qint64 fixedTakeOut = 0, fixedInShop = 0, fixedFor = 0;  // 租金, 內租金, 對象
    QString noDiscount;       // 折扣: "1" takes no member discount

    FeeQuote::BookTerms terms() const;
};

// The book with this code; nothing when it is not catalogued (or the
// catalogue could not be read: error says why).
std::optional<Book> readBook(const QString &code, QString *error = nullptr);

// ---- the member ------------------------------------------------------------------
// The deposit asked for at each scan (the member's 押金提示 "Y", the shop's
// bkco on, bkcoinfb off): a 零租 or 包月 member with no deposit typed
// (F9押金), a 點數 member with no points left, when the pledge is money
// (押金) and no standing deposit (原押金) either.
struct DepositGate {
    QString depositWarn, memberClass, pledge;
    int bkco = 0, bkcoinfb = 0;
    Money typedDeposit, standingDeposit, pointsLeft;
};
bool depositMissing(const DepositGate &g);
QString depositMessage();
QString depositTitle();

// Limits: cartLines books already in the cart and booksOut still out; the
// scan would pass the limit. 0 means no limit; a walk-in reader has none.
bool overBookLimit(qint64 limit, qint64 booksOut, qint64 cartLines, const QString &memberClass);
QString bookLimitMessage(const QString &card, const QString &name, qint64 limit, qint64 booksOut,
                         const QString &cartBooks);
bool overNewBookLimit(qint64 limit, qint64 newOut, qint64 newInCart, const QString &memberClass);
QString newBookLimitMessage(const QString &card, const QString &name, qint64 limit, qint64 newOut, qint64 newInCart);

// A book the card has rented and returned: the same code, or (when the
// catalogue knows the code's title) the same 書名 and 集數. History first.
struct RentedBefore {
    QString title;
    Money volume;
};
std::optional<RentedBefore> rentedBefore(const QString &card, const QString &code);
QString repeatQuestion(const QString &code, const RentedBefore &row);
QString repeatTitle();

// ---- the book --------------------------------------------------------------------
QString notCataloguedMessage(const QString &code);
QString outOfStockMessage(const QString &code, const Book &book);
QString conditionMessage(const Book &book);  // empty for 書況 0 or below

// 18+ books: a member under 18 on the full birthday (the member panel's 生日,
// ROC digits or the card's AD form) is refused unless the member's 年禁 lifts
// it; a birthday that does not read is shown and passed.
enum class AgeCheck { Passes, BirthdayIncomplete, Refused, Lifted };
AgeCheck ageCheck(const Book &book, const QString &birthday, qint64 ageBanLifted, const QDate &today);
QString ageMessage(AgeCheck check, const Book &book, const QString &name, const QString &birthday);

// New stock kept in the shop: a take-out is refused on each day from 建檔日期
// until 借出 days after it, and on that last day until 時間.
bool inShopOnly(const Book &book, const QString &memberClass, bool takingOut, const QDateTime &now);
QString inShopOnlyMessage(const Book &book);

}  // namespace BookScan
