// The counter's side panels: the shared book library page, the
// recommendation bar, the set-book panel with one book's history, and the
// booth page. The design places are in twips of the 1024 x 768 layout; they
// are turned into pixels here once, so the window keeps one coordinate system.

#include "counter/Frm_user_bk.h"

#include "booths/UserCHSMod.h"
#include "controls/UserCHS.h"
#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "controls/slidebar.h"
#include "core/BookCode.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/BookHistory.h"
#include "counter/BookLibrary.h"
#include "counter/CounterButtons.h"
#include "counter/Recommendations.h"
#include "library/Frm_user_upbks.h"
#include "db/QueryFacade.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

// A design measure in twips as pixels on this screen.
int libraryPixels(double twips, double scale = 1.0)
{
    // Fifteen twips make one pixel. The scale is applied before the single rounding: 2340 gives
    // 156, and 11535 at a scale of 1.25 gives 961.25, so 961.
    return qRound(twips / 15.0 * scale);
}

QDateEdit *todayPicker(QWidget *parent)
{
    // The day is read once, when the picker is built. For DTPicker1, loadSidePanels sets it again,
    // so a page built earlier still starts on the current day.
    auto *d = new QDateEdit(Clock::today(), parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// An ordinary window of its own: the counter and the menu stay usable.
QWidget *openBeside(const QString &name, const QString &caption, QWidget *parent)
{
    // A null answer means the registry has no window under this name. The user is told with the
    // button's caption, and the caller gets null and must cope with it.
    QWidget *w = WindowRegistry::window(name);
    if (!w) {
        publicMod::notAvailable(caption, parent);
        return nullptr;
    }
    // show() alone does not bring a window that is already open to the front, so it is raised and
    // activated as well.
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// The library grid: row numbers in the fixed column, dates as days, widths
// fitted to the screen.
void showLibraryRows(FlexGrid *grid, const QList<QStringList> &rows)
{
    // The grid takes variants, so each text row is copied into a variant list cell by cell, in the
    // same order as kFieldNames.
    QList<QVariantList> data;
    for (const QStringList &r : rows) {
        QVariantList v;
        for (const QString &t : r)
            v << t;
        data << v;
    }
    grid->setData(BookLibrary::kFieldNames, data);
    // Grid row 0 holds the headings, so the first record stands at row 1 and is numbered 1. The
    // numbers go in after setData, which supplies the rows they are written to.
    for (int i = 1; i <= int(rows.size()); ++i)
        grid->setTextMatrix(i, 0, QString::number(i));
    MSHFGIRDMod::fitColumns(grid, {.dates = MSHFGIRDMod::DateCells::EndingMidnightAsDay,
                                   .scaleToScreen = true,
                                   .plus = 100,
                                   .plusLastDay = -900,
                                   .plusLastDate = -900});
}

// Anything but a checked second button counts as Author, so there is a basis even when neither
// button is checked.
Recommendations::Basis basisOf(const Frm_user_bk &w)
{
    return w.Optpush[1]->isChecked() ? Recommendations::Basis::Series : Recommendations::Basis::Author;
}

// Replaces the whole list. The five texts follow the column order of SetupPushList, and
// LViewpush_ItemClick relies on the title being column 1. The tree owns the new items, and clear()
// deletes the former ones.
void showOffers(QTreeWidget *list, const QList<Recommendations::Offer> &offers)
{
    list->clear();
    for (const Recommendations::Offer &o : offers)
        list->addTopLevelItem(new QTreeWidgetItem(
            QStringList{QString::number(o.number), o.title, o.category, o.shelf, o.name}));
}

// The bar's places: the selection, the expanded and the shrunk bar.
struct BarPlace {
    // All four are in twips and unscaled; placeBar applies the screen's scale.
    int left, top, width, height;
};
// The selection place is 15 twips taller than the expanded one, which is one pixel at scale 1 (349
// against 348).
constexpr BarPlace kSelectPlace{135, 3390, 11535, 5235};
constexpr BarPlace kExpandPlace{135, 3390, 11535, 5220};
// The right edge is the same as that of the wide places: 10935 + 735 and 135 + 11535 both give
// 11670, so the bar shrinks towards the right. placeBar knows the shrunk bar by this width, so no
// other place may share it.
constexpr BarPlace kShrinkPlace{10935, 3390, 735, 810};

void placeBar(Frm_user_bk &w, const BarPlace &p)
{
    // A bar shrunk by its close box opens again at its place.
    w.slidebar1->restore();
    // Left and width follow the horizontal scale, top and height the vertical one. At scale 1 the
    // expanded bar lies at 9, 226 and measures 769 by 348 pixels.
    w.slidebar1->setGeometry(libraryPixels(p.left, w.State.ScaleX), libraryPixels(p.top, w.State.ScaleY), libraryPixels(p.width, w.State.ScaleX),
                             libraryPixels(p.height, w.State.ScaleY));
    // Shrunk, the bar keeps only its two size buttons.
    if (QWidget *body = w.slidebar1->findChild<QWidget *>(QStringLiteral("body")))
        body->setVisible(p.width != kShrinkPlace.width);
    // The bar is a child of the counter window and lies over its other widgets, so it has to be on
    // top to be seen and clicked.
    w.slidebar1->raise();
}

// Fills the bar for the member: names first, then the offer.
void recommend(Frm_user_bk &w, const QString &card, int perName, const BarPlace &place)
{
    using namespace Recommendations;
    // The title search box doubles as the progress line here. It is emptied at the end, so the
    // text does not remain as a search word.
    w.Txtpush->setText(QStringLiteral("系統篩選中,請稍後..."));
    placeBar(w, place);
    w.slidebar1->show();
    // Tag is "1" from here on; the places that hide the bar set it back to "0", so the two must be
    // changed together.
    w.slidebar1->setProperty("Tag", QStringLiteral("1"));
    w.List1->clear();
    w.LViewpush->clear();
    QCoreApplication::processEvents();  // paints the progress text before the queries
    // The radio buttons are read here, before the background run, because widgets may only be
    // touched on the screen's thread. Names and offers then also share one basis, whatever is
    // clicked meanwhile.
    const Basis basis = basisOf(w);
    w.Labpush->setText(caption(basis));
    const Grain grain = w.Optp[1]->isChecked() ? Grain::Volume : Grain::Title;
    // The names and the offers are read off the screen's thread, shown after.
    QStringList names;
    // The work below fills these two locals by reference, so memberRun must not return before the
    // work is finished.
    QList<Offer> found;
    w.memberRun([&] {
        // The names come first because the offers are looked up from them, with perName passed
        // along for each lookup.
        names = rankedNames(card, basis);
        found = offers(card, names, basis, grain, perName);
    });
    w.List1->addItems(names);
    showOffers(w.LViewpush, found);
    w.Txtpush->clear();
}
}  // namespace

// ---- page 3: the shared book library ----------------------------------------------

QWidget *Frm_user_bk::buildLibraryPage()
{
    // The page is made without a parent; whoever receives it has to place it in a widget that
    // takes ownership.
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);

    auto *top = new QHBoxLayout;
    Command1 = new GlossButton(QStringLiteral("顯示書數 | 最新日期"), page);
    Command1->setMinimumSize(150, 28);
    Command1->setMaximumHeight(32);
    Label7[0] = new QLabel(QStringLiteral("書庫總數：0本"), page);
    Label7[1] = new QLabel(QStringLiteral("最新日期："), page);
    top->addWidget(Command1);
    top->addWidget(Label7[0]);
    top->addWidget(Label7[1]);

    auto *day = new QGroupBox(QStringLiteral("單日查尋"), page);
    auto *d = new QHBoxLayout(day);
    DTPicker1 = todayPicker(day);
    Command2 = new GlossButton(QStringLiteral("確定"), day);
    Command2->setMinimumSize(60, 26);
    d->addWidget(DTPicker1);
    d->addWidget(Command2);
    top->addWidget(day);

    auto *one = new QGroupBox(page);
    auto *o = new QHBoxLayout(one);
    Label7[2] = new QLabel(QStringLiteral("單本查尋"), one);
    Option1 = new QRadioButton(QStringLiteral("國際書碼"), one);
    Option1->setChecked(true);
    Text2 = new QLineEdit(one);  // a scan taken whole: a wider code is refused, never cut
    publicMod::MakeCodeBox(Text2);
    o->addWidget(Label7[2]);
    o->addWidget(Option1);
    o->addWidget(Text2);
    top->addWidget(one);
    // 下載總書庫 (CdownbkBut) and 分享店內書庫 (CupbkBut): the library download
    // and upload, ordinary windows beside the counter.
    auto *CdownbkBut = new GlossButton(QStringLiteral("下載總書庫"), page);
    // The two buttons are locals, not members of the window, so the object name is the way to find
    // them later.
    CdownbkBut->setObjectName(QStringLiteral("CdownbkBut"));
    auto *CupbkBut = new GlossButton(QStringLiteral("分享店內書庫"), page);
    CupbkBut->setObjectName(QStringLiteral("CupbkBut"));
    for (GlossButton *b : {CdownbkBut, CupbkBut}) {
        b->setMinimumSize(100, 28);
        b->setMaximumHeight(32);
        top->addWidget(b);
    }
    // The caption is read at the click and names the window in the message shown when it cannot be
    // opened.
    connect(CdownbkBut, &GlossButton::Click, this, [this, CdownbkBut] {
        openBeside(QStringLiteral("Frm_bk_down"), CdownbkBut->Caption(), this);
    });
    // openBeside can return null, and the cast then gives null too, so the shop name is set only
    // on a window that did open. It is set at each click, so a window already open gets the
    // current name.
    connect(CupbkBut, &GlossButton::Click, this, [this, CupbkBut] {
        if (auto *w = qobject_cast<Frm_user_upbks *>(
                openBeside(QStringLiteral("Frm_user_upbks"), CupbkBut->Caption(), this)))
            w->setShopName(ShopSettings.ShopName.trimmed());
    });
    top->addStretch(1);
    v->addLayout(top);

    DHFGrid = new FlexGrid(page);
    // Setting the field names with no rows gives the grid its headings before the first search.
    DHFGrid->setData(BookLibrary::kFieldNames, {});
    DHFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DHFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->addWidget(DHFGrid, 1);

    Label7[13] = new QLabel(QStringLiteral(">>書籍基本資料<<"), page);
    v->addWidget(Label7[13]);
    auto *boxes = new QGridLayout;
    // Nine fields, each with its caption above its box. Label7[4] to Label7[12] are the captions
    // of TxtP[0] to TxtP[8], so kFieldNames must hold at least nine names.
    for (int i = 0; i < 9; ++i) {
        Label7[size_t(4 + i)] = new QLabel(BookLibrary::kFieldNames.at(i), page);
        TxtP[size_t(i)] = new QLineEdit(page);
        TxtP[size_t(i)]->setReadOnly(true);
        boxes->addWidget(Label7[size_t(4 + i)], 0, i);
        boxes->addWidget(TxtP[size_t(i)], 1, i);
    }
    // The fourth field gets three of the eleven shares of the width, the other eight one share
    // each.
    for (int i = 0; i < 9; ++i)
        boxes->setColumnStretch(i, i == 3 ? 3 : 1);
    v->addLayout(boxes);

    connect(Command1, &GlossButton::Click, this, &Frm_user_bk::Command1_Click);
    connect(Command2, &GlossButton::Click, this, &Frm_user_bk::Command2_Click);
    EventHook::on(Text2, QEvent::KeyPress, [this](QEvent *e) {
        // Only key code 13 starts the search. For other keys the hook returns false, so that they
        // still reach the box as typing.
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        if (code != 13)
            return false;
        Text2_KeyDown(13);
        return true;
    }, this);
    // The boxes follow the row the arrow moved to, or the row clicked.
    EventHook::on(DHFGrid, QEvent::KeyRelease, [this](QEvent *e) {
        // The release is used, not the press: by then the grid has moved its current row, and
        // DHFGrid_RowPicked reads the new one.
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Left || k == Qt::Key_Up || k == Qt::Key_Right || k == Qt::Key_Down)
            DHFGrid_RowPicked();
        return false;
    }, this);
    // Mouse events of an item view arrive at its viewport, so a hook on the grid itself would not
    // see the click.
    EventHook::on(DHFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        DHFGrid_RowPicked();
        return false;
    }, this);
    return page;
}

