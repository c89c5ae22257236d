/*
 * Converts between twips and pixels, centres windows and hands control between an opener and its
 * child. ShowChildForm by name gets the child from WindowRegistry and goes on to the pointer
 * overload; CloseChildForm reverses the disabling.
 */
#include "data/publicMod.h"

#include "data/Messages.h"
#include "data/WindowRegistry.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
double logicalDpi(const QWidget *w)
{
    // Without a widget or a screen of its own the primary screen counts; with no screen at all, 96
    // dpi.
    QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}
}  // namespace

int twipsToPixels(qint64 twips, const QWidget *w)
{
    // Rounded to whole pixels, so a round trip can drift: at 96 dpi 100 twips give 7 pixels, which
    // give back 105 twips.
    return int(qRound64(double(twips) * logicalDpi(w) / 1440.0));
}

qint64 pixelsToTwips(int pixels, const QWidget *w)
{
    return qRound64(double(pixels) * 1440.0 / logicalDpi(w));
}

namespace publicMod {

void CenterForm(QWidget *w, qint64 dx, qint64 dy)
{
    if (!w)
        return;
    QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = w->frameGeometry().size();
    // area.x() keeps the window on its own screen: an 800 wide frame on a 1920 wide screen
    // starting at 1920 lands at 2480.
    const int left = area.x() + (area.width() - size.width()) / 2 + twipsToPixels(dx, w);
    const int top = area.y() + (area.height() - size.height()) / 2 + twipsToPixels(dy, w);
    w->move(left, top);
}

namespace {
const QString kCounter = QStringLiteral("Frm_user_bk");

void setCounterEnabled(bool on)
{
    if (QWidget *counter = WindowRegistry::find(kCounter))
        counter->setEnabled(on);
}
}  // namespace

void ShowChildForm(QWidget *opener, QWidget *child)
{
    setCounterEnabled(false);
    if (opener)
        opener->setEnabled(false);
    if (child) {
        child->show();
        child->raise();
        child->activateWindow();
    }
}

void CloseChildForm(QWidget *opener, QWidget *child)
{
    if (opener)
        opener->setEnabled(true);
    WindowRegistry::unload(child);
    setCounterEnabled(true);
}

QWidget *ShowChildForm(QWidget *opener, const QString &childName)
{
    // Checked before anything is disabled, so an unknown name leaves the opener and the counter as
    // they were.
    if (!WindowRegistry::has(childName)) {
        Msg::show(childName + QStringLiteral(": 此功能尚未提供 (not available yet)"), Msg::Information,
                  QStringLiteral("訊息"));
        return nullptr;
    }
    QWidget *child = WindowRegistry::window(childName);
    ShowChildForm(opener, child);
    return child;
}

}  // namespace publicMod
