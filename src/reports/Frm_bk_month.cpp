/*
 * Shows one month of notes in a list, with a panel below it for writing a new note or viewing the
 * one clicked. LoadMonth reads the month and fills both the tree and m_rows, and a click finds its
 * note again by the row's position in the two. That click sets Picked, which a delete needs, and
 * EntryDay, the day a new note is filed under. After an add that succeeds and after any confirmed
 * delete, the month is read again and the entry fields are cleared.
 */
#include "reports/Frm_bk_month.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/MemoBox.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_month);

namespace {

// Column numbers of LView, in the order of its header labels. Colour is hidden and comes last, so
// the width table in the constructor stops after the seven visible columns.
enum MonthColumn { Number, Day, Weekday, Position, Symbol, Content, Staff, Colour };

// Splits a stored colour number into its parts through ShopCalendar, so that the swatches and the
// notes in the list are painted by the same rule.
QColor calendarColour(qint64 value)
{
    return QColor(ShopCalendar::red(value), ShopCalendar::green(value), ShopCalendar::blue(value));
}

}  // namespace

Frm_bk_month::Frm_bk_month() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("行事曆"));
    auto *outer = new QVBoxLayout(scrollingContent());
    Labday = FormRGBMod::transparentLabel(QStringLiteral("計算本月天數"), this, QColor(0, 0, 255));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(Labday->font().pointSize());
    Labday->setFont(tahoma);
    outer->addWidget(Labday);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setUniformRowHeights(true);
    LView->setStyleSheet(QStringLiteral("QTreeWidget { background: rgb(239, 244, 252); }"));
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("日期"), QStringLiteral("星期"),
                            QStringLiteral("則數"), QStringLiteral("符號"), QStringLiteral("內容"),
                            QStringLiteral("填寫人"), QStringLiteral("顏色")});
    const int widths[] = {700, 1400, 700, 800, 700, 6000, 900};
    for (int i = 0; i < 7; ++i)
        LView->setColumnWidth(i, twipsToPixels(widths[i], this));
    LView->setColumnHidden(Colour, true);
    LView->setMinimumHeight(260);
    outer->addWidget(LView, 1);

    // A caption's position is the Index in CaBut_Click.
    const char *captions[] = {"Esc 離開 ", "新增", "清空", "確定月份", "刪除"};
    for (int i = 0; i < 5; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CaBut[size_t(i)]->setMinimumSize(84, 30);
        // 1 and 4 are left out because they are handed to Bar below, which runs AddEntry and
        // DeleteEntry through its handlers. CaBut_Click sends both indexes to Bar as well, so the
        // check for a picked note is not bypassed.
        if (i != 1 && i != 4)
            connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    // 新增 writes at once; 刪除 wants a note picked ("請先指定(選取)要刪除的資料項!!").
    MaintenanceBar::Handlers h;
    h.add = [this] { AddEntry(); };
    h.remove = [this] { DeleteEntry(); };
    h.picked = [this] { return Picked.has_value(); };
    h.editState = false;
    // Esc is taken by the KeyPreview handler further down, which closes the window through
    // CaBut_Click(0).
    h.escapeLeaves = false;
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    Bar->setButton(MaintenanceBar::Add, CaBut[1]);
    Bar->setButton(MaintenanceBar::Delete, CaBut[4]);

    auto *bottom = new QHBoxLayout;
    GradPanel1 = new GradPanel(QStringLiteral("當日【行事曆】內容"), this);
    GradPanel1->setTheme(10);
    auto *panel = new QGridLayout(GradPanel1);
    // The top margin leaves room for the panel's header, so the first row of fields starts below
    // it.
    panel->setContentsMargins(8, GradPanel1->HeaderHeight() + 6, 8, 8);
    panel->addWidget(FormRGBMod::transparentLabel(QStringLiteral("標示符號"), GradPanel1), 0, 0);
    Txt[0] = new QLineEdit(GradPanel1);
    panel->addWidget(Txt[0], 0, 1);
    auto *symbols = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        Opt[size_t(i)] = new QRadioButton(ShopCalendar::symbols().at(i), GradPanel1);
        symbols->addWidget(Opt[size_t(i)]);
        // clicked comes only from the user. Opt_Click writes the symbol into Txt[0], and that
        // text, not the radio button, is what AddEntry saves.
        connect(Opt[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opt_Click(i); });
    }
    symbols->addStretch();
    panel->addLayout(symbols, 0, 2);
    auto *month = new QHBoxLayout;
    month->addWidget(FormRGBMod::transparentLabel(QStringLiteral("【切換月份】"), GradPanel1, QColor(192, 0, 0)));
    DTPa = new QDateEdit(Clock::today(), GradPanel1);
    DTPa->setDisplayFormat(QStringLiteral("yyyy/MM"));
    DTPa->setCalendarPopup(true);
    month->addWidget(DTPa);
    month->addWidget(CaBut[3]);
    panel->addLayout(month, 0, 3, 1, 2);

    panel->addWidget(FormRGBMod::transparentLabel(QStringLiteral("標示顏色"), GradPanel1), 1, 0);
    Txt[1] = new QLineEdit(QStringLiteral("0"), GradPanel1);
    panel->addWidget(Txt[1], 1, 1);
    auto *swatches = new QHBoxLayout;
    for (int i = 0; i < 6; ++i) {
        const ShopCalendar::Swatch &s = ShopCalendar::swatches().at(i);
        auto *swatch = new QLabel(GradPanel1);
        swatch->setFixedSize(twipsToPixels(645, this), twipsToPixels(330, this));
        swatch->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(calendarColour(s.value).name()));
        swatch->setToolTip(s.tooltip);
        swatch->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the release of the mouse button over the swatch stands
        // in for one.
        EventHook::on(swatch, QEvent::MouseButtonRelease, [this, i](QEvent *) {
            selcolPic_Click(i);
            return true;
        }, this);
        selcolPic[size_t(i)] = swatch;
        swatches->addWidget(swatch);
    }
    swatches->addStretch();
    panel->addLayout(swatches, 1, 2);
    panel->addWidget(FormRGBMod::transparentLabel(QStringLiteral("行事日期"), GradPanel1, QColor(0, 0, 192)), 1, 3, Qt::AlignRight);
    Txt[3] = new QLineEdit(GradPanel1);
    // The date follows EntryDay and is changed by clicking a day in the list. AddEntry reads
    // EntryDay, not this text.
    Txt[3]->setReadOnly(true);
    Txt[3]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192);"));
    panel->addWidget(Txt[3], 1, 4);

    panel->addWidget(FormRGBMod::transparentLabel(QStringLiteral("交辦內容"), GradPanel1), 2, 0, Qt::AlignTop);
    // Memo takes the place of Txt[2], which stays null. A loop over Txt has to skip that index.
    Memo = new MemoBox(GradPanel1);
    Memo->setMinimumHeight(90);
    panel->addWidget(Memo, 2, 1, 1, 4);
    panel->setColumnStretch(2, 1);
    bottom->addWidget(GradPanel1, 1);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(CaBut[0]);
    buttons->addStretch();
    buttons->addWidget(CaBut[1]);
    buttons->addWidget(CaBut[4]);
    buttons->addWidget(CaBut[2]);
    bottom->addLayout(buttons);
    outer->addLayout(bottom);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 27) {
            CaBut_Click(0);
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({LView, Txt[0], Opt[0], Opt[1], Opt[2], Opt[3], Opt[4], DTPa, CaBut[3], Txt[1], Txt[3],
                            Memo, CaBut[1], CaBut[4], CaBut[2], CaBut[0]});

    // Must come before LoadMonth, which passes EntryDay to the load and shows it in Txt[3].
    EntryDay = Clock::today();
    resizeWithinScreen(QSize(860, 640));
    publicMod::CenterForm(this, 0, -500);
    // Last, because it writes to the list, the label and the date field built above.
    LoadMonth();
}

