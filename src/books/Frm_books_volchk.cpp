/*
 * Runs a volume check over the book records and lists the titles found. Enter in the search box
 * passes the checked radio button's index and the typed text to VolumeCheck::search, and the
 * result refills the tree. A click on a row then copies its title and newest volume into the two
 * read-only boxes. The radio buttons, the names from VolumeCheck::fields() and the field number
 * given to the search share one order, 0 to 3, so they must change together.
 */
#include "books/Frm_books_volchk.h"

#include "books/CatalogueChecks.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "ui/EventHook.h"
#include "ui/KeyPreview.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_books_volchk);

Frm_books_volchk::Frm_books_volchk() : BookToolWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("集數檢核"));
    auto *outer = new QVBoxLayout(this);
    GradPanel1 = new GradPanel(QStringLiteral("集數檢核"), this);
    auto *panel = new QGridLayout(GradPanel1);
    panel->setContentsMargins(8, GradPanel1->HeaderHeight() + 4, 8, 6);
    auto *options = new QHBoxLayout;
    // The loop and Label1 index this list directly, so it needs at least four names.
    const QStringList fields = VolumeCheck::fields();
    for (int i = 0; i < 4; ++i) {
        Opta[size_t(i)] = new QRadioButton(fields[i], GradPanel1);
        options->addWidget(Opta[size_t(i)]);
        // clicked comes from the user, not from setChecked, so checking button 0 below does not
        // run Opta_Click; Label1 already starts with fields[0].
        connect(Opta[size_t(i)], &QRadioButton::clicked, this, [this, i] { Opta_Click(i); });
    }
    options->addStretch();
    panel->addLayout(options, 0, 0, 1, 4);
    Label1 = new QLabel(fields[0], GradPanel1);
    Txtfind = new QLineEdit(GradPanel1);
    Txtfind->setToolTip(QStringLiteral("輸入完後,直接按Enter鍵即可進行集數檢核動作"));
    panel->addWidget(Label1, 1, 0);
    panel->addWidget(Txtfind, 1, 1, 1, 3);
    for (int i = 0; i < 2; ++i) {
        Txt[size_t(i)] = new QLineEdit(GradPanel1);
        Txt[size_t(i)]->setReadOnly(true);
    }
    panel->addWidget(new QLabel(QStringLiteral("書名"), GradPanel1), 2, 0);
    panel->addWidget(Txt[0], 2, 1);
    panel->addWidget(new QLabel(QStringLiteral("集數"), GradPanel1), 2, 2);
    panel->addWidget(Txt[1], 2, 3);
    panel->setColumnStretch(1, 3);
    panel->setColumnStretch(3, 1);
    CaBut = new GlossButton(QStringLiteral("Esc 離開"), GradPanel1);
    CaBut->setMinimumSize(110, 32);
    panel->addWidget(CaBut, 1, 4, 2, 1);
    outer->addWidget(GradPanel1);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setHeaderLabels({QStringLiteral("編號"), QStringLiteral("書名"), QStringLiteral("新集"), QStringLiteral("缺集")});
    // Widths are in twips, 1440 to the inch, then cut to two thirds. At 96 pixels to the inch,
    // 3200 becomes 213 pixels and then 142. Multiplying before dividing keeps integer arithmetic
    // from turning 2 / 3 into 0.
    const int widths[] = {800, 3200, 800, 7000};
    for (int i = 0; i < 4; ++i)
        LView->setColumnWidth(i, twipsToPixels(widths[i], this) * 2 / 3);
    outer->addWidget(LView, 1);

    Opta[0]->setChecked(true);
    connect(CaBut, &GlossButton::Click, this, &Frm_books_volchk::CaBut_Click);
    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    // Esc closes from whichever widget has the key, while Enter starts a search only from Txtfind.
    KeyPreview::install(this, [this](QWidget *target, QKeyEvent *key) {
        const int code = EventHook::keyCode(key);
        if (code == 27) {
            CaBut_Click();
            return true;
        }
        if (target == Txtfind && code == 13) {
            Txtfind_KeyDown(13);
            return true;
        }
        return false;
    });
    publicMod::setTabOrder({Opta[0], Opta[1], Opta[2], Opta[3], Txtfind, Txt[0], Txt[1], CaBut, LView});
    resize(900, 560);
    publicMod::CenterForm(this, 0, -800);
    Txtfind->setFocus();
}

void Frm_books_volchk::Opta_Click(int Index)
{
    Label1->setText(VolumeCheck::fields().value(Index));
}

void Frm_books_volchk::Txtfind_KeyDown(int KeyCode)
{
    if (KeyCode != 13)
        return;
    // Single quotes are dropped and the box is rewritten, so it shows the text really searched:
    // O'Neil becomes ONeil.
    const QString value = Txtfind->text().remove(QLatin1Char('\''));
    Txtfind->setText(value);
    int field = 0;
    for (int i = 0; i < 4; ++i)
        if (Opta[size_t(i)]->isChecked())
            field = i;
    const VolumeCheck::Result r = VolumeCheck::search(field, value);
    LView->clear();
    int n = 0;
    // Constructing an item with LView as parent appends it and gives the tree ownership, so
    // clear() above also deletes the previous rows.
    for (const VolumeCheck::Title &t : r.titles) {
        auto *item = new QTreeWidgetItem(LView, {QString::number(++n), t.title, t.newest, t.missing});
        item->setForeground(2, Qt::red);
        item->setForeground(3, QColor(0, 0, 192));
    }
    // Rows are filled before the error is shown, so titles returned along with an error stay
    // listed behind the message.
    if (!r.error.isEmpty())
        Msg::show(QStringLiteral("集數檢核失敗!!\n") + r.error, Msg::Critical, QStringLiteral("錯誤"), Msg::Ok, this);
}

// Column 0 is the running number, so title and newest volume come from columns 1 and 2.
void Frm_books_volchk::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    Txt[0]->setText(item->text(1));
    Txt[1]->setText(item->text(2));
}

void Frm_books_volchk::CaBut_Click()
{
    closeWindow();
}
