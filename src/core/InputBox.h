#pragma once
// The one-line question boxes of the program (a prompt, a title and a default
// answer) go through InputBox::ask, so that tests can script the answers.

#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace InputBox {

struct Asked {
    QString prompt;
    QString title;
    QString defaultText;
    bool secret = false;  // what is typed shows as "*"
    // Asks for a number (a holder's place in a list, a percentage): a scan
    // typed into it is refused naming the code, and the box asks again.
    bool number = false;
};

// The text the operator confirmed; no value when the box was cancelled.
std::optional<QString> ask(const QString &prompt, const QString &title, const QString &defaultText = {},
                           QWidget *parent = nullptr);
// The same for a password: the typed text is masked, the box starts empty.
std::optional<QString> askSecret(const QString &prompt, const QString &title, QWidget *parent = nullptr);
// The same for a number: a book scanned into the box is no answer; the box
// says so, naming the code (scanRefusal), and asks again.
std::optional<QString> askNumber(const QString &prompt, const QString &title, const QString &defaultText = {},
                                 QWidget *parent = nullptr);
// What a number box says over its prompt when a code was scanned into it.
QString scanRefusal(const QString &code);

// Test seam: while a script is set no box appears; the script gives the
// answer (nullptr: every box is confirmed with its default). Every box is recorded.
void setScript(std::function<std::optional<QString>(const Asked &)> answer);
void clearScript();
QList<Asked> &history();

// The UI's input box (ui/Presenters). Without one every box is cancelled.
using Presenter = std::function<std::optional<QString>(const Asked &, QWidget *parent)>;
void setPresenter(Presenter presenter);

}  // namespace InputBox
