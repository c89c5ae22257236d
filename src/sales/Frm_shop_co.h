#pragma once
// 商品銷售: the till for goods, drinks and the shop's own books. The operator
// chooses a category, clicks an item, sets the quantity and percent and adds
// the line; a book comes by its code; drink lines take tags; the member is
// looked up last; 確定結帳 settles in cash or points and 列印收據 prints the
// list. Everything it decides is the SalesSession's: the window forwards what
// the operator does and shows the session afresh. Opened by the counter's
// 商品銷售 over the counter and the menu; the day member desk hands a member
// key into the search box while it is in front (front window 4, ui/MainWindowLink).
// Every call of the session that reads or posts runs off the screen's thread.

#include "controls/GroupFrame.h"
#include "sales/SalesSession.h"
#include "ui/CounterDeskLink.h"
#include "ui/MenuChildWindow.h"

#include <array>
#include <functional>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_shop_co : public MenuChildWindow, public DeskMemberTarget {
    Q_OBJECT
public:
    Frm_shop_co();
    ~Frm_shop_co() override;

    SalesSession Session;

    std::array<QLabel *, 2> TxtSitem{};  // 類別：n項, 項目：n項
    GradPanel *GradPanel1 = nullptr;
    GradPanel *GradPanel2 = nullptr;
    QComboBox *Cmba = nullptr;       // the categories
    QTreeWidget *LView = nullptr;    // the items: 編號, 商品項目, 單價, 庫存
    // 商品類別, 商品項目, 單價, 數量, 金額, 庫存量, 折數, 原價, 折扣金
    std::array<QLineEdit *, 9> Txt{};
    std::array<GlossButton *, 2> Cmdnum{};  // ↑加, ↓減
    std::array<GlossButton *, 2> CMDBut{};  // Esc 取消, 確定
    QGroupBox *BookFrame = nullptr;  // 刷書碼(結帳自動依數量扣庫存量)
    // 0 the code to look up; 1 書碼, 2 書名, 3 庫存, 4 定價, 5 進折 of the book found.
    std::array<QLineEdit *, 6> TxtBk{};
    QCheckBox *Check1 = nullptr;  // 刷書碼連續動作
    QCheckBox *Check2 = nullptr;  // 刷書碼品名不加書類
    QCheckBox *Check3 = nullptr;  // 集數
    GroupFrame *GroupFrame1 = nullptr;  // 會員{購物列表}
    QTreeWidget *LView1 = nullptr;     // the shopping list
    std::array<GlossButton *, 3> CBut{};    // 勾選刪除, 全部刪除, 確定結帳
    std::array<GlossButton *, 5> Cmdadd{};  // 半糖, 無糖, 少冰, 去冰, 恢復品名
    QComboBox *Cmbb = nullptr;     // the key field
    QLineEdit *Txtfind = nullptr;  // the key
    std::array<QLineEdit *, 4> Txta{};  // 0 卡號, 1 總計金額, 2 類別, 3 點數
    std::array<QRadioButton *, 2> Opta{};  // 現金結帳, 點數結帳
    GlossButton *Cmdprint = nullptr;  // 列印收據
    QStringList ListPrint;            // the last receipt's lines

    void Cmba_Click();
    void LView_ItemClick(QTreeWidgetItem *item);
    void Cmdnum_Click(int Index);
    void CMDBut_Click(int Index);
    void Cmdadd_Click(int Index);
    void CBut_Click(int Index);
    void Cmdprint_Click();
    void TxtBk_Enter();
    void Txtfind_Enter();
    void Form_KeyDown(int KeyCode);  // F12: the counter member's key of the chosen field
    void takeMemberKey(const QString &key) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The session's answer: its messages, its question, the chooser, then everything shown afresh.
    void answer(const SalesAnswer &a);
    // A call of the session that reads or posts, run on the station link's
    // worker while a box says "<what>中,請稍候…" past a moment, keys and
    // clicks held (ui/PostingWait::readHeld); before the window shows, over
    // the window it is opened from.
    SalesAnswer offScreen(const QString &what, const std::function<SalesAnswer()> &call);
    void showCategories();
    void showItems();
    void showEntry();
    void showLines();
    void showMember();
    QList<qint64> selectedLines() const;
    void tickSelected();
    bool m_showing = false;
};
