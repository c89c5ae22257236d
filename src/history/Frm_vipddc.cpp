/*
 * Shows a frameless strip docked on the menu, with three tabs: a member's reading profile, the
 * shop's stock and the new books. showMember fills the profile tree; a click on an author there
 * lists the unread books, and the selected ones can be handed to the counter. The stock and new
 * book trees are counted only when their buttons are pressed, through JobProgress, and shown once
 * the count is done. Folding changes nothing but the height given to PlaceStrip, which also runs
 * again whenever the menu moves or changes size.
 */
#include "history/Frm_vipddc.h"

#include "core/Clock.h"
#include "history/ReadingProfile.h"
#include "history/StripPlacement.h"
#include "ui/EventHook.h"
#include "ui/JobProgress.h"
#include "ui/TopMost.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

REGISTER_WINDOW(Frm_vipddc);

namespace {

// Twips of the strip's design to pixels; the strip is not scaled with the screen.
int stripPixels(int twips)
{
    // Whole division: a remainder is dropped. A pixel height multiplied by the same constant comes
    // back unchanged, which PlaceStrip's callers rely on.
    return twips / StripPlacement::kTwipsPerPixel;
}

// A control placed by its design rectangle in twips; tops on a tab page count
// from below the row of tab captions.
void placeOnStrip(QWidget *w, int left, int top, int width, int height, int pageTop = 0)
{
    // With pageTop 360 a design top of 360 lands at 0 on the page, and 750 becomes 390 twips.
    // Controls placed on the strip itself leave pageTop at 0.
    w->setGeometry(stripPixels(left), stripPixels(top - pageTop), stripPixels(width), stripPixels(height));
}

// The buttons take no keyboard focus, in keeping with a strip that leaves the typing to the
// counter. The disabled colour is set here because the style sheet replaces the platform's own
// greying.
QPushButton *colouredButton(const QString &caption, QWidget *parent, const QColor &colour)
{
    auto *b = new QPushButton(caption, parent);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: 1px solid #808080; }"
                                    "QPushButton:disabled { color: #808080; }")
                         .arg(colour.name()));
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The index comes from the tree nodes. An unknown one gives an empty icon, and the node shows its
// text only.
QIcon nodeImage(int index)
{
    QStyle *s = QApplication::style();
    switch (index) {
    case 1: return s->standardIcon(QStyle::SP_FileIcon);
    case 2: return s->standardIcon(QStyle::SP_ArrowRight);
    case 3: return s->standardIcon(QStyle::SP_DirHomeIcon);
    case 4: return s->standardIcon(QStyle::SP_DirIcon);
    case 5: return s->standardIcon(QStyle::SP_DriveHDIcon);
    default: return {};
    }
}

constexpr int kPageTop = 360;  // the tab pages begin below the captions
}  // namespace

