#pragma once
// 會員〔回饋金異動〕: the rebate window: any member's 客戶資料.回饋金, logged in 回饋金異動記錄.
// Opened from the member form's account buttons; see AccountChangeWindow.

#include "members/AccountChangeWindow.h"

class Frm_vipfeededit : public AccountChangeWindow {
    Q_OBJECT
public:
    Frm_vipfeededit();
};
