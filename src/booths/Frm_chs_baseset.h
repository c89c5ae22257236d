#pragma once
// 包廂設定: the booth list (號碼 and 名稱 of the booths in use) and the picked
// booth's tariff per weekday (包廂計費設定) with the tariff file BOXCHS.TXT.
// Opened by the main menu's 包廂設定. Booths and tariff rows are picked by
// row id; 新增 adds a tariff row at once, 儲存 changes the picked one,
// 刪除 deletes it without a question.

#include "booths/BoothTariffs.h"
#include "ui/ShopWindow.h"

#include <array>
#include <functional>

class GlossButton;
class GradPanel;
class MaintenanceBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_chs_baseset : public ShopWindow {
    Q_OBJECT
public:
    Frm_chs_baseset();

    QLabel *Label2 = nullptr;
    QTreeWidget *LView = nullptr;   // the booths
    std::array<QLineEdit *, 17> Txt{};  // 0 序號, 1 號碼, 2 名稱; 3 the tariff's 序號, 4..16 its values
    GradPanel *GradPanel1 = nullptr;
    QTreeWidget *LView1 = nullptr;  // the picked booth's tariff rows
    QComboBox *Cmba = nullptr;      // 星期
    std::array<QRadioButton *, 2> Opta{};  // 最低消費, 計費
    // 0 Esc 離開, 1 儲存 (the booth), 2 新增, 3 儲存, 4 刪除, 5 清欄位 (the tariff).
    std::array<GlossButton *, 6> CaBut{};
    std::array<GlossButton *, 2> CbBut{};  // 匯出, 匯入
    MaintenanceBar *Bar = nullptr;  // the picked tariff row

    qint64 BoothRowId = -1;  // the picked booth, -1 none

    void CaBut_Click(int index);
    void CbBut_Click(int index);
    void LView_ItemClick(QTreeWidgetItem *item);
    void LView1_ItemClick(QTreeWidgetItem *item);
    void Opta_Click(int index);

    void ListBooths();
    void ListBoothTariffs();
    void SaveBooth();
    void AddTariff();
    void SaveTariff();
    void DeleteTariff();
    void ResetTariffFields();

    // The tariff boxes as they stand.
    BoothTariffs::TariffForm tariffForm() const;

private:
    void storeTariff(bool change);
    void offScreen(const std::function<void()> &read);
};
