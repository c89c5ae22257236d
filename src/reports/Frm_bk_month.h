#pragma once
// 行事曆: the shop's dated notes one month at a time, a new note with its
// symbol and colour, and the delete of the note picked (by its row id,
// after a question naming it). What it decides is reports/ShopCalendar.

#include "reports/ShopCalendar.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class MaintenanceBar;
class MemoBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_month : public MenuChildWindow {
    Q_OBJECT
public:
    Frm_bk_month();

    QLabel *Labday = nullptr;
    QTreeWidget *LView = nullptr;              // the month
    std::array<GlossButton *, 5> CaBut{};      // Esc 離開, 新增, 清空, 確定月份, 刪除
    GradPanel *GradPanel1 = nullptr;
    QDateEdit *DTPa = nullptr;                 // the month to show
    std::array<QLineEdit *, 4> Txt{};          // symbol, colour, (content is Memo), date
    MemoBox *Memo = nullptr;                   // Txt(2): 交辦內容
    std::array<QRadioButton *, 5> Opt{};       // ★ ◆ ■ ● ▲
    std::array<QLabel *, 6> selcolPic{};       // the colour swatches
    MaintenanceBar *Bar = nullptr;             // drives 新增 (at once) and 刪除 (a note picked)

    QDate FirstDay, LastDay;
    QDate EntryDay;                            // 行事日期
    std::optional<ShopCalendar::Note> Picked;  // the note picked, none for a day without notes

    void CaBut_Click(int Index);
    void LoadMonth();
    void ClearEntry();
    void AddEntry();
    void DeleteEntry();  // after the bar's check that a note is picked
    void LView_ItemClick(QTreeWidgetItem *item);
    void Opt_Click(int Index);
    void selcolPic_Click(int Index);

private:
    QList<ShopCalendar::Row> m_rows;  // as shown, by list row
};
