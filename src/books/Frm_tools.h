#pragma once
// 常用辭庫工具: the editor of one word list. One class serves all seven lists,
// each under its own window name (Frm_tools 類別, Frm_toolsa 櫃位, Frm_toolsb
// 系列, Frm_toolsc 作者, Frm_toolsd 出版社, Frm_toolsf 備註, Frm_toolsg
// 抵押物品); the five book lists also fill themselves from the catalogue.
// Opened pseudo-modally from the main menu.

#include "books/WordLists.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class MaintenanceBar;
class QLabel;
class QLineEdit;

class Frm_tools : public ShopWindow {
    Q_OBJECT
public:
    explicit Frm_tools(const WordLists::ListSpec &def);
    ~Frm_tools() override;

    const WordLists::ListSpec &listDef() const { return m_list; }

    // The grid position last picked and the row it showed; the edit mode.
    MaintenanceBar *Bar = nullptr;

    GradPanel *GradPanel1 = nullptr;  // the catalogue panel (five lists only)
    QLabel *Label2 = nullptr;         // its count: the different values the catalogue uses
    QLabel *Label3 = nullptr;         // the entries of the list itself
    GlossButton *CBut = nullptr;      // 寫入辭庫
    FlexGrid *HFGrid = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *Txt = nullptr;
    // 0 新增, 1 修改, 2 刪除, 3 Esc 離開, 4 儲存, 5 取消
    std::array<GlossButton *, 6> CMDBut{};

    void CMDBut_Click(int Index);
    void CBut_Click();
    void HFGrid_MouseUp();
    void HFGrid_KeyDown(int KeyCode);

    void ListWords();
    // A save landed: browse again with this row picked, highlighted and shown.
    void ShowSavedRow(qint64 rowId);
    void PickWordRow(int position);
    void AddWord();
    void ChangeWord();
    void DeleteWord();
    void ClearWordBox();

private:
    void reportFailure(const QString &error);
    WordLists::ListSpec m_list;
};
