/*
 * The goods sale window: it builds its controls in code, passes what the operator does to Session
 * and draws the result back from it. The sale itself lives in Session; the widgets only mirror it.
 * Calls that read or post go through offScreen, and the SalesAnswer they return goes to answer,
 * which redraws all views and then handles a question, a choice of members or the focus. m_showing
 * is set during redraws whose widget signals would otherwise be taken for the operator's input.
 */
#include "sales/Frm_shop_co.h"

#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "controls/GradPanel.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/CounterPrompts.h"
#include "io/ReceiptPrinter.h"
#include "sales/SalesListsUi.h"
#include "settings/ShopSettings.h"
#include "ui/CounterMemberPanel.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/PostingWait.h"
#include "ui/SessionAnswerView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_shop_co);

namespace {
// Click focus keeps the box out of the Tab order while its text can still be selected and copied.
QLineEdit *readOnlyClickBox(QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

// setText moves the cursor to the end, and showEntry runs after each keystroke in the quantity,
// amount and percent boxes.
void setIfChanged(QLineEdit *box, const QString &text)
{
    // A box the operator is typing in keeps its cursor.
    if (box->text() != text)
        box->setText(text);
}

// The texts offScreen hands to the wait: this one for loading and look-ups, the next for
// checkouts.
const QString kSalesReading = QStringLiteral("商品資料讀取");
const QString kSalesPosting = QStringLiteral("商品結帳存檔");
}  // namespace

// Creates the controls first, then connects them, and loads last, because the answer to the load
// draws into nearly all of them.
Frm_shop_co::Frm_shop_co() : MenuChildWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("商品銷售"));
    auto *outer = new QHBoxLayout(this);
    auto *leftColumn = new QVBoxLayout;
    outer->addLayout(leftColumn, 5);

    // ---- category and items ----
    GradPanel1 = new GradPanel(QStringLiteral("選擇商品類別"), this);
    auto *catRow = new QHBoxLayout(GradPanel1);
    catRow->setContentsMargins(8, GradPanel1->HeaderVisible() ? GradPanel1->HeaderHeight() + 6 : 8, 8, 8);
    Cmba = new QComboBox(GradPanel1);
    TxtSitem[0] = new QLabel(QStringLiteral("類別：0項"), GradPanel1);
    catRow->addWidget(Cmba, 1);
    catRow->addWidget(TxtSitem[0]);
    leftColumn->addWidget(GradPanel1);

    GradPanel2 = new GradPanel(QStringLiteral("點選預銷售商品的項目"), this);
    auto *itemGrid = new QGridLayout(GradPanel2);
    itemGrid->setContentsMargins(8, GradPanel2->HeaderVisible() ? GradPanel2->HeaderHeight() + 6 : 8, 8, 8);
    LView = SalesListsUi::makeList(GradPanel2, {{QStringLiteral("編號"), 700},
                                  {QStringLiteral("商品項目"), 2000},
                                  {QStringLiteral("單價"), 900},
                                  {QStringLiteral("庫存"), 900}});
    LView->setSelectionMode(QAbstractItemView::SingleSelection);
    itemGrid->addWidget(LView, 0, 0, 1, 6);
    TxtSitem[1] = new QLabel(QStringLiteral("項目：0項"), GradPanel2);
    itemGrid->addWidget(TxtSitem[1], 1, 0, 1, 6);

    const char *labels[] = {"商品類別", "商品項目", "單價", "數量", "金額", "庫存量", "折數", "原價", "折扣金"};
    // Name, quantity, amount and percent can be typed; the wiring below listens to these same four
    // indexes. The other boxes only show values.
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i] = (i == 1 || i == 3 || i == 4 || i == 6) ? new QLineEdit(GradPanel2) : readOnlyClickBox(GradPanel2);
    // Label, box pairs: the name on a row of its own, then three to a row.
    const int places[][2] = {{2, 0}, {2, 2}, {3, 0}, {3, 2}, {3, 4}, {4, 0}, {5, 0}, {4, 2}, {4, 4}};
    // Each pair gives the label's cell and the box goes one column to its right. Txt[7] has its
    // label at row 4, column 2 and its box in column 3; the name box spans columns 3 to 5.
    for (size_t i = 0; i < Txt.size(); ++i) {
        const int row = places[i][0], col = places[i][1];
        itemGrid->addWidget(new QLabel(QString::fromUtf8(labels[i]), GradPanel2), row, col);
        itemGrid->addWidget(Txt[i], row, col + 1, 1, i == 1 ? 3 : 1);
    }
    itemGrid->addWidget(new QLabel(QStringLiteral("％(可調整)"), GradPanel2), 5, 2, 1, 2);
    auto *entryButtons = new QHBoxLayout;
    Cmdnum[0] = new GlossButton(QStringLiteral("↑加"), GradPanel2);
    Cmdnum[1] = new GlossButton(QStringLiteral("↓減"), GradPanel2);
    CMDBut[0] = new GlossButton(QStringLiteral("Esc 取消"), GradPanel2);
    CMDBut[1] = new GlossButton(QStringLiteral("確定"), GradPanel2);
    // The order here is the order on screen: confirm stands before cancel although cancel has
    // index 0.
    for (GlossButton *b : {Cmdnum[0], Cmdnum[1], CMDBut[1], CMDBut[0]}) {
        b->setMinimumSize(70, 30);
        entryButtons->addWidget(b);
    }
    itemGrid->addLayout(entryButtons, 6, 0, 1, 6);

    BookFrame = new QGroupBox(QStringLiteral("刷書碼(結帳自動依數量扣庫存量)"), GradPanel2);
    auto *bookGrid = new QGridLayout(BookFrame);
    const char *bookLabels[] = {"書碼", "書碼", "書名", "庫存", "定價", "進折"};
    // Only the first box takes a code. The second, with the same label, shows the book code held
    // by the entry.
    for (size_t i = 0; i < TxtBk.size(); ++i)
        TxtBk[i] = i == 0 ? new QLineEdit(BookFrame) : readOnlyClickBox(BookFrame);
    const int bookPlaces[][3] = {{0, 0, 1}, {0, 2, 1}, {1, 0, 3}, {2, 0, 1}, {2, 2, 1}, {2, 4, 1}};
    // The third number is a width: 3 stands for the title, whose box spans the five columns after
    // its label.
    for (size_t i = 0; i < TxtBk.size(); ++i) {
        bookGrid->addWidget(new QLabel(QString::fromUtf8(bookLabels[i]), BookFrame), bookPlaces[i][0], bookPlaces[i][1]);
        bookGrid->addWidget(TxtBk[i], bookPlaces[i][0], bookPlaces[i][1] + 1, 1, bookPlaces[i][2] == 3 ? 5 : 1);
    }
    Check1 = new QCheckBox(QStringLiteral("刷書碼連續動作"), BookFrame);
    Check2 = new QCheckBox(QStringLiteral("刷書碼品名不加書類"), BookFrame);
    Check3 = new QCheckBox(QStringLiteral("集數"), BookFrame);
    auto *checks = new QHBoxLayout;
    for (QCheckBox *c : {Check1, Check2, Check3})
        checks->addWidget(c);
    checks->addStretch();
    bookGrid->addLayout(checks, 3, 0, 1, 6);
    itemGrid->addWidget(BookFrame, 7, 0, 1, 6);
    leftColumn->addWidget(GradPanel2, 1);

    // ---- the shopping list, the member and the checkout ----
    GroupFrame1 = GroupFrame::placed(this, QStringLiteral("GroupFrame1"));
    auto *listBox = new QGridLayout(GroupFrame1);
    // showLines fills the columns in exactly this order. The last five, from book code to cost,
    // are given a width of 0.
    LView1 = SalesListsUi::makeList(GroupFrame1, {{QStringLiteral("編號"), 700},
                                    {QStringLiteral("類別"), 1200},
                                    {QStringLiteral("項目"), 3000},
                                    {QStringLiteral("單價"), 700},
                                    {QStringLiteral("數量"), 700},
                                    {QStringLiteral("金額"), 900},
                                    {QStringLiteral("書碼"), 0},
                                    {QStringLiteral("折數"), 0},
                                    {QStringLiteral("原價"), 0},
                                    {QStringLiteral("折扣"), 0},
                                    {QStringLiteral("進價"), 0}});
    // Selection and tick marks are separate: the selected lines get the tags, the ticked ones are
    // deleted.
    LView1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Mouse events of an item view arrive at its viewport, so a filter on the tree itself would
    // not see them.
    LView1->viewport()->installEventFilter(this);
    listBox->addWidget(LView1, 0, 0, 1, 6);
    const char *tagCaptions[] = {"半糖", "無糖", "少冰", "去冰", "恢復品名"};
    auto *tagRow = new QHBoxLayout;
    // The index is what Session.tag receives, so the captions must stay in the order it expects.
    for (size_t i = 0; i < Cmdadd.size(); ++i) {
        Cmdadd[i] = new GlossButton(QString::fromUtf8(tagCaptions[i]), GroupFrame1);
        Cmdadd[i]->setMinimumSize(i == 4 ? 84 : 60, 28);
        tagRow->addWidget(Cmdadd[i]);
        connect(Cmdadd[i], &GlossButton::Click, this, [this, i] { Cmdadd_Click(int(i)); });
    }
    tagRow->addStretch();
    listBox->addLayout(tagRow, 1, 0, 1, 6);

    Cmbb = new QComboBox(GroupFrame1);
    Cmbb->setEditable(true);
    // Without this, pressing Enter in the editable box would add the typed text to the list of key
    // fields.
    Cmbb->setInsertPolicy(QComboBox::NoInsert);
    Cmbb->addItems(MemberLookup::keyFields());
    Cmbb->setCurrentIndex(1);  // 卡號
    Txtfind = new QLineEdit(GroupFrame1);
    Txtfind->setToolTip(QStringLiteral("F12 - 引用記憶資料"));
    publicMod::MakeUpperCaseBox(Txtfind);
    listBox->addWidget(new QLabel(QStringLiteral("會員查詢"), GroupFrame1), 2, 0);
    listBox->addWidget(Cmbb, 2, 1);
    listBox->addWidget(Txtfind, 2, 2, 1, 4);
    const char *memberLabels[] = {"卡號", "總計金額", "類別", "點數"};
    // The boxes are placed out of index order: Txta[1], the total, stands alone in the row below
    // the other three.
    for (size_t i = 0; i < Txta.size(); ++i)
        Txta[i] = readOnlyClickBox(GroupFrame1);
    listBox->addWidget(new QLabel(QString::fromUtf8(memberLabels[0]), GroupFrame1), 3, 0);
    listBox->addWidget(Txta[0], 3, 1);
    listBox->addWidget(new QLabel(QString::fromUtf8(memberLabels[2]), GroupFrame1), 3, 2);
    listBox->addWidget(Txta[2], 3, 3);
    listBox->addWidget(new QLabel(QString::fromUtf8(memberLabels[3]), GroupFrame1), 3, 4);
    listBox->addWidget(Txta[3], 3, 5);
    listBox->addWidget(new QLabel(QString::fromUtf8(memberLabels[1]), GroupFrame1), 4, 0);
    Txta[1]->setAlignment(Qt::AlignRight);
    QFont big = Txta[1]->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Txta[1]->setFont(big);
    listBox->addWidget(Txta[1], 4, 1, 1, 2);
    Opta[0] = new QRadioButton(QStringLiteral("現金結帳"), GroupFrame1);
    Opta[1] = new QRadioButton(QStringLiteral("點數結帳"), GroupFrame1);
    listBox->addWidget(Opta[0], 4, 3);
    listBox->addWidget(Opta[1], 4, 4, 1, 2);
    const char *listCaptions[] = {"勾選刪除", "全部刪除", "確定結帳"};
    auto *listButtons = new QHBoxLayout;
    for (size_t i = 0; i < CBut.size(); ++i) {
        CBut[i] = new GlossButton(QString::fromUtf8(listCaptions[i]), GroupFrame1);
        CBut[i]->setMinimumSize(80, 32);
        listButtons->addWidget(CBut[i]);
        connect(CBut[i], &GlossButton::Click, this, [this, i] { CBut_Click(int(i)); });
    }
    Cmdprint = new GlossButton(QStringLiteral("列印收據"), GroupFrame1);
    Cmdprint->setMinimumSize(80, 32);
    listButtons->addWidget(Cmdprint);
    listBox->addLayout(listButtons, 5, 0, 1, 6);
    outer->addWidget(GroupFrame1, 6);

    // ---- wiring ----
    connect(Cmba, &QComboBox::activated, this, [this] { Cmba_Click(); });
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    for (int i = 0; i < 2; ++i) {
        connect(Cmdnum[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdnum_Click(i); });
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    // textEdited fires for typing only, not for setText, so the redraws in showEntry do not come
    // back here as input.
    connect(Txt[1], &QLineEdit::textEdited, this, [this](const QString &t) { Session.typeName(t); });
    // Session works out the entry again from the typed text, and the redraw brings the dependent
    // boxes up to date.
    connect(Txt[3], &QLineEdit::textEdited, this, [this](const QString &t) {
        Session.typeQuantity(t);
        showEntry();
    });
    connect(Txt[4], &QLineEdit::textEdited, this, [this](const QString &t) {
        Session.typeAmount(t);
        showEntry();
    });
    connect(Txt[6], &QLineEdit::textEdited, this, [this](const QString &t) {
        Session.typePercent(t);
        showEntry();
    });
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { Session.BookOptions.continuous = on; });
    // Connected before the load section ticks Check2, so that first tick reaches Session through
    // this handler.
    connect(Check2, &QCheckBox::toggled, this, [this](bool on) { Session.BookOptions.noCategory = on; });
    connect(Check3, &QCheckBox::toggled, this, [this](bool on) { Session.BookOptions.volume = on; });
    // itemChanged also fires while showLines builds the rows; m_showing keeps those changes from
    // Session. Column 0 holds the check box.
    connect(LView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int column) {
        if (!m_showing && column == 0)
            Session.tick(item->data(0, Qt::UserRole).toLongLong(), item->checkState(0) == Qt::Checked);
    });
    // The two radio buttons exclude each other, so this one signal reports a switch in either
    // direction.
    connect(Opta[1], &QRadioButton::toggled, this, [this](bool on) {
        if (!m_showing)
            Session.setPayInPoints(on);
    });
    connect(Cmdprint, &GlossButton::Click, this, [this] { Cmdprint_Click(); });
    // F12 and Esc act wherever the focus is, while Enter depends on the box it was pressed in. The
    // handler returns true for the keys it has dealt with.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        if (key->key() == Qt::Key_F12) {
            Form_KeyDown(Qt::Key_F12);
            return true;
        }
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CMDBut_Click(0);
            return true;
        }
        // Enter on a check box of the book frame counts too; with no code typed, TxtBk_Enter does
        // nothing.
        if (code == 13 && (target == TxtBk[0] || (target && target->parentWidget() == BookFrame))) {
            TxtBk_Enter();
            return true;
        }
        if (code == 13 && target == Txtfind) {
            Txtfind_Enter();
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({Cmba, LView, Txt[1], Txt[6], Txt[3], Txt[4], TxtBk[0], Check1, Check2, Check3, LView1, Cmbb,
                            Txtfind});

    // ---- the load ----
    Check2->setChecked(true);
    // The destructor sets this back to 0.
    MainWindowLink::setFront(4);
    resizeWithinScreen(QSize(1000, 700));
    publicMod::CenterForm(this, 0, -700);
    // Comes last: answer redraws every view, so all controls have to exist by now.
    answer(offScreen(kSalesReading, [this] { return Session.load(); }));
}

