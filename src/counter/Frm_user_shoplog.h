#pragma once
// 代會員預購書籍<未取書>列表: every open pre-order of the shop with its
// member's name and phones, and the total of their deposits (PreOrders).
// Read once when it opens; it changes nothing.

#include "ui/MenuChildWindow.h"

class GlossButton;
class GroupFrame;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_shoplog : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_user_shoplog();

    GroupFrame *GroupFrame1 = nullptr;
    QTreeWidget *LView = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Txt = nullptr;  // the clicked row's card
    QLabel *Labamt = nullptr;  // 訂金合計：
    GlossButton *CaBut = nullptr;

    void ListOpenPreOrders();
    void LView_ItemClick(QTreeWidgetItem *item);
};
