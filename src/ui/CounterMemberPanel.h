#pragma once
// What other windows ask of this station's rental counter window
// (Frm_user_bk): the counter implements this interface, and the others reach
// it through the window registry, so they need not know the counter's class.

#include <QString>

class CounterMemberPanel {
public:
    virtual ~CounterMemberPanel() = default;
    // The card in the member panel's card box (Txt(1)): the member signed in
    // at this station's counter; empty when none is.
    virtual QString signedInCard() const = 0;
    // A key field of the member the counter last showed (signed in or taking
    // books back), in the order 姓名, 卡號, 電話, 手機, 生日, 身份證: F12 in
    // a member search box brings it in.
    virtual QString memberKey(int field) const = 0;
    // A membership was bought for card at another window: when the counter
    // serves that card it reads the member's points and point terms (or books
    // and term) again and shows them with the totals.
    virtual void membershipBought(const QString &card) { (void)card; }
    // The feeder of picked books runs again: a points top-up the counter asked
    // for (its sign-in or scan) was posted.
    virtual void resumeFeeder() {}
};

// Found through the window registry (CounterMemberPanel.cpp).
namespace CounterLink {

// The open counter window of this station, or nullptr when it is not open.
CounterMemberPanel *counter();
// The card signed in at this station's counter; empty when none or no counter.
QString signedInCard();
// memberKey of the open counter; empty when none or no counter.
QString memberKey(int field);
// membershipBought and resumeFeeder of the open counter; nothing without one.
void membershipBought(const QString &card);
void resumeFeeder();

}  // namespace CounterLink
