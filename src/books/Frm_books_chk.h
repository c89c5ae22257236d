#pragma once
// 庫存量與出租數比對: the stock of the ticked book categories set again from
// the books rented out (1 less the open rentals, never below 0), in one
// transaction after a question. Opened from the book record editor.

#include "books/BookToolWindow.h"

#include <QStringList>
#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QLabel;
class QListWidget;
class QPlainTextEdit;

class Frm_books_chk : public BookToolWindow {
    Q_OBJECT
public:
    Frm_books_chk();

    GradPanel *GradPanel1 = nullptr;
    QListWidget *List1 = nullptr;
    QPlainTextEdit *TxtMsg = nullptr;
    std::array<GlossButton *, 2> CaBut{};  // 0 Esc 離開, 1 開始執行
    std::array<QLabel *, 4> Label1{};
    FlexGrid *HFGrid = nullptr;   // the books after the run
    FlexGrid *HFGrida = nullptr;  // the open rentals counted
    QStringList TickedCategories;

    void LoadCategories();
    void CollectTickedCategories();
    void RunStockCheck();
    void CaBut_Click(int Index);
};
