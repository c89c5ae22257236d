// The counter's side panels for reservations and tracking: page 1 (the local
// book search, reserving the ticked books, the reservation list), page 2
// (rented-out tracking with the holder's card) and the reservation panel
// PicVipBKS on the rental page. What they decide and store is in Bookings,
// LocalBookSearch, RentedOutTracking and HolderCard.

#include "counter/Frm_user_bk.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "counter/Bookings.h"
#include "counter/HolderCard.h"
#include "counter/LocalBookSearch.h"
#include "counter/RentedOutTracking.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/ReportListView.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Text colour for the later lines of a run in the tracking list; ListOutBks keeps black for a line
// that opens a run.
const QColor kLaterLine(192, 64, 0);
using ReportListView::addRow;
using ReportListView::kRowIdRole;
using ReportListView::setColumns;

// With checkBoxes set, as for LView2 and LView3, the ticks choose which rows get reserved or
// deleted; LView4 is for reading only and has none.
QTreeWidget *reportList(QWidget *parent, bool checkBoxes)
{
    return ReportListView::create(parent, checkBoxes);
}

// Returns the rows whose column 0 is ticked, top to bottom. The items still belong to the list, so
// the pointers die with its next clear(); read what is needed from them first.
QList<QTreeWidgetItem *> tickedItems(const QTreeWidget *list)
{
    QList<QTreeWidgetItem *> ticked;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->checkState(0) == Qt::Checked)
            ticked << list->topLevelItem(i);
    return ticked;
}

// The caption must be UTF-8 text. minWidth is only a lower limit, so a layout may still make the
// button wider.
GlossButton *sizedButton(const char *text, QWidget *parent, int minWidth = 64)
{
    auto *b = new GlossButton(QString::fromUtf8(text), parent);
    b->setMinimumSize(minWidth, 24);
    return b;
}

// Only the look is set here: the picker holds Qt's default date until other code sets one.
QDateEdit *datePicker(QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return d;
}

// Tail for a message that asks for a signed-in member. It opens with a line break, so it can be
// appended straight to a sentence.
const QString kMemberMissing = QStringLiteral("\n1.直接輸入會員卡號或其它來登入\n2.利用{HOME}選取會員帶入");

}  // namespace

// ---- building -------------------------------------------------------------------

