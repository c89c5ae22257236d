#include "controls/FrameCanvas.h"

#include "controls/ControlMath.h"

#include <QFontMetricsF>
#include <QPainterPath>

using ControlMath::roundHalfEven;

namespace FrameColour {

QColor plain(quint32 colour)
{
    return QColor(int(colour & 0xFF), int((colour >> 8) & 0xFF), int((colour >> 16) & 0xFF));
}

quint32 BlendColors(quint32 a, quint32 b)
{
    auto mid = [](quint32 x, quint32 y, int shift) {
        return quint32(roundHalfEven((double((x >> shift) & 0xFF) + double((y >> shift) & 0xFF)) / 2)) << shift;
    };
    return mid(a, b, 0) | mid(a, b, 8) | mid(a, b, 16);
}

}  // namespace FrameColour

using FrameColour::plain;

FrameCanvas::FrameCanvas(QImage &image) : m_image(image), m_p(&image)
{
    m_p.setRenderHint(QPainter::Antialiasing, false);
}

void FrameCanvas::dot(int x, int y, quint32 colour)
{
    m_p.fillRect(QRect(x, y, 1, 1), plain(colour));
}

void FrameCanvas::DrawLine(int x1, int y1, int x2, int y2, quint32 colour)
{
    const QColor c = plain(colour);
    if (y1 == y2) {
        if (x2 > x1)
            m_p.fillRect(QRect(x1, y1, x2 - x1, 1), c);
        else if (x2 < x1)
            m_p.fillRect(QRect(x2 + 1, y1, x1 - x2, 1), c);
        return;
    }
    if (x1 == x2) {
        if (y2 > y1)
            m_p.fillRect(QRect(x1, y1, 1, y2 - y1), c);
        else
            m_p.fillRect(QRect(x1, y2 + 1, 1, y1 - y2), c);
        return;
    }
    // A slanted line: every pixel but the last one of the walk.
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    while (x != x2 || y != y2) {
        m_p.fillRect(QRect(x, y, 1, 1), c);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void FrameCanvas::DrawOutline(int x, int y, int w, int h, quint32 colour)
{
    const QColor c = plain(colour);
    const int l = std::min(x, x + w), r = std::max(x, x + w), t = std::min(y, y + h), b = std::max(y, y + h);
    m_p.fillRect(QRect(l, t, r - l + 1, 1), c);
    m_p.fillRect(QRect(l, b, r - l + 1, 1), c);
    m_p.fillRect(QRect(l, t, 1, b - t + 1), c);
    m_p.fillRect(QRect(r, t, 1, b - t + 1), c);
}

void FrameCanvas::DrawBox(bool rounded, int radius, quint32 fill, quint32 line, BoxRect box, bool outlineOnly)
{
    const int w = box.right - box.left, h = box.bottom - box.top;
    if (w < 2 || h < 2)
        return;
    if (!rounded || radius <= 0) {
        if (!outlineOnly)
            m_p.fillRect(QRect(box.left, box.top, w, h), plain(fill));
        DrawOutline(box.left, box.top, w - 1, h - 1, line);
        return;
    }
    // The platform's corner ellipse is radius pixels across: a Qt radius of half that.
    m_p.save();
    m_p.setPen(QPen(plain(line), 0));
    m_p.setBrush(outlineOnly ? QBrush(Qt::NoBrush) : QBrush(plain(fill)));
    m_p.drawRoundedRect(QRectF(box.left, box.top, w - 1, h - 1), radius / 2.0, radius / 2.0);
    m_p.restore();
}

void FrameCanvas::DrawGradient(quint32 start, quint32 end, int x, int y, int reach, int count, bool vertical)
{
    if (count <= 1)
        return;
    auto ch = [](quint32 c, int shift) { return float((c >> shift) & 0xFF); };
    const float stepR = (ch(end, 0) - ch(start, 0)) / float(count);
    const float stepG = (ch(end, 8) - ch(start, 8)) / float(count);
    const float stepB = (ch(end, 16) - ch(start, 16)) / float(count);
    for (int i = 1; i < count; ++i) {
        const quint32 c = FrameColour::rgb(roundHalfEven(ch(start, 0) + stepR * float(i)),
                                           roundHalfEven(ch(start, 8) + stepG * float(i)),
                                           roundHalfEven(ch(start, 16) + stepB * float(i)));
        if (vertical)
            DrawLine(x, y + i, reach, y + i, c);
        else
            DrawLine(x + i, y, x + i, reach, c);
    }
}

void FrameCanvas::DrawSplitGradient(quint32 A, quint32 B, int x, int y, int w, int h, bool vertical, double ratio)
{
    const double d = ratio > 1 ? ratio : 1.01;
    if (vertical) {
        DrawGradient(A, B, x, y, x + w, roundHalfEven(h / d), true);
        DrawGradient(B, A, x, roundHalfEven(h / d + y - 1), x + w, roundHalfEven((d - 1) * h / d + 1), true);
    } else {
        DrawGradient(A, B, x, y, y + h, roundHalfEven(w / d), false);
        DrawGradient(B, A, roundHalfEven(w / d + x - 1), y, y + h, roundHalfEven((d - 1) * w / d + 1), false);
    }
}

void FrameCanvas::DrawGradientBox(quint32 A, quint32 B, int x, int y, int w, int h, int kind, bool outline,
                                  quint32 outlineColour, double ratio)
{
    switch (kind) {
    case 0: DrawGradient(B, A, x, y, x + w, h, true); break;
    case 1: DrawGradient(B, A, x, y, y + h, w, false); break;
    case 2: DrawSplitGradient(A, B, x, y, w, h, true, ratio); break;
    case 3: DrawSplitGradient(A, B, x, y, w, h, false, ratio); break;
    default: break;
    }
    if (outline)
        DrawOutline(x, y, w, h, outlineColour);
}

void FrameCanvas::DrawCornerDots(quint32 colour)
{
    const int w5 = roundHalfEven(W() - 5), w1 = roundHalfEven(W() - 1);
    const int h5 = roundHalfEven(H() - 5), h1 = roundHalfEven(H() - 1);
    dot(0, 4, colour);
    dot(4, 0, colour);
    dot(w5, 0, colour);
    dot(w1, 4, colour);
    dot(0, h5, colour);
    dot(4, h1, colour);
    dot(w5, h1, colour);
    dot(w1, h5, colour);
}

void FrameCanvas::fillRegion(const QRegion &region, quint32 colour)
{
    m_p.save();
    m_p.setClipRegion(region);
    m_p.fillRect(region.boundingRect(), plain(colour));
    m_p.restore();
}

QString FitCaption(const QString &text, double width, const QFont &font)
{
    const QFontMetricsF fm(font);
    if (fm.horizontalAdvance(text) <= width)
        return text;
    const QString dots = QStringLiteral("...");
    qsizetype n = text.size();
    QString head = text;
    while (fm.horizontalAdvance(head + dots) > width && n != 0) {
        --n;
        head = text.left(n);
    }
    return n > 0 ? head + dots : QString();
}

QRegion roundRectRegion(BoxRect box, int ellipse)
{
    const QRect r(box.left, box.top, box.right - box.left, box.bottom - box.top);
    if (r.isEmpty())
        return {};
    if (ellipse <= 1)
        return QRegion(r);
    QPainterPath path;
    path.addRoundedRect(QRectF(r), ellipse / 2.0, ellipse / 2.0);
    return QRegion(path.toFillPolygon().toPolygon());
}
