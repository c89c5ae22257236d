#pragma once
// 上次歸還書籍記錄: the note a 零租 or 點數 member's sign-in shows, with the
// books returned on the last return day and the card's 30 latest return days;
// a picked day shows its books. It only reads (MemberSignIn), off the
// screen's thread.

#include "counter/MemberSignIn.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class GradPanel;
class QLabel;
class QLineEdit;
class QListWidget;

class Frm_user_tellbk : public ShopWindow {
    Q_OBJECT
public:
    Frm_user_tellbk();

    FlexGrid *HFGrid = nullptr;
    GradPanel *GradPanel1 = nullptr;
    GlossButton *GlossButton1 = nullptr;  // ESC 離開
    std::array<QLabel *, 6> Labme{};       // 0..2 the totals, 3 卡號, 4 the list's caption, 5 類別
    std::array<QLineEdit *, 2> Txtvip{};   // 卡號, 類別
    QListWidget *List1 = nullptr;          // the return days, newest first

    // The sign-in's hand-over: the member, and the books of the last return day.
    void showMember(const QString &card, const QString &memberClass, const QDate &lastDay);
    void ListReturnDays();  // the window's activation
    void List1_Click();
    void GlossButton1_Click();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showBooks(const MemberSignIn::ReturnedBooks &books);
    void showDays(const MemberSignIn::ReturnDays &days);
    bool m_closing = false;
};
