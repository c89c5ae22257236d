#pragma once
// 租書通關密碼: the pass code of a protected member, asked before the counter
// shows anything of the member. The counter and the menu stay disabled until
// the code is right or the operator gives up (Esc, the cancel button, closing
// the window, or too many wrong tries); giving up clears the counter.

#include "counter/CounterPrompts.h"
#include "ui/ShopWindow.h"

#include <array>

class GlossButton;
class QLabel;
class QLineEdit;

class Frm_user_pw : public ShopWindow, public CounterPassCodePrompt {
    Q_OBJECT
public:
    Frm_user_pw();

    // Wrong codes in a row after which the sign-in is given up.
    static constexpr int kMaxTries = 5;

    QLabel *Label1 = nullptr;
    QLineEdit *Txt0 = nullptr;  // the code as typed, shown as "*"
    std::array<GlossButton *, 2> CMDBut{};  // 0 cancel, 1 confirm

    void askPassCode(const QString &card, std::function<void(bool)> answered) override;
    void CMDBut_Click(int Index);
    int wrongTries() const { return m_wrong; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void finish(bool right);

    QString m_card;
    std::function<void(bool)> m_answered;
    int m_wrong = 0;
    bool m_done = true;
};
