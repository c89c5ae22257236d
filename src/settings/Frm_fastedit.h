#pragma once
// 進階編輯: the advanced table editor. Lists one of 21 shop tables (books,
// word lists, goods, suppliers, price lists, members, fee and due-day rules,
// rental lines), shows a picked row field by field, and adds, saves or
// deletes one row at a time (rights U25, U26, U27). A word panel fills the
// current field from one of 14 word lists. What it decides is TableEditor's;
// the window forwards the buttons and the field grid's texts. Without U43 it
// reads nothing and offers only its exit, its notice saying why.

#include "settings/TableEditor.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class MaintenanceBar;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableView;

class Frm_fastedit : public ShopWindow {
    Q_OBJECT
public:
    Frm_fastedit();
    ~Frm_fastedit() override;

    TableEditor &editor() { return m_editor; }

    GradPanel *GradPanel1 = nullptr;  // the table buttons
    GradPanel *GradPanel2 = nullptr;  // the row list
    GradPanel *GradPanel3 = nullptr;  // the field grid
    GradPanel *GradPanel4 = nullptr;  // 辭庫輔助區
    // 0 " ESC 離開", 1 to 21 the tables
    std::array<GlossButton *, 22> CBut{};
    QTableView *HFGrid = nullptr;
    // 0 下移, 1 上移
    std::array<QPushButton *, 2> Cmdf{};
    FlexGrid *FGrid = nullptr;
    QLineEdit *txtDrug = nullptr;
    QProgressBar *ProBar = nullptr;
    // 0 清空, 1 新增, 2 儲存, 3 刪除
    std::array<GlossButton *, 4> CMDBut{};
    QLabel *LabSel = nullptr;
    QListWidget *ListSel = nullptr;
    QListWidget *ListHelp = nullptr;
    MaintenanceBar *Bar = nullptr;
    QLabel *LblRight = nullptr;       // shown without U43

    void CBut_Click(int Index);
    void CMDBut_Click(int Index);
    void HFGrid_MouseUp();
    void HFGrid_KeyDown(int KeyCode);
    void Cmdf_Click(int Index);
    void FGrid_Click();
    void txtDrug_KeyPress(int KeyAscii);
    void ListSel_Click();
    void ListHelp_Click();

    // The value cells of the field grid, row 1 first.
    QStringList FieldTexts() const;

    // The picked table's list read again (off the screen's thread, 停止 offered).
    void ReadList();

private:
    void ShowList();
    void ShowFields();
    void LoadCurrentRow();
    void HideEditor();
    void PlaceEditor(int row);
    void InsertRow();
    void SaveRow();
    void DeleteRow();
    void ShowOutcome(const PostingResult &r);
    // The warning before a change of a row on a registered day, read off
    // the screen's thread: true when there is none or it was answered 是.
    bool RegisteredDayAgreed();
    void FitPositions();
    void Tell(const QString &text);
    void Progress(int value);

    TableEditor m_editor;
    bool m_refused = false;
};