void Frm_user_bk::Command1_Click()
{
    // Unreachable leaves both labels as they were. Failed still writes the figures that came back
    // and then shows the message as critical.
    const BookLibrary::Summary s = BookLibrary::summary(BookLibrary::stationLogin());
    if (s.status == BookLibrary::Status::Unreachable) {
        Msg::show(s.message);
        return;
    }
    Label7[0]->setText(QStringLiteral("書庫總數：") + QString::number(s.count) + QStringLiteral("本"));
    Label7[1]->setText(QStringLiteral("最新日期：") + s.newest);
    if (s.status == BookLibrary::Status::Failed)
        Msg::show(s.message, Msg::Critical);
}

void Frm_user_bk::Command2_Click()
{
    // The message decides, not the status: an empty one means there are rows to show. The status
    // only chooses the icon.
    const BookLibrary::Records r = BookLibrary::byDay(BookLibrary::stationLogin(), DTPicker1->date());
    if (!r.message.isEmpty()) {
        // Unreachable, failed or nothing that day: the grid keeps what it showed.
        Msg::show(r.message, r.status == BookLibrary::Status::Failed ? Msg::Critical : Msg::NoIcon);
        return;
    }
    // The boxes under the grid are not filled by this search; they follow once a row is picked.
    showLibraryRows(DHFGrid, r.rows);
}

