#pragma once
// The prompts a member sign-in opens at the counter, as the counter sees
// them: the member's rental pass code (Frm_user_pw) and the chooser among
// several members matching one key (Frm_user_rkey). Both keep the counter and
// the menu disabled until they are answered.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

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

    // One member of a list another window found (the look-up prompts).
    struct Candidate {
        qint64 rowId = -1;
        QString name, key, card, idNumber, memberClass;
    };
    // The candidates of the members a look-up found (any list of rows with
    // rowId, name, card, idNumber, memberClass and perhaps key); a key given
    // stands for each member's own.
    template <class Members> static QList<Candidate> candidatesOf(const Members &members, const QString &key = {})
    {
        QList<Candidate> out;
        for (const auto &m : members) {
            QString shown = key;
            if constexpr (requires { m.key; })
                if (shown.isEmpty())
                    shown = m.key;
            out << Candidate{m.rowId, m.name, shown, m.card, m.idNumber, m.memberClass};
        }
        return out;
    }
    // Lists exactly these members (found by column = value) and calls chosen
    // with the row id of the one picked, or nullopt when the operator cancels.
    // Only the chooser itself opens and closes: the asking window keeps its
    // own pseudo-modal state.
    virtual void chooseAmong(const QString &column, const QString &value, const QList<Candidate> &members,
                             std::function<void(std::optional<qint64> rowId)> chosen) = 0;
};

// A member look-up prompt (Frm_user_input, Frm_user_inputa) as the windows
// that hand it a key see it: they write the key (MemberEditorChild box 0) and
// press its keys, 13 to search at once, 27 to cancel.
class MemberKeyPrompt {
public:
    virtual ~MemberKeyPrompt() = default;
    virtual void Form_KeyPress(int KeyAscii) = 0;
};

namespace CounterPrompts {
inline const QString kPassCodeTitle = QStringLiteral("租書通關密碼");
inline const QString kWrongPassCode = QStringLiteral("密碼輸入錯誤!!");
inline const QString kChooserTitle = QStringLiteral("會員重複");

}  // namespace CounterPrompts
