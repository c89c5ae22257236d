#pragma once
// 匯入Excel 書碼 - 建立書籍資料: the book editor's 條碼建書庫
// (library/BarcodeImport). The book editor waits, disabled, until 離開. A
// run goes off the screen's thread and cannot be stopped: the window shows
// its counts meanwhile and does not close until it ended.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Frm_xlsbartobks : public ShopWindow {
    Q_OBJECT
public:
    Frm_xlsbartobks();

    std::array<QLineEdit *, 4> Txt{};   // Excel檔, 工作表, 書籍類別, 欄位
    std::array<QLineEdit *, 4> Txta{};  // 條碼數, 建檔數, 重複數, 無效數
    QComboBox *Cmba = nullptr;
    QPushButton *Cmdbut = nullptr;    // ...
    QPushButton *Command3 = nullptr;  // 套用
    GlossButton *Command1 = nullptr;  // 開始書碼
    GlossButton *CaBut = nullptr;     // 離開
    QPlainTextEdit *TxtLost = nullptr;
    QPlainTextEdit *TxtMsg = nullptr;

    void LoadCategoryList();
    void Cmdbut_Click();
    void Command3_Click();
    void Command1_Click();
    void CaBut_Click();
    bool running() const { return m_running; }

private:
    bool m_running = false;
};
