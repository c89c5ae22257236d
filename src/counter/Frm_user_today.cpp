/*
 * Reads returns, rentals, overdue and cancelled records for one day or a period into four tabs,
 * and shows the detail lines of a clicked row in the grid below. readLists fills the tabs from
 * DayHistory, and ListItemClick then decides whether the row's member can be handed to the counter
 * and keeps that card in m_card. handOver closes this window before it passes the card on.
 * Deleting the records of a card that is no member's runs apart from the lists, through a right, a
 * check and a question.
 */
#include "counter/Frm_user_today.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/InputBox.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/ScreenTurn.h"
#include "ui/CounterDeskLink.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/ReportListView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "core/Clock.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_today);

using DayHistory::List;

namespace {
const QColor kGreen(0, 128, 0);
// The tabs are added in this order and looked up by int(List), so the order must match the enum's
// values.
constexpr List kLists[DayHistory::kLists] = {List::Returns, List::Rentals, List::Overdue, List::Cancellations};
}  // namespace

Frm_user_today::Frm_user_today() : MenuChildWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("單日會員租書還書記錄"));
    auto *v = new QVBoxLayout(this);
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    auto *panel = new QVBoxLayout(GradPanel1);
    panel->setContentsMargins(6, 6, 6, 6);

    auto *top = new QHBoxLayout;
    Opta[0] = new QRadioButton(QStringLiteral("單日記錄"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("期間記錄"), GradPanel1);
    Opta[0]->setChecked(true);
    Dpday = new QDateEdit(Clock::today(), GradPanel1);
    Dmday = new QDateEdit(Clock::today(), GradPanel1);
    for (QDateEdit *d : {Dpday, Dmday}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    top->addWidget(Opta[0]);
    top->addWidget(Opta[1]);
    top->addWidget(Dpday);
    top->addWidget(new QLabel(QStringLiteral("～"), GradPanel1));
    top->addWidget(Dmday);
    // The group box is the parent of the six key buttons. Radio buttons exclude each other within
    // one parent, so picking a key field leaves the 單日/期間 choice alone.
    auto *keys = new QGroupBox(QStringLiteral("會員引入欄位"), GradPanel1);
    auto *keyRow = new QHBoxLayout(keys);
    keyRow->setContentsMargins(4, 2, 4, 2);
    const char *keyCaptions[6] = {"卡號", "證號", "生日", "電話", "手機", "姓名"};
    for (int i = 0; i < 6; ++i) {
        Optuser[size_t(i)] = new QRadioButton(QString::fromUtf8(keyCaptions[i]), keys);
        keyRow->addWidget(Optuser[size_t(i)]);
    }
    top->addWidget(keys);
    top->addStretch(1);
    panel->addLayout(top);

    auto *buttons = new QHBoxLayout;
    const char *captions[4] = {"Esc 離開", "Enter 讀取記錄", "會員引入開始租書", "刪除非卡號租書記錄"};
    for (int i = 0; i < 4; ++i) {
        CBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), GradPanel1);
        CBut[size_t(i)]->setMinimumSize(i >= 2 ? 150 : 120, 30);
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    // Stays off until a clicked row allows the hand-over; ListItemClick switches it with each
    // click.
    CBut[2]->setEnabled(false);
    for (int i : {1, 2, 3})
        buttons->addWidget(CBut[size_t(i)]);
    buttons->addStretch(1);
    const char *counts[4] = {"還書人次：0", "租書人次：0", "逾期人次：0", "退書人次：0"};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(counts[i]), GradPanel1);
        buttons->addWidget(Label1[size_t(i)]);
    }
    buttons->addStretch(1);
    buttons->addWidget(CBut[0]);
    panel->addLayout(buttons);

    SSTab1 = new QTabWidget(GradPanel1);
    for (List l : kLists) {
        QTreeWidget *view = ReportListView::create(SSTab1);
        ReportListView::setColumns(view, DayHistory::headers(l), DayHistory::widths(l));
        SSTab1->addTab(view, DayHistory::tabCaption(l, false));
        connect(view, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem *item) { ListItemClick(l, item); });
    }
    // These are further names for the tabs' own views, so they can be set only after the loop has
    // added all four.
    LView = list(List::Returns);
    LView1 = list(List::Rentals);
    LView2 = list(List::Overdue);
    LView3 = list(List::Cancellations);
    panel->addWidget(SSTab1, 1);
    v->addWidget(GradPanel1, 3);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setMaximumHeight(10);
    ProgressBar1->setValue(0);
    v->addWidget(ProgressBar1);
    HFGrid = new FlexGrid(this);
    v->addWidget(HFGrid, 2);

    // clicked comes once, for the button pressed; toggled would come from the button being
    // switched off too.
    for (int i = 0; i < 2; ++i)
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code != 27 && code != 13)
            return false;
        // Esc (27) acts as button 0 and Enter (13) as button 1, so Enter starts a read from the
        // lists as well as from the date boxes.
        CBut_Click(code == 27 ? 0 : 1);
        return true;
    });
    publicMod::setTabOrder({Opta[0], Opta[1], Dpday, Dmday, SSTab1, HFGrid});
    resizeWithinScreen(QSize(1000, 680));
    publicMod::CenterForm(this, 0, -800);
}