Frm_shop_co::~Frm_shop_co()
{
    MainWindowLink::setFront(0);
}

// The call writes into a local by reference, so readHeld must not return before the call has
// finished. Callers copy widget texts into their lambda beforehand; the call itself then works on
// Session alone.
SalesAnswer Frm_shop_co::offScreen(const QString &what, const std::function<SalesAnswer()> &call)
{
    SalesAnswer a;
    PostingWait::readHeld(this, what, [&] { a = call(); });
    return a;
}

// The common end of nearly every action. The views are redrawn before any follow-up, so the
// operator answers a question with the current sale in sight.
void Frm_shop_co::answer(const SalesAnswer &a)
{
    SessionAnswerView::show(a, this);
    showCategories();
    showItems();
    showEntry();
    showLines();
    showMember();
    // A yes repeats the checkout with true, and the nested answer does the redraw and focus for
    // that result. Any other reply leaves the sale as it is.
    if (a.ask == SalesAnswer::Ask::NoCard) {
        if (SessionAnswerView::ask(a, this) == Msg::AnsYes)
            answer(offScreen(kSalesPosting, [this] { return Session.checkout(true); }));
        return;
    }
    if (!a.choose.isEmpty()) {
        // The cast gives null both when there is no such window and when it is not a member
        // chooser.
        auto *chooser = dynamic_cast<CounterMemberChooser *>(WindowRegistry::window(QStringLiteral("Frm_user_rkey")));
        if (!chooser) {
            publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_user_rkey"));  // its notice: not in this build
            return;
        }
        const QList<CounterMemberChooser::Candidate> listed = CounterMemberChooser::candidatesOf(a.choose);
        // Keeps the operator from changing the sale while the choice is open; the callback enables
        // the window again.
        setEnabled(false);
        // The choice comes back later, when this window may be gone. The QPointer is null then,
        // where a plain this would dangle.
        QPointer<Frm_shop_co> self(this);
        // A copy, because the callback may run after the answer passed in has ceased to exist.
        const QList<MemberLookup::Member> members = a.choose;
        chooser->chooseAmong(Cmbb->currentText(), Txtfind->text(), listed,
                             [self, members](std::optional<qint64> rowId) {
                                 if (!self)
                                     return;
                                 // Done before looking at the choice, so the window is usable
                                 // again after a cancelled one too.
                                 self->setEnabled(true);
                                 self->activateWindow();
                                 for (const MemberLookup::Member &m : members)
                                     if (rowId && m.rowId == *rowId) {
                                         // Cleared only once a listed member was picked; after a
                                         // cancelled choice the typed key is still there.
                                         self->Txtfind->clear();
                                         Frm_shop_co *w = self;
                                         w->answer(w->offScreen(kSalesReading, [w, m] { return w->Session.serve(m); }));
                                         return;
                                     }
                             });
        return;
    }
    // Reached only when there was neither a card question nor a member list, so the focus is not
    // pulled away from the chooser.
    SessionAnswerView::moveFocus(a, {TxtBk[0], nullptr, Txtfind});
}

