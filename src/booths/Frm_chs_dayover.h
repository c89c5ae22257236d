#pragma once
// 包廂過夜設定: the overnight booth tariff, one row per people count. Opened by
// the main menu's 過夜設定. 新增 adds at once; 儲存 changes the picked row,
// found by its row id; a second row for a people count is refused.

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QLabel;
class QLineEdit;

class Frm_chs_dayover : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_chs_dayover();

    GradPanel *GradPanel1 = nullptr;
    std::array<QLineEdit *, 5> Txt{};  // 人數, 小時, 費用, 時間, 提醒
    QCheckBox *Chk = nullptr;          // 強制
    // Esc 離開, 新增, 儲存, 刪除, 清欄位.
    std::array<GlossButton *, 5> CaBut{};

    void CaBut_Click(int index) { addSaveClick(index); }
};
