/*
 * Shows the logged-in staff member's month and turns a click into a clock-in, a clock-out or a way
 * out of the window. PrepareMonth sets the month that ShowMonthRecords reads, and the clocked-in
 * state found there decides which two of the four buttons show. CMDBut_Click posts through
 * TimeClock, and LoginRoad then decides whether the way on leads to the menu or through
 * SessionRoads. On the login road this window is unloaded from a queued call, after the click has
 * been handled.
 */
#include "staff/Frm_work_go.h"

#include "ui/SessionRoads.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/DisableClose.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "staff/TimeClock.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_work_go);

namespace {
const QString kCounter = QStringLiteral("Frm_user_bk");
}  // namespace

Frm_work_go::Frm_work_go()
{
    setWindowTitle(QStringLiteral("員工上下班打卡鐘"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    // Asked once, before a click here can open or close the menu; goOnToWork and 取消 branch on this
    // answer later.
    LoginRoad = !WindowRegistry::isLoaded(publicMod::kMenuWindow);

    auto *outer = new QVBoxLayout(this);
    QFont big = font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label1[1] = new QLabel(this);
    Label1[0] = new QLabel(QStringLiteral("姓名："), this);
    Label1[2] = new QLabel(QStringLiteral("上班：0天"), this);
    for (QLabel *l : {Label1[1], Label1[0], Label1[2]}) {
        l->setFont(big);
        outer->addWidget(l);
    }

    auto *buttons = new QHBoxLayout;
    const char *captions[] = {"上班", "下班", "取消", "取消"};
    // The index is also the case in CMDBut_Click, so captions, array and switch keep one order;
    // the two 取消 differ by index alone.
    for (int i = 0; i < 4; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setMinimumSize(110, 40);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    Label2 = new QLabel(this);
    Label2->setAlignment(Qt::AlignCenter);
    buttons->addWidget(CMDBut[0]);
    buttons->addWidget(CMDBut[1]);
    buttons->addWidget(Label2, 1);
    buttons->addWidget(CMDBut[2]);
    buttons->addWidget(CMDBut[3]);
    outer->addLayout(buttons);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    outer->addWidget(LView, 1);

    resize(480, 420);
    publicMod::CenterForm(this, 0, -500);
    // Must come first: MonthStart is a null date until PrepareMonth has run, and ShowMonthRecords
    // queries by it.
    PrepareMonth();
    ShowMonthRecords();
}

void Frm_work_go::PrepareMonth()
{
    // One reading of the day serves heading and month, so they agree even if midnight passes in
    // between.
    const QDate today = Clock::today();
    const TimeClock::Month m = TimeClock::monthOf(today);
    Label1[1]->setText(TimeClock::dayHeading(today));
    Label1[0]->setText(QStringLiteral("姓名：") + StaffSession.StaffName);
    MonthStart = m.first;
    MonthEnd = m.last;
}

void Frm_work_go::ShowMonthRecords()
{
    LView->clear();
    LView->setColumnCount(3);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("上班"), QStringLiteral("下班")});
    LView->header()->resizeSection(0, twipsToPixels(700, this));
    LView->header()->resizeSection(1, twipsToPixels(2000, this));
    LView->header()->resizeSection(2, twipsToPixels(2000, this));
    QString error;
    const auto records = TimeClock::monthRecords(StaffSession.StaffName, MonthStart, &error);
    const auto day = [](const QDateTime &t) { return t.isValid() ? t.date().toString(Qt::ISODate) : QString(); };
    int n = 0;
    for (const TimeClock::Record &r : records.value_or(QList<TimeClock::Record>{}))
        new QTreeWidgetItem(LView, {QString::number(++n), day(r.in), day(r.out)});
    // n has counted the rows: three records are numbered 1 to 3 and give 上班：3天; no records or a
    // failed read give 0.
    Label1[2]->setText(QStringLiteral("上班：%1天").arg(n));

    const std::optional<bool> in = TimeClock::isClockedIn(StaffSession.StaffName, &error);
    if (!records || !in)
        Msg::show(QStringLiteral("打卡記錄無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
    // An unreadable state counts as not clocked in, so 上班 and the 取消 of case 2 show after the
    // message.
    const bool clockedIn = in.value_or(false);
    CMDBut[0]->setVisible(!clockedIn);
    CMDBut[2]->setVisible(!clockedIn);
    CMDBut[1]->setVisible(clockedIn);
    CMDBut[3]->setVisible(clockedIn);
}

void Frm_work_go::CMDBut_Click(int index)
{
    switch (index) {
    case 0: {
        // A second click while the counter opens clocks in nothing.
        CMDBut[0]->setEnabled(false);
        const PostingResult r = TimeClock::clockIn(StaffSession.StaffName);
        // Only a failure stays here, with the button enabled again for another try; a done and a
        // refused posting both go on to work.
        if (r.failed()) {
            Msg::show(QStringLiteral("上班打卡未完成:") + r.message, Msg::NoIcon, {}, Msg::Ok, this);
            CMDBut[0]->setEnabled(true);
            return;
        }
        // Clocked in at another station meanwhile: the staff member is at work all the same.
        if (r.refused())
            Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        goOnToWork();
        return;
    }
    case 1: {
        const PostingResult r = TimeClock::clockOut(StaffSession.StaffName);
        // Stricter than the clock-in: a refusal also keeps the window open, and only a posted
        // clock-out leads to the login.
        if (!r.done()) {
            Msg::show(r.refused() ? r.message : QStringLiteral("下班打卡未完成:") + r.message, Msg::NoIcon, {},
                      Msg::Ok, this);
            return;
        }
        backToLogin();
        return;
    }
    case 2:
        // From the menu the staff member is already at work: back to it.
        if (LoginRoad)
            backToLogin();
        else
            publicMod::CloseChildFormLater(publicMod::kMenuWindow, this);
        return;
    case 3:
        goOnToWork();
        return;
    default:
        return;
    }
}

void Frm_work_go::goOnToWork()
{
    Label2->setText(QStringLiteral("載入程序中,請稍後!"));
    // Gives the wait text a chance to be painted before the next steps occupy the event loop.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    if (!LoginRoad) {
        publicMod::CloseChildFormLater(publicMod::kMenuWindow, this);
        return;
    }
    hide();
    // The unload waits until the click handler has returned. The lambda captures nothing of this
    // window and has qApp as its context, so it does not depend on the window still existing.
    QTimer::singleShot(0, qApp, [] {
        WindowRegistry::unload(QStringLiteral("Frm_work_go"));
        SessionRoads::continueToWork();
    });
}

void Frm_work_go::backToLogin()
{
    // Hidden at once, unloaded later: the list of names in the queued call includes this window
    // itself.
    hide();
    // Back to the login only: none of the logout's other steps.
    QTimer::singleShot(0, qApp, [] {
        SessionRoads::showLogin();
        for (const QString &name : {publicMod::kMenuWindow, kCounter, QStringLiteral("Frm_work_go")})
            WindowRegistry::unload(name);
    });
}