void Frm_user_bk::Text2_KeyDown(int KeyCode)
{
    // Enter on an empty box does nothing, so the library is not asked for an empty code.
    if (KeyCode != 13 || Text2->text().isEmpty())
        return;
    // The cleaned code is written back, so the box shows exactly what is checked for width and
    // searched.
    const QString code = BookLibrary::cleanCode(Text2->text());
    Text2->setText(code);
    // The width is checked before the library is asked. A refused code stays in the box to be
    // corrected.
    if (const QString wide = BookCode::tooWideMessage(QStringLiteral("國際書碼"), code); !wide.isEmpty()) {
        Msg::show(wide, Msg::Warning);
        return;
    }
    // On a message both the boxes and the grid keep the former book.
    const BookLibrary::Records r = BookLibrary::byCode(BookLibrary::stationLogin(), code);
    if (!r.message.isEmpty()) {
        Msg::show(r.message, r.status == BookLibrary::Status::Failed ? Msg::Critical : Msg::NoIcon);
        return;
    }
    // The boxes show the first row found. An empty message has to mean at least one row, because
    // first() may not be called on an empty list. A row with fewer than nine fields gives empty
    // boxes for the rest.
    for (int i = 0; i < 9; ++i)
        TxtP[size_t(i)]->setText(r.rows.first().value(i));
    showLibraryRows(DHFGrid, r.rows);
}

void Frm_user_bk::DHFGrid_RowPicked()
{
    // Row 0 is the headings and a value below it means no row, so records start at 1.
    const int row = DHFGrid->Row();
    if (row < 1)
        return;
    // A date too short to be one leaves the date box as it was.
    const QString made = DHFGrid->TextMatrix(row, 1);
    // Ten characters keep the day and drop the time: "2024-05-01 00:00:00" becomes "2024-05-01".
    // The limit of eight still lets a short form such as "2024-5-1" through.
    if (made.size() >= 8)
        TxtP[0]->setText(made.left(10));
    // Grid column 0 holds the row number, so box i reads column i + 1, and the last box, 8, reads
    // column 9.
    for (int i = 1; i < 9; ++i)
        TxtP[size_t(i)]->setText(DHFGrid->TextMatrix(row, i + 1));
}

// ---- page 0: the switches, the recommendation bar and the set-book panel ------------

QWidget *Frm_user_bk::buildSidePanelSwitches(QWidget *page)
{
    auto *box = new QWidget(page);
    auto *v = new QHBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    ChkDispInBK = new QCheckBox(QStringLiteral("刷書資訊"), box);
    ChkDispInBK->setToolTip(QStringLiteral("刷書時顯示套書的已租與未租集數"));
    v->addWidget(ChkDispInBK);
    v->addStretch(1);
    // The bar and the set-book panel are children of the window, not of this page, so they can lie
    // across the whole counter. Only the row with the check box is returned.
    buildRecommendationBar();
    buildSetBookPanel();
    return box;
}

