/*
 * Adds a price choice and a pick list with ticks to the shared batch window, set up for stock-in.
 * A category and two creation dates fill the pick list, and the codes of the ticked rows are then
 * put into the scan box and entered one by one, so picked books take the same path as scanned
 * ones. The price choice reaches the base class through byPurchasePrice(), which reads the radio
 * button at the moment of the call.
 */
#include "stock/Frm_books_in.h"

#include "core/Clock.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_books_in, 11, "進書建立");

Frm_books_in::Frm_books_in() : StockBatchWindow(StockBatch::Kind::StockIn)
{
    Frame1 = new QGroupBox(QStringLiteral("進書價格"), this);
    auto *prices = new QVBoxLayout(Frame1);
    Opta[0] = new QRadioButton(QStringLiteral("依定價"), Frame1);
    Opta[1] = new QRadioButton(QStringLiteral("依進價"), Frame1);
    prices->addWidget(Opta[0]);
    prices->addWidget(Opta[1]);
    Opta[0]->setChecked(true);
    Top->addWidget(Frame1, 0, 3, 3, 1, Qt::AlignLeft);

    // The pick list and its choices, between the boxes and the staged list.
    auto *pick = new QHBoxLayout;
    // The cast relies on the base class having given the window a QVBoxLayout; a change of layout
    // there has to be followed here. Index 1 makes the pick row the second one, and stretch 1 lets
    // it share the spare height.
    static_cast<QVBoxLayout *>(layout())->insertLayout(1, pick, 1);
    LView1 = new QTreeWidget(this);
    LView1->setRootIsDecorated(false);
    LView1->setUniformRowHeights(true);
    LView1->setColumnCount(8);
    LView1->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("建檔日期"), QStringLiteral("類別"),
                             QStringLiteral("書名"), QStringLiteral("集數"), QStringLiteral("定價"),
                             QStringLiteral("進價"), QStringLiteral("書碼")});
    const int widths[] = {600, 1300, 1000, 2800, 600, 600, 600, 1600};
    for (int i = 0; i < 8; ++i)
        LView1->header()->resizeSection(i, twipsToPixels(widths[i], this));
    pick->addWidget(LView1, 1);
    auto *choices = new QGridLayout;
    pick->addLayout(choices);
    const char *captions[] = {"書籍建檔日期起", "書籍建檔日期迄", "指定書籍類別"};
    for (int i = 0; i < 3; ++i)
        Label2[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
    Cmba = new QComboBox(this);
    Cmba->setMinimumWidth(twipsToPixels(1785, this));
    // The reference to the pointer stores each new box in DTPa; a plain copy would leave the array
    // null for the lines below.
    for (QDateEdit *&d : DTPa) {
        d = new QDateEdit(this);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // Label2 follows the order of the captions, dates first, while the grid puts the category on
    // top, hence the indexes 2, 0, 1.
    choices->addWidget(Label2[2], 0, 0);
    choices->addWidget(Cmba, 0, 1);
    choices->addWidget(Label2[0], 1, 0);
    choices->addWidget(DTPa[0], 1, 1);
    choices->addWidget(Label2[1], 2, 0);
    choices->addWidget(DTPa[1], 2, 1);
    Cmda[0] = new QPushButton(QStringLiteral("全選"), this);
    Cmda[1] = new QPushButton(QStringLiteral("全否"), this);
    Cmdb[0] = new QPushButton(QStringLiteral("讀取期間書籍資料"), this);
    Cmdb[1] = new QPushButton(QStringLiteral("帶入選取書籍資料"), this);
    choices->addWidget(Cmda[0], 3, 0);
    choices->addWidget(Cmdb[0], 3, 1);
    choices->addWidget(Cmda[1], 4, 0);
    choices->addWidget(Cmdb[1], 4, 1);
    choices->setRowStretch(5, 1);
    connect(Cmda[0], &QPushButton::clicked, this, [this] { Cmda_Click(0); });
    connect(Cmda[1], &QPushButton::clicked, this, [this] { Cmda_Click(1); });
    connect(Cmdb[0], &QPushButton::clicked, this, &Frm_books_in::ListCategoryBooks);
    connect(Cmdb[1], &QPushButton::clicked, this, &Frm_books_in::BringTicked);

    publicMod::setTabOrder({BarTxt, Txt, Opta[0], Opta[1], Cmba, DTPa[0], DTPa[1], Cmdb[0], Cmdb[1]});
    resize(twipsToPixels(13575, this), twipsToPixels(7965, this));
    publicMod::CenterForm(this, 0, -800);

    for (QDateEdit *d : DTPa)
        d->setDate(Clock::today());
    // The category box is filled further down, so this first listing is read with no category
    // chosen. Choosing one later does not list by itself; the 讀取期間書籍資料 button does.
    ListCategoryBooks();
    // Called here and not from the base constructor: during that one a virtual call would not
    // reach this class's byPurchasePrice(), and Opta would not exist yet.
    openBatch();
    Cmba->addItems(StockBatch::categories());
    // With no categories the index is -1 and currentText() is empty.
    Cmba->setCurrentIndex(Cmba->count() > 0 ? 0 : -1);
}

bool Frm_books_in::byPurchasePrice() const { return Opta[1]->isChecked(); }

void Frm_books_in::ListCategoryBooks()
{
    LView1->clear();
    QString error;
    const auto books = StockBatch::categoryBooks(Cmba->currentText(), DTPa[0]->date(), DTPa[1]->date(), &error);
    // No value means that the read failed. A read that finds no books is no error and leaves the
    // pick list empty without a message.
    if (!books) {
        Msg::show(QStringLiteral("書籍資料無法讀取:") + error, Msg::Critical, {}, Msg::Ok, this);
        return;
    }
    int n = 0;
    for (const StockBatch::PickBook &b : *books) {
        // The number in column 0 is the place in this listing, not a key; the record's id goes
        // into that column's user data. The code must stay in column 7, where BringTicked reads
        // it.
        auto *item = new QTreeWidgetItem(
            LView1, {QString::number(++n), b.created.isValid() ? Clock::dateText(b.created) : QString(), b.category,
                     b.title, b.volume.text(), b.listPrice.text(), QString::number(b.purchasePrice), b.code});
        item->setData(0, Qt::UserRole, b.rowId);
        // Setting a state is what gives the row its check box; an item without one shows none.
        item->setCheckState(0, Qt::Unchecked);
        item->setForeground(5, QColor(0, 0, 255));
        item->setForeground(6, QColor(255, 0, 0));
    }
}

void Frm_books_in::Cmda_Click(int index)
{
    // Index 0 ticks the rows and any other index clears them. Nothing enters the batch until
    // BringTicked runs.
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        LView1->topLevelItem(i)->setCheckState(0, index == 0 ? Qt::Checked : Qt::Unchecked);
}

void Frm_books_in::BringTicked()
{
    for (int i = 0; i < LView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = LView1->topLevelItem(i);
        // A ticked book without a code is passed over, because the code is all that is handed on
        // to the batch.
        if (item->checkState(0) != Qt::Checked || item->text(7).isEmpty())
            continue;
        // The code goes into the box before the entry, as a scan would put it there, so three
        // ticked rows make three entries in list order. The ticks are not cleared here, and
        // pressing the button again enters the same books again.
        BarTxt->setText(item->text(7));
        BarTxt_Enter();
    }
}
