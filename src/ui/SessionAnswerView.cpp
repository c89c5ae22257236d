#include "ui/SessionAnswerView.h"

#include "core/ActivityLog.h"
#include "core/Msg.h"

#include <QTimer>
#include <QWidget>

namespace SessionAnswerView {

namespace {
// The message shown last, until the event loop next turns: one key whose
// steps (F1's cancel and rent-out, a mode's cart and its lists) fail for one
// reason, as in a database outage, shows it once.
QString &shownThisTurn()
{
    static QString text;
    return text;
}

// What a message says after its first line (the failure's reason); empty
// when it has one line: such a message is about this one step (a book not
// lent out) and is shown again for the next one.
QStringView reasonOf(const QString &text)
{
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    return end < 0 || end + 1 >= text.size() ? QStringView() : QStringView(text).mid(end + 1);
}
}  // namespace

void showMessages(const SessionAnswer &a, QWidget *parent)
{
    for (const SessionAnswer::Message &m : a.messages) {
        if (!reasonOf(m.text).isEmpty() && reasonOf(m.text) == reasonOf(shownThisTurn()))
            continue;
        Msg::show(m.text, Msg::Icon(m.icon), m.title, Msg::Ok, parent);
        // Posted once the box is closed: it runs when the key's work is done.
        shownThisTurn() = m.text;
        QTimer::singleShot(0, [text = m.text] {
            if (shownThisTurn() == text)
                shownThisTurn().clear();
        });
    }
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
