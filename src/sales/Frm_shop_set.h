#pragma once
// 商品項目設定: the goods catalogue. The category panel on the left keeps the
// categories (商品類別), the item panel on the right the items of the picked
// category (商品項目) with their price and stock. Each panel has its own
// 新增/修改/刪除 and 儲存/取消; add and modify stay on after a save until 取消,
// the boxes emptied for the next row. Rows are changed and deleted by their
// row id (GoodsCatalogue). Opened by the main menu's 商品設定. Every read and
// write of the window runs off the screen's thread.

#include "sales/GoodsCatalogue.h"
#include "ui/ShopWindow.h"

#include <array>
#include <functional>

class GlossButton;
class GradPanel;
class MaintenanceBar;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_shop_set : public ShopWindow {
    Q_OBJECT
public:
    Frm_shop_set();

    GradPanel *GradPanel1 = nullptr;  // 商品類別
    GradPanel *GradPanel2 = nullptr;  // the items
    // 0 the category name; 1 the picked category (read-only); 2 項目, 3 單價, 4 庫存量.
    std::array<QLineEdit *, 5> Txt{};
    QTreeWidget *LView1 = nullptr;  // the categories: 編號, 類別
    QTreeWidget *LView = nullptr;   // the items: 編號, 商品項目, 單價, 庫存
    // 新增, 修改, 刪除, Esc 離開, 儲存, 取消 of the category panel (離開 leaves the window).
    std::array<GlossButton *, 6> CMDBut{};
    // 新增, 修改, 刪除, 儲存, 取消 of the item panel.
    std::array<GlossButton *, 5> CMDButa{};

    void CMDBut_Click(int Index);
    void CMDButa_Click(int Index);
    void LView1_ItemClick(int row);  // 1-based, as listed
    void LView_ItemClick(int row);

    void ListCategories();
    void ListCategoryItems();
    void ClearCategoryField();
    void ClearItemFields();

private:
    void AddCategory();
    void ChangeCategory();
    void DeleteCategory();
    void AddItem();
    void ChangeItem();
    void DeleteItem();
    GoodsCatalogue::ItemForm itemForm() const;
    GoodsCatalogue::Item ShownItem;  // the picked item as its boxes were filled
    // The lists locked while a panel adds or modifies.
    void lockLists();
    // work on the station link's worker while a box says "<what>中,請稍候…"
    // past a moment, keys and clicks held (ui/PostingWait::readHeld); before
    // the window shows, over the window it is opened from.
    void offScreen(const QString &what, const std::function<void()> &work);
    // A refusal or failure said; false then.
    bool shown(const PostingResult &r);

    MaintenanceBar *CategoryBar = nullptr;
    MaintenanceBar *ItemBar = nullptr;
};
