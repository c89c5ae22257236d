#include "counter/MemberAccountPrompt.h"

#include "ui/publicMod.h"

void MemberAccountPrompt::cancel()
{
    hide();
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void MemberAccountPrompt::FindMember()
{
    lookUpMember([this](const MemberLookup::Member &m) { serve(m); },
                 [this] {
                     m_account.reset();
                     clearAccount();
                 });
}

void MemberAccountPrompt::serve(const MemberLookup::Member &m)
{
    const AccountPostings::Found found = AccountPostings::accountByRowId(m.rowId);
    m_account = found.account;
    if (!found.result)
        showMessage(found.result.message);
    if (m_account)
        showAccount(*m_account);
    else
        clearAccount();
}
