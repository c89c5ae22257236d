#pragma once
// 會員租書後狀態訊息: after a checkout, beside the counter (which stays
// usable for the next member): the member's record and class, this rental's
// money and books (the cart as the checkout handed it over, kept while the
// window is open), the month's rest days and the rentals moved off them; and
// the cash of a zero-rent rental, a debt written for it, or the hand-over to a
// points top-up or the arrears repayment.

#include "controls/GroupFrame.h"
#include "counter/RentalStatusWindow.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class Frm_user_viptellme : public ShopWindow, public RentalStatusWindow {
    Q_OBJECT
public:
    Frm_user_viptellme();

    std::array<QLabel *, 20> Labme{};     // the member's record
    std::array<QLabel *, 9> Labbks{};     // the checkout's figures; Labbks(6) the change
    std::array<QLineEdit *, 2> Tco{};     // amount due, amount received
    std::array<QLineEdit *, 4> Txtaco{};  // rent, deposit taken, debt at sign-in, class (hidden)
    GroupFrame *GroupFrame1 = nullptr;    // the member's record under 卡號：
    QLineEdit *Txtvip = nullptr;          // the member's card
    QLineEdit *Txtcobk = nullptr;         // 租欠金額 as read (hidden)
    QLineEdit *TxtCo = nullptr;           // debt to write for this rental
    GlossButton *Cmdco = nullptr, *Command1 = nullptr, *CanBut = nullptr, *CanButa = nullptr, *CaBut = nullptr;
    QListWidget *ListBK = nullptr;        // categories of the rental
    FlexGrid *HFGrid = nullptr;           // the rental's lines by due date
    QLabel *Label1 = nullptr;             // the rental's rent (points) total
    QPlainTextEdit *Txtday = nullptr;     // the month's rest days
    std::array<QLabel *, 2> Labday{};
    FlexGrid *HFGrida = nullptr;          // rentals moved off a rest day
    bool VipFound = false;

    void showRentalStatus(const Checkout::StatusFigures &figures) override;
    // Reads the member again (labels, class, debt); the cart lists stay.
    void refreshMember();
    void Tco_Change(int Index);
    void CaBut_Click();
    void Cmdco_Click();
    void Command1_Click();
    void CanBut_Click();
    void CanButa_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillRestDays();
    void fillCart();
    void closeLater();
    QString m_class;
    bool m_closing = false;
};
