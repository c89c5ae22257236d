#pragma once
// 集數檢核: the titles matching a search of the book records, each with its
// highest volume (新集) and the volumes below it no record has (缺集).
// Opened from the book record editor; reads only.

#include "books/BookToolWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_books_volchk : public BookToolWindow {
    Q_OBJECT
public:
    Frm_books_volchk();

    GradPanel *GradPanel1 = nullptr;
    std::array<QRadioButton *, 4> Opta{};  // 書名, 國際書碼, 出版社, 作者
    QLabel *Label1 = nullptr;
    QLineEdit *Txtfind = nullptr;
    std::array<QLineEdit *, 2> Txt{};  // 書名, 集數 of the clicked row
    GlossButton *CaBut = nullptr;
    QTreeWidget *LView = nullptr;

    void Opta_Click(int Index);
    void Txtfind_KeyDown(int KeyCode);
    void LView_ItemClick(QTreeWidgetItem *item);
    void CaBut_Click();
};
