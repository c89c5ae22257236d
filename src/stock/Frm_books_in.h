#pragma once
// 店內〔進書〕建立: the books arriving from suppliers, scanned (or picked by
// category and creation day and brought in ticked) into this station's
// stock-in batch, priced at a discount of the list or the purchase price,
// and saved as 進書 records. The book records stay as they are. Opened by the
// main menu's 進書建立 (right U11).

#include "stock/StockBatchWindow.h"

#include <array>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPushButton;
class QRadioButton;

class Frm_books_in : public StockBatchWindow {
    Q_OBJECT
public:
    Frm_books_in();

    QGroupBox *Frame1 = nullptr;            // 進書價格
    std::array<QRadioButton *, 2> Opta{};   // 依定價, 依進價
    std::array<QLabel *, 3> Label2{};
    QComboBox *Cmba = nullptr;              // the category of the pick
    std::array<QDateEdit *, 2> DTPa{};      // first and last creation day
    std::array<QPushButton *, 2> Cmda{};    // 全選, 全否
    std::array<QPushButton *, 2> Cmdb{};    // 讀取期間書籍資料, 帶入選取書籍資料
    QTreeWidget *LView1 = nullptr;          // the pick list, with ticks

    void ListCategoryBooks();
    void Cmda_Click(int index);
    void BringTicked();

protected:
    bool byPurchasePrice() const override;
};
