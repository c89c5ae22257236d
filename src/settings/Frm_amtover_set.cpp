/*
 * Builds the small window for spend-threshold discounts: one row of three number boxes, two notes,
 * the rule list and the button bar. The window itself only lays out controls and forwards calls,
 * while the storing, clearing and listing come from RuleEditorWindow, set up with
 * SpendDiscounts::editor(). Adding and saving both end in storeRule and differ only in its flag.
 */
#include "settings/Frm_amtover_set.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "settings/RebateRules.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_amtover_set, 35, "租滿額折扣");

Frm_amtover_set::Frm_amtover_set()
    : RuleEditorWindow(QStringLiteral("租滿額折扣設定"), SpendDiscounts::editor(), nullptr)
{
    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *form = makeFormPanel(outer, GradPanel1);

    // Four captions frame three boxes: each of the first three stands before its box, and the last
    // "%" closes the row after the loop.
    const char *captions[] = {"租滿", "(元.點),點數會員折扣", "%,零租會員折扣", "%"};
    for (size_t i = 0; i < Label1.size(); ++i)
        Label1[i] = new QLabel(QString::fromUtf8(captions[i]), GradPanel1);
    auto *line = new QHBoxLayout;
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        Txt[i]->setMaximumWidth(i == 0 ? 90 : 60);
        line->addWidget(Label1[i]);
        line->addWidget(Txt[i]);
        nameControl(QStringLiteral("Txt(%1)").arg(i), Txt[i]);
    }
    line->addWidget(Label1[3]);
    line->addStretch();
    form->addLayout(line);
    Label2 = new QLabel(QStringLiteral("折扣設定說明: 當只啟動其中一項會員,另一會員請設定 100 %"), GradPanel1);
    Label3 = new QLabel(QStringLiteral("若要取消{租滿額折扣}優惠活動,請將所有項目刪除即可"), GradPanel1);
    form->addWidget(Label2);
    form->addWidget(Label3);

    outer->addWidget(makeRuleList(200), 1);
    CaBut = makeAddSaveBar(this, [this] { AddThreshold(); }, [this] { SaveThreshold(); });
    outer->addLayout(addSaveRow(CaBut));

    // Opened with 100 for both classes: 新增 at once stores a threshold that
    // gives nothing, never one that makes every rental free.
    ClearFields();
    LoadRuleList();

    resize(640, 520);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_amtover_set::AddThreshold()
{
    // false stores the boxes as a new rule; SaveThreshold passes true to change the picked one.
    storeRule(false);
}

void Frm_amtover_set::SaveThreshold()
{
    storeRule(true);
}

void Frm_amtover_set::ClearFields()
{
    clearInputs();
}
