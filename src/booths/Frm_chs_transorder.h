#pragma once
// 品餐計時帳目統計: the booth and food accounts of a day or a period, for all
// staff or one (right U39 locks the staff picker to the logged-in staff
// member). 開始統計 fills the list (a row per day and staff member, a column
// per booth, the totals row), writes chs_txtfile.txt and chs_htmlfile.html
// and shows the text; 顯示明細報表 opens the page. What it reports is
// BoothAccounts'. Opened by the counter's 帳目統計.

#include "booths/BoothAccounts.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QPlainTextEdit;
class QRadioButton;
class QTreeWidget;

class Frm_chs_transorder : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_chs_transorder();

    GradPanel *GradPanel1 = nullptr;
    QTreeWidget *LView = nullptr;
    std::array<QRadioButton *, 2> Opta{};  // 單日, 期間
    std::array<QDateEdit *, 3> DTPa{};
    QCheckBox *Chk = nullptr;              // 指定人員
    QComboBox *Cmba = nullptr;             // the staff member
    QComboBox *Cmbb = nullptr;             // the report kind
    GlossButton *Cmdstart = nullptr;       // 開始統計
    GlossButton *GlossButton1 = nullptr;   // 顯示明細報表
    GlossButton *Cmdend = nullptr;         // Esc 取消
    QPlainTextEdit *RTBox = nullptr;

    void Cmdstart_Click();
    void GlossButton1_Click();
    void BuildAccountsReport();

private:
    void setColumns(const QList<BoothAccounts::Booth> &booths);
};
