#pragma once
// 新增客戶: the member editor over 客戶資料. The member grid with its search,
// name search and filters; the fields of one member with the record buttons
// (新增, 修改, 刪除, 儲存, 取消, 清空, 讀IC卡); the shown member's status, plan
// and secondary cards on two tab pages; the bulk settings, birthday tools and
// exports. Opened by the main menu as an ordinary window (nothing disabled).
//
// Its rules and postings live in MemberRecords; this class moves values
// between them and the boxes.

#include "books/WordLists.h"
#include "ui/CounterDeskLink.h"
#include "ui/MaintenanceBar.h"
#include "ui/ShopWindow.h"
#include "members/MemberAccountButtons.h"
#include "members/MemberRecords.h"

#include <array>

namespace MemberBulkTools {
struct AllMembersSetting;
}

class FlexGrid;
class Recordset;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QBoxLayout;
class QTabWidget;

class Frm_user_add : public ShopWindow, public WordPickReceiver, public DeskMemberTarget {
    Q_OBJECT
public:
    Frm_user_add();
    ~Frm_user_add() override;

    // The card of the member whose details the window shows; "" none.
    QString SelCard;
    QString ShownPlanExpiry;  // the plan's 期限 as the member was shown
    // The boxes as the shown member filled them: a change writes only what
    // differs from these. Empty while no member is shown.
    std::optional<MemberRecords::MemberForm> ShownForm;
    MaintenanceBar *Bar = nullptr;  // 新增 .. 取消 (CMDBut 0 to 5) and the edit mode
    MaintenanceBar *CardBar = nullptr;  // the secondary cards' 新增, 修改, 刪除 (CaBut 0 to 2)

    // ---- controls ----
    FlexGrid *HFGrid = nullptr;   // the member grid
    FlexGrid *HFGrida = nullptr;  // the secondary cards of the shown member
    QTabWidget *SSTab1 = nullptr;
    GradPanel *GradPanel1 = nullptr, *GradPanel2 = nullptr, *GradPanel3 = nullptr, *GradPanel4 = nullptr,
              *GradPanel5 = nullptr, *GradPanel6 = nullptr, *GradPanel7 = nullptr;
    std::array<QLabel *, 77> Label1{};  // the counts (16, 25, 38) and the detail labels
    QLabel *Label3 = nullptr;           // the record mode: 動作, 新增, 修改

    QComboBox *Cmbdir = nullptr;  // search field (editable)
    QLineEdit *Txtfind = nullptr;
    QLineEdit *TxtSearch = nullptr;  // name search
    QComboBox *Cmba = nullptr;       // list filters
    GlossButton *CButa = nullptr;    // 確定 (runs the chosen filter)

    // The member's boxes Txt(0) to Txt(32): one-line boxes, except the
    // multi-line 備註 (13) and secondary-card 備註 (25). Use text()/setText().
    std::array<QWidget *, 33> Txt{};
    std::array<QLineEdit *, 9> Txtpjt{};  // the fee plan
    QPlainTextEdit *TxtMsg = nullptr;     // suspension records
    QCheckBox *Chk = nullptr;             // 租扣押
    QCheckBox *Chk18 = nullptr;           // 年禁

    std::array<QPushButton *, 3> Cmdvip{};  // 零租 點數 包月
    std::array<QPushButton *, 2> Cmdpw{};   // 1:N 2:Y
    std::array<QPushButton *, 2> Cmdsex{};  // 1:男 2:女
    std::array<QPushButton *, 3> Cmdbkp{};  // 1.可停租 2.不停租 3.永停租
    std::array<QPushButton *, 2> Cmdbkyn{}, Cmdcoyn{};  // Y N
    std::array<QPushButton *, 2> Cmdasex{};             // secondary card 男 女
    std::array<QPushButton *, 2> Cmdshared{};           // 選取 (備註, 抵押物品)
    std::array<QPushButton *, 2> Cmdtools{};            // 加入 (備註, 抵押物品)
    QPushButton *Command5 = nullptr;                    // 驗證

