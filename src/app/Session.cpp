#include "app/Session.h"

#include "db/QueryFacade.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/ScreenTurn.h"
#include "ui/SessionRoads.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "app/Frm_menu.h"
#include "app/Startup.h"
#include "app/TamrelMDI.h"
#include "maintenance/RentalHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace Session {

namespace {
const QString kMdi = QStringLiteral("TamrelMDI");
const QString kLogin = QStringLiteral("Frm_login");

TamrelMDI *mainWindow()
{
    return WindowRegistry::find<TamrelMDI>(kMdi);
}

// Opens a window of the work road by name; a window not in this build answers
// with the registry's notice. Returns whether it opened.
bool openByName(const QString &name)
{
    if (!WindowRegistry::has(name)) {
        publicMod::ShowChildForm(nullptr, name);
        return false;
    }
    QWidget *w = WindowRegistry::window(name);
    w->show();
    w->raise();
    w->activateWindow();
    return true;
}

void unloadAllBut(const QStringList &keep)
{
    for (const QString &name : WindowRegistry::loaded())
        if (!keep.contains(name))
            WindowRegistry::unload(name);
}
}  // namespace

QString staffPanelText()
{
    return QStringLiteral("使用者:") + StaffSession.StaffName + QStringLiteral(" / ") + StaffSession.ID
        + QStringLiteral(" /機台:") + ServerSettings.CASHID;
}

void showLogin()
{
    QWidget *login = WindowRegistry::window(kLogin);
    if (!login)
        return;
    login->show();
    login->raise();
    login->activateWindow();
}

void enterAfterLogin()
{
    WindowRegistry::unload(kLogin);
    if (StaffSession.right(1)) {
        if (openByName(QStringLiteral("Frm_work_go")))
            return;
        // Without the time clock in this build the staff member goes on to work.
    }
    continueToWork();
}

void continueToWork()
{
    if (TamrelMDI *mdi = mainWindow())
        mdi->show();
    // The counter's load opens the menu, whose load names the staff member in
    // the status bar and runs the start-of-day jobs; a build without the
    // counter opens the menu alone.
    if (WindowRegistry::has(QStringLiteral("Frm_user_bk")))
        openByName(QStringLiteral("Frm_user_bk"));
    else
        openByName(QStringLiteral("Frm_menu"));
}

// The time clock (staff/Frm_work_go) takes these roads through ui/SessionRoads.
const bool roadsInstalled = [] {
    SessionRoads::install(&continueToWork, &showLogin);
    return true;
}();

void logout()
{
    // Never under a posting the screen waits for: the windows it unloads may
    // be the posting's.
    if (ScreenTurn::busy()) {
        ScreenTurn::later(nullptr, &logout);
        return;
    }
    Frm_menu::ResetBookingNotices();
    (void)MSSQLMod::ExecSql(QStringLiteral("DELETE FROM 刷書預表") + StationSuffix());
    // The member signed in at the counter is served no longer.
    (void)Startup::clearOwnSignIn();
    WindowRegistry::unload(QStringLiteral("Frm_user_csbkdir"));
    unloadAllBut({kMdi});
    if (TamrelMDI *mdi = mainWindow())
        mdi->setStaffPanel(TamrelMDI::notLoggedInText());
    showLogin();
}

bool exitWork()
{
    WindowRegistry::unload(QStringLiteral("Frm_user_csbkdir"));
    if (TamrelMDI *mdi = mainWindow())
        mdi->setWatchingBookings(false);
    bool landed = true;
    QString why;
    const qint64 settled = RentalHistory::settledCount(&why);
    if (settled < 0) {
        // The exit goes on, but never silently past rentals it could not move.
        Msg::show(QStringLiteral("租書記錄轉歷史記錄未完成,租書記錄維持原狀!!\n") + why, Msg::Critical,
                  QStringLiteral("錯誤"));
        landed = false;
    } else if (settled > 0) {
        Msg::show(QStringLiteral("租書已還記錄:") + QString::number(settled)
                      + QStringLiteral("筆,將自動轉入歷史!!\n轉入歷史租書記錄完成後,將自動結束!!"));
        QElapsedTimer took;
        took.start();
        const PostingResult moved = RentalHistory::moveSettledRentalsToHistory();
        landed = moved.done();
        if (moved.done())
            Msg::show(QStringLiteral("系統已完成{租書記錄轉歷史記錄}\n總計花費時間:")
                      + RentalHistory::minutesText(took.elapsed()) + QStringLiteral("分"));
        else
            Msg::show(QStringLiteral("租書記錄轉歷史記錄未完成,租書記錄維持原狀!!\n") + moved.message, Msg::Critical,
                      QStringLiteral("錯誤"));
    }
    if (TamrelMDI *mdi = mainWindow())
        mdi->allowExit();
    return landed;
}

void exitProgram()
{
    if (ScreenTurn::busy()) {
        ScreenTurn::later(nullptr, &exitProgram);
        return;
    }
    exitWork();
    unloadAllBut({});
    QCoreApplication::quit();
}

}  // namespace Session
