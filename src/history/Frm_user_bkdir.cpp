/*
 * Shows rental records in eleven tabs for one member, for the walk-in card or for all members
 * together. A member comes from the grid, a typed key or the counter; the card and class are
 * stored in m_card and m_class, and loadTabs reads the record tabs from them. Each loader passes
 * its result to showTab, which fills the view and the total boxes in Txtco, while read errors
 * collect in m_failures for one message at the end. The combined mode reads first pages in a
 * background job and leaves a Pager per paged view in m_pagers, from which nextPage continues as
 * the user scrolls down.
 */
#include "history/Frm_user_bkdir.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/WalkInCard.h"
#include "history/ReportListUi.h"
#include "ui/CounterMemberPanel.h"
#include "counter/CounterPrompts.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/JobProgress.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_bkdir);

using namespace MemberHistory;

namespace {

// A read-only figure box that starts at 0, so a tab not yet loaded shows a zero total and not a
// blank.
QLineEdit *totalBox(QWidget *parent)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setReadOnly(true);
    box->setMaximumWidth(110);
    box->setAlignment(Qt::AlignRight);
    return box;
}

FlexGrid *recordGrid(QWidget *parent)
{
    auto *grid = new FlexGrid(parent);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    return grid;
}

}  // namespace

// build() has to come first, as the calls after it work on the widgets it creates.
Frm_user_bkdir::Frm_user_bkdir() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("會員 - 內閱 租書記錄"));
    build();
    MainWindowLink::setFront(6);
    // Called directly because setChecked() does not emit clicked, the signal that build() connects
    // to this handler.
    Opta_Click(MemberOption);
    Opta[0]->setChecked(true);
    SSTabBk->setCurrentIndex(0);
    Cmba->clear();
    Cmba->addItems(keyFields());
    // Entry 1 is the card number, the key showCounterMember also selects.
    Cmba->setCurrentIndex(1);
    LoadMemberCounts();
    resize(1180, 660);
    publicMod::CenterForm(this, 0, -500);
}

Frm_user_bkdir::~Frm_user_bkdir()
{
    // Counterpart of setFront(6) in the constructor; the two calls belong together.
    MainWindowLink::setFront(0);
}

