/*
 * Gives the windows their shared behaviour: length conversion, the hand-over between an opener and
 * its child, the notice for an absent feature, and the keyboard set-up of code boxes. The
 * hand-over keeps no state of its own; it works through the enabled flags of the opener and the
 * counter, so each ShowChildForm that shows a child needs a CloseChildForm to release them.
 * Windows are looked up and unloaded through WindowRegistry. The code boxes rely on an event
 * filter that each box owns.
 */
#include "ui/publicMod.h"

#include "core/Msg.h"
#include "core/ScreenTurn.h"
#include "ui/WindowPlacement.h"
#include "ui/WindowRegistry.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {
double logicalDpi(const QWidget *w)
{
    QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no screen at all the fallback also keeps the divisor in pixelsToTwips above zero.
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
}  // namespace

int twipsToPixels(qint64 twips, const QWidget *w)
{
    // At 96 dpi a pixel is 15 twips: 100 twips give 6.67, rounded to 7 pixels, and 7 pixels
    // convert back to 105, so a round trip need not return the same length.
    return int(qRound64(double(twips) * logicalDpi(w) / 1440.0));
}

qint64 pixelsToTwips(int pixels, const QWidget *w)
{
    return qRound64(double(pixels) * 1440.0 / logicalDpi(w));
}

namespace publicMod {

void CenterForm(QWidget *w, qint64, qint64)
{
    // The shifts of the first layout lifted windows above the menu strip; the
    // free area now leaves the strip out, so the window is simply centred in it.
    WindowPlacement::place(w);
}

namespace {
const QString kCounter = QStringLiteral("Frm_user_bk");

void setCounterEnabled(bool on)
{
    // find() never creates a window, so a counter that is not open stays closed.
    if (QWidget *counter = WindowRegistry::find(kCounter))
        counter->setEnabled(on);
}
}  // namespace

void ShowChildForm(QWidget *opener, QWidget *child)
{
    // No child (a window refused to the staff member): nothing is handed over.
    if (!child)
        return;
    setCounterEnabled(false);
    if (opener)
        opener->setEnabled(false);
    child->show();
    child->raise();
    child->activateWindow();
}

void CloseChildForm(QWidget *opener, QWidget *child)
{
    // The opener is enabled before the child goes, since a disabled window cannot take the focus
    // back.
    if (opener)
        opener->setEnabled(true);
    WindowRegistry::unload(child);
    setCounterEnabled(true);
}

void CloseChildFormLater(const QString &openerName, QWidget *child)
{
    if (!child)
        return;
    // The opener is looked up when the call runs, not now; if it has closed by then, find() gives
    // nullptr and only the child and the counter are dealt with.
    ScreenTurn::soon(child, [openerName, child] {
        CloseChildForm(WindowRegistry::find(openerName), child);
    });
}

QString notAvailableText(const QString &caption)
{
    const QString shown = caption.trimmed();
    return shown.isEmpty() ? QStringLiteral("此功能尚未提供.") : QStringLiteral("〔%1〕此功能尚未提供.").arg(shown);
}

void notAvailable(const QString &caption, QWidget *parent)
{
    Msg::show(notAvailableText(caption), Msg::Information, QStringLiteral("訊息"), Msg::Ok, parent);
}

QWidget *ShowChildForm(QWidget *opener, const QString &childName, const QString &caption)
{
    if (!WindowRegistry::has(childName)) {
        notAvailable(caption);
        return nullptr;
    }
    // A registered window can still come back as nullptr, for instance when the staff right is
    // missing; the opener then stays enabled.
    QWidget *child = WindowRegistry::window(childName);
    ShowChildForm(opener, child);
    return child;
}

QLabel *textLabel(const char *utf8, QWidget *parent)
{
    return new QLabel(QString::fromUtf8(utf8), parent);
}

void setTabOrder(std::initializer_list<QWidget *> boxes)
{
    // Boxes A, B, C give the pairs A-B and B-C; a single box sets nothing.
    const QWidget *previous = nullptr;
    for (QWidget *box : boxes) {
        if (previous)
            QWidget::setTabOrder(const_cast<QWidget *>(previous), box);
        previous = box;
    }
}

// ---- key filters ---------------------------------------------------------

void UpperKeyAscii(int &keyAscii)
{
    if (keyAscii >= 'a' && keyAscii <= 'z')
        keyAscii -= 32;
}

void ImeOff(QWidget *box)
{
    if (!box)
        return;
    // Only ever off: the attribute and the hints say "no composition here", and
    // a composition already running is committed and closed.
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setInputMethodHints(box->inputMethodHints() | Qt::ImhLatinOnly | Qt::ImhNoPredictiveText);
    // The input method serves whichever box has the focus, so it is left alone when that is
    // another one.
    if (box->hasFocus()) {
        QInputMethod *im = QGuiApplication::inputMethod();
        im->commit();
        im->update(Qt::ImEnabled | Qt::ImHints);
        im->hide();
    }
}

namespace {
class CodeBoxFilter : public QObject {
public:
    // The box is the filter's parent, so the filter is destroyed with it.
    CodeBoxFilter(QWidget *box, bool imeOff) : QObject(box), m_imeOff(imeOff) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QWidget *>(watched);
        if (!box)
            return false;
        if (m_imeOff && (event->type() == QEvent::FocusIn || event->type() == QEvent::Show)) {
            ImeOff(box);  // a box may turn it on again when made editable
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->text().size() != 1)
            return false;
        int code = key->text().at(0).unicode();
        const int typed = code;
        UpperKeyAscii(code);
        if (code == typed)
            return false;
        QKeyEvent upper(QEvent::KeyPress, key->key(), key->modifiers(), QString(QChar(code)),
                        key->isAutoRepeat(), ushort(key->count()));
        // The upper-case copy passes through this same filter again: 'a' (97) is sent on as 'A'
        // (65), which UpperKeyAscii leaves unchanged, so the second pass lets it through to the
        // box. Returning true then drops the original key, or both letters would be typed.
        QCoreApplication::sendEvent(box, &upper);
        return true;
    }

private:
    bool m_imeOff = true;
};
}  // namespace

void MakeCodeBox(QWidget *box)
{
    if (!box)
        return;
    box->installEventFilter(new CodeBoxFilter(box, true));
    ImeOff(box);
}

void MakeUpperCaseBox(QWidget *box)
{
    if (box)
        box->installEventFilter(new CodeBoxFilter(box, false));
}

}  // namespace publicMod
