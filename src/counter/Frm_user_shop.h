#pragma once
// 代會員預購書籍: the pre-orders of the member signed in at the counter. 新增,
// 儲存, 刪除 and 取書 act on the picked open row by its row id (PreOrders);
// the counter refreshes the member's open deposits when the window closes.
// 儲存, 刪除 and 取書 post only while the order still holds every money figure
// the boxes were filled with (已收訂金, 預購金額, 尚差金額) and is open; else the
// list is read again.
// 新增 adds at once and 刪除 asks first (a MaintenanceBar without an edit state).

#include "counter/PreOrders.h"
#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class MaintenanceBar;
class MemoBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_shop : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    Frm_user_shop();

    // 0 卡號, 1 代購標題, 2 已收訂金, 3 預購金額, 4 尚差金額, 5 the deposit percent
    std::array<QLineEdit *, 6> Txt{};
    MemoBox *Txt6 = nullptr;  // Txt(6) 備註
    QLineEdit *TxtBar = nullptr;
    GlossButton *Cmdex = nullptr;    // 計算
    GlossButton *Cmdgetbk = nullptr; // 取書<完成代購作業>
    std::array<GlossButton *, 5> CaBut{};  // Esc 離開, 新增, 儲存, 刪除, 清欄位 (離開, 新增 and 刪除 through the bar)
    QTabWidget *SSTab1 = nullptr;
    QTreeWidget *LView = nullptr;  // the open pre-orders
    FlexGrid *HFGrid = nullptr;    // the collected ones

    // MemberEditorChild: the counter writes the member's card into Txt(0).
    void setBoxText(int index, const QString &text) override;

    void read_rs();
    void CaBut_Click(int Index);
    void AddPreOrder();
    void ChangePreOrder();
    void DeletePreOrder();
    void ClearPreOrderFields();
    void Cmdex_Click();
    void Cmdgetbk_Click();
    void LView_ItemClick(QTreeWidgetItem *item);
    void TxtBar_KeyDown(int KeyCode);

    qint64 pickedRowId() const { return m_picked; }

private:
    PreOrders::Form form() const;
    void afterPosting(const PostingResult &r, const QString &failedWords);
    void refuse(const QString &message, int box);
    MaintenanceBar *m_bar = nullptr;
    qint64 m_picked = 0;
    PreOrders::Row m_shown;  // the picked row as its boxes were filled: a posting lands only on it
};
