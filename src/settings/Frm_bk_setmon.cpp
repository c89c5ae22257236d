/*
 * Edits the monthly packages, each a prepaid amount and a number of months. The base window does
 * the listing and saving, and this class supplies the two columns, their boxes and the cleared
 * state.
 */
#include "settings/Frm_bk_setmon.h"

#include "controls/GlossButton.h"
#include "settings/PriceLists.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_setmon, 7, "包月設定");

Frm_bk_setmon::Frm_bk_setmon()
    : PriceListWindow(QStringLiteral("包月設定"), PriceLists::monthlyPackages(),
                      {{QStringLiteral("預付金額"), 1200, QStringLiteral("元")},
                       {QStringLiteral("包N月"), 1200, QStringLiteral("月")}},
                      QStringLiteral("系統未找到〔預付金額：%1〕元的包月設定值."), 1)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(180), 1);
    for (QLineEdit *&box : Txt)
        box = numberBox(this);
    outer->addLayout(line({label(QStringLiteral("預付"), this), Txt[0], label(QStringLiteral("元,包"), this), Txt[1],
                           label(QStringLiteral("個月"), this)}));
    outer->addLayout(makeButtonRow(this));
    // Ties each box to its column and caption; the boxes must exist by now, and LoadList and
    // ClearFields follow.
    setBoxes({{Txt[0], QStringLiteral("元"), QStringLiteral("預付金額"), QStringLiteral("0")},
              {Txt[1], QStringLiteral("月"), QStringLiteral("月數"), QStringLiteral("0")}});
    publicMod::setTabOrder({Txt[0], Txt[1], CMDBut[4], CMDBut[5], CMDBut[0], CMDBut[1], CMDBut[2], CMDBut[3], LView});

    LoadList();
    ClearFields();
    place(QSize(460, 380));
}

void Frm_bk_setmon::ClearFields()
{
    // A cleared box shows 0 and not blank, the same 0 that setBoxes is given for both columns.
    for (QLineEdit *box : Txt)
        box->setText(QStringLiteral("0"));
}
