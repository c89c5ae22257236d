/*
 * Fills a table with the shop's open pre-orders and a red total of their deposits, both taken from
 * one PreOrders::allOpen read. The constructor builds the widgets first and runs that read last,
 * because the listing writes straight into the table and the total label. After that the code
 * reacts to two things: a click on a row copies its card into the box below the table, and Esc or
 * the button closes the window.
 */
#include "counter/Frm_user_shoplog.h"

#include "controls/GlossButton.h"
#include "controls/GroupFrame.h"
#include "core/Msg.h"
#include "counter/PreOrderLines.h"
#include "counter/PreOrders.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/ReportListView.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_shoplog);

using PreOrderLines::whole;

Frm_user_shoplog::Frm_user_shoplog() : MenuChildWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("代會員預購書籍<未取書>列表"));
    auto *v = new QVBoxLayout(this);
    GroupFrame1 = GroupFrame::placed(this, QStringLiteral("GroupFrame1"));
    auto *g = new QGridLayout(GroupFrame1);
    LView = ReportListView::create(GroupFrame1);
    // The first column takes the running number and the other ten take the values
    // ListOpenPreOrders passes, in the same order. Moving 卡號 means changing that call and the
    // column LView_ItemClick reads as well.
    ReportListView::setColumns(LView,
                               {QStringLiteral("編號"), QStringLiteral("日期"), QStringLiteral("卡號"), QStringLiteral("姓名"),
                                QStringLiteral("電話"), QStringLiteral("手機"), QStringLiteral("訂金"), QStringLiteral("預金"),
                                QStringLiteral("差金"), QStringLiteral("名稱"), QStringLiteral("備註")},
                               {700, 2600, 1300, 1100, 1400, 1400, 700, 700, 700, 1800, 8000});
    g->addWidget(LView, 0, 0, 1, 5);
    Label1 = new QLabel(QStringLiteral("卡號"), GroupFrame1);
    Txt = new QLineEdit(GroupFrame1);
    Txt->setReadOnly(true);
    Labamt = new QLabel(PreOrders::depositTotalText(0), GroupFrame1);
    Labamt->setStyleSheet(QStringLiteral("color: red;"));
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), GroupFrame1);
    CaBut->setMinimumSize(110, 32);
    g->addWidget(Label1, 1, 0);
    g->addWidget(Txt, 1, 1);
    g->addWidget(Labamt, 1, 2);
    g->addWidget(CaBut, 1, 4);
    g->setColumnStretch(3, 1);
    g->setRowStretch(0, 1);
    v->addWidget(GroupFrame1);

    connect(CaBut, &GlossButton::Click, this, &Frm_user_shoplog::closeWindow);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        closeWindow();
        return true;
    });
    publicMod::setTabOrder({LView, Txt});
    resize(twipsToPixels(13755, this), twipsToPixels(5400, this));
    publicMod::CenterForm(this, 0, -800);
    ListOpenPreOrders();
}

// Clears before it reads, so another call replaces the rows and numbers them from 1 again.
void Frm_user_shoplog::ListOpenPreOrders()
{
    LView->clear();
    const PreOrders::OpenList open = PreOrders::allOpen();
    int n = 0;
    for (const PreOrders::Row &r : open.list.rows) {
        PreOrderLines::add(LView, ++n,
                           {r.takenAt, r.card, r.name, r.phone, r.mobile, whole(r.deposit), whole(r.amount),
                            whole(r.balance), r.title, r.notes},
                           r.rowId, 6);
    }
    ReportListView::fitColumns(LView);
    // Rows and total are written before the result is tested, so after a failed read the window
    // holds whatever came back, and the message follows on top of it.
    Labamt->setText(PreOrders::depositTotalText(open.depositTotal));
    if (!open.list.ok)
        Msg::show(QStringLiteral("無法讀取預購記錄:\n") + open.list.error, Msg::Critical, windowTitle(), Msg::Ok, this);
}

void Frm_user_shoplog::LView_ItemClick(QTreeWidgetItem *item)
{
    // Column 0 is the number and column 1 the date, which puts the card in column 2.
    if (item)
        Txt->setText(item->text(2));
}
