#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QList>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <array>

namespace WindowPlacement {

namespace {
const char *const kOwnPlace = "tamrelOwnPlace";
const char *const kShift = "tamrelShift";

QPointer<QWidget> &mainWindowRef()
{
    static QPointer<QWidget> w;
    return w;
}
QPointer<QWidget> &menuRef()
{
    static QPointer<QWidget> w;
    return w;
}

// The least side border of a window manager's frame (openbox draws 1 px).
constexpr int kLeastBorder = 2;

// The window system's frame around the window. Before the window is first
// mapped some window systems do not know it yet: the main window's frame (the
// same decoration) stands in.
QMargins frameMargins(const QWidget *w)
{
    auto of = [](const QWidget *x) {
        const QRect f = x->frameGeometry(), g = x->geometry();
        return QMargins(g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom());
    };
    const QMargins own = of(w);
    if (!own.isNull() || w->windowFlags().testFlag(Qt::FramelessWindowHint))
        return own;
    if (const QWidget *main = mainWindowRef().data(); main && main != w && main->isVisible()) {
        // A maximised main window shows no side or bottom border, which the
        // window's own frame has: a window as wide as the screen came out 2 px
        // wider than it.
        const QMargins m = of(main);
        return main->isMaximized() ? QMargins(std::max(m.left(), kLeastBorder), m.top(),
                                              std::max(m.right(), kLeastBorder), std::max(m.bottom(), kLeastBorder))
                                   : m;
    }
    return own;
}

int &reservedAboveMenu()
{
    static int pixels = 0;
    return pixels;
}

QList<QPointer<QWidget>> &fillers()
{
    static QList<QPointer<QWidget>> list;
    return list;
}

// Fills the free area again with every window that keeps filling it.
void refill()
{
    for (const QPointer<QWidget> &w : std::as_const(fillers()))
        if (w && w->isVisible())
            fill(w);
}

class FillOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && !event->spontaneous())
            fill(static_cast<QWidget *>(watched));
        return false;
    }
};

// The menu strip's moves: the windows filling the area above it follow.
class FollowMenu : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: refill(); break;
        default: break;
        }
        return false;
    }
};

// Moves the window down or right so that its frame's top-left corner lies in
// the free area (its size stays).
void keepTitleBarOnScreen(QWidget *w)
{
    const QRect area = freeArea(w->screen() ? w->screen() : QGuiApplication::primaryScreen());
    const QRect frame = w->frameGeometry();
    if (area.isEmpty() || (frame.top() >= area.top() && frame.left() >= area.left()))
        return;
    w->move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

// The window a window opened now stays above: the open window filling the
// free area (the counter), whose place it opens in, else the main window.
QWidget *ownerFor(const QWidget *w)
{
    for (const QPointer<QWidget> &filler : std::as_const(fillers()))
        if (filler && filler != w && filler->isVisible())
            return filler;
    QWidget *main = mainWindowRef().data();
    return main != w ? main : nullptr;
}

class PlaceOnShow : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A show the program asked for; not the window system's return from
        // minimised, which keeps the place the operator left.
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !w->property(kOwnPlace).toBool()) {
                keepAboveItsOwner(w);
                place(w);
                // The window manager's frame arrives after the window is
                // mapped, without a move of the window: looked at again then.
                for (int ms : {150, 600})
                    QTimer::singleShot(ms, w, [w] { keepTitleBarOnScreen(w); });
            }
        }
        // A window placed by its client area had its title bar above the
        // screen, where it could not be taken to move the window.
        if (event->type() == QEvent::Move && event->spontaneous()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && !w->property(kOwnPlace).toBool())
                keepTitleBarOnScreen(w);
        }
        return false;
    }
};
}  // namespace

