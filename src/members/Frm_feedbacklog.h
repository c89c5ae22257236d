#pragma once
// 回饋記錄: a member's rebate log, read-only. The member editor's 記錄 fills it
// (fill()) and shows it; it runs no query of its own. Above, the rebate money
// spent (已用記錄); below, the rental lines that earn rebates
// (租還回饋優惠記錄); five totals at the top. Esc 離開 enables the member
// editor again and unloads the window.

#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class QLineEdit;
class Recordset;

class Frm_feedbacklog : public ShopWindow {
    Q_OBJECT
public:
    Frm_feedbacklog();
    ~Frm_feedbacklog() override;

    FlexGrid *HFGrid = nullptr;   // 已用記錄
    FlexGrid *HFGrida = nullptr;  // 租還回饋優惠記錄
    // 0 總累積回饋金, 1 已生效回饋金, 2 未生效回饋金, 3 已使用回饋金, 4 現剩餘回饋金
    std::array<QLineEdit *, 5> Txt{};
    GlossButton *CMDBut = nullptr;  // Esc 離開

    // Shows the two lists and their totals.
    void fill(const Recordset &rebates, const Recordset &uses);
    void Leave();

private:
    static void showRows(FlexGrid *grid, const Recordset &rs);
};