void Frm_user_bk::buildRecommendationBar()
{
    auto *bar = new slidebar(this);
    slidebar1 = bar;
    slidebar1->setProperty("Tag", QStringLiteral("0"));
    auto *outer = new QVBoxLayout(bar);
    outer->setContentsMargins(3, 3, 3, 3);
    auto *head = new QHBoxLayout;
    // Button 0 expands the bar and button 1 shrinks it. The index is captured by value, since the
    // loop variable is gone when the click comes.
    for (int i = 0; i < 2; ++i) {
        Cmdmn[size_t(i)] = new GlossButton(i == 0 ? QStringLiteral("◀") : QStringLiteral("▶"), bar);
        Cmdmn[size_t(i)]->setToolTip(i == 0 ? QStringLiteral("展開") : QStringLiteral("縮小"));
        Cmdmn[size_t(i)]->setFixedSize(20, 20);
        head->addWidget(Cmdmn[size_t(i)], 0, Qt::AlignTop);
        connect(Cmdmn[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdmn_Click(i); });
    }
    auto *body = new QWidget(bar);
    // placeBar finds the part to hide by this name. The two size buttons lie beside it, not in it,
    // and so stay visible on the shrunk bar.
    body->setObjectName(QStringLiteral("body"));
    Labpush = new QLabel(QStringLiteral("依作者推薦書籍"), body);
    head->addWidget(body, 1);
    outer->addLayout(head);

    auto *b = new QGridLayout(body);
    b->setContentsMargins(0, 0, 0, 0);
    List1 = new QListWidget(body);
    List1->setToolTip(QStringLiteral("本列表,篩選{作者}或{系列}的所有書籍"));
    LViewpush = new QTreeWidget(body);
    LViewpush->setRootIsDecorated(false);
    auto *label10 = new QLabel(QStringLiteral("書名"), body);
    Txtpush = new QLineEdit(body);
    Cmdpush = new GlossButton(QStringLiteral("查尋"), body);
    Cmdpush->setMinimumSize(56, 24);
    Cmdrepush = new GlossButton(QStringLiteral("重新推薦篩選書籍"), body);
    Cmdrepush->setToolTip(QStringLiteral("篩選{依客戶}{作者} 未租過書籍"));
    Cmdrepush->setMinimumSize(130, 24);
    // The two buttons share a parent, so Qt keeps just one of them checked. The second asks for
    // offers by volume, the first by title.
    Optp[0] = new QRadioButton(QStringLiteral("依書名"), body);
    Optp[1] = new QRadioButton(QStringLiteral("依集數"), body);
    Optp[0]->setChecked(true);
    auto *tools = new QHBoxLayout;
    tools->addWidget(Labpush);
    tools->addWidget(label10);
    tools->addWidget(Txtpush, 1);
    tools->addWidget(Cmdpush);
    tools->addWidget(Optp[0]);
    tools->addWidget(Optp[1]);
    tools->addWidget(Cmdrepush);
    // The tools span both columns. Below them the offers get four times the stretch of the names.
    b->addLayout(tools, 0, 0, 1, 2);
    b->addWidget(List1, 1, 0);
    b->addWidget(LViewpush, 1, 1);
    b->setColumnStretch(1, 4);
    b->setColumnStretch(0, 1);
    slidebar1->hide();

    connect(Cmdrepush, &GlossButton::Click, this, &Frm_user_bk::Cmdrepush_Click);
    connect(Cmdpush, &GlossButton::Click, this, &Frm_user_bk::Cmdpush_Click);
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(LViewpush, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LViewpush_ItemClick(item); });
}

void Frm_user_bk::SetupPushList()
{
    // The columns must keep the order in which showOffers fills them. The rows are dropped first,
    // so no former offers stay under the new headings.
    LViewpush->clear();
    LViewpush->setColumnCount(5);
    LViewpush->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書名<<整套或單本>>"), QStringLiteral("類別"),
                                QStringLiteral("櫃位"), QStringLiteral("依據")});
    // Widths in twips, turned into pixels without the screen's scale: 700 gives 47 and 4000 gives
    // 267.
    const std::array<int, 5> widths{700, 4000, 1200, 1200, 1600};
    for (int i = 0; i < 5; ++i)
        LViewpush->setColumnWidth(i, libraryPixels(widths[size_t(i)]));
}

// The bar at sign-in: three titles per name, the bar expanded.
void Frm_user_bk::showRecommendations(const QString &card)
{
    // With recommendations switched off, a bar left open from before is closed and nothing is
    // queried.
    if (!Chkpush->isChecked()) {
        slidebar1->hide();
        slidebar1->setProperty("Tag", QStringLiteral("0"));
        return;
    }
    // Each sign-in starts again with offers by title, whatever was chosen for the member before.
    // This must precede recommend(), which reads the button.
    Optp[0]->setChecked(true);
    recommend(*this, card, Recommendations::kPerNameAtSignIn, kExpandPlace);
}

void Frm_user_bk::Cmdrepush_Click()
{
    if (!Chkpush->isChecked()) {
        slidebar1->hide();
        slidebar1->setProperty("Tag", QStringLiteral("0"));
        return;
    }
    // Unlike at sign-in, the choice between title and volume is kept, and the card is that of the
    // member signed in now.
    recommend(*this, signedInCard(), Recommendations::kPerNameRefilter, kSelectPlace);
}

void Frm_user_bk::Cmdmn_Click(int Index)
{
    // Only the place changes. The names and offers stay in their lists, so expanding the bar needs
    // no new query.
    if (Index == 0)
        placeBar(*this, kExpandPlace);
    else if (Index == 1)
        placeBar(*this, kShrinkPlace);
}

void Frm_user_bk::Cmdpush_Click()
{
    if (Txtpush->text().isEmpty()) {
        Msg::show(QStringLiteral("書名為空白,無法查尋"));
        return;
    }
    // The counter waits for the search (its close gives it back); the menu stays.
    QWidget *search = publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_user_csbkdir"));
    // Null means the search did not open, so there is no box to fill and the title stays in
    // Txtpush.
    if (!search)
        return;
    if (auto *find = search->findChild<QLineEdit *>(QStringLiteral("Txtfind")))
        find->setText(Txtpush->text());
}

void Frm_user_bk::List1_Click()
{
    // A list of one name is never looked up.
    if (List1->count() < 2 || !List1->currentItem())
        return;
    const QList<Recommendations::Offer> books =
        Recommendations::booksOfName(List1->currentItem()->text(), basisOf(*this));
    // When nothing is found for the name, the offers already shown stay.
    if (!books.isEmpty())
        showOffers(LViewpush, books);
}