void Frm_shop_co::showCategories()
{
    m_showing = true;
    QStringList names;
    for (const GoodsCatalogue::Category &c : Session.Categories)
        names << c.name;
    QStringList shown;
    for (int i = 0; i < Cmba->count(); ++i)
        shown << Cmba->itemText(i);
    // The list is cleared and refilled only when the names differ, not at every answer.
    if (shown != names) {
        Cmba->clear();
        Cmba->addItems(names);
    }
    // A category missing from the list gives -1, which leaves the combo box without a selection.
    Cmba->setCurrentIndex(int(names.indexOf(Session.Category)));
    TxtSitem[0]->setText(QStringLiteral("類別：%1項").arg(names.size()));
    m_showing = false;
}

// LView_ItemClick takes the row id from the user data of column 0, so the filling has to store it
// there.
void Frm_shop_co::showItems()
{
    SalesListsUi::fillItems(LView, Session.Items);
    TxtSitem[1]->setText(QStringLiteral("項目：%1項").arg(Session.Items.size()));
}

void Frm_shop_co::showEntry()
{
    const SalesEntry &e = Session.Entry;
    setIfChanged(Txt[0], e.category);
    setIfChanged(Txt[1], e.name);
    setIfChanged(Txt[2], QString::number(e.unitPrice));
    // Typed text, while Session holds one, wins over the number; otherwise a half-typed value
    // would be replaced under the operator's hands. The amount below works the same way.
    setIfChanged(Txt[3], e.quantityTyped.value_or(QString::number(e.quantity)));
    setIfChanged(Txt[4], e.amountTyped.value_or(QString::number(e.amount)));
    setIfChanged(Txt[5], QString::number(e.stock));
    setIfChanged(Txt[6], e.percentText);
    setIfChanged(Txt[7], QString::number(e.listPrice));
    setIfChanged(Txt[8], QString::number(e.discount));
    // TxtBk[0] is left out on purpose of the redraw: it is input only and is emptied by
    // TxtBk_Enter.
    setIfChanged(TxtBk[1], e.bookCode);
    setIfChanged(TxtBk[2], e.bookTitle);
    setIfChanged(TxtBk[3], e.bookStock);
    setIfChanged(TxtBk[4], e.bookListPrice);
    setIfChanged(TxtBk[5], e.bookPercent);
}

