#pragma once
// 會員已租書籍調整還書日期: the due dates of a member's open books. The member
// editor or the day member desk hands the card over; the ticked lines take
// the two picked dates.

#include "history/DueDateEdit.h"
#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_bkedit : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    Frm_user_bkedit();

    void setBoxText(int index, const QString &text) override;

    QTreeWidget *LView = nullptr;
    std::array<QPushButton *, 2> Cmda{};
    QFrame *Picture2 = nullptr;
    std::array<QLabel *, 5> Label1{};
    QLineEdit *Txt = nullptr;
    std::array<QDateEdit *, 2> DTPa{};
    std::array<GlossButton *, 2> CBut{};

    void ListRentedBooksForEdit();
    void LView_ItemClick(QTreeWidgetItem *item);
    void Cmda_Click(int Index);
    void CBut_Click(int Index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void closeWindow();
    QString m_card;
    bool m_closing = false;
};
