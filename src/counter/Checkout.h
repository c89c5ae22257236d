#pragma once
// The checkout of the rental counter: a confirmed cart (this station's cart
// table) becomes rental rows, reservations are settled, the books leave
// stock, the member's balances change and the money logs are written, all in
// one transaction; then the receipt lines and the figures of the post-rental
// status window. The counter session gathers the member and the cart into a Sale, runs check() and
// post(), prints the receipt and hands the figures over; nothing here opens a
// window.

#include "core/Money.h"
#include "counter/CounterMember.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Checkout {

// What the checkout posts: the signed-in member as the session read it, the
// cart's figures summed from the station's cart table, the operator's own
// choices and the cart's answers. No value here comes from a box.
struct Sale {
    CounterMember member;
    qint64 books = 0;        // the cart's books
    Money rent;              // the cart's charge after the member's rate, money (points for 點數)
    Money pointsAfter;       // a points member's balance after the cart
    Money spendDiscount;     // the spend-threshold discount of the cart
    bool rentOutOfRange = false;  // CartTotals::Totals::outOfRange: refused by check()
    Money depositTyped;      // F9 押金, read by CounterSession::typedAmount
    QString pledge;          // 抵押 as chosen
    QString pledgeChoice;    // F8 押物: 押金, 無 or an object
    std::optional<QString> remark;  // only when the operator changed it
    QString DepositWarn = QStringLiteral("N");
    QString UseFreeBks = QStringLiteral("N");
    int PointsOnCredit = 0;
    Money RentBeforeDisc;    // the cart's rent before any rate or adjuster discount
    // The adjuster's discount confirmed on the cart: the rent it was taken
    // from and the member's own rate that left it. The discount rows then
    // give the rate's part and the adjuster's part apart, so the lines less
    // both are what was charged.
    std::optional<Money> AdjustedFrom;
    qint64 RateBeforeAdjust = 100;
    int DepositToCash = 0, DepositToDebt = 0;
    // A deposit payer whose rent still comes from the deposit.
    bool deductionShown() const { return member.depositPayer && DepositToCash == 0; }
};

// Which refusal: the window moves the focus for some. BalanceChanged:
// another station spent the member's deposit, points, rebate or books since
// the cart was priced; DepositShort: a deposit payer's cart is above the
// deposit with no choice made for the rest; CartLost: the screen shows books
// the station's cart no longer holds; MemberGone: the member row (or the
// class's row the cart spends from) is no longer there, deleted since the
// sign-in.
enum Refusal { NoRefusal, DepositNotNumber, DepositDemanded, CardTooLong, EmptyCart, CopyGone, FreeBooksGone, OtherCard,
               DepositOutOfRange, RentOutOfRange, TextRefused, BalanceChanged, DepositShort, CartLost, MemberGone,
               PostedBefore /* the last confirm's commit, in doubt, had landed (or cannot be told yet) */ };

// The refusals before anything is read: the typed deposit, the deposit
// demand, the card's length. Done when the checkout may go on.
PostingResult check(const Sale &s);

// The lines of this station's cart; none when the cart could not be read.
std::optional<qint64> cartLineCount(QString *error = nullptr);

// The status window's figures (Labbks(0) .. Labbks(8), Tco, Txtaco, Txtvip).
// A points member's points are shown beside the money due, never added to it.
struct StatusFigures {
    std::array<QString, 9> Labbks;   // Labbks(6), the change, is the window's own
    QString due;                     // Tco(0): money due
    std::array<QString, 3> Txtaco;   // rent, deposit taken now, debt at sign-in
    QString card;                    // Txtvip
};
StatusFigures statusFigures(const Sale &s);

struct Outcome {
    PostingResult result;            // refused (EmptyCart, OtherCard, CopyGone, FreeBooksGone, MemberGone, ...) or failed: nothing written
    std::optional<qint64> serial;    // the receipt serial drawn, when a receipt prints
    QStringList receipt;             // the receipt's lines; empty when none prints
};

// A member's balances as stored now, for a cart priced again after another
// station spent them (BalanceChanged); none when they could not be read.
struct StoredBalances {
    Money deposit, debt, rebate, points;
    qint64 monthBooks = 0;
};
std::optional<StoredBalances> storedBalances(const QString &card, MemberClass cls, QString *error = nullptr);

// Posts the cart. With printReceipt a serial is drawn in the same
// transaction and the receipt's lines are returned for the station's printer.
// A line of another card than the member's refuses the whole cart.
Outcome post(const Sale &s, bool printReceipt);

// Receipt pieces, for the receipt and its tests.
QString maskedCard(const QString &card, int hidden);  // ShopSettings.vipcardlen
QStringList bookLines(const QString &title, Money volume, Money rent, bool points, const QDate &due, bool wrap);

inline const QString kRebateLine = QStringLiteral("FEEDBACK");

}  // namespace Checkout
