#include "settings/Frm_bk_offday.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "ui/DisableClose.h"
#include "ui/PostingWait.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "settings/RestDays.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_offday);

Frm_bk_offday::Frm_bk_offday()
{
    setWindowTitle(QStringLiteral("每月休息日"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    GradP = new GradPanel(this);
    outer->addWidget(GradP);
    auto *panel = new QVBoxLayout(GradP);
    panel->setContentsMargins(10, GradP->HeaderHeight() + 8, 10, 10);

    auto *middle = new QHBoxLayout;
    panel->addLayout(middle);
    auto *days = new QGridLayout;
    for (int i = 0; i < 31; ++i) {
        Cday[size_t(i)] = new QCheckBox(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), GradP);
        days->addWidget(Cday[size_t(i)], i / 7, i % 7);
    }
    middle->addLayout(days);

    auto *right = new QVBoxLayout;
    Cmba = new QComboBox(GradP);
    Cmbb = new QComboBox(GradP);
    Label2[0] = new QLabel(QStringLiteral("年"), GradP);
    Label2[1] = new QLabel(QStringLiteral("月"), GradP);
    auto *month = new QHBoxLayout;
    month->addWidget(Cmba);
    month->addWidget(Label2[0]);
    month->addWidget(Cmbb);
    month->addWidget(Label2[1]);
    month->addStretch();
    right->addLayout(month);
    MonthView1 = new QCalendarWidget(GradP);
    right->addWidget(MonthView1);
    middle->addLayout(right);

    Label1[0] = new QLabel(QStringLiteral("勾選日即為{休息日},當限還日期與休息日同日;自動延一天"), GradP);
    Label1[1] = new QLabel(QStringLiteral("{休息日}開放可連續,系統自動判斷延期天數"), GradP);
    panel->addWidget(Label1[0]);
    panel->addWidget(Label1[1]);

    const char *captions[] = {"Esc 離開", "儲存", "外借書籍 [限還日期] 統一調整"};
    auto *bar = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), GradP);
        CaBut[size_t(i)]->setMinimumSize(i == 2 ? 220 : 90, 30);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    bar->addWidget(CaBut[2]);
    bar->addStretch();
    bar->addWidget(CaBut[1]);
    bar->addWidget(CaBut[0]);
    panel->addLayout(bar);

    // The load: today's month in the caption, the offered years and months,
    // then the month as stored.
    const QDate today = Clock::today();
    MonthView1->setSelectedDate(today);
    GradP->setCaption(RestDays::monthCaption(today));
    Cmba->clear();
    for (int y : RestDays::offeredYears(today))
        Cmba->addItem(QString::number(y));
    Cmbb->clear();
    for (int m = 1; m <= 12; ++m)
        Cmbb->addItem(QString::number(m));
    Cmba->setCurrentIndex(-1);
    Cmbb->setCurrentIndex(-1);
    LoadRestDays();

    resize(720, 420);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_bk_offday::LoadRestDays()
{
    bool ok = false;
    QString error;
    QList<RestDays::Row> rows;
    // Off the screen's thread, in the counting box (keys and clicks held meanwhile).
    PostingWait::readHeld(this, QStringLiteral("休息日讀取"), [&] { rows = RestDays::load(&ok, &error); });
    if (!ok) {
        // 儲存 stays off: the days as the window opened them are no stored rest days.
        CaBut[1]->setEnabled(false);
        Msg::show(QStringLiteral("休息日無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    CaBut[1]->setEnabled(true);
    m_shown = rows;
    for (QCheckBox *day : Cday)
        day->setChecked(false);
    // With the rows in day order, the last row's year and month stand.
    for (const RestDays::Row &r : rows) {
        if (r.day < 1 || r.day > 31)
            continue;
        if (!r.active.isNull() && (r.active.toLongLong() == 1 || r.active.toLongLong() == 0))
            Cday[size_t(r.day - 1)]->setChecked(r.active.toLongLong() == 1);
        if (!r.year.isNull())
            if (const int i = Cmba->findText(QString::number(r.year.toLongLong())); i >= 0)
                Cmba->setCurrentIndex(i);
        if (!r.month.isNull())
            if (const int i = Cmbb->findText(QString::number(r.month.toLongLong())); i >= 0)
                Cmbb->setCurrentIndex(i);
    }
}

void Frm_bk_offday::SaveRestDays()
{
    // Without a year and a month the flags would belong to no date.
    if (Cmba->currentIndex() < 0 || Cmbb->currentIndex() < 0) {
        Msg::show(QStringLiteral("請先選取{休息日}的年份及月份!!"), Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    std::array<bool, 31> ticked{};
    for (size_t i = 0; i < Cday.size(); ++i)
        ticked[i] = Cday[i]->isChecked();
    const int year = Cmba->currentText().toInt();
    const int month = Cmbb->currentText().toInt();
    // Off the screen's thread, in the counting box, guarded on the rows this window showed.
    const QList<RestDays::Row> shown = m_shown;
    QList<RestDays::Row> written;
    PostingResult r;
    PostingWait::runHeld(this, QStringLiteral("休息日存檔"),
                         [&] { r = RestDays::save(year, month, ticked, &shown, &written); });
    if (r.refused()) {
        // Another station's rest days are shown, never overwritten unseen.
        Msg::show(r.message, Msg::NoIcon, {}, Msg::Ok, this);
        LoadRestDays();
        return;
    }
    if (!r) {
        Msg::show(QStringLiteral("{休息日設定}儲存失敗,原本設定未變更:\n") + r.message, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    m_shown = written;
    Msg::show(QStringLiteral("{休息日設定}已儲存完成!!"), Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_bk_offday::CaBut_Click(int index)
{
    switch (index) {
    case 0:
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        break;
    case 1:
        if (CaBut[1]->isEnabled())  // off while the stored rest days were not read
            SaveRestDays();
        break;
    case 2:
        // The shift window takes over: the menu and the counter stay disabled
        // until it closes; unsaved ticks are dropped.
        if (publicMod::ShowChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), QStringLiteral("Frm_bk_bksday")))
            QTimer::singleShot(0, this, [this] { WindowRegistry::unload(this); });
        break;
    default:
        break;
    }
}

void Frm_bk_offday::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        CaBut_Click(0);
        return;
    }
    ShopWindow::keyPressEvent(event);
}
