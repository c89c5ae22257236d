#pragma once
// 天數設定: the editor of the due-day rules 還書設定. A list of the rules with
// a filter, an edit area for one rule and the maintenance bar; on its first
// tab the bulk change of one column and the export and import of
// BKSETHOME.TXT, on the second an explanation of 累加 rules. Opened by the
// main menu's 天數設定.

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;

class Frm_bk_sethome : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_bk_sethome();

    // Txt[0] member class (read-only), 1 書數N1, 2 書數N2, 3 限天, 4 書箱, 5 停租, 6 次數.
    std::array<QLineEdit *, 7> Txt{};
    std::array<QRadioButton *, 4> Opta{};  // 零租, 點數, 包月, 內閱(非會員)
    QComboBox *Cmbb = nullptr;             // 全部, 累加, the categories; taken as typed
    QCheckBox *Chka = nullptr;             // 續租
    QCheckBox *Chkb = nullptr;             // 次新 (是否次新書)
    std::array<GlossButton *, 6> CMDBut{};
    QTabWidget *SSTab1 = nullptr;

    QComboBox *Cmba = nullptr;    // the bulk change's column
    std::array<QLineEdit *, 2> Txta{};
    GlossButton *CButa = nullptr;
    // CBut: 匯出天數設定, 匯入天數設定
    QPlainTextEdit *Text1 = nullptr;      // the explanation of 累加 rules

    void LoadCategoryLists();
    void ClearRuleInputs();
    void AddRule();
    void ModifyRule();
    void CMDBut_Click(int index);
    void CButa_Click();

    static QString explanation();

protected:
    QList<QPair<QString, int>> listHeaders() const override;
    QStringList listColumns() const override;
    void showRule(const Recordset &rule) override;
    void clearInputs() override { ClearRuleInputs(); }

private:
    bool saveRule(qint64 rowId);
};