void Frm_user_bk::buildBookingPages()
{
    // Page 1: the search and its results on the left, the reservations on the right.
    auto *bookings = new QWidget;
    auto *columns = new QHBoxLayout(bookings);
    columns->setContentsMargins(3, 3, 3, 3);

    auto *left = new QVBoxLayout;
    auto *searchRow = new QHBoxLayout;
    Cmbdirbk = new QComboBox(bookings);
    // The order of these entries matters: Cmbdirbk_Click takes index 0 as the book code field. The
    // search itself goes by the chosen text.
    Cmbdirbk->addItems(LocalBookSearch::fields());
    Txtfbk = new QLineEdit(bookings);
    CMDButton1 = sizedButton("開始找尋", bookings);
    CMDButton2 = sizedButton("清除欄位", bookings);
    searchRow->addWidget(Cmbdirbk);
    searchRow->addWidget(Txtfbk, 1);
    searchRow->addWidget(CMDButton1);
    searchRow->addWidget(CMDButton2);
    left->addLayout(searchRow);
    auto *optionRow = new QHBoxLayout;
    Optfbk[0] = new QRadioButton(QStringLiteral("關鍵"), bookings);
    Optfbk[1] = new QRadioButton(QStringLiteral("完全(可書碼)"), bookings);
    Optfbk[0]->setChecked(true);
    Chkfbk = new QCheckBox(QStringLiteral("限顯示500本"), bookings);
    Chkfbk->setChecked(true);
    Label3[3] = new QLabel(LocalBookSearch::foundCaption(0), bookings);
    optionRow->addWidget(Optfbk[0]);
    optionRow->addWidget(Optfbk[1]);
    optionRow->addWidget(Chkfbk);
    optionRow->addStretch(1);
    optionRow->addWidget(Label3[3]);
    left->addLayout(optionRow);

    auto *frame = new QGroupBox(QStringLiteral("預約書籍"), bookings);
    Frame4 = frame;
    auto *reserveRow = new QHBoxLayout(frame);
    reserveRow->setContentsMargins(4, 2, 4, 2);
    DTPES = datePicker(frame);
    CmbES = new QComboBox(frame);
    // Entry n stands at index n - 1, and reserve() is given the index, not the day count: "7 天" is
    // passed as 6.
    for (int d = 1; d <= 60; ++d)
        CmbES->addItem(QString::number(d) + QStringLiteral(" 天"));
    reserveRow->addWidget(publicMod::textLabel("預約日期", frame));
    reserveRow->addWidget(DTPES);
    reserveRow->addWidget(publicMod::textLabel("有效預約", frame));
    reserveRow->addWidget(CmbES);
    const char *reserveCaptions[] = {"全選", "全否", "確定預約書籍"};
    for (int i = 0; i < 3; ++i) {
        // The position in CMDButbk is the number CMDButbk_Click switches on: 0 to 2 are made here,
        // 3 to 6 with the reservation list below.
        CMDButbk[size_t(i)] = sizedButton(reserveCaptions[i], frame, i == 2 ? 96 : 44);
        reserveRow->addWidget(CMDButbk[size_t(i)]);
    }
    Label3[4] = new QLabel(LocalBookSearch::tickedCaption(0), frame);
    reserveRow->addWidget(Label3[4]);
    left->addWidget(frame);
    LView2 = reportList(bookings, true);
    left->addWidget(LView2, 1);
    columns->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    auto *headRow = new QHBoxLayout;
    headRow->addWidget(publicMod::textLabel("　已預約區●藍色表回庫", bookings));
    Label5 = new QLabel(Bookings::countCaption(Bookings::Scope::Valid, 0), bookings);
    headRow->addWidget(Label5);
    headRow->addStretch(1);
    for (int i = 0; i < 2; ++i) {
        // Filled by LView3_ItemClick with the card number and the book code of the clicked
        // reservation.
        Txtpa[size_t(i)] = new QLineEdit(bookings);
        Txtpa[size_t(i)]->setReadOnly(true);
        Txtpa[size_t(i)]->setMaximumWidth(110);
        headRow->addWidget(Txtpa[size_t(i)]);
    }
    right->addLayout(headRow);
    auto *listRow = new QHBoxLayout;
    const char *listCaptions[] = {"清除過期", "全部過期", "全部預約", "個人預約"};
    // Continues the CMDButbk numbering, so the caption index is shifted by three: button 3 takes
    // caption 0, button 6 takes caption 3.
    for (int i = 3; i <= 6; ++i) {
        CMDButbk[size_t(i)] = sizedButton(listCaptions[i - 3], bookings);
        listRow->addWidget(CMDButbk[size_t(i)]);
    }
    listRow->addStretch(1);
    right->addLayout(listRow);
    auto *deleteRow = new QHBoxLayout;
    CButBE = sizedButton("預約列表 - 刪除勾選", bookings, 150);
    CButBEa[0] = sizedButton("全選", bookings, 44);
    CButBEa[1] = sizedButton("全否", bookings, 44);
    // Stays empty until SetupBookingLists fills it with the sort choices.
    Combo2 = new QComboBox(bookings);
    Command5 = sizedButton("確定", bookings, 44);
    deleteRow->addWidget(CButBE);
    deleteRow->addWidget(CButBEa[0]);
    deleteRow->addWidget(CButBEa[1]);
    deleteRow->addStretch(1);
    deleteRow->addWidget(publicMod::textLabel("排序", bookings));
    deleteRow->addWidget(Combo2);
    deleteRow->addWidget(Command5);
    right->addLayout(deleteRow);
    LView3 = reportList(bookings, true);
    right->addWidget(LView3, 1);
    columns->addLayout(right, 1);
    BKTab->addTab(bookings, QStringLiteral("預約書籍"));

    // Page 2: the kinds, the find box and the holder's card beside the list.
    auto *tracking = new QWidget;
    auto *t = new QVBoxLayout(tracking);
    t->setContentsMargins(3, 3, 3, 3);
    auto *kindRow = new QHBoxLayout;
    const char *trackCaptions[] = {"全部統計", "找尋", "新書統計", "逾期統計", "內閱統計",
                                   "清除",     "會員內閱", "會員外借", "今日限還"};
    // All nine are made before any is placed, because two of them, 1 (find) and 5 (clear), go into
    // the find row further down. The index doubles as the kind that CMDdBut_Click hands to
    // ListOutBks, so reordering the captions changes what the buttons do.
    for (int i = 0; i < 9; ++i)
        CMDdBut[size_t(i)] = sizedButton(trackCaptions[i], tracking, 72);
    for (int i : {0, 2, 3, 4, 6, 7, 8})
        kindRow->addWidget(CMDdBut[size_t(i)]);
    DTPicker3 = datePicker(tracking);
    kindRow->addWidget(DTPicker3);
    kindRow->addStretch(1);
    t->addLayout(kindRow);
    auto *findRow = new QHBoxLayout;
    Combo3 = new QComboBox(tracking);
    Combo3->addItems({QStringLiteral("姓名"), QStringLiteral("卡號"), QStringLiteral("書名")});
    TxtFvip = new QLineEdit(tracking);
    TxtFvip->setMaximumWidth(150);
    findRow->addWidget(Combo3);
    findRow->addWidget(TxtFvip);
    findRow->addWidget(CMDdBut[1]);
    findRow->addWidget(CMDdBut[5]);
    Text1 = new QLineEdit(tracking);
    Text3 = new QLineEdit(tracking);
    Text4 = new QLineEdit(tracking);
    // The three boxes show the clicked line and are filled by LView4_ItemClick. The title box gets
    // twice the stretch of the other two.
    for (auto [label, box] : {std::pair{"書碼", Text1}, std::pair{"書名", Text3}, std::pair{"書類", Text4}}) {
        box->setReadOnly(true);
        findRow->addWidget(publicMod::textLabel(label, tracking));
        findRow->addWidget(box, box == Text3 ? 2 : 1);
    }
    t->addLayout(findRow);
    auto *body = new QHBoxLayout;
    LView4 = reportList(tracking, false);
    body->addWidget(LView4, 1);
    auto *card = new QVBoxLayout;
    card->setSpacing(1);
    // Needs at least ten entries: entry i - 1 goes to Label6[i], for i from 1 to 10.
    const QStringList bare = HolderCard::bareTrackingLabels();
    for (int i = 1; i <= 10; ++i)
        Label6[size_t(i)] = new QLabel(bare.at(i - 1), tracking);
    // Starts blank and holds the status text that comes with the holder's card.
    Label6[14] = new QLabel(tracking);
    auto *cardRow = new QHBoxLayout;
    Txtqvip = new QLineEdit(tracking);
    Txtqvip->setReadOnly(true);
    Txtqvip->setMaximumWidth(110);
    cardRow->addWidget(Label6[1]);
    cardRow->addWidget(Txtqvip);
    card->addLayout(cardRow);
    for (int i = 2; i <= 10; ++i)
        card->addWidget(Label6[size_t(i)]);
    card->addWidget(Label6[14]);
    card->addStretch(1);
    body->addLayout(card);
    t->addLayout(body, 1);
    BKTab->addTab(tracking, QStringLiteral("已租未還追蹤"));

    // Needs PicVipBKS and HFGrida to exist already, so the rental page has to be built before
    // these pages.
    buildBookingPanel();

    // Wiring.
    connect(CMDButton1, &GlossButton::Click, this, &Frm_user_bk::CMDButton1_Click);
    connect(CMDButton2, &GlossButton::Click, this, &Frm_user_bk::CMDButton2_Click);
    // activated fires only when the user picks an entry, so filling the box or setting its index
    // in code does not move the focus.
    connect(Cmbdirbk, &QComboBox::activated, this, [this](int) { Cmbdirbk_Click(); });
    // i is captured by value, so each button keeps its own index after the loop has ended.
    for (int i = 0; i < 7; ++i)
        connect(CMDButbk[size_t(i)], &GlossButton::Click, this, [this, i] { CMDButbk_Click(i); });
    connect(CButBE, &GlossButton::Click, this, &Frm_user_bk::CButBE_Click);
    for (int i = 0; i < 2; ++i)
        connect(CButBEa[size_t(i)], &GlossButton::Click, this, [this, i] { CButBEa_Click(i); });
    connect(Command5, &GlossButton::Click, this, &Frm_user_bk::Command5_Click);
    // itemChanged also fires for colour and text changes. Only column 0 carries the tick, so the
    // other columns are ignored.
    connect(LView2, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *, int column) {
        if (column == 0)
            LView2_ItemCheck();
    });
    connect(LView3, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView3_ItemClick(item); });
    // LView3_ItemClick puts the holder's details into the tooltip; they are dropped once the list
    // loses the focus.
    EventHook::on(LView3, QEvent::FocusOut, [this](QEvent *) {
        LView3->setToolTip(QString());
        return false;
    }, this);
    EventHook::on(Txtfbk, QEvent::KeyPress, [this](QEvent *e) {
        // 13 is Enter. With a blank box the key starts no search, whereas the button passes even
        // blank text on to the search.
        if (EventHook::keyCode(static_cast<QKeyEvent *>(e)) == 13 && !Txtfbk->text().trimmed().isEmpty())
            CMDButton1_Click();
        return false;
    }, this);
    for (int i = 0; i < 9; ++i)
        connect(CMDdBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDdBut_Click(i); });
    connect(LView4, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView4_ItemClick(item); });
    // Typed letters are capitals, as card numbers are.
    connect(TxtFvip, &QLineEdit::textEdited, this, [this](const QString &text) {
        // setText moves the cursor to the end, so its place is kept and put back; otherwise a
        // letter typed mid-text would throw the cursor out of position. setText does not emit
        // textEdited, so this handler does not call itself again.
        const int at = TxtFvip->cursorPosition();
        TxtFvip->setText(text.toUpper());
        TxtFvip->setCursorPosition(at);
    });
    EventHook::on(TxtFvip, QEvent::KeyPress, [this](QEvent *e) {
        // Enter goes straight to FindTrackRow, without the check for an empty list that the find
        // button makes first.
        if (EventHook::keyCode(static_cast<QKeyEvent *>(e)) == 13)
            FindTrackRow(TxtFvip->text(), LView4, Combo3->currentText());
        return false;
    }, this);
}

