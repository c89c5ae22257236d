#pragma once
// 書籍歷史交易記錄: one book's rental lines of both rental tables, its sales
// and its condition records with six totals, opened on the book shown in the
// book record editor or by a code scanned into its 書碼查詢 box; its 書類查詢
// area lists the same for a category and period. Reads only.

#include "books/BookLog.h"
#include "books/BookToolWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class Frm_books_log : public BookToolWindow {
    Q_OBJECT
public:
    Frm_books_log();

    // The book record editor's 歷史交易記錄: the whole history of the code shown there.
    static void openFor(const QString &code);

    std::array<QLineEdit *, 4> Txt{};  // 國際書碼, 書名, 書類, 集數
    GradPanel *GradP1 = nullptr;
    QLineEdit *TxtBar = nullptr;
    QLabel *LabBar = nullptr;
    QCheckBox *Chka = nullptr;
    std::array<QDateEdit *, 2> DTPb{};
    QComboBox *Cmba = nullptr;
    std::array<QRadioButton *, 3> Opta{};  // 全部, 已還, 已租
    QCheckBox *Chk = nullptr;
    std::array<QDateEdit *, 2> DTPa{};
    GlossButton *Cmda = nullptr;
    FlexGrid *HFGrid = nullptr;   // 租書記錄
    FlexGrid *HFGrida = nullptr;  // 銷售記錄
    FlexGrid *HFGridb = nullptr;  // 書況記錄
    std::array<QLineEdit *, 6> Txtc{};
    GlossButton *CaBut = nullptr;

    void LoadBookHistory(const QString &code, bool useRange);
    void TxtBar_KeyDown(int KeyCode);
    void Cmda_Click();
    void CaBut_Click();

private:
    void showHistory(const BookLog::History &h);
};
