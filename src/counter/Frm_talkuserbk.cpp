/*
 * Shows the reservations whose books came back in a window held on top, and clears their notice
 * marks when it closes. listBookings fills the rows and keeps their ids in m_listed, which is what
 * the close later passes to Bookings::closeNotice. The button, Esc and the window system's close
 * all lead to CMDBut_Click, which does its work once, guarded by m_closing, and leaves the unload
 * to the event loop.
 */
#include "counter/Frm_talkuserbk.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "counter/Bookings.h"
#include "ui/CounterDeskLink.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/MainWindowLink.h"
#include "ui/ReportListView.h"
#include "ui/TopMost.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_talkuserbk);

namespace {
// The order is shared by position: listBookings passes its fields in this order after the number,
// and LView_ItemClick reads columns 1 and 2 as card and name. Moving a column means changing both.
const QStringList kHeaders{QStringLiteral("編號"), QStringLiteral("卡號"), QStringLiteral("姓名"), QStringLiteral("性別"),
                           QStringLiteral("類別"), QStringLiteral("預約日期"), QStringLiteral("預約書籍"), QStringLiteral("集數")};
// One width for each header above, matched by position, so both lists must keep the same length.
const QList<int> kWidths{700, 1800, 1000, 700, 700, 3000, 3000, 700};
}  // namespace

Frm_talkuserbk::Frm_talkuserbk()
    : ShopWindow(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("預約書籍回庫提示"));
    auto *v = new QVBoxLayout(this);
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    auto *g = new QGridLayout(GradPanel1);
    Label1[0] = new QLabel(QStringLiteral("卡號"), GradPanel1);
    Label1[1] = new QLabel(QStringLiteral("姓名"), GradPanel1);
    for (int i = 0; i < 2; ++i) {
        Txt[size_t(i)] = new QLineEdit(GradPanel1);
        Txt[size_t(i)]->setReadOnly(true);
        // Label and box pairs take columns 0 and 1, then 2 and 3, which leaves column 4 for the
        // tick box and 5 for the button.
        g->addWidget(Label1[size_t(i)], 0, i * 2);
        g->addWidget(Txt[size_t(i)], 0, i * 2 + 1);
    }
    Check1 = new QCheckBox(QStringLiteral("預約書籍回庫,繼續提示(取消至預約功能設定)"), GradPanel1);
    Check1->setChecked(true);
    Check1->setEnabled(false);
    g->addWidget(Check1, 0, 4);
    CMDBut = new GlossButton(QStringLiteral("Esc 離開"), GradPanel1);
    CMDBut->setMinimumSize(110, 30);
    g->addWidget(CMDBut, 0, 5);
    g->setColumnStretch(4, 1);
    v->addWidget(GradPanel1);
    LView = ReportListView::create(this);
    ReportListView::setColumns(LView, kHeaders, kWidths);
    v->addWidget(LView, 1);

    connect(CMDBut, &GlossButton::Click, this, &Frm_talkuserbk::CMDBut_Click);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        CMDBut_Click();
        return true;
    });
    // Topmost is set again at each tick, so CMDBut_Click has to stop this timer before dropping
    // topmost, or a later tick would put it back.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, [this] { hourMod::SetTopMost(this, true); });
    Timer1->start();

    resize(twipsToPixels(12165, this), twipsToPixels(4470, this));
    publicMod::CenterForm(this, 0, -500);
    hourMod::SetTopMost(this, true);
}

void Frm_talkuserbk::listBookings(const QList<BookingsBack::Row> &rows)
{
    ReportListView::setColumns(LView, kHeaders, kWidths);
    // The ids start afresh with each listing, so the close clears the marks of the latest list and
    // not those of an earlier one.
    m_listed.clear();
    int n = 0;
    for (const BookingsBack::Row &r : rows) {
        // Numbering starts at 1, so the second booking shows 2 in column 0. The row id is no
        // visible column; it is kept in m_listed for the close.
        ReportListView::addRow(LView, ++n, {r.card, r.name, r.sex, r.memberClass, r.bookedAt, r.title, r.volume}, r.rowId);
        m_listed << r.rowId;
    }
    ReportListView::fitColumns(LView);
}

void Frm_talkuserbk::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Txt[0]->setText(item->text(1));
    Txt[1]->setText(item->text(2));
}

void Frm_talkuserbk::CMDBut_Click()
{
    // A second click or Esc before the queued unload has run ends here, so the marks are not
    // cleared twice.
    if (m_closing)
        return;
    m_closing = true;
    Timer1->stop();
    hourMod::SetTopMost(this, false);
    // Only the rows listed here are seen; a book flagged while the notice was
    // open is announced by the next one.
    if (MainWindowLink *main = MainWindowLink::find())
        main->setWatchingBookings(Check1->isChecked());
    // A failure is reported but does not stop the close: m_closing is already set, so this window
    // makes no second attempt.
    const PostingResult cleared = Bookings::closeNotice(m_listed);
    if (!cleared)
        Msg::show(QStringLiteral("預約提示記錄無法清除,稍後將再次提示:\n") + cleared.message, Msg::Critical,
                  QStringLiteral("預約書籍回庫提示"), Msg::Ok, this);
    hide();
    // The windows the notice stood over come back to the front (the window
    // manager raises the main window behind a closing modal window).
    for (const QString &name : {QStringLiteral("Frm_menu"), QStringLiteral("Frm_user_bk")})
        if (QWidget *w = WindowRegistry::find(name); w && w->isVisible()) {
            // The menu is raised first and the counter second, so with both visible the counter
            // ends up in front and active.
            w->raise();
            w->activateWindow();
        }
    // The scan box gets the focus when a member is signed in; otherwise the focus stays where the
    // activation above left it.
    if (!CounterLink::signedInCard().isEmpty())
        if (CounterDeskLink *counter = CounterDeskLink::find())
            counter->focusScanBox();
    // This method runs inside a click, key or close event of the window itself, so the unload
    // waits until that event has returned. The QPointer turns null if the window is destroyed
    // first, and the queued call then does nothing.
    QPointer<Frm_talkuserbk> self(this);
    QTimer::singleShot(0, qApp, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

// No title-bar close: the window system's close is the button's.
void Frm_talkuserbk::closeEvent(QCloseEvent *event)
{
    // The first close request is refused and turned into the button's path, which hides the window
    // itself; a close that arrives with m_closing set goes through to the base class.
    if (!m_closing) {
        event->ignore();
        CMDBut_Click();
        return;
    }
    ShopWindow::closeEvent(event);
}
