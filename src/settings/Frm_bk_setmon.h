#pragma once
// 包月設定: the monthly packages of 包月設定 (a price for a number of months)
// that the monthly purchase offers. Opened by the main menu's 包月設定.

#include "settings/PriceListWindow.h"

class Frm_bk_setmon : public PriceListWindow {
    Q_OBJECT
public:
    Frm_bk_setmon();

    std::array<QLineEdit *, 2> Txt{};  // 元, 月

    void ClearFields() override;
};