// Builds the three pages at fixed design positions, connects them, then docks the strip folded. No
// layouts are used, so a control whose text changes has to be resized by hand.
Frm_vipddc::Frm_vipddc()
    : ShopWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setWindowTitle(QStringLiteral("進階資訊"));
    // Shown at every login beside the counter: it never takes the activation.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("Frm_vipddc { background-color: rgb(64, 64, 64); }"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Without tracking, moves arrive only while a button is held, and mouseMoveEvent would not
    // notice a pointer that merely passes over.
    setMouseTracking(true);

    SSTab1 = new QTabWidget(this);
    placeOnStrip(SSTab1, 30, 30, 7695, 4935);
    Cmdup[0] = colouredButton(QStringLiteral("+"), this, QColor(255, 192, 128));
    placeOnStrip(Cmdup[0], 7770, 0, 315, 330);
    Cmdup[1] = colouredButton(QStringLiteral("-"), this, QColor(192, 64, 0));
    placeOnStrip(Cmdup[1], 7770, 360, 315, 330);
    // A narrow upright button: its caption reads downwards.
    Cmdbkin = colouredButton(QStringLiteral("租\n書\n帶\n入"), this, QColor(255, 255, 192));
    placeOnStrip(Cmdbkin, 7710, 1440, 375, 1395);

    const QString boxSheet = QStringLiteral("background-color: rgb(255, 255, 192); font-weight: bold; font-size: 11pt;");
    // Tab 0: the member's reading profile.
    auto *member = new QWidget;
    TV1 = new QTreeWidget(member);
    placeOnStrip(TV1, 60, 360, 4335, 4515, kPageTop);
    Cmdtree[0] = colouredButton(QStringLiteral("展開"), member, QColor(255, 255, 192));
    placeOnStrip(Cmdtree[0], 4410, 360, 705, 345, kPageTop);
    Cmdtree[1] = colouredButton(QStringLiteral("收合"), member, QColor(192, 192, 0));
    placeOnStrip(Cmdtree[1], 4410, 720, 705, 345, kPageTop);
    // The index ties caption, label and box together, and the other methods rely on it: Txt 0 is
    // the card, 1 the name, 2 the author, 3 the publisher. Reordering the captions means
    // reordering the positions below and those uses.
    const char *const captions[4] = {"會員卡號", "會員姓名", "作者", "出版"};
    const int labelAt[4][2] = {{5160, 450}, {5160, 780}, {4410, 1140}, {5910, 1140}};
    const int boxAt[4][4] = {{6120, 390, 1485, 330}, {6120, 720, 1485, 330}, {4890, 1080, 975, 330}, {6390, 1080, 1215, 330}};
    for (int i = 0; i < 4; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), member);
        Label1[size_t(i)]->move(stripPixels(labelAt[i][0]), stripPixels(labelAt[i][1] - kPageTop));
        Txt[size_t(i)] = new QLineEdit(member);
        Txt[size_t(i)]->setReadOnly(true);
        placeOnStrip(Txt[size_t(i)], boxAt[i][0], boxAt[i][1], boxAt[i][2], boxAt[i][3], kPageTop);
    }
    for (int i = 0; i < 2; ++i) {
        Txt[size_t(i)]->setStyleSheet(boxSheet);
        Label1[size_t(i)]->setStyleSheet(QStringLiteral("color: white;"));
    }
    Txt[2]->setStyleSheet(boxSheet + QStringLiteral("color: rgb(0, 0, 192);"));
    Label1[2]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 192); background-color: white;"));
    Txt[3]->setStyleSheet(boxSheet + QStringLiteral("color: rgb(192, 0, 192);"));
    Label1[3]->setStyleSheet(QStringLiteral("color: rgb(192, 0, 192); background-color: white;"));
    LView = new QTreeWidget(member);
    placeOnStrip(LView, 4410, 1410, 3195, 3465, kPageTop);
    LView->setRootIsDecorated(false);
    // Needed for the Shift and Ctrl picks the tool tip explains; Cmdbkin_Click hands over the
    // selected rows.
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    SSTab1->addTab(member, QStringLiteral("會員書籍分析"));

    // Tab 1: the shop's stock.
    auto *stock = new QWidget;
    TV2 = new QTreeWidget(stock);
    placeOnStrip(TV2, 60, 750, 7575, 4125, kPageTop);
    Cmdtree[2] = colouredButton(QStringLiteral("展開"), stock, QColor(255, 255, 192));
    placeOnStrip(Cmdtree[2], 5130, 360, 705, 375, kPageTop);
    Cmdtree[3] = colouredButton(QStringLiteral("收合"), stock, QColor(192, 192, 0));
    placeOnStrip(Cmdtree[3], 5850, 360, 705, 375, kPageTop);
    auto *line = new QFrame(stock);
    line->setFrameShape(QFrame::VLine);
    line->setStyleSheet(QStringLiteral("color: grey;"));
    placeOnStrip(line, 6580, 390, 30, 315, kPageTop);
    Cmdmybk = colouredButton(QStringLiteral("更新"), stock, QColor(192, 255, 192));
    placeOnStrip(Cmdmybk, 6660, 360, 975, 375, kPageTop);
    Label1[4] = new QLabel(StockTree::initialTotals(), stock);
    Label1[4]->move(stripPixels(90), stripPixels(450 - kPageTop));
    Label1[4]->setStyleSheet(QStringLiteral("color: white;"));
    SSTab1->addTab(stock, QStringLiteral("店書籍分析"));

    // Tab 2: the new books.
    auto *fresh = new QWidget;
    TV3 = new QTreeWidget(fresh);
    placeOnStrip(TV3, 60, 750, 6675, 4125, kPageTop);
    Cmdtree[4] = colouredButton(QStringLiteral("展開"), fresh, QColor(255, 255, 192));
    placeOnStrip(Cmdtree[4], 6750, 750, 885, 375, kPageTop);
    Cmdtree[5] = colouredButton(QStringLiteral("收合"), fresh, QColor(192, 192, 0));
    placeOnStrip(Cmdtree[5], 6750, 1140, 885, 375, kPageTop);
    const char *const periods[5] = {"今日", "一週", "二週", "三週", "本月"};
    const QColor periodColours[5] = {QColor(255, 192, 192), QColor(255, 224, 192), QColor(255, 255, 192),
                                     QColor(192, 255, 192), QColor(192, 255, 255)};
    for (int i = 0; i < 5; ++i) {
        // The button's index goes on to NewBookStats as the period, so the captions must keep the
        // order used there. The tops step by 390 twips from 1530 to 3090; with a height of 375
        // that leaves 15 between two buttons.
        Cmdnewblk[size_t(i)] = colouredButton(QString::fromUtf8(periods[i]), fresh, periodColours[i]);
        placeOnStrip(Cmdnewblk[size_t(i)], 6750, 1530 + 390 * i, 885, 375, kPageTop);
        connect(Cmdnewblk[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdnewblk_Click(i); });
    }
    Label1[5] = new QLabel(NewBookStats::initialTotals(), fresh);
    Label1[5]->move(stripPixels(90), stripPixels(420 - kPageTop));
    Label1[5]->setStyleSheet(QStringLiteral("color: white;"));
    // The notice lies over the tree and stays hidden except while Cmdnewblk_Click is counting.
    Frame1 = new QFrame(fresh);
    Frame1->setStyleSheet(QStringLiteral("background-color: white;"));
    placeOnStrip(Frame1, 1890, 2280, 3015, 615, kPageTop);
    Label2 = new QLabel(QStringLiteral("資料統計中.........請稍後!!"), Frame1);
    Label2->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0); font-weight: bold;"));
    Label2->setGeometry(Frame1->rect().adjusted(6, 0, 0, 0));
    Frame1->hide();
    SSTab1->addTab(fresh, QStringLiteral("新書分析"));
    for (QWidget *page : {member, stock, fresh}) {
        page->setAutoFillBackground(true);
        page->setStyleSheet(QStringLiteral("QWidget#page { background-color: rgb(64, 64, 64); }"));
        // The dark background is bound to this name, so it colours the page and is not inherited
        // by the controls on it. Renaming the page loses the colour.
        page->setObjectName(QStringLiteral("page"));
    }
    for (QTreeWidget *tree : {TV1, TV2, TV3})
        tree->setHeaderHidden(true);

    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &Frm_vipddc::Timer1_Timer);
    for (int i = 0; i < 2; ++i)
        connect(Cmdup[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdup_Click(i); });
    for (int i = 0; i < 6; ++i)
        connect(Cmdtree[size_t(i)], &QPushButton::clicked, this, [this, i] { Cmdtree_Click(i); });
    // Connected after the tabs were added, so adding them does not call the handler.
    connect(SSTab1, &QTabWidget::currentChanged, this, &Frm_vipddc::SSTab1_Click);
    connect(TV1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *node) { TV1_NodeClick(node); });
    connect(Cmdbkin, &QPushButton::clicked, this, &Frm_vipddc::Cmdbkin_Click);
    connect(Cmdmybk, &QPushButton::clicked, this, &Frm_vipddc::Cmdmybk_Click);

    // Loading: the list's tip and columns, folded on the menu, the first tab.
    LView->setToolTip(QStringLiteral("shift+滑鼠左鍵:點第1集後,再點第8集;即可複選,計8本\r\n"
                                     "ctrl +滑鼠左鍵:點第2集後,再點第5集;即可挑選,計2本"));
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("庫存"),
                            QStringLiteral("國際書碼")});
    const int widths[5] = {600, 1200, 600, 600, 0};
    for (int i = 0; i < 5; ++i)
        LView->setColumnWidth(i, stripPixels(widths[i]));
    // The code column is hidden but still filled: Cmdbkin_Click reads the codes from it.
    LView->setColumnHidden(4, true);
    // The strip places itself on the menu.
    WindowPlacement::keepOwnPlace(this);
    PlaceStrip(StripPlacement::kFoldedTwips);
    SSTab1->setCurrentIndex(0);
    // Tab 0 is already current, so setCurrentIndex sends no signal; the handler is called by hand
    // to set the button's first state.
    SSTab1_Click();
}

