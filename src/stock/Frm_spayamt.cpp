/*
 * Builds the payables window and turns its clicks into calls on Payables, which does the database
 * work and hands back rows or a PostingResult whose text is shown here. Tab 0 edits open payables
 * one at a time through the maintenance bar, tab 1 searches, ticks and settles them, and tab 2
 * reads the settlements back. The rows of the search list match Found by position, so the two have
 * to be refilled or emptied together. The picked payable is kept in Shown and the ticked ones come
 * from Found; both go along with a write, so that Payables can refuse when the stored row has
 * changed since.
 */
#include "stock/Frm_spayamt.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "stock/Suppliers.h"
#include "ui/DisableClose.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/MaintenanceBar.h"
#include "ui/ReportListView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_spayamt, 36, "應付帳款");

namespace {
// The database row id hangs on column 0 under this role. The number shown there is only a running
// count that starts again at each fill, so it can't identify a payable.
constexpr int kPayableRowIdRole = Qt::UserRole;
const QString kLightYellowBackground = QStringLiteral("background: rgb(255, 255, 192)");

// All three lists of the window come from here, so fillPayables can rely on one column order: 4 is
// 應付 and 7 is 未付.
QTreeWidget *payableList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setColumnCount(9);
    list->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("日期"), QStringLiteral("商書"), QStringLiteral("單號"),
                           QStringLiteral("應付"), QStringLiteral("退款"), QStringLiteral("付現"), QStringLiteral("未付"),
                           QStringLiteral("備註")});
    const int widths[] = {700, 1300, 2300, 1200, 800, 800, 800, 800, 2300};
    for (int i = 0; i < 9; ++i)
        list->header()->resizeSection(i, twipsToPixels(widths[i], parent));
    return list;
}

// Rows are added in the order of the payables, and ticked() depends on that. Setting data, colours
// and ticks raises itemChanged for each row, so a caller whose list is connected to that signal
// has to raise Filling first.
void fillPayables(QTreeWidget *list, const QList<Payables::Payable> &payables, bool ticks)
{
    list->clear();
    int n = 0;
    for (const Payables::Payable &p : payables) {
        auto *item = new QTreeWidgetItem(list, {QString::number(++n), p.day.isValid() ? Clock::dateText(p.day) : QString(),
                                                p.supplier, p.number, p.payable.text(), p.refund.text(), p.cash.text(),
                                                p.unpaid.text(), p.remark});
        item->setData(0, kPayableRowIdRole, p.rowId);
        item->setForeground(4, Qt::blue);
        item->setForeground(7, Qt::red);
        // A row shows a check box only once it has a check state, so lists filled without ticks
        // have none.
        if (ticks)
            item->setCheckState(0, Qt::Checked);
    }
    // The design widths are the least: an amount or a slip number is shown whole.
    ReportListView::fitColumns(list);
}

// A failure is a database error and gets the prefix and the critical icon. A refusal, and the
// success text of a settlement, is shown as it comes.
void sayPostingResult(const PostingResult &r, QWidget *parent)
{
    Msg::show(r.failed() ? QStringLiteral("資料庫作業失敗,沒有寫入任何資料:") + r.message : r.message,
              r.failed() ? Msg::Critical : Msg::NoIcon, {}, Msg::Ok, parent);
}

// The length counts characters, not digits: a limit of 6 admits 999999 or 999.99.
QLineEdit *amountBox(QWidget *parent, int length)
{
    auto *box = new QLineEdit(QStringLiteral("0"), parent);
    box->setMaxLength(length);
    box->setAlignment(Qt::AlignRight);
    return box;
}
}  // namespace