void Frm_user_bk::LViewpush_ItemClick(QTreeWidgetItem *item)
{
    // Column 1 is the title; in Txtpush it becomes the search word for Cmdpush_Click.
    if (item)
        Txtpush->setText(item->text(1));
}

void Frm_user_bk::buildSetBookPanel()
{
    // The panel belongs to the window and gets its real place in ShowSetBks each time a set is
    // shown, so none is worked out here.
    GroupFrame *panel = GroupFrame::placed(this, QStringLiteral("GroupFrame1"));
    GroupFrame1 = panel;
    auto *g = new QGridLayout(panel);
    g->setContentsMargins(4, 4, 4, 4);
    g->setSpacing(2);

    LabBKNAME = new QLabel(QStringLiteral("書名/集數"), panel);
    Labbaz = new QLabel(QStringLiteral("套書編號:0"), panel);
    auto *rentedHead = new QLabel(QStringLiteral("已租過"), panel);
    auto *notRentedHead = new QLabel(QStringLiteral("尚未租"), panel);
    List3 = new QListWidget(panel);
    List3->setToolTip(QStringLiteral("滑鼠左鍵點選放開:查看記錄"));
    List4 = new QListWidget(panel);
    // Several volumes can be picked here for gfFcmd_Click. List3 keeps the single selection of a
    // list widget, as its rows only lead to a history.
    List4->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List4->setToolTip(QStringLiteral("複選:CTRL+滑鼠左鍵 <> 範圍:滑鼠左鍵然後拖曳 <> 滑鼠左鍵點選放開:查看記錄"));
    for (int i = 0; i < 2; ++i)
        Labvipk[size_t(i)] = new QLabel(QStringLiteral("0本"), panel);
    // Columns 0 and 1 hold the rented side, 2 and 3 the side not yet rented. Column 4 takes the
    // figures and the history, and all the spare width.
    g->addWidget(LabBKNAME, 0, 0, 1, 2);
    g->addWidget(Labbaz, 0, 2, 1, 2);
    g->addWidget(rentedHead, 1, 0);
    g->addWidget(Labvipk[0], 1, 1);
    g->addWidget(notRentedHead, 1, 2);
    g->addWidget(Labvipk[1], 1, 3);
    g->addWidget(List3, 2, 0, 3, 2);
    g->addWidget(List4, 2, 2, 3, 2);

    auto *figures = new QGridLayout;
    // The first figure is filled from the set in ShowSetBks, the other three from the book's
    // totals in showBookHistory; the order of the captions has to match those indexes.
    const std::array<const char *, 4> captions{"最新集數", "總租次", "總租金", "總扣金"};
    for (int i = 0; i < 4; ++i) {
        figures->addWidget(new QLabel(QString::fromUtf8(captions[size_t(i)]), panel), 0, i);
        gfFTxt[size_t(i)] = new QLineEdit(QStringLiteral("0"), panel);
        gfFTxt[size_t(i)]->setReadOnly(true);
        gfFTxt[size_t(i)]->setMaximumWidth(70);
        figures->addWidget(gfFTxt[size_t(i)], 1, i);
    }
    gfFcmd = new GlossButton(QStringLiteral("選取0本帶入"), panel);
    gfFcmd->setMinimumSize(110, 26);
    // Stays disabled until ShowSetBks finds volumes that can be brought in.
    gfFcmd->setEnabled(false);
    gfFBut = new GlossButton(QStringLiteral("Esc 關閉"), panel);
    gfFBut->setMinimumSize(80, 26);
    figures->addWidget(gfFcmd, 0, 4);
    figures->addWidget(gfFBut, 1, 4);
    g->addLayout(figures, 0, 4, 2, 1);
    HFGridb = new FlexGrid(panel);
    HFGridb->setEditTriggers(QAbstractItemView::NoEditTriggers);
    HFGridb->setRows(2);
    HFGridb->setCols(2);
    g->addWidget(HFGridb, 2, 4, 3, 1);
    g->setColumnStretch(4, 1);
    panel->hide();

    connect(gfFcmd, &GlossButton::Click, this, &Frm_user_bk::gfFcmd_Click);
    connect(gfFBut, &GlossButton::Click, this, &Frm_user_bk::gfFBut_Click);
    // Both lists share one hook on their viewport, where the mouse events of an item view arrive.
    const auto mouseUp = [this](QListWidget *list) {
        EventHook::on(list->viewport(), QEvent::MouseButtonRelease, [this, list](QEvent *e) {
            // The button is read now and passed by value, because the event no longer exists when
            // the delayed call runs. The left button becomes 1, the others 2.
            const int button = static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton ? 1 : 2;
            // After the list has taken the click, so the selection is the new one.
            QTimer::singleShot(0, this, [this, list, button] {
                if (list == List4)
                    List4_MouseUp(button);
                else
                    List3_MouseUp(button);
            });
            return false;
        }, this);
    };
    mouseUp(List3);
    mouseUp(List4);
}

// Asked before the set is read, so that a scan which will not show the panel costs no queries for
// it.
bool Frm_user_bk::showsSetPanel() const
{
    if (CounterButtons::isWalkInReader(memberClassText(), signedInCard()))
        return false;
    // The check box must be on, gfFcmd_Click must not be feeding its volumes (-1), and no picked
    // list may be waiting. Otherwise each fed code would refill the panel in the middle of the
    // run.
    return ChkDispInBK->isChecked() && SetBksFeeding != -1 && !Session.pickedWaiting();
}

// Only reads and touches no widget, so it can run off the screen's thread through scanRun. The
// history is read only for a book that belongs to a set; otherwise it stays empty and the panel is
// hidden.
Frm_user_bk::SetPanelRead Frm_user_bk::readSetPanel(const QString &card, const QString &code)
{
    SetPanelRead out;
    out.set = SetBooks::read(card, code);
    if (out.set.found)
        out.history = readBookHistory(code);
    return out;
}