namespace {
// The menu the strip docks on. The menu's load shows the strip while the menu
// is still being built, before the registry holds it: it is taken from the
// window placement, which the menu tells first.
QWidget *dockMenu()
{
    if (QWidget *menu = WindowPlacement::menu())
        return menu;
    return WindowRegistry::find(QStringLiteral("Frm_menu"));
}
}  // namespace

void Frm_vipddc::PlaceStrip(int heightTwips)
{
    QWidget *menu = dockMenu();
    // The menu's own screen is taken, so with several monitors the strip stays on the one where
    // the menu stands.
    const QScreen *screen = menu && menu->screen() ? menu->screen() : QGuiApplication::primaryScreen();
    // If there is no screen either, the area is 1024 x 768 and its bottom() is 767. The menu frame
    // assumed below then starts at 767 - 199 = 568 and is 200 high, ending on the last row.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Without a menu the strip sits where the menu's top stands on a 1024 x 768 screen.
    const QRect menuFrame = menu ? menu->frameGeometry() : QRect(area.left(), area.bottom() - 199, area.width(), 200);
    // Only the height differs between folded and unfolded; the position follows from the menu's
    // frame and the screen area.
    setGeometry(StripPlacement::rect(menuFrame, heightTwips, area, StripPlacement::kDockedDepth));
}

