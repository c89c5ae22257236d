#pragma once
// 會員 抵押物品  |  押金  退還: gives back a member's pledged object and all or
// part of the deposit. The member is looked up by one of the six key fields
// (MemberLookupPrompt); 已退還 marks the object returned at once; the save
// (AccountPostings::returnDeposit) lowers the deposit by the refund, writes
// the object and logs a refund above 0 in 退押金記錄, then closes. The
// counter's panel shows the new object and deposit when it shows the member.

#include "counter/MemberAccountPrompt.h"

#include <array>

class QListWidget;

class Frm_user_Hobj : public MemberAccountPrompt {
    Q_OBJECT
public:
    Frm_user_Hobj();

    // 0 the key, 1 會員卡號, 2 會員類別, 3 會員姓名, 4 抵押物品, 5 退押金額, 6 原押金額
    std::array<QLineEdit *, 7> Txt{};
    QListWidget *List1 = nullptr;     // 抵押物品列表
    GlossButton *CaBut = nullptr;     // 已退還
    GlossButton *SaveBut = nullptr;   // CMDBut(2) 確定退還抵押物品 (或) 押金

    void SaveReturn();
    void CaBut_Click();
    void LoadPledgeList();

protected:
    void showAccount(const AccountPostings::Account &a) override;
    void clearAccount() override;
};
