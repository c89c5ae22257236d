/*
 * Extends the shared account-change window with a multi-line remark and a list of returned rentals
 * that can be turned into remark text. Cmda_Click reads the returns of the chosen days into
 * m_lines and shows them in LView; Cmdb_Click then matches ticked rows back to m_lines and appends
 * their text to TxtRemark. The base window reads and writes that text through remark() and
 * setRemark(). The list and m_lines must be refilled together, since a tick is worth nothing
 * without its line. The opener's tag decides which windows enableOpener() gives back.
 */
#include "members/Frm_vipcoedit.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "ui/CounterDeskLink.h"
#include "ui/FlexGrid.h"
#include "ui/MemoBox.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

REGISTER_WINDOW(Frm_vipcoedit);

namespace {
constexpr int kRemarkColumn = 6;  // 備註 in the history grid (after the row numbers)
constexpr int kTitleColumn = 2;   // 書名 in the returned lines
}

Frm_vipcoedit::Frm_vipcoedit()
    : AccountChangeWindow(AccountChanges::Kind::Arrears, QStringLiteral("會員〔租欠異動〕"), QStringLiteral("目前租欠"),
                          QStringLiteral("調租欠為"), {2, 3, -1})
{
    // The base constructor has already built the boxes, so the memo can join their panel and grid.
    QWidget *panel = Txt[0]->parentWidget();
    TxtRemark = new MemoBox(panel);
    TxtRemark->setFixedHeight(70);
    boxGrid()->addWidget(new QLabel(QStringLiteral("異動備註"), panel), 5, 0, Qt::AlignTop);
    boxGrid()->addWidget(TxtRemark, 5, 1);

    auto *right = new QVBoxLayout;
    auto *period = new QHBoxLayout;
    DTPa1 = new QDateEdit(Clock::today(), this);
    DTPa2 = new QDateEdit(Clock::today(), this);
    for (QDateEdit *d : {DTPa1, DTPa2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    Cmda = new GlossButton(QStringLiteral("查詢已還記錄"), this);
    Cmda->setMinimumSize(110, 28);
    period->addWidget(new QLabel(QStringLiteral("已還"), this));
    period->addWidget(DTPa1);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(DTPa2);
    period->addWidget(Cmda);
    period->addStretch(1);
    right->addLayout(period);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("類別"), QStringLiteral("書名"), QStringLiteral("逾期天數"),
                            QStringLiteral("租書日期"), QStringLiteral("限還日期"), QStringLiteral("還書日期")});
    // Widths in twips, 1/1440 inch each: at 96 dots an inch, 700 comes to about 47 pixels.
    const int widths[] = {700, 1000, 2600, 1100, 1100, 1100, 1100};
    for (int c = 0; c < 7; ++c)
        LView->setColumnWidth(c, twipsToPixels(widths[c], this));
    // Its seven columns in sight on the shop's smallest screen (the two due
    // dates lay off to the right): the history beside it gives up the room.
    LView->setMinimumWidth(LView->header()->length() + 2 * LView->frameWidth() +
                           LView->verticalScrollBar()->sizeHint().width());
    right->addWidget(LView, 1);

    auto *listButtons = new QHBoxLayout;
    const char *captions[] = {"勾選加入備註", "全選", "全否", "清除備註"};
    for (int i = 0; i < 4; ++i) {
        Cmdb[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        Cmdb[size_t(i)]->setMinimumSize(i == 0 ? 110 : 70, 28);
        listButtons->addWidget(Cmdb[size_t(i)]);
        connect(Cmdb[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdb_Click(i); });
    }
    listButtons->addStretch(1);
    right->addLayout(listButtons);
    // The cast holds only while the base class lays itself out with a QHBoxLayout; another layout
    // type there would make it undefined behaviour.
    static_cast<QHBoxLayout *>(layout())->addLayout(right, 1);
    connect(Cmda, &GlossButton::Click, this, &Frm_vipcoedit::Cmda_Click);

    // The tip follows the row a click or an arrow key makes current.
    connect(MHGrid, &QTableWidget::currentCellChanged, this, [this] { showRowRemark(); });
    // Clicking the cell that is already current raises no currentCellChanged, so the click is
    // connected as well.
    connect(MHGrid, &QTableWidget::cellClicked, this, [this] { showRowRemark(); });

    publicMod::setTabOrder({Txt[3], TxtRemark});
    resizeWithinScreen(QSize(1220, 560));
    publicMod::CenterForm(this, 0, -500);
    // Comes last, when the memo box exists and virtual calls reach this class's overrides, which
    // they don't during the base constructor.
    LoadMemberAndHistory();
}

// Row 0 holds the headings, so Rows() of 1 means no history, and the tip is emptied rather than
// left from an earlier load.
void Frm_vipcoedit::afterHistory()
{
    // The newest change's remark is the grid's tip at first.
    MHGrid->setToolTip(MHGrid->Rows() > 1 ? MHGrid->TextMatrix(1, kRemarkColumn) : QString());
}

// TxtRemark is null until the constructor body makes it; until then the remark reads as empty and
// setRemark() does nothing.
QString Frm_vipcoedit::remark() const
{
    return TxtRemark ? TxtRemark->text() : QString();
}

void Frm_vipcoedit::setRemark(const QString &text)
{
    if (TxtRemark)
        TxtRemark->setText(text);
}

void Frm_vipcoedit::showRowRemark()
{
    // The heading row, or no current row, leaves the tip as it was.
    const int row = MHGrid->Row();
    if (row >= 1 && row < MHGrid->Rows())
        MHGrid->setToolTip(MHGrid->TextMatrix(row, kRemarkColumn));
}

void Frm_vipcoedit::Cmda_Click()
{
    // Emptied before the query, so a failed one leaves no rows of an earlier period on screen.
    LView->clear();
    const AccountChanges::Returned found = AccountChanges::returnedLines(card(), DTPa1->date(), DTPa2->date());
    m_lines = found.lines;
    if (found.result.failed()) {
        Msg::show(found.result.message, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
        return;
    }
    int n = 0;
    for (const AccountChanges::ReturnedLine &l : std::as_const(m_lines)) {
        auto *item = new QTreeWidgetItem(LView, {QString::number(++n), l.category, l.title, l.overdue, l.rentDay,
                                                 l.dueDay, l.returnDay});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        // The row id is stored with its table because ids are unique only within one table;
        // Cmdb_Click needs both to find the line again.
        item->setData(0, Qt::UserRole, l.rowId);
        item->setData(1, Qt::UserRole, l.table);
        if (l.late)
            item->setForeground(3, QColor(Qt::red));
    }
    // The set widths, or the whole text where it is wider (a date in the shop's font).
    for (int c = 0; c < LView->columnCount(); ++c) {
        // With a set width of 73, a text of 80 pixels gives 88, while one of 50 keeps 73.
        const int set = LView->columnWidth(c);
        LView->resizeColumnToContents(c);
        LView->setColumnWidth(c, std::max(set, LView->columnWidth(c) + 8));
    }
    // A long title gives back what the dates after it need to stay in sight
    // (it reads whole in its tip), down to six characters' width.
    const int over = LView->header()->length() - LView->viewport()->width();
    // For example, a header of 760 in a viewport of 700 is 60 over: a title column of 180 shrinks
    // to 120. With a least width of 98, a column of 140 stops at 98 instead of 80, and the rest is
    // reached by scrolling.
    if (over > 0) {
        const int least = LView->fontMetrics().horizontalAdvance(QString(6, QChar(0x66F8))) + 8;  // 書
        LView->setColumnWidth(kTitleColumn, std::max(least, LView->columnWidth(kTitleColumn) - over));
    }
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        LView->topLevelItem(i)->setToolTip(kTitleColumn, LView->topLevelItem(i)->text(kTitleColumn));
}

void Frm_vipcoedit::Cmdb_Click(int Index)
{
    switch (Index) {
    case 0: {
        // The ticked rows, found by the row id each carries.
        QList<AccountChanges::ReturnedLine> ticked;
        // Walks the list from top to bottom, so the remark lines come in list order, whatever
        // order the rows were ticked in.
        for (int i = 0; i < LView->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = LView->topLevelItem(i);
            if (item->checkState(0) != Qt::Checked)
                continue;
            const qint64 rid = item->data(0, Qt::UserRole).toLongLong();
            const QString table = item->data(1, Qt::UserRole).toString();
            for (const AccountChanges::ReturnedLine &l : std::as_const(m_lines))
                if (l.rowId == rid && l.table == table)
                    ticked << l;
        }
        // Appended after what the remark already holds, so typed text is kept.
        if (!ticked.isEmpty())
            TxtRemark->setText(TxtRemark->text() + AccountChanges::remarkLines(ticked));
        break;
    }
    case 1:
    case 2:
        for (int i = 0; i < LView->topLevelItemCount(); ++i)
            LView->topLevelItem(i)->setCheckState(0, Index == 1 ? Qt::Checked : Qt::Unchecked);
        break;
    case 3: TxtRemark->clear(); break;
    default: break;
    }
}

void Frm_vipcoedit::enableOpener()
{
    // Any tag but "2", the initial "1" included, leaves the hand-back to the base class.
    if (m_tag != QStringLiteral("2")) {
        AccountChangeWindow::enableOpener();
        return;
    }
    // Menu and counter are looked up separately, so one that is gone doesn't keep the other
    // disabled.
    if (QWidget *menu = WindowRegistry::find(QStringLiteral("Frm_menu")))
        menu->setEnabled(true);
    if (QWidget *counter = WindowRegistry::find(QStringLiteral("Frm_user_bk")))
        counter->setEnabled(true);
    // Follows the enabling because a disabled widget can't take the keyboard focus.
    if (CounterDeskLink *counter = CounterDeskLink::find())
        counter->focusScanBox();
}
