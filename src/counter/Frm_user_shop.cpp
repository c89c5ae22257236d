/*
 * Keeps the book orders taken for a member, with the open ones in a list, the collected ones in a
 * grid and boxes to enter or edit one. setBoxText receives the card and loads both lists. Picking
 * an open row reads it again and keeps that reading in m_shown, which change, delete and collect
 * pass along so the row can be compared with what the operator saw. Each posting ends in
 * afterPosting, which chooses between a message, a reload and clearing the boxes.
 */
#include "counter/Frm_user_shop.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "counter/Frm_user_bk.h"
#include "counter/PreOrderLines.h"
#include "ui/EventHook.h"
#include "ui/FlexGrid.h"
#include "ui/KeyPreview.h"
#include "ui/MaintenanceBar.h"
#include "ui/MemoBox.h"
#include "ui/ReportListView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_shop);

using PreOrderLines::whole;

Frm_user_shop::Frm_user_shop() : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("代會員預購書籍"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    // Boxes 0 to 5 are card, title, deposit, amount, balance and deposit percentage; the notes
    // have a box of their own.
    for (int i = 0; i < 6; ++i)
        Txt[size_t(i)] = new QLineEdit(this);
    Txt6 = new MemoBox(this);
    Txt6->setFixedHeight(90);
    TxtBar = new QLineEdit(this);
    TxtBar->setPlaceholderText(QStringLiteral("<當刷書碼,自動累加定價>"));
    publicMod::MakeCodeBox(TxtBar);
    // The card is handed in through setBoxText and the balance is worked out from deposit and
    // amount, so neither is typed.
    Txt[0]->setReadOnly(true);
    Txt[4]->setReadOnly(true);
    Txt[1]->setMaxLength(40);
    for (int i : {0, 4})
        Txt[size_t(i)]->setStyleSheet(QStringLiteral("background: rgb(255, 224, 192);"));
    for (int i : {2, 3, 4}) {
        Txt[size_t(i)]->setAlignment(Qt::AlignRight);
        // Appended to the sheet already there, because setStyleSheet replaces the whole sheet and
        // box 4 would lose its background.
        Txt[size_t(i)]->setStyleSheet(Txt[size_t(i)]->styleSheet() + QStringLiteral(" color: red;"));
    }
    Txt[5]->setStyleSheet(QStringLiteral("color: blue;"));
    Txt[5]->setFixedWidth(50);
    Cmdex = new GlossButton(QStringLiteral("計算"), this);
    Cmdgetbk = new GlossButton(QStringLiteral("取書<完成代購作業>"), this);
    Cmdgetbk->setToolTip(QStringLiteral("取書:<訂金>須等於<預購金額>;才能進行<取書>動作"));
    const char *captions[5] = {"Esc 離開", "新增", "儲存", "刪除", "清欄位"};
    for (int i = 0; i < 5; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CaBut[size_t(i)]->setMinimumSize(90, 30);
    }
    // Only save and clear are connected here. Add, delete and leave are given to the maintenance
    // bar below, and CaBut_Click passes their indexes on to it.
    for (int i : {2, 4})
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    MaintenanceBar::Handlers bar;
    bar.add = [this] { AddPreOrder(); };
    bar.remove = [this] { DeletePreOrder(); };
    bar.editState = false;
    // m_picked is 0 while no row is picked.
    bar.picked = [this] { return m_picked > 0; };
    // The counter window may not be open; the cast then gives null and there is nothing to
    // refresh.
    bar.leave = [] {
        // The member panel's total of open deposits follows what was done here.
        if (auto *counter = qobject_cast<Frm_user_bk *>(WindowRegistry::find(QStringLiteral("Frm_user_bk"))))
            counter->read_vip_shopamt();
    };
    m_bar = new MaintenanceBar(this, QStringLiteral("Frm_menu"), bar);
    m_bar->setButton(MaintenanceBar::Add, CaBut[1]);
    m_bar->setButton(MaintenanceBar::Delete, CaBut[3]);
    m_bar->setButton(MaintenanceBar::Leave, CaBut[0]);
    Cmdex->setMinimumSize(60, 26);
    Cmdgetbk->setMinimumSize(170, 30);

    auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), this); };
    g->addWidget(label("卡號"), 0, 0);
    g->addWidget(Txt[0], 0, 1);
    g->addWidget(label("代購標題"), 0, 2);
    g->addWidget(Txt[1], 0, 3, 1, 3);
    g->addWidget(label("已收訂金"), 1, 0);
    g->addWidget(Txt[2], 1, 1);
    g->addWidget(label("預購金額"), 1, 2);
    g->addWidget(Txt[3], 1, 3);
    g->addWidget(label("尚差金額"), 1, 4);
    g->addWidget(Txt[4], 1, 5);
    auto *percent = new QHBoxLayout;
    percent->addWidget(label("依預購金額作折扣"));
    percent->addWidget(Txt[5]);
    percent->addWidget(label("%,當訂金"));
    percent->addWidget(Cmdex);
    percent->addStretch(1);
    // 備註 reads right after the amounts, as the Tab key goes.
    g->addWidget(label("備註"), 2, 0, Qt::AlignTop);
    g->addWidget(Txt6, 2, 1, 1, 5);
    g->addLayout(percent, 3, 0, 1, 4);
    g->addWidget(label("刷書碼"), 3, 4);
    g->addWidget(TxtBar, 3, 5);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(5, 1);
    v->addLayout(g);
    auto *buttons = new QHBoxLayout;
    for (int i : {1, 2, 3, 4})
        buttons->addWidget(CaBut[size_t(i)]);
    buttons->addWidget(Cmdgetbk);
    buttons->addStretch(1);
    buttons->addWidget(CaBut[0]);
    v->addLayout(buttons);

    SSTab1 = new QTabWidget(this);
    LView = ReportListView::create(SSTab1);
    ReportListView::setColumns(LView,
                               {QStringLiteral("編號"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("訂金"),
                                QStringLiteral("預金"), QStringLiteral("差金"), QStringLiteral("名稱"), QStringLiteral("備註")},
                               {700, 2600, 1100, 700, 700, 700, 1800, 5000});
    HFGrid = new FlexGrid(SSTab1);
    SSTab1->addTab(LView, QStringLiteral("代購書籍記錄<未取書>"));
    SSTab1->addTab(HFGrid, QStringLiteral("代購書籍記錄<已取書>"));
    v->addWidget(SSTab1, 1);

    connect(Cmdex, &GlossButton::Click, this, &Frm_user_shop::Cmdex_Click);
    connect(Cmdgetbk, &GlossButton::Click, this, &Frm_user_shop::Cmdgetbk_Click);
    // A click reads the row again even if it is picked already, so the stored values replace edits
    // not yet saved.
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // A row made current any other way (the arrow keys, a click that moved
    // the current row) is picked too, by its row id; the list refilled after
    // a save has no current row until one is picked again.
    connect(LView, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        if (item && ReportListView::rowId(item) != m_picked)
            LView_ItemClick(item);
    });
    // textChanged fires for setText as well, so an amount set by a scan or a deposit set by the
    // percentage refreshes the balance just as typing does.
    for (int i : {2, 3})
        connect(Txt[size_t(i)], &QLineEdit::textChanged, this,
                [this] { Txt[4]->setText(PreOrders::balanceText(Txt[2]->text(), Txt[3]->text())); });
    // Enter is taken over only in the scan box; in the other controls it keeps its usual effect.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        if (EventHook::keyCode(key) == 13 && target == TxtBar) {
            TxtBar_KeyDown(13);
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({Txt[1], Txt[2], Txt[3], Txt6, Txt[5], Cmdex, TxtBar, CaBut[1], CaBut[2], CaBut[3], CaBut[4],
                            Cmdgetbk, CaBut[0], SSTab1});
    // Puts the starting values in the boxes, so a new order begins with zero amounts and 50
    // percent.
    ClearPreOrderFields();
    resize(900, 600);
    publicMod::CenterForm(this, 0, -800);
}