void Frm_bk_month::CaBut_Click(int Index)
{
    switch (Index) {
    case 0: closeWindow(); break;
    case 1: Bar->click(MaintenanceBar::Add); break;
    case 2: ClearEntry(); break;
    case 3: LoadMonth(); break;
    case 4: Bar->click(MaintenanceBar::Delete); break;
    default: break;
    }
}

// Reads the month chosen in DTPa and rebuilds the list from it. EntryDay is passed along and shown
// but not changed, so switching the month alone does not move the day a new note goes to.
void Frm_bk_month::LoadMonth()
{
    // Read off the screen's thread: the window paints while the network holds it.
    ShopCalendar::Month m;
    // Copied here so that the read, which runs on another thread, touches neither the date widget
    // nor the window's members.
    const QDate shown = DTPa->date(), entry = EntryDay, today = Clock::today();
    PostingWait::readHeld(this, QStringLiteral("行事曆讀取"), [&] { m = ShopCalendar::load(shown, entry, today); });
    FirstDay = m.first;
    LastDay = m.last;
    // Kept in the order of the tree's rows, because LView_ItemClick uses the tree index directly
    // in this list. Sorting or filtering one without the other would pick the wrong note.
    m_rows = m.rows;
    LView->clear();
    QList<QTreeWidgetItem *> items;
    for (const ShopCalendar::Row &r : m.rows) {
        auto *item = new QTreeWidgetItem;
        item->setText(Number, r.number);
        // A row without a valid day leaves the date and weekday cells blank.
        if (r.day.isValid()) {
            item->setText(Day, r.day.toString(Qt::ISODate));
            item->setText(Weekday, r.weekday);
            // Qt counts weekdays from Monday as 1, so 6 is Saturday, in green, and 7 is Sunday, in
            // red.
            if (r.day.dayOfWeek() == 6)
                item->setForeground(Weekday, QColor(0, 128, 0));
            else if (r.day.dayOfWeek() == 7)
                item->setForeground(Weekday, QColor(255, 0, 0));
        }
        item->setText(Position, QString::number(r.position));
        // A day without a note still has its row, with these cells left empty.
        if (r.note) {
            item->setText(Symbol, r.note->symbol);
            item->setText(Content, r.note->content);
            item->setText(Staff, r.note->staff);
            item->setText(Colour, QString::number(r.note->colour));
            if (r.note->hasColour)
                item->setForeground(Content, calendarColour(r.note->colour));
        }
        items << item;
    }
    // Added in one call, after which the tree owns the items.
    LView->addTopLevelItems(items);
    Labday->setText(m.label);
    Txt[3]->setText(EntryDay.toString(Qt::ISODate));
    // Comes after the list is rebuilt, so the message stands over the outcome of this read and not
    // over the month shown before.
    if (!m.result)
        Msg::show(QStringLiteral("行事曆無法讀取:") + m.result.message, Msg::Warning);
}