// Called from buildBookingPages. It adds the pick boxes and buttons to a panel that already exists
// and hooks the keys and clicks of its grid, so that HFGrida_Pick can fill the boxes.
void Frm_user_bk::buildBookingPanel()
{
    // The panel's grid comes with the rental page; its boxes and buttons go under it.
    auto *side = qobject_cast<QVBoxLayout *>(PicVipBKS->layout());
    PicVipBKS->setToolTip(QStringLiteral("請使用鍵盤<上,下>鍵來選取書籍"));
    auto *boxes = new QGridLayout;
    TxtrecallBK = new QLineEdit(PicVipBKS);
    TxtrecallName = new QLineEdit(PicVipBKS);
    TxtrecallBK->setReadOnly(true);
    TxtrecallName->setReadOnly(true);
    TxtrecallBK->setMinimumWidth(60);
    TxtrecallName->setMinimumWidth(60);
    // The panel keeps its width beside the cart, whatever the grid holds, so
    // the counter still fits a 1024 wide screen with the panel shown.
    PicVipBKS->setFixedWidth(176);
    CBKSBut = sizedButton("帶入", PicVipBKS, 48);
    GlossButclear = sizedButton("個人預約表清除", PicVipBKS, 100);
    // Stays off until ShowVipBookings has listed at least one reservation of the signed-in member.
    GlossButclear->setEnabled(false);
    boxes->addWidget(publicMod::textLabel("書碼", PicVipBKS), 0, 0);
    boxes->addWidget(TxtrecallBK, 0, 1);
    boxes->addWidget(CBKSBut, 0, 2);
    boxes->addWidget(publicMod::textLabel("書名/集數", PicVipBKS), 1, 0);
    boxes->addWidget(TxtrecallName, 1, 1, 1, 2);
    boxes->addWidget(GlossButclear, 2, 0, 1, 3);
    if (side)
        side->addLayout(boxes);
    connect(CBKSBut, &GlossButton::Click, this, &Frm_user_bk::CBKSBut_Click);
    connect(GlossButclear, &GlossButton::Click, this, &Frm_user_bk::GlossButclear_Click);
    // The row used is the one current when the key goes down (the grid moves after).
    EventHook::on(HFGrida, QEvent::KeyPress, [this](QEvent *e) {
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        // 37 to 40 are the arrow keys: left, up, right, down. Pressing Down on row 2 therefore
        // fills the boxes from row 2.
        if (code >= 37 && code <= 40)
            HFGrida_Pick();
        return false;
    }, this);
    // Mouse events of a scrolling widget arrive at its viewport, so a hook on the grid itself
    // would not see the release.
    EventHook::on(HFGrida->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        // After the grid has taken the click, so the current row is the one clicked.
        QTimer::singleShot(0, this, &Frm_user_bk::HFGrida_Pick);
        return false;
    }, this);
}

