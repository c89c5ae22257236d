#pragma once
// 總庫建書: searches this shop's copy of the shared book library, stages
// picked records with the shop's own attributes (and another category,
// title or shelf when set), and transfers the staging list into 店內書籍.
// The staging list is the window's own: the list view shows it.

#include "library/LibraryStaging.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

class Frm_booksall : public ShopWindow {
    Q_OBJECT
public:
    Frm_booksall();

    std::array<QRadioButton *, 6> Opta{};  // 國際書碼, 書名, 建檔日期, 作者, 出版社, 類別
    QLineEdit *Txtbarcode = nullptr;
    QDateEdit *DTPa = nullptr;
    QComboBox *Cmba = nullptr;  // 漫畫類, 小說類, 武俠類
    GlossButton *CaBut = nullptr;
    FlexGrid *HFGrid = nullptr;
    QPushButton *Command1 = nullptr;  // 全選
    QPushButton *Command2 = nullptr;  // 選取加入暫存區
    QComboBox *Cmbb = nullptr;        // 調書類
    QLineEdit *TxtName = nullptr;
    QLineEdit *TxtArks = nullptr;
    QPushButton *Command3 = nullptr;  // 調整清空
    std::array<QLabel *, 3> Label1{};  // 1 總計, 2 暫存
    std::array<QLineEdit *, 13> Txt{};
    QTreeWidget *LView = nullptr;
    QGroupBox *Frame2 = nullptr;      // < 轉入店內書庫中,請稍後 >
    QPlainTextEdit *TxtMsg = nullptr;
    QPushButton *Command4 = nullptr;  // 清空暫存
    QPushButton *Command5 = nullptr;  // 單筆刪除
    QCheckBox *Check1 = nullptr;      // 建立進書記錄
    QPushButton *Command6 = nullptr;  // 轉入店內書庫

    void Txtbarcode_KeyDown(int KeyCode);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void CaBut_Click();
    const QList<LibraryStaging::StagedRow> &staged() const { return m_staged; }
    bool running() const { return m_running; }

private:
    void PrepareLists();
    void showFound();
    void showStagedCount();
    void addStagedRow(const LibraryStaging::StagedRow &row);
    void setRunning(bool on);
    LibraryStaging::Criterion criterion() const;

    QList<LibraryRecord> m_found;                  // the grid's records, row 1 first
    QList<LibraryStaging::StagedRow> m_staged;     // the list view's rows, top first
    bool m_running = false;
};
