#pragma once
// 會員{繳會員費}各優惠方案設定: the editor of the shop's membership-fee plans
// 會員方案, opened by the main menu's 方案設定. The kind options enable only
// the kind's boxes, the term options the months; 新增 adds at once, 儲存
// changes the picked plan (found by its row id), 刪除 deletes it, 清欄位
// clears the boxes and keeps the pick. A landed add, change or delete reloads
// the list with nothing picked and clears the boxes; a refused or failed one
// shows why and keeps the boxes. What each box writes is FeePlans::controlMap().

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_user_vippjtset : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_user_vippjtset();

    GradPanel *GradPanel1 = nullptr;
    // 方案 (read-only), 會費, 月數, 單折扣, 免書數, 內金點, 外金點, 內折扣, 外折扣.
    std::array<QLineEdit *, 9> Txt{};
    std::array<QRadioButton *, 2> Opta{};  // 期限型, 無限型
    std::array<QRadioButton *, 5> Optb{};  // the kinds 0 to 4
    // Esc 離開, 新增, 儲存, 刪除, 清欄位.
    std::array<GlossButton *, 5> CaBut{};

    void CaBut_Click(int index) { addSaveClick(index); }
    void Optb_Click(int index);
    void Opta_Click(int index);
    void ClearFields() { clearInputs(); }

protected:
    void showRule(const Recordset &rule) override;
    void clearInputs() override;
    void listFilled() override;
    void afterSave(qint64 savedRowId) override;

private:
    void store(bool change);
    // The kind and term options and the boxes they enable, as the boxes show them.
    void showChoices();
};
