#include "app/Frm_login.h"

#include "controls/LogoPaint.h"
#include "core/Msg.h"
#include "core/Version.h"

#include "core/Records.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "app/Frm_menu.h"
#include "app/Session.h"
#include "io/StationSettings.h"
#include "io/cInetTime.h"
#include "online/Frm_showver.h"
#include "online/NewsPage.h"
#include "ui/WindowPlacement.h"
#include "io/modPing.h"
#include "settings/ShopSettings.h"
#include "staff/StaffLogin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

REGISTER_WINDOW(Frm_login);

namespace {

bool clockMark = false;
// What the query of this run did with the clock, said again at every login.
QString clockWords;

QLineEdit *loginCodeBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    publicMod::MakeCodeBox(box);
    return box;
}

}  // namespace

QString Frm_login::logoCaption()
{
    return QStringLiteral("Tamrel %1.%2").arg(kVersionMajor).arg(kVersionMinor);
}

void Frm_login::resizeEvent(QResizeEvent *event)
{
    ShopWindow::resizeEvent(event);
    m_logo.Draw();
}

void Frm_login::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    // One place at every start and every logout: centred by its frame in the
    // free area. At a start the window manager's frame is not known when the
    // window is first placed (the main window is not mapped yet either), so
    // it is centred again once the frame has come (it sat 10 px lower, or at
    // the screen's corner).
    for (int ms : {150, 600})
        QTimer::singleShot(ms, this, [this] {
            if (isVisible())
                WindowPlacement::place(this);
        });
}

bool Frm_login::clockSetThisRun() { return clockMark; }
void Frm_login::resetClockMark()
{
    clockMark = false;
    clockWords.clear();
}

