#pragma once
// The logged-change windows' shared part (點數異動, 書數異動, 回饋金異動,
// 租欠異動): the card, the balance as read, the staff member, the new value
// and a remark over a history grid of the member's log rows; 確定異動 posts
// through AccountChanges::save and closes, Esc 取消 closes. The opener hands
// the card over into box 0 (MemberEditorChild); the window enables its
// opener again when it closes (the member form; the counter and the menu for
// the arrears window opened from the counter).

#include "members/AccountChanges.h"
#include "members/MemberEditorChild.h"
#include "ui/ShopWindow.h"

#include <array>

class FlexGrid;
class GlossButton;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

class AccountChangeWindow : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    ~AccountChangeWindow() override;

    std::array<QLineEdit *, 6> Txt{};       // the window's boxes by their numbers (unused: nullptr)
    std::array<GlossButton *, 2> CBut{};    // 0 確定異動, 1 Esc  取消
    FlexGrid *MHGrid = nullptr;

    void CBut_Click(int Index);
    void Form_KeyPress(int KeyAscii);  // 27 closes
    void LoadMemberAndHistory();
    void setBoxText(int index, const QString &text) override;

    AccountChanges::Kind kind() const { return m_kind; }
    const QString &card() const { return m_card; }

protected:
    // The box numbers of staff, new value and remark (card 0, balance 1).
    struct Boxes {
        int staff = 2, newValue = 3, remark = 4;
    };
    AccountChangeWindow(AccountChanges::Kind kind, const QString &caption, const QString &currentLabel,
                        const QString &newLabel, Boxes boxes);

    // The boxes' panel: label and box in columns 0 and 1, rows 0 to 5 (row 2 free);
    // columns 2 and 3 are a window's own.
    QGridLayout *boxGrid() const { return m_grid; }

    virtual QString remark() const;
    virtual void setRemark(const QString &text);
    virtual void showBalance(const std::optional<AccountChanges::Balance> &found);
    virtual AccountChanges::Change change() const;
    virtual void afterSave(const AccountChanges::Saved &saved);
    // After the member's history was read into the grid.
    virtual void afterHistory() {}
    // Enables the opener; the window unloads itself after the event.
    virtual void enableOpener();
    void closeWindow();
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

    Boxes m_boxes;
    AccountChanges::Balance m_shown;

private:
    AccountChanges::Kind m_kind;
    QString m_card;
    QGridLayout *m_grid = nullptr;
    QVBoxLayout *m_left = nullptr;
    bool m_closing = false;
};
