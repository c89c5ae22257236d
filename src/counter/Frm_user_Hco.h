#pragma once
// 會員租欠還金: a member pays off arrears. The member is looked up by one of
// the six key fields (MemberLookupPrompt: F12, the desk's bring-in, several
// matches to the chooser); 確定清付金額 takes the payment (AccountPostings::repay)
// and closes; the counter's panel shows the new arrears when it shows the
// member. Opened by the counter's 租欠還金, the status window and the day
// member desk, each leaving the counter and the menu disabled until it closes.

#include "core/Money.h"
#include "counter/MemberAccountPrompt.h"

#include <array>

class QLabel;

class Frm_user_Hco : public MemberAccountPrompt {
    Q_OBJECT
public:
    Frm_user_Hco();

    // 0 the key (the prompt's box), 1 會員卡號, 2 會員類別, 3 會員姓名, 4 租欠金額, 5 清付金額
    std::array<QLineEdit *, 6> Txt{};
    GlossButton *PayBut = nullptr;  // CMDBut(2) 確定清付金額
    std::array<QLabel *, 1> Label1{};

    void PayArrears();

protected:
    void showAccount(const AccountPostings::Account &a) override;
    void clearAccount() override;
};
