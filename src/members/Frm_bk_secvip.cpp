#include "members/Frm_bk_secvip.h"

#include "controls/GlossButton.h"
#include "ui/CounterSecondaryCard.h"
#include "ui/DisableClose.h"
#include "ui/MaintenanceBar.h"
#include "ui/MemoBox.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "members/SecondaryCards.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_bk_secvip);

namespace {
void giveCounterBack()
{
    if (QWidget *counter = WindowRegistry::find(QStringLiteral("Frm_user_bk")))
        counter->setEnabled(true);
    if (QWidget *menu = WindowRegistry::find(QStringLiteral("Frm_menu")))
        menu->setEnabled(true);
}

// The list's columns: heading and width in twips.
const QList<QPair<QString, int>> &listColumns()
{
    static const QList<QPair<QString, int>> c{
        {QStringLiteral("編號"), 700},   {QStringLiteral("序號"), 700},     {QStringLiteral("副卡號"), 1500},
        {QStringLiteral("姓名"), 1200},  {QStringLiteral("性別"), 700},     {QStringLiteral("生日"), 1100},
        {QStringLiteral("正副關係"), 1200}, {QStringLiteral("備註"), 2000}};
    return c;
}

}  // namespace

Frm_bk_secvip::Frm_bk_secvip() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("副卡"));
    auto *outer = new QVBoxLayout(this);
    auto *fields = new QGridLayout;
    outer->addLayout(fields);
    auto line = [this](int index) {
        auto *box = new QLineEdit(this);
        box->setReadOnly(true);
        Txt[size_t(index)] = box;
        return box;
    };
    auto place = [&](int row, int col, const char *caption, QWidget *box) {
        fields->addWidget(new QLabel(QString::fromUtf8(caption), this), row, col);
        fields->addWidget(box, row, col + 1);
    };
    place(0, 0, "正卡", line(0));
    place(0, 2, "生日", line(1));
    place(1, 0, "副卡", line(2));
    place(1, 2, "生日", line(3));
    place(2, 0, "序號", line(5));
    place(2, 2, "姓名", line(6));
    auto *note = new MemoBox(this);
    note->setToolTip(QStringLiteral("當更換生日,此備註會儲存"));
    note->setMaximumHeight(60);
    Txt[4] = note;
    fields->addWidget(new QLabel(QStringLiteral("備註"), this), 3, 0);
    fields->addWidget(note, 3, 1, 1, 3);

    LView = new QTreeWidget(this);
    LView->setRootIsDecorated(false);
    LView->setItemsExpandable(false);
    LView->setUniformRowHeights(true);
    LView->setAllColumnsShowFocus(true);
    LView->setSelectionMode(QAbstractItemView::SingleSelection);
    LView->header()->setStretchLastSection(false);
    outer->addWidget(LView, 1);

    auto *buttons = new QHBoxLayout;
    const char *captions[] = {"更換生日", " Esc 離開", "租書登入", "取消登入"};
    for (int i = 0; i < 4; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CaBut[size_t(i)]->setMinimumSize(90, 30);
        buttons->addWidget(CaBut[size_t(i)]);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    buttons->addStretch();
    outer->addLayout(buttons);

    connect(LView, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { LView_ItemClick(item); });
    Bar = new MaintenanceBar(this, {}, {{}, {}, {}, [this] {
                                 m_closing = true;
                                 giveCounterBack();
                             }, {}, {}});

    // The load. The counter stays disabled until one of the ways out, so the
    // window system's close box is taken away.
    resize(760, 420);
    DisableClose::RemoveCloseMenu(this);
    publicMod::CenterForm(this, 0, -500);
}

QString Frm_bk_secvip::text(int index) const
{
    QWidget *box = Txt.at(size_t(index));
    if (auto *memo = qobject_cast<MemoBox *>(box))
        return memo->text();
    return static_cast<QLineEdit *>(box)->text();
}

void Frm_bk_secvip::setText(int index, const QString &value)
{
    QWidget *box = Txt.at(size_t(index));
    if (auto *memo = qobject_cast<MemoBox *>(box))
        memo->setText(value);
    else
        static_cast<QLineEdit *>(box)->setText(value);
}

