#include "settings/Frm_user_fdayset.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "settings/DiscountDayRules.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_user_fdayset, 31, "優惠日設定");

namespace {

using RuleEditorParts::label;
using RuleEditorParts::row;

}  // namespace

Frm_user_fdayset::Frm_user_fdayset()
    : RuleEditorWindow(QStringLiteral("每月優惠日設定"), DiscountDayRules::editor(), &DiscountDayRules::file())
{
    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *form = makeFormPanel(outer, GradPanel1);

    Cmba = new QComboBox(GradPanel1);
    Cmba->setMinimumWidth(140);
    Cmbb = new QComboBox(GradPanel1);
    Cmbb->addItems(DiscountDayRules::targetTexts());
    Chka[0] = new QCheckBox(QStringLiteral("新書優惠"), GradPanel1);
    Chka[1] = new QCheckBox(QStringLiteral("舊書優惠"), GradPanel1);
    Opta[0] = new QRadioButton(QStringLiteral("單次優惠"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("單日優惠"), GradPanel1);
    auto *kinds = new QButtonGroup(this);
    kinds->addButton(Opta[0], 0);
    kinds->addButton(Opta[1], 1);
    form->addLayout(row({label("類別", GradPanel1), Cmba, label("對象", GradPanel1), Cmbb, Chka[0], Chka[1], Opta[0],
                         label("(書類)", GradPanel1), Opta[1], label("(生日)", GradPanel1)}));

    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        Txt[i]->setMaximumWidth(70);
    }
    Optb[0] = new QRadioButton(QStringLiteral("採用租金計算"), GradPanel1);
    Optb[1] = new QRadioButton(QStringLiteral("採用折數計算"), GradPanel1);
    auto *pricing = new QButtonGroup(this);
    pricing->addButton(Optb[0], 0);
    pricing->addButton(Optb[1], 1);
    form->addLayout(row({label("同書類須滿", GradPanel1), Txt[0], label("本(0:不限),在第N1", GradPanel1), Txt[1],
                         label("本至第N2", GradPanel1), Txt[2], label("本;租金", GradPanel1), Txt[3],
                         label("元/點", GradPanel1), Optb[0]}));
    form->addLayout(row({label("折數", GradPanel1), Txt[4], label("％", GradPanel1), Optb[1]}));

    // The days, ten to a row, with 全選 and 全否 and the hints beside them.
    Frame1 = new QGroupBox(QStringLiteral("優惠日"), GradPanel1);
    auto *days = new QGridLayout(Frame1);
    days->setContentsMargins(8, 4, 8, 4);
    days->setHorizontalSpacing(10);
    days->setVerticalSpacing(2);
    for (int i = 0; i < int(Chk.size()); ++i) {
        Chk[size_t(i)] = new QCheckBox(QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')), Frame1);
        days->addWidget(Chk[size_t(i)], i / 10, i % 10);
    }
    auto *dayButtons = new QVBoxLayout;
    Cmda[0] = new GlossButton(QStringLiteral("全選"), GradPanel1);
    Cmda[1] = new GlossButton(QStringLiteral("全否"), GradPanel1);
    for (int i = 0; i < 2; ++i) {
        Cmda[size_t(i)]->setMinimumSize(70, 28);
        dayButtons->addWidget(Cmda[size_t(i)]);
        connect(Cmda[size_t(i)], &GlossButton::Click, this, [this, i] { Cmda_Click(i); });
    }
    dayButtons->addStretch();
    auto *hintColumn = new QVBoxLayout;
    const char *hints[] = {"書類對象：適用{零租}{點數},書籍{外租.內閱}", "生日對象：適用{零租}{點數},書籍{外租.內閱}",
                           "取消優惠：將增加的{優惠項}刪除"};
    for (size_t i = 0; i < Label3.size(); ++i) {
        Label3[i] = label(hints[i], GradPanel1);
        hintColumn->addWidget(Label3[i]);
    }
    hintColumn->addStretch();
    auto *dayRow = new QHBoxLayout;
    dayRow->addWidget(Frame1);
    dayRow->addLayout(dayButtons);
    dayRow->addSpacing(12);
    dayRow->addLayout(hintColumn);
    dayRow->addStretch();
    form->addLayout(dayRow);

    nameControl(QStringLiteral("Cmba"), Cmba);
    nameControl(QStringLiteral("Cmbb"), Cmbb);
    nameOptions(QStringLiteral("Opta"), kinds);
    nameOptions(QStringLiteral("Optb"), pricing);
    for (size_t i = 0; i < Chka.size(); ++i)
        nameControl(QStringLiteral("Chka(%1)").arg(i), Chka[i]);
    for (size_t i = 0; i < Txt.size(); ++i)
        nameControl(QStringLiteral("Txt(%1)").arg(i), Txt[i]);
    for (size_t i = 0; i < Chk.size(); ++i)
        nameControl(QStringLiteral("Chk(%1)").arg(i), Chk[i]);

    // Tab follows the rows: the lists, the book boxes, the numbers, the days.
    QList<QWidget *> order{Cmba, Cmbb, Chka[0], Chka[1], Opta[0], Opta[1], Txt[0], Txt[1], Txt[2], Txt[3], Optb[0],
                           Txt[4], Optb[1]};
    for (QCheckBox *c : Chk)
        order << c;
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));

    CaBut = addListAndBar(outer, 150, [this] { AddRule(); }, [this] { ChangeRule(); });
    CbBut = CBut;

    // As the window opens: the first target, 生日, 單次優惠 and 採用租金計算,
    // the numbers 0, 0, 0, 0 and 100, no book box and no day ticked.
    Cmbb->setCurrentIndex(0);
    Opta[0]->setChecked(true);
    ClearFields();
    LoadCategories();
    LoadRuleList();

    resize(1100, 700);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_fdayset::LoadCategories()
{
    Cmba->clear();
    Cmba->addItems({DiscountDayRules::kBirthday, DiscountDayRules::kAllCategories});
    Cmba->addItems(readCategories());
    Cmba->setCurrentIndex(0);
}

void Frm_user_fdayset::AddRule()
{
    storeRule(false);
}

void Frm_user_fdayset::ChangeRule()
{
    storeRule(true);
}

void Frm_user_fdayset::ClearFields()
{
    clearInputs();
}

void Frm_user_fdayset::Cmda_Click(int index)
{
    for (QCheckBox *c : Chk)
        c->setChecked(index == 0);
}
