#pragma once
// 預繳設定: the points packages of 點數設定 that the points purchase offers:
// a price for points, a rent percentage that may be limited to the ticked
// book categories (限類, 不折), free books of one category and designated
// rents. Opened by the main menu's 預繳設定.

#include "settings/PriceListWindow.h"

class QComboBox;
class QGroupBox;

class Frm_bk_setvip : public PriceListWindow {
    Q_OBJECT
public:
    Frm_bk_setvip();

    // Txt[0] 元, [1] 點, [2] 折數, [3] 免本, [4] 新金, [5] 次金, [6] 舊金.
    std::array<QLineEdit *, 7> Txt{};
    QTreeWidget *LView1 = nullptr;          // the categories, ticked = discounted
    std::array<GlossButton *, 2> Cmdb{};    // 全選, 全否
    QGroupBox *Frame1 = nullptr;
    QComboBox *Cmb1 = nullptr;              // 免類: one of the categories

    // The packages, then every category ticked and the first one free.
    void LoadList() override;
    void ClearFields() override;
    void Cmdb_Click(int index);

    // The ticks of a stored 限類 and 不折 (ticked names blue, unticked black).
    void ShowCategoryTicks(const QString &limited, const QString &unticked);
    QString UntickedCategoryList() const;
    bool AnyCategoryTicked() const;

protected:
    void showRule(const Recordset &rule) override;
    // The package's checks in their order, then whole numbers.
    bool checkFields() override;
    QHash<QString, QString> rowTexts(bool adding) const override;

private:
    QStringList categories() const;
    QList<bool> ticks() const;

    QString m_categoriesError;  // why the categories could not be read, empty when they were
};
