#pragma once
// The box every message, question, refusal and one-line input of the program
// is shown in (ui/Presenters draws Msg::show and InputBox::ask with it). It
// fits the screen whatever it says: a line wider than the box is broken, and a
// text taller than the screen leaves (a refusal listing 500 cells) scrolls
// inside the box, whose buttons and input line stay in sight under it.

#include "core/InputBox.h"
#include "core/Msg.h"

#include <QDialog>
#include <QHash>
#include <QList>

class QAbstractButton;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QScrollArea;

class MessageDialog : public QDialog {
    Q_OBJECT
public:
    // A message with its icon and buttons; exec() gives its Msg::Answer.
    MessageDialog(const Msg::Shown &shown, QWidget *parent);
    // A one-line input box: the prompt, then the line and 確定 / 取消.
    MessageDialog(const InputBox::Asked &asked, QWidget *parent);

    // The message as shown, its long lines broken.
    QString text() const;
    // The button that gives this answer; nullptr when the box has none.
    QAbstractButton *button(int answer) const;
    // The input line of an input box; nullptr in a message box.
    QLineEdit *input() const { return m_input; }
    // The part that holds the text (it scrolls when the text is taller than the room).
    QScrollArea *textArea() const { return m_scroll; }
    // The answer given by Esc or the window's close: the last button of a
    // question (No, Cancel), OK of a notice.
    int escapeAnswer() const { return m_escape; }
    // Shows the box and waits: the answer of the button clicked, or the
    // escape answer.
    int answer();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void build(const QString &title, const QString &text, Msg::Icon icon, QList<int> buttons);
    void fitScreen();

    QLabel *m_text = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_input = nullptr;
    QDialogButtonBox *m_buttons = nullptr;
    QHash<int, QAbstractButton *> m_byAnswer;
    int m_escape = Msg::AnsOk;
};
