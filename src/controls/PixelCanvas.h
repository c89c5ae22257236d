#pragma once
// Pixel-exact drawing on a control's back buffer: dots, row lines and lines
// with both end points painted, clipped to the image.

#include <QColor>
#include <QImage>
#include <cstdlib>

namespace PixelCanvas {

inline void dot(QImage &img, int x, int y, const QColor &c)
{
    if (x >= 0 && y >= 0 && x < img.width() && y < img.height())
        img.setPixel(x, y, c.rgb());
}

inline void rowLine(QImage &img, int y, int x0, int x1, const QColor &c)
{
    if (y < 0 || y >= img.height())
        return;
    if (x0 > x1)
        std::swap(x0, x1);
    x0 = std::max(x0, 0);
    x1 = std::min(x1, img.width() - 1);
    const QRgb rgb = c.rgb();
    for (int x = x0; x <= x1; ++x)
        img.setPixel(x, y, rgb);
}

inline void line(QImage &img, int x0, int y0, int x1, int y1, const QColor &c)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        dot(img, x0, y0, c);
        if (x0 == x1 && y0 == y1)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

}  // namespace PixelCanvas
