#pragma once
// The main window: caption, status bar with the clock, and the start-up order
// (load). It has no close command: the program ends only through the login
// window's 結束, and any other close is refused until the exit has done its work.

#include "counter/BookingsBack.h"
#include "ui/MainWindowLink.h"

#include <QMainWindow>
#include <array>

class QLabel;
class QTimer;

class TamrelMDI : public QMainWindow, public MainWindowLink {
    Q_OBJECT
public:
    TamrelMDI();

    // The start-up, in order: wait window, SERVER.INI, the maker's host, the
    // station number, the database host, the shop database, ShopSettings,
    // the clock check and the backup. False when the program must end (the
    // reason has been shown).
    bool load();

    // Status bar panels 1 to 5 (1 the clock, 2 the staff member, 3 the server out of
    // reach, 4 and 5 the version).
    std::array<QLabel *, 6> Panel{};
    QTimer *Timer1 = nullptr;

    void setStaffPanel(const QString &text);
    static QString notLoggedInText() { return QStringLiteral("使用者:尚未登入..."); }

    int frontWindow() const override { return m_frontWindow; }
    void setFrontWindow(int code) override { m_frontWindow = code; }
    bool watchingBookings() const override { return m_watchBookings; }
    void setWatchingBookings(bool on) override { m_watchBookings = on; }
    void allowExit() override { m_exitAllowed = true; }
    bool exitAllowed() const override { return m_exitAllowed; }

    // The clock timer's check of reservations whose book is back: while the
    // watch is on, the notice Frm_talkuserbk lists them modally (and the watch
    // goes off once it lists at least one).
    void NotifyBookingsBack();
    // Its answer, on the screen's thread.
    void listBookingsBack(const QList<BookingsBack::Row> &rows);

    // One tick of the 1 s clock.
    void tick();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Minimised, the counter's hot keys rest and the reading-profile strip
    // hides; back from minimised, both return.
    void changeEvent(QEvent *event) override;

private:
    bool dateCheck();
    bool m_keysRested = false;
    int m_frontWindow = 0;
    bool m_watchBookings = false;
    bool m_exitAllowed = false;
    bool m_toldNumberLost = false;
    bool m_toldRefused = false;
    // The network's sentence on the status bar (Panel[3]), as said (or a
    // refused connection's); shown elided when the bar has no room for it.
    QString m_networkSentence;
    void showNetworkSentence(const QString &away);
};
