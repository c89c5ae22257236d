#pragma once
// 點數會員〔點數異動〕作業: the points window: a points member's 點數會員.點數, logged in 點數異動記錄.
// Opened from the member form's account buttons; see AccountChangeWindow.

#include "members/AccountChangeWindow.h"

class Frm_user_vipedit : public AccountChangeWindow {
    Q_OBJECT
public:
    Frm_user_vipedit();
};
