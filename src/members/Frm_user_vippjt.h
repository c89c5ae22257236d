#pragma once
// 會員加續{方案}: the fee plan window. The member form hands over the card
// (box 0) and the member's class (box 13); the window lists the shop's plans,
// shows the member's current plan and the history of joins and renewals with
// the fees paid, and joins (加入方案) or renews (續入方案) the picked plan
// through FeePlans::PlanMembership, which holds the member, the pick, its
// term and the offer rule. The window only shows and forwards.

#include "members/FeePlans.h"
#include "members/MemberChildWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_vippjt : public MemberChildWindow {
    Q_OBJECT
public:
    Frm_user_vippjt();

    GradPanel *GradPanel1 = nullptr;
    std::array<QLineEdit *, 14> Txt{};  // see the labels; 12 hidden (the current term), 13 the class
    QTreeWidget *LView = nullptr;        // the shop's plans
    FlexGrid *HFGrid = nullptr;          // the member's 會員入方案記錄
    std::array<QLabel *, 15> Lshow{};    // the picked history row; 14 the fee total
    QPlainTextEdit *TxtMsg = nullptr;    // the explanation
    std::array<QPushButton *, 2> Command1{};  // 說明, 關閉
    std::array<GlossButton *, 3> CaBut{};     // Esc 離開, 加入方案, 續入方案

    void setBoxText(int index, const QString &text) override;
    void LoadPlanList();
    void LoadMemberPlan();
    void LView_ItemClick(QTreeWidgetItem *item);
    void ShowHistoryRow(int row);
    void CaBut_Click(int index);
    void Command1_Click(int index);

    const FeePlans::PlanMembership &membership() const { return m_plan; }

protected:
    bool event(QEvent *e) override;

private:
    void showOffer();
    void operationDone(const PostingResult &r);

    FeePlans::PlanMembership m_plan;
    QString m_failure;  // the last failed read, already shown
};
