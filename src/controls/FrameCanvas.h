#pragma once
// The group frame's drawing surface and the routines its styles are drawn
// with. Colours are plain 0x00BBGGRR values; -1 (a colour that could not be
// translated) draws as white. Box rectangles are (left, top, right, bottom)
// with the right and bottom edges outside the box; spans are (x, y, width,
// height) whose outline covers x to x + width and y to y + height.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QtGlobal>

struct BoxRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const BoxRect &) const = default;
};

namespace FrameColour {
QColor plain(quint32 colour);
// Channel by channel (a + b) / 2, halves to even.
quint32 BlendColors(quint32 a, quint32 b);
inline quint32 rgb(int red, int green, int blue) { return quint32(red) | quint32(green) << 8 | quint32(blue) << 16; }
}  // namespace FrameColour

class FrameCanvas {
public:
    // Paints on image, which stays the caller's.
    explicit FrameCanvas(QImage &image);

    double W() const { return m_image.width(); }
    double H() const { return m_image.height(); }
    QPainter &painter() { return m_p; }

    // The end point is not drawn.
    void DrawLine(int x1, int y1, int x2, int y2, quint32 colour);
    void DrawOutline(int x, int y, int w, int h, quint32 colour);
    // A rectangle (rounded with corner ellipses radius by radius) whose outline
    // covers left to right - 1 and top to bottom - 1, filled unless outlineOnly.
    void DrawBox(bool rounded, int radius, quint32 fill, quint32 line, BoxRect box, bool outlineOnly);
    // Rows (vertical) or columns y + 1 .. y + count - 1 from start toward end;
    // each runs from x (or y) up to but not including reach.
    void DrawGradient(quint32 start, quint32 end, int x, int y, int reach, int count, bool vertical);
    // kind 0 vertical (B at the top), 1 horizontal (B at the left), 2 and 3
    // split (A to B and back), others none; then the outline when asked.
    void DrawGradientBox(quint32 A, quint32 B, int x, int y, int w, int h, int kind, bool outline,
                         quint32 outlineColour, double ratio);
    void DrawSplitGradient(quint32 A, quint32 B, int x, int y, int w, int h, bool vertical, double ratio);
    void DrawCornerDots(quint32 colour);
    void fillRegion(const QRegion &region, quint32 colour);
    void dot(int x, int y, quint32 colour);

private:
    QImage &m_image;
    QPainter m_p;
};

// The caption cut to fit width: unchanged when it fits, else the longest head
// that fits with "..." after it, or empty when not even "..." fits.
QString FitCaption(const QString &text, double width, const QFont &font);

// A rounded-rectangle region as the platform makes one: (left, top) to
// (right, bottom), right and bottom outside, corner ellipses e by e (square at 0).
QRegion roundRectRegion(BoxRect box, int ellipse);