void Frm_user_bk::ShowSetBks(const QString &card, const QString &code)
{
    if (!showsSetPanel())
        return;
    SetPanelRead read;
    // The result is written to a local by reference and shown afterwards, so scanRun must have
    // finished the work when it returns.
    scanRun([&] { read = readSetPanel(card, code); });
    ShowSetBks(read);
}

// Shows a result already read and does not ask showsSetPanel itself; the overload above does so
// before reading.
void Frm_user_bk::ShowSetBks(const SetPanelRead &read)
{
    const SetBooks::SetView &set = read.set;
    // A book without a set closes the panel and resets its name and number, so the former set does
    // not linger.
    if (!set.found) {
        GroupFrame1->hide();
        LabBKNAME->setText(QString());
        Labbaz->setText(QStringLiteral("套書編號:0"));
        return;
    }
    // The offset of 5 and 3 pixels is not scaled. The height is never under 220 pixels: 1965 twips
    // are 131 at scale 1, so the minimum holds until the vertical scale reaches about 1.68.
    GroupFrame1->setGeometry(libraryPixels(75), libraryPixels(45), libraryPixels(15000, State.ScaleX), qMax(libraryPixels(1965, State.ScaleY), 220));
    GroupFrame1->show();
    GroupFrame1->raise();
    Labbaz->setText(QStringLiteral("套書編號:") + QString::number(set.setNo));
    showBookHistory(read.history);
    // Both lists are rebuilt from the read. A row's text is also the source of its code, since the
    // clicks take it back out with codeOfRow, so rowText and codeOfRow must stay in step.
    List3->clear();
    List4->clear();
    for (const SetBooks::Volume &v : set.rented)
        List3->addItem(v.rowText());
    for (const SetBooks::Volume &v : set.notRented)
        List4->addItem(v.rowText());
    gfFTxt[0]->setText(set.lastVolume);
    Labvipk[0]->setText(QString::number(List3->count()) + QStringLiteral("本"));
    Labvipk[1]->setText(QString::number(List4->count()) + QStringLiteral("本"));
    gfFcmd->setEnabled(List4->count() > 0);
    // NoUpdate makes the first row current without selecting it; a selected row would count as a
    // volume picked to be brought in.
    if (List4->count() > 0)
        List4->setCurrentRow(0, QItemSelectionModel::NoUpdate);
}

// Label, totals and lines travel in one value, so they can be read off the screen's thread and
// shown together later.
Frm_user_bk::BookHistoryRead Frm_user_bk::readBookHistory(const QString &code)
{
    BookHistoryRead out;
    out.label = BookHistory::label(code);
    out.totals = BookHistory::totals(code);
    out.lines = BookHistory::lines(code);
    return out;
}

// Reads and shows in one go on the calling thread, unlike ShowSetBks, which hands its reading to
// scanRun.
void Frm_user_bk::ReadBkHistory(const QString &code)
{
    showBookHistory(readBookHistory(code));
}

void Frm_user_bk::showBookHistory(const BookHistoryRead &read)
{
    // Without a label the name shown before stays.
    if (read.label)
        LabBKNAME->setText(*read.label);
    const BookHistory::Totals &t = read.totals;
    gfFTxt[1]->setText(QString::number(t.rentals));
    gfFTxt[2]->setText(t.rent.text());
    gfFTxt[3]->setText(t.deducted.text());
    // If the lines could not be read, the grid keeps its rows and the loop below works on those.
    if (read.lines.ok())
        HFGridb->setDataSource(read.lines);
    // Still out on a light yellow; a fee in red, a rebate in green, a discount in magenta.
    for (int row = 1; row < HFGridb->Rows(); ++row) {
        HFGridb->setTextMatrix(row, 0, QString::number(row));
        if (HFGridb->TextMatrix(row, BookHistory::kStatusColumn) == QStringLiteral("已租"))
            HFGridb->cell(row, BookHistory::kStatusColumn)->setBackground(QColor(255, 255, 192));
        // Each amount column has its own colour, paired here so that one loop can serve all three.
        const std::array<std::pair<int, QColor>, 3> marks{std::pair{BookHistory::kDeductColumn, QColor(255, 0, 0)},
                                                          std::pair{BookHistory::kRebateColumn, QColor(0, 128, 0)},
                                                          std::pair{BookHistory::kDiscountColumn, QColor(255, 0, 255)}};
        // Only an amount above zero is coloured. Text that does not parse as money counts as zero
        // and keeps its colour.
        for (const auto &[col, colour] : marks)
            if (Money::parse(HFGridb->TextMatrix(row, col)).value_or(Money()) > Money())
                HFGridb->cell(row, col)->setForeground(colour);
    }
    MSHFGIRDMod::fitColumns(HFGridb, {.dates = MSHFGIRDMod::DateCells::DayOrTime});
}

void Frm_user_bk::List3_MouseUp(int Button)
{
    // Only a left click on a selected row leads to a history. A row without a code changes
    // nothing.
    if (Button != 1 || List3->selectedItems().isEmpty() || !List3->currentItem())
        return;
    const QString code = SetBooks::codeOfRow(List3->currentItem()->text());
    if (!code.isEmpty())
        ReadBkHistory(code);
}

void Frm_user_bk::List4_MouseUp(int Button)
{
    if (Button != 1 || List4->selectedItems().isEmpty())
        return;
    // The caption counts the selected volumes: with three picked it reads 選取3本帶入.
    gfFcmd->setCaption(QStringLiteral("選取") + QString::number(List4->selectedItems().size())
                       + QStringLiteral("本帶入"));
    if (!List4->currentItem())
        return;
    // The history follows the current row, the one clicked last, even when several are selected.
    const QString code = SetBooks::codeOfRow(List4->currentItem()->text());
    if (!code.isEmpty())
        ReadBkHistory(code);
}

