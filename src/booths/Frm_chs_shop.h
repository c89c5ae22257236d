#pragma once
// 點餐: the food and goods order of a booth in use. Items are scanned in (a
// one to three character entry sets the quantity of the next item) or out of
// the new order; 確定點餐 stores the new lines behind the booth's stored
// order and closes, 刪除點餐記錄 deletes the stored order. What it decides is
// BoothFoodOrder's. Nothing is handed back to the tile.

#include "booths/BoothDialog.h"
#include "booths/BoothFoodOrder.h"

#include <array>

class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

class Frm_chs_shop : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_shop();

    std::array<QRadioButton *, 2> Opta{};  // 刷進, 刷退
    QLabel *Label2 = nullptr;              // 輸入
    QLineEdit *TxtBar = nullptr;
    QLabel *LabMsg = nullptr;              // the message line
    QLabel *LabCo = nullptr;               // the new order's total
    QLabel *LabTransCo = nullptr;          // the stored order's total
    QTabWidget *SSTab1 = nullptr;          // 新增點餐, 已點餐列表
    QTreeWidget *LView = nullptr;          // the new order
    QTreeWidget *LView1 = nullptr;         // the stored order
    GlossButton *Cmdclear = nullptr;       // 清空點餐
    GlossButton *Cmddel = nullptr;         // 刪除點餐記錄

    void TxtBar_Enter();
    void Opta_Click(int index);
    void Cmdclear_Click();
    void Cmdstart_Click() override;  // 確定點餐
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;
    void Cmddel_Click();

    const BoothFoodOrder &order() const { return m_order; }

private:
    void showLines();
    BoothFoodOrder m_order;
    const QString m_mealSetting;  // the shop's meal categories as the dialog opened
};
