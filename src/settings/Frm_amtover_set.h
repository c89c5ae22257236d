#pragma once
// 租滿額折扣設定: the editor of the spend-threshold discounts 租滿額折扣.
// Opened by the main menu's 租滿額折扣. It opens with 0, 100, 100 (a
// threshold no cart uses), never with rates that make a rental free. 新增
// adds at once; 儲存 changes the picked row, found by its row id.

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;

class Frm_amtover_set : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_amtover_set();

    GradPanel *GradPanel1 = nullptr;
    std::array<QLineEdit *, 3> Txt{};   // 滿金額, 點數折扣, 零租折扣
    std::array<QLabel *, 4> Label1{};
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    // Esc 離開, 新增, 儲存, 刪除, 清欄位.
    std::array<GlossButton *, 5> CaBut{};

    void AddThreshold();
    void SaveThreshold();
    void ClearFields();
    void CaBut_Click(int index) { addSaveClick(index); }
};
