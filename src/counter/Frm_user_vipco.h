#pragma once
// 調整逾期金: lowers the overdue fees charged in the return the counter is
// taking; the difference goes back to the member's arrears (零租, 包月) or
// points (點數), logged "直接調整". The counter's 調逾金 opens it; the window
// asks the counter for the return (class, card, fees) and gives it the new
// total and the member's balance as stored after the cut.

#include "core/Money.h"
#include "ui/MenuChildWindow.h"

#include <QString>
#include <array>

class GlossButton;
class QLabel;
class QLineEdit;

class Frm_user_vipco : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_user_vipco();

    std::array<QLineEdit *, 4> Txt{};    // 0 類別, 1 卡號, 2 逾期金額, 3 調整逾金
    std::array<GlossButton *, 2> CBut{}; // 0 確定調整, 1 Esc 取消
    std::array<QLabel *, 2> Label2{};

    void CBut_Click(int Index);
    void Form_KeyPress(int KeyAscii);  // 27 closes

protected:
    void showEvent(QShowEvent *event) override;

private:
    void save();
    QString m_class, m_card;
    Money m_fees;
};
