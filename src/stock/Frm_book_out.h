#pragma once
// 店內〔退書〕建立: the books this station sends back to their suppliers,
// scanned into its return batch and saved as 退書 records that lower the
// books' stock. Opened by the main menu's 退書建立 (right U12).

#include "stock/StockBatchWindow.h"

class Frm_book_out : public StockBatchWindow {
    Q_OBJECT
public:
    Frm_book_out();
};
