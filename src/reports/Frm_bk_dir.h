#pragma once
// 暢銷統計: the ranking of titles from the filter panel, the 22 fixed
// statistics of the list, report 20's member list on a click on its rows,
// and the grid as RankALL.html. What it decides is reports/Rankings; the
// window moves the filters in and shows the rows.

#include "reports/Rankings.h"
#include "ui/MenuChildWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_dir : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_bk_dir();

    QListWidget *List1 = nullptr;            // the 22 fixed reports
    std::array<GlossButton *, 5> CaBut{};    // Enter 查尋, Esc 離開, 指定統計, 清除內容, 檢視報表
    QComboBox *Cmba = nullptr;               // 查尋項目
    QComboBox *Cmbb = nullptr;               // 書籍類別
    QLineEdit *Txt = nullptr;                // 查尋內容
    std::array<QRadioButton *, 3> Opta{};    // 單日, 期間, 不限時間
    std::array<QDateEdit *, 3> DTPa{};
    std::array<QRadioButton *, 5> Optb{};    // 取 TOP 10 … 1000
    QCheckBox *Chkbkend = nullptr;           // 完結篇篩選
    FlexGrid *HFGrid = nullptr;
    QGroupBox *Frame2 = nullptr;             // 單一會員{已租未還}書籍列表
    QLabel *LabVip = nullptr;
    QTreeWidget *LView = nullptr;
    std::array<QLineEdit *, 2> Txtbk{};      // 國際書碼, 書名 of the line clicked
    QPushButton *Cmdclose = nullptr;         // 關閉

    void CaBut_Click(int Index);
    void Cmbb_Click();
    void RunRanking();
    void RunFixedReport();
    void ShowVipOutBks(const QString &day, const QString &card);
    void HFGrid_Picked(int row);
    void LView_ItemClick(QTreeWidgetItem *item);

    Rankings::Filter filter() const;
    // The grid's cells, row 0 the header row and column 0 the row numbers.
    QList<QStringList> gridCells() const;

private:
    void showRows(const CounterReports::Rows &rows);
};
