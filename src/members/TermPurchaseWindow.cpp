/*
 * Builds the purchase form for a monthly term or a discount card and drives one m_engine through
 * the sale. A card arriving through setBoxText is loaded by LoadCurrent, which shows the current
 * term, fills the package list and decides which purchase button appears. A click in the list has
 * the engine work out m_pick, and a purchase button leads through CMDBut_Click to post, which
 * hands the card and m_pick back to the engine. So the steps run load, pick, post, and each reads
 * what the one before left in m_engine, m_pick or the text boxes.
 */
#include "members/TermPurchaseWindow.h"

#include "controls/GlossButton.h"
#include "core/Clock.h"
#include "core/Msg.h"
#include "core/Records.h"
#include "settings/RuleEditorParts.h"
#include "ui/CounterMemberPanel.h"
#include "ui/publicMod.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

using MembershipPurchase::TermPurchase;

TermPurchaseWindow::TermPurchaseWindow(TermPurchase::Kind kind, const Texts &texts)
    : PurchaseWindow(kind == TermPurchase::Kind::Month ? TopUpKind::Month : TopUpKind::Disc), m_engine(kind)
{
    setWindowTitle(texts.title);
    auto *outer = new QVBoxLayout(this);
    LView = RuleEditorParts::makeRuleList(this);
    LView->setMinimumHeight(150);
    RuleEditorParts::setColumns(LView, texts.columns);
    // The row number serves directly as the index into m_engine.packages, so the list must keep
    // the order in which LoadCurrent adds its items.
    connect(LView, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem *item) { LView_ItemClick(LView->indexOfTopLevelItem(item)); });
    outer->addWidget(LView, 1);
    auto *grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        Label1[size_t(i)] = new QLabel(texts.labels[size_t(i)], this);
        Label1[size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Txt[size_t(i)] = new QLineEdit(this);
        Txt[size_t(i)]->setReadOnly(true);
        grid->addWidget(Label1[size_t(i)], i, 0);
        grid->addWidget(Txt[size_t(i)], i, 1);
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    const QString captions[3] = {QStringLiteral("開通購買"), texts.renewCaption, QStringLiteral("Esc 取消")};
    for (int i = 0; i < 3; ++i) {
        CMDBut[size_t(i)] = new GlossButton(captions[i], this);
        CMDBut[size_t(i)]->setMinimumSize(110, 34);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0]);
    buttons->addWidget(CMDBut[1]);
    buttons->addStretch();
    buttons->addWidget(CMDBut[2]);
    outer->addLayout(buttons);

    const bool month = kind == TermPurchase::Kind::Month;
    // Boxes 1 to 6 first get 0, then 1, 2 and 6 are set apart. Boxes 3, 4 and 5 therefore show 0
    // until a package is picked, and box 0 waits for the card.
    for (int i = 1; i <= 6; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    Txt[1]->setText(month ? QStringLiteral("0") : QStringLiteral("100"));
    Txt[2]->clear();
    Txt[6]->clear();
    // Which of the two purchase buttons applies is known only once a card is loaded, so both stay
    // hidden until LoadCurrent.
    CMDBut[0]->hide();
    CMDBut[1]->hide();
    publicMod::setTabOrder({LView, CMDBut[0], CMDBut[1], CMDBut[2]});
    resizeWithinScreen(QSize(520, 560));
    publicMod::CenterForm(this, 0, -500);
}

void TermPurchaseWindow::setBoxText(int index, const QString &text)
{
    if (index == 0)
        LoadCurrent(text);
}

void TermPurchaseWindow::LoadCurrent(const QString &card)
{
    Txt[0]->setText(card);
    const PostingResult read = m_engine.load(card, Clock::today());
    const TermPurchase::Current &c = m_engine.current;
    // A stored row's own spelling of the card replaces the text passed in; post later reads the
    // card from this box.
    if (c.hasRow)
        Txt[0]->setText(c.card);
    Txt[1]->setText(c.figure);
    Txt[2]->setText(c.endShown);
    // Exactly one of the two is shown here: opening without a row, renewal with one. The failure
    // branch below hides both again, so it has to come after these lines.
    CMDBut[0]->setVisible(!c.hasRow);
    CMDBut[1]->setVisible(c.hasRow);
    LView->clear();
    const bool month = m_engine.kind() == TermPurchase::Kind::Month;
    for (int i = 0; i < m_engine.packages.size(); ++i) {
        const TermPurchase::Package &p = m_engine.packages.at(i);
        // The values must follow the column order given in Texts: three for a monthly term, four
        // for a discount card, whose rate stands before the months. The shown number starts at 1,
        // while the package index starts at 0.
        new QTreeWidgetItem(LView, month ? QStringList{QString::number(i + 1), p.amount, p.months}
                                         : QStringList{QString::number(i + 1), p.amount, p.rate, p.months});
    }
    if (read.failed() || m_engine.packages.isEmpty()) {
        CMDBut[0]->hide();
        CMDBut[1]->hide();
        if (read.failed())
            Msg::show(read.message, Msg::Critical, windowTitle(), Msg::Ok, this);
        else
            Msg::show(m_engine.noPackagesMessage(), Msg::NoIcon, {}, Msg::Ok, this);
    }
}

void TermPurchaseWindow::LView_ItemClick(int index)
{
    // Covers the -1 that indexOfTopLevelItem gives for an item that is not a top-level one.
    if (index < 0 || index >= m_engine.packages.size())
        return;
    m_pick = m_engine.pick(index, Clock::today());
    Txt[3]->setText(m_pick.amount);
    // Boxes 4 and 5 change meaning with the kind: months and books for a monthly term, rate and
    // months for a discount card.
    if (m_engine.kind() == TermPurchase::Kind::Month) {
        Txt[4]->setText(m_pick.months);
        Txt[5]->setText(m_pick.books);
    } else {
        Txt[4]->setText(m_pick.rate);
        Txt[5]->setText(m_pick.months);
    }
    Txt[6]->setText(m_pick.newEnd);
}

void TermPurchaseWindow::CMDBut_Click(int index)
{
    openOrRenewClick(index, m_engine.opening(), [this] { post(); });
}

void TermPurchaseWindow::post()
{
    const QString card = Txt[0]->text();
    // Runs before begin, so a refused purchase returns with nothing to end. With no package
    // clicked yet, m_pick is still the default Pick.
    if (const auto why = m_engine.refusal(card, m_pick)) {
        Msg::show(*why, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    if (!begin())
        return;
    const bool month = m_engine.kind() == TermPurchase::Kind::Month;
    // The third argument is true when the print setting for this kind equals 1: PRINTC for a
    // monthly term, PRINTG for a discount card.
    const MembershipPurchase::Posted out =
        m_engine.post(card, m_pick, (month ? ShopSettings.PRINTC : ShopSettings.PRINTG) == 1, Clock::now());
    if (!out.result.done()) {
        // Ends what begin started before the message box waits for an answer. The success path
        // does not call end here but goes on to purchased.
        end();
        Msg::show(out.result.message, out.result.failed() ? Msg::Critical : Msg::Warning, windowTitle(), Msg::Ok,
                  this);
        return;
    }
    // Once posted, neither button can start the same purchase again from this window.
    CMDBut[0]->setEnabled(false);
    CMDBut[1]->setEnabled(false);
    // A monthly renewal shows at the counter serving the card; an opening
    // and a discount card leave the counter as it is.
    if (month && !m_engine.opening())
        CounterLink::membershipBought(card.trimmed());
    purchased(out.receipt);
}
