/*
 * Edits the discount cards, each with a price, a rate and a length in months. The list, buttons
 * and storing come from PriceListWindow, which learns the table, list columns and boxes from the
 * constructor; this class adds how the fields are cleared and a range check on the rate.
 */
#include "settings/Frm_bk_setdisc.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "settings/PriceLists.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_setdisc, 24, "折數設定");

Frm_bk_setdisc::Frm_bk_setdisc()
    : PriceListWindow(QStringLiteral("折數收費設定"), PriceLists::discountCards(),
                      {{QStringLiteral("購買金額"), 1200, QStringLiteral("元")},
                       {QStringLiteral("租書折數"), 1200, QStringLiteral("折數")},
                       {QStringLiteral("有效月份"), 1200, QStringLiteral("月份")}},
                      QStringLiteral("系統未找到〔折數購買：%1〕元的設定值."), 1)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(180), 1);
    // A reference to the pointer, so each new box lands in Txt; the layout and setBoxes below need
    // all three.
    for (QLineEdit *&box : Txt)
        box = numberBox(this);
    outer->addLayout(line({label(QStringLiteral("購買"), this), Txt[0], label(QStringLiteral("元,租書折數"), this),
                           Txt[1], label(QStringLiteral("％;有效時間"), this), Txt[2],
                           label(QStringLiteral("個月"), this)}));
    outer->addLayout(makeButtonRow(this));
    // An empty price or length is stored as none; the rate is always asked for.
    setBoxes({{Txt[0], QStringLiteral("元"), QStringLiteral("購買金額"), QString()},
              {Txt[1], QStringLiteral("折數"), QStringLiteral("租書折數"), QString(), true},
              {Txt[2], QStringLiteral("月份"), QStringLiteral("有效月份"), QString()}});
    publicMod::setTabOrder(
        {Txt[0], Txt[1], Txt[2], CMDBut[4], CMDBut[5], CMDBut[0], CMDBut[1], CMDBut[2], CMDBut[3], LView});

    LoadList();
    // After the load, so the window opens with empty boxes.
    ClearFields();
    place(QSize(560, 380));
}

void Frm_bk_setdisc::ClearFields()
{
    for (QLineEdit *box : Txt)
        box->clear();
}

// The general check runs first, so the range test meets a rate that has already passed it. A rate
// of 100 is accepted, 101 is not.
bool Frm_bk_setdisc::checkFields()
{
    if (!PriceListWindow::checkFields())
        return false;
    if (PriceLists::isRate(Txt[1]->text()))
        return true;
    Msg::show(PriceLists::rateRangeMessage(), Msg::NoIcon, {}, Msg::Ok, this);
    Txt[1]->setFocus();
    // Selects the refused rate so that typing replaces it.
    Txt[1]->selectAll();
    return false;
}
