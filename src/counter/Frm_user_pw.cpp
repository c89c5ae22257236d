/*
 * Asks for a member's pass code and reports yes or no through the callback given to askPassCode. A
 * right code, a cancel, a close and the last permitted wrong try all end in finish, which hides
 * the window and leaves the closing and the answer to a later turn. While m_done is false an
 * answer is still owed.
 */
#include "counter/Frm_user_pw.h"

#include "controls/GlossButton.h"
#include "core/ScreenTurn.h"
#include "counter/CounterDialogBar.h"
#include "core/Msg.h"
#include "members/MemberRecords.h"
#include "ui/WindowRegistry.h"
#include "ui/publicMod.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

REGISTER_WINDOW(Frm_user_pw);

Frm_user_pw::Frm_user_pw() : ShopWindow(nullptr, Qt::Window)
{
    setWindowTitle(CounterPrompts::kPassCodeTitle);
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("租書密碼"), this);
    Txt0 = new QLineEdit(this);
    Txt0->setEchoMode(QLineEdit::Password);
    row->addWidget(Label1);
    row->addWidget(Txt0, 1);
    outer->addLayout(row);
    CMDBut = CounterDialogBar::addCancelEnter(this, outer, QStringLiteral("ESC 取消"), [this](int i) { CMDBut_Click(i); });
    resize(300, 110);
    publicMod::CenterForm(this, 0, -500);
}

void Frm_user_pw::askPassCode(const QString &card, std::function<void(bool)> answered)
{
    m_card = card;
    m_answered = std::move(answered);
    m_wrong = 0;
    m_done = false;
    Txt0->clear();
    show();
    raise();
    activateWindow();
    Txt0->setFocus();
}

void Frm_user_pw::CMDBut_Click(int Index)
{
    if (m_done)
        return;
    if (Index == 0) {
        finish(false);
        return;
    }
    if (Index != 1)
        return;
    // Compared with the stored hash; the code itself never leaves the database.
    if (MemberRecords::memberPasswordMatches(m_card, Txt0->text())) {
        finish(true);
        return;
    }
    // With kMaxTries at 5, the first four misses empty the box for another try and the fifth also
    // answers false.
    ++m_wrong;
    Msg::show(CounterPrompts::kWrongPassCode, Msg::NoIcon, CounterPrompts::kPassCodeTitle, Msg::Ok, this);
    Txt0->clear();
    Txt0->setFocus();
    // Guessing at the counter ends with the sign-in given up.
    if (m_wrong >= kMaxTries)
        finish(false);
}

void Frm_user_pw::finish(bool right)
{
    // Set first, so that a closeEvent raised while the window is being closed does not finish a
    // second time.
    m_done = true;
    std::function<void(bool)> answered = std::move(m_answered);
    m_answered = nullptr;
    hide();
    // The counter and the menu come back only now, with the answer.
    QPointer<Frm_user_pw> self(this);
    // The answer is captured by value and the window only through a QPointer, so the asker still
    // hears the result if the window is gone by then.
    ScreenTurn::soon(qApp, [self, answered, right] {
        if (self)
            publicMod::CloseChildForm(WindowRegistry::find(QStringLiteral("Frm_menu")), self);
        if (answered)
            answered(right);
    });
}

void Frm_user_pw::closeEvent(QCloseEvent *event)
{
    // Closing the window unanswered gives the sign-in up like Esc.
    if (!m_done)
        finish(false);
    ShopWindow::closeEvent(event);
}
