#pragma once
// The counter's buttons that open neighbouring windows: the toolbar
// CnewBut(0..12) beside the cart and the member-area buttons beside the member
// panel. Each is described once here (caption, the window, what it is handed,
// whether the counter and the menu wait for it, the staff right its window
// asks for); the window only carries the description out. Windows not in this
// build answer "not available yet" when opened by name.

#include "core/Records.h"
#include "members/MemberHandover.h"

#include <QList>
#include <QString>

namespace CounterButtons {

// What the opener hands the window it opens (handoverFor).
enum class Handover {
    None,
    PointsTopUp,    // the top-up prompt serves a points purchase (opener 2); its card box gets Txt(1)
    MonthTopUp,     // a monthly purchase
    DiscountTopUp,  // a discount-card purchase
    CardBox,        // the window's Txt(0) gets Txt(1)
    KeyKinds,       // the window takes the counter's key kind (Optuser)
    ArrearsEditor,  // opener tag "2", Txt(0) the card
    ReservationPanel,  // toolbar 3: shows or hides the member-reservation panel, opens nothing
};

struct Button {
    int index = 0;
    QString caption;
    QString window;            // empty: opens no window
    Handover handover = Handover::None;
    bool disablesCounter = true;   // the counter and the menu wait until the window closes
    int right = 0;                 // staff right the window asks for (0: none)
};

// CnewBut(0) .. CnewBut(12), in index order.
const QList<Button> &toolbar();
const Button *toolbarButton(int index);

// Whether the staff member may use a button (its window's right).
bool allowed(const Button &b, const StaffSessionRecord &staff);

// The member-area buttons.
Button homeButton();       // CandButHome: the day member desk, beside the counter
Button preOrderButton();   // Cmdshop 代購
Button preOrderListButton();  // Cmdshoplog 購錄
Button arrearsButton();    // Cmdvipco 租欠金
Button secondaryCardButton();  // CsecvipBut 副卡登入

QString walkInHomeRefusal();  // Home while an anonymous reader is served
bool isWalkInReader(const QString &memberClass, const QString &card);

// Whether a card is a member's, for the buttons that need one.
enum class CardCheck { Found, NotFound, Failed };
CardCheck checkCard(const QString &card, QString *error = nullptr);
QString preOrderNeedsMember();
QString preOrderCardNotFound(const QString &card);
QString arrearsCardNotFound(const QString &card);

// The top-up hand-over a window makes before a purchase window loads: it
// names the counter's side (2) as the opener of that kind and no other. The
// counter's toolbar and the day member desk's quick buttons both call it.
// What a button's window is handed: the card as stored, the opener, the top-up.
MemberHandover handoverFor(const Button &b, const QString &card);

}  // namespace CounterButtons
