#pragma once
// 員工上下班打卡鐘: the logged-in staff member clocks in and out and sees the
// month's records. After the login (right U1) it stands before the counter;
// the main menu's 員工打卡 opens it as a child window. The records are
// TimeClock's.

#include "ui/ShopWindow.h"

#include <QDate>
#include <array>

class GlossButton;
class QLabel;
class QTreeWidget;

class Frm_work_go : public ShopWindow {
    Q_OBJECT
public:
    Frm_work_go();

    std::array<QLabel *, 3> Label1{};  // 0 姓名, 1 today and the month's days, 2 the month's count
    QLabel *Label2 = nullptr;          // the wait text
    std::array<GlossButton *, 4> CMDBut{};  // 上班, 下班, 取消 (back to the login), 取消 (on to work)
    QTreeWidget *LView = nullptr;

    QDate MonthStart, MonthEnd;
    // Opened by the login (neither the menu nor the counter open yet) rather
    // than from the menu.
    bool LoginRoad = false;

    void PrepareMonth();
    void ShowMonthRecords();
    void CMDBut_Click(int index);

private:
    void goOnToWork();
    void backToLogin();
};
