/*
 * Shows a member's last returned books in a grid beside a list of recent return days, and swaps
 * the grid when another day is clicked. showMember fills both in one held read, while each
 * activation of the window asks for the days again in the background. The two read-only boxes hold
 * the current card and class, and the later reads and the totals take them from there. Esc, the
 * button and the title bar's close all end in GlossButton1_Click, where m_closing lets the work
 * run once.
 */
#include "counter/Frm_user_tellbk.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "db/StationLink.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_tellbk);

namespace {
// Each list entry carries its QDate under this role, so a click gets the day back without parsing
// the entry's text.
constexpr int kDayRole = Qt::UserRole + 1;
const QString kReading = QStringLiteral("還書記錄讀取");
}  // namespace

Frm_user_tellbk::Frm_user_tellbk()
    : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("上次歸還書籍記錄"));
    auto *h = new QHBoxLayout(this);
    HFGrid = new FlexGrid(this);
    h->addWidget(HFGrid, 1);
    GradPanel1 = new GradPanel(QStringLiteral("上次還書日期："), this);
    GradPanel1->setFixedWidth(twipsToPixels(2760, this));
    auto *v = new QVBoxLayout(GradPanel1);
    // With the header shown the top margin is its height plus 4, so a header of 24 gives 28 and
    // the first button starts below it.
    v->setContentsMargins(4, GradPanel1->HeaderVisible() ? GradPanel1->HeaderHeight() + 4 : 4, 4, 4);
    GlossButton1 = new GlossButton(QStringLiteral("  ESC 離開  "), GradPanel1);
    GlossButton1->setMinimumSize(twipsToPixels(1365, this), twipsToPixels(510, this));
    v->addWidget(GlossButton1, 0, Qt::AlignRight);
    Labme[0] = new QLabel(QStringLiteral("書數計：0 本"), GradPanel1);
    Labme[1] = new QLabel(QStringLiteral("租金計：0 元"), GradPanel1);
    Labme[2] = new QLabel(QStringLiteral("扣金計：0 元"), GradPanel1);
    for (int i = 0; i < 3; ++i)
        v->addWidget(Labme[size_t(i)]);
    Labme[3] = new QLabel(QStringLiteral("卡號"), GradPanel1);
    Labme[5] = new QLabel(QStringLiteral("類別"), GradPanel1);
    for (int i = 0; i < 2; ++i) {
        auto *row = new QHBoxLayout;
        Txtvip[size_t(i)] = new QLineEdit(GradPanel1);
        Txtvip[size_t(i)]->setReadOnly(true);
        row->addWidget(Labme[i == 0 ? 3 : 5]);
        row->addWidget(Txtvip[size_t(i)], 1);
        v->addLayout(row);
    }
    Labme[4] = new QLabel(QStringLiteral("最近30次還書日期記錄"), GradPanel1);
    v->addWidget(Labme[4]);
    List1 = new QListWidget(GradPanel1);
    v->addWidget(List1, 1);
    h->addWidget(GradPanel1);

    connect(GlossButton1, &GlossButton::Click, this, &Frm_user_tellbk::GlossButton1_Click);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        GlossButton1_Click();
        return true;
    });
    publicMod::setTabOrder({List1, HFGrid});
    resize(twipsToPixels(14895, this), twipsToPixels(6255, this));
    publicMod::CenterForm(this, 0, -500);
}

// The boxes must be filled before showBooks runs, as it takes the class for the total labels from
// Txtvip[1].
void Frm_user_tellbk::showMember(const QString &card, const QString &memberClass, const QDate &lastDay)
{
    Txtvip[0]->setText(card);
    Txtvip[1]->setText(memberClass);
    // An invalid date leaves the caption without a day, but the reads below still run with it.
    GradPanel1->setCaption(QStringLiteral("上次還書日期：") + (lastDay.isValid() ? lastDay.toString(QStringLiteral("yyyy-MM-dd")) : QString()));
    // The day's books and the return days in one read off the screen's
    // thread (the note is not up yet: the box counts over the window that
    // opens it); the widgets are written after.
    MemberSignIn::ReturnedBooks books;
    MemberSignIn::ReturnDays days;
    // The lambda writes into the two locals by reference, so the read must be finished when this
    // call returns. It touches no widget.
    PostingWait::readHeld(this, kReading, [&] {
        books = MemberSignIn::lastReturnBooks(card, lastDay);
        days = MemberSignIn::lastReturnDays(card);
    });
    // The days go first because showBooks may stop at an error box; the list is already filled by
    // then.
    showDays(days);
    showBooks(books);
}