void Frm_user_bk::gfFcmd_Click()
{
    // The picked volumes go through the scan box in volume order, one scan
    // each; the panel keeps the lists it walks meanwhile.
    QStringList codes;
    // Walking the rows gives volume order; selectedItems() does not promise any. The codes are
    // copied out before the first scan, so the scans no longer depend on the list's items.
    for (int i = 0; i < List4->count(); ++i) {
        const QListWidgetItem *item = List4->item(i);
        const QString code = SetBooks::codeOfRow(item->text());
        if (item->isSelected() && !code.isEmpty())
            codes << code;
    }
    for (const QString &code : codes) {
        // While this is -1, showsSetPanel answers false and the fed scans leave the panel alone.
        // It is set before each code, so every scan starts with it whatever the one before did.
        SetBksFeeding = -1;
        TxtBar->setText(code);
        // Key 13 is Enter, so the code takes the same path as one typed into the scan box.
        TxtBar_KeyDown(13, 0);
    }
    // Without this reset the panel would stay off for ordinary scans too.
    SetBksFeeding = 0;
    TxtBar->setFocus();
}

void Frm_user_bk::gfFBut_Click()
{
    // The count goes back to zero, so the panel does not open with the former number on the
    // button. The focus then returns to the scan box for the next book.
    gfFcmd->setCaption(QStringLiteral("選取0本帶入"));
    GroupFrame1->hide();
    TxtBar->setFocus();
}

void Frm_user_bk::OpenSeriesPick()
{
    // Reads the newest row of this station's own table. Rows with the same rental time are told
    // apart by the higher rid, and the dialect supplies the limit to one row.
    Recordset rs = MSSQLMod::OpenSqlRs(
        QStringLiteral("SELECT 國際書碼, 書名, 集數 FROM 外租內閱暫存%1 ORDER BY 租書時間 DESC, rid DESC")
                .arg(StationSuffix())
            + shopDb().dialect().limit(1));
    // With no row, or one that has neither code nor title, there is nothing to pick from.
    if (rs.isEOF()
        || (rs.text(QStringLiteral("國際書碼")).isEmpty() && rs.text(QStringLiteral("書名")).isEmpty()))
        return;
    rs.close();
    // Checked before pickOpened, which disables the counter and the menu. If the window were found
    // missing only afterwards, both would stay disabled.
    if (!WindowRegistry::has(QStringLiteral("Frm_user_selindex")))
        return;
    // Comes before the window is shown: it drops the former picked list and stops Timer2, so
    // nothing is fed while the pick is open.
    pickOpened();
    QWidget *start = WindowRegistry::window(QStringLiteral("Frm_user_selindex"));
    start->show();
    start->raise();
    start->activateWindow();
}

// ---- page 5: the booths ---------------------------------------------------------------

QWidget *Frm_user_bk::buildBoothPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *counts = new QGridLayout;
    // The order is that of the array from CountBoothStates, which Cmdchs_Click writes into these
    // boxes by index.
    const std::array<const char *, 10> captions{"包廂數", "空包廂", "使用中", "清潔中", "預約中",
                                                "停用中", "計時共", "包時共", "過夜共", "會員共"};
    for (int i = 0; i < 10; ++i) {
        Label13[size_t(i)] = new QLabel(QString::fromUtf8(captions[size_t(i)]), page);
        Txtchs[size_t(i)] = new QLineEdit(QStringLiteral("0"), page);
        Txtchs[size_t(i)]->setReadOnly(true);
        Txtchs[size_t(i)]->setMaximumWidth(48);
        counts->addWidget(Label13[size_t(i)], 0, i);
        counts->addWidget(Txtchs[size_t(i)], 1, i);
    }
    for (int i = 0; i < 2; ++i) {
        Cmdchs[size_t(i)] = new GlossButton(i == 0 ? QStringLiteral("更新資訊") : QStringLiteral("帳目統計"), page);
        Cmdchs[size_t(i)]->setMinimumSize(80, 26);
        counts->addWidget(Cmdchs[size_t(i)], i, 10);
        connect(Cmdchs[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdchs_Click(i); });
    }
    // Column 11 is empty and takes the spare width, so the counters stay together on the left.
    counts->setColumnStretch(11, 1);
    v->addLayout(counts);

    // The tile area is taller than its frame; the bar beside it moves it.
    // The frame keeps its design width where the screen has room and gives
    // way on a small one; the bar follows its right edge.
    PicMain = new QWidget(page);
    // A taller screen shows more rows of tiles rather than stretching the counters above.
    PicMain->setMaximumWidth(libraryPixels(14895));
    PicMain->setMinimumSize(libraryPixels(4815), libraryPixels(1200));
    PicMain->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    PicCHS = new QWidget(PicMain);
    // Nine tile rows end at 30 + 9 * 2340 = 21090 twips, within the 21160 set here. A tile placed
    // lower would be cut off at the edge of this widget.
    PicCHS->setGeometry(0, 0, libraryPixels(14565), libraryPixels(21160));
    for (int n = 0; n < int(UserCHS1.size()); ++n) {
        auto *tile = new UserCHS(PicCHS);
        // Three tiles to a row. Tile 7 goes to column 1 and row 2: 4860 twips across and 30 + 2 *
        // 2340 = 4710 down, which is 324 and 314 pixels.
        tile->move(libraryPixels(std::array<int, 3>{30, 4860, 9690}[size_t(n % 3)]), libraryPixels(30 + 2340 * (n / 3)));
        // Tiles beyond the shop's booths are built too but hidden, so LoadBoothTiles can show them
        // when the count grows.
        tile->setVisible(n < ServerSettings.BoothCount);
        // A confirmed dialog changes the board: tiles (a move changes two)
        // and counters are read again.
        connect(tile, &UserCHS::confirmed, this, [this] { Cmdchs_Click(0); }, Qt::QueuedConnection);
        // The index in this array is the booth's serial, by which LoadBoothTiles finds the tile.
        UserCHS1[size_t(n)] = tile;
    }
    VScroll1 = new QScrollBar(Qt::Vertical, PicMain);
    // A first place only; the resize hook below sets the bar to the frame's real size.
    VScroll1->setGeometry(libraryPixels(14580), 0, libraryPixels(255), libraryPixels(5655));
    EventHook::on(PicMain, QEvent::Resize, [this](QEvent *) {
        const int width = libraryPixels(255);
        // The bar is 17 pixels wide and stands at 972 where there is room. In a frame 800 wide it
        // moves in to 783.
        VScroll1->setGeometry(qMin(libraryPixels(14580), PicMain->width() - width), 0, width, PicMain->height());
        // A new height changes how much is shown, so the range has to be worked out again.
        fitBoothScroll();
        return false;
    }, this);
    // The bar counts in twips, not pixels; VScroll1_Change converts.
    VScroll1->setSingleStep(2340);   // one tile row
    fitBoothScroll();
    connect(VScroll1, &QScrollBar::valueChanged, this, &Frm_user_bk::VScroll1_Change);
    // The wheel over the tiles moves the bar a tile row a notch (the tiles
    // leave it to the frame).
    EventHook::on(PicMain, QEvent::Wheel, [this](QEvent *e) {
        // A wheel notch is 120 units. The division keeps whole notches, so a smaller movement
        // gives 0 and is passed on unused.
        const int notches = static_cast<QWheelEvent *>(e)->angleDelta().y() / 120;
        if (notches == 0)
            return false;
        // Turning the wheel up gives positive notches and lowers the value: 240 units move back
        // two rows, 4680 twips. setValue keeps the result inside the range.
        VScroll1->setValue(VScroll1->value() - notches * VScroll1->singleStep());
        return true;
    }, this);
    v->addWidget(PicMain, 1);
    return page;
}