void Frm_user_bkdir::build()
{
    auto *outer = new QHBoxLayout(this);
    SSTabBk = new QTabWidget(this);
    outer->addWidget(SSTabBk, 3);
    auto *right = new QVBoxLayout;
    outer->addLayout(right, 2);
    HFGrid = recordGrid(this);
    right->addWidget(HFGrid, 1);
    CMDBut0 = new GlossButton(QStringLiteral("Esc 離開"), this);
    CMDBut0->setMinimumSize(110, 32);
    right->addWidget(CMDBut0, 0, Qt::AlignLeft);
    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    right->addWidget(GradPanel1);
    auto *panel = new QVBoxLayout(GradPanel1);
    Label1[0] = new QLabel(QStringLiteral("會員統計"), GradPanel1);
    Label1[0]->setWordWrap(true);
    panel->addWidget(Label1[0]);
    auto *modes = new QHBoxLayout;
    // The button's position is passed to Opta_Click, so this order has to agree with MemberOption,
    // WalkInOption and CombinedOption.
    const char *const options[3] = {"會員", "內閱", "綜合"};
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(QString::fromUtf8(options[i]), GradPanel1);
        modes->addWidget(Opta[size_t(i)]);
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    Chk = new QCheckBox(QStringLiteral("當綜合,讀取(已還記錄)"), GradPanel1);
    modes->addWidget(Chk);
    modes->addStretch();
    panel->addLayout(modes);
    auto *lookup = new QHBoxLayout;
    Cmba = new QComboBox(GradPanel1);
    // Being editable, the box can hold text that matches no entry. LookupMember and Form_KeyDown
    // therefore compare the text with the current item before they use the index.
    Cmba->setEditable(true);
    TxtValue = new QLineEdit(GradPanel1);
    TxtValue->setToolTip(QStringLiteral("F12 - 引用記憶資料"));
    publicMod::MakeUpperCaseBox(TxtValue);
    lookup->addWidget(Cmba);
    lookup->addWidget(TxtValue, 1);
    panel->addLayout(lookup);

    // Tab 0: the member.
    auto *member = new QWidget(SSTabBk);
    auto *m = new QGridLayout(member);
    // Row i shows boxes[i] of a Member, so the captions must keep the order in which those values
    // are filled. The last two rows leave column 2 free for the hints that explain their numbers.
    const char *const captions[16] = {"建檔日期", "客戶類別", "客戶卡號", "密碼保護", "租書密碼", "姓名", "性別", "生日",
                                      "身份證號", "電話", "手機", "信箱", "地址", "備註", "租書權限", "租書本數"};
    for (int i = 0; i < 16; ++i) {
        Txt[size_t(i)] = new QLineEdit(member);
        Txt[size_t(i)]->setReadOnly(true);
        m->addWidget(new QLabel(QString::fromUtf8(captions[i]), member), i, 0);
        m->addWidget(Txt[size_t(i)], i, 1, 1, i >= 14 ? 1 : 2);
    }
    m->addWidget(new QLabel(QStringLiteral("(1:可停租,2:不停租,3:永停租)"), member), 14, 2);
    m->addWidget(new QLabel(QStringLiteral("(0:不限本,大於0則依值限本數)"), member), 15, 2);
    // These are positions in Label1, listed in display order, three to a row. For i = 4 the label
    // is Label1[22], placed in row 17, column 1. showMember repeats both arrays, and the two
    // copies have to stay alike. Label1[0] is the statistics line above the tabs.
    const int statOrder[9] = {17, 18, 20, 21, 22, 19, 1, 2, 23};
    const char *const statCaptions[9] = {"租書次數：", "消費金額：", "租書狀況：", "租欠金額：", "逾期次數：",
                                         "抵押物品：", "抵押金額：", "租書折數：", "會員狀態："};
    for (int i = 0; i < 9; ++i) {
        Label1[size_t(statOrder[i])] = new QLabel(QString::fromUtf8(statCaptions[i]), member);
        m->addWidget(Label1[size_t(statOrder[i])], 16 + i / 3, i % 3);
    }
    Frame1 = new QGroupBox(QStringLiteral("停租記錄"), member);
    auto *f = new QVBoxLayout(Frame1);
    TxtMsg = new QPlainTextEdit(Frame1);
    TxtMsg->setReadOnly(true);
    f->addWidget(TxtMsg);
    m->addWidget(Frame1, 0, 3, 14, 1);
    m->setColumnStretch(1, 2);
    m->setColumnStretch(3, 2);
    // The member's boxes scroll on a small screen.
    auto *memberScroll = new QScrollArea(SSTabBk);
    memberScroll->setWidgetResizable(true);
    memberScroll->setFrameShape(QFrame::NoFrame);
    memberScroll->setWidget(member);
    SSTabBk->addTab(memberScroll, QStringLiteral("基本資料"));

    // The boxes must exist before the first tabPage call, which moves them from the tab widget
    // onto their page.
    for (int i = 0; i < 18; ++i)
        Txtco[size_t(i)] = totalBox(SSTabBk);
    HFGrid3 = recordGrid(SSTabBk);
    HFGrid4 = recordGrid(SSTabBk);
    auto *pointsBox = new QGroupBox(QStringLiteral("購買點數記錄"), SSTabBk);
    (new QVBoxLayout(pointsBox))->addWidget(HFGrid3);
    auto *monthBox = new QGroupBox(QStringLiteral("購買包月記錄"), SSTabBk);
    (new QVBoxLayout(monthBox))->addWidget(HFGrid4);
    // The numbers in the list pick boxes in Txtco, and the loader of a tab passes the first of
    // them to showTab. Here the points grid owns box 0 and the month grid box 1; the next tab
    // starts at 2, as LoadOnLoanTab does. Changing one side without the other puts totals under
    // the wrong caption.
    SSTabBk->addTab(tabPage(1, pointsBox, {{0, QStringLiteral("點數合計")}, {1, QStringLiteral("包月合計")}}, monthBox),
                    QStringLiteral("續點續包"));
    LView1 = new QTreeWidget(SSTabBk);
    SSTabBk->addTab(tabPage(2, LView1, {{2, QStringLiteral("租書書數")}, {3, QStringLiteral("租金合計")}, {4, QStringLiteral("租點合計")}}),
                    QStringLiteral("已租未逾期"));
    LView2 = new QTreeWidget(SSTabBk);
    SSTabBk->addTab(tabPage(3, LView2, {{5, QStringLiteral("逾期書數")}, {6, QStringLiteral("逾期金")}, {7, QStringLiteral("逾期點")}}),
                    QStringLiteral("已租逾期"));
    HFGrid1 = recordGrid(SSTabBk);
    SSTabBk->addTab(tabPage(4, HFGrid1,
                            {{8, QStringLiteral("已還書數")}, {9, QStringLiteral("租金合計")}, {10, QStringLiteral("租點合計")},
                             {11, QStringLiteral("扣金合計")}}),
                    QStringLiteral("已還記錄"));
    LView4 = new QTreeWidget(SSTabBk);
    SSTabBk->addTab(tabPage(5, LView4, {{12, QStringLiteral("退租書數")}}), QStringLiteral("退租記錄"));
    List2 = new QListWidget(SSTabBk);
    SSTabBk->addTab(tabPage(6, List2, {{13, QStringLiteral("原租欠金額 (減) 清付金額 (尚差)")}}), QStringLiteral("租欠還金"));
    List3 = new QListWidget(SSTabBk);
    SSTabBk->addTab(tabPage(7, List3, {{14, QStringLiteral("總計時消費金額")}}), QStringLiteral("計時記錄"));
    HFGrid2 = recordGrid(SSTabBk);
    SSTabBk->addTab(tabPage(8, HFGrid2, {{15, QStringLiteral("總商品消費金額")}}), QStringLiteral("商品記錄"));
    HFGrid5 = recordGrid(SSTabBk);
    SSTabBk->addTab(tabPage(9, HFGrid5, {{16, QStringLiteral("總書況記錄金額")}}), QStringLiteral("書況記錄"));
    HFGrid6 = recordGrid(SSTabBk);
    SSTabBk->addTab(tabPage(10, HFGrid6, {{17, QStringLiteral("{加.續}方案記錄金額")}}), QStringLiteral("方案記錄"));
    // Reaching the bottom of a view asks for its next page. Views without an entry in m_pagers,
    // such as those showing a single member, are ignored by nextPage.
    for (QTreeWidget *list : {LView1, LView2, LView4})
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, list](int v) {
            if (v == list->verticalScrollBar()->maximum())
                nextPage(list);
        });
    for (FlexGrid *grid : {HFGrid1, HFGrid2, HFGrid3, HFGrid4, HFGrid5})
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, grid](int v) {
            if (v == grid->verticalScrollBar()->maximum())
                nextPage(grid);
        });

    connect(CMDBut0, &GlossButton::Click, this, [this] { CMDBut_Click(0); });
    // Mouse events of a scroll area arrive at its viewport while key events go to the widget
    // itself, hence the two different targets here and below. Row 0 is the header and picks
    // nobody.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        if (HFGrid->Row() >= 1)
            ShowPickedMember(HFGrid->TextMatrix(HFGrid->Row(), 2));
        return false;
    });
    // An arrow picks the row it moved to.
    EventHook::on(HFGrid, QEvent::KeyRelease, [this](QEvent *e) {
        const int key = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        // Codes 37 to 40 are left, up, right and down.
        if (key >= 37 && key <= 40 && HFGrid->Row() >= 1)
            ShowPickedMember(HFGrid->TextMatrix(HFGrid->Row(), 2));
        return false;
    });
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CMDBut_Click(0);
            return true;
        }
        if (code == Qt::Key_F12) {
            Form_KeyDown(123);
            return true;
        }
        // Enter starts a lookup just from the key box; in another widget it is not handled here.
        if (code == 13 && target == TxtValue) {
            LookupMember();
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({HFGrid, CMDBut0, Opta[0], Opta[1], Opta[2], Chk, Cmba, TxtValue, SSTabBk});
}

