#pragma once
// 商家資料建立: the suppliers 書商, a list by code beside a form of thirteen
// boxes, added, changed and deleted through the maintenance bar. Opened by
// the main menu's 商家建立 (right U14); what it stores is Suppliers.

#include "ui/ShopWindow.h"
#include "books/WordLists.h"

#include <array>

class GlossButton;
class MaintenanceBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_sabkmy : public ShopWindow, public WordPickReceiver {
    Q_OBJECT
public:
    Frm_sabkmy();

    QTreeWidget *LView = nullptr;
    std::array<QLabel *, 13> Label1{};
    std::array<QLineEdit *, 13> Txt{};      // 書商代碼 ... 備註D
    std::array<GlossButton *, 6> CMDBut{};  // 新增, 修改, 刪除, Esc 離開, 儲存, 取消
    QPushButton *Cmdshared = nullptr;       // 選取 (the remark picker)
    QPushButton *Cmdtools = nullptr;        // 加入 (the remark into the phrase list)
    MaintenanceBar *Bar = nullptr;

    void ListSuppliers();
    void ClearFields();
    void SaveSupplier(bool adding);
    void DeleteSupplier();
    void LView_ItemClick(QTreeWidgetItem *item);
    void receivePickedWord(int code, const QString &text) override;

private:
    std::array<QString, 13> fields() const;
};