void Frm_shop_co::showLines()
{
    // Creating rows and setting their check state emits itemChanged, which would otherwise call
    // Session.tick for each line.
    m_showing = true;
    // The selection stays on the same lines, so tags can follow one another.
    const QList<qint64> selected = selectedLines();
    // Deletes all rows and with them the selection, which is why the ids were collected before.
    LView1->clear();
    for (int i = 0; i < Session.Lines.size(); ++i) {
        const SalesLine &l = Session.Lines[i];
        auto *row = new QTreeWidgetItem(
            LView1, {QString::number(i + 1), l.category, l.name, QString::number(l.unitPrice),
                     QString::number(l.quantity), QString::number(l.amount), l.bookCode, QString::number(l.percent),
                     QString::number(l.listPrice), QString::number(l.discount), QString::number(l.cost)});
        // The line's id, not its position, ties the row to Session, since positions shift when
        // lines are deleted.
        row->setData(0, Qt::UserRole, l.id);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, l.ticked ? Qt::Checked : Qt::Unchecked);
        for (int c : {3, 4, 5})
            row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // A line deleted in the meantime matches no row, so its id simply drops out of the
        // selection.
        row->setSelected(selected.contains(l.id));
    }
    setIfChanged(Txta[1], QString::number(Session.total()));
    m_showing = false;
}

