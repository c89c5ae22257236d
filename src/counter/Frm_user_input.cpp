/*
 * Finds the member a card top-up is for and opens the purchase window for that card. A search
 * takes the top-up kind set beforehand and the key field selected, lets the choice settle which
 * match is meant, asks before a member is converted to points, and hands card and kind to the
 * purchase window. A failed search or a declined conversion leaves the prompt open for another
 * try.
 */
#include "counter/Frm_user_input.h"

#include "core/Msg.h"
#include "counter/CounterButtons.h"
#include "members/MemberHandover.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLineEdit>

REGISTER_WINDOW(Frm_user_input);

Frm_user_input::Frm_user_input() : MemberLookupPrompt(2)
{
}

void Frm_user_input::cancel()
{
    m_topUp = TopUpKind::None;
    hide();
    publicMod::CloseChildFormLater(publicMod::kMenuWindow, this);
}

void Frm_user_input::FindMemberForTopUp()
{
    const int field = selectedField();
    if (field < 0) {
        showMessage(MemberLookup::kPickAField);
        return;
    }
    // Copied here and captured by value, so a choice answered later still works with the kind this
    // search ran for, whatever m_topUp holds by then.
    const MemberLookup::TopUp kind = m_topUp;
    if (kind == MemberLookup::TopUp::None)
        return;
    const QString value = Txt->text();
    const MemberLookup::TopUpSearch found = MemberLookup::searchTopUp(kind, field, value);
    if (!found.result) {
        showMessage(found.result.message);
        return;
    }
    const bool convert = found.needsConversion;
    choose(found.members, [this, kind, convert](const MemberLookup::Member &m) { serve(kind, m, convert); });
}

void Frm_user_input::serve(MemberLookup::TopUp kind, const MemberLookup::Member &m, bool convert)
{
    // Conversion comes before the purchase: a No or a failed posting returns here, so openPurchase
    // is not reached for a member still to be converted.
    if (convert) {
        if (Msg::show(MemberLookup::conversionQuestion(selectedField(), Txt->text()), Msg::NoIcon,
                      MemberLookup::kConversionTitle, Msg::YesNo, this)
            != Msg::AnsYes)
            return;
        const PostingResult converted = MemberLookup::convertToPoints(m);
        if (!converted) {
            showMessage(converted.message);
            return;
        }
    }
    openPurchase(kind, m.card);
}

void Frm_user_input::openPurchase(MemberLookup::TopUp kind, const QString &card)
{
    const QString name = MemberLookup::purchaseWindow(kind);
    if (!WindowRegistry::has(name)) {
        // its notice, named by the counter's top-up button of that kind (點數續點, 包月續包, 零租續折)
        const CounterButtons::Button *asked = CounterButtons::toolbarButton(static_cast<int>(kind) - 1);
        publicMod::ShowChildForm(nullptr, name, asked ? asked->caption : QString());
        cancel();
        return;
    }
    // The counter and the menu stay disabled: the purchase window enables them when it closes.
    MemberHandover h;
    h.card = card;
    h.topUp = kind;
    h.opener = 2;
    MemberHandovers::open(name, h);
    unloadLater();
}
