#pragma once
// 書籍累加書數,設定還書日期: the cart being built, one ticked row per line,
// with new due dates or rents for the ticked lines and a money discount on
// the whole rent turned into the member's rental rate. The counter and the
// menu stay disabled, and the counter's pick feeder stopped, while it is open.

#include "ui/ShopWindow.h"

#include <array>

class Frm_user_bk;
class GlossButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;

class Frm_user_addday : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_addday();

    // The counter's button: only in rent-out or in-shop reading mode.
    static void openFromCounter(Frm_user_bk *counter);

    QTreeWidget *LView = nullptr;
    std::array<GlossButton *, 2> Cmdall{};        // tick all, none
    std::array<GlossButton *, 5> CBut{};          // due dates, close, rents, tick 內閱, tick 外租
    QLabel *Labnew = nullptr, *Labold = nullptr;
    std::array<QRadioButton *, 2> Opta{}, Optb{};
    std::array<QLineEdit *, 5> Txt{};             // days to due, days to box, fixed rent, percent, total
    QDateEdit *DTPaday = nullptr, *DTPbday = nullptr;
    std::array<QLineEdit *, 3> Txtdsc{};          // books, rent, discount
    GlossButton *Command1 = nullptr;

    void LoadCartForAdjust();
    void ApplyDueDatesToTicked();
    void ChangeRentOfTicked();
    void TickByAction(int mode);
    void Cmdall_Click(int Index);
    void Command1_Click();
    void CloseWindow();

private:
    QStringList tickedCodes() const;
};
