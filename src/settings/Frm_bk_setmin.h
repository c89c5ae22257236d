#pragma once
// 計時收費設定: the per-time charges of 計時收費設定 for the kinds 計時,
// 包廂 and 計點: a unit of 分 minutes costs 元 (both may carry a fraction),
// 未滿 minutes are free, from 滿分 minutes 折數 percent is charged, and 基數
// charges whole units. Several rows of one kind are kept; the checkout takes
// the last in 分 order. Opened by the main menu's 計時設定.

#include "settings/PriceListWindow.h"

class QCheckBox;
class QRadioButton;

class Frm_bk_setmin : public PriceListWindow {
    Q_OBJECT
public:
    Frm_bk_setmin();

    std::array<QRadioButton *, 3> Opta{};  // 計時, 包廂, 計點
    std::array<QLineEdit *, 5> Txt{};      // 分, 元, 未滿, 滿分, 折數
    QCheckBox *Chk = nullptr;              // 基數

    void ClearFields() override;

protected:
    void showRule(const Recordset &rule) override;
    QHash<QString, QString> rowTexts(bool adding) const override;
};
