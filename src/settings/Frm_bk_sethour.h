#pragma once
// 包時收費/提示設定: the reading packages of 包時收費設定 (時 hours for 元,
// money or points), and how the main menu announces a package whose time is
// up (包時提示設定), stored at once by 儲存設定 in any state of the list.
// Opened by the main menu's 包時設定.

#include "settings/HourAlertSetting.h"
#include "settings/PriceListWindow.h"

class QRadioButton;

class Frm_bk_sethour : public PriceListWindow {
    Q_OBJECT
public:
    Frm_bk_sethour();

    std::array<QLineEdit *, 2> Txt{};       // 時, 元
    std::array<QRadioButton *, 3> Opta{};   // 無, 視窗+音樂, 音樂: 方式 0, 1, 2
    GlossButton *CMDButa = nullptr;         // 儲存設定

    // The list, then the stored alert mode in the options (a mode chosen and
    // not stored goes).
    void LoadList() override;
    void ClearFields() override;
    // Stores the chosen mode, guarded on the mode shown (a mode another
    // station stored meanwhile is refused and read again); this station
    // announces by it at once.
    void CMDButa_Click();

private:
    // The stored mode into the options, off the screen's thread.
    void readAlertMode();
    HourAlertSetting::Stored m_shownAlert;  // the mode as read, or as last stored
    bool m_alertRead = false;               // the last read of the mode succeeded
};
