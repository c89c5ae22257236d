#include "counter/MemberLookupPrompt.h"

#include "controls/GlossButton.h"
#include "core/Msg.h"
#include "ui/CounterMemberPanel.h"
#include "ui/DisableClose.h"
#include "ui/KeyPreview.h"
#include "ui/EventHook.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"
#include "ui/MainWindowLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

MemberLookupPrompt::MemberLookupPrompt(int activeWinCode) : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(QStringLiteral("會員卡號"));
    auto *outer = new QVBoxLayout(this);
    outer->addStretch(1);
    auto *row = new QHBoxLayout;
    Cmba = new QComboBox(this);
    Cmba->setEditable(true);
    Cmba->setInsertPolicy(QComboBox::NoInsert);
    Cmba->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Cmba->addItems(MemberLookup::keyFields());
    Cmba->setCurrentIndex(1);  // 卡號
    Cmba->setAccessibleName(QStringLiteral("查詢欄位"));
    Txt = new QLineEdit(this);
    Txt->setToolTip(QStringLiteral("F12 - 引用記憶資料"));
    publicMod::MakeUpperCaseBox(Txt);
    row->addWidget(Cmba);
    row->addWidget(Txt, 1);
    outer->addLayout(row);
    auto *buttons = new QHBoxLayout;
    CMDBut[0] = new GlossButton(QStringLiteral("ESC 取消"), this);
    CMDBut[1] = new GlossButton(QStringLiteral("Enter 確定"), this);
    for (int i = 0; i < 2; ++i) {
        CMDBut[size_t(i)]->setMinimumWidth(110);
        CMDBut[size_t(i)]->setFixedHeight(32);
        connect(CMDBut[size_t(i)], &GlossButton::Click, this, [this, i] { CMDBut_Click(i); });
    }
    buttons->addWidget(CMDBut[0]);
    buttons->addStretch(1);
    buttons->addWidget(CMDBut[1]);
    outer->addLayout(buttons);
    outer->addStretch(1);
    publicMod::setTabOrder({Txt, Cmba});
    KeyPreview::install(this, [this](QWidget *, QKeyEvent *key) {
        if (key->key() == Qt::Key_F12) {
            Form_KeyDown(Qt::Key_F12);
            return true;
        }
        const int code = EventHook::keyCode(key);
        if (code == 13 || code == 27) {
            Form_KeyPress(code);
            return true;
        }
        return false;
    });
    // No close box: the prompt ends through its buttons, Enter, Esc or a search.
    DisableClose::RemoveCloseMenu(this);
    resize(380, 96);
    publicMod::CenterForm(this, 0, -500);
    MainWindowLink::setFront(activeWinCode);
}

MemberLookupPrompt::~MemberLookupPrompt()
{
    MainWindowLink::setFront(0);
}

void MemberLookupPrompt::showEvent(QShowEvent *event)
{
    ShopWindow::showEvent(event);
    Txt->setFocus();
}

void MemberLookupPrompt::CMDBut_Click(int Index)
{
    if (m_choosing)
        return;
    if (Index == 0)
        cancel();
    else if (Index == 1)
        search();
}

void MemberLookupPrompt::Form_KeyPress(int KeyAscii)
{
    if (KeyAscii == 13)
        CMDBut_Click(1);
    else if (KeyAscii == 27)
        CMDBut_Click(0);
}

void MemberLookupPrompt::Form_KeyDown(int KeyCode)
{
    if (KeyCode != Qt::Key_F12 || m_choosing)
        return;
    const int field = selectedField();
    if (field >= 0)
        Txt->setText(CounterLink::memberKey(field));
    search();
}

void MemberLookupPrompt::setBoxText(int index, const QString &text)
{
    if (index == 0)
        Txt->setText(text);
}

void MemberLookupPrompt::takeMemberKey(const QString &key)
{
    Txt->setText(key);
}

int MemberLookupPrompt::selectedField() const
{
    return MemberLookup::keyFields().indexOf(Cmba->currentText());
}

void MemberLookupPrompt::choose(const QList<MemberLookup::Member> &members,
                                std::function<void(const MemberLookup::Member &)> serve)
{
    if (members.isEmpty())
        return;
    if (members.size() == 1) {
        serve(members.first());
        return;
    }
    auto *chooser = dynamic_cast<CounterMemberChooser *>(WindowRegistry::window(QStringLiteral("Frm_user_rkey")));
    if (!chooser) {
        publicMod::ShowChildForm(nullptr, QStringLiteral("Frm_user_rkey"));  // its notice: not in this build
        return;
    }
    const QList<CounterMemberChooser::Candidate> listed = CounterMemberChooser::candidatesOf(members);
    m_choosing = true;
    setEnabled(false);
    QPointer<MemberLookupPrompt> self(this);
    chooser->chooseAmong(Cmba->currentText(), Txt->text(), listed,
                         [self, members, serve](std::optional<qint64> rowId) {
                             if (!self)
                                 return;
                             self->m_choosing = false;
                             self->setEnabled(true);
                             self->activateWindow();
                             if (!rowId)
                                 return;
                             for (const MemberLookup::Member &m : members)
                                 if (m.rowId == *rowId) {
                                     serve(m);
                                     return;
                                 }
                         });
}

void MemberLookupPrompt::showMessage(const QString &text)
{
    // A prompt searching unseen (the checkout's token line) leaves its opener in front.
    Msg::show(text, Msg::NoIcon, {}, Msg::Ok, isVisible() ? this : nullptr);
}

void MemberLookupPrompt::showResult(const PostingResult &result, const QString &failurePrefix)
{
    if (!result.failed()) {
        showMessage(result.message);
        return;
    }
    Msg::show(failurePrefix + result.message, Msg::Critical, {}, Msg::Ok, isVisible() ? this : nullptr);
}

void MemberLookupPrompt::unloadLater()
{
    hide();
    QPointer<MemberLookupPrompt> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            WindowRegistry::unload(self);
    });
}
