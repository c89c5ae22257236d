#pragma once
// 應付帳款管理: what the shop owes its suppliers. Tab 0 enters, changes and
// deletes open payables; tab 1 searches a supplier's open payables of a
// period, ticks them, takes the payment and settles them under a code of the
// day; tab 2 lists the settlements and the payables of the one chosen.
// Opened by the main menu's 應付帳款 (right U36); what it stores is Payables.

#include "ui/ShopWindow.h"
#include "stock/Payables.h"

#include <array>

class FlexGrid;
class GlossButton;
class MaintenanceBar;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_spayamt : public ShopWindow {
    Q_OBJECT
public:
    Frm_spayamt();

    QTabWidget *SSTab1 = nullptr;
    // Tab 0: the payables.
    QComboBox *Cmba = nullptr;
    QDateEdit *DTP1 = nullptr;
    std::array<QLabel *, 8> Label1{};
    std::array<QLineEdit *, 6> Txt{};       // 單號, 應付, 退款, 付現, 未付 (computed), 備註
    std::array<GlossButton *, 5> CaBut{};   // Esc 離開, 新增, 儲存, 刪除, 清欄位
    QTreeWidget *LView = nullptr;
    MaintenanceBar *Bar = nullptr;
    // Tab 1: the settlement.
    QComboBox *Cmbb = nullptr;
    QDateEdit *DTP2 = nullptr;
    QDateEdit *DTP3 = nullptr;
    QPushButton *Cmda = nullptr;            // 確定搜尋
    QTreeWidget *LView1 = nullptr;          // the payables found, ticked
    std::array<QPushButton *, 2> Cmdb{};    // 全選, 全否
    QGroupBox *Frame1 = nullptr;            // 沖銷結轉
    std::array<QLineEdit *, 12> Txta{};
    QPushButton *Cmdcotoclose = nullptr;    // 沖銷結轉
    // Tab 2: the settlements.
    FlexGrid *HFGrid = nullptr;
    QTreeWidget *LView2 = nullptr;

    void ListSuppliers();
    void ListOpenPayables();
    void AddPayable();
    void ChangePayable();
    void DeletePayable();
    void ClearPayableFields();
    void LView_ItemClick(QTreeWidgetItem *item);
    void Search();
    void TickAll(bool on);
    void SumTickedPayables();
    void ShowPaidAndDifference();
    void Settle();
    void ListSettlements();
    void ListSettledPayables(const QString &code);
    void SSTab1_Click(int tab);

private:
    Payables::Form form() const;
    Payables::Payment payment() const;
    QList<Payables::Payable> ticked() const;
    QList<Payables::Payable> Found;   // the last search's payables, in list order
    Payables::Payable Shown;          // the picked payable as its boxes were filled
    QString SearchCode;               // the supplier of the last search
    Payables::Sums Sums;              // of the ticked payables
    bool Filling = false;             // the list is being filled: no sums per tick
};
