#pragma once
// 店內基本設定: the editor of the shop's parameter row (店內參數設定) on four
// tabs: shop data and codes with the mail account, promotions and counter
// options, the window background, receipts and the printers of the five
// stations with a test receipt. Opened by the main menu's 參數設定; what it
// shows and saves is decided by settings/ShopParameters.

#include "ui/ShopWindow.h"
#include "settings/ShopParameters.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QScrollBar;
class QTabWidget;

class Frm_mybk : public ShopWindow {
    Q_OBJECT
public:
    Frm_mybk();

    QTabWidget *SSTab1 = nullptr;
    std::array<GlossButton *, 2> CMDBut{};  // 儲存設定, Esc 離開

    // 基本資料. Txt(12) is the mail password: masked, never filled from the row.
    std::array<QLineEdit *, 35> Txt{};
    QComboBox *Cmba = nullptr;               // 書碼代碼, the letters A to Z
    QLineEdit *TxtB = nullptr;               // 書籍長度
    std::array<QLineEdit *, 2> TxtV{};       // 會員代碼, 會員長度
    std::array<QRadioButton *, 2> Optd{};    // 非 SSL, SSL

    // 促銷和參數設定
    GradPanel *GradPanel1 = nullptr;
    std::array<QRadioButton *, 2> Optb{};    // 不啟用, 啟用 - 折扣促銷
    std::array<QRadioButton *, 2> Optc{};    // 扣元模式, 扣點模式
    QCheckBox *Check1 = nullptr, *Check2 = nullptr, *Check3 = nullptr, *Check4 = nullptr, *Check5 = nullptr;
    QComboBox *Cmbb = nullptr;               // volumepk "0", "1", "2"
    std::array<QLineEdit *, 4> Txtvol{};
    QListWidget *List1 = nullptr;            // the book categories, several may be picked
    QLineEdit *Txtdsc = nullptr;             // 押金折數

    // 背景設定
    std::array<QRadioButton *, 2> Opta{};    // 使用背景圖, 使用RGBHVC
    QListWidget *File1 = nullptr;            // the files of back/
    QLabel *Picture2 = nullptr;              // preview of a picture or the gradient
    std::array<QLineEdit *, 6> TxtRGB{};
    std::array<QScrollBar *, 6> HSc{};

    // 列印和參數設定
    GradPanel *GradPanel2 = nullptr;
    QComboBox *Cmbprint = nullptr;           // the system's printers; Txt(6) the chosen position
    QComboBox *CmbRS232 = nullptr;           // the serial ports that opened; Txt(7) the chosen one
    QLabel *SerialHint = nullptr;            // serial ports of the system no COM number reaches
    std::array<GlossButton *, 2> Cmdtest{};  // LPT 測試列印, RS232 測試列印
    std::array<QCheckBox *, 7> ChkP{};       // PRINTA to PRINTG
    QComboBox *Cmbprinta_yn = nullptr;       // "0", "1"
    QComboBox *Cmb_yn = nullptr;             // "Y", "N"
    QListWidget *ListPrint = nullptr;        // the test receipt
    QLineEdit *Txtsp = nullptr;              // 品餐類別

    void LoadSettings();
    void SaveSettings();
    void FillChoiceLists();
    void CMDBut_Click(int index);
    void Cmdtest_Click(int index);
    void Cmbprint_Click();
    void CmbRS232_Click();
    void File1_Click();
    void HSc_Change(int index);
    void HSc_Scroll(int index);

    // The boxes as a form, and a form into the boxes.
    ShopParameters::ShopParameterForm form() const;
    void showForm(const ShopParameters::ShopParameterForm &f);

private:
    QWidget *buildBasicTab();
    QWidget *buildOptionsTab();
    QWidget *buildBackgroundTab();
    QWidget *buildPrintTab();
    void probeSerialPorts();
    // The box a save refused (ShopParameters::RefusedBox), or none.
    QWidget *refusedBox(int reason) const;

    QStringList m_categories;      // List1's entries
    ShopParameters::ShopParameterForm m_shown;  // the settings as read, or as last stored
    bool m_letterTyped = false;    // Cmba's text was typed, not chosen
};