void Frm_shop_co::showMember()
{
    m_showing = true;
    setIfChanged(Txta[0], Session.Member.card);
    setIfChanged(Txta[2], Session.Member.memberClass);
    setIfChanged(Txta[3], Session.Member.points);
    // Payment in points can be chosen only if the member served allows it.
    Opta[1]->setEnabled(Session.Member.mayPayInPoints);
    // Emits toggled when the choice changes; m_showing stops that from being written back to
    // Session.
    Opta[Session.PayInPoints ? 1 : 0]->setChecked(true);
    m_showing = false;
}

// Connected to activated, which Qt emits for the operator's choice only, so showCategories can set
// the index without starting another read.
void Frm_shop_co::Cmba_Click()
{
    if (Cmba->currentIndex() < 0)
        return;
    const QString category = Cmba->currentText();
    answer(offScreen(kSalesReading, [this, category] { return Session.chooseCategory(category); }));
}

void Frm_shop_co::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const qint64 rowId = item->data(0, Qt::UserRole).toLongLong();
    answer(offScreen(kSalesReading, [this, rowId] { return Session.pickItem(rowId); }));
}

// Changes only the entry, so it redraws the entry boxes and skips the full answer.
void Frm_shop_co::Cmdnum_Click(int Index)
{
    if (Index == 0)
        Session.quantityUp();
    else
        Session.quantityDown();
    showEntry();
}