void Frm_user_shop::setBoxText(int index, const QString &text)
{
    // The card is the one box this sets; any other index is ignored. A new card loads that
    // member's lists at once.
    if (index != 0)
        return;
    Txt[0]->setText(text);
    read_rs();
}

PreOrders::Form Frm_user_shop::form() const
{
    // The values go out as typed text. The balance is left out because it follows from deposit and
    // amount, and the card is passed to the postings separately.
    return {Txt[1]->text(), Txt[2]->text(), Txt[3]->text(), Txt6->text()};
}

void Frm_user_shop::read_rs()
{
    // The pick goes with the old rows, so m_picked and m_shown never outlast the list they came
    // from. The boxes are not touched here; a caller that wants them empty clears them itself.
    LView->clear();
    m_picked = 0;
    m_shown = {};
    const PreOrders::Rows open = PreOrders::openOf(Txt[0]->text());
    int n = 0;
    for (const PreOrders::Row &r : open.rows) {
        PreOrderLines::add(LView, ++n,
                           {r.takenAt, r.card, whole(r.deposit), whole(r.amount), whole(r.balance), r.title, r.notes},
                           r.rowId, 3);
    }
    ReportListView::fitColumns(LView);
    const PreOrders::Grid collected = PreOrders::collectedOf(Txt[0]->text());
    HFGrid->setData(collected.headers, collected.rows);
    // Row 0 holds the headers, so data row r simply shows r in column 0. This is done before
    // fitColumns, which then finds the numbers in place.
    for (int r = 1; r < HFGrid->Rows(); ++r)
        HFGrid->setTextMatrix(r, 0, QString::number(r));
    MSHFGIRDMod::fitColumns(HFGrid, {.dates = MSHFGIRDMod::DateCells::DayOrDateTime, .measureShown = true});
    // At most one message appears: an error from the open orders goes first, and one from the
    // collected orders shows only if the open ones could be read. Both lists are already filled
    // with what was returned.
    const QString error = !open.ok ? open.error : collected.error;
    if (!error.isEmpty())
        Msg::show(QStringLiteral("無法讀取預購記錄:\n") + error, Msg::Critical, windowTitle(), Msg::Ok, this);
}

