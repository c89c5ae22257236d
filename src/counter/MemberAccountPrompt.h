#pragma once
// The look-up windows that serve one member's account at the counter's side
// (the arrears repayment, the deposit return): the member found by one of the
// six key fields (MemberLookupPrompt), read as stored (AccountPostings), shown
// by the window; closing enables the counter and the menu. Every read and
// posting of these windows runs off the screen's thread (offScreen).

#include "counter/AccountPostings.h"
#include "counter/MemberLookupPrompt.h"

#include <functional>
#include <optional>

class MemberAccountPrompt : public MemberLookupPrompt {
    Q_OBJECT
public:
    // The chosen field's exact match: none is said so ("在〔客戶資料〕中
    // [無...") and the boxes emptied; several go to the chooser; the one
    // found or chosen is read and shown.
    void FindMember();

protected:
    using MemberLookupPrompt::MemberLookupPrompt;
    void search() override { FindMember(); }
    void cancel() override;
    // The member found, into the boxes; and the boxes emptied.
    virtual void showAccount(const AccountPostings::Account &a) = 0;
    virtual void clearAccount() = 0;
    // work on the station link's worker while a box says "<what>中,請稍候…"
    // past a moment; keys typed meanwhile are held and clicks on the window
    // taken (ui/PostingWait::runHeld).
    void offScreen(const QString &what, const std::function<void()> &work);
    // The member served read again as stored (after a posting refused because
    // another station changed the balance), and shown.
    void rereadAccount();

    std::optional<AccountPostings::Account> m_account;

private:
    void serve(const MemberLookup::Member &m);
    void showFound(const AccountPostings::Found &found);
};