// Esc comes here with index 0 as well and closes the window. Adding the entry to the list runs
// directly, without offScreen.
void Frm_shop_co::CMDBut_Click(int Index)
{
    if (Index == 0)
        closeWindow();
    else if (Index == 1)
        answer(Session.add());
}

void Frm_shop_co::TxtBk_Enter()
{
    const QString code = TxtBk[0]->text();
    if (code.isEmpty())
        return;
    // Emptied before the look-up, whatever its result, so the next scanned code does not run on
    // from this one.
    TxtBk[0]->clear();
    answer(offScreen(kSalesReading, [this, code] { return Session.scanBook(code); }));
}

// Returns line ids, which stay valid over a redraw, whereas showLines deletes the tree items.
QList<qint64> Frm_shop_co::selectedLines() const
{
    QList<qint64> ids;
    for (QTreeWidgetItem *item : LView1->selectedItems())
        ids << item->data(0, Qt::UserRole).toLongLong();
    return ids;
}

// The answer redraws the list with the same lines selected, so a second tag can follow at once.
void Frm_shop_co::Cmdadd_Click(int Index)
{
    answer(Session.tag(Index, selectedLines()));
}

// Only sets ticks, never clears them; a tick comes off through the line's own check box.
void Frm_shop_co::tickSelected()
{
    for (qint64 id : selectedLines())
        Session.tick(id, true);
    showLines();
}

