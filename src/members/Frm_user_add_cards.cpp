// The member editor's page 副卡資料 and the two tools it opens: the card
// number change and the address tool.
#include "members/Frm_user_add.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/WindowRegistry.h"
#include "members/Frm_user_onvip.h"
#include "members/SecondaryCards.h"

#include <QLineEdit>

using namespace MemberRecords;

namespace {

// The braces fill CardFields by position, so the box order 20 to 25 has to follow the order of its
// members.
SecondaryCards::CardFields cardFields(const Frm_user_add &w)
{
    return {w.text(20), w.text(21), w.text(22), w.text(23), w.text(24), w.text(25)};
}

}  // namespace

void Frm_user_add::CaButClick(int index)
{
    // The three names stand at the indexes of the actions they describe, and the range check below
    // keeps the lookup inside the array.
    static const char *const actions[] = {"新增", "修改", "刪除"};
    // Actions 0 to 2 work under a main card, so an empty box 26 stops them here. Clearing, index
    // 3, is exempt.
    if (index >= 0 && index <= 2 && text(26).isEmpty()) {
        Msg::show(QStringLiteral("請先選擇正卡會員,才能開始進行{") + QString::fromUtf8(actions[index]) +
                      QStringLiteral("}動作"),
                  Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    switch (index) {
    case 0: AddSecVip(); break;
    case 1: ModifySecVip(); break;
    case 2: DeleteSecVip(); break;
    case 3:
        // Box 26 is left alone, so another secondary card can be entered for the same main card
        // straight away.
        for (int i = 20; i <= 25; ++i)
            setText(i, QString());
        break;
    default: break;
    }
}

void Frm_user_add::AddSecVip()
{
    const PostingResult o = SecondaryCards::add(boxNumber(text(26)), cardFields(*this));
    if (!o.done()) {
        // A failure gets the critical icon and a plain refusal none. In both cases the boxes keep
        // their text for correction.
        Msg::show(o.message, o.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    CaButClick(3);
    ListSecondaryCards();
}

void Frm_user_add::ModifySecVip()
{
    const PostingResult o = SecondaryCards::modify(boxNumber(text(26)), cardFields(*this));
    if (!o.done()) {
        Msg::show(o.message, o.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    CaButClick(3);
    ListSecondaryCards();
}

void Frm_user_add::DeleteSecVip()
{
    if (Msg::show(QStringLiteral("確定要刪除 ?"), Msg::NoIcon, QStringLiteral("刪除副卡"), Msg::YesNo, this) != Msg::AnsYes)
        return;
    // Boxes 21 to 25 play no part here: the main card and box 20 name the row to delete.
    const PostingResult o = SecondaryCards::remove(boxNumber(text(26)), text(20));
    if (!o.done()) {
        Msg::show(o.message, Msg::Critical, QString(), Msg::Ok, this);
        return;
    }
    CaButClick(3);
    ListSecondaryCards();
}

