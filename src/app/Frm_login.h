#pragma once
// The login window: ID and password (letters upper-cased as typed, no input
// method), 登入, 結束 (the only way to end the program) and 轉歷史記錄.
// Its load tests whether the PC is online, sets the PC clock once per run
// from the time server, and loads ShopSettings again. Its news label opens
// the maker's news page (off while station.ini names no maker's web site).

#include "controls/LogoPaint.h"
#include "ui/ShopWindow.h"

#include <QWidget>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

class Frm_login : public ShopWindow {
    Q_OBJECT
public:
    Frm_login();
    // The first line of a login refused because the staff accounts could
    // not be read (the reason follows it).
    static inline const QString kAccountsNotRead = QStringLiteral("員工資料無法讀取,沒有檢查帳號密碼,還沒有登入:\n");

    std::array<QLineEdit *, 2> Txt{};         // 0 ID, 1 password
    QPushButton *CMDlogin = nullptr;          // 登入
    QPushButton *Cmdexit = nullptr;           // 結束
    std::array<QPushButton *, 5> CMDBut{};    // 4 轉歷史記錄
    std::array<QLabel *, 2> Imgnet{};         // 0 online, 1 offline picture
    QLabel *Lblnet = nullptr;                 // what the picture says, in words
    QLabel *Label3 = nullptr;                 // 最新消息區: opens the maker's news page
    LogoBox *Piclogo = nullptr;               // the logo strip: the program's name and version

    // What the logo strip says.
    static QString logoCaption();

    bool online() const { return m_online; }

    // The window's load (runs at every creation, so after every logout).
    void load();
    // 登入: true when the pair matched and StaffSession holds the account.
    // A failed login says why (a wrong pair, or accounts that could not be
    // read: the server's or the network's cause), both boxes are cleared and
    // the ID box takes the focus.
    bool login();
    // After a good login: the start of day as a job over this window
    // (Frm_menu::runStartOfDayOver), the network line saying it runs.
    void startTheDay();
    // 轉歷史記錄: this window waits disabled while the move window is open.
    void openHistoryMove();
    // 最新消息區: fetches the news page and shows its window.
    void Label3_Click();

    // Whether this run has set the PC clock already (a logout does not set it again).
    static bool clockSetThisRun();
    static void resetClockMark();  // tests

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void checkOnline();
    void sayOnline();
    bool m_online = false;
    LogoPaint m_logo;
};
