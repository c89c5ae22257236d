#pragma once
// 包月會員〔書數異動〕作業: a monthly member's books left and term end
// (包月會員.書數, 期限), both written by one save and logged together in
// 包月異動記錄. Opened from the member form; see AccountChangeWindow.

#include "members/AccountChangeWindow.h"

class QDateEdit;

class Frm_user_monedit : public AccountChangeWindow {
    Q_OBJECT
public:
    Frm_user_monedit();

    QDateEdit *DTPa = nullptr;  // 調期限為: the new term end

protected:
    void showBalance(const std::optional<AccountChanges::Balance> &found) override;
    AccountChanges::Change change() const override;
};
