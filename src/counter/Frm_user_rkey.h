#pragma once
// 會員重複: several members match the key typed at the counter; the operator
// picks one and the counter signs that one in (by card, or by the picked
// member's own value of the searched key). Nothing is decided for the
// operator: cancelling signs no one in. The look-up prompts hand it their own
// list of members (chooseAmong) and take back the row picked.

#include "counter/CounterPrompts.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QCheckBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_user_rkey : public ShopWindow, public CounterMemberChooser {
    Q_OBJECT
public:
    Frm_user_rkey();

    // 0 the searched field, 1 the typed value; 2..5 the picked member's
    // 姓名, value of the searched field, 卡號, 身份證.
    std::array<QLineEdit *, 6> Txt{};
    QTreeWidget *LView = nullptr;  // 編號, 姓名, 項目, 卡號, 身份證, 類別
    QCheckBox *Chkvip = nullptr;   // ticked: hand the member back by card
    std::array<GlossButton *, 2> CaBut{};  // 0 cancel, 1 confirm

    void chooseMember(const QString &column, const QString &value, int keyBox,
                      std::function<void(int box, const QString &key)> signIn) override;
    void chooseAmong(const QString &column, const QString &value, const QList<Candidate> &members,
                     std::function<void(std::optional<qint64>)> chosen) override;
    void ListDuplicateMembers();
    void LView_ItemClick(QTreeWidgetItem *item);
    void CaBut_Click(int Index);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(bool confirmed);
    void addRow(int number, const Candidate &member);
    void open();

    int m_keyBox = 0;
    std::function<void(int, const QString &)> m_signIn;
    std::function<void(std::optional<qint64>)> m_chosen;  // set: a look-up prompt asked
    bool m_done = true;
};
