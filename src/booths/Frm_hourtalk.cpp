#include "booths/Frm_hourtalk.h"

#include "booths/TimedReading.h"
#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "db/StationLink.h"
#include "ui/CounterDeskLink.h"
#include "ui/CounterMemberPanel.h"
#include "ui/KeyPreview.h"
#include "ui/TimeSound.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

REGISTER_WINDOW(Frm_hourtalk);

Frm_hourtalk::Frm_hourtalk() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("包時閱書時間到 --- 提醒"));
    auto *v = new QVBoxLayout(this);
    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("牌號"), QStringLiteral("結束時間"), QStringLiteral("卡號"),
                            QStringLiteral("姓名"), QStringLiteral("性別")});
    const int widths[5] = {60, 170, 110, 100, 60};
    for (int i = 0; i < 5; ++i)
        LView->setColumnWidth(i, widths[i]);
    LView->setMinimumSize(540, 200);
    v->addWidget(LView, 1);
    // The notice twice: the dark copy 45 twips (3 px) below the red one, under
    // it, as its shadow.
    auto *notices = new QWidget(this);
    QSize noticeSize;
    for (int i : {1, 0}) {
        auto *notice = new QLabel(QStringLiteral("請至〔包時計時結帳〕執行關閉動作"), notices);
        QFont f = notice->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        notice->setFont(f);
        notice->setStyleSheet(i == 0 ? QStringLiteral("color: #c00000") : QStringLiteral("color: #600000"));
        notice->adjustSize();
        notice->move(0, i * 3);
        noticeSize = notice->size();
    }
    notices->setFixedSize(noticeSize + QSize(0, 3));
    v->addWidget(notices);
    auto *buttons = new QHBoxLayout;
    CMDBut = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut->setMinimumSize(110, 34);
    connect(CMDBut, &GlossButton::Click, this, [this] { CMDBut_Click(); });
    buttons->addStretch();
    buttons->addWidget(CMDBut);
    v->addLayout(buttons);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() != Qt::Key_Escape)
            return false;
        CMDBut_Click();
        return true;
    });

    Timer1 = new QTimer(this);
    Timer1->setInterval(8000);
    connect(Timer1, &QTimer::timeout, this, [] { TimeSound::play(); });
    Timer1->start();
    hourMod::SetTopMost(this, true);
}

bool Frm_hourtalk::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        ListExpiredPackages();
    return ShopWindow::event(e);
}

void Frm_hourtalk::ListExpiredPackages()
{
    // Read off the screen's thread (db/StationLink), the list filled when the
    // answer comes; a list still being read is not asked for again. The sound
    // plays now, whatever the read.
    TimeSound::play();
    const QDateTime now = Clock::now();
    StationLink::ask(this, QStringLiteral("package reminder"), [this, now]() -> StationLink::Answer {
        auto expired = std::make_shared<QList<TimedReading::ExpiredPackage>>();
        // A failed read leaves the list empty.
        if (!TimedReading::expiredPackages(now, expired.get()))
            expired->clear();
        return [this, expired] { showExpiredPackages(*expired); };
    });
}

void Frm_hourtalk::showExpiredPackages(const QList<TimedReading::ExpiredPackage> &expired)
{
    LView->clear();
    for (const TimedReading::ExpiredPackage &p : expired)
        LView->addTopLevelItem(new QTreeWidgetItem(
            {QString::number(p.number), TimedReading::screenText(p.end), p.card, p.name, p.sex}));
}

void Frm_hourtalk::CMDBut_Click()
{
    if (m_closing)
        return;
    m_closing = true;
    hourMod::SetTopMost(this, false);
    Timer1->stop();
    // With a member at the counter the scan box takes the focus again.
    // A counter disabled by a child window is left alone.
    QWidget *counter = WindowRegistry::find(QStringLiteral("Frm_user_bk"));
    if (counter && counter->isEnabled() && !CounterLink::signedInCard().isEmpty())
        if (CounterDeskLink *link = CounterDeskLink::find())
            link->focusScanBox();
    QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
}
