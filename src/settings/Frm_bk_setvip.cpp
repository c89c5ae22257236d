/*
 * Edits the points packages: seven numbers in boxes, a set of discounted categories and one free
 * category. The base window carries the numbers, and this class adds the category side. LoadList
 * fills the category list and Cmb1, showRule turns the stored 限類 and 不折 into ticks, and rowTexts
 * turns the ticks back into those two texts. PointPackages does the encoding both ways, matching
 * names and ticks by position. If the categories could not be read, m_categoriesError stays set
 * and checkFields refuses to save.
 */
#include "settings/Frm_bk_setvip.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "settings/PointPackages.h"
#include "settings/PriceLists.h"
#include "settings/RuleEditorParts.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_setvip, 6, "預繳設定");

namespace {
// In the order of Txt, which is not the order on screen: 免本 is Txt[3] but sits in the frame on the
// right, after the rents.
const char *const kPrepaidBoxColumns[7] = {"元", "點", "折數", "免本", "新金", "次金", "舊金"};
}

Frm_bk_setvip::Frm_bk_setvip()
    : PriceListWindow(QStringLiteral("預繳設定"), PriceLists::pointPackages(),
                      {{QStringLiteral("購買金額"), 1200, QStringLiteral("元")},
                       {QStringLiteral("配發點數"), 1200, QStringLiteral("點")},
                       {QStringLiteral("折數"), 700, QStringLiteral("折數")},
                       {QStringLiteral("限類"), 700, QStringLiteral("限類")},
                       {QStringLiteral("不折扣類"), 1000, QStringLiteral("不折")},
                       {QStringLiteral("免類"), 1200, QStringLiteral("免類")},
                       {QStringLiteral("免本"), 700, QStringLiteral("免本")},
                       {QStringLiteral("新金"), 700, QStringLiteral("新金")},
                       {QStringLiteral("次金"), 700, QStringLiteral("次金")},
                       {QStringLiteral("舊金"), 700, QStringLiteral("舊金")}},
                      QStringLiteral("系統未找到〔點數購買：%1〕元的設定值."), 1)
{
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);
    left->addWidget(makeRuleList(200), 1);
    // All seven are made in one loop, so each index is valid before the boxes are spread over the
    // two sides.
    for (size_t i = 0; i < Txt.size(); ++i)
        Txt[i] = numberBox(this);
    left->addLayout(line({label(QStringLiteral("購買"), this), Txt[0], label(QStringLiteral("元,轉換為"), this), Txt[1],
                          label(QStringLiteral("點數,折數"), this), Txt[2], label(QStringLiteral("％"), this)}));
    left->addLayout(line({label(QStringLiteral("指定新書租金"), this), Txt[4], label(QStringLiteral("次新租金"), this),
                          Txt[5], label(QStringLiteral("舊書租金"), this), Txt[6]}));
    left->addWidget(label(QStringLiteral("(當租金設定 0,依租費為主)(當使用折數時,勿再設定指定租金;將會雙重優惠)"), this));
    left->addLayout(makeButtonRow(this));

    auto *right = new QVBoxLayout;
    outer->addLayout(right);
    right->addWidget(label(QStringLiteral("限制書類折扣項"), this));
    LView1 = RuleEditorParts::makeRuleList(this);
    LView1->setMinimumHeight(160);
    right->addWidget(LView1, 1);
    Cmdb[0] = new GlossButton(QStringLiteral("全選"), this);
    Cmdb[1] = new GlossButton(QStringLiteral("全否"), this);
    for (int i = 0; i < 2; ++i) {
        Cmdb[size_t(i)]->setMinimumSize(80, 30);
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Cmdb[size_t(i)], &GlossButton::Click, this, [this, i] { Cmdb_Click(i); });
    }
    right->addLayout(line({Cmdb[0], Cmdb[1]}));
    Frame1 = new QGroupBox(this);
    auto *frame = new QVBoxLayout(Frame1);
    Cmb1 = new QComboBox(Frame1);
    Cmb1->setMinimumWidth(120);
    // The box was made as a child of the window. It moves into Frame1 so that it belongs to the
    // group it is shown in.
    Txt[3]->setParent(Frame1);
    frame->addLayout(line({label(QStringLiteral("免費書類"), Frame1), Cmb1}));
    frame->addLayout(line({label(QStringLiteral("免費本數"), Frame1), Txt[3]}));
    right->addWidget(Frame1);

    QList<Box> boxes;
    // Box, column and caption are all looked up with the same i, so PointPackages::caption has to
    // follow the order of kPrepaidBoxColumns.
    for (int i = 0; i < 7; ++i)
        boxes << Box{Txt[size_t(i)], QString::fromUtf8(kPrepaidBoxColumns[i]), PointPackages::caption(i), QStringLiteral("0")};
    setBoxes(boxes);
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2], Txt[4], Txt[5], Txt[6], CMDBut[4], CMDBut[5], CMDBut[0],
                            CMDBut[1], CMDBut[2], CMDBut[3], LView, LView1, Cmdb[0], Cmdb[1], Cmb1, Txt[3]});

    // Fills LView1 and Cmb1 too, so the right side must be complete before this call.
    LoadList();
    ClearFields();
    place(QSize(980, 520));
}

