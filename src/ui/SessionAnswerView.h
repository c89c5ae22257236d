#pragma once
// Shows a window-free session's answer (db/SessionAnswer) the same way in
// every window: its messages in order, its activity-log lines, its question
// with its buttons, and the focus moved to the box it names. A window calls
// these in the order it shows the rest of its answer.

#include "db/SessionAnswer.h"

class QWidget;

namespace SessionAnswerView {

// The boxes a window has for the answer's focus; a box it lacks stays null.
struct Boxes {
    QWidget *scanBox = nullptr;
    QWidget *depositBox = nullptr;
    QWidget *cardBox = nullptr;
};

// A message giving the same reason (its text after the first line, or its
// one line) as the one shown just before, with no turn of the event loop
// between them (one key's work), is not shown: one failure, one message.
void showMessages(const SessionAnswer &a, QWidget *parent = nullptr);
void writeLog(const SessionAnswer &a);
// The messages, then the log lines.
void show(const SessionAnswer &a, QWidget *parent = nullptr);
// The question with its buttons; the button pressed (Msg::Answer).
int ask(const SessionAnswer &a, QWidget *parent = nullptr);
void moveFocus(const SessionAnswer &a, const Boxes &boxes);

}  // namespace SessionAnswerView
