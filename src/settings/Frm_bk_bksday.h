#pragma once
// 外借書籍 [限還日期(含書箱日期)] 統一調整: moves the due dates of every
// take-out rental still out that falls due on one day, back or forward by a
// number of days. Opened from the rest-day window; closing it returns to the
// main menu.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QDateEdit;
class QLineEdit;

class Frm_bk_bksday : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_bksday();

    QDateEdit *DTPicker1 = nullptr;      // the day whose rentals move
    std::array<QLineEdit *, 2> Txt{};    // days back (減少), days forward (增加)
    std::array<GlossButton *, 2> CaBut{};  // Esc 離開, 調整

    // Keeps the two boxes exclusive: the changed box holds its number without
    // a sign, the other 0.
    void Txt_Change(int index);
    void ShiftDueDates();
    void CaBut_Click(int index);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_rewriting = false;
};