// The widgets and their connections come first and the data last, because filling the boxes at the
// end already runs the connected handlers.
Frm_spayamt::Frm_spayamt()
{
    setWindowTitle(QStringLiteral("應付帳款管理"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    DisableClose::RemoveCloseMenu(this);
    auto *outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    outer->addWidget(SSTab1);

    // Tab 0: the payables.
    auto *page0 = new QWidget(SSTab1);
    SSTab1->addTab(page0, QStringLiteral("應付帳款"));
    auto *v0 = new QVBoxLayout(page0);
    auto *entry = new QGridLayout;
    v0->addLayout(entry);
    const char *captions[] = {"書商", "日期", "單號", "應付", "退款", "付現", "未付", "備註"};
    for (int i = 0; i < 8; ++i)
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), page0);
    Cmba = new QComboBox(page0);
    Cmba->setStyleSheet(QStringLiteral("QComboBox { ") + kLightYellowBackground + QStringLiteral(" }"));
    Cmba->setMinimumWidth(twipsToPixels(2600, this));
    DTP1 = new QDateEdit(page0);
    DTP1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTP1->setCalendarPopup(true);
    Txt[0] = new QLineEdit(page0);
    Txt[0]->setMaxLength(20);
    // Box 4 is made with the typed amounts but is then turned into a read-only result.
    for (int i = 1; i <= 4; ++i)
        Txt[size_t(i)] = amountBox(page0, 6);
    Txt[1]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    Txt[4]->setReadOnly(true);
    // The limit also cuts text set by code, so the computed amount needs more room than the six
    // characters of a typed one: a result such as -1234.50 already takes eight.
    Txt[4]->setMaxLength(32);
    Txt[4]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); ") + kLightYellowBackground);
    Txt[5] = new QLineEdit(page0);
    Txt[5]->setMaxLength(120);
    entry->addWidget(Label1[0], 0, 0);
    entry->addWidget(Cmba, 0, 1, 1, 3);
    entry->addWidget(Label1[1], 0, 4);
    entry->addWidget(DTP1, 0, 5);
    entry->addWidget(Label1[2], 0, 6);
    entry->addWidget(Txt[0], 0, 7);
    // Labels 3 to 6 pair with boxes 1 to 4. For i = 2, label 5 (付現) goes to column 4 and box 3 to
    // column 5.
    for (int i = 0; i < 4; ++i) {
        entry->addWidget(Label1[size_t(3 + i)], 1, 2 * i);
        entry->addWidget(Txt[size_t(1 + i)], 1, 2 * i + 1);
    }
    entry->addWidget(Label1[7], 2, 0);
    entry->addWidget(Txt[5], 2, 1, 1, 7);
    auto *buttons = new QHBoxLayout;
    const char *buttonCaptions[] = {"Esc 離開", "新增", "儲存", "刪除", "清欄位"};
    for (int i = 0; i < 5; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(buttonCaptions[i]), page0);
        CaBut[size_t(i)]->setMinimumSize(80, 32);
    }
    for (int i : {1, 2, 3, 4, 0})
        buttons->addWidget(CaBut[size_t(i)]);
    buttons->addStretch();
    v0->addLayout(buttons);
    LView = payableList(page0);
    v0->addWidget(LView, 1);
    // 新增 adds and 儲存 changes the picked payable at once; Esc or 離開 gives the menu back.
    MaintenanceBar::Handlers h{[this] { AddPayable(); }, [this] { ChangePayable(); }, [this] { DeletePayable(); },
                               {}, {}, {}};
    h.editState = false;
    // The handler therefore also runs without a pick, and Payables::change refuses a negative row
    // id once the form itself has passed.
    h.modifyNeedsPick = false;  // the supplier and the amounts are checked first
    h.addDropsPick = false;
    Bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), h);
    Bar->setButton(MaintenanceBar::Leave, CaBut[0]);
    Bar->setButton(MaintenanceBar::Add, CaBut[1]);
    Bar->setButton(MaintenanceBar::Modify, CaBut[2]);
    Bar->setButton(MaintenanceBar::Delete, CaBut[3]);
    connect(CaBut[4], &GlossButton::Click, this, &Frm_spayamt::ClearPayableFields);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // textChanged also fires for text set by code, so picking a payable or clearing the boxes
    // brings 未付 up to date without setting it separately.
    for (int i = 1; i <= 3; ++i)
        connect(Txt[size_t(i)], &QLineEdit::textChanged, this,
                [this] { Txt[4]->setText(Payables::unpaidText(Txt[1]->text(), Txt[2]->text(), Txt[3]->text())); });

    // Tab 1: the settlement.
    auto *page1 = new QWidget(SSTab1);
    SSTab1->addTab(page1, QStringLiteral("帳款沖銷結轉"));
    auto *v1 = new QVBoxLayout(page1);
    auto *search = new QHBoxLayout;
    v1->addLayout(search);
    Cmbb = new QComboBox(page1);
    Cmbb->setMinimumWidth(twipsToPixels(2600, this));
    DTP2 = new QDateEdit(page1);
    DTP3 = new QDateEdit(page1);
    for (QDateEdit *d : {DTP2, DTP3}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    Cmda = new QPushButton(QStringLiteral("確定搜尋"), page1);
    search->addWidget(new QLabel(QStringLiteral("付款對象"), page1));
    search->addWidget(Cmbb);
    search->addWidget(new QLabel(QStringLiteral("期間應付"), page1));
    search->addWidget(DTP2);
    search->addWidget(new QLabel(QStringLiteral("至"), page1));
    search->addWidget(DTP3);
    search->addWidget(Cmda);
    search->addStretch();
    auto *middle = new QHBoxLayout;
    v1->addLayout(middle, 1);
    LView1 = payableList(page1);
    middle->addWidget(LView1, 1);
    auto *ticks = new QVBoxLayout;
    Cmdb[0] = new QPushButton(QStringLiteral("全選"), page1);
    Cmdb[1] = new QPushButton(QStringLiteral("全否"), page1);
    ticks->addWidget(Cmdb[0]);
    ticks->addWidget(Cmdb[1]);
    ticks->addStretch();
    middle->addLayout(ticks);
    Frame1 = new QGroupBox(QStringLiteral("沖銷結轉"), page1);
    v1->addWidget(Frame1);
    auto *settle = new QGridLayout(Frame1);
    const char *boxCaptions[] = {"計應付", "計退款", "計付現", "計未付", "現金付款", "折讓金額",
                                 "支票金額", "支票號碼", "備註", "應沖金額", "已沖金額", "尚差金額"};
    // One limit for each box, in caption order: 32 for the computed amounts, 6 for the typed ones,
    // 20 for the cheque number and 120 for the remark.
    const int lengths[] = {32, 32, 32, 32, 6, 6, 6, 20, 120, 32, 32, 32};
    for (int i = 0; i < 12; ++i) {
        Txta[size_t(i)] = (i == 7 || i == 8) ? new QLineEdit(Frame1) : amountBox(Frame1, lengths[i]);
        Txta[size_t(i)]->setMaxLength(lengths[i]);
        // Boxes 0 to 3 and 9 to 11 are results. Only 4 to 8, the payment, can be typed in, and
        // payment() reads just those.
        if (i < 4 || i > 8)
            Txta[size_t(i)]->setReadOnly(true);
    }
    // Sums on the first row, the payment on the second, cheque number and remark, then the balance.
    const int places[][2] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}};
    for (int i = 0; i < 12; ++i) {
        // A place is a row and a pair, and pair k takes columns 2k and 2k + 1. 支票金額 at {1, 2} has
        // its label in column 4 and its box in column 5; the remark at {2, 1} starts its box in
        // column 3 and spans five.
        settle->addWidget(new QLabel(QString::fromUtf8(boxCaptions[i]), Frame1), places[i][0], 2 * places[i][1]);
        settle->addWidget(Txta[size_t(i)], places[i][0], 2 * places[i][1] + 1, 1, i == 8 ? 5 : 1);
    }
    Txta[9]->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255)"));
    Txta[10]->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    Cmdcotoclose = new QPushButton(QStringLiteral("沖銷結轉"), Frame1);
    Cmdcotoclose->setMinimumHeight(32);
    settle->addWidget(Cmdcotoclose, 3, 6, 1, 2);
    connect(Cmda, &QPushButton::clicked, this, &Frm_spayamt::Search);
    connect(Cmdb[0], &QPushButton::clicked, this, [this] { TickAll(true); });
    connect(Cmdb[1], &QPushButton::clicked, this, [this] { TickAll(false); });
    // Without the Filling test, a fill or 全選 would add everything up again for each row, over a
    // list that is only partly set.
    connect(LView1, &QTreeWidget::itemChanged, this, [this] {
        if (!Filling)
            SumTickedPayables();
    });
    // Only the three amounts change what is paid; the cheque number and the remark don't.
    for (int i = 4; i <= 6; ++i)
        connect(Txta[size_t(i)], &QLineEdit::textChanged, this, &Frm_spayamt::ShowPaidAndDifference);
    connect(Cmdcotoclose, &QPushButton::clicked, this, &Frm_spayamt::Settle);

    // Tab 2: the settlements.
    auto *page2 = new QWidget(SSTab1);
    SSTab1->addTab(page2, QStringLiteral("已結轉記錄"));
    auto *v2 = new QVBoxLayout(page2);
    HFGrid = new FlexGrid(page2);
    HFGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    HFGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v2->addWidget(HFGrid, 1);
    LView2 = payableList(page2);
    v2->addWidget(LView2, 1);
    // A settlement of the grid: on a mouse release, or on an arrow key with
    // the row current when the key goes down.
    EventHook::on(HFGrid->viewport(), QEvent::MouseButtonRelease, [this](QEvent *) {
        // The zero timer runs after the release has been fully handled, so the row read is the one
        // the click ended on.
        QTimer::singleShot(0, this, [this] {
            // Row 0 is the heading. Column 1 holds the settlement code, since ListSettlements puts
            // the running number in column 0.
            if (HFGrid->Row() >= 1)
                ListSettledPayables(HFGrid->TextMatrix(HFGrid->Row(), 1));
        });
        return false;
    }, this);
    EventHook::on(HFGrid, QEvent::KeyPress, [this](QEvent *e) {
        const int code = EventHook::keyCode(static_cast<QKeyEvent *>(e));
        if (code >= 37 && code <= 40 && HFGrid->Row() >= 1)
            ListSettledPayables(HFGrid->TextMatrix(HFGrid->Row(), 1));
        return false;
    }, this);
    connect(SSTab1, &QTabWidget::currentChanged, this, &Frm_spayamt::SSTab1_Click);

    publicMod::setTabOrder({Cmba, DTP1, Txt[0], Txt[1], Txt[2], Txt[3], Txt[5], Cmbb, DTP2, DTP3, Txta[4], Txta[5],
                            Txta[6], Txta[7], Txta[8]});
    resize(twipsToPixels(13000, this), twipsToPixels(8000, this));
    publicMod::CenterForm(this, 0, -500);

    SSTab1->setCurrentIndex(0);
    for (QDateEdit *d : {DTP1, DTP2, DTP3})
        d->setDate(Clock::today());
    ListSuppliers();
    ClearPayableFields();
    for (int i : {0, 1, 2, 3, 9, 10, 11})
        Txta[size_t(i)]->setText(QStringLiteral("0"));
    // Tab 0 is current from the moment it is added, so no tab change is signalled at opening and
    // the lists have to be filled here.
    ListOpenPayables();
    ListSettlements();
}