// ---- the lists of page 1 ----------------------------------------------------------

void Frm_user_bk::SetupBookingLists()
{
    // Nine titles and nine widths, which must stay in step. Other code uses the positions: column
    // 2 is coloured for ticked rows, and column 8 is tested for "Y" when all are selected.
    setColumns(LView2,
               {QStringLiteral("編號"), QStringLiteral("國際書碼"), QStringLiteral("店內書碼"), QStringLiteral("中文書名"),
                QStringLiteral("集數"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"), QStringLiteral("數量"),
                QStringLiteral("預約")},
               {700, 1600, 1200, 2700, 700, 1200, 1200, 700, 700});
    // Thirteen columns, also used by position: LView3_ItemClick reads the card from 1 and the book
    // code from 7, and ListBookings colours 1 to 12.
    setColumns(LView3,
               {QStringLiteral("編號"), QStringLiteral("會員卡號"), QStringLiteral("電話"), QStringLiteral("手機"),
                QStringLiteral("會員類別"), QStringLiteral("預約日期"), QStringLiteral("預約期限"), QStringLiteral("國際書碼"),
                QStringLiteral("中文書名"), QStringLiteral("集數"), QStringLiteral("書籍類別"), QStringLiteral("排放櫃位"),
                QStringLiteral("數量")},
               {700, 1100, 1100, 1100, 1100, 1100, 1100, 1400, 1400, 700, 1100, 1100, 700});
    // Emptied first, so a second call does not double the choices.
    Combo2->clear();
    Combo2->addItems(Bookings::sortChoices());
    Combo2->setCurrentIndex(0);
}

// Refills LView3 with one kind of reservation. kind is cast to Bookings::Scope unchecked, so it
// must be one of its values; the buttons pass 1 for 全部預約, 2 for 全部過期 and 3 for 個人預約, the last
// going by the signed-in card.
void Frm_user_bk::ListBookings(int kind)
{
    const auto scope = Bookings::Scope(kind);
    const std::optional<QList<Bookings::ListRow>> rows = Bookings::list(scope, signedInCard(), Clock::today());
    if (!rows)
        return;  // the list and its count stay as they were
    // With sorting on, the tree could move rows while they are being added; off, they stay in the
    // order they were read and the numbers run 1, 2, 3 down the list.
    LView3->setSortingEnabled(false);
    LView3->clear();
    int n = 0;
    for (const Bookings::ListRow &r : *rows) {
        // The row id travels with the item, so CButBE_Click can delete the right record even after
        // the list has been sorted.
        QTreeWidgetItem *item = addRow(LView3, ++n, r.cells(), r.rowId);
        if (r.isBack())
            for (int c = 1; c <= 12; ++c)
                item->setForeground(c, Qt::blue);
    }
    // A member's own list leaves the count alone, so Label5 goes on showing the figure of the last
    // list of another scope.
    if (scope != Bookings::Scope::Member)
        Label5->setText(Bookings::countCaption(scope, n));
}

// Does not touch LView3; the caller has to list again afterwards, as button 3 does.
void Frm_user_bk::DeleteExpiredBookings()
{
    (void)Bookings::deleteExpired(Clock::today());  // the list that follows shows what is left
}

// Recounts the whole list rather than adjusting a total, so it is right after one tick as well as
// after a mass change, and it can be called at any time.
void Frm_user_bk::LView2_ItemCheck()
{
    // Unticked rows get this colour back, which undoes the blue of an earlier tick.
    const QBrush normal = palette().brush(QPalette::ButtonText);
    int ticked = 0;
    // setForeground would raise itemChanged for each row. Only the widget's signals are blocked,
    // not its model's, so the new colours are still painted.
    const QSignalBlocker quiet(LView2);
    for (int i = 0; i < LView2->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView2->topLevelItem(i);
        const bool on = item->checkState(0) == Qt::Checked;
        item->setForeground(2, on ? QBrush(Qt::blue) : normal);
        ticked += on ? 1 : 0;
    }
    Label3[4]->setText(LocalBookSearch::tickedCaption(ticked));
}

// Runs the local search and refills LView2. A refused search or a choice that is no field leaves
// the earlier results standing; only a search that was carried out replaces them.
void Frm_user_bk::CMDButton1_Click()
{
    // Timer1 is started when an action on this page fails for lack of a member; the next search or
    // button press stops it.
    Timer1->stop();
    const LocalBookSearch::Result found = LocalBookSearch::search(
        {Cmbdirbk->currentText(), Txtfbk->text(), Optfbk[0]->isChecked(), Chkfbk->isChecked()});
    if (found.kind == LocalBookSearch::Result::Refused) {
        Msg::show(found.message);
        return;
    }
    if (found.kind == LocalBookSearch::Result::NotAField)
        return;
    // A failed query lists nothing: the count says 0, no message.
    const QSignalBlocker quiet(LView2);
    LView2->clear();
    Label3[3]->setText(LocalBookSearch::foundCaption(0));
    int n = 0;
    for (const LocalBookSearch::Book &b : found.books) {
        QTreeWidgetItem *item = addRow(LView2, ++n, b.cells(), b.rowId);
        // Column 8 is the reservation mark: blue when allOut() holds for the book, dark red
        // otherwise.
        item->setForeground(8, b.allOut() ? Qt::blue : Qt::darkRed);
    }
    // An empty result does not disable the frame; it stays as it was.
    if (n > 0)
        Frame4->setEnabled(true);
    Label3[3]->setText(LocalBookSearch::foundCaption(n));
}

// Clearing is left to the counter's own Cancel command; nothing is reset here directly.
void Frm_user_bk::CMDButton2_Click()
{
    CMDBut_Click(CounterModes::Cancel);
}

void Frm_user_bk::Cmbdirbk_Click()
{
    // Book codes are typed or scanned; the other fields may be typed in Chinese.
    if (Cmbdirbk->currentIndex() == 0)
        publicMod::ImeOff(Txtfbk);
    else
        Txtfbk->setAttribute(Qt::WA_InputMethodEnabled, true);
    // The field has been chosen, so the user can type or scan at once.
    Txtfbk->setFocus();
}

// Handles the seven CMDButbk buttons: 0 and 1 set the ticks, 2 reserves the ticked books, 3
// removes expired reservations, 4 to 6 choose which reservations are listed.
void Frm_user_bk::CMDButbk_Click(int Index)
{
    Timer1->stop();
    const int listed = LView2->topLevelItemCount();
    switch (Index) {
    case 0:
    case 1: {
        if (listed == 0) {
            Msg::show(Bookings::noBooksListedMessage());
            return;
        }
        // Without this each changed tick would run LView2_ItemCheck, which walks the whole list:
        // 500 rows could mean 250,000 visits. Blocked, a single call after the loop does the
        // colours and the count.
        const QSignalBlocker quiet(LView2);
        for (int i = 0; i < listed; ++i) {
            QTreeWidgetItem *item = LView2->topLevelItem(i);
            // 全選 ticks only the rows with "Y" in column 8 and unticks the rest, even those ticked
            // by hand; 全否 unticks every row.
            item->setCheckState(0, Index == 0 && item->text(8) == QStringLiteral("Y") ? Qt::Checked : Qt::Unchecked);
        }
        LView2_ItemCheck();
        return;
    }
    case 2: {
        const QList<QTreeWidgetItem *> ticked = tickedItems(LView2);
        // Asked before anything is stored or cleared, so a refusal leaves the list and its ticks
        // intact. Only the missing member also starts Timer1.
        if (const auto refusal = Bookings::reserveRefusal(listed, int(ticked.size()), memberClassText(), signedInCard())) {
            Msg::show(refusal->message);
            if (refusal->reason == Bookings::NoMember)
                Timer1->start();
            return;
        }
        // The ids must be copied out now: clearing LView2 below deletes the items that ticked
        // points to.
        QList<qint64> books;
        for (const QTreeWidgetItem *item : ticked)
            books << item->data(0, kRowIdRole).toLongLong();
        const PostingResult saved =
            Bookings::reserve(books, {signedInCard(), memberClassText(), DTPES->date(), CmbES->currentIndex()});
        {
            // The list is emptied whether or not saving worked, so another reservation begins with
            // a new search. The block ends the signal blocking before the message and the refill
            // of LView3.
            const QSignalBlocker quiet(LView2);
            LView2->clear();
        }
        if (saved.failed())
            Msg::show(QStringLiteral("預約書籍未完成:\n") + saved.message, Msg::Critical, QStringLiteral("預約書籍"));
        // Also runs after a failure, so the list shows what is really stored.
        ListBookings(1);
        return;
    }
    case 3:
        // Deletion has to come first, or the list would still show the rows just removed.
        DeleteExpiredBookings();
        ListBookings(1);
        return;
    case 4: ListBookings(2); return;
    case 5: ListBookings(1); return;
    case 6:
        // Both the card and the member class must be present; either one missing counts as not
        // signed in.
        if (signedInCard().isEmpty() || memberClassText().isEmpty()) {
            Msg::show(QStringLiteral("個人預約書籍,必須先登入會員.") + kMemberMissing);
            Timer1->start();
            return;
        }
        ListBookings(3);
        return;
    default: return;
    }
}

// Deletes the ticked reservations by row id. The rows are then read afresh instead of being taken
// out of the widget, so the list also tells the truth after a failed deletion.
void Frm_user_bk::CButBE_Click()
{
    if (LView3->topLevelItemCount() == 0)
        return;
    QList<qint64> rows;
    for (const QTreeWidgetItem *item : tickedItems(LView3))
        rows << item->data(0, kRowIdRole).toLongLong();
    const PostingResult removed = Bookings::deleteRows(rows);
    if (removed.failed())
        Msg::show(QStringLiteral("刪除預約未完成:\n") + removed.message, Msg::Critical, QStringLiteral("預約書籍"));
    // Goes back to list 1 even when the ticks were made in the expired or the personal list.
    ListBookings(1);
}

// Ticks or unticks every row without a condition, unlike 全選 of the search results. No signal
// blocking is needed, as this page connects nothing to itemChanged of LView3.
void Frm_user_bk::CButBEa_Click(int Index)
{
    for (int i = 0; i < LView3->topLevelItemCount(); ++i)
        LView3->topLevelItem(i)->setCheckState(0, Index == 0 ? Qt::Checked : Qt::Unchecked);
}

void Frm_user_bk::Command5_Click()
{
    if (LView3->topLevelItemCount() == 0) {
        Msg::show(QStringLiteral("無預約記錄,無法排序!!"));
        return;
    }
    // A choice that matches no column gives a negative number; the column used last is then kept.
    if (const int column = Bookings::sortColumn(Combo2->currentText()); column >= 0)
        m_bookingSortColumn = column;
    // Sorts once and leaves automatic sorting off. The numbers in column 0 move with their rows,
    // so they no longer run in order, and the next listing returns to the order read.
    LView3->sortItems(m_bookingSortColumn, Qt::AscendingOrder);
}

void Frm_user_bk::LView3_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const QString card = item->text(1);
    Txtpa[0]->setText(card);
    Txtpa[1]->setText(item->text(7));
    // The holder is read anew on every click, and the details remain as the tooltip until the list
    // loses the focus.
    LView3->setToolTip(HolderCard::tooltip(HolderCard::read(card)));
}

