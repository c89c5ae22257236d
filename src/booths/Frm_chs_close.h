#pragma once
// 結帳: the checkout of a booth. Opening prices the bill once (the session's
// boxes, the time lines, the open order, 合計); the operator types 實收, may
// print the receipt as often as wanted (each with a new serial), and 結帳
// records the bill, frees the booth and hands -1 to the tile. What it shows
// and posts is BoothCheckout's; nothing is read back from the boxes but 實收.

#include "booths/BoothCheckout.h"
#include "booths/BoothDialog.h"

#include <array>

class QLineEdit;
class QTreeWidget;

class Frm_chs_close : public BoothDialog {
    Q_OBJECT
public:
    Frm_chs_close();

    std::array<QLineEdit *, 10> Txt{};   // 會員卡號 .. 垮天, read-only
    std::array<QLineEdit *, 3> Txtco{};  // 應收, 實收, 找零
    QTreeWidget *LView = nullptr;        // 編號, 消費項, 小計
    GlossButton *Cmdclose = nullptr;     // 結帳 (the dialog's confirm button)
    GlossButton *Cmdprint = nullptr;     // 列印收據

    void Cmdstart_Click() override { CloseBoothBill(); }
    void loadBooth() override;
    void readBooth(const BoothDlgRecord &booth, const QDateTime &now) override;
    void CloseBoothBill();
    void Cmdprint_Click();
    void Txtco_Change(int index);
    void showChange();

    const BoothCheckout &checkout() const { return m_checkout; }

private:
    // The bill load() put in m_checkout, or its failure.
    void showBill(const PostingResult &loaded);
    BoothCheckout m_checkout;
    PostingResult m_loaded;  // the opening's load of the bill
};
