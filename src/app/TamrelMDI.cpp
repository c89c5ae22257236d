#include "app/TamrelMDI.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/Version.h"
#include "db/ShopDb.h"
#include "db/StationClaim.h"
#include "db/StationLink.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "counter/BookingsBack.h"
#include "app/Frm_plswait.h"
#include "ui/HotKeyMod.h"
#include "app/Session.h"
#include "io/StationSettings.h"
#include "app/Startup.h"
#include "settings/ShopSettings.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTime>
#include <QTimer>

#include <algorithm>

REGISTER_WINDOW(TamrelMDI);

namespace {
// Ends a wait for a modal window that hides instead of closing.
class QuitWhenHidden : public QObject {
public:
    explicit QuitWhenHidden(QEventLoop *loop) : m_loop(loop) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            m_loop->quit();
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop *m_loop;
};
}  // namespace

TamrelMDI::TamrelMDI()
{
    setWindowTitle(QStringLiteral("Solvane-租書網路版"));
    // No close command: minimise and maximise only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    setCentralWidget(new QWidget(this));
    resize(1024, 768);
    // The backdrop: the windows opened later stay above it.
    WindowPlacement::setMainWindow(this);

    for (int i = 1; i <= 5; ++i) {
        Panel[size_t(i)] = new QLabel(this);
        Panel[size_t(i)]->setObjectName(QStringLiteral("Panel%1").arg(i));
        statusBar()->addWidget(Panel[size_t(i)], i == 2 ? 2 : 1);
    }
    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    // Each tick lands just past a whole second (tick): a coarse timer drifting
    // either way would now and then tick twice in one second, and the clock
    // would show the same second for two.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &TamrelMDI::tick);
}

namespace {
// How far past a whole second the clock ticks.
constexpr int kTickPastSecondMs = 20;
}  // namespace

void TamrelMDI::setStaffPanel(const QString &text)
{
    Panel[2]->setText(text);
}

void TamrelMDI::tick()
{
    Panel[1]->setText(QStringLiteral("日期:") + Clock::todayText() + QStringLiteral("　時間:") + Clock::timeText());
    Timer1->setInterval(1000 + kTickPastSecondMs - QTime::currentTime().msec());
    // Another PC took this station's number over: said once, in words; every
    // posting of this station is refused from now on (db/StationClaim).
    if (!m_toldNumberLost && shopDb().isOpen() && StationClaim::lost(shopDb().config().applicationName)) {
        m_toldNumberLost = true;
        Msg::show(StationClaim::lostText(shopDb().config().applicationName), Msg::Critical, QStringLiteral("機台代號"));
    }
    // The server out of reach on the network: said on the status bar while
    // it lasts (statements meanwhile fail at once with the same words).
    // One of the station's own connections refused by the server: said once,
    // and on the status bar while it lasts; it writes nothing meanwhile.
    const QString refused = StationLink::refusedText();
    if (!m_toldRefused && !refused.isEmpty()) {
        m_toldRefused = true;
        Msg::show(refused, Msg::Critical, QStringLiteral("商店資料庫"));
    }
    const QString away = StationLink::awayText();
    showNetworkSentence(away.isEmpty() ? refused : away);
    if (m_watchBookings)
        NotifyBookingsBack();
}

void TamrelMDI::showNetworkSentence(const QString &away)
{
    const QString sentence = away.section(QLatin1Char('\n'), 0, 0);
    if (sentence != m_networkSentence) {
        m_networkSentence = sentence;
        Panel[3]->setToolTip(away);
        Panel[3]->setStyleSheet(away.isEmpty() ? QString() : QStringLiteral("color: #c00000; font-weight: bold;"));
    }
    // As wide as the sentence while it is said, leaving the clock its room;
    // what still does not fit ends in "…", the whole of it in the tooltip.
    const int room = statusBar()->width() - Panel[1]->sizeHint().width() - 40;
    const int wanted = sentence.isEmpty() ? 0 : Panel[3]->fontMetrics().horizontalAdvance(sentence) + 8;
    Panel[3]->setMinimumWidth(std::clamp(wanted, 0, std::max(room, 0)));
    const QString shown = Panel[3]->fontMetrics().elidedText(sentence, Qt::ElideRight, std::max(Panel[3]->width(), Panel[3]->minimumWidth()) - 4);
    if (Panel[3]->text() != shown)
        Panel[3]->setText(shown);
}

