/*
 * Forwards each request to the counter window, looked up afresh on every call so that no pointer
 * outlives the window; without a counter, queries return empty and notifications do nothing.
 */
#include "ui/CounterMemberPanel.h"

#include "ui/WindowRegistry.h"

namespace CounterLink {

CounterMemberPanel *counter()
{
    // The cast also gives nullptr when the window found does not implement CounterMemberPanel.
    return dynamic_cast<CounterMemberPanel *>(WindowRegistry::find(QStringLiteral("Frm_user_bk")));
}

QString signedInCard()
{
    const CounterMemberPanel *panel = counter();
    return panel ? panel->signedInCard() : QString();
}

void showBalances(const MemberBalances &balances)
{
    if (CounterMemberPanel *panel = counter())
        panel->showBalances(balances);
}

QString memberKey(int field)
{
    const CounterMemberPanel *panel = counter();
    return panel ? panel->memberKey(field) : QString();
}

void membershipBought(const QString &card)
{
    if (CounterMemberPanel *panel = counter())
        panel->membershipBought(card);
}

void resumeFeeder()
{
    if (CounterMemberPanel *panel = counter())
        panel->resumeFeeder();
}

}  // namespace CounterLink
