#pragma once
// 店內支出: the shop expense journal. The daily totals of a month or a period
// above, the entries of one day below with an entry to add or change. Opened
// by the counter's 店內支出 button; what it stores is ShopExpenses.

#include "db/PostingResult.h"
#include "ui/ShopWindow.h"

#include <QDate>
#include <array>

class FlexGrid;
class GlossButton;
class MaintenanceBar;
class GradPanel;
class MemoBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_payout : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_payout();

    GradPanel *GradPanel1 = nullptr;
    GradPanel *GradPanel2 = nullptr;
    std::array<QRadioButton *, 2> Opta{};  // 單月, 期間
    std::array<QDateEdit *, 3> DTPa{};     // the month, the period's first and last day
    std::array<QLabel *, 7> Label1{};      // 5 總支出, 6 單日支出
    GlossButton *CbBut = nullptr;          // 讀取記錄
    FlexGrid *HFGrid = nullptr;
    QPushButton *Cmdselday = nullptr;      // 讀取本日
    QTreeWidget *LView = nullptr;
    std::array<QLineEdit *, 3> Txt{};      // 日期 (read-only), 項目, 金額
    MemoBox *Txt3 = nullptr;               // 內容
    std::array<GlossButton *, 4> CaBut{};  // 新增, 儲存, 清空, Esc 離開

    QDate SelectedDay;
    qint64 PickedRowId = -1;  // the entry picked in the list; -1 none
    MaintenanceBar *Bar = nullptr;  // 新增, 儲存 (a change of the picked entry), Esc 離開

    void ClearEntry();
    void ShowDayEntries();
    void AddExpense();
    void UpdateExpense();
    void ShowDailyTotals();
    void SelectDay(const QString &dayText);
    void CaBut_Click(int index);
    void Cmdselday_Click();
    void LView_ItemClick(QTreeWidgetItem *item);

private:
    void focusRefusedAmount(const PostingResult &r);
};
