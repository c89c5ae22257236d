#pragma once
// What the stock-in window Frm_books_in and the return window Frm_book_out
// share: the scan box, the discount box, the two totals, the three buttons
// and the list of the station's staged books. The window forwards each scan
// and button to its StockBatch and shows the lines and totals it holds.

#include "ui/ShopWindow.h"
#include "stock/StockBatch.h"

#include <array>

class GlossButton;
class QGridLayout;
class QLabel;
class QLineEdit;
class QTreeWidget;

class StockBatchWindow : public ShopWindow {
    Q_OBJECT
public:
    explicit StockBatchWindow(StockBatch::Kind kind);

    StockBatch Batch;
    QLineEdit *BarTxt = nullptr;           // 國際書碼〔店內書碼〕
    QLineEdit *Txt = nullptr;              // the discount in percent
    std::array<QLabel *, 5> Label1{};      // 0 scan caption, 1 discount caption, 2 copies, 3 amount, 4 hint
    std::array<GlossButton *, 3> CMDBut{}; // Esc 離開, 清除重刷, 儲存本次
    QTreeWidget *LView = nullptr;          // the staged books

    void BarTxt_Enter();
    void CMDBut_Click(int index);
    void ShowStaged();

protected:
    // The price base of a first scan: the purchase price (stock-in's 依進價).
    virtual bool byPurchasePrice() const { return false; }
    QGridLayout *Top = nullptr;  // the boxes and buttons above the list; a window adds its own
    void showResult(const PostingResult &r);
    // The batch of an earlier visit is dropped; called by the window once it is built.
    void openBatch();
};