void Frm_bk_secvip::LoadSecVipList()
{
    LView->clear();
    QStringList headers;
    for (const auto &c : listColumns())
        headers << c.first;
    LView->setColumnCount(int(headers.size()));
    LView->setHeaderLabels(headers);
    for (int i = 0; i < listColumns().size(); ++i)
        LView->setColumnWidth(i, twipsToPixels(listColumns().at(i).second, LView));

    const qint64 seq = SecondaryCards::memberNumber(text(0));
    Recordset rs = SecondaryCards::cardsOf(seq);
    // No cards: the list stays empty and the shown card keeps what it held.
    const QList<QVariantList> &rows = rs.rows();
    for (int r = 0; r < rows.size(); ++r) {
        QStringList cells{QString::number(r + 1)};
        for (const QVariant &v : rows.at(r))
            cells << MemberRecords::shownValue(v);
        LView->addTopLevelItem(new QTreeWidgetItem(cells));
        if (r == 0)
            showCard(cells);
    }
}

void Frm_bk_secvip::showCard(const QStringList &cells)
{
    setText(2, cells.value(2));
    setText(3, cells.value(5));
    setText(4, cells.value(7));
    setText(5, cells.value(1));
    setText(6, cells.value(3));
}

void Frm_bk_secvip::LView_ItemClick(QTreeWidgetItem *item)
{
    if (!item)
        return;
    QStringList cells;
    for (int c = 0; c < item->columnCount(); ++c)
        cells << item->text(c);
    showCard(cells);
}

void Frm_bk_secvip::CaBut_Click(int Index)
{
    switch (Index) {
    case 0: UseHolderBirthday(); break;
    case 1: Bar->click(MaintenanceBar::Leave); break;
    case 2: SignInSecVip(); break;
    case 3: CancelSecVip(); break;
    default: break;
    }
}

void Frm_bk_secvip::UseHolderBirthday()
{
    if (Msg::show(QStringLiteral("確定要更換{副卡:生日}到目前{正卡:生日}欄位 ?"), Msg::NoIcon, QStringLiteral("更換生日"),
                  Msg::YesNo, this)
        != Msg::AnsYes)
        return;
    bool isNumber = false;
    const qint64 seq = text(5).toLongLong(&isNumber);
    // The note is worth keeping, but the birthday is what the operator
    // asked for: a failed save is said and the birthday still moves.
    const SqlResult saved = SecondaryCards::saveRemark(isNumber ? seq : -1, text(2), text(4));
    if (!saved)
        Msg::show(QStringLiteral("副卡備註儲存失敗!!\n錯誤:") + saved.error, Msg::Critical, QStringLiteral("錯誤"),
                  Msg::Ok, this);
    if (CounterSecondaryCard *counter = CounterSecondaryCard::find())
        counter->setMemberPanelText(6, text(3));
    closeWindow();
}

void Frm_bk_secvip::SignInSecVip()
{
    if (CounterSecondaryCard *counter = CounterSecondaryCard::find()) {
        counter->setTxtvipBText(0, text(5));
        counter->setTxtvipBText(1, text(2));
        counter->setTxtvipBText(2, text(6));
    }
    closeWindow();
}

void Frm_bk_secvip::CancelSecVip()
{
    if (CounterSecondaryCard *counter = CounterSecondaryCard::find())
        for (int i = 0; i < 3; ++i)
            counter->setTxtvipBText(i, QString());
    closeWindow();
}

void Frm_bk_secvip::closeWindow()
{
    Bar->close();
}

Frm_bk_secvip::~Frm_bk_secvip()
{
    // Unloaded by anyone else (a logout): the counter and the menu come back all
    // the same. After its own way out the scan box takes the focus.
    if (!m_closing)
        giveCounterBack();
    else if (CounterSecondaryCard *counter = CounterSecondaryCard::find())
        counter->focusTxtBar();
}

void Frm_bk_secvip::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    // The first showing lists the cards even before the window is active.
    if (!m_shown) {
        m_shown = true;
        LoadSecVipList();
    }
}

void Frm_bk_secvip::changeEvent(QEvent *event)
{
    // The list is read again whenever the window comes back from another
    // window of the program (the member editor may have changed the cards),
    // but not when a message box of its own closes: the card the operator
    // clicked stays shown.
    if (event->type() == QEvent::ActivationChange) {
        if (!isActiveWindow()) {
            m_lostToDialog = qobject_cast<QDialog *>(QApplication::activeWindow()) != nullptr;
        } else if (m_shown && !m_closing) {
            if (!m_lostToDialog)
                LoadSecVipList();
            m_lostToDialog = false;
        }
    }
    ShopWindow::changeEvent(event);
}
