/*
 * Takes a booth's food order by scanning and keeps two lists on screen: the new lines, still
 * unsaved, and the lines already stored. readBooth loads m_order, and loadBooth draws it. From
 * then on each action changes m_order first and then calls showLines, which rebuilds both lists
 * and both totals from it, so the widgets are never the source of the data. Confirming stores the
 * new lines and closes the dialog, while clearing or deleting leaves it open for more scans.
 */
#include "booths/Frm_chs_shop.h"

#include "booths/BoothSessions.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "ui/TypeAhead.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_chs_shop);

namespace {

// Builds the same six columns for both tabs, so fillFoodList can fill either list.
QTreeWidget *orderList(QWidget *parent)
{
    auto *list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("條碼"), QStringLiteral("品名"), QStringLiteral("數量"),
                           QStringLiteral("單價"), QStringLiteral("金額")});
    // Widths in twips, 1/1440 inch, converted to pixels for the parent widget.
    const int widths[6] = {700, 1900, 4200, 1000, 1000, 1800};
    for (int c = 0; c < 6; ++c)
        list->setColumnWidth(c, twipsToPixels(widths[c], parent));
    return list;
}

// Rebuilds the list from nothing, which drops any selection. Rows are numbered from 1 by position,
// so after a line is scanned out the ones behind it move up: with three lines and the second gone,
// the old 3 shows as 2.
void fillFoodList(QTreeWidget *list, const QList<UserCHSMod::FoodLine> &lines)
{
    list->clear();
    int n = 0;
    for (const UserCHSMod::FoodLine &line : lines) {
        auto *item = new QTreeWidgetItem(list);
        item->setText(0, QString::number(++n));
        item->setText(1, line.code);
        item->setText(2, line.name);
        item->setText(3, QString::number(line.quantity));
        item->setText(4, line.price.text());
        item->setText(5, QString::number(line.amount));
        item->setForeground(5, Qt::red);
        for (int c : {3, 4, 5})
            item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    }
}

}  // namespace

// The meal setting is copied once here and readBooth uses that copy, so a change of the shop
// settings while the dialog is open does not reach this order.
Frm_chs_shop::Frm_chs_shop()
    : BoothDialog(QStringLiteral("點餐"), QStringLiteral("確定點餐")), m_mealSetting(ShopSettings.MealBkTypes)
{
    auto *entry = new QHBoxLayout;
    Opta[0] = new QRadioButton(QStringLiteral("刷進"), GradP1);
    Opta[1] = new QRadioButton(QStringLiteral("刷退"), GradP1);
    // Scanning in is the starting mode; TxtBar_Enter looks at this button on each entry.
    Opta[0]->setChecked(true);
    Label2 = new QLabel(QStringLiteral("輸入"), GradP1);
    TxtBar = new QLineEdit(GradP1);
    TxtBar->setToolTip(QStringLiteral("數量(2碼內):在輸入內打2後Enter;再刷入商品後,即:商品x2"));
    TxtBar->setMinimumWidth(200);
    LabCo = new QLabel(BoothFoodOrder::totalText(0), GradP1);
    LabCo->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    entry->addWidget(Opta[0]);
    entry->addWidget(Opta[1]);
    entry->addSpacing(12);
    entry->addWidget(Label2);
    entry->addWidget(TxtBar, 1);
    entry->addSpacing(12);
    entry->addWidget(LabCo);
    body()->addLayout(entry);
    LabMsg = new QLabel(QStringLiteral("|"), GradP1);
    body()->addWidget(LabMsg);

    SSTab1 = new QTabWidget(GradP1);
    auto *fresh = new QWidget;
    auto *freshLayout = new QVBoxLayout(fresh);
    LView = orderList(fresh);
    freshLayout->addWidget(LView, 1);
    auto *freshButtons = new QHBoxLayout;
    Cmdclear = new GlossButton(QStringLiteral("清空點餐"), fresh);
    Cmdclear->setMinimumSize(100, 32);
    // The base's confirm button moves onto the new order's tab, so it is out of sight while the
    // stored list is shown. It leaves the old row first and then gets the tab page as its parent.
    buttonRow()->removeWidget(Cmdstart);
    Cmdstart->setParent(fresh);
    freshButtons->addWidget(Cmdclear);
    freshButtons->addStretch();
    freshButtons->addWidget(Cmdstart);
    freshLayout->addLayout(freshButtons);
    SSTab1->addTab(fresh, QStringLiteral("新增點餐"));

    auto *stored = new QWidget;
    auto *storedLayout = new QVBoxLayout(stored);
    LView1 = orderList(stored);
    storedLayout->addWidget(LView1, 1);
    auto *storedButtons = new QHBoxLayout;
    Cmddel = new GlossButton(QStringLiteral("刪除點餐記錄"), stored);
    Cmddel->setMinimumSize(120, 32);
    LabTransCo = new QLabel(BoothFoodOrder::totalText(0), stored);
    LabTransCo->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    storedButtons->addWidget(Cmddel);
    storedButtons->addStretch();
    storedButtons->addWidget(LabTransCo);
    storedLayout->addLayout(storedButtons);
    SSTab1->addTab(stored, QStringLiteral("已點餐列表"));
    body()->addWidget(SSTab1, 1);

    for (int i = 0; i < 2; ++i)
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    connect(TxtBar, &QLineEdit::returnPressed, this, [this] { TxtBar_Enter(); });
    // A click on a tab would leave the focus off the entry box, and the next scan would miss it.
    connect(SSTab1, &QTabWidget::tabBarClicked, this, [this] { TxtBar->setFocus(); });
    connect(Cmdclear, &GlossButton::Click, this, [this] { Cmdclear_Click(); });
    connect(Cmddel, &GlossButton::Click, this, [this] { Cmddel_Click(); });
    publicMod::setTabOrder({Opta[0], Opta[1], TxtBar, SSTab1, LView, Cmdclear, Cmdstart, Cmdend});
    place(QSize(820, 520));
}