    std::array<GlossButton *, 8> CMDBut{};  // 0 新增 1 修改 2 刪除 3 Esc 離開 4 儲存 5 取消 6 找尋 7 讀IC卡
    std::array<GlossButton *, 6> CBut{};    // 0 清空 1 異動點數 2 異動包月 3 舊卡轉換新卡 4 異動租欠 5 異動回饋
    std::array<GlossButton *, 2> DBut{};    // 0 購點記錄 1 購包記錄
    std::array<GlossButton *, 4> CaBut{};   // secondary card 新增 修改 刪除 清空
    std::array<QPushButton *, 3> Cmdopen{};  // 點數開卡續 包月開卡續 零折開卡續
    QPushButton *Command2 = nullptr;         // 輔助 (address tool)
    QPushButton *Cmdfeedlog = nullptr;       // 記錄 (rebate records)
    QPushButton *Cmdb = nullptr;             // 調整還書日期
    std::array<QPushButton *, 2> Cmda{};     // 普通,  停租
    QPushButton *Cmdbkzall = nullptr;        // 全體不停租
    QPushButton *Command7 = nullptr;         // 全部點數加總
    QPushButton *Cmdpjt = nullptr;           // 零租.點數.包月-加續方案
    QPushButton *Cdmsave = nullptr;          // 儲存 (the plan's 期限)
    QComboBox *Cmbcp = nullptr;
    QPushButton *Cmdbkpall = nullptr, *Cmdbkuall = nullptr;
    std::array<QPushButton *, 2> Cmdbkayn{}, Cmdcoayn{};  // 全要提 全不提
    QComboBox *Cmbday = nullptr;
    QLineEdit *Txtbday = nullptr;
    std::array<QPushButton *, 2> Cmdbday{};  // 勾選 不勾選
    QPushButton *Command1 = nullptr, *Command4 = nullptr;  // 格式化, 西轉民
    QLineEdit *Text1 = nullptr;                            // the birthday symbol
    QPushButton *Command3 = nullptr, *Command6 = nullptr;  // 匯出文字檔, 匯出 Excel

    // ---- the boxes ----
    QString text(int index) const;
    void setText(int index, const QString &value);
    bool isLocked(int index) const;  // takes no typing

    // ---- procedures ----
    void read_rs();
    void find_rs();
    void ShowVipDetails(const QString &card);
    void ListSecondaryCards();
    void ShowSecCard(qint64 seq, const QString &secCard);
    // The page 副卡資料 (Frm_user_add_cards.cpp): its four buttons and what
    // they run; and the two tools the editor opens, disabling itself.
    void CaButClick(int index);
    void AddSecVip();
    void ModifySecVip();
    void DeleteSecVip();
    void ClearMemberFields();
    void AddMember();
    void UpdateMember();
    void DeleteMember();
    void ReadIcCard();       // 讀IC卡
    void CheckIdNumber();    // 驗證
    void NameSearch();       // TxtSearch.Change
    void CmdButClick(int index);
    void Leave();            // Esc 離開: unloads the window once the event has finished

    // The boxes as the record procedures write them.
    MemberRecords::MemberForm form() const;
    void showForm(const MemberRecords::MemberForm &f);  // the boxes from a form (the inverse of form())

    void receivePickedWord(int code, const QString &text) override;
    // The day member desk's bring-in: the key into Txtfind, then the search.
    void takeMemberKey(const QString &key) override;

    // ---- filters, bulk tools, account windows, rebates, exports ----
    // (Frm_user_add_tools.cpp; their rules live in MemberFilters,
    // MemberBulkTools, MemberAccountButtons, MemberRebates, MemberExports.)
    void CButa_Click();               // runs the filter chosen in Cmba
    void Cmdbkayn_Click(int Index);   // 重複提示 of all: 0 Y, 1 N
    void Cmdcoayn_Click(int Index);   // 押金提示 of all: 0 Y, 1 N
    void Cmdbkpall_Click();           // 租權 of all from Cmbcp
    void Cmdbkuall_Click();           // 限本 or 新限本 of all
    void Cmdbkzall_Click();           // 租況 普通 for all
    void Cmdbday_Click(int Index);    // 年禁 by birthday: 0 勾選, 1 不勾選
    void Command1_Click();            // 格式化
    void Command4_Click();            // 西轉民
    void Command7_Click();            // 全部點數加總
    void Cmda_Click(int Index);       // 租況 of the selected member: 0 普通, 1 停租
    void Cdmsave_Click();             // the plan's 期限
    void OpenAccountWindow(MemberAccountButtons::Button button);
    void Cmdfeedlog_Click();          // 記錄: the rebate log
    void Command3_Click();            // 匯出文字檔
    void Command6_Click();            // 匯出 Excel

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The member list and the editor side by side where the window is wide
    // enough, else one above the other: the window scrolls up and down only,
    // never sideways (1024 x 768).
    void fitPanes();
    QBoxLayout *m_panes = nullptr;
    int m_sideBySideWidth = 0;

    bool numberBoxesHold();  // checked before an add or a change writes anything
    bool previewKey(QWidget *widget, QKeyEvent *key);
    void buildControls();
    void load();
    void afterBarClick(MaintenanceBar::Button b);
    void moveFocus(int from, int step);
    bool boxKey(int index, int key, const QString &typed);
    void gridRowChosen(int row);
    void secGridRowChosen(int row);
    void applyDetails(const MemberRecords::VipDetails &d);
    void fillMemberGrid(const Recordset &rs);
    void lockCardBox(bool locked);
    void wireTools();
    void applyToAllMembers(const MemberBulkTools::AllMembersSetting &setting);

};
