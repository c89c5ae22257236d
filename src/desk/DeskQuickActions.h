#pragma once
// The day member desk's nine quick buttons CfBut(0..8), described once:
// caption, place in the column, the window of another subsystem it opens
// (by name, so a window not in this build answers "not available yet"),
// and what it hands over. Buttons 6 and 7 open the desk's own panels.

#include "members/MemberHandover.h"

#include <QList>
#include <QString>

namespace DeskQuickActions {

enum class Action {
    TopUpPoints,   // 0: the top-up prompt for a points purchase, then the bring-in
    TopUpMonth,    // 1: for a monthly purchase
    TopUpDisc,     // 2: for a discount-card purchase
    Repayment,     // 3: the bring-in
    DepositReturn, // 4: the bring-in
    DueDates,      // 5: front window 9 and the editor's card box
    PointsTrace,   // 6: the desk's trace panel
    Ledger,        // 7: the desk's ledger panel
    TakePledge,    // 8: refused while the member has a pledge or deposit
};

struct Button {
    int index = 0;
    QString caption;
    int place = 0;    // 1st .. 9th in the column
    QString window;   // empty: a panel of the desk
    Action action = Action::TopUpPoints;
};

const QList<Button> &buttons();     // in index order
// What a button's window is handed for the desk's member (card as stored).
MemberHandover handoverFor(Action action, const QString &card);
QList<int> indicesInColumnOrder();  // top to bottom

// Button 8's checks, the deposit first, then the pledged object.
enum class PledgeCheck { Allowed, DepositHeld, PledgeHeld };
PledgeCheck checkPledge(const QString &depositText, const QString &pledgeText);
QString pledgeRefusal();
QString pledgeRefusalTitle();

// After a summary: due dates only with books out, the ledger with books out or returned.
bool dueDatesEnabled(qint64 out);
bool ledgerEnabled(qint64 out, qint64 returned);

}  // namespace DeskQuickActions
