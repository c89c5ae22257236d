#pragma once
// The prompts a member sign-in opens at the counter, as the counter sees
// them: the member's rental pass code (Frm_user_pw) and the chooser among
// several members matching one key (Frm_user_rkey). Both keep the counter and
// the menu disabled until they are answered.

#include <QString>
#include <functional>

class CounterPassCodePrompt {
public:
    virtual ~CounterPassCodePrompt() = default;
    // Asks for the pass code of card and calls answered(true) once a typed
    // code matches (MemberRecords::memberPasswordMatches; the stored code is
    // never read), answered(false) when the operator gives up.
    virtual void askPassCode(const QString &card, std::function<void(bool)> answered) = 0;
};

class CounterMemberChooser {
public:
    virtual ~CounterMemberChooser() = default;
    // Lists the members whose column (卡號, 姓名, 生日, 電話, 手機, 身份證)
    // matches value by the counter's rule and calls signIn with the key box
    // and key to sign the chosen member in by (box 1 and the card, or keyBox
    // and the member's own value of column); nothing when the operator cancels.
    virtual void chooseMember(const QString &column, const QString &value, int keyBox,
                              std::function<void(int box, const QString &key)> signIn) = 0;
};

namespace CounterPrompts {
inline const QString kPassCodeTitle = QStringLiteral("租書通關密碼");
inline const QString kWrongPassCode = QStringLiteral("密碼輸入錯誤!!");
inline const QString kChooserTitle = QStringLiteral("會員重複");

}  // namespace CounterPrompts
