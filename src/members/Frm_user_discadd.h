#pragma once
// 折數會員〔開通-續折〕作業: a zero-rent member's discount card opened or
// renewed from a package of 折數設定 (TermPurchaseWindow).

#include "members/TermPurchaseWindow.h"

class Frm_user_discadd : public TermPurchaseWindow {
    Q_OBJECT
public:
    Frm_user_discadd();
};
