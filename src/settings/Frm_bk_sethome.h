#pragma once
// 天數設定: the editor of the due-day rules 還書設定. A list of the rules with
// a filter, an edit area for one rule and the maintenance bar; on its first
// tab the bulk change of one column and the export and import of
// BKSETHOME.TXT, on the second an explanation of 累加 rules. Opened by the
// main menu's 天數設定.

#include "ui/ShopWindow.h"
#include "db/RowIdTable.h"

#include <array>

class GlossButton;
class MaintenanceBar;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_bk_sethome : public ShopWindow {
    Q_OBJECT
public:
    Frm_bk_sethome();

    QTreeWidget *LView = nullptr;
    // Txt[0] member class (read-only), 1 書數N1, 2 書數N2, 3 限天, 4 書箱, 5 停租, 6 次數.
    std::array<QLineEdit *, 7> Txt{};
    std::array<QRadioButton *, 4> Opta{};  // 零租, 點數, 包月, 內閱(非會員)
    QComboBox *Cmbb = nullptr;             // 全部, 累加, the categories; taken as typed
    QCheckBox *Chka = nullptr;             // 續租
    QCheckBox *Chkb = nullptr;             // 次新 (是否次新書)
    std::array<GlossButton *, 6> CMDBut{};
    QTabWidget *SSTab1 = nullptr;

    QCheckBox *Check1 = nullptr;  // the list filter: 顯示
    QComboBox *Cmbc = nullptr;    // category
    QComboBox *Cmbd = nullptr;    // member class

    QComboBox *Cmba = nullptr;    // the bulk change's column
    std::array<QLineEdit *, 2> Txta{};
    GlossButton *CButa = nullptr;
    std::array<GlossButton *, 2> CBut{};  // 匯出天數設定, 匯入天數設定
    QPlainTextEdit *Text1 = nullptr;      // the explanation of 累加 rules

    ::RuleFilter ListFilter;    // off when the window opens
    MaintenanceBar *Bar = nullptr;  // the selected rule, the edit mode

    void LoadCategoryLists();
    void LoadRuleList();
    void ClearRuleInputs();
    void AddRule();
    void ModifyRule();
    void DeleteRule();
    void CMDBut_Click(int index);
    void LView_ItemClick(QTreeWidgetItem *item);
    void Opta_Click(int index);
    void Filter_Click();
    void CButa_Click();
    void CBut_Click(int index);

    static QString explanation();

private:
    bool saveRule(qint64 rowId);
};
