#pragma once
// The checkout of the rental counter: a confirmed cart (this station's cart
// table) becomes rental rows, reservations are settled, the books leave
// stock, the member's balances change and the money logs are written, all in
// one transaction; then the receipt lines and the figures of the post-rental
// status window. The window gathers its panel into a Panel, runs check() and
// post(), prints the receipt and hands the figures over; nothing here opens a
// window.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Checkout {

// The counter's panel and fields at confirm time, as texts where they are
// boxes (a box's value is the number its text begins with, 0 when none).
struct Panel {
    QString memberClass;     // Txt(0): 零租, 點數, 包月, or 內閱 for the walk-in reader
    QString card;            // Txt(1)
    QString debt;            // Txt(16): 租欠金額 at sign-in
    QString pledge;          // Txt(17): 抵押
    QString pledgeChoice;    // Combo1: 押金, 無 or an object
    QString points;          // Txt(19): the points balance at sign-in
    QString books;           // Txt(22): books in the cart
    QString rent;            // Txt(23): the cart's charge, money (points for 點數)
    QString depositHeld;     // Txt(26)
    QString discountPct;     // Txt(27), 100 none
    QString depositTyped;    // Txt(28): the deposit taken with this rental
    bool deductionShown = false;  // Txt(29) visible: a deposit payer whose rent comes from the deposit
    QString deduction;       // Txt(29)
    QString pointsAfter;     // Txt(30)
    QString spendDiscount;   // Txt(34): the spend-threshold discount of the cart
    QString planName;        // Txtv(0): the joined fee plan
    QString secondarySerial, secondaryCard;  // TxtvipB(0), TxtvipB(1)
    std::optional<QString> remark;  // Txt(12), only when the operator changed it
    QString DepositWarn = QStringLiteral("N");
    QString UseFreeBks = QStringLiteral("N");
    int PointsOnCredit = 0;
    Money RentBeforeDisc;
    int DepositToCash = 0, DepositToDebt = 0;
};

// Which refusal: the window moves the focus for some.
enum Refusal { NoRefusal, DepositNotNumber, DepositDemanded, CardTooLong, EmptyCart, CopyGone, FreeBooksGone };

// The refusals before anything is read: the typed deposit, the deposit
// demand, the card's length. Done when the checkout may go on.
PostingResult check(const Panel &p);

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
StatusFigures statusFigures(const Panel &p);

struct Outcome {
    PostingResult result;            // refused (EmptyCart, CopyGone, FreeBooksGone) or failed: nothing written
    std::optional<qint64> serial;    // the receipt serial drawn, when a receipt prints
    QStringList receipt;             // the receipt's lines; empty when none prints
};

// Posts the cart. With printReceipt a serial is drawn in the same
// transaction and the receipt's lines are returned for the station's printer.
Outcome post(const Panel &p, bool printReceipt);

// Receipt pieces, for the receipt and its tests.
QString maskedCard(const QString &card, int hidden);  // ShopSettings.vipcardlen
QStringList bookLines(const QString &title, Money volume, Money rent, bool points, const QDate &due, bool wrap);

inline const QString kRebateLine = QStringLiteral("FEEDBACK");

}  // namespace Checkout
