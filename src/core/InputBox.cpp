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

std::optional<QString> ask(const QString &prompt, const QString &title, const QString &defaultText, QWidget *parent)
{
    const Asked asked{prompt, title, defaultText};
    Script &s = script();
    if (s.on) {
        s.history << asked;
        return s.answer ? s.answer(asked) : std::optional<QString>(defaultText);
    }
    if (s.presenter)
        return s.presenter(asked, parent);
    return std::nullopt;
}

void setPresenter(Presenter presenter) { script().presenter = std::move(presenter); }

void setScript(std::function<std::optional<QString>(const Asked &)> answer)
{
    script().on = true;
    script().answer = std::move(answer);
}

void clearScript()
{
    Presenter keep = std::move(script().presenter);
    script() = Script();
    script().presenter = std::move(keep);
}

QList<Asked> &history() { return script().history; }

}  // namespace InputBox