void Frm_vipddc::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    // On the menu where it stands now, and after it when it moves (it
    // settles on the main window's status line after the strip is placed).
    QWidget *menu = dockMenu();
    // A show can happen many times. Remembering the followed menu keeps the hooks to one pair for
    // it; without the check each show would add two more.
    if (menu && menu != m_followed) {
        m_followed = menu;
        for (QEvent::Type type : {QEvent::Move, QEvent::Resize})
            EventHook::on(menu, type, [this](QEvent *) {
                // The present height goes in, turned back into twips, so a strip that was unfolded
                // stays unfolded when the menu moves.
                PlaceStrip(height() * StripPlacement::kTwipsPerPixel);
                return false;
            }, this);
    }
    PlaceStrip(height() * StripPlacement::kTwipsPerPixel);
    // The folded band stays free of the other windows, which would cover it.
    WindowPlacement::reserveAboveMenu(StripPlacement::kFoldedTwips / StripPlacement::kTwipsPerPixel);
}

void Frm_vipddc::hideEvent(QHideEvent *event)
{
    // A hidden strip needs no band, so the other windows get the space back.
    WindowPlacement::reserveAboveMenu(0);
    ShopWindow::hideEvent(event);
}

Frm_vipddc::~Frm_vipddc()
{
    // Repeated here because a strip destroyed while visible is hidden by the base class, when the
    // hideEvent above no longer applies.
    WindowPlacement::reserveAboveMenu(0);
}

// Index 0 unfolds, another index folds. Folding also ends the pointer watch at once, without
// waiting for the timer to find the pointer outside.
void Frm_vipddc::Cmdup_Click(int Index)
{
    if (Index == 0) {
        PlaceStrip(StripPlacement::kUnfoldedTwips);
        return;
    }
    PointerWatch = false;
    Timer1->stop();
    hourMod::SetTopMost(this, false);
    PlaceStrip(StripPlacement::kFoldedTwips);
}

void Frm_vipddc::mouseMoveEvent(QMouseEvent *event)
{
    // The timer is started once per visit. Starting it again at each move would restart its 100
    // ms, and a steadily moving pointer would keep putting off the tick.
    if (!PointerWatch) {
        PointerWatch = true;
        Timer1->start();
    }
    ShopWindow::mouseMoveEvent(event);
}

void Frm_vipddc::Timer1_Timer()
{
    // Both are in screen coordinates. The whole frame counts, so a pointer over a tree or button
    // of the strip is still inside and the watch goes on.
    if (frameGeometry().contains(QCursor::pos()))
        return;
    PointerWatch = false;
    Timer1->stop();
    hourMod::SetTopMost(this, false);
}

void Frm_vipddc::SSTab1_Click()
{
    // The button sits on the strip, not on the tab page, so switching tabs would not hide it by
    // itself.
    Cmdbkin->setVisible(SSTab1->currentIndex() == 0);
}

// Buttons come in pairs per tree: half the index picks the tree, an even index expands and an odd
// one collapses. Index 5 gives tree 2, TV3, and collapses it. The range is 0 to 5.
void Frm_vipddc::Cmdtree_Click(int Index)
{
    QTreeWidget *trees[3] = {TV1, TV2, TV3};
    QTreeWidget *tree = trees[Index / 2];
    if (Index % 2 == 0)
        tree->expandAll();
    else
        tree->collapseAll();
}

// One pass, so a parent has to come before its children in the nodes. A node whose parent key is
// not yet known lands on the top level; if a key occurs twice, later children go to the later
// node.
void Frm_vipddc::fillTree(QTreeWidget *tree, const TreeNodes &nodes)
{
    tree->clear();
    QHash<QString, QTreeWidgetItem *> byKey;
    for (const TreeNode &n : nodes.nodes()) {
        QTreeWidgetItem *parent = n.parentKey.isEmpty() ? nullptr : byKey.value(n.parentKey);
        auto *item = parent ? new QTreeWidgetItem(parent, {n.text}) : new QTreeWidgetItem(tree, {n.text});
        item->setIcon(0, nodeImage(n.image));
        byKey.insert(n.key, item);
    }
}