// ---- the reservation panel of page 0 -------------------------------------------------

namespace {
// Shared by both kinds of panel list. An empty GridRows leaves no reservation to pick, which is
// how a failed query is shown.
void fillRecallGrid(FlexGrid *grid, const Bookings::GridRows &g)
{
    grid->setData(g.headers, g.rows, g.rowIds);
    // Row 0 holds the headers, so numbering starts at 1: with three reservations r runs from 1 to
    // 3. It has to follow setData, which supplies the rows.
    for (int r = 1; r < grid->Rows(); ++r)
        grid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(grid, {.dates = MSHFGIRDMod::DateCells::DayOrTime});
}
}  // namespace

// Passes the result on even when the query failed; showRecallBks deals with the missing value.
void Frm_user_bk::ListRecallBks()
{
    showRecallBks(Bookings::readyList(Clock::today()));
}

// Takes rows that have already been read, so a caller holding a result can show it without a
// second query. The boxes are emptied first, since a code picked from the old rows could otherwise
// still be brought in.
void Frm_user_bk::showRecallBks(const std::optional<Bookings::GridRows> &rows)
{
    GlossButclear->setEnabled(false);
    TxtrecallBK->clear();
    TxtrecallName->clear();
    RecallGridKind = 0;
    // A failed query empties the grid: its old rows would be picked under the new kind.
    fillRecallGrid(HFGrida, rows.value_or(Bookings::GridRows{}));
}