void Frm_bk_setvip::LoadList()
{
    PriceListWindow::LoadList();
    // Setting a check state makes the tree emit itemChanged; the blocker keeps the filling quiet
    // until the method returns.
    const QSignalBlocker quiet(LView1);
    RuleEditorParts::setColumns(LView1, {{QStringLiteral("編號"), 700}, {QStringLiteral("限制折扣書類"), 2000}});
    Cmb1->clear();
    // The reason for a failed read is kept in the member and not in a local, because checkFields
    // asks for it at every later save.
    const QStringList names = readCategories(&m_categoriesError);
    for (int i = 0; i < names.size(); ++i) {
        auto *item = new QTreeWidgetItem(LView1, {QString::number(i + 1), names.at(i)});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Everything starts ticked, which means the discount is not limited to some categories
        // until the user unticks one.
        item->setCheckState(0, Qt::Checked);
    }
    Cmb1->addItems(names);
    // With no categories there is nothing to select, and -1 says so.
    Cmb1->setCurrentIndex(names.isEmpty() ? -1 : 0);
    // Told once; a save is refused until they are read (checkFields).
    if (!m_categoriesError.isEmpty())
        Msg::show(QStringLiteral("書類資料無法讀取:") + m_categoriesError, Msg::NoIcon, {}, Msg::Ok, this);
}

void Frm_bk_setvip::ClearFields()
{
    for (QLineEdit *box : Txt)
        box->setText(QStringLiteral("0"));
    // 折數 is a percentage of the rent, so 100 charges it in full; a new package starts without a
    // discount.
    Txt[2]->setText(QStringLiteral("100"));
}

void Frm_bk_setvip::Cmdb_Click(int index)
{
    // Index 0 ticks every category and the other button unticks them. The name colours stay as
    // ShowCategoryTicks last set them.
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        LView1->topLevelItem(i)->setCheckState(0, index == 0 ? Qt::Checked : Qt::Unchecked);
}

QStringList Frm_bk_setvip::categories() const
{
    QStringList names;
    // The name is in column 1; column 0 holds the running number and the tick.
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        names << LView1->topLevelItem(i)->text(1);
    return names;
}

QList<bool> Frm_bk_setvip::ticks() const
{
    QList<bool> ticked;
    // Walks the list in the same order as categories(), so entry i of both results is the same
    // category. encodeTicks is given the two lists as such a pair.
    for (int i = 0; i < LView1->topLevelItemCount(); ++i)
        ticked << (LView1->topLevelItem(i)->checkState(0) == Qt::Checked);
    return ticked;
}

void Frm_bk_setvip::ShowCategoryTicks(const QString &limited, const QString &unticked)
{
    // The names go in as listed now, and one tick per name is expected back; the loop reads the
    // result with the row number.
    const QList<bool> ticked = PointPackages::ticksFrom(categories(), limited, unticked);
    for (int i = 0; i < LView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView1->topLevelItem(i);
        item->setCheckState(0, ticked.at(i) ? Qt::Checked : Qt::Unchecked);
        item->setForeground(1, ticked.at(i) ? QColor(0, 0, 255) : QColor(0, 0, 0));
    }
}

QString Frm_bk_setvip::UntickedCategoryList() const
{
    return PointPackages::encodeTicks(categories(), ticks()).unticked;
}

bool Frm_bk_setvip::AnyCategoryTicked() const
{
    // An empty list has no tick, so this is also false when there are no categories.
    return ticks().contains(true);
}

void Frm_bk_setvip::showRule(const Recordset &rule)
{
    PriceListWindow::showRule(rule);
    // A free category that is no longer listed leaves the choice as it is.
    const int free = Cmb1->findText(rule.text(QStringLiteral("免類")));
    // The empty test is separate because a package without a free category must not count as a
    // match.
    if (free >= 0 && !rule.text(QStringLiteral("免類")).isEmpty())
        Cmb1->setCurrentIndex(free);
    // Done for every picked rule, so ticks from the rule shown before do not remain.
    ShowCategoryTicks(rule.text(QStringLiteral("限類")), rule.text(QStringLiteral("不折")));
}

bool Frm_bk_setvip::checkFields()
{
    // Without the categories the package's limit and free category would be
    // stored empty: nothing is saved until they are read.
    if (!m_categoriesError.isEmpty()) {
        Msg::show(QStringLiteral("書類資料未能讀取,無法設定〔限制書類折扣項〕及〔免費書類〕,本筆未存檔;"
                                 "請關閉本視窗後重新開啟再設定!!"),
                  Msg::NoIcon, {}, Msg::Ok, this);
        // Refused before the other checks, since no change to the boxes could make this save
        // possible.
        return false;
    }
    PointPackages::Form form;
    // The checks work on a plain copy of the texts and on the tick state, not on the widgets. The
    // refusal names its box by the same index.
    for (size_t i = 0; i < Txt.size(); ++i)
        form.Txt[i] = Txt[i]->text();
    form.anyCategoryTicked = AnyCategoryTicked();
    const auto refusal = PointPackages::firstRefusal(form);
    if (!refusal)
        return true;
    Msg::show(refusal->message, Msg::NoIcon, {}, Msg::Ok, this);
    // A negative box means that the refusal belongs to no single box, and the focus then stays
    // where it is.
    if (refusal->box >= 0) {
        Txt[size_t(refusal->box)]->setFocus();
        Txt[size_t(refusal->box)]->selectAll();
    }
    return false;
}

QHash<QString, QString> Frm_bk_setvip::rowTexts(bool adding) const
{
    QHash<QString, QString> texts = PriceListWindow::rowTexts(adding);
    // Both texts come from one encoding of the same ticks, so 限類 and 不折 cannot disagree about a
    // category.
    const PointPackages::CategoryLimit limit = PointPackages::encodeTicks(categories(), ticks());
    texts.insert(QStringLiteral("限類"), limit.limited);
    texts.insert(QStringLiteral("不折"), limit.unticked);
    // The free category is stored whatever 免本 says, even when the number of free books is 0.
    texts.insert(QStringLiteral("免類"), Cmb1->currentText());
    return texts;
}