void Frm_vipddc::showMember(const QString &card, const QString &name)
{
    // Every blank is taken out, inside the text as well: "A 12" becomes "A12". The box then serves
    // as the card for the profile and unread book queries.
    Txt[0]->setText(QString(card).remove(QLatin1Char(' ')));
    Txt[1]->setText(QString(name).remove(QLatin1Char(' ')));
    read_vipbks();
}

void Frm_vipddc::read_vipbks()
{
    // Without a card there is nothing to read, and tree and list stay as they are.
    if (Txt[0]->text().isEmpty())
        return;
    // The list and the author boxes belong to the node clicked before, possibly another member's,
    // so they go before the new tree is filled.
    LView->clear();
    Txt[2]->clear();
    Txt[3]->clear();
    fillTree(TV1, ReadingProfile::tree(Txt[0]->text()));
}

void Frm_vipddc::TV1_NodeClick(QTreeWidgetItem *node)
{
    // Switched off first, so that each early return leaves it off; it comes back only when books
    // have been listed.
    Cmdbkin->setEnabled(false);
    if (!node)
        return;
    // The author and publisher are taken from the node's text, so the wording of the tree and
    // authorOf have to agree. Other nodes empty both boxes and end below: the former rows stay
    // visible, but the button is off and they cannot be handed over.
    if (const std::optional<ReadingProfile::AuthorPick> pick = ReadingProfile::authorOf(node->text(0))) {
        Txt[2]->setText(pick->author);
        Txt[3]->setText(pick->publisher);
    } else {
        Txt[2]->clear();
        Txt[3]->clear();
    }
    if (Txt[2]->text().trimmed().isEmpty() && Txt[3]->text().trimmed().isEmpty())
        return;
    LView->clear();
    const QList<ReadingProfile::UnreadBook> books =
        ReadingProfile::unreadBooks(Txt[2]->text(), Txt[3]->text(), Txt[0]->text());
    for (int i = 0; i < books.size(); ++i) {
        const ReadingProfile::UnreadBook &b = books.at(i);
        auto *item = new QTreeWidgetItem(LView, {QString::number(i + 1), b.title, b.volume, b.stock, b.code});
        // The stock figure is red when a copy is in stock, black when not.
        item->setForeground(3, b.inStock ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    Cmdbkin->setEnabled(!books.isEmpty());
}

void Frm_vipddc::Cmdbkin_Click()
{
    QStringList picked;
    // Walking the rows from the top keeps the codes in list order, whatever order they were
    // clicked in.
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->isSelected())
            picked << LView->topLevelItem(i)->text(4);
    CounterPickLink *counter = CounterPickLink::find();
    // With no counter open the last argument is false, the same as no member signed in. handOver
    // has to return no codes then, as the feed below uses the counter without a further check.
    const std::optional<QStringList> codes =
        ReadingProfile::handOver(LView->topLevelItemCount(), picked, counter && counter->memberSignedIn());
    if (codes)
        counter->feedProfileBooks(*codes);
}

void Frm_vipddc::Cmdmybk_Click()
{
    StockTree::Build b;
    // The job only fills b; the widgets are touched after it has ended. Any outcome but Done keeps
    // the former tree and totals.
    if (JobProgress::run(this, windowTitle(), [&](BackgroundJob &) { b = StockTree::build(); })
        != BackgroundJob::Outcome::Done)
        return;
    fillTree(TV2, b.nodes);
    Label1[4]->setText(b.totalsLine());
    // The label was placed without a layout and would keep its old width, cutting off longer
    // totals.
    Label1[4]->adjustSize();
}

void Frm_vipddc::Cmdnewblk_Click(int Index)
{
    // Emptied before the count, unlike the stock tree, so a run that does not finish leaves this
    // tree empty. The notice must be hidden again on both ways out.
    TV3->clear();
    Frame1->show();
    Frame1->raise();
    NewBookStats::Build b;
    // Read once before the job, so the whole count uses one date even if it runs past midnight.
    const QDate today = Clock::today();
    if (JobProgress::run(this, NewBookStats::rootText(Index),
                         [&](BackgroundJob &) { b = NewBookStats::build(Index, today); })
        != BackgroundJob::Outcome::Done) {
        Frame1->hide();
        return;
    }
    fillTree(TV3, b.nodes);
    Label1[5]->setText(b.totalsLine());
    Label1[5]->adjustSize();
    Frame1->hide();
}
