#pragma once
// 書庫校正: corrects the shop's book records against this shop's copy of the
// shared book library (library/CatalogueCorrection). Opened from the main
// menu as its child; it does not close while a walk runs.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QCheckBox;
class QComboBox;
class QLineEdit;

class Frm_bkcheckname : public ShopWindow {
    Q_OBJECT
public:
    Frm_bkcheckname();

    std::array<QLineEdit *, 5> Txt{};  // 店書庫總數, 總書庫總數, 店書庫校正, 標準書碼, 非標準書碼
    QCheckBox *Check1 = nullptr;        // 校正{書類}
    QComboBox *Cmbb = nullptr;
    std::array<GlossButton *, 2> CaBut{};  // Esc 離開, 開始校正

    void CaBut_Click(int Index);
    void ShowTotals();
    void CountShopBooks();
    void CorrectFromLibrary();
    bool running() const { return m_running; }

private:
    bool m_running = false;
};
