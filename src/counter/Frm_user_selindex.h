#pragma once
// 套裝租書選擇帶入書籍: when the set pick is switched on with books in the
// cart, the operator chooses the book (the newest by default) whose set or
// title the multi-book pick then lists.

#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QLabel;
class QLineEdit;
class QTreeWidget;

class Frm_user_selindex : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_selindex();

    QTreeWidget *LView = nullptr;
    std::array<QLineEdit *, 3> Txt{};  // 書碼, 書名, 集數
    std::array<QLabel *, 3> Label1{};
    GlossButton *CBut1 = nullptr;      // 帶入套租
    GlossButton *CBut2 = nullptr;      // Esc  取消

    void ListCartBooks();
    void CBut1_Click();
    void closeWindow();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_told = false;
};