// Depends on tab index and enum value being equal.
QTreeWidget *Frm_user_today::list(List l) const
{
    return qobject_cast<QTreeWidget *>(SSTab1->widget(int(l)));
}

// A number outside 0 to 5 changes nothing. If no field is chosen at all, ListItemClick passes -1
// on.
void Frm_user_today::presetKeyField(int option)
{
    if (option >= 0 && option < 6)
        Optuser[size_t(option)]->setChecked(true);
}

// In single-day mode the second date box is ignored. The boxes are read at the moment of the call,
// so a row click uses the dates standing there then.
DayHistory::Range Frm_user_today::range() const
{
    return Opta[0]->isChecked() ? DayHistory::Range::day(Dpday->date())
                                : DayHistory::Range::period(Dpday->date(), Dmday->date());
}

void Frm_user_today::CBut_Click(int Index)
{
    switch (Index) {
    case 0: closeWindow(); break;
    case 1: readLists(); break;
    case 2:
        // Guards direct calls as well as clicks: without an allowed row there is no current card
        // to hand over.
        if (CBut[2]->isEnabled())
            handOver();
        break;
    case 3: DeleteNonMemberRecords(); break;
    default: break;
    }
}

// Changes the captions only; the rows stay as they are until the next read.
void Frm_user_today::Opta_Click(int Index)
{
    for (List l : kLists)
        SSTab1->setTabText(int(l), DayHistory::tabCaption(l, Index != 0));
}

void Frm_user_today::readLists()
{
    // Taken once, so all four lists cover the same days.
    const DayHistory::Range r = range();
    QStringList failures;
    for (List l : kLists) {
        QTreeWidget *view = list(l);
        view->clear();
        const DayHistory::Listing listing = DayHistory::read(l, r);
        Label1[size_t(l)]->setText(DayHistory::countLabel(l, listing.rows.size()));
        if (!listing.ok) {
            // A failed list is noted under its tab's caption and the loop goes on, so one error
            // does not keep the others from being read. All failures are shown together at the
            // end.
            failures << SSTab1->tabText(int(l)) + QStringLiteral(": ") + listing.error;
            continue;
        }
        // At least 1, because a QProgressBar with minimum and maximum both 0 turns into a busy
        // indicator. No rows gives 1, 40 rows give 40.
        ProgressBar1->setMaximum(std::max<int>(1, int(listing.rows.size())));
        int n = 0;
        // Columns 9, 11 and 12 are coloured in these two lists only.
        const bool dayTotals = l == List::Rentals || l == List::Overdue;
        for (const QStringList &row : listing.rows) {
            QTreeWidgetItem *item = ReportListView::addRow(view, ++n, row);
            item->setForeground(1, Qt::red);
            item->setForeground(3, Qt::blue);
            if (dayTotals) {
                item->setForeground(9, Qt::red);
                item->setForeground(11, kGreen);
                item->setForeground(12, Qt::red);
            }
            ProgressBar1->setValue(n);
        }
        ReportListView::fitColumns(view);
    }
    if (!failures.isEmpty())
        Msg::show(QStringLiteral("無法讀取租書記錄:\n") + failures.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("讀取記錄"), Msg::Ok, this);
    else
        Msg::show(QStringLiteral("已讀取完成!!"), Msg::Information, QStringLiteral("讀取記錄"), Msg::Ok, this);
}

