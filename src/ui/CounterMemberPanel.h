#pragma once
// What other windows ask of this station's rental counter window
// (Frm_user_bk): the counter implements this interface, and the others reach
// it through the window registry, so they need not know the counter's class.

#include "core/Money.h"

#include <QString>
#include <optional>

// A member's balances as stored after another window posted a change to
// them; a field left empty did not change.
struct MemberBalances {
    QString card;  // as 客戶資料 stores it
    std::optional<Money> debt;      // 租欠金額
    std::optional<Money> points;    // 點數會員.點數
    std::optional<Money> deposit;   // 押金
    std::optional<QString> pledge;  // 抵押
};

// The return the counter is taking: whose books, and the overdue fees
// charged for them so far (what 調逾金 may lower).
struct CounterReturnFees {
    QString memberClass;  // 零租, 點數 or 包月
    QString card;         // as stored
    Money fees;
};

class CounterMemberPanel {
public:
    virtual ~CounterMemberPanel() = default;
    // The card in the member panel's card box (Txt(1)): the member signed in
    // at this station's counter; empty when none is.
    virtual QString signedInCard() const = 0;
    // The panel takes the balances when it shows their card (and the
    // counter's record of the member follows); any other card is left alone.
    virtual void showBalances(const MemberBalances &balances) { (void)balances; }
    // The return under way, when its fees can be lowered; nullopt otherwise.
    virtual std::optional<CounterReturnFees> returnFees() const { return std::nullopt; }
    // The return's fee total after a cut.
    virtual void setReturnFees(Money fees) { (void)fees; }
    // A key field of the member the counter last showed (signed in or taking
    // books back), in the order 姓名, 卡號, 電話, 手機, 生日, 身份證: F12 in
    // a member search box brings it in.
    virtual QString memberKey(int field) const
    {
        (void)field;
        return {};
    }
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
// Tells the open counter a member's new balances (nothing when it is not open).
void showBalances(const MemberBalances &balances);
// memberKey of the open counter; empty when none or no counter.
QString memberKey(int field);
// membershipBought and resumeFeeder of the open counter; nothing without one.
void membershipBought(const QString &card);
void resumeFeeder();

}  // namespace CounterLink
