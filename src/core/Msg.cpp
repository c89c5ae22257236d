/*
 * Hands a message to the script if one is on, else to the presenter, else to the log, and returns
 * the answer as an int. The setters only store what show() consults later.
 */
#include "core/Msg.h"

#include <QDebug>

namespace Msg {

namespace {
struct Script {
    bool on = false;
    std::function<int(const Shown &)> answer;
    QList<Shown> history;
    Presenter presenter;
};
Script &script()
{
    static Script s;
    return s;
}

// OkCancel has no case of its own and gives AnsOk through the default, as Ok does.
int firstAnswer(Buttons b)
{
    switch (b) {
    case YesNo:
    case YesNoCancel: return AnsYes;
    case RetryCancel: return AnsRetry;
    default: return AnsOk;
    }
}
}  // namespace

int show(const QString &text, Icon icon, const QString &title, Buttons buttons, QWidget *parent)
{
    const Shown shown{title, text, icon, buttons};
    Script &s = script();
    if (s.on) {
        // Recorded before the answer function runs, so that function already finds this box last
        // in history().
        s.history << shown;
        return s.answer ? s.answer(shown) : firstAnswer(buttons);
    }
    if (s.presenter)
        return s.presenter(shown, parent);
    qWarning().noquote() << "Msg:" << title << text;
    return firstAnswer(buttons);
}

void setPresenter(Presenter presenter) { script().presenter = std::move(presenter); }

void setScript(std::function<int(const Shown &)> answer)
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

bool scripted() { return script().on; }

QList<Shown> &history() { return script().history; }

}  // namespace Msg
