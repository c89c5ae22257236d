/*
 * Builds the window for the rebate rules on top of the shared rule editor, whose base class does
 * the storing, the list and the file work. The constructor creates the input boxes, names them for
 * the base, adds the list and buttons, and then fills the categories and the rules. Adding and
 * saving both end in storeRule and differ by its flag alone. The boxes are created and named
 * before the first ClearFields, which hands over to the base class.
 */
#include "settings/Frm_feedbackset.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "settings/RebateRules.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_feedbackset, 33, "回饋設定");

namespace {

using RuleEditorParts::label;
using RuleEditorParts::row;

}  // namespace

Frm_feedbackset::Frm_feedbackset()
    : RuleEditorWindow(QStringLiteral("回饋金優惠設定"), RebateRules::editor(), &RebateRules::file())
{
    auto *outer = new QVBoxLayout(this);
    QVBoxLayout *form = makeFormPanel(outer, GradPanel1);

    Cmba = new QComboBox(GradPanel1);
    Cmba->setMinimumWidth(140);
    Cmbb = new QComboBox(GradPanel1);
    Cmbb->addItems(RebateRules::conditionTexts());
    const char *captions[] = {"啟動優惠", "限新書", "限舊書"};
    for (size_t i = 0; i < Chk.size(); ++i)
        Chk[i] = new QCheckBox(QString::fromUtf8(captions[i]), GradPanel1);
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        // Box 5 holds the early-return time of day, so it may grow wider than the count and amount
        // boxes.
        Txt[i]->setMaximumWidth(i == 5 ? 90 : 60);
    }
    form->addLayout(row({label("類別", GradPanel1), Cmba, label("條件", GradPanel1), Cmbb, Chk[0], Chk[1], Chk[2]}));
    form->addLayout(row({label("範圍從", GradPanel1), Txt[0], label("至", GradPanel1), Txt[1], label("(本/天)", GradPanel1),
                         label("點數回饋金", GradPanel1), Txt[2], label("零租回饋金", GradPanel1), Txt[3],
                         label("生效天數", GradPanel1), Txt[4], label("天", GradPanel1)}));
    form->addLayout(row({label("早還天數在", GradPanel1), Txt[5], label("(24hr)前歸還,回饋倍數", GradPanel1), Txt[6],
                         label("倍(限整數)", GradPanel1)}));

    Label2 = label("說明: 0:單次書數{租書時的回饋優惠},1:早還天數{歸還時的回饋優惠}", GradPanel1);
    form->addWidget(Label2);
    const char *notes[] = {"生效天數=0時,表示當日將回饋金累積到會員的累積回饋金中",
                           "生效天數=30時,會在過30天後;系統會自動將回饋金累積到會員內",
                           "0:單次書數-租書回饋,當範圍3-5本時;在3至5本時,則1-3,1-4,1-5本有回饋金",
                           "當範圍15-15本時;在15本時,則1-15本有回饋金",
                           "1:早還天數-還書回饋,計算依據{租日}{還日};指定0～0表示當日歸還",
                           "當條件第0和1項同時優惠,系統採取優先權(生效日)回饋;比如:租書3日生效,還書當日生效,回饋則為還書"};
    for (size_t i = 0; i < Label3.size(); ++i) {
        Label3[i] = label(notes[i], GradPanel1);
        Label3[i]->setWordWrap(true);
        form->addWidget(Label3[i]);
    }

    // Array members are named with their index in brackets, so Txt[6] is registered as "Txt(6)".
    // The names are plain strings: the compiler does not notice a misspelt one.
    nameControl(QStringLiteral("Cmba"), Cmba);
    nameControl(QStringLiteral("Cmbb"), Cmbb);
    for (size_t i = 0; i < Chk.size(); ++i)
        nameControl(QStringLiteral("Chk(%1)").arg(i), Chk[i]);
    for (size_t i = 0; i < Txt.size(); ++i)
        nameControl(QStringLiteral("Txt(%1)").arg(i), Txt[i]);
    publicMod::setTabOrder({Cmba, Cmbb, Chk[0], Chk[1], Chk[2], Txt[0], Txt[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6]});

    // The two callbacks lead back to AddRule and SaveRule. CbBut takes its copy of the base's
    // button pointers after this call, not before it.
    CaBut = addListAndBar(outer, 180, [this] { AddRule(); }, [this] { SaveRule(); });
    CbBut = CBut;

    Cmbb->setCurrentIndex(0);
    ClearFields();
    LoadCategories();
    LoadRuleList();

    resize(1000, 640);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_feedbackset::LoadCategories()
{
    // Emptied first, so a second call does not list the categories twice. Without categories the
    // box stays empty, with no current entry.
    Cmba->clear();
    Cmba->addItems(readCategories());
    if (Cmba->count() > 0)
        Cmba->setCurrentIndex(0);
}

void Frm_feedbackset::AddRule()
{
    // False adds a new rule; the true in SaveRule changes the one picked in the list.
    storeRule(false);
}

void Frm_feedbackset::SaveRule()
{
    storeRule(true);
}

void Frm_feedbackset::ClearFields()
{
    clearInputs();
}