// Fills both supplier boxes alike. The code travels as item data, which form() and Search read,
// while LView_ItemClick finds an entry by its text. The boxes are emptied first, so after a failed
// read nothing is chosen, and adding or searching is refused for want of a supplier.
void Frm_spayamt::ListSuppliers()
{
    Cmba->clear();
    Cmbb->clear();
    QString error;
    const auto entries = Suppliers::entries(&error);
    if (!entries) {
        Msg::show(QStringLiteral("商家資料無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    for (const Suppliers::Entry &e : *entries) {
        Cmba->addItem(e.text, e.code);
        Cmbb->addItem(e.text, e.code);
    }
    Cmba->setCurrentIndex(Cmba->count() > 0 ? 0 : -1);
    Cmbb->setCurrentIndex(Cmbb->count() > 0 ? 0 : -1);
}

// Hands over the texts as typed; parsing and refusing are left to Payables. 未付 is not passed on,
// because it is worked out again from the three amounts when the row is written.
Payables::Form Frm_spayamt::form() const
{
    Payables::Form f;
    f.supplierChosen = Cmba->currentIndex() >= 0;
    f.supplierCode = Cmba->currentData().toString();
    f.day = DTP1->date();
    f.number = Txt[0]->text();
    f.payable = Txt[1]->text();
    f.refund = Txt[2]->text();
    f.cash = Txt[3]->text();
    f.remark = Txt[5]->text();
    return f;
}

// The pick is dropped because its row is about to be replaced, so a caller that still needs the
// picked row id has to read it beforehand. On a failed read the list is emptied, so that no
// outdated row can be clicked.
void Frm_spayamt::ListOpenPayables()
{
    Bar->dropPick();
    QString error;
    const auto open = Payables::open(&error);
    if (!open) {
        LView->clear();
        Msg::show(QStringLiteral("應付帳款無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    fillPayables(LView, *open, false);
}

// After a refusal the boxes keep what was typed, so it can be corrected and added again.
void Frm_spayamt::AddPayable()
{
    const PostingResult r = Payables::add(StaffSession.StaffName, form());
    if (!r.done()) {
        sayPostingResult(r, this);
        return;
    }
    ClearPayableFields();
    ListOpenPayables();
}

// Has three ways out. A payable changed elsewhere is loaded again as stored, one that is gone is
// treated like a finished change, with a new list and empty boxes, and any other refusal or
// failure leaves everything as typed.
void Frm_spayamt::ChangePayable()
{
    // Read before anything else, since ListOpenPayables below drops the pick.
    const qint64 picked = Bar->pickedRowId();
    const PostingResult r = Payables::change(picked, StaffSession.StaffName, form(), Shown);
    if (!r.done()) {
        sayPostingResult(r, this);
        if (r.reason == Payables::ChangedMeanwhile) {
            // The list and the payable's boxes read again, as stored now.
            ListOpenPayables();
            // The row is looked up by its id, as a changed day may have moved it in the list.
            // Clicking it by code picks it again and renews Shown, so the next save is compared
            // with the values now on screen.
            for (int i = 0; i < LView->topLevelItemCount(); ++i)
                if (LView->topLevelItem(i)->data(0, kPayableRowIdRole).toLongLong() == picked) {
                    LView->setCurrentItem(LView->topLevelItem(i));
                    LView_ItemClick(LView->topLevelItem(i));
                }
            return;
        }
        if (r.reason != Payables::Gone)
            return;
    }
    ListOpenPayables();
    ClearPayableFields();
}

// The list is read again and the boxes are emptied whatever the result, so a payable that another
// station removed or settled disappears from view as well.
void Frm_spayamt::DeletePayable()
{
    const PostingResult r = Payables::remove(Bar->pickedRowId());
    if (!r.done())
        sayPostingResult(r, this);
    ListOpenPayables();
    ClearPayableFields();
}

// The supplier and the day stay as they are, which suits entering several slips in a row.
void Frm_spayamt::ClearPayableFields()
{
    Txt[0]->clear();
    Txt[5]->clear();
    for (int i = 1; i <= 4; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
}

// Reads the payable from the database again instead of copying the row's texts, so the boxes and
// Shown come from the same reading and may be newer than the list.
void Frm_spayamt::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    const qint64 rowId = item->data(0, kPayableRowIdRole).toLongLong();
    Bar->pick(item->text(0).toInt(), rowId);
    // Emptied before the read: if that fails or the payable is no longer open, a payable picked
    // earlier must not stay behind as the one to compare with.
    Shown = {};
    QString error;
    const auto open = Payables::open(&error);
    if (!open)
        return;
    for (const Payables::Payable &p : *open) {
        if (p.rowId != rowId)
            continue;
        DTP1->setDate(p.day);
        if (const int at = Cmba->findText(p.supplier, Qt::MatchExactly); at >= 0)
            Cmba->setCurrentIndex(at);
        Txt[0]->setText(p.number);
        Txt[1]->setText(p.payable.text());
        Txt[2]->setText(p.refund.text());
        Txt[3]->setText(p.cash.text());
        Txt[5]->setText(p.remark);
        Shown = p;
        return;
    }
}

void Frm_spayamt::Search()
{
    if (Cmbb->currentIndex() < 0) {
        Msg::show(Payables::kNoSupplier, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    QString error;
    const QString code = Cmbb->currentData().toString();
    const auto found = Payables::search(code, DTP2->date(), DTP3->date(), &error);
    if (!found) {
        Msg::show(QStringLiteral("應付帳款無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    // Set only after a successful read, so a failed search leaves the previous list, Found and
    // supplier together. Settle uses this code and not the box, which may have been turned to
    // another supplier since.
    SearchCode = code;
    Found = *found;
    Filling = true;
    fillPayables(LView1, Found, true);
    Filling = false;
    SumTickedPayables();
}

// The guard holds back the sums for the single rows, and one call at the end does them all.
void Frm_spayamt::TickAll(bool on)
{
    Filling = true;
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        LView1->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    Filling = false;
    SumTickedPayables();
}

// Row i stands for Found[i], so ticks on the first and third rows give Found[0] and Found[2]. This
// holds only while the list is left unsorted.
QList<Payables::Payable> Frm_spayamt::ticked() const
{
    QList<Payables::Payable> out;
    for (int i = 0; i < LView1->topLevelItemCount() && i < Found.size(); ++i)
        if (LView1->topLevelItem(i)->checkState(0) == Qt::Checked)
            out << Found[i];
    return out;
}

// Sums keeps the amounts as Money, so the difference and the check before settling don't depend on
// the texts in the boxes. The unpaid sum appears twice, in 計未付 and again in 應沖金額.
void Frm_spayamt::SumTickedPayables()
{
    Sums = Payables::sums(ticked());
    Txta[0]->setText(Sums.payable.text());
    Txta[1]->setText(Sums.refund.text());
    Txta[2]->setText(Sums.cash.text());
    Txta[3]->setText(Sums.unpaid.text());
    Txta[9]->setText(Sums.unpaid.text());
    ShowPaidAndDifference();
}

// The order has to follow the fields of Payment: cash, allowance, cheque amount, cheque number,
// remark.
Payables::Payment Frm_spayamt::payment() const
{
    return {Txta[4]->text(), Txta[5]->text(), Txta[6]->text(), Txta[7]->text(), Txta[8]->text()};
}

// With 500 unpaid, 300 in cash, 20 allowance and a cheque of 150, paid is 470 and the difference
// 30. It goes below zero when more is entered than is owed.
void Frm_spayamt::ShowPaidAndDifference()
{
    const Money paid = Payables::paid(payment());
    Txta[10]->setText(paid.text());
    Txta[11]->setText((Sums.unpaid - paid).text());
}

// Checks against the sums on screen first, so that nobody is asked to confirm a settlement that
// would be refused anyway. Payables::settle repeats the checks on the stored rows, which may have
// changed while the question was open.
void Frm_spayamt::Settle()
{
    const QList<Payables::Payable> list = ticked();
    if (const PostingResult r = Payables::check(list.size(), Sums, payment()); !r) {
        sayPostingResult(r, this);
        return;
    }
    if (Msg::show(QStringLiteral("確定要結轉?\n本次沖銷列表的應付帳款結轉後,自動凍結!!"), Msg::Question,
                  QStringLiteral("應付帳沖銷結轉"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    const PostingResult r = Payables::settle(StaffSession.StaffName, SearchCode, list, payment());
    // Shown on success too. After a refusal or failure the ticks and the payment stay, so the user
    // can correct them.
    sayPostingResult(r, this);
    if (!r.done())
        return;
    Found.clear();
    LView1->clear();
    // The order matters: resetting boxes 4 to 6 runs ShowPaidAndDifference while Sums still holds
    // the old amounts. With 500 unpaid, it writes 500 into 尚差金額, and the zeros for 9 to 11 then
    // overwrite that.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11})
        Txta[size_t(i)]->setText(QStringLiteral("0"));
    Txta[7]->clear();
    Txta[8]->clear();
    Sums = {};
}

void Frm_spayamt::ListSettlements()
{
    QString error;
    const auto all = Payables::settlements(&error);
    if (!all) {
        Msg::show(QStringLiteral("結轉記錄無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    QList<QVariantList> rows;
    for (const Payables::Settlement &t : *all)
        rows.append({t.code, t.day.isValid() ? Clock::dateText(t.day) : QString(), t.supplier, t.payable.text(),
                     t.refund.text(), t.cash.text(), t.unpaid.text(), t.toSettle.text(), t.settled.text(),
                     t.cashPaid.text(), t.allowance.text(), t.chequeNo, t.cheque.text(), t.remark});
    HFGrid->setData({QStringLiteral("結轉代碼"), QStringLiteral("日期"), QStringLiteral("書商"), QStringLiteral("計應付"),
                     QStringLiteral("計退款"), QStringLiteral("計付現"), QStringLiteral("計未付"),
                     QStringLiteral("應沖金額"), QStringLiteral("已沖金額"), QStringLiteral("現金付款"),
                     QStringLiteral("折讓金額"), QStringLiteral("支票號碼"), QStringLiteral("支票金額"),
                     QStringLiteral("備註")},
                    rows);
    // Rows() counts the heading but item() doesn't, hence r - 1. The running number fills column
    // 0, so the headings above start at column 1, which makes 應沖金額 column 8 and 已沖金額 column 9.
    for (int r = 1; r < HFGrid->Rows(); ++r) {
        HFGrid->setTextMatrix(r, 0, QString::number(r));
        if (QTableWidgetItem *due = HFGrid->item(r - 1, 8))
            due->setForeground(Qt::blue);
        if (QTableWidgetItem *done = HFGrid->item(r - 1, 9)) {
            done->setForeground(Qt::red);
            done->setBackground(QColor(255, 255, 192));
        }
    }
    MSHFGIRDMod::fitColumns(HFGrid, MSHFGIRDMod::kMidnightAsDay);
}

// On a failed read the list is emptied, so the payables of one settlement never stand under
// another.
void Frm_spayamt::ListSettledPayables(const QString &code)
{
    QString error;
    const auto list = Payables::ofSettlement(code, &error);
    if (!list) {
        LView2->clear();
        Msg::show(QStringLiteral("應付帳款無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    fillPayables(LView2, *list, false);
}

// A settlement takes payables out of tab 0 and adds a row to tab 2, so both are read again when
// shown. Tab 1 keeps its search and ticks; settling compares them with the stored rows in any
// case.
void Frm_spayamt::SSTab1_Click(int tab)
{
    if (tab == 0)
        ListOpenPayables();
    else if (tab == 2)
        ListSettlements();
}
