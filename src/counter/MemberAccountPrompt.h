#pragma once
// The look-up windows that serve one member's account at the counter's side
// (the arrears repayment, the deposit return): the member found by one of the
// six key fields (MemberLookupPrompt), read as stored (AccountPostings), shown
// by the window; closing enables the counter and the menu.

#include "counter/AccountPostings.h"
#include "counter/MemberLookupPrompt.h"

#include <optional>

class MemberAccountPrompt : public MemberLookupPrompt {
    Q_OBJECT
public:
    void FindMember();

protected:
    using MemberLookupPrompt::MemberLookupPrompt;
    void search() override { FindMember(); }
    void cancel() override;
    // The member found, into the boxes; and the boxes emptied.
    virtual void showAccount(const AccountPostings::Account &a) = 0;
    virtual void clearAccount() = 0;

    std::optional<AccountPostings::Account> m_account;

private:
    void serve(const MemberLookup::Member &m);
};
