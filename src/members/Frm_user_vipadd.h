#pragma once
// 點數會員〔開通-續點〕作業: a points member's account opened (開通購買, no
// 點數會員 row yet) or topped up (續點購買) from a package of 點數設定, with
// the categories the discount covers ticked. The posting is
// MembershipPurchase::PointsPurchase; the counter shows the new balance and
// terms when it serves the same card.

#include "members/PurchaseWindow.h"

#include <array>

class GlossButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_vipadd : public PurchaseWindow {
    Q_OBJECT
public:
    Frm_user_vipadd();

    // The card arrives in Txt(0) and loads the window.
    void setBoxText(int index, const QString &text) override;

    std::array<QLineEdit *, 18> Txt{};
    QTreeWidget *LView = nullptr;   // the packages
    QTreeWidget *LView1 = nullptr;  // the categories, ticked = discounted
    QComboBox *Cmb1 = nullptr;      // 免費書類
    std::array<GlossButton *, 2> Cmdb{};    // 全選, 全否
    std::array<GlossButton *, 3> CMDBut{};  // 開通購買, 續點購買, Esc 取消
    QPlainTextEdit *TxtMsg = nullptr;

    void LoadMember(const QString &card);
    void LView_ItemClick(int index);
    void Cmdb_Click(int index);
    void CMDBut_Click(int index);
    void ShowCategoryTicks(const QString &limited, const QString &unticked);
    bool AnyCategoryTicked() const;
    QList<bool> ticks() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void post();
    MembershipPurchase::PointsPurchase m_engine;
};
