#pragma once
// 書數累加設定天數: the editor of the cumulative due-day rules 累加設定, with
// the export and import of BKDAYADD.TXT. Opened by the main menu's 累加設定.
// Rules are picked from the list and changed or deleted by their row id.

#include "settings/RuleEditorWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

class Frm_bk_addday : public RuleEditorWindow {
    Q_OBJECT
public:
    Frm_bk_addday();

    GradPanel *GradPanel1 = nullptr;
    QComboBox *Cmba = nullptr;      // member class
    QListWidget *List1 = nullptr;   // the categories, several may be picked
    // Txt[0] 書數 (from), Txt[5] 書止 (to), Txt[1] 限還, Txt[2] 書箱, Txt[3] 次數, Txt[4] 停租.
    std::array<QLineEdit *, 6> Txt{};
    std::array<QCheckBox *, 3> Chk{};  // 新書是否累加, 舊書是否累加, 逾期是否自動續租
    std::array<QLabel *, 2> Label1{};  // Label1[1]: the note on the ranges of 天數設定
    QPlainTextEdit *Text1 = nullptr;
    // 0 Esc 離開, 1 新增, 2 儲存, 3 刪除, 4 清欄位, 5 全否, 6 全選.
    std::array<GlossButton *, 7> CaBut{};
    // CBut: 匯出, 匯入. The bar: 新增 adds at once and 儲存 changes the picked rule.

    void LoadPickLists();
    void AddRule();
    void SaveRule();
    void ClearFields();
    void CaBut_Click(int index);

    // The picked categories joined as 書籍類別 is stored.
    QString categoryText() const;
    static QString helpText();

protected:
    QList<QPair<QString, int>> listHeaders() const override;
    QStringList listColumns() const override;
    void showRule(const Recordset &rule) override;
    void clearInputs() override { ClearFields(); }

private:
    bool writeBoxes(qint64 rowId);
};
