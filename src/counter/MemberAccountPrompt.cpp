#include "counter/MemberAccountPrompt.h"

#include "ui/PostingWait.h"
#include "ui/publicMod.h"

#include <QLineEdit>

namespace {
const QString kLookingUp = QStringLiteral("會員資料讀取");
}

void MemberAccountPrompt::cancel()
{
    hide();
    publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

void MemberAccountPrompt::offScreen(const QString &what, const std::function<void()> &work)
{
    PostingWait::runHeld(this, what, work);
}

void MemberAccountPrompt::FindMember()
{
    const int field = selectedField();
    if (field < 0) {
        showMessage(MemberLookup::kPickAField);
        return;
    }
    const QString key = MemberLookupPrompt::Txt->text();
    // The matches, and the account of a single one, in one run.
    MemberLookup::Matches found;
    std::optional<AccountPostings::Found> one;
    offScreen(kLookingUp, [&] {
        found = MemberLookup::find(field, key);
        if (found.result && found.members.size() == 1)
            one = AccountPostings::accountByRowId(found.members.first().rowId);
    });
    if (!found.result) {
        showResult(found.result);
        return;
    }
    if (found.members.isEmpty()) {
        showMessage(MemberLookup::notOnFile(*MemberLookup::keyField(field), key));
        m_account.reset();
        clearAccount();
        return;
    }
    if (one) {
        showFound(*one);
        return;
    }
    choose(found.members, [this](const MemberLookup::Member &m) { serve(m); });
}

void MemberAccountPrompt::serve(const MemberLookup::Member &m)
{
    AccountPostings::Found found;
    offScreen(kLookingUp, [&] { found = AccountPostings::accountByRowId(m.rowId); });
    showFound(found);
}

void MemberAccountPrompt::rereadAccount()
{
    if (!m_account)
        return;
    AccountPostings::Found found;
    const qint64 rowId = m_account->rowId;
    offScreen(kLookingUp, [&] { found = AccountPostings::accountByRowId(rowId); });
    showFound(found);
}

void MemberAccountPrompt::showFound(const AccountPostings::Found &found)
{
    m_account = found.account;
    if (!found.result)
        showResult(found.result);
    if (m_account)
        showAccount(*m_account);
    else
        clearAccount();
}
