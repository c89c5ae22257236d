/*
 * The window of the shop's expenses: daily totals of a month or period above, the entries of one
 * day and a form for one entry below. SelectedDay says which day the lower list shows, and
 * PickedRowId which entry the form stands for. Picking a day reloads the list and empties the
 * form; picking an entry fills the form, and adding or saving sends its texts to ShopExpenses and
 * then reloads the day. Reading and storing are left to ShopExpenses, whose answers are shown here
 * as messages.
 */
#include "staff/Frm_user_payout.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "core/StoredDate.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/MaintenanceBar.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "staff/ShopExpenses.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_payout);

namespace {
// The item data role under which column 0 of a list line carries the entry's row id.
constexpr int kPayoutRowIdRole = Qt::UserRole;

QString shownMoment(const QDateTime &t)
{
    return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// A refusal's message stands by itself. For another failure the message is just the cause, so a
// sentence saying that the entry was not saved goes before it.
void showPayoutNotSaved(const PostingResult &r, QWidget *parent)
{
    Msg::show(r.refused() ? r.message : QStringLiteral("支出記錄未能儲存:") + r.message, Msg::NoIcon, {}, Msg::Ok,
              parent);
}
}  // namespace

// Builds the widgets first, then wires them, then sets the starting dates and loads both lists.
// The loads at the end use SelectedDay, the date boxes and the labels, so they must stay last.
Frm_user_payout::Frm_user_payout()
{
    setWindowTitle(QStringLiteral("店內支出"));
    // With CustomizeWindowHint the title bar carries just what is asked for, here the title
    // without buttons. The window is left through the 離開 button or Esc.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);

    GradPanel1 = new GradPanel(QString(), this);
    outer->addWidget(GradPanel1, 2);
    auto *upper = new QVBoxLayout(GradPanel1);
    upper->setContentsMargins(6, 24, 6, 6);  // under the panel's header
    auto *range = new QHBoxLayout;
    upper->addLayout(range);
    Opta[0] = new QRadioButton(QStringLiteral("單月"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("期間"), GradPanel1);
    auto *modes = new QButtonGroup(this);
    modes->addButton(Opta[0]);
    modes->addButton(Opta[1]);
    // Box 0 picks the month for 單月 and shows no day, though its date still holds one. Boxes 1 and
    // 2 are the first and last day for 期間.
    for (size_t i = 0; i < DTPa.size(); ++i) {
        DTPa[i] = new QDateEdit(GradPanel1);
        DTPa[i]->setDisplayFormat(i == 0 ? QStringLiteral("yyyy-MM") : QStringLiteral("yyyy-MM-dd"));
        DTPa[i]->setCalendarPopup(true);
    }
    // Label1 is shared by both panels: 0 to 3 caption the entry form, 4 stands between the
    // period's dates, 5 shows the total of the range and 6 the total of the day.
    Label1[4] = new QLabel(QStringLiteral("至"), GradPanel1);
    Label1[5] = new QLabel(QStringLiteral("總支出：0元"), GradPanel1);
    Label1[5]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    CbBut = new GlossButton(QStringLiteral("讀取記錄"), GradPanel1);
    CbBut->setMinimumSize(90, 30);
    for (QWidget *w : std::initializer_list<QWidget *>{Opta[0], DTPa[0], Opta[1], DTPa[1], Label1[4], DTPa[2]})
        range->addWidget(w);
    range->addStretch();
    range->addWidget(Label1[5]);
    range->addWidget(CbBut);
    HFGrid = new FlexGrid(GradPanel1);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    upper->addWidget(HFGrid, 1);

    GradPanel2 = new GradPanel(QString(), this);
    outer->addWidget(GradPanel2, 3);
    auto *lower = new QVBoxLayout(GradPanel2);
    lower->setContentsMargins(6, 28, 6, 6);  // under the panel's caption
    Cmdselday = new QPushButton(GradPanel2);
    auto *head = new QHBoxLayout;
    head->addStretch();
    head->addWidget(Cmdselday);
    lower->addLayout(head);
    auto *body = new QHBoxLayout;
    lower->addLayout(body, 1);
    LView = new QTreeWidget(GradPanel2);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    body->addWidget(LView, 3);

    auto *entry = new QGridLayout;
    body->addLayout(entry, 2);
    const char *captions[] = {"日期", "項目", "金額", "內容"};
    // Caption i goes in grid row i. The three line edits take rows 0 to 2 and the memo box row 3,
    // so a caption moved here must move with its input.
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), GradPanel2);
        entry->addWidget(Label1[size_t(i)], i, 0, Qt::AlignTop);
    }
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel2);
        entry->addWidget(Txt[i], int(i), 1);
    }
    // For display alone: neither AddExpense nor UpdateExpense passes this text on.
    Txt[0]->setReadOnly(true);
    Txt[0]->setStyleSheet(QStringLiteral("background: rgb(239, 244, 252)"));
    Txt[1]->setMaxLength(50);
    Txt[1]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    Txt[2]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    Txt[2]->setAlignment(Qt::AlignRight);
    Txt3 = new MemoBox(GradPanel2);
    entry->addWidget(Txt3, 3, 1);
    entry->setRowStretch(3, 1);
    auto *buttons = new QHBoxLayout;
    const char *buttonCaptions[] = {"新增", "儲存", "清空", "Esc 離開"};
    for (int i = 0; i < 4; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(buttonCaptions[i]), GradPanel2);
        CaBut[size_t(i)]->setMinimumSize(70, 30);
        buttons->addWidget(CaBut[size_t(i)]);
    }
    // 新增 adds and 儲存 changes the picked entry at once; Esc or 離開 gives the menu back.
    MaintenanceBar::Handlers h{[this] { AddExpense(); }, [this] { UpdateExpense(); }, {}, {}, {}, [] { return true; }};
    h.editState = false;
    h.modifyNeedsPick = false;  // the journal names the missing pick itself
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    // Three of the buttons act through the bar's handlers. 清空 has no part in the bar and is
    // connected directly below.
    Bar->setButton(MaintenanceBar::Add, CaBut[0]);
    Bar->setButton(MaintenanceBar::Modify, CaBut[1]);
    Bar->setButton(MaintenanceBar::Leave, CaBut[3]);
    connect(CaBut[2], &GlossButton::Click, this, [this] { CaBut_Click(2); });
    entry->addLayout(buttons, 4, 0, 1, 2);
    Label1[6] = new QLabel(QStringLiteral("單日支出：0元"), GradPanel2);
    Label1[6]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 0)"));
    entry->addWidget(Label1[6], 5, 0, 1, 2);

    connect(CbBut, &GlossButton::Click, this, &Frm_user_payout::ShowDailyTotals);
    connect(Cmdselday, &QPushButton::clicked, this, &Frm_user_payout::Cmdselday_Click);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // A day of the totals grid: on a mouse release, or on an arrow key with
    // the row current when the key goes down.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        // Waits until the release has been handled, so that the row read is the one the click left
        // current. Having this window as the timer's context drops the call if the window is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            // Row 0 is the header, so a day needs row 1 or later. Its text is in column 1, because
            // column 0 holds the line number.
            if (HFGrid->Row() >= 1)
                SelectDay(HFGrid->TextMatrix(HFGrid->Row(), 1));
        });
        return false;
    }, this);
    EventHook::on(HFGrid, QEvent::KeyPress, [this](QEvent *e) {
        // The codes 37 to 40 are left, up, right and down in the Windows key numbering.
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        if (code >= 37 && code <= 40 && HFGrid->Row() >= 1)
            SelectDay(HFGrid->TextMatrix(HFGrid->Row(), 1));
        return false;
    }, this);
    publicMod::setTabOrder({Opta[0], DTPa[0], Opta[1], DTPa[1], DTPa[2], Txt[1], Txt[2], Txt3});

    resize(twipsToPixels(11040, this), twipsToPixels(7710, this));
    publicMod::CenterForm(this, 0, -500);

    const QDate today = Clock::today();
    // The period starts as today alone, and the month box on the current month.
    for (QDateEdit *d : DTPa)
        d->setDate(today);
    // Must be set before the first ShowDailyTotals below, which reads 期間 to choose its range.
    Opta[0]->setChecked(true);
    SelectedDay = today;
    Cmdselday->setText(QStringLiteral("讀取本日：") + today.toString(QStringLiteral("MM-dd-yyyy")));
    LView->setColumnCount(6);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("員工"), QStringLiteral("日期"),
                            QStringLiteral("項目"), QStringLiteral("金額"), QStringLiteral("內容")});
    // Widths in twips, 1440 to the inch: at 96 dots an inch, 600 is 40 pixels.
    const int widths[] = {600, 800, 2200, 1600, 700, 3000};
    for (int i = 0; i < 6; ++i)
        LView->header()->resizeSection(i, twipsToPixels(widths[i], this));
    ClearEntry();
    ShowDayEntries();
    ShowDailyTotals();
}

