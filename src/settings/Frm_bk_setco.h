#pragma once
// 租費設定: the editor of the rental fee rules 租書設定. A list of the rules
// with a filter, an edit area for one rule and the maintenance bar; on its
// tabs the fee calculator, the bulk change of rule columns and the export and
// import of BKSETCO.TXT. Opened by the main menu's 租費設定.

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;

class Frm_bk_setco : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_bk_setco();

    // Txt[0] the member class (read-only); Txt[1..23] the numeric columns.
    std::array<QLineEdit *, 24> Txt{};
    std::array<QRadioButton *, 4> Opta{};  // 零租, 點數, 包月, 內閱(非會員)
    QComboBox *Cmbb = nullptr;             // 書籍類別, taken as typed
    QCheckBox *Chk = nullptr;              // 採用書價租金 (書價)
    GlossButton *Command1 = nullptr;       // 匯出新.次新轉舊記錄
    std::array<GlossButton *, 6> CMDBut{};
    QTabWidget *SSTab1 = nullptr;

    // The fee calculator.
    GradPanel *GradPanel1 = nullptr;
    QLineEdit *LowPrice = nullptr, *HighPrice = nullptr;
    // Percentages: rows 內閱, 外租, 逾期, 損毀; columns new, next-new, old.
    std::array<std::array<QLineEdit *, 3>, 4> Percent{};
    GlossButton *GlossButton1 = nullptr;  // 套用低價
    GlossButton *GlossButton2 = nullptr;  // 套用高價
    std::array<QRadioButton *, 3> Optb{}; // 四捨五入, 無條件捨去, 小數2位

    // The bulk change: A (Cmba, Txta 0 and 1), B (Cmbe, Txta 2 and 3).
    QComboBox *Cmba = nullptr;
    QComboBox *Cmbe = nullptr;
    std::array<QLineEdit *, 4> Txta{};
    GlossButton *CButa = nullptr;
    GlossButton *CButb = nullptr;
    // CBut: export and import of BKSETCO.TXT.

    // The box of each column of 租書設定 (書籍類別 and 書價 are Cmbb and Chk).
    static int boxOf(const QString &column);

    void LoadCategoryLists();
    void ClearRuleFields();
    void AddRule();
    void ModifyRule();
    void CMDBut_Click(int index);
    void ApplyPrice(QLineEdit *priceBox);
    void CButa_Click();
    void CButb_Click();
    void Command1_Click();

protected:
    QList<QPair<QString, int>> listHeaders() const override;
    QStringList listColumns() const override;
    void showRule(const Recordset &rule) override;
    void clearInputs() override { ClearRuleFields(); }

private:
    void buildCalculator(QWidget *page);
    void buildRuleTools(QWidget *page);
    bool numberBoxesHold();  // every number box holds a number, or the first that does not is refused
    bool nextNewDaysValid();
    bool priceBandValid();  // a rule by book price needs a band some price falls in
    bool saveRule(qint64 rowId);
};