bool Frm_shop_co::eventFilter(QObject *watched, QEvent *event)
{
    // The right mouse button ticks the selected lines.
    if (watched == LView1->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        // Acting on the release lets the tree handle the press first, so a line just clicked is
        // already selected.
        tickSelected();
        // The event stops here and does not reach the tree.
        return true;
    }
    return MenuChildWindow::eventFilter(watched, event);
}

void Frm_shop_co::CBut_Click(int Index)
{
    switch (Index) {
    case 0:
        Session.deleteTicked();
        // Deleting gives no answer of its own; the empty one is passed for the redraw.
        answer({});
        break;
    case 1:
        Session.deleteAll();
        answer({});
        break;
    case 2:
        // Called without true, the checkout may come back asking about the missing card; answer
        // then repeats it if the operator agrees.
        answer(offScreen(kSalesPosting, [this] { return Session.checkout(); }));
        break;
    default:
        break;
    }
}

void Frm_shop_co::Cmdprint_Click()
{
    QStringList lines;
    const SalesAnswer a = Session.receipt(Clock::now(), &lines);
    // On a refusal nothing is printed and ListPrint keeps its former lines.
    if (!a) {
        answer(a);
        return;
    }
    ListPrint = lines;
    PrinterMod::printReceipt(ListPrint, currentReceiptStation());
}

void Frm_shop_co::Txtfind_Enter()
{
    // -1 when the operator typed a field name that is not in the list; the look-up is called all
    // the same.
    const int field = MemberLookup::keyFields().indexOf(Cmbb->currentText());
    const QString key = Txtfind->text();
    const SalesAnswer a = offScreen(kSalesReading, [this, field, key] { return Session.lookUpMember(field, key); });
    // The key stays when there are members to choose from, because answer passes the box's text on
    // to the chooser. It also stays after a failure or an unknown field, so it can be corrected.
    if (a.choose.isEmpty() && !a.result.failed() && field >= 0)
        Txtfind->clear();
    answer(a);
}

void Frm_shop_co::Form_KeyDown(int KeyCode)
{
    if (KeyCode != Qt::Key_F12)
        return;
    // A typed key field names no remembered key: the look-up refuses it.
    const int field = MemberLookup::keyFields().indexOf(Cmbb->currentText());
    // Replaces whatever was typed by the key remembered for the chosen field; the look-up then
    // runs as if Enter had been pressed.
    if (field >= 0)
        Txtfind->setText(CounterLink::memberKey(field));
    Txtfind_Enter();
}

// Only fills the box; no member is looked up until Txtfind_Enter runs.
void Frm_shop_co::takeMemberKey(const QString &key)
{
    Txtfind->setText(key);
}