void TamrelMDI::NotifyBookingsBack()
{
    // Until the reservation notice is part of the program there is nothing to
    // show, and nothing to ask the database every second.
    const QString notice = QStringLiteral("Frm_talkuserbk");
    if (!WindowRegistry::has(notice))
        return;
    // Asked off the screen's thread: a server the network holds holds neither
    // the clock nor the keys (one question at a time).
    const QDate today = Clock::today();
    StationLink::ask(this, QStringLiteral("reservations back"), [this, today]() -> StationLink::Answer {
        if (BookingsBack::count(today) <= 0)
            return {};
        const QList<BookingsBack::Row> rows = BookingsBack::list(today);
        return [this, rows] { listBookingsBack(rows); };
    });
}

void TamrelMDI::listBookingsBack(const QList<BookingsBack::Row> &rows)
{
    const QString notice = QStringLiteral("Frm_talkuserbk");
    if (!m_watchBookings || !WindowRegistry::has(notice))
        return;  // listed meanwhile, or the watch was turned off
    QPointer<QWidget> w = WindowRegistry::window(notice);
    auto *list = dynamic_cast<BookingsBackNotice *>(w.data());
    if (!list || rows.isEmpty())
        return;  // reservations whose card has no member row: asked again next second
    list->listBookings(rows);
    m_watchBookings = false;
    w->setWindowModality(Qt::ApplicationModal);
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->show();
    w->raise();
    w->activateWindow();
    // Modal: the check returns once the notice has been closed.
    QEventLoop wait;
    connect(w.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    QuitWhenHidden watcher(&wait);
    w->installEventFilter(&watcher);
    if (w->isVisible())
        wait.exec();
    if (w)
        w->removeEventFilter(&watcher);
}

void TamrelMDI::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !WindowRegistry::isLoaded(QStringLiteral("Frm_user_bk")))
        return;
    QWidget *strip = WindowRegistry::find(QStringLiteral("Frm_vipddc"));
    if (isMinimized()) {
        HotKeyMod::setSuspended(true);
        m_keysRested = true;
        if (strip)
            strip->hide();
    } else if (m_keysRested) {
        m_keysRested = false;
        HotKeyMod::setSuspended(false);
        if (strip)
            strip->show();
    }
}

void TamrelMDI::closeEvent(QCloseEvent *event)
{
    if (!m_exitAllowed) {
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
    // The program ends whichever way the future-dated rentals window is left.
    if (!WindowRegistry::has(QStringLiteral("Frm_dayover"))) {
        publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_dayover"), QStringLiteral("租書日期超過正常日期"));
        return false;
    }
    QPointer<QWidget> guard = WindowRegistry::window(QStringLiteral("Frm_dayover"));
    guard->setWindowModality(Qt::ApplicationModal);
    guard->show();
    QEventLoop wait;
    connect(guard.data(), &QObject::destroyed, &wait, &QEventLoop::quit);
    if (guard)
        wait.exec();
    return false;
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
    ServerSettings.BoothCount = station.boothCount;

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
    if (!Startup::claimStationNumber(&error)) {
        closeWait();
        Msg::show(error, Msg::Critical, QStringLiteral("機台代號"));
        return false;
    }
    // The screen's timed queries and the counter's posting go to the server
    // off the screen's thread from now on; EndOfRun joins them.
    StationLink::start(shopDb().config());
    loadShopSettings(ShopSettingsLoad::MainWindow);
    closeWait();

    if (!dateCheck())
        return false;
    if (!Startup::startBackup(station))
        Msg::show(QStringLiteral("無法啟動備份程式:") + station.backupCommand, Msg::Warning, QStringLiteral("提示"));
    return true;
}