void Frm_user_shop::CaBut_Click(int Index)
{
    switch (Index) {
    case 0: m_bar->click(MaintenanceBar::Leave); break;
    case 1: m_bar->click(MaintenanceBar::Add); break;
    case 2: ChangePreOrder(); break;
    case 3: m_bar->click(MaintenanceBar::Delete); break;
    case 4: ClearPreOrderFields(); break;
    default: break;
    }
}

void Frm_user_shop::refuse(const QString &message, int box)
{
    Msg::show(message, Msg::NoIcon, QString(), Msg::Ok, this);
    // The refusal's reason doubles as the box number. A reason that names none of these three
    // boxes, such as a row that is gone, shows its message and moves no focus.
    if (box == PreOrders::TitleBox || box == PreOrders::DepositBox || box == PreOrders::AmountBox)
        Txt[size_t(box)]->setFocus();
}

// A refusal shows its message (a row gone meanwhile lists the member again);
// a failure says what was not done; a posting that landed lists the member
// again and clears the boxes.
void Frm_user_shop::afterPosting(const PostingResult &r, const QString &failedWords)
{
    // The boxes and the pick stay as they are, so the operator can try again without typing anew.
    if (r.failed()) {
        Msg::show(failedWords + QStringLiteral("\n") + r.message, Msg::Critical, windowTitle(), Msg::Ok, this);
        return;
    }
    // A refusal over a value keeps the boxes for correction; only a row gone or changed forces the
    // reload below.
    if (r.refused()) {
        refuse(r.message, r.reason);
        // The boxes showed the row as it no longer is: it is picked again from the list read anew.
        if (r.reason == PreOrders::kRowGone || r.reason == PreOrders::kOrderChanged) {
            read_rs();
            ClearPreOrderFields();
        }
        return;
    }
    // The reload drops the pick and the clearing empties the boxes, so nothing of the posted row
    // is left to be posted again by mistake.
    read_rs();
    ClearPreOrderFields();
}

void Frm_user_shop::AddPreOrder()
{
    Txt[4]->setText(PreOrders::balanceText(Txt[2]->text(), Txt[3]->text()));
    // The posting gets only the card and the boxes, not the picked row, so the texts of an
    // existing order can serve as the start of a new one.
    afterPosting(PreOrders::add(Txt[0]->text(), form(), StaffSession.StaffName), QStringLiteral("預購記錄無法新增!!"));
}

void Frm_user_shop::ChangePreOrder()
{
    // m_shown is the row as read when it was picked, form() the boxes as they stand now. The
    // posting needs both to tell the operator's edits from a change made elsewhere.
    afterPosting(PreOrders::change(Txt[0]->text(), m_shown, form(), StaffSession.StaffName),
                 QStringLiteral("預購記錄無法儲存!!"));
}

