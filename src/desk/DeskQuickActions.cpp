/*
 * Describes the desk's quick buttons as one table and holds the rules for when they may be used.
 * The table ties each button to its window and action; handoverFor turns an action into what the
 * window receives. The checks work on plain texts and counts, so no database or window is touched.
 */
#include "desk/DeskQuickActions.h"

#include "core/Money.h"

#include <algorithm>

namespace DeskQuickActions {

const QList<Button> &buttons()
{
    // Built once, on the first call, and shared by reference afterwards. The place differs from
    // the index: 調整還書日期 is index 5 but stands seventh.
    static const QList<Button> list{
        {0, QStringLiteral("點數{續點}"), 1, QStringLiteral("Frm_user_input"), Action::TopUpPoints},
        {1, QStringLiteral("包月{續包}"), 2, QStringLiteral("Frm_user_input"), Action::TopUpMonth},
        {2, QStringLiteral("零租{續折}"), 3, QStringLiteral("Frm_user_input"), Action::TopUpDisc},
        {3, QStringLiteral("{租欠還金}"), 4, QStringLiteral("Frm_user_Hco"), Action::Repayment},
        {4, QStringLiteral("{退押金物}"), 5, QStringLiteral("Frm_user_Hobj"), Action::DepositReturn},
        {5, QStringLiteral("調整還書日期"), 7, QStringLiteral("Frm_user_bkedit"), Action::DueDates},
        {6, QStringLiteral("追蹤點數記錄"), 6, {}, Action::PointsTrace},
        {7, QStringLiteral("會員期間記錄"), 8, {}, Action::Ledger},
        {8, QStringLiteral("抵押金物"), 9, QStringLiteral("Frm_user_HobjGo"), Action::TakePledge},
    };
    return list;
}

QList<int> indicesInColumnOrder()
{
    // Sorts a copy, so the shared table stays in index order. The result is 0, 1, 2, 3, 4, 6, 5,
    // 7, 8.
    QList<Button> sorted = buttons();
    std::sort(sorted.begin(), sorted.end(), [](const Button &a, const Button &b) { return a.place < b.place; });
    QList<int> order;
    for (const Button &b : sorted)
        order << b.index;
    return order;
}

PledgeCheck checkPledge(const QString &depositText, const QString &pledgeText)
{
    // The deposit box's leading number: empty or no number counts as 0.
    if (Money::leading(depositText).hundredths() > 0)
        return PledgeCheck::DepositHeld;
    // An empty text and 無 both mean nothing is pledged.
    if (!pledgeText.isEmpty() && pledgeText != QStringLiteral("無"))
        return PledgeCheck::PledgeHeld;
    return PledgeCheck::Allowed;
}

QString pledgeRefusal()
{
    return QStringLiteral("會員已有抵押物品.押金,無法再執行! (執行條件->押物=無{或空白},押金=0)\n請使用{退押金物}");
}

QString pledgeRefusalTitle()
{
    return QStringLiteral("提示");
}

bool dueDatesEnabled(qint64 out)
{
    return out > 0;
}

bool ledgerEnabled(qint64 out, qint64 returned)
{
    return out > 0 || returned > 0;
}

MemberHandover handoverFor(Action action, const QString &card)
{
    MemberHandover h;
    switch (action) {
    case Action::TopUpPoints: h.topUp = TopUpKind::Points; break;
    case Action::TopUpMonth: h.topUp = TopUpKind::Month; break;
    case Action::TopUpDisc: h.topUp = TopUpKind::Disc; break;
    case Action::DueDates:
    case Action::TakePledge: h.card = card; break;  // the editor lists this card's books as it loads
    case Action::Repayment:
    case Action::DepositReturn:
    case Action::PointsTrace:
    case Action::Ledger: break;
    }
    // Only the three top-up actions reach this; the card is handed over just for the due dates and
    // the pledge.
    if (h.topUp != TopUpKind::None)
        h.opener = 2;  // the prompt opens the purchase; the bring-in gives it the member
    return h;
}

}  // namespace DeskQuickActions
