#pragma once
// 店內〔進書〕〔退書〕管理: the stock-in and return records of a day, a month
// or a period, totalled per day or listed one by one, of either kind or of
// both side by side, and written as order.html. Opened by the main menu's
// 進退統計 (right U13); what it lists is StockRecords.

#include "ui/ShopWindow.h"
#include "stock/StockRecords.h"

#include <array>

class GlossButton;
class QDateEdit;
class QGroupBox;
class QLabel;
class QRadioButton;
class QTreeWidget;

class Frm_bk_in_out : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_in_out();

    std::array<QGroupBox *, 3> Frame{};       // 日期設定, 進｜退〔書籍〕設定, the buttons
    std::array<QRadioButton *, 3> Opta{};     // 單日, 單月, 期間
    std::array<QDateEdit *, 4> DTPd{};        // the day, the month, the period's first and last day
    QLabel *Label1 = nullptr;                 // 至
    std::array<QRadioButton *, 3> Optb{};     // 進書記錄, 退書記錄, 進和退書統計
    std::array<GlossButton *, 4> CMDBut{};    // 簡易統計, 詳細統計, 顯示報表, Esc 離開
    QTreeWidget *LView = nullptr;

    void SetDefaultChoices();
    void ShowListing(bool detail);
    void ShowReport();
    void CMDBut_Click(int index);

private:
    StockRecords::Kind kind() const;
    StockRecords::Range range() const;
};
