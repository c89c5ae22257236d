#pragma once
// 預約書籍回庫提示: the reservations whose book came back, listed by the main
// window's 1 s check, modal and above every window. Its close clears the marks
// of the rows it listed (by row id) and sets the main window's watch from its box,
// which is always ticked: the counter's ChkBE is where notices are switched off.

#include "counter/BookingsBack.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class GradPanel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_talkuserbk : public ShopWindow, public BookingsBackNotice {
    Q_OBJECT
public:
    Frm_talkuserbk();

    GradPanel *GradPanel1 = nullptr;
    std::array<QLabel *, 2> Label1{};
    std::array<QLineEdit *, 2> Txt{};  // 卡號, 姓名 of the clicked row
    QCheckBox *Check1 = nullptr;       // 預約書籍回庫,繼續提示 (ticked, disabled)
    QTreeWidget *LView = nullptr;
    GlossButton *CMDBut = nullptr;     // Esc 離開
    QTimer *Timer1 = nullptr;          // keeps the notice on top

    void listBookings(const QList<BookingsBack::Row> &rows) override;
    void LView_ItemClick(QTreeWidgetItem *item);
    void CMDBut_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QList<qint64> m_listed;
    bool m_closing = false;
};
