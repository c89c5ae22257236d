// The UI's side of the engine's seams: message and input boxes, the desktop's
// programs and file dialogs. Installed when the UI library loads, so a program
// or test that links the UI gets real boxes unless a test scripts them.

#include "core/InputBox.h"
#include "core/Msg.h"
#include "io/Shell.h"

#include "ui/Translations.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include <algorithm>

namespace {

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

// A message's lines broken to fit the box: a line wider than `width` (a long
// code, path or reason without spaces) is cut into pieces that fit, so the
// box never grows past the screen and no word of it is lost.
QString wrapped(const QString &text, const QFontMetrics &fm, int width)
{
    QStringList out;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QString rest = line;
        while (fm.horizontalAdvance(rest) > width) {
            // The longest head that fits, ended at a space where there is one.
            int n = 1;
            while (n < rest.size() && fm.horizontalAdvance(rest.left(n + 1)) <= width)
                ++n;
            const int space = rest.lastIndexOf(QLatin1Char(' '), n - 1);
            if (space > n / 2)
                n = space + 1;
            out << rest.left(n).trimmed();
            rest = rest.mid(n);
        }
        out << rest;
    }
    return out.join(QLatin1Char('\n'));
}

int showMessageBox(const Msg::Shown &shown, QWidget *parent)
{
    using namespace Msg;
    QMessageBox box(parent);
    box.setWindowTitle(titleOr(shown.title));
    // At most two thirds of the screen wide, and never wider than 640 px.
    const QScreen *screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    const int width = std::min(640, screen ? screen->availableGeometry().width() * 2 / 3 : 640);
    box.setText(wrapped(shown.text, box.fontMetrics(), width));
    switch (shown.icon) {
    case Information: box.setIcon(QMessageBox::Information); break;
    case Warning: box.setIcon(QMessageBox::Warning); break;
    case Critical: box.setIcon(QMessageBox::Critical); break;
    case Question: box.setIcon(QMessageBox::Question); break;
    default: break;
    }
    struct B { QMessageBox::StandardButton b; int answer; };
    QList<B> list;
    switch (shown.buttons) {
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

std::optional<QString> showInputBox(const InputBox::Asked &asked, QWidget *parent)
{
    bool ok = false;
    const QString text = QInputDialog::getText(parent, titleOr(asked.title), asked.prompt,
                                               asked.secret ? QLineEdit::Password : QLineEdit::Normal,
                                               asked.defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

const bool installed = [] {
    Msg::setPresenter(showMessageBox);
    InputBox::setPresenter(showInputBox);
    Shell::setDesktop({[](const QString &url) { return QDesktopServices::openUrl(QUrl(url)); },
                       [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
                           return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr,
                                                               Translations::fileDialogOptions());
                       },
                       [](QWidget *parent, const QString &caption, const QString &dir, const QString &filter) {
                           return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr,
                                                               Translations::fileDialogOptions());
                       }});
    return true;
}();

}  // namespace
