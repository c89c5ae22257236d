#include "app/Frm_menu.h"

#include "core/ActivityLog.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "io/ShopFolder.h"
#include "ui/EventHook.h"
#include "ui/JobProgress.h"
#include "ui/MenuChildWindow.h"
#include "ui/WindowPlacement.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "app/HourAlert.h"
#include "db/StationLink.h"
#include "ui/TimeSound.h"
#include "app/Session.h"
#include "app/StartOfDay.h"
#include "members/RebateCrediting.h"
#include "app/TamrelMDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_menu);

namespace {
const QString kStrip = QStringLiteral("Frm_vipddc");

using Opens = Frm_menu::Opens;

// Brings a modeless window up by name (loading it when needed); a window not
// in this build answers with its notice, naming the caption that asked.
void showModeless(const QString &name, const QString &caption = {})
{
    if (!WindowRegistry::has(name)) {
        publicMod::notAvailable(caption);
        return;
    }
    QWidget *w = WindowRegistry::window(name);
    if (!w)
        return;  // refused: its notice said why
    w->showNormal();
    w->raise();
    w->activateWindow();
}

QColor logColour(int code)
{
    switch (code) {
    case 1: return QColor(Qt::cyan);
    case 2: return QColor(0xE0, 0xFF, 0xFF);  // light cyan
    case 255: return QColor(Qt::red);
    default: return QColor(Qt::white);
    }
}

QToolButton *image(QStyle::StandardPixmap icon, const QString &tip, QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setIconSize(QSize(28, 28));
    b->setAutoRaise(true);
    b->setToolTip(tip);
    return b;
}
}  // namespace

const QList<Frm_menu::ButtonSpec> &Frm_menu::buttonSpecs()
{
    static const QList<ButtonSpec> specs{
        {0, QStringLiteral("新增書籍"), 2, QStringLiteral("Frm_books"), Opens::Modeless, 0},
        {1, QStringLiteral("新增客戶"), 3, QStringLiteral("Frm_user_add"), Opens::Modeless, 0},
        {2, QStringLiteral("租費設定"), 4, QStringLiteral("Frm_bk_setco"), Opens::Child, 1},
        {3, QStringLiteral("天數設定"), 5, QStringLiteral("Frm_bk_sethome"), Opens::Child, 1},
        {4, QStringLiteral("預繳設定"), 6, QStringLiteral("Frm_bk_setvip"), Opens::Child, 1},
        {5, QStringLiteral("包月設定"), 7, QStringLiteral("Frm_bk_setmon"), Opens::Child, 1},
        {6, QStringLiteral("商品設定"), 8, QStringLiteral("Frm_shop_set"), Opens::Child, 1},
        {7, QStringLiteral("包時設定"), 9, QStringLiteral("Frm_bk_sethour"), Opens::Child, 1},
        {8, QStringLiteral("計時設定"), 10, QStringLiteral("Frm_bk_setmin"), Opens::Child, 1},
        {9, QStringLiteral("進書建立"), 11, QStringLiteral("Frm_books_in"), Opens::Child, 0},
        {10, QStringLiteral("退書建立"), 12, QStringLiteral("Frm_book_out"), Opens::Child, 0},
        {11, QStringLiteral("進退統計"), 13, QStringLiteral("Frm_bk_in_out"), Opens::Child, 0},
        {12, QStringLiteral("商家建立"), 14, QStringLiteral("Frm_sabkmy"), Opens::Child, 0},
        {13, QStringLiteral("參數設定"), 15, QStringLiteral("Frm_mybk"), Opens::Child, 1},
        {14, QStringLiteral("備份設定"), 16, QString(), Opens::Child, 1},
        {15, QStringLiteral("資料庫管理"), 17, QStringLiteral("Frm_db_admin"), Opens::Child, 1},
        {16, QStringLiteral("新書EM推薦"), 18, QStringLiteral("Frm_bk_newmail"), Opens::Child, 0},
        {17, QStringLiteral("逾期EM催書"), 19, QStringLiteral("Frm_bk_notmail"), Opens::Child, 0},
        {18, QStringLiteral("逾期名單"), 20, QStringLiteral("Frm_bk_nothome"), Opens::Child, 0},
        {19, QStringLiteral("員工打卡"), 1, QStringLiteral("Frm_work_go"), Opens::Child, 0},
        {20, QStringLiteral("交班統計"), 0, QStringLiteral("Frm_OrderAllco"), Opens::Child, 0},
        {21, QStringLiteral("權限設定"), 21, QStringLiteral("Frm_work_power"), Opens::Child, 1},
        {23, QStringLiteral("登出"), 0, QString(), Opens::Logout, 0},
        {25, QStringLiteral("類別辭庫"), 0, QStringLiteral("Frm_tools"), Opens::Child, 0},
        {26, QStringLiteral("櫃位辭庫"), 0, QStringLiteral("Frm_toolsa"), Opens::Child, 0},
        {27, QStringLiteral("系列辭庫"), 0, QStringLiteral("Frm_toolsb"), Opens::Child, 0},
        {28, QStringLiteral("作者辭庫"), 0, QStringLiteral("Frm_toolsc"), Opens::Child, 0},
        {29, QStringLiteral("出版社辭庫"), 0, QStringLiteral("Frm_toolsd"), Opens::Child, 0},
        {30, QStringLiteral("備住辭庫"), 0, QStringLiteral("Frm_toolsf"), Opens::Child, 0},
        {31, QStringLiteral("押物品辭庫"), 0, QStringLiteral("Frm_toolsg"), Opens::Child, 0},
        {32, QStringLiteral("員工打卡表"), 22, QStringLiteral("Frm_work_godir"), Opens::Child, 0},
        {33, QStringLiteral("促銷設定"), 23, QStringLiteral("Frm_user_sales"), Opens::Child, 1},
        {34, QStringLiteral("折數設定"), 24, QStringLiteral("Frm_bk_setdisc"), Opens::Child, 1},
        {35, QStringLiteral("進階編輯"), 43, QStringLiteral("Frm_fastedit"), Opens::Child, 1},
        {36, QStringLiteral("方案設定"), 28, QStringLiteral("Frm_user_vippjtset"), Opens::Child, 1},
        {37, QStringLiteral("優惠日設定"), 31, QStringLiteral("Frm_user_fdayset"), Opens::Child, 1},
        {38, QStringLiteral("累加設定"), 32, QStringLiteral("Frm_bk_addday"), Opens::Child, 1},
        {39, QStringLiteral("回饋設定"), 33, QStringLiteral("Frm_feedbackset"), Opens::Child, 1},
        {40, QStringLiteral("租滿額折扣"), 35, QStringLiteral("Frm_amtover_set"), Opens::Child, 1},
        {41, QStringLiteral("應付帳款"), 36, QStringLiteral("Frm_spayamt"), Opens::Child, 0},
        {42, QStringLiteral("書庫校正"), 44, QStringLiteral("Frm_bkcheckname"), Opens::Child, 0},
        {43, QStringLiteral("總庫建書"), 45, QStringLiteral("Frm_booksall"), Opens::Modeless, 0},
        {44, QStringLiteral("包廂設定"), 37, QStringLiteral("Frm_chs_baseset"), Opens::Child, 1},
        {45, QStringLiteral("過夜設定"), 38, QStringLiteral("Frm_chs_dayover"), Opens::Child, 1},
    };
    return specs;
}

