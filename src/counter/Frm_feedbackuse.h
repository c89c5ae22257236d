#pragma once
// 使用回饋金支付: the operator types how much of the member's rebate money
// pays the cart's rent; the amount becomes a FEEDBACK line in the cart.

#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QLineEdit;

class Frm_feedbackuse : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    Frm_feedbackuse();

    // 0 accumulated, 1 amount to use, 2 already used in this cart, 3 left.
    std::array<QLineEdit *, 4> Txt{};
    std::array<GlossButton *, 2> CMDBut{};  // 0 cancel, 1 pay

    void setBoxText(int index, const QString &text) override;
    void CMDBut_Click(int Index);
    void PayWithRebate();
};
