#pragma once
// What the counter tells the operator once a book is in the cart: a points
// member short of points, a monthly member past the allowance or the term,
// the book reserved by another member. Decisions only; the window shows them.
// Free of widgets.

#include "core/Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace AfterScan {

// The points top-up is offered once a visit, and only to a member whose
// positive balance the cart overruns; a balance already at zero or below
// never gets it (the rental runs on credit).
struct TopUp {
    bool open = false;    // open the points top-up window now
    bool asked = false;   // the offer is settled for this visit
};
TopUp pointsTopUp(Money balance, Money toDeduct, bool askedBefore);

// The monthly member's stops, in order: the allowance, then the term (an end
// date that is no date never stops). Each ends the rental.
QStringList monthlyStops(qint64 booksLeft, qint64 cartBooks, const QString &endText, const QDate &today);

// The first reservation of the book by another card (any reservation counts
// for the walk-in reader's card); nothing when none or unreadable.
struct OtherReservation {
    QString logLine;
    QString tipTitle, tipText;
};
std::optional<OtherReservation> reservedByOther(const QString &code, const QString &card);

}  // namespace AfterScan
