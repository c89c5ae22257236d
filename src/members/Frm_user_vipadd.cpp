/*
 * Sells a points membership, either as a first opening or as a renewal. LoadMember has m_engine
 * read the card and fills the boxes, the package list and the category ticks from it; a click on a
 * package copies its terms into the purchase boxes. The purchase buttons hand post to the base
 * class, and post gathers a form, has the engine check it, asks, and lets the engine write it.
 * List rows and engine lists are matched by position, so they have to be filled together.
 */
#include "members/Frm_user_vipadd.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/PointPackages.h"
#include "settings/RuleEditorParts.h"
#include "ui/CounterMemberPanel.h"
#include "ui/SelectOnFocus.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_vipadd);

namespace {
const QString kPromptTitle = QStringLiteral("提示");

QLabel *rightAlignedLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}
}  // namespace

Frm_user_vipadd::Frm_user_vipadd() : PurchaseWindow(TopUpKind::Points)
{
    setWindowTitle(QStringLiteral("點數會員〔開通-續點〕作業"));
    for (auto &box : Txt) {
        box = new QLineEdit(this);
        box->setReadOnly(true);
        box->setMinimumWidth(70);
    }
    // Amount, points, rate and free books can be typed over. The other boxes stay read-only and
    // are filled by code; the fixed rents in 14 to 16 thus come from a package or stay at 0.
    for (int i : {2, 3, 4, 8}) {
        Txt[size_t(i)]->setReadOnly(false);
        Txt[size_t(i)]->installEventFilter(this);
    }
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 3);
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(180);
    // These eleven columns are filled by position in LoadMember, so a column added or moved here
    // has to be changed there too.
    RuleEditorParts::setColumns(LView, {{QStringLiteral("編號"), 700}, {QStringLiteral("購買金額"), 1200},
                                        {QStringLiteral("配發點數"), 1200}, {QStringLiteral("配發折數"), 1200},
                                        {QStringLiteral("限類"), 100}, {QStringLiteral("不折扣類"), 100},
                                        {QStringLiteral("免類"), 700}, {QStringLiteral("免本"), 700},
                                        {QStringLiteral("新金"), 700}, {QStringLiteral("次金"), 700},
                                        {QStringLiteral("舊金"), 700}});
    // The clicked row is turned into its position, which is also the index of the package in the
    // engine.
    connect(LView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(LView->indexOfTopLevelItem(item)); });
    left->addWidget(LView, 1);

    auto *terms = new QGridLayout;
    // A caption and its box take two grid columns, so logical column 3 lands in grid columns 6 and
    // 7.
    const auto put = [&](int row, int col, const QString &caption, int box) {
        terms->addWidget(rightAlignedLabel(caption, this), row, col * 2);
        terms->addWidget(Txt[size_t(box)], row, col * 2 + 1);
    };
    put(0, 0, QStringLiteral("會員卡號"), 0);
    put(0, 1, QStringLiteral("點數"), 1);
    put(0, 2, QStringLiteral("折數"), 5);
    put(0, 3, QStringLiteral("預繳"), 17);
    put(1, 0, QStringLiteral("不折扣類"), 6);
    put(1, 1, QStringLiteral("限類"), 7);
    put(1, 2, QStringLiteral("免費書類"), 9);
    put(1, 3, QStringLiteral("免本"), 10);
    put(2, 0, QStringLiteral("新金"), 11);
    put(2, 1, QStringLiteral("次金"), 12);
    put(2, 2, QStringLiteral("舊金"), 13);
    left->addLayout(terms);

    auto *buy = new QGridLayout;
    const char *const buyCaptions[3] = {"購買金額", "配發點數", "配發折數"};
    const char *const rentCaptions[3] = {"固定新書租金", "固定次新租金", "固定舊書租金"};
    // One row pairs box 2 + i with box 14 + i: for i = 1 the points in box 3 stand beside the rent
    // in box 15.
    for (int i = 0; i < 3; ++i) {
        buy->addWidget(rightAlignedLabel(QString::fromUtf8(buyCaptions[i]), this), i, 0);
        buy->addWidget(Txt[size_t(2 + i)], i, 1);
        buy->addWidget(new QLabel(QStringLiteral("←可調整"), this), i, 2);
        buy->addWidget(rightAlignedLabel(QString::fromUtf8(rentCaptions[i]), this), i, 3);
        buy->addWidget(Txt[size_t(14 + i)], i, 4);
        buy->addWidget(new QLabel(QStringLiteral("←0 依租費"), this), i, 5);
    }
    left->addLayout(buy);
    auto *buttons = new QHBoxLayout;
    // The captions follow the indexes used by CMDBut_Click: 0 opens, 1 renews, 2 cancels.
    const char *const captions[3] = {"開通購買", "續點購買", "Esc 取消"};
    for (int i = 0; i < 3; ++i) {
        CMDBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), this);
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0]);
    buttons->addWidget(CMDBut[1]);
    buttons->addStretch();
    buttons->addWidget(CMDBut[2]);
    left->addLayout(buttons);
    left->addWidget(new QLabel(QStringLiteral("{續點}恢復不打折優惠：購買金額=0,配發點數=0,配發折數=100"), this));

    auto *right = new QVBoxLayout;
    outer->addLayout(right, 2);
    right->addWidget(new QLabel(QStringLiteral("限制書類折扣項"), this));
    LView1 = RuleEditorParts::makeRuleList(this);
    LView1->setMinimumHeight(150);
    RuleEditorParts::setColumns(LView1, {{QStringLiteral("編號"), 700}, {QStringLiteral("限制折扣書類"), 2000}});
    right->addWidget(LView1, 1);
    auto *all = new QHBoxLayout;
    Cmdb[0] = new GlossButton(QStringLiteral("全選"), this);
    Cmdb[1] = new GlossButton(QStringLiteral("全否"), this);
    for (int i = 0; i < 2; ++i) {
        Cmdb[size_t(i)]->setMinimumSize(80, 30);
        connect(Cmdb[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdb_Click(i); });
        all->addWidget(Cmdb[size_t(i)]);
    }
    all->addStretch();
    right->addLayout(all);
    right->addWidget(new QLabel(QStringLiteral("〔可異動調整〕"), this));
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::StyledPanel);
    auto *free = new QGridLayout(frame);
    Cmb1 = new QComboBox(frame);
    Cmb1->setMinimumWidth(120);
    free->addWidget(rightAlignedLabel(QStringLiteral("免費書類"), frame), 0, 0);
    free->addWidget(Cmb1, 0, 1);
    free->addWidget(rightAlignedLabel(QStringLiteral("免費本數"), frame), 1, 0);
    // Box 8 was created on the window with the rest and moves to the frame whose grid shows it.
    Txt[8]->setParent(frame);
    free->addWidget(Txt[8], 1, 1);
    right->addWidget(frame);
    TxtMsg = new QPlainTextEdit(this);
    TxtMsg->setReadOnly(true);
    TxtMsg->setMaximumHeight(130);
    right->addWidget(TxtMsg);

    // Without the right to adjust, only a package fills the purchase.
    if (!StaffSession.right(46)) {
        // Disabling blocks the operator but not setText, and the package list stays enabled, so a
        // package click still fills these boxes.
        for (int i : {2, 3, 4, 8})
            Txt[size_t(i)]->setEnabled(false);
        LView1->setEnabled(false);
        Cmdb[0]->setEnabled(false);
        Cmdb[1]->setEnabled(false);
        Cmb1->setEnabled(false);
    }
    // The starting values 0, 0 and 100 are those the hint above gives for a renewal that goes back
    // to no discount.
    Txt[2]->setText(QStringLiteral("0"));
    Txt[3]->setText(QStringLiteral("0"));
    Txt[4]->setText(QStringLiteral("100"));
    for (int i : {8, 14, 15, 16})
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    // Both purchase buttons stay hidden until LoadMember knows whether the card already has a
    // points row.
    CMDBut[0]->hide();
    CMDBut[1]->hide();
    TxtMsg->setPlainText(QStringLiteral("{限類} 0:全部開放,1:有限制\n\n1.點選{購買點數}列表,可帶入{限制書類折扣項}\n\n"
                                        "2.恢復書類都打折優惠:\n購買金額=0,配發點數=0,配發折數=95,書類全選"));
    // The tab order starts with the purchase boxes and then the buttons; the lists and the free
    // category settings follow.
    publicMod::setTabOrder({Txt[2], Txt[3], Txt[4], CMDBut[0], CMDBut[1], CMDBut[2], LView, LView1, Cmdb[0], Cmdb[1],
                            Cmb1, Txt[8]});
    resizeWithinScreen(QSize(1000, 640));
    publicMod::CenterForm(this, 0, -800);
}

