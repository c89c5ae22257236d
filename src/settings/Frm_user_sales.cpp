#include "settings/Frm_user_sales.h"

#include "controls/GlossButton.h"
#include "settings/PriceLists.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_user_sales, 23, "促銷設定");

Frm_user_sales::Frm_user_sales()
    : PriceListWindow(QStringLiteral("促銷活動設定"), PriceLists::promotions(),
                      {{QStringLiteral("項目"), 1200, QStringLiteral("項目")},
                       {QStringLiteral("滿N時.分"), 1200, QStringLiteral("滿分")},
                       {QStringLiteral("折扣%"), 1200, QStringLiteral("折扣")}},
                      QStringLiteral("系統未找到〔折扣設定：%1〕項目的設定值."), 1)
{
    auto *outer = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    outer->addWidget(SSTab1);
    auto *page = new QWidget;
    SSTab1->addTab(page, QStringLiteral("促銷活動 - 折扣%"));
    auto *v = new QVBoxLayout(page);
    v->addWidget(makeRuleList(180), 1);

    auto *items = new QButtonGroup(this);
    const QStringList names = PriceLists::promotionItems();
    for (int i = 0; i < 3; ++i) {
        Opta[size_t(i)] = new QRadioButton(names.at(i), page);
        items->addButton(Opta[size_t(i)], i);
    }
    connect(items, &QButtonGroup::idClicked, this, &Frm_user_sales::Opta_Click);
    v->addLayout(line({Opta[0], Opta[1], Opta[2]}));

    for (QLineEdit *&box : Txt)
        box = numberBox(page);
    Txt[0]->setReadOnly(true);
    Txt[0]->setStyleSheet(QStringLiteral("background: #FFFFC0"));
    Label1[0] = label(QStringLiteral("項目"), page);
    Label1[1] = label(QStringLiteral("滿時分"), page);
    Label1[2] = label(QStringLiteral("折扣％"), page);
    Label1[3] = label(QStringLiteral("(單位：時)"), page);
    // Wide enough for either unit.
    Label1[3]->setMinimumWidth(Label1[3]->fontMetrics().horizontalAdvance(QStringLiteral("(單位：分)")) + 4);
    v->addLayout(line({Label1[0], Txt[0], Label1[1], Txt[1], Label1[3], Label1[2], Txt[2]}));
    v->addLayout(makeButtonRow(page));

    setBoxes({{Txt[1], QStringLiteral("滿分"), QStringLiteral("滿時分"), QStringLiteral("0")},
              {Txt[2], QStringLiteral("折扣"), QStringLiteral("折扣％"), QStringLiteral("0")}});
    publicMod::setTabOrder({Opta[0], Opta[1], Opta[2], Txt[0], Txt[1], Txt[2], CMDBut[4], CMDBut[5], CMDBut[0],
                            CMDBut[1], CMDBut[2], CMDBut[3], LView});

    LoadList();
    ClearFields();
    place(QSize(520, 420));
}

void Frm_user_sales::Opta_Click(int index)
{
    if (index < 0 || index > 2)
        return;
    Opta[size_t(index)]->setChecked(true);
    const QString item = PriceLists::promotionItems().at(index);
    Txt[0]->setText(item);
    Label1[3]->setText(PriceLists::promotionInHours(item) ? QStringLiteral("(單位：時)") : QStringLiteral("(單位：分)"));
}

void Frm_user_sales::LoadList()
{
    PriceListWindow::LoadList();
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = LView->topLevelItem(i);
        const bool hours = PriceLists::promotionInHours(item->text(1));
        item->setText(2, item->text(2) + (hours ? QStringLiteral("小時") : QStringLiteral("分鐘")));
        item->setForeground(2, hours ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
}

void Frm_user_sales::ClearFields()
{
    Txt[1]->setText(QStringLiteral("0"));
    Txt[2]->setText(QStringLiteral("0"));
    Opta_Click(0);
}

void Frm_user_sales::showRule(const Recordset &rule)
{
    // Another item leaves the options and the item box as they are.
    const int item = int(PriceLists::promotionItems().indexOf(rule.text(QStringLiteral("項目"))));
    if (item >= 0)
        Opta_Click(item);
    PriceListWindow::showRule(rule);
}

QHash<QString, QString> Frm_user_sales::rowTexts(bool adding) const
{
    QHash<QString, QString> texts = PriceListWindow::rowTexts(adding);
    texts.insert(QStringLiteral("項目"), Txt[0]->text());
    return texts;
}
