/*
 * Lists the rental lines of one member and writes two picked dates to the ticked ones. The card
 * arrives through setBoxText, which loads the list; a row keeps the table and row id of its record
 * as item data, and the save collects these from the ticked rows. After a save, whether it worked
 * or not, the list is read again, so the screen shows what is stored. Button, Esc key and close
 * request all leave through closeWindow, which gives control back to the window that was waiting.
 */
#include "history/Frm_user_bkedit.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "history/ReportListUi.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

REGISTER_WINDOW(Frm_user_bkedit);

namespace {
// Same order as the headings and the cell texts in ListRentedBooksForEdit. Moving a name here
// without moving both would colour and read the wrong cells: Due is cell 7, BoxDue cell 8.
enum RentalLineColumn { No, Rented, NewOld, Title, Category, Volume, Shelf, Due, BoxDue, Code };
// Both roles sit on the No cell and together name the record behind a row, which is what the save
// needs.
constexpr int kTableRole = Qt::UserRole;
constexpr int kLineRowIdRole = Qt::UserRole + 1;
}  // namespace

// CustomizeWindowHint drops the default title bar buttons and only the title is asked back, so the
// way out is the Esc button or key.
Frm_user_bkedit::Frm_user_bkedit() : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("會員已租書籍調整還書日期 "));
    auto *v = new QVBoxLayout(this);
    LView = new QTreeWidget(this);
    v->addWidget(LView, 1);

    auto *bottom = new QHBoxLayout;
    auto *ticks = new QVBoxLayout;
    Cmda[0] = new QPushButton(QStringLiteral("全選"), this);
    Cmda[1] = new QPushButton(QStringLiteral("全否"), this);
    for (int i = 0; i < 2; ++i) {
        ticks->addWidget(Cmda[size_t(i)]);
        connect(Cmda[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmda_Click(i); });
    }
    ticks->addStretch();
    bottom->addLayout(ticks);

    Picture2 = new QFrame(this);
    Picture2->setFrameShape(QFrame::StyledPanel);
    auto *g = new QGridLayout(Picture2);
    Label1[0] = new QLabel(QStringLiteral("會員卡號"), Picture2);
    Txt = new QLineEdit(Picture2);
    Txt->setReadOnly(true);
    Txt->setStyleSheet(QStringLiteral("background: #c0ffff;"));
    Label1[1] = new QLabel(QStringLiteral("限還日期"), Picture2);
    Label1[2] = new QLabel(QStringLiteral("限還書箱"), Picture2);
    for (int i = 0; i < 2; ++i) {
        // Both pickers start on today. Ticking lines and saving without having clicked a dated row
        // therefore sends today for both dates.
        QDateEdit *date = DTPa[size_t(i)] = new QDateEdit(Clock::today(), Picture2);
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // A click selects the part under the pointer (year, month or day), so
        // the digits typed replace it: with the cursor between two digits the
        // box refused every digit and took only the arrow keys.
        if (auto *line = date->findChild<QLineEdit *>())
            EventHook::on(line, QEvent::MouseButtonRelease, [date](QEvent *) {
                date->setSelectedSection(date->currentSection());
                return false;
            }, this);
        // A dash typed after a part the box completed itself (a year of four
        // digits moves on to the month) is the one already passed: typed as
        // "2026-06-25", the dash skipped the month.
        auto typed = std::make_shared<std::pair<int, bool>>(-1, false);  // section before a digit, moved on
        // The pair is shared by the press and release hooks of one picker and outlives this loop
        // turn. Typing 2026: the last digit is pressed in section 0 and released in section 1, so
        // the flag goes up and the dash that follows is swallowed, once.
        EventHook::on(date, QEvent::KeyPress, [date, typed](QEvent *e) {
            const QString text = static_cast<QKeyEvent *>(e)->text();
            if (text == QLatin1String("-") || text == QLatin1String("/")) {
                const bool passed = typed->second;
                typed->second = false;
                return passed;
            }
            // Any other key, an arrow for instance, forgets the digit and lowers the flag, so a
            // dash after it reaches the box as usual.
            typed->first = text.size() == 1 && text.at(0).isDigit() ? date->currentSectionIndex() : -1;
            typed->second = false;
            return false;
        }, this);
        EventHook::on(date, QEvent::KeyRelease, [date, typed](QEvent *) {
            // Only the release of a digit is judged. Sections count 0, 1, 2 for year, month and
            // day; after the day the index cannot rise, so the flag stays down.
            if (typed->first >= 0)
                typed->second = date->currentSectionIndex() > typed->first;
            typed->first = -1;
            return false;
        }, this);
    }
    g->addWidget(Label1[0], 0, 0);
    g->addWidget(Txt, 0, 1);
    g->addWidget(Label1[1], 1, 0);
    g->addWidget(DTPa[0], 1, 1);
    g->addWidget(Label1[2], 2, 0);
    g->addWidget(DTPa[1], 2, 1);
    bottom->addWidget(Picture2);

    auto *right = new QGridLayout;
    Label1[3] = new QLabel(QStringLiteral("書名："), this);
    Label1[4] = new QLabel(QStringLiteral("集數："), this);
    CBut[0] = new GlossButton(QStringLiteral("勾選變更日期"), this);
    CBut[1] = new GlossButton(QStringLiteral(" Esc 離開"), this);
    for (int i = 0; i < 2; ++i) {
        CBut[size_t(i)]->setMinimumSize(130, 36);
        connect(CBut[size_t(i)], &GlossButton::Click, this, [this, i] { CBut_Click(i); });
    }
    right->addWidget(Label1[3], 0, 0, 1, 3);
    right->addWidget(Label1[4], 1, 0, 1, 3);
    right->setRowStretch(2, 1);
    right->addWidget(CBut[0], 3, 0);
    right->setColumnStretch(1, 1);
    right->addWidget(CBut[1], 3, 2);
    bottom->addLayout(right, 1);
    v->addLayout(bottom);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        CBut_Click(1);
        return true;
    });
    publicMod::setTabOrder({LView, Cmda[0], Cmda[1], Txt, DTPa[0], DTPa[1], CBut[0], CBut[1]});
    resize(780, 460);
    publicMod::CenterForm(this, 0, -500);
    // No card is known yet, so this first call only sets up the headings.
    ListRentedBooksForEdit();
}