QRect centred(const QSize &frame, const QRect &area, const QPoint &shift)
{
    const QSize size = frame.boundedTo(area.size());
    const QPoint centre(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    const QPoint at = centre + shift;
    return QRect(QPoint(std::clamp(at.x(), area.left(), area.right() + 1 - size.width()),
                        std::clamp(at.y(), area.top(), area.bottom() + 1 - size.height())),
                 size);
}

QRect freeArea(const QScreen *screen)
{
    if (!screen)
        return QRect(0, 0, 1024, 768);
    const QRect area = screen->availableGeometry();
    const QWidget *menu = menuRef().data();
    if (!menu || !menu->isVisible() || !menu->frameGeometry().intersects(area))
        return area;
    QRect m = menu->frameGeometry() & area;
    m.setTop(std::max(area.top(), m.top() - reservedAboveMenu()));
    const std::array<QRect, 4> parts{
        QRect(QPoint(area.left(), area.top()), QPoint(area.right(), m.top() - 1)),      // above
        QRect(QPoint(area.left(), m.bottom() + 1), QPoint(area.right(), area.bottom())),  // below
        QRect(QPoint(area.left(), area.top()), QPoint(m.left() - 1, area.bottom())),     // left
        QRect(QPoint(m.right() + 1, area.top()), QPoint(area.right(), area.bottom())),   // right
    };
    QRect best;
    for (const QRect &r : parts)
        if (r.isValid() && qint64(r.width()) * r.height() > qint64(best.width()) * best.height())
            best = r;
    return best.isValid() ? best : area;
}

void place(QWidget *w, const QRect &area)
{
    if (!w || !w->isWindow() || area.isEmpty())
        return;
    const QMargins m = frameMargins(w);
    const QSize room = area.size().shrunkBy(m);
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room).expandedTo(w->minimumSize()));
    QRect frame = centred(w->size().grownBy(m), area, w->property(kShift).toPoint());
    // Larger than the area even at its minimum: the title bar stays on screen.
    frame.moveTopLeft(QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    w->move(frame.topLeft());
}

void place(QWidget *w)
{
    if (!w)
        return;
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    place(w, freeArea(screen));
}

void keepAboveItsOwner(QWidget *w)
{
    if (!w || !w->isWindow())
        return;
    QWidget *owner = ownerFor(w);
    if (!owner)
        return;
    // The window system keeps a transient window above the one it is
    // transient for, whatever is clicked (a click on the main window's
    // background, on the disabled counter); the ownership of the widgets stays.
    owner->winId();
    w->winId();
    if (QWindow *handle = w->windowHandle())
        handle->setTransientParent(owner->windowHandle());
}

void adopt(QWidget *w)
{
    if (!w || !w->isWindow())
        return;
    static PlaceOnShow *filter = new PlaceOnShow(qApp);
    w->installEventFilter(filter);
    QWidget *main = mainWindowRef().data();
    if (main && main != w && !w->parentWidget()) {
        // A window with a parent window stays above it and goes with it when
        // it is minimised; its own hints are kept. It is a dialog to the
        // window system: only a dialog's WM_TRANSIENT_FOR is set on X11, and
        // without it a click on the main window's background raised that
        // over every other window (the login waited behind it).
        const Qt::WindowFlags flags = w->windowFlags();
        const Qt::WindowType type = (flags & Qt::WindowType_Mask) == Qt::Tool ? Qt::Tool : Qt::Dialog;
        w->setParent(main, (flags & ~Qt::WindowType_Mask) | type);
    }
}

void keepShift(QWidget *w, const QPoint &shift)
{
    if (w)
        w->setProperty(kShift, shift);
}

void keepOwnPlace(QWidget *w)
{
    if (w)
        w->setProperty(kOwnPlace, true);
}

void fill(QWidget *w)
{
    if (!w || !w->isWindow())
        return;
    const QRect area = freeArea(w->screen() ? w->screen() : QGuiApplication::primaryScreen());
    const QMargins m = frameMargins(w);
    const QRect room = area.marginsRemoved(m);
    w->setGeometry(QRect(room.topLeft(), room.size().expandedTo(w->minimumSizeHint()).boundedTo(room.size())));
}

void reserveAboveMenu(int pixels)
{
    if (reservedAboveMenu() == pixels)
        return;
    reservedAboveMenu() = pixels;
    refill();
}

void keepFilling(QWidget *w)
{
    if (!w)
        return;
    keepOwnPlace(w);
    static FillOnShow *filter = new FillOnShow(qApp);
    w->installEventFilter(filter);
    fillers().removeAll(nullptr);
    if (!fillers().contains(w))
        fillers().append(w);
}

void setMainWindow(QWidget *w)
{
    mainWindowRef() = w;
    keepOwnPlace(w);
}

QWidget *menu()
{
    return menuRef().data();
}

void setMenu(QWidget *w)
{
    menuRef() = w;
    keepOwnPlace(w);
    if (w) {
        static FollowMenu *filter = new FollowMenu(qApp);
        w->installEventFilter(filter);
    }
}

}  // namespace WindowPlacement
