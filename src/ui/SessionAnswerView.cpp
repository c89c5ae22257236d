#include "ui/SessionAnswerView.h"

#include "core/ActivityLog.h"
#include "core/Msg.h"

#include <QWidget>

namespace SessionAnswerView {

void showMessages(const SessionAnswer &a, QWidget *parent)
{
    for (const SessionAnswer::Message &m : a.messages)
        Msg::show(m.text, Msg::Icon(m.icon), m.title, Msg::Ok, parent);
}

void writeLog(const SessionAnswer &a)
{
    for (const SessionAnswer::LogLine &l : a.log)
        ActivityLog::write(l.text, l.colour);
}

void show(const SessionAnswer &a, QWidget *parent)
{
    showMessages(a, parent);
    writeLog(a);
}

int ask(const SessionAnswer &a, QWidget *parent)
{
    return Msg::show(a.question.text, Msg::Icon(a.question.icon), a.question.title, Msg::Buttons(a.buttons), parent);
}

void moveFocus(const SessionAnswer &a, const Boxes &boxes)
{
    QWidget *box = nullptr;
    switch (a.focus) {
    case SessionAnswer::Focus::ScanBox: box = boxes.scanBox; break;
    case SessionAnswer::Focus::DepositBox: box = boxes.depositBox; break;
    case SessionAnswer::Focus::CardBox: box = boxes.cardBox; break;
    case SessionAnswer::Focus::None: break;
    }
    if (box)
        box->setFocus();
}

}  // namespace SessionAnswerView
