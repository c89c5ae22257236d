#pragma once
// 逾期名單製作: the members holding overdue books (or books due today or on a
// chosen day), the contact list with a note per member, the registration of
// the contacts and the report page order-c.html. What it decides is
// reports/OverdueList; the window forwards the choices and shows.

#include "reports/OverdueList.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_nothome : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_bk_nothome();

    QTreeWidget *LView = nullptr;    // the overdue list
    QTreeWidget *LView1 = nullptr;   // the contact list
    GlossButton *CaBut = nullptr;    // 開始讀取
    std::array<QRadioButton *, 3> Opta{};  // 依逾期數, 依限還日期, 依今日到期
    std::array<QRadioButton *, 2> Optu{};  // 不含聯絡, 含聯絡
    QCheckBox *Chkday = nullptr;
    QDateEdit *DTPa = nullptr;
    QComboBox *Cmb1 = nullptr;             // 正排, 負排
    std::array<QCheckBox *, 8> Chk{};      // 地址 信箱 生日 身份證 電話 手機 姓名 地址1
    std::array<QPushButton *, 2> Cmda{};   // 名單全選, 名單全否
    QPushButton *Cmdu = nullptr;           // → 已勾選名單加入聯絡列表
    QLineEdit *TxtMsg = nullptr;           // the note, at most 100 characters
    QPushButton *Command1 = nullptr;       // 暫存備註在表
    std::array<QPushButton *, 2> Cmdua{};  // 清除聯絡列表, 登記已聯絡+備註
    QProgressBar *ProgressBar1 = nullptr;
    std::array<GlossButton *, 2> CMDBut{}; // Esc 離開, 製作報表
    QLabel *LblRight = nullptr;            // shown when the staff member lacks the right

    int ContactLineNo = 0;

    void CaBut_Click();
    void Cmda_Click(int Index);
    void Cmdu_Click();
    void LView1_ItemClick(QTreeWidgetItem *item);
    void Command1_Click();
    void Cmdua_Click(int Index);
    void CMDBut_Click(int Index);
    void Form_KeyPress(int KeyAscii);

    OverdueList::Choice choice() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ListOverdueMembers();
    void RegisterContacts();
    void WriteOverdueReport();
    void resetContactList();
    void setBusy(bool busy);
    bool m_busy = false;
    bool m_refused = false;
};
