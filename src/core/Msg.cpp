#include "core/Msg.h"

#include <QApplication>
#include <QMessageBox>

namespace Msg {

namespace {
struct Script {
    bool on = false;
    std::function<int(const Shown &)> answer;
    QList<Shown> history;
};
Script &script()
{
    static Script s;
    return s;
}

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
        s.history << shown;
        return s.answer ? s.answer(shown) : firstAnswer(buttons);
    }
    QMessageBox box(parent);
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationName() : title);
    box.setText(text);
    switch (icon) {
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton b; int answer; };
    QList<B> list;
    switch (buttons) {
    case Ok: list = {{QMessageBox::Ok, AnsOk}}; break;
    case OkCancel: list = {{QMessageBox::Ok, AnsOk}, {QMessageBox::Cancel, AnsCancel}}; break;
    case YesNo: list = {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}}; break;
    case YesNoCancel:
        list = {{QMessageBox::Yes, AnsYes}, {QMessageBox::No, AnsNo}, {QMessageBox::Cancel, AnsCancel}};
        break;
    case RetryCancel: list = {{QMessageBox::Retry, AnsRetry}, {QMessageBox::Cancel, AnsCancel}}; break;
    }
    QMessageBox::StandardButtons all;
    for (const B &b : list)
        all |= b.b;
    box.setStandardButtons(all);
    box.setDefaultButton(list.first().b);
    const int clicked = box.exec();
    for (const B &b : list)
        if (clicked == b.b)
            return b.answer;
    return list.size() > 1 ? list.last().answer : AnsOk;
}

void setScript(std::function<int(const Shown &)> answer)
{
    script().on = true;
    script().answer = std::move(answer);
}

void clearScript()
{
    script() = Script();
}

bool scripted() { return script().on; }

QList<Shown> &history() { return script().history; }

}  // namespace Msg