namespace {
struct DeveloperSpec {
    QString caption;
    QString window;  // empty: a job of the menu itself
    Opens opens;
};
const std::array<DeveloperSpec, 5> &developerSpecs()
{
    static const std::array<DeveloperSpec, 5> specs{{
        {QStringLiteral("點數轉零租"), QStringLiteral("Frm_systs_a"), Opens::Child},
        {QStringLiteral("SQL Query"), QStringLiteral("Frm_systs_b"), Opens::Modeless},
        {QStringLiteral("會員地址回寫"), QString(), Opens::Modeless},
        {QStringLiteral("書籍遺失回寫"), QStringLiteral("Frm_systs_c"), Opens::Modeless},
        {QStringLiteral("開發者回寫"), QString(), Opens::Modeless},
    }};
    return specs;
}
}  // namespace

Frm_menu::Frm_menu()
{
    setWindowTitle(QStringLiteral("主選單"));
    // A strip without a title bar or close box: it goes with the logout.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    Pages = new QTabWidget(this);
    row->addWidget(Pages, 3);

    LView = new QTreeWidget(this);
    LView->setColumnCount(2);
    LView->setHeaderLabels({QStringLiteral("時間"), QStringLiteral("動作訊息")});
    LView->setRootIsDecorated(false);
    // The time column shows the date above the time, as wide as the date; the
    // rest is the message's, a long one wrapped onto more lines rather than
    // cut at the edge (the pane is narrow beside the menu's pages).
    LView->header()->resizeSection(0, LView->fontMetrics().horizontalAdvance(QStringLiteral("2000-12-28")) + 16);
    LView->header()->setStretchLastSection(true);
    LView->setWordWrap(true);
    LView->setTextElideMode(Qt::ElideNone);
    LView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Light line colours need a dark ground.
    QPalette logPalette = LView->palette();
    logPalette.setColor(QPalette::Base, Qt::black);
    logPalette.setColor(QPalette::Text, Qt::white);
    LView->setPalette(logPalette);
    row->addWidget(LView, 2);

    buildPages();

    Timer1 = new QTimer(this);
    Timer1->setInterval(10000);
    connect(Timer1, &QTimer::timeout, this, &Frm_menu::tick);

    // The strip's area is kept free: other windows open above it.
    WindowPlacement::setMenu(this);
    placeOnScreen();
    // The strip follows the main window's status line when it shows or moves.
    if (auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI")))
        for (const QEvent::Type type : {QEvent::Show, QEvent::Move, QEvent::Resize})
            EventHook::on(
                mdi->statusBar(), type,
                [this](QEvent *) {
                    QTimer::singleShot(0, this, [this] { placeOnScreen(screen()); });
                    return false;
                },
                this);
    load();
}

Frm_menu::~Frm_menu() = default;

void Frm_menu::buildPages()
{
    std::array<QGridLayout *, 2> grids{};
    std::array<QVBoxLayout *, 2> sides{};
    const std::array<QString, 2> titles{QStringLiteral("櫃檯作業"), QStringLiteral("系統設定")};
    for (int p = 0; p < 2; ++p) {
        auto *page = new QWidget(Pages);
        auto *layout = new QHBoxLayout(page);
        grids[size_t(p)] = new QGridLayout;
        grids[size_t(p)]->setSpacing(3);
        layout->addLayout(grids[size_t(p)], 1);
        sides[size_t(p)] = new QVBoxLayout;
        layout->addLayout(sides[size_t(p)]);
        Pages->addTab(page, titles[size_t(p)]);
    }

    constexpr int columns = 8;
    std::array<int, 2> placed{};
    auto place = [&](GlossButton *b, int page) {
        // Eight to a row, and the strip still fits a screen 1024 wide.
        b->setFixedSize(84, 30);
        const int n = placed[size_t(page)]++;
        grids[size_t(page)]->addWidget(b, n / columns, n % columns);
    };
    for (const ButtonSpec &def : buttonSpecs()) {
        auto *b = new GlossButton(def.caption, Pages->widget(def.page));
        b->setObjectName(QStringLiteral("CMDBut%1").arg(def.index));
        CMDBut[size_t(def.index)] = b;
        place(b, def.page);
        const int index = def.index;
        connect(b, &GlossButton::Click, this, [this, index] { clickButton(index); });
    }
    for (int i = 0; i < 5; ++i) {
        auto *b = new GlossButton(developerSpecs()[size_t(i)].caption, Pages->widget(1));
        b->setObjectName(QStringLiteral("CmdsysTs%1").arg(i));
        CmdsysTs[size_t(i)] = b;
        place(b, 1);
        connect(b, &GlossButton::Click, this, [this, i] { clickDeveloper(i); });
    }

    for (int p = 0; p < 2; ++p) {
        QWidget *page = Pages->widget(p);
        QVBoxLayout *side = sides[size_t(p)];
        // Three to a row: the strip's width goes to the buttons and the log.
        auto *images = new QGridLayout;
        int imageCount = 0;
        auto addImage = [&](QWidget *w) { images->addWidget(w, imageCount / 3, imageCount % 3); ++imageCount; };
        Imgoffday[size_t(p)] = image(QStyle::SP_DialogNoButton, QStringLiteral("每月休息日"), page);
        Imgvip[size_t(p)] = image(QStyle::SP_FileDialogInfoView, QStringLiteral("會員閱讀"), page);
        addImage(Imgoffday[size_t(p)]);
        addImage(Imgvip[size_t(p)]);
        if (p == 0) {
            Imgmonth = image(QStyle::SP_FileDialogDetailedView, QStringLiteral("行事曆"), page);
            Imgbkfastdir = image(QStyle::SP_FileDialogContentsView, QStringLiteral("快速查詢"), page);
            ImgRSS = image(QStyle::SP_BrowserReload, QStringLiteral("RSS閱讀器"), page);
            addImage(Imgmonth);
            addImage(Imgbkfastdir);
            addImage(ImgRSS);
        }
        side->addLayout(images);
        Chksfvip[size_t(p)] = new QCheckBox(QStringLiteral("隱私"), page);
        Chkbkhomeall[size_t(p)] = new QCheckBox(QStringLiteral("詢全還書"), page);
        side->addWidget(Chksfvip[size_t(p)]);
        side->addWidget(Chkbkhomeall[size_t(p)]);
        side->addStretch();

        connect(Imgoffday[size_t(p)], &QToolButton::clicked, this,
                [this] { publicMod::ShowChildForm(this, QStringLiteral("Frm_bk_offday")); });
        connect(Imgvip[size_t(p)], &QToolButton::clicked, this, [] {
            // The reading-profile strip comes to the front and stays there.
            if (!WindowRegistry::has(kStrip)) {
                publicMod::ShowChildForm(nullptr, kStrip);
                return;
            }
            QWidget *strip = WindowRegistry::window(kStrip);
            strip->show();
            hourMod::SetTopMost(strip, true);
        });
    }
    connect(Imgmonth, &QToolButton::clicked, this, [this] { publicMod::ShowChildForm(this, QStringLiteral("Frm_bk_month")); });
    connect(ImgRSS, &QToolButton::clicked, this, [this] { publicMod::ShowChildForm(this, QStringLiteral("Frm_rss")); });
    connect(Imgbkfastdir, &QToolButton::clicked, this,
            [this] { publicMod::ShowChildForm(this, QStringLiteral("Frm_bk_fastdir")); });

    // Each pair of boxes reads as one: either box sets the other.
    for (auto *pair : {&Chksfvip, &Chkbkhomeall}) {
        auto &boxes = *pair;
        connect(boxes[0], &QCheckBox::toggled, boxes[1], &QCheckBox::setChecked);
        connect(boxes[1], &QCheckBox::toggled, boxes[0], &QCheckBox::setChecked);
    }
}

void Frm_menu::placeOnScreen(QScreen *screen)
{
    // Designed for 1024 x 768: the strip takes the bottom of the screen.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // As tall as its buttons need, no taller on a larger screen: the rest is
    // the windows' free area.
    const int height = std::max(200, minimumSizeHint().height());
    // The main window's status line (date, time, staff) stays in sight below
    // the strip.
    int bottom = area.bottom();
    if (auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI"))) {
        const QStatusBar *line = mdi->statusBar();
        const int top = line->isVisible() ? line->mapToGlobal(QPoint(0, 0)).y() : area.bottom() + 1 - line->sizeHint().height();
        if (top > area.top() + height && top <= area.bottom() + 1)
            bottom = top - 1;
    }
    setGeometry(area.x(), bottom + 1 - height, area.width(), height);
}

void Frm_menu::applyRights()
{
    for (const ButtonSpec &def : buttonSpecs())
        CMDBut[size_t(def.index)]->setVisible(def.right == 0 || StaffSession.right(def.right));
    CMDBut[14]->setVisible(false);  // 備份設定: never offered
    for (GlossButton *b : CmdsysTs)
        b->setVisible(StaffSession.isDeveloper());
}

void Frm_menu::load()
{
    if (auto *mdi = WindowRegistry::find<TamrelMDI>(QStringLiteral("TamrelMDI")))
        mdi->setStaffPanel(Session::staffPanelText());
    applyRights();
    Chkbkhomeall[0]->setChecked(ShopSettings.BKASKHOME == QStringLiteral("1"));
    HourAlert::loadMode(this);
    runStartOfDay();
    Timer1->start();
    // The strip docks on the menu without taking the activation from it.
    if (WindowRegistry::has(kStrip))
        WindowRegistry::window(kStrip)->show();
}

namespace {
// Lines of a start of day the login ran, waiting for the menu's load.
QList<StartOfDay::LogLine> &startOfDayLines()
{
    static QList<StartOfDay::LogLine> lines;
    return lines;
}
bool startOfDayRan = false;
}  // namespace

void Frm_menu::runStartOfDayOver(QWidget *window)
{
    const QDate today = Clock::today();
    const QString staff = StaffSession.StaffName;
    QList<StartOfDay::LogLine> lines;
    // Off the screen's thread: at a large shop a new day's renewals and
    // suspensions take seconds, a clean-up of many lines minutes. It runs to
    // its end (each batch of members commits whole).
    JobProgress::run(window, kStartOfDayCaption,
                     [&lines, today, staff](BackgroundJob &job) { lines = StartOfDay::runDay(today, staff, &job); },
                     JobProgress::Stop::NotOffered);
    startOfDayLines().append(lines);
    startOfDayRan = true;
}

void Frm_menu::runStartOfDay()
{
    // The login ran it already; a menu opened again without a login runs it here.
    if (!startOfDayRan)
        runStartOfDayOver(this);
    startOfDayRan = false;
    for (const StartOfDay::LogLine &line : std::exchange(startOfDayLines(), {}))
        writeLog(line.text, line.colour);
}

void Frm_menu::writeLog(const QString &msg, int colour)
{
    if (msg.isEmpty())
        return;
    const QDateTime now = Clock::now();
    auto *item = new QTreeWidgetItem({Clock::dateText(now.date()) + QLatin1Char('\n') + Clock::timeText(), msg});
    item->setToolTip(0, Clock::nowText());
    const QColor c = logColour(colour);
    item->setForeground(0, c);
    item->setForeground(1, c);
    item->setToolTip(1, msg);
    LView->insertTopLevelItem(0, item);
}

void Frm_menu::WriteLviewMsg(const QString &msg, int colour)
{
    if (auto *menu = WindowRegistry::find<Frm_menu>(publicMod::kMenuWindow))
        menu->writeLog(msg, colour);
}

// The engines' activity-log lines come here once the UI library is loaded.
namespace {
const bool activityLogInstalled = [] {
    ActivityLog::setWriter(&Frm_menu::WriteLviewMsg);
    return true;
}();
}  // namespace

void Frm_menu::BalkWriteFeed(const QString &mode, const QString &card)
{
    const RebateCrediting::FeedResult r = RebateCrediting::BalkWriteFeed(mode, card, Clock::today());
    for (const QString &e : r.errors)
        WriteLviewMsg(QStringLiteral("【回饋金】入帳失敗 ") + e, 255);
}

void Frm_menu::ResetBookingNotices()
{
    (void)StartOfDay::ResetBookingNotices();
}

bool Frm_menu::privacyOn() const { return Chksfvip[0]->isChecked(); }
bool Frm_menu::askAllReturns() const { return Chkbkhomeall[0]->isChecked(); }

void Frm_menu::tick()
{
    // Asked off the screen's thread, the answer here (db/StationLink).
    if (ShopSettings.HourAlertMode > 0) {
        const QDateTime now = Clock::now();
        StationLink::ask(this, QStringLiteral("reading alert"), [this, now]() -> StationLink::Answer {
            if (HourAlert::expiredPackages(now) <= 0)
                return {};
            return [this] { alertExpiredPackages(); };
        });
    }
    if (LView->topLevelItemCount() >= kLogLimit)
        LView->clear();
}

void Frm_menu::alertExpiredPackages()
{
    if (ShopSettings.HourAlertMode <= 0)
        return;  // turned off meanwhile
    if (ShopSettings.HourAlertMode == 1 && WindowRegistry::has(QStringLiteral("Frm_hourtalk")))
        showModeless(QStringLiteral("Frm_hourtalk"));  // the reminder plays the sound itself
    else
        playTimeWav();
}

bool Frm_menu::playTimeWav()
{
    return TimeSound::play();
}

bool Frm_menu::mayOpen(const ButtonSpec &def)
{
    // Hiding a button is not the check: whatever clicks it (a hidden button
    // clicked by a tool, a right taken away while the menu was open), the
    // signed-in staff's right is read again here, before anything opens.
    const bool hidden = def.index == 14;  // 備份設定: never offered
    if (!hidden && (def.right == 0 || StaffSession.right(def.right)))
        return true;
    Msg::show(MenuChildWindow::noRightText(def.caption), Msg::Warning, QStringLiteral("權限不足"), Msg::Ok, this);
    return false;
}

void Frm_menu::clickButton(int index)
{
    for (const ButtonSpec &def : buttonSpecs()) {
        if (def.index != index)
            continue;
        if (!mayOpen(def))
            return;
        switch (def.opens) {
        case Opens::Logout:
            // The menu itself is unloaded: the logout runs after this click.
            QTimer::singleShot(0, qApp, [] { Session::logout(); });
            return;
        case Opens::Modeless:
            showModeless(def.window, def.caption);
            return;
        case Opens::Child:
            if (!def.window.isEmpty())
                publicMod::ShowChildForm(this, def.window, def.caption);
            return;
        }
    }
}

void Frm_menu::clickDeveloper(int index)
{
    if (index < 0 || index >= int(developerSpecs().size()))
        return;
    const DeveloperSpec &def = developerSpecs()[size_t(index)];
    if (!StaffSession.isDeveloper()) {
        Msg::show(QStringLiteral("您沒有〔%1〕的使用權限.").arg(def.caption), Msg::Warning,
                  QStringLiteral("權限不足"), Msg::Ok, this);
        return;
    }
    if (def.window.isEmpty()) {
        publicMod::notAvailable(def.caption);
        return;
    }
    if (def.opens == Opens::Modeless)
        showModeless(def.window, def.caption);
    else
        publicMod::ShowChildForm(this, def.window, def.caption);
}

void Frm_menu::closeEvent(QCloseEvent *event)
{
    // The logout unloads the menu; a close from the window system is refused.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
