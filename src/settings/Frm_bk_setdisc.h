#pragma once
// 折數收費設定: the discount cards of 折數設定 (a price for paying 折數
// percent of the rent for 月份 months) that the discount-card purchase
// offers. Opened by the main menu's 折數設定.

#include "settings/PriceListWindow.h"

class Frm_bk_setdisc : public PriceListWindow {
    Q_OBJECT
public:
    Frm_bk_setdisc();

    std::array<QLineEdit *, 3> Txt{};  // 元, 折數, 月份

    void ClearFields() override;

protected:
    // 折數 becomes the member's rent percentage: a number from 0 to 100.
    bool checkFields() override;
};
