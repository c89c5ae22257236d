/*
 * Edits the shop's fee plans on top of RuleEditorWindow, which does the listing, loading and
 * writing. Added here is the dependence between inputs: the plan kind, held as a number in Txt(0),
 * and the term mode decide which boxes can be filled. User clicks reset the values that depend on
 * the choice, while loading or clearing a rule only brings the radio buttons and enabled boxes
 * into line; all these paths end in showChoices. Saving checks the controls through FeePlans
 * before anything is written.
 */
#include "members/Frm_user_vippjtset.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "core/Msg.h"
#include "members/FeePlans.h"
#include "settings/RuleEditorParts.h"
#include "ui/MaintenanceBar.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

REGISTER_WINDOW_WITH_RIGHT(Frm_user_vippjtset, 28, "方案設定");

namespace {

QString colourStyle(int kind)
{
    const auto c = FeePlans::kindColour(kind);
    // A kind without a colour gives an empty style sheet, which leaves the button in its normal
    // look.
    return c ? QStringLiteral("color: rgb(%1, %2, %3);").arg((*c)[0]).arg((*c)[1]).arg((*c)[2]) : QString();
}

}  // namespace

Frm_user_vippjtset::Frm_user_vippjtset()
    : RuleEditorWindow(QStringLiteral("會員{繳會員費}各優惠方案設定"), FeePlans::editor(), nullptr)
{
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(makeRuleList(220), 1);

    GradPanel1 = new GradPanel(this);
    GradPanel1->setHeaderVisible(false);
    auto *panelRow = new QHBoxLayout;
    panelRow->addWidget(GradPanel1, 1);
    outer->addLayout(panelRow);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    for (size_t i = 0; i < Txt.size(); ++i) {
        Txt[i] = new QLineEdit(GradPanel1);
        Txt[i]->setMaximumWidth(80);
        nameControl(QStringLiteral("Txt(%1)").arg(i), Txt[i]);
    }
    // Set by the kind buttons or by loading a rule, never typed, so it cannot hold free text from
    // the user.
    Txt[0]->setReadOnly(true);
    Txt[0]->setFocusPolicy(Qt::NoFocus);
    Txt[0]->setStyleSheet(QStringLiteral("background: #f0f0e0;"));
    const auto place = [&](int row, int col, const char *label, QWidget *w, const char *unit) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), GradPanel1), row, col, Qt::AlignRight);
        grid->addWidget(w, row, col + 1);
        if (unit && *unit)
            grid->addWidget(new QLabel(QString::fromUtf8(unit), GradPanel1), row, col + 2);
    };
    place(0, 0, "方案", Txt[0], "");
    place(0, 3, "會費", Txt[1], "元");

    Opta[0] = new QRadioButton(QStringLiteral("{期限型}"), GradPanel1);
    Opta[1] = new QRadioButton(QStringLiteral("{無限型}"), GradPanel1);
    // Radio buttons with the same parent exclude one another by default. Separate groups let one
    // term mode and one kind be checked together on this panel.
    auto *terms = new QButtonGroup(this);
    terms->addButton(Opta[0], 0);
    terms->addButton(Opta[1], 1);
    auto *termBox = new QHBoxLayout;
    termBox->addWidget(Opta[0]);
    termBox->addWidget(Opta[1]);
    grid->addWidget(new QLabel(QStringLiteral("模式"), GradPanel1), 1, 0, Qt::AlignRight);
    grid->addLayout(termBox, 1, 1, 1, 2);
    place(1, 3, "期限", Txt[2], "(月數)");
    place(2, 0, "單本一律折扣", Txt[3], "％");
    place(2, 3, "免費贈閱書數", Txt[4], "");
    place(3, 0, "內閱單本一律N金點", Txt[5], "");
    place(3, 3, "外閱單本一律N金點", Txt[6], "");
    place(4, 0, "內閱單本一律N折扣", Txt[7], "％");
    place(4, 3, "外閱單本一律N折扣", Txt[8], "％");

    auto *kinds = new QButtonGroup(this);
    auto *kindColumn = new QVBoxLayout;
    for (int k = 0; k < FeePlans::kKinds; ++k) {
        Optb[size_t(k)] = new QRadioButton(FeePlans::kindOption(k), GradPanel1);
        Optb[size_t(k)]->setStyleSheet(colourStyle(k));
        kinds->addButton(Optb[size_t(k)], k);
        kindColumn->addWidget(Optb[size_t(k)]);
    }
    auto *panel = new QHBoxLayout(GradPanel1);
    panel->setContentsMargins(10, 8, 10, 8);
    panel->addLayout(grid);
    panel->addSpacing(16);
    panel->addLayout(kindColumn);
    panel->addStretch();

    CaBut = makeAddSaveBar(this, [this] { store(false); }, [this] { store(true); });
    auto *buttons = new QVBoxLayout;
    for (size_t i : {1, 2, 3, 4})
        buttons->addWidget(CaBut[i]);
    buttons->addStretch();
    panelRow->addLayout(buttons);
    auto *leave = new QVBoxLayout;
    leave->addWidget(CaBut[0]);
    leave->addStretch();
    panelRow->addLayout(leave);

    // Only the term group is named as an option; the kind is already carried by Txt(0).
    nameOptions(QStringLiteral("Opta"), terms);
    // idClicked comes from user clicks, not from setChecked. That lets showChoices check a kind
    // button while a rule is shown without Optb_Click zeroing the values just loaded.
    connect(kinds, &QButtonGroup::idClicked, this, &Frm_user_vippjtset::Optb_Click);
    connect(terms, &QButtonGroup::idClicked, this, &Frm_user_vippjtset::Opta_Click);

    // The window opens in the fee box with no plan picked: the list takes a
    // pick when it is clicked or tabbed into.
    publicMod::setTabOrder({Txt[1], Opta[0], Opta[1], Txt[2], Txt[3], Txt[4], Txt[5], Txt[6], Txt[7], Txt[8], Optb[0],
                            Optb[1], Optb[2], Optb[3], Optb[4], CaBut[1], CaBut[2], CaBut[3], CaBut[4], CaBut[0], LView});
    Txt[1]->setFocus();

    ClearFields();
    LoadRuleList();

    resize(1000, 620);
    publicMod::CenterForm(this, 0, -500);
}

