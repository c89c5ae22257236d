#pragma once
// 點數轉零租: the developer's conversion of member kinds (points to
// zero-rent, deposit deduction on, zero-rent with deduction back to points).
// What it decides is MemberKindConversion; the window forwards and shows.

#include "maintenance/MemberKindConversion.h"
#include "ui/MenuChildWindow.h"

#include <array>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

class Frm_systs_a : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_systs_a();

    QTreeWidget *LView = nullptr;
    QPushButton *Cmdread = nullptr;          // 讀取點數會員
    QPushButton *Cmdrada = nullptr;          // 讀取客戶資料
    std::array<QPushButton *, 2> Cmdchk{};   // 全選, 全否
    QPushButton *Cmdstart = nullptr;         // 開始轉換
    QPushButton *Cmdstarta = nullptr;        // 零租自動扣押金
    QPushButton *Command1 = nullptr;         // 零租扣押金轉點數
    QPushButton *Cmdexit = nullptr;          // 離開
    QPlainTextEdit *TxtMsg = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LblRight = nullptr;              // shown without the developer login

    void ReadPointsMembers();
    void ReadMembers();
    void Cmdchk_Click(int Index);
    void Cmdstart_Click();
    void Cmdstarta_Click();
    void Command1_Click();

private:
    void showList(const MemberKindConversion::List &list);
    QList<MemberKindConversion::Ticked> ticked() const;
    void showOutcome(const MemberKindConversion::Outcome &o);
    MemberKindConversion::ListKind m_shown = MemberKindConversion::ListKind::None;
};