void Frm_user_shop::DeletePreOrder()
{
    if (m_picked <= 0) {
        refuse(QStringLiteral("請先指定(選取)要刪除的資料項!!"), 0);
        return;
    }
    QString error;
    // Read anew, so that the question describes the order as it is stored now.
    const std::optional<PreOrders::Row> row = PreOrders::openRow(Txt[0]->text(), m_picked, &error);
    // Gone or changed meanwhile: the delete says so before it asks, and lists again.
    if (!row) {
        // No error means the read worked and the row is no longer open; remove is then called
        // without a question and its result goes to afterPosting. With an error nothing is posted
        // and the text goes out as a failure.
        afterPosting(error.isEmpty() ? PreOrders::remove(Txt[0]->text(), m_shown, StaffSession.StaffName)
                                     : PostingResult::failure(error),
                     QStringLiteral("預購記錄無法刪除!!"));
        return;
    }
    // An empty text means the row still matches what was picked. Otherwise the kOrderChanged
    // reason makes afterPosting list the member again and clear the boxes.
    if (const QString changed = PreOrders::orderChangedMessage(m_shown, *row); !changed.isEmpty()) {
        afterPosting(PostingResult::refusal(changed, PreOrders::kOrderChanged), QStringLiteral("預購記錄無法刪除!!"));
        return;
    }
    if (Msg::show(PreOrders::deleteQuestion(*row), Msg::Question, QStringLiteral("刪除預購記錄"), Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    // m_shown is passed although the row was just compared, because it can change while the
    // question is open.
    afterPosting(PreOrders::remove(Txt[0]->text(), m_shown, StaffSession.StaffName), QStringLiteral("預購記錄無法刪除!!"));
}

void Frm_user_shop::ClearPreOrderFields()
{
    // Only the boxes are reset here; the pick is dropped by read_rs.
    Txt[1]->clear();
    Txt6->setText(QString());
    Txt[2]->setText(QStringLiteral("0"));
    Txt[3]->setText(QStringLiteral("0"));
    Txt[4]->setText(QStringLiteral("0"));
    Txt[5]->setText(QStringLiteral("50"));
}

void Frm_user_shop::Cmdex_Click()
{
    const PreOrders::Deposit d = PreOrders::deposit(Txt[3]->text(), Txt[5]->text());
    // The deposit is optional: without a value, refusal holds the reason and box 2 keeps its old
    // amount.
    if (!d.deposit) {
        refuse(d.refusal, 0);
        // The percentage is not among the boxes refuse can focus, so the focus is set here once
        // the message is closed.
        Txt[5]->setFocus();
        return;
    }
    Txt[2]->setText(*d.deposit);
}

void Frm_user_shop::Cmdgetbk_Click()
{
    Txt[4]->setText(PreOrders::balanceText(Txt[2]->text(), Txt[3]->text()));
    // Collecting passes three steps: this check of the pick and the boxes, the operator's Yes, and
    // the posting, which gets m_shown and may still refuse.
    const PostingResult check = PreOrders::checkCollect(Txt[0]->text(), m_picked > 0, form());
    if (!check) {
        refuse(check.message, check.reason);
        return;
    }
    if (Msg::show(PreOrders::kCollectQuestion, Msg::Question, PreOrders::kCollectTitle, Msg::YesNo, this) != Msg::AnsYes)
        return;
    afterPosting(PreOrders::collect(Txt[0]->text(), m_shown, form(), StaffSession.StaffName),
                 QStringLiteral("取書無法完成!!"));
}

void Frm_user_shop::LView_ItemClick(QTreeWidgetItem *item)
{
    const qint64 rowId = ReportListView::rowId(item);
    if (rowId <= 0)
        return;
    QString error;
    // Read from the database and not from the list's cells, which may be out of date; the reading
    // becomes the m_shown that later postings compare with.
    const std::optional<PreOrders::Row> row = PreOrders::openRow(Txt[0]->text(), rowId, &error);
    if (!row) {
        Msg::show(error.isEmpty() ? QStringLiteral("此筆預購記錄已不在<未取書>列表(可能已被其他工作站修改、取書或刪除),請重新選取!!")
                                  : QStringLiteral("無法讀取預購記錄:\n") + error,
                  Msg::NoIcon, QString(), Msg::Ok, this);
        // A row that is gone calls for a fresh list. After a read error the list and the earlier
        // pick stay as they were.
        if (error.isEmpty())
            read_rs();
        return;
    }
    // Set only once the row has been read, and together with m_shown, so the two name the same
    // row.
    m_picked = rowId;
    m_shown = *row;
    Txt[1]->setText(row->title);
    Txt[2]->setText(whole(row->deposit));
    Txt[3]->setText(whole(row->amount));
    Txt[4]->setText(whole(row->balance));
    Txt6->setText(row->notes);
}

void Frm_user_shop::TxtBar_KeyDown(int KeyCode)
{
    // Enter in a blank box is ignored, and spaces alone count as blank.
    if (KeyCode != 13 || TxtBar->text().trimmed().isEmpty())
        return;
    // The present amount goes in and the new one comes back, so scanning several books in turn
    // builds on the total the previous scan left in box 3.
    const PreOrders::Scan s = PreOrders::scan(TxtBar->text(), Txt[3]->text());
    if (!s.error.isEmpty()) {
        Msg::show(QStringLiteral("無法讀取書籍資料:\n") + s.error, Msg::Critical, windowTitle(), Msg::Ok, this);
    } else if (s.found) {
        Txt[3]->setText(s.amount);
        // The note lines go in right after the selection, which stays.
        QTextCursor at = Txt6->textCursor();
        QTextCursor insert(Txt6->document());
        // With characters 3 to 7 selected the lines go in at 7; with nothing selected the end of
        // the selection is the cursor itself. A second cursor does the insert, so the box's own is
        // not used for it.
        insert.setPosition(at.selectionEnd());
        // replace edits in place and s is const, so it works on a copy of the note lines.
        insert.insertText(QString(s.noteLines).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    // Done after a hit, a miss and an error alike, so the next scan starts in an empty box that
    // has the focus.
    TxtBar->clear();
    TxtBar->setFocus();
}