// Builds a page with the view on top, an optional second view of equal height below it and a row
// of captioned total boxes at the bottom. The boxes are the shared ones from Txtco, so a box
// number may appear on one page only: a second use would pull it off the first.
QWidget *Frm_user_bkdir::tabPage(int index, QWidget *view, const QList<QPair<int, QString>> &totals, QWidget *second)
{
    (void)index;
    auto *page = new QWidget(SSTabBk);
    auto *v = new QVBoxLayout(page);
    v->addWidget(view, 1);
    if (second)
        v->addWidget(second, 1);
    auto *row = new QHBoxLayout;
    for (const auto &[box, caption] : totals) {
        row->addWidget(new QLabel(caption, page));
        Txtco[size_t(box)]->setParent(page);
        row->addWidget(Txtco[size_t(box)]);
    }
    row->addStretch();
    v->addLayout(row);
    return page;
}

// Fills in the key without looking it up, unlike showCounterMember.
void Frm_user_bkdir::takeMemberKey(const QString &key)
{
    TxtValue->setText(key);
}

// Fills the member grid and the statistics line. The error comes last, after whatever could be
// read is on screen.
void Frm_user_bkdir::LoadMemberCounts()
{
    const MemberGrid g = memberGrid();
    MSHFGIRDMod::showNumberedRows(HFGrid, g.headers, g.rows, ReportList::kGridFit);
    Label1[0]->setText(g.countsLabel);
    if (!g.error.isEmpty())
        Msg::show(QStringLiteral("無法讀取會員資料:\n") + g.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

void Frm_user_bkdir::showCounterMember(const QString &card)
{
    // Also resets text typed into the editable box, so the check at the start of LookupMember
    // passes.
    Cmba->setCurrentIndex(1);  // 卡號
    TxtValue->setText(card);
    LookupMember();
}

// Resolves the typed key to a member. Several matches go to chooseAmong; a single match, no match
// and a failed read are told apart in showFound.
void Frm_user_bkdir::LookupMember()
{
    const int key = Cmba->currentIndex();
    // Typing into the box does not change the current index, so the index alone could point to a
    // key other than the one displayed. Text that differs from the item stops the lookup.
    if (key < 0 || Cmba->currentText() != Cmba->itemText(key)) {
        Msg::show(kNoComboItem, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    const QString value = TxtValue->text();
    const Found found = findByKey(key, value);
    if (!found.candidates.isEmpty()) {
        chooseAmong(key, value, found.candidates);
        return;
    }
    showFound(found, key, value);
}

// Several members share the key: the operator picks one, which is then read by its card.
void Frm_user_bkdir::chooseAmong(int key, const QString &value, const QList<MemberLookup::Member> &members)
{
    QWidget *window = WindowRegistry::window(QStringLiteral("Frm_user_rkey"));
    // The chooser is reached through its interface alone. A missing window and one of another type
    // both give a null pointer here and end in the same message.
    auto *chooser = dynamic_cast<CounterMemberChooser *>(window);
    if (!chooser) {
        publicMod::notAvailable(QStringLiteral("會員重複"), this);
        return;
    }
    const QList<CounterMemberChooser::Candidate> listed = CounterMemberChooser::candidatesOf(members);
    QPointer<Frm_user_bkdir> self(this);
    // The answer may come after this window is closed, so the callback holds a QPointer, and
    // copies of the members, key and value. Without a chosen row it returns and the member on
    // screen stays.
    chooser->chooseAmong(keyFields().value(key), value, listed, [self, members, key, value](std::optional<qint64> rowId) {
        if (!self || !rowId)
            return;
        // The row id identifies the chosen one among members that share the key; the details are
        // then read again by card. The typed key and value go along for the text shown if that
        // card is no longer found.
        for (const MemberLookup::Member &m : members)
            if (m.rowId == *rowId)
                self->showFound(findByCard(m.card), key, value);
    });
}

// Nothing on screen changes until a member is there: a failed read and an unknown key each show a
// message and return. An error that comes with a member does not stop the display.
void Frm_user_bkdir::showFound(const Found &found, int key, const QString &value)
{
    if (!found.error.isEmpty() && !found.member) {
        Msg::show(QStringLiteral("無法讀取會員資料:\n") + found.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    if (!found.member) {
        Msg::show(notFoundText(key, value), Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    showMember(*found.member);
    // loadTabs takes no arguments and reads these two fields, so they must be set before it is
    // called.
    m_card = found.member->card;
    m_class = found.member->memberClass;
    TxtMsg->setPlainText(suspensionsText(m_card));
    loadTabs();
}

// Shows the member of a clicked or arrowed grid row. It differs from showFound when the card is
// gone: the boxes are then emptied and the tabs still load for that card, as its records may
// outlive the member.
void Frm_user_bkdir::ShowPickedMember(const QString &card)
{
    m_card = card;
    const Found found = findByCard(card);
    if (found.member) {
        showMember(*found.member);
        m_class = found.member->memberClass;
    } else if (!found.error.isEmpty()) {
        Msg::show(QStringLiteral("無法讀取會員資料:\n") + found.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    } else {
        // The member went away meanwhile: nothing of another member stays shown.
        Msg::show(pickedNotFoundText(card), Msg::NoIcon, QString(), Msg::Ok, this);
        m_class.clear();
        // With no statistics in the Member, showMember falls back to the bare captions, which
        // wipes the figures of the member shown before.
        showMember(Member{card, QString(), {}, {}});
    }
    TxtMsg->setPlainText(suspensionsText(card));
    loadTabs();
}

void Frm_user_bkdir::showMember(const Member &m)
{
    for (int i = 0; i < 16; ++i)
        Txt[size_t(i)]->setText(m.boxes[size_t(i)]);
    const int statOrder[9] = {17, 18, 20, 21, 22, 19, 1, 2, 23};
    const char *const statCaptions[9] = {"租書次數：", "消費金額：", "租書狀況：", "租欠金額：", "逾期次數：",
                                         "抵押物品：", "抵押金額：", "租書折數：", "會員狀態："};
    // The stored text replaces caption and figure together. If there is no entry for label 18, it
    // shows just 消費金額： again.
    for (int i = 0; i < 9; ++i)
        Label1[size_t(statOrder[i])]->setText(m.stats.value(statOrder[i], QString::fromUtf8(statCaptions[i])));
}

// Reads the record tabs for the current card one after another. Clearing m_failures first and
// showing it at the end gives one message box in place of one per failing tab, and keeps old
// errors out of it.
void Frm_user_bkdir::loadTabs()
{
    m_failures.clear();
    LoadPurchaseTab(m_card);
    LoadOnLoanTab(m_card);
    LoadOverdueTab(m_card);
    LoadReturnedTab(m_card, m_class);
    LoadWithdrawnTab(m_card);
    LoadArrearsTab(m_card);
    LoadTimedUseTab(m_card);
    LoadMerchandiseTab(m_card);
    LoadBookConditionTab(m_card);
    LoadPlanRecordsTab(m_card);
    showFailures();
}

// Switches between one member, the walk-in card and everyone. modeSwitch() decides which of tabs 0
// to 6 can be opened; tabs 7 to 10 are left as they are. The walk-in and combined modes load
// records at once, while the member mode waits for a lookup or a pick.
void Frm_user_bkdir::Opta_Click(int Index)
{
    const ModeSwitch mode = modeSwitch(Index);
    SSTabBk->setCurrentIndex(mode.selectedTab);
    for (int tab = 0; tab <= 6; ++tab)
        SSTabBk->setTabEnabled(tab, mode.on.contains(tab));
    if (Index == WalkInOption) {
        m_failures.clear();
        LoadOnLoanTab(kWalkInCard);
        LoadOverdueTab(kWalkInCard);
        // There is no member behind this card to take a class from, so the class is given as a
        // fixed text and m_class is not used.
        LoadReturnedTab(kWalkInCard, QStringLiteral("內閱"));
        LoadWithdrawnTab(kWalkInCard);
        LoadBookConditionTab(QString());
        showFailures();
    } else if (Index == CombinedOption) {
        LoadAllMembersView();
    }
}

// Answers F12, code 123: fetches the remembered value for the selected kind of key and looks it up
// at once. The key box gets the same test as in LookupMember, because the index decides which
// value is fetched.
void Frm_user_bkdir::Form_KeyDown(int KeyCode)
{
    if (KeyCode != 123)
        return;
    const int key = Cmba->currentIndex();
    if (key < 0 || Cmba->currentText() != Cmba->itemText(key)) {
        Msg::show(kNoComboItem, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    TxtValue->setText(CounterLink::memberKey(key));
    LookupMember();
}

void Frm_user_bkdir::CMDBut_Click(int Index)
{
    if (Index == 0)
        publicMod::CloseChildFormLater(QStringLiteral("Frm_menu"), this);
}

// ---- showing a tab --------------------------------------------------------------

void Frm_user_bkdir::reportFailure(const Tab &tab)
{
    // The same error from several tabs, as when one cause stops them all, is listed once.
    if (!tab.error.isEmpty() && !m_failures.contains(tab.error))
        m_failures << tab.error;
}

// A read that failed is said once the tabs are loaded; its tab shows no rows.
void Frm_user_bkdir::showFailures()
{
    if (!m_failures.isEmpty())
        Msg::show(QStringLiteral("部分記錄無法讀取:\n") + m_failures.join(QLatin1Char('\n')), Msg::Critical,
                  QStringLiteral("錯誤"), Msg::Ok, this);
}

// Writes the totals into consecutive boxes: first = 8 with four totals fills boxes 8 to 11, so
// first plus the number of totals must stay within the 18 boxes. The failure is noted before the
// keep test, so it is reported even when the old figures stay.
void Frm_user_bkdir::showTotals(int first, const Tab &tab)
{
    reportFailure(tab);
    if (tab.keep != Tab::Nothing)
        return;
    for (int i = 0; i < tab.totals.size(); ++i)
        Txtco[size_t(first + i)]->setText(tab.totals.at(i));
}

// Fills a tree list. Everything means the old rows stay. With append the columns are left alone
// and the rows go below those already there.
void Frm_user_bkdir::showList(QTreeWidget *list, const Tab &tab, bool append)
{
    if (tab.keep == Tab::Everything)
        return;
    if (!append) {
        ReportList::Columns columns;
        // A header without a width of its own gets 1000.
        for (int i = 0; i < tab.headers.size(); ++i)
            columns << qMakePair(tab.headers.at(i), tab.widths.value(i, 1000));
        ReportList::setColumns(list, columns);
    }
    QMap<int, QColor> colours;
    // Colours belong to columns, not to rows: the same map is used for each line of the tab.
    for (auto it = tab.colours.cbegin(); it != tab.colours.cend(); ++it)
        colours[it.key()] = QColor::fromRgb(QRgb(it.value()));
    for (const QStringList &row : tab.rows)
        ReportList::addLine(list, row, colours);
    ReportList::widenToContents(list);
}

void Frm_user_bkdir::showGrid(FlexGrid *grid, const Tab &tab, bool append)
{
    if (tab.keep == Tab::Everything)
        return;
    if (!append) {
        MSHFGIRDMod::showNumberedRows(grid, tab.headers, tab.rows, ReportList::kGridFit);
        return;
    }
    // Rows() counts the header, so it is both the index of the first new row and its number. With
    // a header and 100 rows it is 101, and the first appended row becomes row 101, numbered 101.
    const int from = grid->Rows();
    grid->setRows(from + int(tab.rows.size()));
    for (int i = 0; i < tab.rows.size(); ++i) {
        grid->setTextMatrix(from + i, 0, QString::number(from + i));
        // Shifted by one because column 0 holds the row number.
        for (int c = 0; c < tab.rows.at(i).size(); ++c)
            grid->setTextMatrix(from + i, c + 1, tab.rows.at(i).at(c));
    }
}

// Replaces the lines as a whole; there is no append here because the text lists are not paged.
void Frm_user_bkdir::showLines(QListWidget *list, const Tab &tab)
{
    if (tab.keep == Tab::Everything)
        return;
    list->clear();
    list->addItems(tab.lines);
}

// Loads the following rows of a paged view and adds them at the end. The totals are not touched,
// as they were set with the first page.
void Frm_user_bkdir::nextPage(QWidget *view)
{
    auto it = m_pagers.find(view);
    if (it == m_pagers.end() || !it->more)
        return;
    const Tab tab = it->next(it->offset);
    // Offset and flag move on before the rows are added. Adding rows changes the scroll bar, and a
    // nextPage call set off by that must start after this page and not read it again. With 50 rows
    // shown and 50 more read, the offset becomes 100.
    it->offset += tab.rows.size();
    it->more = tab.more;
    if (auto *list = qobject_cast<QTreeWidget *>(view))
        showList(list, tab, true);
    else if (auto *grid = qobject_cast<FlexGrid *>(view))
        showGrid(grid, tab, true);
}

// ---- the loaders ----------------------------------------------------------------

void Frm_user_bkdir::showTab(QWidget *view, const Tab &tab, int firstTotal)
{
    // A view about to show something else must forget its pager, or scrolling would add rows of
    // all members below those of one. LoadAllMembersView therefore stores its pagers after calling
    // this.
    m_pagers.remove(view);
    if (auto *list = qobject_cast<QTreeWidget *>(view))
        showList(list, tab);
    else if (auto *grid = qobject_cast<FlexGrid *>(view))
        showGrid(grid, tab);
    else if (auto *lines = qobject_cast<QListWidget *>(view))
        showLines(lines, tab);
    showTotals(firstTotal, tab);
}

// The one tab with two grids: two separate reads, each with a single total, in boxes 0 and 1.
void Frm_user_bkdir::LoadPurchaseTab(const QString &card)
{
    showTab(HFGrid3, pointsPurchases(Scope::of(card)), 0);
    showTab(HFGrid4, monthPurchases(Scope::of(card)), 1);
}

// The last argument is the first total box and must match the numbers given to tabPage for this
// view; the same holds for the loaders below.
void Frm_user_bkdir::LoadOnLoanTab(const QString &card)
{
    showTab(LView1, onLoan(Scope::of(card), Clock::today()), 2);
}

void Frm_user_bkdir::LoadOverdueTab(const QString &card)
{
    showTab(LView2, overdue(Scope::of(card), Clock::today()), 5);
}

// Needs the member's class besides the card; the combined view passes an empty class, having no
// single member.
void Frm_user_bkdir::LoadReturnedTab(const QString &card, const QString &memberClass)
{
    showTab(HFGrid1, returned(Scope::of(card), memberClass), 8);
}

void Frm_user_bkdir::LoadWithdrawnTab(const QString &card)
{
    showTab(LView4, withdrawn(Scope::of(card)), 12);
}

// The text lists are emptied even when an empty card stops their loader.
void Frm_user_bkdir::LoadArrearsTab(const QString &card)
{
    List2->clear();
    showTab(List2, arrears(Scope::of(card)), 13);
}

void Frm_user_bkdir::LoadTimedUseTab(const QString &card)
{
    List3->clear();
    showTab(List3, timedUse(Scope::of(card)), 14);
}

void Frm_user_bkdir::LoadMerchandiseTab(const QString &card)
{
    showTab(HFGrid2, merchandise(Scope::of(card)), 15);
}

void Frm_user_bkdir::LoadBookConditionTab(const QString &card)
{
    showTab(HFGrid5, bookConditions(Scope::of(card)), 16);
}

void Frm_user_bkdir::LoadPlanRecordsTab(const QString &card)
{
    showTab(HFGrid6, plans(Scope::of(card)), 17);
}

// Loads the combined view in two steps: a background job reads the first page of each view into
// tabs, then the results are put into the widgets after the job has ended. No widget is touched
// inside the job.
void Frm_user_bkdir::LoadAllMembersView()
{
    m_failures.clear();
    const QDate today = Clock::today();
    // Turns an offset into a scope of kPage rows across all members. The loaders below capture
    // this and the date by value, because copies of them live on in m_pagers after this function
    // returns.
    auto everyone = [](qint64 offset) { return Scope::everyone(offset, kPage); };
    struct View {
        QWidget *view;
        Loader first;
        int firstTotal;
        bool paged;
    };
    QList<View> views{
        {HFGrid3, [everyone](qint64 o) { return pointsPurchases(everyone(o)); }, 0, true},
        {HFGrid4, [everyone](qint64 o) { return monthPurchases(everyone(o)); }, 1, true},
        {LView1, [everyone, today](qint64 o) { return onLoan(everyone(o), today); }, 2, true},
        {LView2, [everyone, today](qint64 o) { return overdue(everyone(o), today); }, 5, true},
    };
    // Returned records are read just when the box is ticked. Otherwise their view is left out of
    // the job and their four totals are set to 0.
    if (Chk->isChecked()) {
        views.append({HFGrid1, [everyone](qint64 o) { return returned(everyone(o), QString()); }, 8, true});
    } else {
        for (int i = 8; i <= 11; ++i)
            Txtco[size_t(i)]->setText(QStringLiteral("0"));
    }
    views.append({LView4, [everyone](qint64 o) { return withdrawn(everyone(o)); }, 12, true});
    // The text lists are read in one go from offset 0, ignoring the offset they are given, and are
    // marked as not paged so that they get no Pager.
    views.append({List2, [](qint64) { return arrears(Scope::everyone(0, -1)); }, 13, false});
    views.append({List3, [](qint64) { return timedUse(Scope::everyone(0, -1)); }, 14, false});
    views.append({HFGrid2, [everyone](qint64 o) { return merchandise(everyone(o)); }, 15, true});
    views.append({HFGrid5, [everyone](qint64 o) { return bookConditions(everyone(o)); }, 16, true});

    // Every member's first pages are read off the screen's thread; a stopped
    // read shows none of them (no tab of the last view under the new one).
    QList<Tab> tabs(views.size());
    // The job writes into tabs by reference. The list already has its full size, so each result
    // lands in the slot with the index of its view and nothing is reallocated during the reads.
    const BackgroundJob::Outcome outcome = JobProgress::run(this, Opta[CombinedOption]->text(), [&](BackgroundJob &job) {
        for (qsizetype i = 0; i < views.size(); ++i) {
            // A stop is noticed between two reads; one already running is finished first.
            if (job.stopAsked())
                return;
            job.progress(i, views.size());
            tabs[i] = views.at(i).first(0);
        }
    });
    for (qsizetype i = 0; i < views.size(); ++i) {
        const View &v = views.at(i);
        // If the job did not finish, even the views that were read get a blank Tab, so the screen
        // never mixes new and old records.
        if (outcome != BackgroundJob::Outcome::Done) {
            showTab(v.view, Tab{}, v.firstTotal);
            continue;
        }
        showTab(v.view, tabs.at(i), v.firstTotal);
        // The pager starts where the first page ended: with 50 rows shown, the next read begins at
        // offset 50. This must follow showTab, which removes the view's entry.
        if (v.paged)
            m_pagers[v.view] = Pager{v.first, qint64(tabs.at(i).rows.size()), tabs.at(i).more};
    }
    // Blank tabs bring no totals to write, so the old figures would remain; the boxes are cleared
    // here, including those of views outside the job.
    if (outcome != BackgroundJob::Outcome::Done)
        for (QLineEdit *box : Txtco)
            box->clear();
    showFailures();
}