// Fills the panel with the signed-in member's own reservations and marks the grid as kind 1, where
// showRecallBks sets 0. The panel is opened only if there is something to show.
void Frm_user_bk::ShowVipBookings()
{
    GlossButclear->setEnabled(false);
    TxtrecallBK->clear();
    TxtrecallName->clear();
    RecallGridKind = 1;
    // The card as the member file stores it (a card may hold inner blanks).
    const QString card = signedInCard();
    Bookings::GridRows rows;
    // The lambda writes to rows by reference. A failed query becomes an empty set and is then
    // treated like a member without reservations.
    memberRun([&] { rows = Bookings::memberList(card).value_or(Bookings::GridRows{}); });
    fillRecallGrid(HFGrida, rows);
    // Leaves the clear button off, and the panel's visibility and the caption of CnewBut[3] as
    // they were.
    if (rows.rows.isEmpty())
        return;
    GlossButclear->setEnabled(true);
    PicVipBKS->show();
    // The caption names what the next press does: hide, while the panel is shown.
    // GlossButclear_Click turns it back to show.
    CnewBut[3]->setCaption(QStringLiteral("隱預約表"));
    CnewBut[3]->setForeColor(Qt::blue);
}

// Copies the grid's current row into the two boxes that CBKSBut_Click works from. The book is
// looked up by the row's id, not by the cell texts.
void Frm_user_bk::HFGrida_Pick()
{
    const int row = HFGrida->Row();
    // Row 0 is the header and a negative row means none is current; the boxes then keep their
    // content.
    if (row <= 0)
        return;
    const Bookings::Pick p = Bookings::pick(HFGrida->RowId(row));
    TxtrecallBK->setText(p.code);
    TxtrecallName->setText(p.name);
}

