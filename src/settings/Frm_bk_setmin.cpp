/*
 * Edits the time charges, where one row joins a kind, five numbers and a tick. The base window
 * handles the list and the number boxes registered through setBoxes. The kind and the tick are not
 * such boxes, so showRule, rowTexts and ClearFields each extend or replace the base's work to
 * cover them. The kind is kept as its name in the row and as an index into timeChargeKinds on
 * screen, and that order ties the options to the names.
 */
#include "settings/Frm_bk_setmin.h"

#include "controls/GlossButton.h"
#include "settings/PriceLists.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_bk_setmin, 10, "計時設定");

Frm_bk_setmin::Frm_bk_setmin()
    : PriceListWindow(QStringLiteral("計時收費設定"), PriceLists::timeCharges(),
                      {{QStringLiteral("項目"), 1200, QStringLiteral("項目")},
                       {QStringLiteral("分鐘"), 1200, QStringLiteral("分")},
                       {QStringLiteral("元/點"), 1200, QStringLiteral("元")},
                       {QStringLiteral("未滿"), 1200, QStringLiteral("未滿")},
                       {QStringLiteral("已滿"), 1200, QStringLiteral("滿分")},
                       {QStringLiteral("折數"), 1200, QStringLiteral("折數")},
                       {QStringLiteral("基數"), 1200, QStringLiteral("基數")}},
                      QStringLiteral("系統未找到〔計時收費：%1〕分鐘的設定值."), 2)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(160), 1);

    auto *panel = new QGroupBox(this);
    auto *form = new QVBoxLayout(panel);
    auto *kinds = new QButtonGroup(this);
    // The loop takes three names by position, so the list must hold at least three, in the order
    // of Opta.
    const QStringList kindNames = PriceLists::timeChargeKinds();
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(kindNames.at(i), panel);
        kinds->addButton(Opta[size_t(i)], i);
    }
    form->addLayout(line({Opta[0], Opta[1], Opta[2]}));
    for (QLineEdit *&box : Txt)
        box = numberBox(panel);
    form->addLayout(line({Txt[0], label(QStringLiteral("分鐘"), panel), Txt[1], label(QStringLiteral("元/點,當未滿"), panel),
                          Txt[2], label(QStringLiteral("分〔不計費元/點〕"), panel)}));
    Chk = new QCheckBox(QStringLiteral("↑採用基數計算元/點"), panel);
    form->addLayout(line({Chk, label(QStringLiteral("當已滿"), panel), Txt[3], label(QStringLiteral("分〔折數〕"), panel),
                          Txt[4], label(QStringLiteral("％"), panel)}));
    outer->addWidget(panel);

    outer->addLayout(makeButtonRow(this));
    // In the 計時 example 60 minutes cost 40. At 66 minutes the 6 extra ones are more than the 5
    // free ones, so with 基數 a second whole unit is charged, which makes 80.
    for (const char *note :
         {"目前只能設定三項(計時.包廂.計點)",
          "範例:計時->1小時40元,60分40元/點;未滿5分0元/點,當滿306分折扣90% 當採基數60分40元66分80元/點",
          "範例:包廂->1小時60元,60分60元/點;未滿5分0元/點,當滿306分折扣90% 當採基數60分60元66分120元/點",
          "範例:計點->1小時60點,60分60點;未滿5分扣0點,當滿306分折扣90% 當採基數60分60點66分120/點"}) {
        QLabel *text = label(QString::fromUtf8(note), this);
        text->setWordWrap(true);
        outer->addWidget(text);
    }

    // An empty box is stored as none: 分 0 is a kind without a tariff.
    setBoxes({{Txt[0], QStringLiteral("分"), QStringLiteral("分鐘"), QString()},
              {Txt[1], QStringLiteral("元"), QStringLiteral("元/點"), QString()},
              {Txt[2], QStringLiteral("未滿"), QStringLiteral("未滿"), QString()},
              {Txt[3], QStringLiteral("滿分"), QStringLiteral("已滿"), QString()},
              {Txt[4], QStringLiteral("折數"), QStringLiteral("折數"), QString()}});
    publicMod::setTabOrder({Opta[0], Opta[1], Opta[2], Txt[0], Txt[1], Txt[2], Chk, Txt[3], Txt[4], CMDBut[4],
                            CMDBut[5], CMDBut[0], CMDBut[1], CMDBut[2], CMDBut[3], LView});

    // Both calls set boxes and options, so they stand after all of these are made and registered.
    LoadList();
    ClearFields();
    place(QSize(760, 520));
}

void Frm_bk_setmin::ClearFields()
{
    // Emptied and not set to 0, because an empty box is stored as none and a 0 would be stored as
    // a number.
    for (QLineEdit *box : Txt)
        box->clear();
    Chk->setChecked(false);
    // A kind is selected again at once, so a new row has its 項目 without a further click.
    Opta[0]->setChecked(true);
}

void Frm_bk_setmin::showRule(const Recordset &rule)
{
    const int kind = int(PriceLists::timeChargeKinds().indexOf(rule.text(QStringLiteral("項目"))));
    // indexOf gives -1 for a name that is not among the kinds. The selected option then stays, and
    // Opta is not indexed with -1.
    if (kind >= 0)
        Opta[size_t(kind)]->setChecked(true);
    // Fills the number boxes; only the kind and the tick are handled here.
    PriceListWindow::showRule(rule);
    // 0 unticks, 1 ticks; anything else leaves the box as it is.
    if (!rule.isNull(QStringLiteral("基數"))) {
        const qint64 base = rule.integer(QStringLiteral("基數"));
        if (base == 0 || base == 1)
            Chk->setChecked(base == 1);
    }
}

QHash<QString, QString> Frm_bk_setmin::rowTexts(bool adding) const
{
    // The base supplies the texts of the boxes, and the two columns without a box are added to its
    // result.
    QHash<QString, QString> texts = PriceListWindow::rowTexts(adding);
    // The selected index is turned back into the kind's name, the reverse of the lookup in
    // showRule.
    for (int i = 0; i < 3; ++i)
        if (Opta[size_t(i)]->isChecked())
            texts.insert(QStringLiteral("項目"), PriceLists::timeChargeKinds().at(i));
    // Always written as 1 or 0, so a row whose 基數 was null gets a definite value when it is saved.
    texts.insert(QStringLiteral("基數"), Chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    return texts;
}
