#pragma once
// 每月優惠日設定: the editor of the monthly discount-day rules 優惠日設定,
// with the export and import of FAVORABLE.TXT. Opened by the main menu's
// 優惠日設定. 新增 adds at once; 儲存 changes the picked rule, found by its
// row id; what each control writes is DiscountDayRules::controlMap().

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_user_fdayset : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_user_fdayset();

    GradPanel *GradPanel1 = nullptr;
    QComboBox *Cmba = nullptr;  // 類別: 生日, 全部書類, the categories
    QComboBox *Cmbb = nullptr;  // 對象, the entry's position is the code
    // 限本, 本起, 本止, 租金, 折數.
    std::array<QLineEdit *, 5> Txt{};
    std::array<QRadioButton *, 2> Optb{};  // 採用租金計算, 採用折數計算
    std::array<QCheckBox *, 2> Chka{};     // 新書優惠, 舊書優惠
    std::array<QRadioButton *, 2> Opta{};  // 單次優惠 (書類), 單日優惠 (生日)
    QGroupBox *Frame1 = nullptr;           // 優惠日
    std::array<QCheckBox *, 31> Chk{};     // days 01 to 31
    std::array<GlossButton *, 2> Cmda{};   // 全選, 全否
    std::array<QLabel *, 3> Label3{};      // the hints
    // Esc 離開, 新增, 儲存, 刪除, 清欄位.
    std::array<GlossButton *, 5> CaBut{};
    std::array<GlossButton *, 2> CbBut{};  // 匯出, 匯入

    void LoadCategories();
    void AddRule();
    void ChangeRule();
    void ClearFields();
    void Cmda_Click(int index);
    void CaBut_Click(int index) { addSaveClick(index); }
    void CbBut_Click(int index) { CBut_Click(index); }
};
