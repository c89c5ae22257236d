#pragma once
// What a call of a window-free session came to and what the window shows or
// asks, the same for every session (the counter's, its returns, the sales
// cart): the posting's result, messages in order, at most one question with
// its buttons, activity-log lines and where the focus goes. Each session's
// answer derives from it and adds only its own fields (which question is
// open, what changed); ui/SessionAnswerView shows it in any window.

#include "db/PostingResult.h"

#include <QList>
#include <QString>
#include <QStringList>

struct SessionAnswer {
    PostingResult result;
    struct Message {
        QString text;
        int icon = 0;  // Msg::Icon
        QString title;
    };
    QList<Message> messages;  // shown in order, before any question
    Message question;         // asked when the session's own answer says one is open
    int buttons = 0;          // the question's Msg::Buttons
    struct LogLine {
        QString text;
        int colour = 0;
    };
    QList<LogLine> log;       // activity-log lines
    // The box the operator types into next: where codes are scanned, the
    // deposit box, the member's card or key box.
    enum class Focus { None, ScanBox, DepositBox, CardBox };
    Focus focus = Focus::None;

    void say(const QString &text, int icon = 0, const QString &title = {}) { messages.append({text, icon, title}); }
    void note(const QStringList &lines, int colour = 0)
    {
        for (const QString &l : lines)
            log.append({l, colour});
    }
};
