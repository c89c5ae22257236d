#pragma once
// 會員 抵押物品  |  押金 : takes a pledged object and a deposit from the member
// the day member desk picked (its 抵押金物, only for a member holding
// neither). The save (AccountPostings::takeDeposit) writes both and logs a
// deposit above 0 in 押金記錄, refusing a member signed in at the counter,
// whose checkout logs its deposits itself. The desk writes the card into box
// 0, which loads the member (read_findvip).

#include "core/Money.h"
#include "members/MemberEditorChild.h"
#include "ui/MenuChildWindow.h"

#include <array>

class GlossButton;
class QLabel;
class QLineEdit;
class QListWidget;

class Frm_user_HobjGo : public MenuChildWindow, public MemberEditorChild {
    Q_OBJECT
public:
    Frm_user_HobjGo();

    // 0 會員卡號, 1 會員類別, 2 會員姓名, 3 抵押物品, 4 預押金額
    std::array<QLineEdit *, 5> Txt{};
    QListWidget *List1 = nullptr;
    std::array<GlossButton *, 2> Command1{};  // 無, 零
    std::array<GlossButton *, 2> CaBut{};     // 確定抵押, Esc  取消
    QLabel *Label2 = nullptr;

    void setBoxText(int index, const QString &text) override;
    void read_findvip();
    void LoadPledgeList();
    void SaveDeposit();
    void CaBut_Click(int Index);
    void Command1_Click(int Index);
    void Form_KeyPress(int KeyAscii);  // 27 closes

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString m_card, m_class;  // the member as read
};