void Frm_user_bk::CBKSBut_Click()
{
    if (TxtrecallBK->text().isEmpty()) {
        Msg::show(QStringLiteral("無書碼,無法帶入"), Msg::Critical, QStringLiteral("帶入書碼取代刷書"));
        return;
    }
    // The picked code takes the place of a scanned one: it is put into TxtBar and Enter (13) is
    // simulated, so it goes through the same steps as a scan. The text must be set before the key
    // is sent.
    TxtBar->setText(TxtrecallBK->text());
    TxtBar_KeyDown(13, 0);
}

// Removes all reservations of the signed-in card, but only after a Yes. A failure leaves the panel
// open with its rows; success hides it and resets the button that shows it.
void Frm_user_bk::GlossButclear_Click()
{
    if (Msg::show(QStringLiteral("確定要清除個人的預約記錄?\n當選擇{是(Yes)},系統清除後自動關閉預約視窗!!"), Msg::Question,
                  QStringLiteral("清除預約書籍記錄"), Msg::YesNo)
        != Msg::AnsYes)
        return;
    const PostingResult cleared = Bookings::clearCard(signedInCard());
    if (cleared.failed()) {
        Msg::show(QStringLiteral("清除預約記錄未完成:\n") + cleared.message, Msg::Critical,
                  QStringLiteral("清除預約書籍記錄"));
        return;
    }
    PicVipBKS->hide();
    CnewBut[3]->setCaption(QStringLiteral("顯預約表"));
    CnewBut[3]->setForeColor(Qt::black);
}

// ---- page 2: rented-out tracking ----------------------------------------------------------

void Frm_user_bk::SetupTrackLists()
{
    setColumns(LView4, RentedOutTracking::headers(false), RentedOutTracking::widths(false));
}

