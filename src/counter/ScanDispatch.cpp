/*
 * Maps a scan to a route without carrying it out. The checks run in a fixed order: card length,
 * empty box or waiting list, code width, then mode, so an overlong card is reported even when the
 * box is empty.
 */
#include "counter/ScanDispatch.h"

namespace ScanDispatch {

bool cardTooLong(const QString &card)
{
    return card.size() > kMaxCardLength;
}

QString cardTooLongMessage(const QString &card)
{
    return QStringLiteral("會員卡號：") + card
        + QStringLiteral("\n卡號->長度超過20字串,系統無法使用;請修正{卡號}後,並重新刷書!!");
}

QString codeTooLongMessage(const QString &code)
{
    return BookCode::tooWideMessage(QStringLiteral("F11 書碼"), code);
}

Route routeOf(int scanMode)
{
    switch (scanMode) {
    case 1: return Route::Cart;
    case 2: case 3: return Route::Return;
    case 4: return Route::TempReturn;
    default: return Route::Nothing;
    }
}

Decision decide(int scanMode, const QString &card, const QString &code, bool pickedWaiting)
{
    Decision d;
    if (cardTooLong(card)) {
        d.route = Route::CardTooLong;
        return d;
    }
    if (code.isEmpty() || pickedWaiting)
        return d;
    if (BookCode::tooWide(code)) {
        d.route = Route::CodeTooLong;
        return d;
    }
    // Comes after the width check, so a refused code never requests the mode switch.
    if (scanMode == 0) {
        d.enterDirectReturn = true;
        scanMode = 2;
    }
    d.route = routeOf(scanMode);
    return d;
}

}  // namespace ScanDispatch
