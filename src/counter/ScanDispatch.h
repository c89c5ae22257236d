#pragma once
// Where a code scanned at the counter goes (Enter in the scan box TxtBar):
// into the cart while renting, to the return of one book in direct and
// book-box return, to the temporary return in temporary-return mode. A scan
// on an idle counter first switches it to direct return.

#include "core/BookCode.h"

#include <QString>

namespace ScanDispatch {

// Card numbers have at most 20 characters; a longer card in the card box
// refuses every scan until it is corrected.
inline constexpr int kMaxCardLength = 20;

enum class Route {
    Nothing,      // empty box, or a picked list is being fed: the box keeps its text
    CardTooLong,  // refused; the card box turns red, the box keeps its text
    CodeTooLong,  // a code wider than a book code: refused by name, nothing scanned
    Cart,         // NewBkBarCode
    Return,       // ReturnBk (direct or book-box)
    TempReturn,   // CancelBk
};

struct Decision {
    Route route = Route::Nothing;
    bool enterDirectReturn = false;  // idle: CMDBut.Click(6) first
};

// scanMode: the counter's ScanMode; pickedWaiting: a picked list waits to be
// fed, and a scan typed meanwhile stays in the box.
Decision decide(int scanMode, const QString &card, const QString &code, bool pickedWaiting);
// The route of a mode (after a switch from idle).
Route routeOf(int scanMode);
bool cardTooLong(const QString &card);
QString cardTooLongMessage(const QString &card);
// The scan box takes a scan whole; a code wider than any book's is refused
// naming the box and the code, never cut into another book's code.
QString codeTooLongMessage(const QString &code);

}  // namespace ScanDispatch
