#pragma once
// 員工  上-下班打卡記錄: one staff member's clock records of a month with the
// minutes of each, written as order-d.html and opened in the browser on
// request. Opened by the main menu's 員工打卡表 (right U22).

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QTreeWidget;

class Frm_work_godir : public ShopWindow {
    Q_OBJECT
public:
    Frm_work_godir();

    std::array<QLabel *, 2> Label1{};
    QDateEdit *DTPa = nullptr;   // the month
    QComboBox *Cmba = nullptr;   // the staff member
    std::array<GlossButton *, 3> CMDBut{};  // Esc 離開, 確定, 列印報表
    QTreeWidget *LView = nullptr;

    void InitLists();
    void BuildReport();
    void CMDBut_Click(int index);
};
