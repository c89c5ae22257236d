#pragma once
// 員工權限設定: the staff accounts with their shift, name, login name,
// password and 46 rights as ticks. Opened by the main menu's 權限設定 (right
// U21, which the window checks again where it opens: without it, it lists
// nothing and offers only 離開); what it stores and refuses is StaffAccounts.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class MaintenanceBar;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

class Frm_work_power : public ShopWindow {
    Q_OBJECT
public:
    Frm_work_power();

    QListWidget *List1 = nullptr;          // the accounts by 姓名; each line keeps its row id
    std::array<QLineEdit *, 4> Txt{};      // 班次, 姓名, 帳號 (ID), 密碼
    std::array<QPushButton *, 2> CmdPall{};  // 功能全選, 功能全否
    QTreeWidget *LView = nullptr;          // the 46 rights with a tick each
    std::array<GlossButton *, 6> CMDBut{};
    std::array<QLabel *, 6> Label1{};
    QLabel *LblRight = nullptr;            // shown without U21
    MaintenanceBar *Bar = nullptr;         // the mode and the picked account

    void FillLists();
    void ClearEntry();
    void AddStaff();
    void UpdateStaff();
    void DeleteStaff();
    void CMDBut_Click(int index);
    void CmdPall_Click(int index);
    void List1_Click();

    // Whether item n (1..46) is ticked; ticks it.
    bool isTicked(int n) const;
    void setTicked(int n, bool on);

    bool refused() const { return m_refused; }

private:
    bool m_refused = false;
    void afterPosting();
    // A save landed: browse again with the saved account picked and shown.
    void showSaved(qint64 rowId);
};
