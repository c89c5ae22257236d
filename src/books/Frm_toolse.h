#pragma once
// 常用辭庫工具 - 引用內容: the word-list picker. The opener gives it its
// target, disables itself and shows it (WordLists::openPicker);
// the picker lists the target's table under a live filter and, on a pick,
// hands the box's text to the opener (WordPickReceiver), enables it and
// closes. It lives for one pick.

#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class MaintenanceBar;
class QLabel;
class QLineEdit;

class Frm_toolse : public ShopWindow {
    Q_OBJECT
public:
    Frm_toolse();
    ~Frm_toolse() override;

    std::array<QLabel *, 2> Label1{};  // 0 what is picked, 1 "引用內容"
    QLineEdit *Txt = nullptr;          // the filter, and the text a pick hands over
    FlexGrid *HFGrid = nullptr;
    std::array<GlossButton *, 2> CMDBut{};  // 0 Enter 引用, 1 Esc 取消

    // The field the pick fills (WordLists::PickTarget's code); lists its table.
    void setTarget(int code);
    int target() const { return m_target; }
    void LoadPickList();
    void Txt_Change();
    void SetPickText(const QString &text);
    void HFGrid_MouseUp();
    void HFGrid_KeyDown(int KeyCode);
    void HFGrid_DblClick();
    void CMDBut_Click(int Index);

private:
    void fill(const QString &filter);
    // Hands the box's text to the opener (pick) and enables it; once.
    void handBack(bool pick);
    MaintenanceBar *Bar = nullptr;  // Esc 取消 and the way out
    bool m_done = false;
    int m_target = 0;
};
