#pragma once
// 新增書籍: the book record editor over 店內書籍. One book at a time in the
// boxes Txt(0) to Txt(25) and three check boxes; a button row for add mode,
// modify mode, delete, clear and close; the finds by 國際書碼, 店內書碼 and
// 書名 and the book grid; the in-shop code and next-volume buttons; the
// word-list buttons; the automatic stock-in record; the transfer page; and
// the hand-over of the shown book to the counter's scan box.
//
// What it writes lives in BookPostings; the window reads its boxes into a
// BookBoxes and shows what comes back.

#include "books/BookFields.h"
#include "books/CatalogueSearch.h"
#include "books/WordLists.h"
#include "ui/MaintenanceBar.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

class Frm_books : public ShopWindow, public WordPickReceiver {
    Q_OBJECT
public:
    Frm_books();
    ~Frm_books() override;

    // The edit mode: browse at opening; only 新增 and 修改 set it.
    MaintenanceBar *Bar = nullptr;
    // The 國際書碼 of the book shown: set by a find or a grid pick that shows a
    // book, empty otherwise. Saves in modify mode and deletes act on it.
    QString SelBkIsbn;
    // The boxes as the book shown was loaded (or last saved): a change writes
    // only what differs from them.
    BookBoxes Loaded;

    // The editor. Txt[16] (備註) is a MemoBox, the others are QLineEdits; read
    // and write them through text() and setText().
    std::array<QWidget *, 26> Txt{};
    QCheckBox *Chky = nullptr;        // 本書18禁
    QCheckBox *Chkend = nullptr;      // 本書完篇
    QCheckBox *ChkDisc = nullptr;     // 不可折扣
    QCheckBox *Check1 = nullptr;      // 自動找尋
    QCheckBox *Chktoinbks = nullptr;  // 新增(修改)自動列入進書記錄
    // Of this label array only 14 (the largest set number) and 41 (the mode) exist.
    std::array<QLabel *, 42> Label1{};
    QLabel *Label2 = nullptr;  // the status line
    FlexGrid *HFGrid = nullptr;
    // 0 新增, 1 修改, 2 刪除, 3 Esc 離開, 4 儲存, 5 取消, 6 清空欄位
    std::array<GlossButton *, 7> CMDBut{};
    std::array<QPushButton *, 3> Cmdfind{};    // 找尋 by 國際書碼, 店內書碼, 書名
    std::array<QPushButton *, 5> Cmdtools{};   // 加入: 類別, 櫃位, 系列, 作者, 出版社
    std::array<QPushButton *, 6> Cmdshared{};  // 選取: the same and 書商代碼
    QPushButton *Command6 = nullptr;  // 產碼
    QPushButton *Command7 = nullptr;  // 清除
    QPushButton *Command8 = nullptr;  // 加1集
    QPushButton *Command9 = nullptr;  // 刪書名空白
    QPushButton *Command1 = nullptr;  // 統一店內全部書籍日期 (right U34)
    QPushButton *Command5 = nullptr;  // 條件式找尋書籍 / 刪除重覆國際書碼
    QPushButton *CmdStartE = nullptr; // 匯入 (Excel import)
    QPushButton *CmdListAll = nullptr;  // 讀書全部
    GlossButton *CBKBut = nullptr;    // 套書續補書碼
    // The catalogue checks, each a tool window this editor waits for.
    QPushButton *CaButc = nullptr;     // 庫存量核對 (Frm_books_chk)
    QPushButton *Command10 = nullptr;  // 集數檢核 (Frm_books_volchk)
    QPushButton *Command12 = nullptr;  // 歷史交易記錄 (Frm_books_log)
    GlossButton *CBKSBut = nullptr;   // 帶入
    GradPanel *GradPanel1 = nullptr;  // the conditional search
    QTabWidget *SSTab1 = nullptr;     // 資料變更, 其他功能, 書籍調撥, 轉出, 匯入, 引用書庫
    // The transfer page: 0 scan box, 1 stock (QLineEdits), 2 note (MemoBox).
    std::array<QWidget *, 3> Txtsck{};
    std::array<QRadioButton *, 3> Opta{};  // 調出, 調入, 回庫
    QComboBox *Cmba = nullptr;
    QComboBox *Cmbb = nullptr;
    QComboBox *Cmbd = nullptr;
    QComboBox *Cmbc = nullptr;
    std::array<QLineEdit *, 6> TxtU{};
    QCheckBox *Chkz = nullptr;
    QLineEdit *GTxt = nullptr;
    QLineEdit *GMTxt = nullptr;
    QDateEdit *DTPa = nullptr;
    QTimer *Timer3 = nullptr;

    QString text(int i) const;
    void setText(int i, const QString &text);
    QString sckText(int i) const;
    void setSckText(int i, const QString &text);
    BookBoxes boxes() const;
    void showBoxes(const BookBoxes &b);

