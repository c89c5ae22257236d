/*
 * Scales a window's hand-placed controls along with the window. The constructor records each
 * control's geometry and font size beside the window's size at that moment, and a later resize
 * event runs apply(), which works from those recorded values and not from the current ones, so
 * rounding does not build up over repeated resizes. The window therefore needs its design size and
 * its controls before the resizer is made.
 */
#include "ui/ProportionalResizer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <cmath>

ScreenScale screenScale(const QWidget *w)
{
    QScreen *screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QSize px = screen->size();
    // 1920 x 1080 gives 1.875 and 1.40625, returned as 1.88 and 1.41.
    auto twoPlaces = [](double v) { return std::round(v * 100.0) / 100.0; };
    return {twoPlaces(px.width() / 1024.0), twoPlaces(px.height() / 768.0)};
}

ProportionalResizer::ProportionalResizer(QWidget *window) : QObject(window), m_window(window), m_design(window->size())
{
    // Controls a layout places are left to it; only hand-placed ones scale.
    const QList<QWidget *> all = window->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w->isWindow() || (w->parentWidget() && w->parentWidget()->layout()))
            continue;
        Placed p;
        p.widget = w;
        p.geometry = w->geometry();
        // A font set in pixels reports a point size of -1; one of the two sizes is recorded, and
        // apply() scales in that unit.
        if (w->font().pointSizeF() > 0)
            p.pointSize = w->font().pointSizeF();
        else
            p.pixelSize = w->font().pixelSize();
        m_placed << p;
    }
    window->installEventFilter(this);
}

void ProportionalResizer::apply()
{
    // An empty design size would mean dividing by zero below.
    if (m_design.isEmpty())
        return;
    const double sx = double(m_window->width()) / m_design.width();
    const double sy = double(m_window->height()) / m_design.height();
    const double sf = qMin(sx, sy);
    for (const Placed &p : std::as_const(m_placed)) {
        if (!p.widget)
            continue;
        const QRect g = p.geometry;
        const int left = qRound(g.x() * sx);
        const int top = qRound(g.y() * sy);
        // The far edge is scaled and the near one subtracted, so neighbours still touch: at 1.5, x
        // 1 with width 1 runs from 2 to 3, where the control at x 2 begins.
        p.widget->setGeometry(left, top, qRound((g.x() + g.width()) * sx) - left,
                              qRound((g.y() + g.height()) * sy) - top);
        QFont f = p.widget->font();
        if (p.pointSize > 0)
            f.setPointSizeF(qMax(1.0, p.pointSize * sf));
        else if (p.pixelSize > 0)
            f.setPixelSize(qMax(1, qRound(p.pixelSize * sf)));
        p.widget->setFont(f);
    }
}

bool ProportionalResizer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        apply();
    // The event is only watched; false lets the window handle its resize too.
    return false;
}
