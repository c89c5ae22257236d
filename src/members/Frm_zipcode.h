#pragma once
// 地址輔助輸入工具: the address tool of the member editor. From a typed
// three-character postal-code prefix it fills four cascading lists out of the
// shop's postal-code workbook (ZipcodeLookup), takes the house-number parts
// in seven small boxes and writes the composed address into the editor's
// address box (引用). Opened by the editor's 輔助, which disables itself
// until this window closes.

#include "members/ZipcodeLookup.h"
#include "ui/ShopWindow.h"

#include <array>
#include <memory>

class GlossButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Frm_zipcode : public ShopWindow {
    Q_OBJECT
public:
    Frm_zipcode();

    QLineEdit *TxtZip = nullptr;     // 郵遞區號檔: the workbook path
    QPushButton *Command1 = nullptr; // 指定
    QPushButton *Command2 = nullptr; // 儲存位置
    QLineEdit *Txt = nullptr;        // the typed postal-code prefix
    QComboBox *Cmba = nullptr, *Cmbb = nullptr, *Cmbc = nullptr, *Cmbd = nullptr;  // ZIPA to ZIPD
    std::array<QLineEdit *, 7> Txtin{};    // 鄰 巷 弄 之 號 樓之 室
    std::array<GlossButton *, 4> CaBut{};  // 0 Esc 離開, 1 引用, 3 清除欄位 (no 2)
    QLabel *LabelHelp = nullptr;

    void Command1_Click();
    void Command2_Click();
    // Runs for every key going down in the prefix box (KeyCode 13: Enter).
    void Txt_KeyDown(int KeyCode);
    void Cmbc_Click();
    void CaBut_Click(int Index);
    void ClearFields();
    QString ComposeAddress() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The workbook check: false after the message that there is no workbook.
    bool workbookThere();
    // The workbook of the path box, read once while the path stays and the
    // workbook was accepted; the lists are drawn from it.
    const ZipcodeLookup::Workbook &workbook();
    std::unique_ptr<ZipcodeLookup::Workbook> m_workbook;
    void closeWindow();
    bool m_closing = false;
};