// Makes the form stand for a new entry. Besides the texts it drops the pick, so whatever reloads
// the list calls this too; otherwise 儲存 would still aim at an entry picked earlier.
void Frm_user_payout::ClearEntry()
{
    Txt[0]->setText(Clock::now().toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")));
    Txt[1]->clear();
    Txt[2]->setText(QStringLiteral("0"));
    Txt3->setText(QString());
    // -1 means that no entry is picked. UpdateExpense passes it on as it is and shows the answer.
    PickedRowId = -1;
}

// Lists the entries of SelectedDay and renews the day's total and the panel caption. It leaves the
// form and PickedRowId alone.
void Frm_user_payout::ShowDayEntries()
{
    LView->clear();
    QString error;
    const auto entries = ShopExpenses::dayEntries(SelectedDay, &error);
    // After the message the method goes on with an empty list, so a failed read doesn't leave
    // another day's lines under the new caption.
    if (!entries)
        Msg::show(QStringLiteral("支出記錄無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
    const QList<ShopExpenses::Entry> list = entries.value_or(QList<ShopExpenses::Entry>{});
    int n = 0;
    for (const ShopExpenses::Entry &e : list) {
        // LView_ItemClick copies columns 2 to 5 back into the form, so their order here and the
        // reading there must match. An entry without an amount shows an empty cell, not 0.
        auto *line = new QTreeWidgetItem(LView, {QString::number(++n), e.staff, shownMoment(e.at), e.item,
                                                 e.amount ? e.amount->text() : QString(), e.notes});
        line->setData(0, kPayoutRowIdRole, e.rowId);
        line->setForeground(3, QColor(2, 45, 123));
        line->setForeground(4, QColor(192, 0, 0));
        line->setForeground(5, QColor(0, 128, 0));
    }
    // Added up from the entries just listed, so the label and the lines agree.
    Label1[6]->setText(QStringLiteral("單日支出：") + ShopExpenses::amountText(ShopExpenses::total(list))
                       + QStringLiteral("元"));
    GradPanel2->setCaption(QStringLiteral("單日支出記錄表 指標{") + SelectedDay.toString(Qt::ISODate)
                           + QStringLiteral("}"));
}

// A refused 金額 takes the focus, selected, for the amount to be typed again.
void Frm_user_payout::focusRefusedAmount(const PostingResult &r)
{
    // Other failures leave the focus where it is, since retyping the amount would not help.
    if (!r.refused() || r.reason != ShopExpenses::BadAmount)
        return;
    Txt[2]->setFocus();
    Txt[2]->selectAll();
}

// On a failure it returns before the form is emptied, so the typed texts can be corrected and sent
// again. SelectedDay is not changed, so the list stays on the day being viewed.
void Frm_user_payout::AddExpense()
{
    const PostingResult r = ShopExpenses::add(StaffSession.StaffName, Txt[1]->text(), Txt[2]->text(), Txt3->text());
    if (!r.done()) {
        showPayoutNotSaved(r, this);
        focusRefusedAmount(r);
        return;
    }
    ShowDayEntries();
    ClearEntry();
}

void Frm_user_payout::UpdateExpense()
{
    const PostingResult r =
        ShopExpenses::change(PickedRowId, StaffSession.StaffName, Txt[1]->text(), Txt[2]->text(), Txt3->text());
    if (!r.done()) {
        showPayoutNotSaved(r, this);
        focusRefusedAmount(r);
        // An entry that is gone can't be saved by trying again, so this case goes on to the
        // reload: its line leaves the list and the pick is dropped. Other failures keep the form
        // and the pick for another try.
        if (r.reason != ShopExpenses::Gone)
            return;
    }
    ShowDayEntries();
    ClearEntry();
}

// Runs when the window opens and on 讀取記錄. Adding or changing an entry reloads the day's list, not
// these totals.
void Frm_user_payout::ShowDailyTotals()
{
    ShopExpenses::Range range = ShopExpenses::monthRange(DTPa[0]->date());
    // The month is the starting choice and gives way to the two dates when 期間 is checked. They are
    // passed as they stand, without a test here that the first is not after the last.
    if (Opta[1]->isChecked())
        range = {DTPa[1]->date(), DTPa[2]->date()};
    QString error;
    const auto days = ShopExpenses::dailyTotals(range.first, range.last, &error);
    if (!days)
        Msg::show(QStringLiteral("支出記錄無法讀取:") + error, Msg::NoIcon, {}, Msg::Ok, this);
    // As with the day's entries, a failed read ends in an empty grid and the total of an empty
    // list.
    const QList<ShopExpenses::DayTotal> list = days.value_or(QList<ShopExpenses::DayTotal>{});
    QList<QVariantList> rows;
    // The day is written in ISO form, such as 2024-03-05, and SelectDay reads this very cell text
    // back as a date. A change of format here has to be one StoredDate::date can read.
    for (const ShopExpenses::DayTotal &d : list)
        rows.append({d.day.toString(Qt::ISODate), d.total.text()});
    HFGrid->setData({QStringLiteral("單日"), QStringLiteral("單日總支出")}, rows);
    // The data goes in from column 1; column 0 gets the line number, starting at 1 below the
    // header.
    for (int i = 1; i < HFGrid->Rows(); ++i)
        HFGrid->setTextMatrix(i, 0, QString::number(i));
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
    Label1[5]->setText(QStringLiteral("總支出：") + ShopExpenses::amountText(ShopExpenses::total(list))
                       + QStringLiteral("元"));
}

void Frm_user_payout::SelectDay(const QString &dayText)
{
    // A text that is no date, such as that of a blank row, changes nothing: the day, the list and
    // the form stay as they are.
    const QDate day = StoredDate::date(dayText);
    if (!day.isValid())
        return;
    SelectedDay = day;
    ShowDayEntries();
    ClearEntry();
}

void Frm_user_payout::Cmdselday_Click()
{
    // The day is asked for again at each click, so a window left open past midnight moves to the
    // new day.
    SelectedDay = Clock::today();
    ClearEntry();
    ShowDayEntries();
}

// Puts the picked entry into the form, after which 儲存 changes that entry. The texts come from the
// list as it was last read, not from a new query.
void Frm_user_payout::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    PickedRowId = item->data(0, kPayoutRowIdRole).toLongLong();
    Txt[0]->setText(item->text(2));
    Txt[1]->setText(item->text(3));
    Txt[2]->setText(item->text(4));
    Txt3->setText(item->text(5));
}

// 新增, 儲存 and 離開 go through the bar, so they take the same path as its own buttons. 清空 acts
// directly, and an index outside 0 to 3 does nothing.
void Frm_user_payout::CaBut_Click(int index)
{
    switch (index) {
    case 0: Bar->click(MaintenanceBar::Add); return;
    case 1: Bar->click(MaintenanceBar::Modify); return;
    case 2: ClearEntry(); return;
    case 3: Bar->click(MaintenanceBar::Leave); return;
    default: return;
    }
}