    void CMDBut_Click(int Index);
    void Cmdfind_Click(int Index);
    void Cmdtools_Click(int Index);
    void Cmdshared_Click(int Index);
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void CBKBut_Click();
    void Command9_Click();
    void Command5_Click();
    void CBKSBut_Click();
    void CaButc_Click();
    void Command10_Click();
    void Command12_Click();
    void Label1_Click(int Index);
    void Opta_Click(int Index);
    void Txt_KeyDown(int Index, int KeyCode);
    void Txtsck_KeyDown(int Index, int KeyCode);
    void TxtU_KeyDown(int Index, int KeyCode);
    void HFGrid_MouseUp();
    void HFGrid_KeyDown(int KeyCode);

    void ResetBkFields();
    void ListBksByClass();
    void ShowBkByIsbn(const QString &code);
    void InsertBk();
    void UpdateBk();
    void DeleteBk();
    void CalcBkCost();
    void PurgeBlankIsbn();

    void receivePickedWord(int code, const QString &text) override;

    // The two library look-up frames (Frm_books_library.cpp): a code scanned
    // into GMTxt is looked up in this shop's copy of the shared book library,
    // one scanned into GTxt on the library server.
    QCheckBox *ChkMBKa = nullptr;  // 連續對應,自動儲存至[店內書庫] (this shop's copy)
    QCheckBox *ChkMBKb = nullptr;  // 當書碼重複,啟動音效警告
    QCheckBox *ChkSBKa = nullptr;  // the same for the server look-up
    QCheckBox *ChkSBKb = nullptr;
    std::array<QCheckBox *, 2> Chka{};      // 不引店內書碼, 不引排放櫃位
    std::array<QRadioButton *, 2> Optbk{};  // 本日, 總庫日期
    void GMTxt_KeyDown(int KeyCode);
    void GTxt_KeyDown(int KeyCode);

    // The workbook import (Frm_books_import.cpp): 指定 tests a workbook's
    // headings, 匯入 (CmdStartE) adds its books; 條碼建書庫 opens the bar-code
    // workbook import while this window waits.
    QLineEdit *ExcelTxt = nullptr;
    QListWidget *List1 = nullptr;
    QPushButton *Cmdfile = nullptr;    // 指定
    QPushButton *Command11 = nullptr;  // 條碼建書庫
    void Cmdfile_Click();
    void CmdStartE_Click();
    void Command11_Click();

private:
    QWidget *buildLibraryFrames();
    QWidget *buildImportFrame();
    // A look-up of the code in the box; false when the library could not be
    // read (typed: the editor's boxes before its clearing step, shown again).
    bool LookupLocalLibrary(const BookBoxes &typed);
    bool LookupServerLibrary(const BookBoxes &typed);
    bool showLookup(int source, const QString &code, QCheckBox *continuous, QCheckBox *repeat,
                    const BookBoxes &typed);

public:
    // ---- the catalogue tools (Frm_books_tools.cpp) ----------------------------------
    // The last search's export statement, empty until a search fills the grid.
    CatalogueSearch::Statement LastFindSql;
    QString AccessExportPath;  // the database file chosen with 儲存
    QPushButton *Command2 = nullptr;     // 日期統一格式化
    QCheckBox *Chkb = nullptr;           // 單本書籍日期
    QPushButton *Command3 = nullptr;     // A項 <確定變更內容>
    QPushButton *Command4 = nullptr;     // 當 A項值 則 B項值
    QPushButton *Command15 = nullptr;    // 當 A+B項值 則 C項值
    QPushButton *Cmdstartout = nullptr;  // 匯出 (the whole catalogue)
    QPushButton *CaButd = nullptr;       // 匯出Excel (the last search)
    QPushButton *CaButb = nullptr;       // 租書概況
    QPushButton *CaBute = nullptr;       // 建檔租書
    QGroupBox *FrameAccess = nullptr;    // 轉出 SQLite 資料庫檔 {n筆}
    QLineEdit *Txtaccess = nullptr;
    std::array<QPushButton *, 2> Command13{};  // 儲存, 轉出
    QLineEdit *TxtCount = nullptr;
    QListWidget *lstF = nullptr;  // 欄位名稱
    QListWidget *lstT = nullptr;  // 欄位Type
    QListWidget *lstL = nullptr;  // 長度

    void Cmbc_Click(int Index);
    void Chkz_Click();
    void Cmba_Click(int Index);
    void Command1_Click();
    void Chkb_Click();
    void Timer3_Timer();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command15_Click();
    void Cmdstartout_Click();
    void CaButd_Click();
    void Command13_Click(int Index);
    void ExportToAccess();
    void CaButb_Click();
    void CaBute_Click();
    void RemoveDuplicateCodes();
    // Fills the book grid from a listing: row numbers, amounts as amounts.
    void showList(const Recordset &rs);

private:
    void buildChangePanel(QWidget *page);
    void fillLists();
    void buildOtherTools(QWidget *page, QGridLayout *grid);
    void buildListTools(QHBoxLayout *row);
    void buildExportPage();
    void wireCatalogueTools();
    void build();
    void load();
    void focusBox(int i);
    void afterBarClick(MaintenanceBar::Button b);
    void fillFrom(const Recordset &row);
    void reportSaveFailure(const QString &action, const QString &error);
    bool numberBoxesHold();  // checked before an add or a change writes anything
};
