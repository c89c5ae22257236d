#pragma once
// {舊卡記錄}轉換{新卡記錄}: a member who lost the card or got a new one keeps
// the record and the whole history under a new card number. 卡號核對 counts
// the old card's rows table by table; 開始轉換 moves them all to the new
// number in one go (CardChange). Opened by the member editor's 舊卡轉換新卡,
// which disables itself until this window closes.

#include "ui/ShopWindow.h"
#include "members/MemberEditorChild.h"

#include <array>

class GlossButton;
class MaintenanceBar;
class GradPanel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Frm_user_onvip : public ShopWindow, public MemberEditorChild {
    Q_OBJECT
public:
    Frm_user_onvip();

    // The member editor hands the old card into Txt(1) and the focus to Txt(0).
    void setBoxText(int index, const QString &text) override;
    void focusBox(int index) override;

    GradPanel *GradPanel1 = nullptr;
    std::array<QLineEdit *, 2> Txt{};  // 0 新會員卡, 1 舊會員卡
    QPlainTextEdit *TxtMsg = nullptr;
    std::array<GlossButton *, 3> CaBut{};  // 0 卡號核對 1 開始轉換 2 Esc 離開
    std::array<QLabel *, 6> Label1{};      // 0, 1 the box captions; 3, 5 the instructions

    void CaBut_Click(int Index);
    void CheckCardRecords();
    void ConvertCardRecords();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Steps 1 and 2 of both operations: the cleaned boxes, or false after
    // the message that one is empty.
    bool readBoxes(QString *oldCard, QString *newCard);
    void closeWindow();
    MaintenanceBar *Bar = nullptr;  // Esc 離開 and the way out
    bool m_closing = false;
};
