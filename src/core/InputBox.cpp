/*
 * Puts the three kinds of question through present(), which picks who answers. A script comes
 * first, then the installed presenter, and with neither the question counts as cancelled. All of
 * it lives in one static object, so a script set anywhere answers every later question until
 * clearScript().
 */
#include "core/InputBox.h"


namespace InputBox {

namespace {
struct Script {
    bool on = false;
    std::function<std::optional<QString>(const Asked &)> answer;
    QList<Asked> history;
    Presenter presenter;
};
Script &script()
{
    static Script s;
    return s;
}
}  // namespace

namespace {
std::optional<QString> present(const Asked &asked, QWidget *parent)
{
    Script &s = script();
    if (s.on) {
        s.history << asked;
        // An unset answer function must be caught here, since calling an empty std::function
        // throws.
        return s.answer ? s.answer(asked) : std::optional<QString>(asked.defaultText);
    }
    if (s.presenter)
        return s.presenter(asked, parent);
    return std::nullopt;
}
}  // namespace

std::optional<QString> ask(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent)
{
    return present(Asked{prompt, title, defaultText}, parent);
}

std::optional<QString> askSecret(const QString &prompt, const QString &title, QWidget *parent)
{
    return present(Asked{prompt, title, QString(), true}, parent);
}

std::optional<QString> askNumber(const QString &prompt, const QString &title, const QString &defaultText,
                                 QWidget *parent)
{
    return present(Asked{prompt, title, defaultText, false, true}, parent);
}

QString scanRefusal(const QString &code)
{
    return QStringLiteral("刷入的「%1」是書碼,不是號碼,請再輸入號碼:").arg(code);
}

void setPresenter(Presenter presenter) { script().presenter = std::move(presenter); }

void setScript(std::function<std::optional<QString>(const Asked &)> answer)
{
    script().on = true;
    script().answer = std::move(answer);
}

void clearScript()
{
    // The presenter is moved out before the reset, which would drop it along with the script and
    // the history.
    Presenter keep = std::move(script().presenter);
    script() = Script();
    script().presenter = std::move(keep);
}

QList<Asked> &history() { return script().history; }

}  // namespace InputBox
