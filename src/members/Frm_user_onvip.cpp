/*
 * Moves a member's records from an old card number to a new one. Both operations begin alike:
 * readBoxes cleans the two numbers and CardChange::entryRefusal judges them; the check then
 * reports on the old card, while the conversion asks first and has CardChange make the change.
 * After a successful change an open member editor is reloaded. Closing ends in closeEvent, which
 * enables that editor again.
 */
#include "members/Frm_user_onvip.h"

#include "controls/GlossButton.h"
#include "controls/GradPanel.h"
#include "ui/MaintenanceBar.h"
#include "core/Msg.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "members/CardChange.h"
#include "members/Frm_user_add.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_onvip);

namespace {
const QString kCardMoveTitle = QStringLiteral("舊卡記錄{轉}新卡記錄");
}

Frm_user_onvip::Frm_user_onvip() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("{舊卡記錄}轉換{新卡記錄}"));
    auto *outer = new QVBoxLayout(this);
    GradPanel1 = new GradPanel(QStringLiteral("舊卡轉換新卡"), this);
    outer->addWidget(GradPanel1);
    auto *grid = new QGridLayout(GradPanel1);
    // The top margin keeps the grid below the panel's painted header: a header 24 high gives 24 +
    // 8 = 32, a hidden one the plain 10.
    grid->setContentsMargins(10, GradPanel1->HeaderVisible() ? GradPanel1->HeaderHeight() + 8 : 10, 10, 10);

    Label1[3] = new QLabel(QStringLiteral("1.當遺失會員卡或換新卡,只須要輸入{欲換的新卡號}即可"), GradPanel1);
    Label1[5] = new QLabel(QStringLiteral("2.所有的相關記錄經轉換後,即可立即使用"), GradPanel1);
    grid->addWidget(Label1[3], 0, 0, 1, 4);
    grid->addWidget(Label1[5], 1, 0, 1, 4);
    Label1[0] = new QLabel(QStringLiteral("新會員卡"), GradPanel1);
    Label1[1] = new QLabel(QStringLiteral("舊會員卡"), GradPanel1);
    // Box 0 takes the new card and box 1 the old one, in grid rows 2 and 3.
    for (int i = 0; i < 2; ++i) {
        Txt[size_t(i)] = new QLineEdit(GradPanel1);
        // Letters go in upper case as typed, like every card box.
        publicMod::MakeCodeBox(Txt[size_t(i)]);
        grid->addWidget(Label1[size_t(i)], 2 + i, 0);
        grid->addWidget(Txt[size_t(i)], 2 + i, 1, 1, 3);
    }
    TxtMsg = new QPlainTextEdit(GradPanel1);
    TxtMsg->setReadOnly(true);
    TxtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(TxtMsg, 4, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    // The position of a caption is the index handed to CaBut_Click, so the order has to match its
    // switch.
    const char *captions[] = {"卡號核對", "開始轉換", "Esc 離開"};
    for (int i = 0; i < 3; ++i) {
        CaBut[size_t(i)] = new GlossButton(QString::fromUtf8(captions[i]), GradPanel1);
        CaBut[size_t(i)]->setMinimumSize(96, 30);
        buttons->addWidget(CaBut[size_t(i)]);
        connect(CaBut[size_t(i)], &GlossButton::Click, this, [this, i] { CaBut_Click(i); });
    }
    buttons->addStretch();
    grid->addLayout(buttons, 5, 0, 1, 4);

    Bar = new MaintenanceBar(this, QStringLiteral("Frm_user_add"), {});

    // The load.
    resize(560, 520);
    publicMod::CenterForm(this, 0, -500);
    TxtMsg->clear();
}

void Frm_user_onvip::CaBut_Click(int Index)
{
    switch (Index) {
    case 0: CheckCardRecords(); break;
    case 1: ConvertCardRecords(); break;
    case 2: closeWindow(); break;
    default: break;
    }
}

