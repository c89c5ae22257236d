#pragma once
// The station's cart table (外租內閱暫存 + the station suffix) as the counter
// window uses it outside the scan: emptying it, holding its books for later
// today (租書保留), and the figures the counter shows beside it (the deposit
// estimate, the rebate already paid in the cart).

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QString>
#include <optional>

namespace CounterCart {

QString table();  // this station's cart table

// ClearCart: every line of this station's cart goes.
SqlResult clear();

// ---- holding a cart for later -----------------------------------------------
// The lines a hold keeps: not entered as returned at once (自還 "N") and not
// switched to cash (點轉零 0); the rebate line FEEDBACK counts like a book.
// Empty when the cart could not be read (error says why).
std::optional<qint64> heldLineCount(QString *error = nullptr);
// Why a hold is refused before anything is counted; empty when it may go on.
QString holdRefusal(const QString &card);
QString holdQuestion(const QString &card, qint64 lines);
QString holdDoneMessage();
// Copies those lines' book codes into 租書保留 under the card, dated today,
// in one statement; count is the rows written.
PostingResult hold(const QString &card);

// ---- figures beside the cart --------------------------------------------------
Money listPriceTotal(QString *error = nullptr);  // 定價 over every line
// The deposit the cart's books call for: pct percent of the list prices, to the
// nearest whole 元.
qint64 depositEstimate(Money listPrices, qint64 pct);
// The rebate money already paid in the cart (the FEEDBACK line's rent; 0 when none).
Money rebateInCart(QString *error = nullptr);

// The percentage the operator types for the deposit estimate (LabCo).
struct PctAnswer {
    enum Kind { Unchanged, NotNumber, OutOfRange, Set } kind = Unchanged;
    qint64 pct = 0;     // Set: the whole percentage, nearest
    QString message;    // what the operator is told
};
PctAnswer readDepositPct(const QString &typed);
QString depositPctPrompt();
QString depositPctTitle();

}  // namespace CounterCart