void Frm_user_tellbk::showBooks(const MemberSignIn::ReturnedBooks &books)
{
    HFGrid->setData(books.headers, books.rows);
    // Starts at 1 to leave the header row alone; column 0 gets the row number.
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::MidnightAsDay, .measureShown = true});
    const MemberSignIn::LastReturnLabels labels =
        MemberSignIn::lastReturnLabels(Txtvip[1]->text(), books.rows.size(), books.rent, books.fees);
    Labme[0]->setText(labels.books);
    Labme[1]->setText(labels.rent);
    Labme[2]->setText(labels.fees);
    // During the hand-over the window may still be hidden, and then the box gets no parent instead
    // of an invisible one.
    if (!books.ok)
        Msg::show(QStringLiteral("無法讀取還書記錄:\n") + books.error, Msg::Critical, windowTitle(), Msg::Ok,
                  isVisible() ? this : nullptr);
}

void Frm_user_tellbk::showDays(const MemberSignIn::ReturnDays &days)
{
    if (days.days.isEmpty())
        return;  // nothing read (or nothing to read): the list keeps what it held
    List1->clear();
    for (const MemberSignIn::ReturnDay &d : days.days) {
        auto *item = new QListWidgetItem(MemberSignIn::returnDayEntry(d), List1);
        // Must be set on every entry, since List1_Click reads the day from here.
        item->setData(kDayRole, d.day);
    }
}

void Frm_user_tellbk::ListReturnDays()
{
    // Asked of the station link's worker: the window keeps painting while the
    // server answers, and the list is written when the answer is back.
    const QString card = Txtvip[0]->text();
    if (card.isEmpty())
        return;
    QPointer<Frm_user_tellbk> self(this);
    // Two steps: this lambda does the database read with its own copy of the card, and the one it
    // returns writes the list.
    StationLink::ask(this, QStringLiteral("Frm_user_tellbk.days"), [self, card]() -> StationLink::Answer {
        const MemberSignIn::ReturnDays days = MemberSignIn::lastReturnDays(card);
        return [self, card, days] {
            // Drops a late answer when the window is gone or shows someone else: days asked for
            // card 100 are not listed once the box holds 200.
            if (self && self->Txtvip[0]->text() == card)
                self->showDays(days);
        };
    });
}

void Frm_user_tellbk::List1_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    // Card and day are copied out first, so the read itself needs nothing from the widgets.
    const QString card = Txtvip[0]->text();
    const QDate day = item->data(kDayRole).toDate();
    MemberSignIn::ReturnedBooks books;
    PostingWait::runHeld(this, kReading, [&] { books = MemberSignIn::lastReturnBooks(card, day); });
    showBooks(books);
}

bool Frm_user_tellbk::event(QEvent *e)
{
    // Also runs when the window becomes active again later, for instance after a message box. The
    // event still goes on to the base class.
    if (e->type() == QEvent::WindowActivate)
        ListReturnDays();
    return ShopWindow::event(e);
}

void Frm_user_tellbk::GlossButton1_Click()
{
    if (m_closing)
        return;
    // Set before anything below can close the window, because closeEvent turns a close away while
    // this is false.
    m_closing = true;
    hide();
    // The counter and the menu come back unless the member's pass-code prompt
    // is still open: it gives them back when it closes.
    if (!WindowRegistry::isLoaded(QStringLiteral("Frm_user_pw"))) {
        CounterLink::resumeFeeder();
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
        return;
    }
    QPointer<Frm_user_tellbk> self(this);
    // Put off to the next turn of the event loop, as this may be running inside the window's own
    // click, key or close handler.
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}

// The first close request is refused and sent through GlossButton1_Click; a close that comes after
// m_closing is set passes to the base class.
void Frm_user_tellbk::closeEvent(QCloseEvent *event)
{
    if (!m_closing) {
        event->ignore();
        GlossButton1_Click();
        return;
    }
    ShopWindow::closeEvent(event);
}