void Frm_user_bk::Cmdchs_Click(int Index)
{
    if (Index == 0) {
        // 更新資訊: the tiles as the other stations left them, and their counters.
        LoadBoothTiles();
        // Counted after the tiles are loaded, over the same number of booths, so the board and its
        // counters are renewed together.
        const std::array<qint64, 10> counts = UserCHSMod::CountBoothStates(ServerSettings.BoothCount);
        for (int i = 0; i < 10; ++i)
            Txtchs[size_t(i)]->setText(QString::number(counts[size_t(i)]));
    } else if (Index == 1) {
        publicMod::ShowChildForm(WindowRegistry::find(publicMod::kMenuWindow), QStringLiteral("Frm_chs_transorder"));
    }
}

void Frm_user_bk::fitBoothScroll()
{
    // The bar reaches the last row of the shop's booths and no further (at
    // 1024 x 768 it scrolled on into five empty rows of the 27 the page holds).
    const int rows = (std::max(ServerSettings.BoothCount, 0) + 2) / 3;
    const int shown = PicMain->height() * 15;  // the frame's height in twips
    // A page step is one frame of tiles, and at least 1 while the frame has no height.
    VScroll1->setPageStep(std::max(shown, 1));
    // At the maximum the last row ends at the frame's lower edge. Ten booths make 4 rows, 9390
    // twips; a frame of 400 pixels shows 6000, which leaves 3390. When everything fits, the
    // difference is negative and the range becomes 0 to 0.
    VScroll1->setRange(0, std::max(0, 30 + 2340 * rows - shown));
    VScroll1->setEnabled(VScroll1->maximum() > 0);
}

void Frm_user_bk::VScroll1_Change()
{
    // The tiles move up as the bar goes down, hence the minus: a value of 2340 puts them at -156
    // pixels.
    PicCHS->move(0, -libraryPixels(VScroll1->value()));
}

void Frm_user_bk::loadSidePanels()
{
    // Needs the library page, the bar, the set-book panel and the booth page to be built already,
    // as it sets widgets of all four.
    DTPicker1->setDate(Clock::today());
    SetupPushList();
    slidebar1->setProperty("Tag", QStringLiteral("0"));
    slidebar1->hide();
    GroupFrame1->hide();
    SetBksFeeding = 0;
    // Stands for a press of the refresh button, so the booths and their counters are filled from
    // the start.
    Cmdchs_Click(0);
}

void Frm_user_bk::LoadBoothTiles()
{
    for (const UserCHSMod::BoothTileRow &row : UserCHSMod::LoadBoothTiles(ServerSettings.BoothCount)) {
        // The serial is used as an index below, so a row outside the array of tiles is skipped
        // before the cast.
        if (row.serial < 0 || row.serial >= qint64(UserCHS1.size()))
            continue;
        UserCHS *tile = UserCHS1[size_t(row.serial)];
        tile->setOsysid(QString::number(row.serial));
        tile->setOid(row.id);
        tile->setOtitle(row.title);
        tile->setOpepo(row.people);
        tile->setOstarthms(row.start);
        tile->setOendhms(row.end);
        tile->setOstartflag(row.state);
        tile->setOremind(row.remind);
        tile->setOmode(row.mode);
        // A state none of the five leaves the shown name as it was.
        if (const QString name = BoothTileState::stateName(row.state); !name.isEmpty())
            tile->setOflag(name);
    }
    // Visibility follows the booth count, not the rows read, so a booth without a row still shows
    // its tile.
    for (int n = 0; n < int(UserCHS1.size()); ++n)
        UserCHS1[size_t(n)]->setVisible(n < ServerSettings.BoothCount);
    // The count may differ from the one the bar was last fitted to.
    fitBoothScroll();
}
