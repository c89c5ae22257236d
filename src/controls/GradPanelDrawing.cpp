// GradPanel: the painting. Every paint draws the whole panel again: body
// gradient (or picture), header band with caption and icon, border ring.

#include "controls/ControlMath.h"
#include "controls/GradPanel.h"
#include "controls/GradientFill.h"

#include <QFontMetrics>
#include <QPainter>

using ControlMath::roundHalfEven;

namespace {

bool hasSize(const QPixmap &picture)
{
    return !picture.isNull() && picture.width() != 0 && picture.height() != 0;
}

// A colour that cannot be used draws as white.
QColor drawable(const QColor &c)
{
    return c.isValid() ? c : QColor(Qt::white);
}

// captionRect measures and DrawHeader draws with these same flags, so the box fits the text; an
// ampersand underlines the letter after it and takes no width of its own.
const int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic;

}  // namespace

QRegion GradPanel::CurvedRectRegion(int x1, int y1, int x2, int y2, const Curves &radii)
{
    QRegion region(QRect(QPoint(x1, y1), QSize(x2 - x1, y2 - y1)));
    // Takes the part of a corner square that lies outside the ellipse off the region. A radius of
    // 0 or less leaves that corner square.
    auto cut = [&region](int r, const QRect &square, const QRect &ellipseBox) {
        if (r <= 0)
            return;
        region -= QRegion(square) - QRegion(ellipseBox, QRegion::Ellipse);
    };
    int r = radii.TopLeft;
    cut(r, QRect(x1, y1, r, r), QRect(x1, y1, 2 * r, 2 * r));
    r = radii.TopRight;
    // Ellipse boxes at the right and bottom reach one pixel past the edge: with x2 = 100 and r =
    // 10 the square covers columns 90 to 99 and the ellipse box 81 to 100.
    cut(r, QRect(x2 - r, y1, r, r), QRect(x2 + 1 - 2 * r, y1, 2 * r, 2 * r));
    r = radii.BottomLeft;
    cut(r, QRect(x1, y2 - r, r, r), QRect(x1, y2 + 1 - 2 * r, 2 * r, 2 * r));
    r = radii.BottomRight;
    cut(r, QRect(x2 - r, y2 - r, r, r), QRect(x2 + 1 - 2 * r, y2 + 1 - 2 * r, 2 * r, 2 * r));
    return region;
}

void GradPanel::applyShape()
{
    // Only a changed shape is handed over, so that setting it never asks for
    // yet another paint.
    const QRegion shape = CurvedRectRegion(0, 0, width(), height(), m_curves);
    if (shape != m_shape) {
        m_shape = shape;
        setMask(shape);
    }
}

void GradPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Redraw(p);
}

void GradPanel::Redraw(QPainter &p)
{
    if (m_transparent) {
        // The container shows through: only the ring and the caption go on top.
        DrawBorderRegion(p);
        if (m_headerVisible)
            DrawHeader(p);
        return;
    }
    // Fills what DrawBody may leave bare: a folded panel, the area beside a small picture, or a
    // body too low for a gradient.
    p.fillRect(rect(), m_backColor);
    if (m_expanded)
        DrawBody(p);
    if (m_headerVisible)
        DrawHeader(p);
    // The ring goes on last here, since the body and the header band are as wide as the panel and
    // would cover its sides.
    DrawBorderRegion(p);
}

void GradPanel::DrawBody(QPainter &p)
{
    if (hasSize(m_picture)) {
        p.drawPixmap(0, 0, m_picture);
        return;
    }
    const int top = m_headerVisible ? m_headerHeight : 0;
    // Height 100 with a header of 25 and a border of 1 gives 74 rows, 25 to 98. At 0 or less
    // FillGradient returns a null image and nothing is drawn.
    const int h = m_headerVisible ? height() - m_headerHeight - m_borderWidth : height();
    const QImage body = FillGradient(width(), h, m_colors.BackColor1, m_colors.BackColor2,
                                     m_back.angle, m_back.middleOut);
    if (!body.isNull())
        p.drawImage(0, top, body);
}

QRect GradPanel::captionRect() const
{
    const QFontMetrics fm(m_captionFont);
    const QSize text = fm.size(kTextFlags, m_caption);
    const int a = fm.horizontalAdvance(QLatin1Char('A'));
    int left;
    // 2 centres, 0 goes left and other values go right. The margin is one capital A wide; at the
    // left an icon pushes the caption in by a further header height.
    switch (m_captionAlignment) {
    case 2:
        left = roundHalfEven((width() - text.width()) / 2.0);
        break;
    case 0:
        left = hasSize(m_icon) ? m_headerHeight + a : a;
        break;
    default:
        left = width() - text.width() - a;
        break;
    }
    const int top = roundHalfEven((m_headerHeight - text.height()) / 2.0);
    return QRect(QPoint(left, top), text);
}

int GradPanel::IconLeft() const
{
    if (m_iconAlignment == 0)
        return 2 * m_borderWidth + 3;
    // A scaled icon is as wide as the band is high, whatever its own width.
    const int iconWidth = m_iconSize != 0 ? m_headerHeight : m_icon.deviceIndependentSize().toSize().width();
    // Width 200, border 1 and a scaled icon in a band of 25 give 200 - 25 - 3 - 1 = 171.
    return width() - iconWidth - 3 - m_borderWidth;
}

void GradPanel::DrawHeader(QPainter &p)
{
    if (!m_transparent) {
        const QImage band = FillGradient(width(), m_headerHeight, m_colors.HeaderColor1,
                                         m_colors.HeaderColor2, m_header.angle, m_header.middleOut);
        if (!band.isNull())
            p.drawImage(0, 0, band);
    }
    p.setFont(m_captionFont);
    p.setPen(drawable(m_colors.CaptionColor));
    p.drawText(captionRect(), kTextFlags, m_caption);

    if (hasSize(m_icon)) {
        const int x = IconLeft();
        if (m_iconSize != 0)
            p.drawPixmap(QRect(x, 2, m_headerHeight - 2, m_headerHeight - 3), m_icon);
        else
            p.drawPixmap(x, 2, m_icon);
    }
}

void GradPanel::DrawBorderRegion(QPainter &p)
{
    const int W = width(), H = height(), b = m_borderWidth;
    // A border width of 0 makes both regions equal and the ring empty.
    const QRegion ring = CurvedRectRegion(0, 0, W, H, m_curves)
        - CurvedRectRegion(b, b, W - b, H - b, m_curves);
    if (ring.isEmpty())
        return;
    // Restoring drops the clip, which would otherwise hide the caption that Redraw draws after the
    // ring on a transparent panel.
    p.save();
    p.setClipRegion(ring);
    p.fillRect(rect(), drawable(m_colors.Bordercolor));
    p.restore();
}
