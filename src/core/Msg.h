#pragma once
// Every message box of the program goes through Msg::show, so that tests can
// script the answers and read back what was shown. The engine only asks; the
// box itself is drawn by the presenter the UI library installs (ui/Presenters).

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace Msg {

enum Icon { NoIcon, Information, Warning, Critical, Question };
enum Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
// Answers keep the values the windows compare with.
enum Answer { AnsOk = 1, AnsCancel = 2, AnsRetry = 4, AnsYes = 6, AnsNo = 7 };

struct Shown {
    QString title;
    QString text;
    Icon icon = NoIcon;
    Buttons buttons = Ok;
};

// Shows a box; an empty title shows the program's title.
int show(const QString &text, Icon icon = NoIcon, const QString &title = {},
         Buttons buttons = Ok, QWidget *parent = nullptr);
inline bool ask(const QString &text, const QString &title = {}, QWidget *parent = nullptr)
{
    return show(text, Question, title, YesNo, parent) == AnsYes;
}

// Test seam: while a script is set no box appears; the script gives the answer
// (nullptr: every box answers its first button). Every box is recorded.
void setScript(std::function<int(const Shown &)> answer);
void clearScript();
bool scripted();
QList<Shown> &history();

// The UI's way of showing a box and returning the answer. Without one (an
// engine-only program) the text goes to the log and the first button answers.
using Presenter = std::function<int(const Shown &, QWidget *parent)>;
void setPresenter(Presenter presenter);

}  // namespace Msg
