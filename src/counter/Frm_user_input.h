#pragma once
// 會員卡號 for a top-up: the opener (the counter's toolbar, the day member
// desk, the status window's 續購點數) hands it the top-up it serves (points,
// monthly or discount card; setTopUp) and disables the counter and the menu; the prompt
// finds the member of the class that top-up needs (a 零租 member may become a
// points member on the spot) and opens the purchase window for that card,
// which enables the counter and the menu when it closes. Esc gives up.

#include "counter/MemberLookupPrompt.h"

class Frm_user_input : public MemberLookupPrompt {
    Q_OBJECT
public:
    Frm_user_input();

    void FindMemberForTopUp();

    void setTopUp(TopUpKind kind, int opener) override
    {
        (void)opener;
        m_topUp = kind;
    }
    TopUpKind topUp() const { return m_topUp; }

protected:
    void search() override { FindMemberForTopUp(); }
    void cancel() override;

private:
    void serve(MemberLookup::TopUp kind, const MemberLookup::Member &m, bool convert);
    void openPurchase(MemberLookup::TopUp kind, const QString &card);
    TopUpKind m_topUp = TopUpKind::None;
};
