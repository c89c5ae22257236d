#pragma once
// 書況設定: records what happened to one copy outside the rental flow
// (missing pages, damage, a sale, a loss, another event) for a member or a
// walk-in customer, paid in cash or added to the member's arrears; settles a
// member's open rentals in one batch (Frame3); and counts and lists the
// condition records (tab 書況記錄). Opened from the counter's toolbar; the
// day member desk can bring a member's key into TxtBar(1). What it decides
// and writes lives in BookCondition.

#include "books/BookCondition.h"
#include "counter/MemberLookup.h"
#include "ui/CounterDeskLink.h"
#include "ui/MenuChildWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class GroupFrame;
class MemoBox;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_status : public MenuChildWindow, public DeskMemberTarget {
    Q_OBJECT
public:
    Frm_bk_status();
    ~Frm_bk_status() override;

    void takeMemberKey(const QString &key) override;

    QTabWidget *SSTab1 = nullptr;
    GradPanel *GradPanel1 = nullptr;
    GroupFrame *GroupFrame1 = nullptr;
    QGroupBox *Frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr;
    std::array<QRadioButton *, 2> Opt{};   // 會員, 一般
    QComboBox *Cmba = nullptr;             // the member key field
    std::array<QLineEdit *, 2> TxtBar{};   // 0 the book code, 1 the member key
    std::array<QLabel *, 32> Label1{};
    // Txt(0) to Txt(8); Txt(7), the remark, is the memo box Txt7.
    std::array<QLineEdit *, 9> Txt{};
    MemoBox *Txt7 = nullptr;
    std::array<QRadioButton *, 5> Opta{};  // 缺頁, 損毀, 賣出, 遺失, 其它
    std::array<QRadioButton *, 2> Optb{};  // 現金收入, 轉入租欠
    std::array<GlossButton *, 2> CBut{};   // 試算, 確定結帳
    GlossButton *CeBut = nullptr;

    // The batch frame.
    GlossButton *Cmda = nullptr;
    std::array<QRadioButton *, 2> Optc{};  // 固定每本金額, 依書籍定價,折數
    std::array<QLineEdit *, 3> Txtq{};     // amount, rate, total
    QComboBox *Cmbc = nullptr;
    GlossButton *Cmdc = nullptr;
    std::array<GlossButton *, 2> Cmdb{};   // 全選, 全否
    QTreeWidget *LView = nullptr;

    // The records tab.
    GradPanel *GradPanel2 = nullptr;
    std::array<QCheckBox *, 2> Chk{};
    QComboBox *Cmbb = nullptr;
    QDateEdit *DTPb = nullptr;
    GlossButton *CaBut = nullptr;
    std::array<QLabel *, 10> Label2{};
    std::array<QLineEdit *, 5> Txta{};
    FlexGrid *HFGrid = nullptr;

    void Opt_Click(int Index);
    void Opta_Click(int Index);
    void Optb_Click(int Index);
    void CBut_Click(int Index);
    void CeBut_Click();
    void Form_KeyDown(int KeyCode);
    void FindMember(const QString &key);
    void FindBookInStock(const QString &code);
    void ClearEntry();

    void Cmda_Click();
    void Cmdb_Click(int Index);
    void Cmdc_Click();
    void RecomputeTotal();

    void CaBut_Click();
    void HFGrid_RowPicked();

    // The batch is running: its buttons and the list wait for it.
    bool batchRunning() const { return m_batchRunning; }

private:
    void build();
    QWidget *buildEntry();
    QWidget *buildBatch();
    QWidget *buildRecords();
    void showPanel(const BookCondition::MemberPanel &p);
    void chooseAmong(int field, const QString &key, const QList<MemberLookup::Member> &members);
    void setBatchBusy(bool busy);
    QList<BookCondition::RentalLine> tickedLines() const;

    Money m_amount;  // 試算's amount, recorded by 確定結帳
    QList<BookCondition::RentalLine> m_lines;
    bool m_batchRunning = false;
};
