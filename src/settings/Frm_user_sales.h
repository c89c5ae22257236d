#pragma once
// 促銷活動設定: the time-charge promotions of 折扣設定: for 包時 a package of
// exactly 滿分 hours, for 計時 and 包廂 a reading of at least 滿分 minutes
// pays 折扣 percent of its charge (while the shop's promotions are on).
// Opened by the main menu's 促銷設定.

#include "settings/PriceListWindow.h"

class QLabel;
class QRadioButton;
class QTabWidget;

class Frm_user_sales : public PriceListWindow {
    Q_OBJECT
public:
    Frm_user_sales();

    QTabWidget *SSTab1 = nullptr;
    std::array<QRadioButton *, 3> Opta{};  // 包時, 計時, 包廂
    std::array<QLineEdit *, 3> Txt{};      // 項目 (read-only), 滿分, 折扣
    std::array<QLabel *, 4> Label1{};      // Label1[3]: the threshold's unit

    // An item chosen: the item box and the unit label follow it.
    void Opta_Click(int index);
    // The list with each threshold in its unit and colour.
    void LoadList() override;
    void ClearFields() override;

protected:
    void showRule(const Recordset &rule) override;
    QHash<QString, QString> rowTexts(bool adding) const override;
};
