/*
 * Lets the operator pick one book of the cart and passes its code and title to the multi-book pick
 * window. The cart is read while the window is built; a click copies a row into the three boxes,
 * and the confirm button reads the boxes, not the row. Leaving without a hand-over tells the
 * counter that the pick is over, and m_told keeps that from being told twice.
 */
#include "counter/Frm_user_selindex.h"

#include "controls/GlossButton.h"
#include "counter/MultiBookPick.h"
#include "ui/CounterPickLink.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_selindex);

// These flags ask for a title bar without a close button, so the window is normally left by its
// buttons or Esc.
Frm_user_selindex::Frm_user_selindex() : ShopWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("套裝租書選擇帶入書籍"));
    auto *outer = new QVBoxLayout(this);
    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書碼"), QStringLiteral("書名"), QStringLiteral("集數")});
    const int widths[4] = {700, 2200, 5000, 700};
    // Twips at 15 to the pixel: 2200 becomes 146, as the integer division drops the fraction.
    for (int i = 0; i < 4; ++i)
        LView->setColumnWidth(i, widths[i] / 15);
    outer->addWidget(LView, 1);

    auto *boxes = new QGridLayout;
    const char *const captions[3] = {"書碼", "書名", "集數"};
    for (int i = 0; i < 3; ++i) {
        Label1[size_t(i)] = new QLabel(QString::fromUtf8(captions[i]), this);
        Txt[size_t(i)] = new QLineEdit(this);
        boxes->addWidget(Label1[size_t(i)], 0, i * 2);
        boxes->addWidget(Txt[size_t(i)], 0, i * 2 + 1);
    }
    // Column 3 is the title box (i = 1, so 1 * 2 + 1), which takes the spare width.
    boxes->setColumnStretch(3, 1);
    outer->addLayout(boxes);
    auto *buttons = new QHBoxLayout;
    CBut1 = new GlossButton(QStringLiteral("帶入套租"), this);
    CBut2 = new GlossButton(QStringLiteral("Esc  取消"), this);
    for (GlossButton *b : {CBut1, CBut2})
        b->setMinimumSize(110, 32);
    buttons->addStretch(1);
    buttons->addWidget(CBut1);
    buttons->addWidget(CBut2);
    outer->addLayout(buttons);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        if (!item)
            return;
        // Column 0 of the tree is the running number, so box i takes column i + 1.
        for (int i = 0; i < 3; ++i)
            Txt[size_t(i)]->setText(item->text(i + 1));
    });
    connect(CBut1, &GlossButton::Click, this, &Frm_user_selindex::CBut1_Click);
    connect(CBut2, &GlossButton::Click, this, &Frm_user_selindex::closeWindow);
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (EventHook::keyCode(key) != 27)
            return false;
        closeWindow();
        return true;
    });
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2]});
    resize(640, 420);
    publicMod::CenterForm(this, 0, -800);
    ListCartBooks();
}

void Frm_user_selindex::ListCartBooks()
{
    LView->clear();
    const QList<MultiBookPick::CartBook> books = MultiBookPick::cartBooks();
    for (int i = 0; i < books.size(); ++i) {
        const MultiBookPick::CartBook &b = books.at(i);
        new QTreeWidgetItem(LView, {QString::number(i + 1), b.code, b.title, b.volume});
    }
    // "帶入套租" at once takes the book scanned last.
    if (!books.isEmpty()) {
        Txt[0]->setText(books.first().code);
        Txt[1]->setText(books.first().title);
        Txt[2]->setText(books.first().volume);
    }
}

void Frm_user_selindex::CBut1_Click()
{
    CounterPickLink *counter = CounterPickLink::find();
    if (counter)
        counter->setPickOn();
    QWidget *pick = WindowRegistry::window(QStringLiteral("Frm_user_bkindex"));
    // Without a pick window nobody would give the counter back later, so this takes the cancel
    // path while m_told is still false.
    if (!pick) {
        closeWindow();
        return;
    }
    // The target boxes are looked up by object name, and one that is not found is passed over.
    if (auto *title = pick->findChild<QLineEdit *>(QStringLiteral("Txt")))
        title->setText(Txt[1]->text());
    if (auto *code = pick->findChild<QLineEdit *>(QStringLiteral("Txt1")))
        code->setText(Txt[0]->text());
    // The counter stays held: the pick gives it back when it closes.
    m_told = true;
    pick->show();
    pick->raise();
    pick->activateWindow();
    WindowRegistry::unload(this);
}

void Frm_user_selindex::closeWindow()
{
    // Set before the counter is called and the window unloaded, so a closeEvent that follows does
    // not report again.
    if (!m_told) {
        m_told = true;
        if (CounterPickLink *counter = CounterPickLink::find())
            counter->pickClosed(std::nullopt);
    }
    WindowRegistry::unload(this);
}

void Frm_user_selindex::closeEvent(QCloseEvent *event)
{
    // Covers a close that came neither from closeWindow nor from a hand-over; after either of
    // those m_told is set and nothing is sent.
    if (!m_told) {
        m_told = true;
        if (CounterPickLink *counter = CounterPickLink::find())
            counter->pickClosed(std::nullopt);
    }
    ShopWindow::closeEvent(event);
}