void Frm_user_vipadd::setBoxText(int index, const QString &text)
{
    // Index 0 is more than a text: it loads the whole window for that card. Higher indexes just
    // set their box, and those outside the array are ignored.
    if (index == 0)
        LoadMember(text);
    else if (index > 0 && index < int(Txt.size()))
        Txt[size_t(index)]->setText(text);
}

void Frm_user_vipadd::LoadMember(const QString &card)
{
    // The card is shown before the read, so it also stands there for a card without a points row.
    // If a row exists, its stored card number replaces it below.
    Txt[0]->setText(card);
    const PostingResult read = m_engine.load(card);
    // Taken as a reference into the engine after load, so the code below reads the state of this
    // card without copying it.
    const MembershipPurchase::PointsPurchase::Current &c = m_engine.current;
    Txt[1]->setText(c.points);
    if (c.hasRow) {
        Txt[0]->setText(c.card);
        const std::array<std::pair<int, QString>, 10> shown{{{5, c.rate}, {6, c.unticked}, {7, c.limited},
                                                              {9, c.freeCategory}, {10, c.freeBooks}, {11, c.newRate},
                                                              {12, c.nextRate}, {13, c.oldRate}, {17, c.prepaid},
                                                              {1, c.points}}};
        for (const auto &[box, text] : shown)
            Txt[size_t(box)]->setText(text);
    }
    // A card without a row can be opened and one with a row renewed, so at this point one of the
    // two buttons is visible.
    CMDBut[0]->setVisible(!c.hasRow);
    CMDBut[1]->setVisible(c.hasRow);

    // The lists are emptied first because the window can be loaded again for another card, and
    // rows would otherwise pile up.
    LView->clear();
    for (int i = 0; i < m_engine.packages.size(); ++i) {
        const auto &p = m_engine.packages.at(i);
        // The shown number starts at 1 while the package index starts at 0: the row numbered 3 is
        // package 2. LView_ItemClick relies on the rows keeping this order.
        new QTreeWidgetItem(LView, {QString::number(i + 1), p.amount, p.points, p.rate, p.limited, p.unticked,
                                    p.freeCategory, p.freeBooks, p.newRate, p.nextRate, p.oldRate});
    }
    LView1->clear();
    Cmb1->clear();
    for (int i = 0; i < m_engine.categories.size(); ++i) {
        auto *item = new QTreeWidgetItem(LView1, {QString::number(i + 1), m_engine.categories.at(i)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Categories start out ticked, which is what a card without a points row keeps. The tick
        // sits in column 0 and the coloured name in column 1.
        item->setCheckState(0, Qt::Checked);
        item->setForeground(1, QColor(0, 0, 255));
    }
    Cmb1->addItems(m_engine.categories);
    // With no categories the combo has no selection, and its text is then empty.
    Cmb1->setCurrentIndex(m_engine.categories.isEmpty() ? -1 : 0);
    // Runs after the rows have been made, because it sets ticks on existing items.
    if (c.hasRow)
        ShowCategoryTicks(c.limited, c.unticked);
    // A failed read is tested before the empty package list, so the operator gets the real cause
    // and not a hint about missing packages. Either case hides both buttons, and nothing can be
    // bought.
    if (read.failed()) {
        CMDBut[0]->hide();
        CMDBut[1]->hide();
        Msg::show(read.message, Msg::Critical, windowTitle(), Msg::Ok, this);
    } else if (m_engine.packages.isEmpty()) {
        CMDBut[0]->hide();
        CMDBut[1]->hide();
        Msg::show(MembershipPurchase::PointsPurchase::noPackagesMessage(), Msg::NoIcon, {}, Msg::Ok, this);
    }
}

void Frm_user_vipadd::LView_ItemClick(int index)
{
    // indexOfTopLevelItem gives -1 for an item it does not find, so the lower bound matters as
    // much as the upper one.
    if (index < 0 || index >= m_engine.packages.size())
        return;
    const auto &p = m_engine.packages.at(index);
    Txt[2]->setText(p.amount);
    Txt[3]->setText(p.points);
    Txt[4]->setText(p.rate);
    Txt[8]->setText(p.freeBooks);
    Txt[14]->setText(p.newRate);
    Txt[15]->setText(p.nextRate);
    Txt[16]->setText(p.oldRate);
    // A package with no free category, or with one missing from the list, leaves the current
    // choice in the combo as it is.
    if (const int free = Cmb1->findText(p.freeCategory); free >= 0 && !p.freeCategory.isEmpty())
        Cmb1->setCurrentIndex(free);
    ShowCategoryTicks(p.limited, p.unticked);
}

void Frm_user_vipadd::Cmdb_Click(int index)
{
    // Index 0 ticks the whole list and the other button unticks it.
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        LView1->topLevelItem(i)->setCheckState(0, index == 0 ? Qt::Checked : Qt::Unchecked);
}

QList<bool> Frm_user_vipadd::ticks() const
{
    // One entry per row in list order, so position i belongs to category i of the engine. The form
    // handed to the engine depends on this match.
    QList<bool> ticked;
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        ticked << (LView1->topLevelItem(i)->checkState(0) == Qt::Checked);
    return ticked;
}

bool Frm_user_vipadd::AnyCategoryTicked() const
{
    // An empty list gives false, just like a list with nothing ticked.
    return ticks().contains(true);
}

void Frm_user_vipadd::ShowCategoryTicks(const QString &limited, const QString &unticked)
{
    // PointPackages turns the two stored texts into one flag per category. A member's own terms
    // and a package's terms both pass through here, so they are read alike.
    const QList<bool> ticked = PointPackages::ticksFrom(m_engine.categories, limited, unticked);
    // The loop stops at the shorter of the two lists, so a mismatch in length cannot reach past
    // either end.
    for (int i = 0; i < LView1->topLevelItemCount() && i < ticked.size(); ++i) {
        QTreeWidgetItem *item = LView1->topLevelItem(i);
        item->setCheckState(0, ticked.at(i) ? Qt::Checked : Qt::Unchecked);
        item->setForeground(1, ticked.at(i) ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
}

void Frm_user_vipadd::CMDBut_Click(int index)
{
    // post is handed over as a callback, so the base class decides when it runs for the button
    // that was clicked.
    openOrRenewClick(index, m_engine.opening(), [this] { post(); });
}

void Frm_user_vipadd::post()
{
    // The form is gathered once, and the check, the question and the posting use this copy. What
    // the operator confirms is therefore what is posted.
    MembershipPurchase::PointsPurchase::Form f;
    f.card = Txt[0]->text();
    f.amount = Txt[2]->text();
    f.points = Txt[3]->text();
    f.rate = Txt[4]->text();
    f.freeBooks = Txt[8]->text();
    f.newRate = Txt[14]->text();
    f.nextRate = Txt[15]->text();
    f.oldRate = Txt[16]->text();
    f.freeCategory = Cmb1->currentText();
    f.ticks = ticks();
    // Checked before begin, so a refused form has nothing to release and the operator can correct
    // it and click again.
    if (const auto why = m_engine.refusal(f)) {
        Msg::show(*why, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // From here on, the exits without a purchase have to call end. The successful path does not;
    // it goes on to purchased instead.
    if (!begin())
        return;
    // Any answer but Yes, a closed box included, drops the purchase.
    if (Msg::show(m_engine.question(f), Msg::Question, kPromptTitle, Msg::YesNo, this) != Msg::AnsYes) {
        end();
        return;
    }
    // The time is read here, after the question, so the posting carries the moment of the purchase
    // and not that of the click.
    const MembershipPurchase::Posted out = m_engine.post(f, ShopSettings.PRINTB == 1, Clock::now());
    if (!out.result.done()) {
        // end comes before the message box, so the purchase is not held open while the operator
        // reads.
        end();
        Msg::show(out.result.message, out.result.failed() ? Msg::Critical : Msg::Warning, windowTitle(), Msg::Ok,
                  this);
        return;
    }
    // Once posted, the buttons are switched off so that a second click cannot sell the same
    // purchase again.
    CMDBut[0]->setEnabled(false);
    CMDBut[1]->setEnabled(false);
    // The counter is told before the purchase is finished off below. The card is trimmed here, as
    // the form holds the text of the box unchanged.
    CounterLink::membershipBought(f.card.trimmed());
    purchased(out.receipt, out.topUpPosted);
}

bool Frm_user_vipadd::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the four editable boxes, and gaining focus selects the whole text so that
    // typing replaces it.
    if (event->type() == QEvent::FocusIn)
        if (auto *box = qobject_cast<QLineEdit *>(watched))
            SelectOnFocus::selectWhole(box, event);
    // The event goes on to the base class in either case, so selecting the text does not swallow
    // the focus change.
    return PurchaseWindow::eventFilter(watched, event);
}
