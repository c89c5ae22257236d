#pragma once
// The monthly (Frm_user_monadd) and discount-card (Frm_user_discadd)
// purchase windows: the current term, the package list, the new end of a
// picked package, the purchase (開通 without a row, renewal with one) and the
// hand-back. The posting is MembershipPurchase::TermPurchase; a monthly
// renewal has the counter show the new books and term for the same card.

#include "members/PurchaseWindow.h"

#include <array>

class GlossButton;
class QLabel;
class QLineEdit;
class QTreeWidget;

class TermPurchaseWindow : public PurchaseWindow {
    Q_OBJECT
public:
    struct Texts {
        QString title;
        std::array<QString, 7> labels;        // Txt(0) .. Txt(6)
        QList<QPair<QString, int>> columns;   // the list's heads and widths (twips)
        QString renewCaption;                 // 續包購買 / 續折購買
    };
    TermPurchaseWindow(MembershipPurchase::TermPurchase::Kind kind, const Texts &texts);

    // The card arrives in Txt(0) and loads the window.
    void setBoxText(int index, const QString &text) override;

    std::array<QLineEdit *, 7> Txt{};
    std::array<QLabel *, 7> Label1{};
    QTreeWidget *LView = nullptr;
    std::array<GlossButton *, 3> CMDBut{};  // 開通購買, 續..購買, Esc 取消

    void LoadCurrent(const QString &card);
    void LView_ItemClick(int index);
    void CMDBut_Click(int index);

private:
    void post();
    MembershipPurchase::TermPurchase m_engine;
    MembershipPurchase::TermPurchase::Pick m_pick;
};
