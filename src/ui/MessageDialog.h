#pragma once
// The boxes every message, question, refusal and one-line input of the
// program is shown in (ui/Presenters draws Msg::show and InputBox::ask with
// them). They fit the screen whatever they say: a line wider than the box is
// broken, and a text taller than the screen leaves (a refusal listing 500
// cells) scrolls inside the box, whose buttons and input line stay in sight
// under it. They are the desktop's own message and input boxes, so their keys
// (Enter, Esc, a button's letter, Ctrl+C) and what watches for them stay.

#include "core/InputBox.h"
#include "core/Msg.h"

#include <QEventLoop>
#include <QInputDialog>
#include <QMessageBox>

class QAbstractButton;
class QLabel;
class QScrollArea;

class MessageDialog : public QMessageBox {
    Q_OBJECT
public:
    // A message with its icon and buttons.
    MessageDialog(const Msg::Shown &shown, QWidget *parent);

    // The button that gives this answer (a Msg::Answer); nullptr when the box has none.
    QAbstractButton *answerButton(int answer) const;
    // The part that holds the text (it scrolls when the text is taller than the room).
    QScrollArea *textArea() const { return m_scroll; }
    // The answer given by Esc or the window's close: the last button of a
    // question (No, Cancel), OK of a notice.
    int escapeAnswer() const { return m_escape; }
    // Shows the box and waits: the answer of the button clicked, or the escape answer.
    int answer();

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QScrollArea *m_scroll = nullptr;
    QList<std::pair<StandardButton, int>> m_answers;
    int m_escape = Msg::AnsOk;
};

class InputDialog : public QInputDialog {
    Q_OBJECT
public:
    // A prompt, then the line (the default text selected) and 確定 / 取消.
    InputDialog(const InputBox::Asked &asked, QWidget *parent);

    QScrollArea *textArea() const { return m_scroll; }

    // Shows the box and waits: Accepted once an answer is confirmed (the box
    // stays up, its line emptied, the answer in answer()), else Rejected (the
    // box closed).
    int ask();
    QString answer() const { return m_answer; }
    // The box just answered, asked again in place (its prompt and title).
    void askAgain(const InputBox::Asked &asked);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void showPrompt(const QString &prompt);

    QScrollArea *m_scroll = nullptr;
    QEventLoop *m_waiting = nullptr;
    QString m_answer;
    QString m_prompt;
    QString m_default;
    bool m_number = false;
};