// Box 0 is the card; other indexes are ignored. Each new card reloads the list.
void Frm_user_bkedit::setBoxText(int index, const QString &text)
{
    if (index != 0)
        return;
    m_card = text;
    Txt->setText(text);
    ListRentedBooksForEdit();
}

void Frm_user_bkedit::ListRentedBooksForEdit()
{
    ReportList::setColumns(LView, {{QStringLiteral("編號"), 600},
                                   {QStringLiteral("租書日期"), 1300},
                                   {QStringLiteral("新舊"), 600},
                                   {QStringLiteral("書名"), 2600},
                                   {QStringLiteral("類別"), 1000},
                                   {QStringLiteral("集數"), 600},
                                   {QStringLiteral("櫃位"), 1600},
                                   {QStringLiteral("限還日期"), 1300},
                                   {QStringLiteral("限還書箱"), 1300},
                                   {QStringLiteral("書碼"), 1500}});
    if (m_card.isEmpty())
        return;
    const DueDateEdit::List list = DueDateEdit::load(m_card);
    // Taken once, so that the lines of one listing are judged against the same day.
    const QDate today = Clock::today();
    int n = 0;
    for (const DueDateEdit::Line &l : list.lines) {
        QMap<int, QColor> red;
        if (l.newBook)
            red[NewOld] = Qt::red;
        if (l.dueLate(today))
            red[Due] = Qt::red;
        if (l.boxDueLate(today))
            red[BoxDue] = Qt::red;
        QTreeWidgetItem *item = ReportList::addLine(
            LView,
            {QString::number(++n), l.rented, l.newBook ? QStringLiteral("新") : QStringLiteral("舊"), l.title, l.category,
             l.volume, l.shelf, l.dueText, l.boxDueText, l.code},
            red);
        // Setting a state is what gives the row its check box. A reload brings the rows back
        // unticked.
        item->setCheckState(No, Qt::Unchecked);
        item->setData(No, kTableRole, l.table);
        item->setData(No, kLineRowIdRole, l.rowId);
    }
    ReportList::widenToContents(LView);
    // Told after the lines are filled in, since a load returns its lines and its error side by
    // side.
    if (!list.error.isEmpty())
        Msg::show(QStringLiteral("無法讀取租書記錄:\n") + list.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// The dates are read back from the cell texts, so those must stay in ISO form, as 2026-06-25, to
// reach the pickers. Clicking a check box counts as a click on the row too: after ticking several
// rows the pickers hold the dates of the last dated one, so the new dates are picked after the
// ticking.
void Frm_user_bkedit::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Label1[3]->setText(QStringLiteral("書名：") + item->text(Title));
    Label1[4]->setText(QStringLiteral("集數：") + item->text(Volume));
    // A line without a date leaves its picker as it is.
    const QDate due = QDate::fromString(item->text(Due), Qt::ISODate);
    const QDate box = QDate::fromString(item->text(BoxDue), Qt::ISODate);
    if (due.isValid())
        DTPa[0]->setDate(due);
    if (box.isValid())
        DTPa[1]->setDate(box);
}

// Index 0 ticks every row, another index unticks them. This sends no item click, so labels and
// pickers stay as they are.
void Frm_user_bkedit::Cmda_Click(int Index)
{
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setCheckState(No, Index == 0 ? Qt::Checked : Qt::Unchecked);
}

void Frm_user_bkedit::CBut_Click(int Index)
{
    if (Index == 1) {
        closeWindow();
        return;
    }
    if (Index != 0)
        return;
    QList<DueDateEdit::Ref> ticked;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView->topLevelItem(i);
        if (item->checkState(No) == Qt::Checked)
            ticked << DueDateEdit::Ref{item->data(No, kTableRole).toString(), item->data(No, kLineRowIdRole).toLongLong()};
    }
    // Both dates go to all ticked lines alike. An empty selection is handed over as well; the
    // answer is left to the save.
    const PostingResult r = DueDateEdit::save(m_card, ticked, DTPa[0]->date(), DTPa[1]->date());
    if (!r)
        Msg::show(QStringLiteral("還書日期未變更:\n") + r.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
    // The reload replaces the rows, so the title and volume of the row last clicked are taken off
    // too.
    Label1[3]->setText(QStringLiteral("書名："));
    Label1[4]->setText(QStringLiteral("集數："));
    ListRentedBooksForEdit();
}

// Opened from the day member desk (front window 9) the counter and the menu
// wait for it; from the member editor, the editor does.
void Frm_user_bkedit::closeWindow()
{
    // Stops a second way out while the first is under way, and tells closeEvent that the close may
    // now go through.
    if (m_closing)
        return;
    m_closing = true;
    if (MainWindowLink::front() == 9) {
        MainWindowLink::setFront(0);
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    }
    // Enabled before this window hides, so that the editor can take the activation.
    if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
        members->setEnabled(true);
    hide();
    // The unload waits for the event loop because this may run inside a click or close event of
    // this very window, which must not go away under its own handler. The pointer turns null if
    // the window is gone by then.
    QPointer<Frm_user_bkedit> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

void Frm_user_bkedit::closeEvent(QCloseEvent *event)
{
    // A close request from outside is refused at first and turned into closeWindow, so the waiting
    // window is released; the close that follows finds m_closing set and passes.
    if (!m_closing) {
        event->ignore();
        closeWindow();
        return;
    }
    ShopWindow::closeEvent(event);
}