void Frm_user_today::ListItemClick(List l, QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Rebuilt from the shown texts, so its indexes are the view's columns: 0 is the number and 1
    // the card.
    QStringList row;
    for (int c = 0; c < item->columnCount(); ++c)
        row << item->text(c);
    int option = -1;
    for (int i = 0; i < 6; ++i)
        if (Optuser[size_t(i)]->isChecked())
            option = i;
    const DayHistory::Click click = DayHistory::click(l, row, option);
    CBut[2]->setEnabled(click.handOver);
    // A click that yields no key leaves the earlier one in place.
    if (click.key)
        m_key = *click.key;
    // Set only along with an enabled button, so a card left from an earlier row cannot be handed
    // over after a click that refuses it.
    if (click.handOver)
        m_card = row.value(1);
    // Runs for every clicked row, whether or not it can be handed over. If the read fails, the
    // grid keeps its previous lines.
    const DayHistory::Lines lines = DayHistory::lines(l, row.value(1), range());
    if (!lines.ok) {
        Msg::show(QStringLiteral("無法讀取租書記錄:\n") + lines.error, Msg::Critical, windowTitle(), Msg::Ok, this);
        return;
    }
    HFGrid->setData(lines.headers, lines.rows);
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::MidnightAsDay, .measureShown = true});
}

// The member goes to the counter once this window is gone, as typed into the
// counter's card box of a fresh rent-out (the counter's work is cancelled).
// The row's card, not the key shown: a phone or a name may be another
// member's too, and landed in the card box when the two key kinds differed.
void Frm_user_today::handOver()
{
    // Copied before closing, since the lambda runs later, when this window and m_card may be gone.
    const QString card = m_card;
    closeWindow();
    // Tied to qApp and not to this window, so the call does not depend on the window still
    // existing.
    ScreenTurn::soon(qApp, [card] {
        // The counter is found by name and reached through DeskMemberTarget; if it is not open,
        // the cast gives null and nothing happens.
        if (auto *counter = dynamic_cast<DeskMemberTarget *>(WindowRegistry::find(QStringLiteral("Frm_user_bk"))))
            counter->takeMemberCard(card);
    });
}

void Frm_user_today::DeleteNonMemberRecords()
{
    // Tested before the prompt, so staff without the right are never asked for a card. The
    // refusal's wording comes from checkDelete too.
    const bool mayDelete = StaffSession.right(DayHistory::kDeleteRight);
    if (!mayDelete) {
        Msg::show(DayHistory::checkDelete(QString(), false).message, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // A prompt that returns no answer becomes an empty card and goes through the same check as an
    // empty entry.
    const QString card =
        InputBox::ask(QStringLiteral("請輸入非卡號(不在會員名單內){幽靈卡號}租書記錄\n系統會過濾(內閱)(是會員)無法刪除!!"),
                      DayHistory::kDeleteTitle, QString(), this)
            .value_or(QString());
    // Any result that is not a success ends here; a real failure gets the critical icon, a plain
    // refusal none.
    const PostingResult check = DayHistory::checkDelete(card, true);
    if (!check) {
        Msg::show(check.message, check.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    // Only Yes goes on; any other way of leaving the box deletes nothing.
    if (Msg::show(check.message, Msg::Question, DayHistory::kDeleteTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    // Uses the very card that was checked and confirmed. The lists are not read again here, so
    // they keep their rows until the next read.
    const PostingResult deleted = DayHistory::deleteCard(card);
    Msg::show(deleted.message, deleted.failed() ? Msg::Critical : Msg::NoIcon, QString(), Msg::Ok, this);
}
