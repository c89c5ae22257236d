/*
 * Lays out the overnight tariff editor and binds its input boxes to the list and storing logic
 * inherited from RuleEditorWindow. The constructor builds the rule list, the input panel and the
 * button bar, then clears the inputs and loads the rows; loading, storing and picking rows are
 * left to the base, which gets its table rules from OvernightTariffs::editor().
 */
#include "booths/Frm_chs_dayover.h"

#include "booths/OvernightTariffs.h"
#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_chs_dayover, 38, "過夜設定");

Frm_chs_dayover::Frm_chs_dayover() : RuleEditorWindow(QStringLiteral("包廂過夜設定"), OvernightTariffs::editor(), nullptr)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(180), 1);

    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    outer->addWidget(GradPanel1);
    auto *form = new QGridLayout(GradPanel1);
    form->setContentsMargins(10, 8, 10, 8);
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        Txt[i]->setMaximumWidth(i == 3 ? 100 : 80);
        // Gives each box an indexed control name, Txt(0) to Txt(4).
        nameControl(QStringLiteral("Txt(%1)").arg(i), Txt[i]);
    }
    Chk = new QCheckBox(QStringLiteral("強制"), GradPanel1);
    nameControl(QStringLiteral("Chk"), Chk);
    auto label = [this](const char *text) { return new QLabel(QString::fromUtf8(text), GradPanel1); };
    form->addWidget(label("人數"), 0, 0);
    form->addWidget(Txt[0], 0, 1);
    form->addWidget(label("小時"), 1, 0);
    form->addWidget(Txt[1], 1, 1);
    form->addWidget(label("費用"), 1, 2, Qt::AlignRight);
    form->addWidget(Txt[2], 1, 3);
    form->addWidget(label("元"), 1, 4);
    form->addWidget(Chk, 2, 0);
    // The long caption spans columns 1 to 3, which puts its box in column 4.
    form->addWidget(label("在時間以後,才能過夜消費(24 HR)"), 2, 1, 1, 3);
    form->addWidget(Txt[3], 2, 4);
    form->addWidget(label("截止前幾分鐘提醒"), 3, 0, 1, 2);
    form->addWidget(Txt[4], 3, 2);
    form->setColumnStretch(5, 1);

    // The flag tells storeRule what to do: false adds a new row, true changes the picked one.
    CaBut = makeAddSaveBar(this, [this] { storeRule(false); }, [this] { storeRule(true); });
    outer->addLayout(addSaveRow(CaBut));
    publicMod::setTabOrder({Txt[0], Txt[1], Txt[2], Chk, Txt[3], Txt[4], CaBut[1], CaBut[2], CaBut[3], CaBut[4], CaBut[0]});

    // Comes after the widgets exist, since both calls work on them.
    clearInputs();
    LoadRuleList();
    resize(560, 480);
    publicMod::CenterForm(this, 0, -500);
}