// Colour goes back to "0", the value the field starts with. Dropping Picked makes Bar find nothing
// to delete. EntryDay stays, so several notes can be written for one day in a row.
void Frm_bk_month::ClearEntry()
{
    Txt[0]->clear();
    Txt[1]->setText(QStringLiteral("0"));
    Memo->setText({});
    Picked.reset();
}

// Files the note under EntryDay with the current time and the signed-in staff name. If it is not
// accepted, the method returns early and the typed text stays for another try. Only a failure
// carries the warning icon; other refusals are shown plain.
void Frm_bk_month::AddEntry()
{
    const PostingResult r = ShopCalendar::add(StaffSession.StaffName, EntryDay, Clock::now(), Txt[0]->text(),
                                              Txt[1]->text(), Memo->text());
    if (!r) {
        Msg::show(r.message, r.failed() ? Msg::Warning : Msg::NoIcon);
        return;
    }
    LoadMonth();
    ClearEntry();
}

void Frm_bk_month::DeleteEntry()
{
    // Bar has already asked for a picked note, but the question below dereferences Picked, so it
    // is checked again here.
    if (!Picked)
        return;
    if (!Msg::ask(ShopCalendar::deleteQuestion(*Picked), QStringLiteral("刪除行事曆"), this))
        return;
    const PostingResult r = ShopCalendar::remove(Picked);
    if (!r)
        Msg::show(r.message, r.failed() ? Msg::Warning : Msg::NoIcon);
    // Reached after an unsuccessful delete too, so the list shows what is stored now and the user
    // has to pick again.
    LoadMonth();
    ClearEntry();
}

// Loads the clicked row into the entry fields. A null item becomes -1 and is dropped with any
// other index outside m_rows. A day without a note empties the fields and Picked, which leaves the
// day ready for a new one.
void Frm_bk_month::LView_ItemClick(QTreeWidgetItem *item)
{
    const int row = item ? LView->indexOfTopLevelItem(item) : -1;
    if (row < 0 || row >= m_rows.size())
        return;
    const ShopCalendar::Row &r = m_rows.at(row);
    Picked = r.note;
    Txt[0]->setText(r.note ? r.note->symbol : QString());
    Txt[1]->setText(r.note ? QString::number(r.note->colour) : QString());
    Memo->setText(r.note ? r.note->content : QString());
    // A row without a date keeps the EntryDay set before.
    if (!r.day.isValid())
        return;
    EntryDay = r.day;
    Txt[3]->setText(EntryDay.toString(Qt::ISODate));
}

// value() gives an empty string for an index outside the list, where at() would not allow one.
void Frm_bk_month::Opt_Click(int Index)
{
    Txt[0]->setText(ShopCalendar::symbols().value(Index));
}

void Frm_bk_month::selcolPic_Click(int Index)
{
    // The first value() is the list's look-up by index, the second the swatch's colour number. It
    // is written as decimal text, the same form LView_ItemClick uses for a stored note.
    Txt[1]->setText(QString::number(ShopCalendar::swatches().value(Index).value));
}