bool Frm_user_onvip::readBoxes(QString *oldCard, QString *newCard)
{
    // The cleaned text is written back to the boxes, so the operator sees exactly the numbers that
    // will be used.
    for (QLineEdit *box : Txt)
        box->setText(CardChange::cleanedCard(box->text()));
    *newCard = Txt[0]->text();
    *oldCard = Txt[1]->text();
    // Tested after cleaning, so input that cleaning reduces to nothing counts as empty too.
    if (newCard->isEmpty() || oldCard->isEmpty()) {
        Msg::show(QStringLiteral("請輸入{新會員卡}與{舊會員卡}的卡號"), Msg::NoIcon, QString(), Msg::Ok, this);
        Txt[0]->setFocus();
        return false;
    }
    return true;
}

void Frm_user_onvip::CheckCardRecords()
{
    QString oldCard, newCard;
    if (!readBoxes(&oldCard, &newCard))
        return;
    // Cleared before the refusal check, so the lines of an earlier card do not stay beside a
    // refusal for this one.
    TxtMsg->clear();
    if (const QString refusal = CardChange::entryRefusal(oldCard, newCard); !refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    TxtMsg->setPlainText(CardChange::checkLines(oldCard));
    Msg::show(QStringLiteral("系統已完成核對!!"), Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_user_onvip::ConvertCardRecords()
{
    QString oldCard, newCard;
    if (!readBoxes(&oldCard, &newCard))
        return;
    // Asked before the report is cleared: answering No leaves the lines of the last check
    // readable.
    if (Msg::show(QStringLiteral("確定要將所有是{舊卡號:") + oldCard + QStringLiteral("} 轉換為 {新卡號:") + newCard +
                      QStringLiteral("}?"),
                  Msg::NoIcon, kCardMoveTitle, Msg::YesNo, this)
        == Msg::AnsNo)
        return;
    TxtMsg->clear();
    if (const QString refusal = CardChange::entryRefusal(oldCard, newCard); !refusal.isEmpty()) {
        Msg::show(refusal, Msg::NoIcon, QString(), Msg::Ok, this);
        return;
    }
    const CardChange::Result result = CardChange::change(oldCard, newCard);
    // The lines are shown before the result is tested, so a failed change leaves its report on
    // screen as well.
    TxtMsg->setPlainText(result.lines);
    if (!result.done()) {
        Msg::show(result.message, Msg::Critical, kCardMoveTitle, Msg::Ok, this);
        return;
    }
    // The member editor would otherwise go on showing the old number, and a
    // change saved there would find no member under it.
    if (auto *members = WindowRegistry::find<Frm_user_add>(QStringLiteral("Frm_user_add"))) {
        // Compared before read_rs, so the reload cannot influence the answer. The new card is then
        // opened just if the editor was showing the old one; another selected member is not
        // replaced.
        const bool shown = members->SelCard == oldCard;
        members->read_rs();
        if (shown)
            members->ShowVipDetails(newCard);
    }
    Msg::show(result.message, Msg::NoIcon, QString(), Msg::Ok, this);
}

void Frm_user_onvip::closeWindow()
{
    // The button closes through the bar, so it shares the bar's way out.
    Bar->close();
}

void Frm_user_onvip::closeEvent(QCloseEvent *event)
{
    // Every way out gives the member editor back.
    if (!m_closing) {
        // The flag is set before the editor is enabled, so a repeated close event does not enable
        // it a second time.
        m_closing = true;
        if (QWidget *members = WindowRegistry::find(QStringLiteral("Frm_user_add")))
            members->setEnabled(true);
    }
    ShopWindow::closeEvent(event);
}

void Frm_user_onvip::setBoxText(int index, const QString &text)
{
    // The array has two boxes, so indexes 0 and 1 are served and others, such as 2 or -1, are
    // ignored.
    if (index >= 0 && index < int(std::size(Txt)) && Txt[index])
        Txt[index]->setText(text);
}

void Frm_user_onvip::focusBox(int index)
{
    if (index >= 0 && index < int(std::size(Txt)) && Txt[index])
        Txt[index]->setFocus();
}
