#pragma once
// The prompts a member sign-in opens at the counter, as the counter sees
// them: the member's rental pass code (Frm_user_pw) and the chooser among
// several members matching one key (Frm_user_rkey). Those windows implement
// these interfaces; until a window is in the build the counter uses the
// stand-ins below, which ask through InputBox.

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
    // matches value by the counter's rule and calls signIn with the chosen
    // member's card; nothing when the operator cancels.
    virtual void chooseMember(const QString &column, const QString &value, int keyBox,
                              std::function<void(const QString &card)> signIn) = 0;
};

namespace CounterPrompts {
inline const QString kPassCodeTitle = QStringLiteral("租書通關密碼");
inline const QString kWrongPassCode = QStringLiteral("密碼輸入錯誤!!");
inline const QString kChooserTitle = QStringLiteral("會員重複");

// The stand-ins: a masked input box asked until the code matches or is
// cancelled; a list of the matches in an input box that takes a card.
CounterPassCodePrompt &passCodeByInputBox();
CounterMemberChooser &chooserByInputBox();
}  // namespace CounterPrompts
