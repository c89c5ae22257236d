#include "core/InputBox.h"

#include <QApplication>
#include <QInputDialog>

namespace InputBox {

namespace {
struct Script {
    bool on = false;
    std::function<std::optional<QString>(const Asked &)> answer;
    QList<Asked> history;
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
    bool ok = false;
    const QString text = QInputDialog::getText(parent, title.isEmpty() ? QApplication::applicationName() : title,
                                               prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

void setScript(std::function<std::optional<QString>(const Asked &)> answer)
{
    script().on = true;
    script().answer = std::move(answer);
}

void clearScript() { script() = Script(); }

QList<Asked> &history() { return script().history; }

}  // namespace InputBox