// Choosing a kind zeroes boxes 3 to 8, so no value from the former kind stays behind in a box
// about to be disabled. Clicking kind 2 puts "2" in Txt(0) and keeps fee and months. Txt(0) must
// be set before showChoices, which reads the kind from it.
void Frm_user_vippjtset::Optb_Click(int index)
{
    for (int i = 3; i <= 8; ++i)
        Txt[size_t(i)]->setText(QStringLiteral("0"));
    Txt[0]->setText(QString::number(index));
    showChoices();
}

void Frm_user_vippjtset::Opta_Click(int index)
{
    (void)index;
    Txt[2]->setText(QStringLiteral("0"));
    showChoices();
}

// Brings the kind button and the enabled state of boxes 1 to 8 into line with Txt(0) and the term
// mode. An empty Txt(0) converts to 0 and so counts as kind 0; a number outside the known kinds
// leaves the buttons as they are.
void Frm_user_vippjtset::showChoices()
{
    const int kind = Txt[0]->text().toInt();
    if (kind >= 0 && kind < FeePlans::kKinds)
        Optb[size_t(kind)]->setChecked(true);
    const QList<int> enabled = FeePlans::enabledBoxes(kind, Opta[0]->isChecked());
    for (int i = 1; i <= 8; ++i)
        Txt[size_t(i)]->setEnabled(enabled.contains(i));
}

void Frm_user_vippjtset::showRule(const Recordset &rule)
{
    // The base goes first: showChoices works from the kind and term it has put into the controls.
    // The same order holds in clearInputs.
    RuleEditorWindow::showRule(rule);
    showChoices();
}

void Frm_user_vippjtset::clearInputs()
{
    RuleEditorWindow::clearInputs();
    showChoices();
}

void Frm_user_vippjtset::listFilled()
{
    RuleEditorParts::colourCells(LView, 1, FeePlans::kindColourOf);
}

void Frm_user_vippjtset::store(bool change)
{
    // One snapshot serves both the check and the write, so what is stored is what was checked.
    const RuleControls shown = controls();
    const QString refusal = FeePlans::refusal(shown, change, Bar->hasPick());
    if (!refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, {}, Msg::Ok, this);
        return;
    }
    // Row id -1 stands for a new plan; a change goes to the picked row, whose presence was passed
    // to the check above.
    writeRule(change ? Bar->pickedRowId() : -1, FeePlans::rowTexts(shown));
}

void Frm_user_vippjtset::afterSave(qint64)
{
    // As after a delete: the list afresh with nothing picked, the boxes cleared.
    Bar->saved(0, -1);
    afterDelete();
}
