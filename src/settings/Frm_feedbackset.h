#pragma once
// 回饋金優惠設定: the editor of the rebate rules 回饋優惠, with the export and
// import of FEEDBACK.TXT. Opened by the main menu's 回饋設定. 新增 adds at
// once; 儲存 changes the picked rule, found by its row id; what each control
// writes is RebateRules::controlMap().

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class Frm_feedbackset : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_feedbackset();

    GradPanel *GradPanel1 = nullptr;
    QComboBox *Cmba = nullptr;  // 類別: the categories
    QComboBox *Cmbb = nullptr;  // 條件: 0:單次書數, 1:早還天數
    std::array<QCheckBox *, 3> Chk{};  // 啟動優惠, 限新書, 限舊書
    // n1, n2, 點數回饋金, 零租回饋金, 生效天數, 時間 (24hr), 倍數.
    std::array<QLineEdit *, 7> Txt{};
    QLabel *Label2 = nullptr;
    std::array<QLabel *, 6> Label3{};
    // Esc 離開, 新增, 儲存, 刪除, 清欄位.
    std::array<GlossButton *, 5> CaBut{};
    std::array<GlossButton *, 2> CbBut{};  // 匯出, 匯入

    void LoadCategories();
    void AddRule();
    void SaveRule();
    void ClearFields();
    void CaBut_Click(int index) { addSaveClick(index); }
    void CbBut_Click(int index) { CBut_Click(index); }
};