// Fills m_order and touches no widget; loadBooth does the drawing.
void Frm_chs_shop::readBooth(const BoothDlgRecord &booth, const QDateTime &)
{
    m_order.load(booth.SysId, m_mealSetting);
}

void Frm_chs_shop::loadBooth()
{
    // An empty text leaves the message line with its starting content.
    if (const QString count = m_order.storedCountText(); !count.isEmpty())
        LabMsg->setText(count);
    showLines();
    TxtBar->setFocus();
}

void Frm_chs_shop::showLines()
{
    fillFoodList(LView, m_order.newLines());
    fillFoodList(LView1, m_order.storedLines());
    LabCo->setText(BoothFoodOrder::totalText(m_order.newTotal()));
    LabTransCo->setText(BoothFoodOrder::totalText(m_order.storedTotal()));
}

// Runs on Enter in the entry box, which a scanner may send as well. An empty entry is ignored and
// leaves the last message standing.
void Frm_chs_shop::TxtBar_Enter()
{
    const QString text = TxtBar->text();
    if (text.isEmpty())
        return;
    // The text is already copied, so the box can be emptied at once for the next scan.
    TxtBar->clear();
    TxtBar->setFocus();
    // The goods are looked up off the screen's thread; keys typed meanwhile
    // (the next scan) wait and land in the box after this one.
    TypeAhead::Hold typed(TxtBar);
    QString message;
    // Scanning in needs the goods lookup and goes through offScreen; scanning out is handled
    // directly. offScreen returns after the scan is done, so message is ready to be shown.
    if (Opta[0]->isChecked())
        offScreen(QStringLiteral("商品查詢"), [&] { message = m_order.scanIn(text); });
    else
        message = m_order.scanOut(text);
    if (!message.isEmpty())
        LabMsg->setText(message);
    // Redrawn whatever the outcome, so the lists match m_order after a refused entry too.
    showLines();
}

// Switches nothing in m_order: it names the mode on the message line and puts the focus back for
// scanning.
void Frm_chs_shop::Opta_Click(int index)
{
    LabMsg->setText(index == 0 ? QStringLiteral("刷進") : QStringLiteral("刷退"));
    TxtBar->setFocus();
}

void Frm_chs_shop::Cmdclear_Click()
{
    // With no new lines there is nothing to lose, so no question is asked.
    if (m_order.newLines().isEmpty())
        return;
    if (Msg::show(QStringLiteral("確定要清空現在點餐的記錄 ?"), Msg::NoIcon, BoothSessions::kTitle, Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    // Drops the unsaved lines only; the stored order is removed by Cmddel_Click.
    m_order.clearNew();
    showLines();
    LabMsg->setText(QStringLiteral("清空點餐記錄"));
}

// Overrides the base's confirm action. Whether the order can be stored is decided by confirm(), an
// empty one included.
void Frm_chs_shop::Cmdstart_Click()
{
    PostingResult r;
    offScreen(QStringLiteral("點餐存檔"), [&] { r = m_order.confirm(); });
    // On a failure the dialog stays open and the lists stay as they are, so the operator can try
    // again.
    if (!landed(r, Msg::Critical))
        return;
    close();  // the order hands nothing back to the tile
}

void Frm_chs_shop::Cmddel_Click()
{
    // Judged by the lines m_order holds, before the operator is asked to confirm a deletion.
    if (m_order.storedLines().isEmpty()) {
        showNotice(BoothFoodOrder::nothingStoredMessage(), Msg::Critical);
        return;
    }
    if (Msg::show(QStringLiteral("確定要刪除已點餐的資料?\n如此將必須重新點餐!"), Msg::NoIcon, BoothSessions::kTitle,
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    PostingResult r;
    offScreen(QStringLiteral("刪除點餐記錄"), [&] { r = m_order.clearStored(); });
    // After a failed deletion the stored list stays on screen and the message line is not changed.
    if (!landed(r))
        return;
    showLines();
    LabMsg->setText(QStringLiteral("刪除已點餐記錄"));
}