Frm_login::Frm_login()
{
    setWindowTitle(QStringLiteral("員工登入"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The logo strip along the left edge, as high as the window.
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Piclogo = new LogoBox(this);
    Piclogo->setFixedWidth(33);  // 495 twips
    QFont logoFont(QStringLiteral("Arial"), 18);
    logoFont.setBold(true);
    Piclogo->setFont(logoFont);
    // The caption is written in the box's text colour from the black end of
    // the gradient up: white, so it reads there (black vanished into it).
    QPalette logoColours = Piclogo->palette();
    logoColours.setColor(QPalette::WindowText, Qt::white);
    Piclogo->setPalette(logoColours);
    outer->addWidget(Piclogo);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(9, 9, 9, 9);
    outer->addLayout(grid, 1);
    m_logo.setDrawingObject(Piclogo);
    m_logo.setCaption(logoCaption());

    Imgnet[0] = new QLabel(this);
    Imgnet[0]->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    Imgnet[1] = new QLabel(this);
    Imgnet[1]->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    Imgnet[0]->hide();
    Lblnet = new QLabel(this);
    Lblnet->setWordWrap(true);
    // Room for three lines whatever it says: the boxes below do not move when
    // the online test or the clock answers (a click aimed at 帳號 landed in 密碼).
    Lblnet->setFixedHeight(Lblnet->fontMetrics().lineSpacing() * 3 + 4);
    Lblnet->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(Imgnet[0]);
    pictures->addWidget(Imgnet[1]);
    pictures->addWidget(Lblnet, 1);
    grid->addLayout(pictures, 0, 0, 1, 3);
    Label3 = new QLabel(this);
    Label3->setTextFormat(Qt::RichText);
    Label3->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    if (NewsPage::makerWebBase(currentStation().makerWeb).isEmpty()) {
        Label3->setText(QStringLiteral("最新消息區"));
        Label3->setEnabled(false);
        Label3->setToolTip(QStringLiteral("未設定官網位址(station.ini [online] maker_web)"));
    } else {
        Label3->setText(QStringLiteral("<a href=\"news\">最新消息區</a>"));
        Label3->setCursor(Qt::PointingHandCursor);
    }
    connect(Label3, &QLabel::linkActivated, this, &Frm_login::Label3_Click);
    grid->addWidget(Label3, 4, 0, 1, 3, Qt::AlignRight);

    grid->addWidget(new QLabel(QStringLiteral("帳號"), this), 1, 0);
    Txt[0] = loginCodeBox(this);
    grid->addWidget(Txt[0], 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("密碼"), this), 2, 0);
    Txt[1] = loginCodeBox(this);
    Txt[1]->setEchoMode(QLineEdit::Password);
    grid->addWidget(Txt[1], 2, 1, 1, 2);

    CMDlogin = new QPushButton(QStringLiteral("登入"), this);
    Cmdexit = new QPushButton(QStringLiteral("結束"), this);
    CMDBut[4] = new QPushButton(QStringLiteral("轉歷史記錄"), this);
    grid->addWidget(CMDlogin, 3, 0);
    grid->addWidget(Cmdexit, 3, 1);
    grid->addWidget(CMDBut[4], 3, 2);
    for (QPushButton *b : {CMDlogin, Cmdexit, CMDBut[4]})
        b->setAutoDefault(false);

    connect(Txt[0], &QLineEdit::returnPressed, Txt[1], [this] { Txt[1]->setFocus(); });
    connect(Txt[1], &QLineEdit::returnPressed, CMDlogin, &QPushButton::click);
    // The window changes hands after the click has finished.
    connect(CMDlogin, &QPushButton::clicked, this, [this] {
        if (!login())
            return;
        startTheDay();
        QTimer::singleShot(0, qApp, [] { Session::enterAfterLogin(); });
    });
    connect(Cmdexit, &QPushButton::clicked, this, [this] {
        setEnabled(false);
        QTimer::singleShot(0, qApp, [] { Session::exitProgram(); });
    });
    connect(CMDBut[4], &QPushButton::clicked, this, &Frm_login::openHistoryMove);

    resize(400, 200);
    load();
}

void Frm_login::checkOnline()
{
    const StationSettings &station = currentStation();
    m_online = false;
    if (!station.onlineTest.isEmpty()) {
        modPing::EchoReply reply;
        modPing::PingHost(station.onlineTest, reply, 200);
        m_online = reply.DataSize > 0;
    }
    Imgnet[0]->setVisible(m_online);
    Imgnet[1]->setVisible(!m_online);
}

void Frm_login::sayOnline()
{
    const StationSettings &station = currentStation();
    // The picture alone says nothing: the words say what it warns of, and of
    // the clock only what was done to it.
    if (m_online)
        Lblnet->setText(QStringLiteral("網路已連線,") + clockWords);
    else if (station.onlineTest.isEmpty())
        Lblnet->setText(QStringLiteral("未設定網路檢測位址(station.ini [online] online_test),"
                                       "不檢查網路,也不校正電腦時間."));
    else
        Lblnet->setText(QStringLiteral("網路未連線:%1 沒有回應,電腦時間不校正.").arg(station.onlineTest));
    for (QLabel *picture : Imgnet)
        picture->setToolTip(Lblnet->text());
}

void Frm_login::load()
{
    publicMod::CenterForm(this);
    checkOnline();
    const StationSettings &station = currentStation();
    if (m_online && !clockMark) {
        if (station.timeServer.isEmpty()) {
            clockWords = QStringLiteral("未設定時間伺服器(station.ini [online] time_server),電腦時間不校正.");
        } else if (!station.setClock) {
            clockWords = QStringLiteral("電腦時間不校正(station.ini [online] set_clock=0).");
        } else {
            cInetTime time;
            time.TimeServer = station.timeServer;
            time.SetTime();
            if (time.clockWasSet())
                clockWords = QStringLiteral("電腦時間依時間伺服器校正.");
            else if (!time.answered())
                clockWords = QStringLiteral("時間伺服器 %1 沒有回應,電腦時間不校正.").arg(station.timeServer);
            else
                clockWords = QStringLiteral("電腦時間未校正(系統不允許,或與時間伺服器相差超過一天).");
            clockMark = true;
        }
    }
    sayOnline();
    loadShopSettings(ShopSettingsLoad::Login);
    Txt[0]->setFocus();
}

bool Frm_login::login()
{
    StaffLogin::Refusal why = StaffLogin::Refusal::None;
    QString failure;
    // The staff table is read on the station link's worker: a login typed as
    // the network goes waits there, the window painting.
    const auto offScreen = [this](const std::function<void()> &work) {
        PostingWait::runHeld(this, QStringLiteral("登入"), work);
    };
    if (StaffLogin::login(Txt[0]->text(), Txt[1]->text(), currentStation().builtInAccounts(), &why, &failure,
                          offScreen))
        return true;
    // Cleared boxes alone leave a clerk guessing whether the login ran at all
    // (a default password left unchanged has said why already). Accounts
    // that could not be read checked no password: the cause is told, never
    // a wrong one.
    if (why == StaffLogin::Refusal::NotRead)
        Msg::show(kAccountsNotRead + failure, Msg::Critical, QStringLiteral("登入"), Msg::Ok, this);
    else if (why != StaffLogin::Refusal::DefaultPasswordKept)
        Msg::show(QStringLiteral("員工帳號或密碼錯誤,請重新輸入!!"), Msg::Warning, QStringLiteral("登入"), Msg::Ok, this);
    Txt[0]->clear();
    Txt[1]->clear();
    Txt[0]->setFocus();
    return false;
}

void Frm_login::startTheDay()
{
    // The window keeps painting and says what runs (at a large shop a new
    // day's first login takes seconds, a clean-up of many lines minutes).
    const QString before = Lblnet->text();
    Lblnet->setText(Frm_menu::kStartOfDayCaption);
    Frm_menu::runStartOfDayOver(this);
    Lblnet->setText(before);
}

void Frm_login::Label3_Click()
{
    auto *news = WindowRegistry::window<Frm_showver>(QStringLiteral("Frm_showver"));
    if (!news)
        return;
    news->GetWhatVer();
    news->show();
    news->raise();
}

void Frm_login::openHistoryMove()
{
    if (!WindowRegistry::has(QStringLiteral("Frm_db_clear"))) {
        publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_db_clear"));
        return;
    }
    setEnabled(false);
    QWidget *move = WindowRegistry::window(QStringLiteral("Frm_db_clear"));
    move->show();
    move->raise();
    move->activateWindow();
}

void Frm_login::closeEvent(QCloseEvent *event)
{
    // 結束 is the way out; a close from the window system is refused. The
    // program's own unloading (after a login, at the exit) goes through.
    if (event->spontaneous())
        event->ignore();
    else
        event->accept();
}
