#include "frame/TamrelMDI.h"

#include "data/Clock.h"
#include "data/Messages.h"
#include "data/Records.h"
#include "data/Version.h"
#include "data/WindowRegistry.h"
#include "data/publicMod.h"
#include "frame/Frm_plswait.h"
#include "frame/Session.h"
#include "frame/StationSettings.h"
#include "frame/Startup.h"
#include "settings/ShopSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

REGISTER_WINDOW(TamrelMDI);

TamrelMDI::TamrelMDI()
{
    setWindowTitle(QStringLiteral("Solvane-租書網路版"));
    // No close command: minimise and maximise only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setCentralWidget(new QWidget(this));
    resize(1024, 768);

    for (int i = 1; i <= 5; ++i) {
        Panel[size_t(i)] = new QLabel(this);
        Panel[size_t(i)]->setObjectName(QStringLiteral("Panel%1").arg(i));
        statusBar()->addWidget(Panel[size_t(i)], i == 2 ? 2 : 1);
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TamrelMDI::tick);

    m_logout = menuBar()->addAction(QStringLiteral("登出"));
    connect(m_logout, &QAction::triggered, this, [] { Session::logout(); });
    showLogoutFallback(false);
}

void TamrelMDI::setStaffPanel(const QString &text)
{
    Panel[2]->setText(text);
}

void TamrelMDI::showLogoutFallback(bool on)
{
    m_logout->setVisible(on);
    menuBar()->setVisible(on);
}

void TamrelMDI::tick()
{
    Panel[1]->setText(QStringLiteral("日期:") + Clock::todayText() + QStringLiteral("　時間:") + Clock::timeText());
    if (BkReturnNotify == 1)
        NotifyBookingsBack();
}

void TamrelMDI::NotifyBookingsBack()
{
    // The reservation notice lists the books that are back; until it is part of
    // the program there is nothing to show.
    if (!WindowRegistry::has(QStringLiteral("Frm_talkuserbk")))
        return;
}

void TamrelMDI::closeEvent(QCloseEvent *event)
{
    if (ExitAllowed == 0) {
        event->ignore();
        Msg::show(QStringLiteral("系統不支援此種模式結束!!"), Msg::NoIcon, QStringLiteral("訊息"), Msg::Ok, this);
        return;
    }
    event->accept();
}

bool TamrelMDI::dateCheck()
{
    const QDate stored = Startup::futureRentalDate();
    if (!stored.isValid())
        return true;
    Msg::show(Startup::futureRentalWarning(stored), Msg::Warning, QStringLiteral("日期檢測出錯！"));
    if (QWidget *login = WindowRegistry::find(QStringLiteral("Frm_login")))
        login->setEnabled(false);
    // The future-dated rentals window ends the program whichever way it is left.
    if (!WindowRegistry::has(QStringLiteral("Frm_dayover"))) {
        publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_dayover"));
        return false;
    }
    QPointer<QWidget> guard = WindowRegistry::window(QStringLiteral("Frm_dayover"));
    guard->setWindowModality(Qt::ApplicationModal);
    guard->show();
    QEventLoop wait;
    connect(guard.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    if (guard)
        wait.exec();
    return true;
}

bool TamrelMDI::load()
{
    auto *wait = WindowRegistry::window<Frm_plswait>(QStringLiteral("Frm_plswait"));
    if (wait)
        wait->show();
    QCoreApplication::processEvents();
    auto closeWait = [] { WindowRegistry::unload(QStringLiteral("Frm_plswait")); };

    StationSettings &station = currentStation();
    station = StationSettings::load();
    BoothCount = station.boothCount;

    Panel[1]->setText(QStringLiteral("日期:") + Clock::todayText() + QStringLiteral("　時間:") + Clock::timeText());
    Panel[2]->setText(notLoggedInText());
    Panel[4]->setText(QStringLiteral("軟體版本:") + kSoftwareVersion);
    Panel[5]->setText(kBuildText);
    Timer1->start();

    Startup::readServerSettings();
    Startup::resolveMakerHost(station);
    if (!Startup::checkStation() || !Startup::checkDatabaseHost()) {
        closeWait();
        return false;
    }
    QString error;
    if (!openShopDatabase(ServerSettings.NETIP, ServerSettings.NETDB, &error)) {
        closeWait();
        Msg::show(QStringLiteral("無法開啟租書資料庫:\n") + error, Msg::Critical, QStringLiteral("錯誤"));
        return false;
    }
    loadShopSettings(ShopSettingsLoad::MainWindow);
    closeWait();

    if (!dateCheck())
        return false;
    if (!Startup::startBackup(station))
        Msg::show(QStringLiteral("無法啟動備份程式:") + station.backupCommand, Msg::Warning, QStringLiteral("提示"));
    return true;
}
