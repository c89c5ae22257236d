#pragma once
// Paying part of the cart's rent with the member's rebate money: the amount is
// checked against the rebate held, the cart's rent and the rebate already
// paid in this cart, and becomes one cart line FEEDBACK with a negative rent
// (taken out again by scanning FEEDBACK). Free of widgets.

#include "core/Money.h"
#include "db/PostingResult.h"

#include <QString>

namespace RebatePayment {

enum Refusal { NotANumber = 1, ZeroOrAboveHeld, AboveRent, AboveHeldWithUsed };
// The title of the box a refusal is shown in.
QString refusalTitle(int reason);

struct Request {
    QString typed;     // the amount as typed
    Money held;        // the member's accumulated rebate
    QString card;      // the counter's card box
    QString memberClass;
};
// Adds the rebate line to this station's cart, or refuses (nothing written).
// An amount must be a whole number above 0.
PostingResult pay(const Request &r);

}  // namespace RebatePayment
