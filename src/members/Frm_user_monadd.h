#pragma once
// 包月會員〔開通-續包〕作業: a monthly membership opened or renewed from a
// package of 包月設定 (TermPurchaseWindow).

#include "members/TermPurchaseWindow.h"

class Frm_user_monadd : public TermPurchaseWindow {
    Q_OBJECT
public:
    Frm_user_monadd();
};
