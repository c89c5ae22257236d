#pragma once
// 會員租書後狀態訊息: after a checkout, what the member owes and what was
// taken, beside the counter; the operator types the cash received and sees
// the change. (Settling cash and debt from here comes with the cart
// adjustments.)

#include "counter/RentalStatusWindow.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QLabel;
class QLineEdit;

class Frm_user_viptellme : public ShopWindow, public RentalStatusWindow {
    Q_OBJECT
public:
    Frm_user_viptellme();

    std::array<QLabel *, 9> Labbks{};     // the checkout's figures; Labbks(6) the change
    std::array<QLineEdit *, 2> Tco{};     // amount due, amount received
    std::array<QLineEdit *, 3> Txtaco{};  // rent, deposit taken, debt at sign-in (hidden)
    QLineEdit *Txtvip = nullptr;          // the member's card (hidden)
    GlossButton *CloseBut = nullptr;

    void showRentalStatus(const Checkout::StatusFigures &figures) override;
    void Tco_Change(int Index);
    void CloseBut_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
