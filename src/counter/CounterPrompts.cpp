/*
 * Serves the sign-in prompts with plain input boxes, so the callbacks run before the call returns.
 * One class asks for the pass code, the other has the operator type one of the listed card
 * numbers. Neither keeps any state, which lets one static instance of each serve all callers.
 */
#include "counter/CounterPrompts.h"

#include "core/InputBox.h"
#include "core/Msg.h"
#include "counter/MemberSignIn.h"
#include "members/MemberRecords.h"

namespace CounterPrompts {

namespace {
class PassCodeByInputBox final : public CounterPassCodePrompt {
public:
    void askPassCode(const QString &card, std::function<void(bool)> answered) override
    {
        // A wrong code warns and asks again without limit. The loop ends only on a match or a
        // cancelled box, and answered is called exactly once either way.
        for (;;) {
            const std::optional<QString> typed =
                InputBox::askSecret(QStringLiteral("請輸入租書通關密碼"), kPassCodeTitle);
            if (!typed) {
                answered(false);
                return;
            }
            if (MemberRecords::memberPasswordMatches(card, *typed)) {
                answered(true);
                return;
            }
            Msg::show(kWrongPassCode, Msg::Warning, kPassCodeTitle);
        }
    }
};

class ChooserByInputBox final : public CounterMemberChooser {
public:
    void chooseMember(const QString &column, const QString &value, int keyBox,
                      std::function<void(const QString &card)> signIn) override
    {
        // The search goes by the kind of the key box, so a column that disagrees with it ends the
        // call without signing anyone in.
        const MemberSignIn::KeyKind *kind = MemberSignIn::kindOfBox(keyBox);
        if (!kind || kind->column != column)
            return;
        QStringList lines;
        QStringList cards;
        Recordset rs = MemberSignIn::matchingMembers(*kind, value);
        for (; !rs.isEOF(); rs.MoveNext()) {
            cards << rs.text(QStringLiteral("卡號"));
            lines << QStringLiteral("%1  %2  %3").arg(cards.last(), rs.text(QStringLiteral("姓名")),
                                                     rs.text(QStringLiteral("類別")));
        }
        const std::optional<QString> card = InputBox::ask(
            QStringLiteral("%1「%2」有 %3 位會員,請輸入卡號:\r\n").arg(column, value).arg(cards.size())
                + lines.join(QStringLiteral("\r\n")),
            kChooserTitle, cards.value(0));
        // The typed card must equal a listed one exactly; anything else, like a cancel, calls
        // nothing.
        if (card && cards.contains(*card))
            signIn(*card);
    }
};
}  // namespace

CounterPassCodePrompt &passCodeByInputBox()
{
    static PassCodeByInputBox prompt;
    return prompt;
}

CounterMemberChooser &chooserByInputBox()
{
    static ChooserByInputBox chooser;
    return chooser;
}

}  // namespace CounterPrompts