// The due list has its own columns, among them the state in column 13 that ListOutBks colours. The
// column set must match the dueOn given to cells(), or texts land under the wrong titles.
void Frm_user_bk::SetupDueTrackList()
{
    setColumns(LView4, RentedOutTracking::headers(true), RentedOutTracking::widths(true));
}

// Fills LView4 with one kind of rented-out lines. The columns are set even if the query failed, so
// old rows do not stay under the heading of a new kind.
void Frm_user_bk::ListOutBks(int kind)
{
    const bool dueOn = kind == RentedOutTracking::DueOn;
    const std::optional<QList<RentedOutTracking::Line>> lines =
        RentedOutTracking::lines(kind, Clock::today(), DTPicker3->date());
    if (dueOn)
        SetupDueTrackList();
    else
        SetupTrackLists();
    if (!lines)
        return;  // the list stays empty under its columns
    int n = 0;
    for (const RentedOutTracking::Row &row : RentedOutTracking::runs(*lines)) {
        QTreeWidgetItem *item = addRow(LView4, ++n, row.cells(dueOn));
        // Row 1 always opens a run and keeps the default colour. For a run of three lines followed
        // by a new one, rows 2 and 3 turn orange in columns 4 to 9 and row 4 is black.
        if (n > 1)
            for (int c = 4; c <= 9; ++c)
                item->setForeground(c, row.firstOfRun ? QColor(Qt::black) : kLaterLine);
        for (int c = 1; c <= 3; ++c)
            item->setForeground(c, Qt::blue);
        item->setForeground(10, Qt::red);
        // Column 13 exists only in the due list, hence the test of dueOn first.
        if (dueOn && row.line.state == QStringLiteral("已租"))
            item->setForeground(13, Qt::red);
    }
}

// Index 1 finds, 5 empties the find box, and any other index must be a kind known to
// RentedOutTracking; the rest are ignored.
void Frm_user_bk::CMDdBut_Click(int Index)
{
    if (Index == 1) {
        if (LView4->topLevelItemCount() == 0)
            Msg::show(RentedOutTracking::emptyListMessage());
        else
            FindTrackRow(TxtFvip->text(), LView4, Combo3->currentText());
        return;
    }
    // Only the find text goes; the list and the holder's card stay on view.
    if (Index == 5) {
        TxtFvip->clear();
        TxtFvip->setFocus();
        return;
    }
    if (!RentedOutTracking::isKind(Index))
        return;
    TxtFvip->clear();
    const QStringList bare = HolderCard::bareTrackingLabels();
    // The holder shown belongs to the old list, so his labels return to their bare captions before
    // the new one is read.
    for (int i = 1; i <= 10; ++i)
        Label6[size_t(i)]->setText(bare.at(i - 1));
    ListOutBks(Index);
}

// Finds a row by text, makes it current and shows its details. fieldName only goes into the
// not-found message.
void Frm_user_bk::FindTrackRow(const QString &text, QTreeWidget *list, const QString &fieldName)
{
    QList<QStringList> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = list->topLevelItem(i);
        QStringList cells;
        // Starts at 1 to leave out the running number, which could otherwise match a search for
        // digits. The order of rows is kept, so the index found is also the item's index in the
        // list.
        for (int c = 1; c < list->columnCount(); ++c)
            cells << item->text(c);
        rows << cells;
    }
    const int found = RentedOutTracking::findRow(rows, text);
    if (found < 0) {
        Msg::show(RentedOutTracking::notFoundMessage(fieldName, text), Msg::Information, QStringLiteral("系統提示"));
        return;
    }
    QTreeWidgetItem *item = list->topLevelItem(found);
    list->scrollToItem(item);
    list->setCurrentItem(item);
    // Setting the current item in code raises no itemClicked, so the details are filled by a
    // direct call, and only for the tracking list they belong to.
    if (list == LView4)
        LView4_ItemClick(item);
    list->setFocus();
}

void Frm_user_bk::LView4_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    // Columns 12, 5 and 7 hold the book code, title and class; they must follow any change to the
    // tracking headers.
    Text1->setText(item->text(12));
    Text3->setText(item->text(5));
    Text4->setText(item->text(7));
    // A run's later lines carry no card: the member shown before stays.
    const HolderCard::Card c = HolderCard::read(item->text(1));
    if (c.found) {
        Label6[1]->setText(QStringLiteral("卡號："));
        Txtqvip->setText(c.card);
        const QStringList labels = HolderCard::trackingLabels(c);
        // trackingLabels starts with the text for Label6[2], so the offset is 2 here, against 1
        // for the bare labels, which include Label6[1]. At least nine entries are needed.
        for (int i = 2; i <= 10; ++i)
            Label6[size_t(i)]->setText(labels.at(i - 2));
    }
    // Written even when no card was found, so the status always comes from the latest read while
    // the other labels may still show the earlier member.
    Label6[14]->setText(c.status);
}
