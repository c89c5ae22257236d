#pragma once
// 匯出新.次新轉舊記錄: writes the reports of the books that turn old within a
// date range (BK_ANEWOVER.TXT, BK_BNEWOVER.TXT) and opens them in the text
// editor. Opened by the fee-rule editor, to which it hands back when closed.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QDateEdit;
class QLabel;

class Frm_bk_setcoday : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_setcoday();

    std::array<QDateEdit *, 2> DTPd{};  // from, to (both included)
    // Label1[0] 至, Label1[1] 轉舊日期範圍, Label1[2] the notice shown while exporting.
    std::array<QLabel *, 3> Label1{};
    GlossButton *GlossButa = nullptr;   // 匯出記錄
    GlossButton *GlossButb = nullptr;   // Esc 離開

    // Writes both reports and opens them; false when one could not be written
    // (the failure is shown).
    bool GlossButa_Click();
    void GlossButb_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
