// GlossButton: the rounded Styles 2 to 7 and the window shape they give the
// button. Shapes and the pill face are decided per pixel on the left half and
// mirrored onto the right.

#include "controls/ControlMath.h"
#include "controls/GlossButton.h"
#include "controls/PixelCanvas.h"

#include <QPainter>
#include <cmath>

using namespace PixelCanvas;
using ControlMath::ClampValue;
using ControlMath::roundHalfEven;

namespace {

// Takes the percentage by value, so callers can pass plain expressions, and the write-back of
// BlendColors ends in this copy. Values above 100 are fine and mean c2 itself.
QColor blend(const QColor &c1, const QColor &c2, int percentage)
{
    return GlossButton::BlendColors(c1, c2, percentage);
}

// Highlight band, glow and colour steps of one gloss style.
struct GlossParams {
    int bx1 = 0, by1 = 0, bx2 = 0, by2 = 0, br = 0;  // band: rounded rectangle, corner radius br
    int ga = 0;                                     // band colour step
    int gw = 0, gh = 0;                             // glow half-axes, % of width and height
    int cx = 0, cy = 0;                             // glow centre
    int gs = 0;                                     // glow strength
};

// Turns a style and a face size into geometry. Styles not listed get all zeros, which means an
// empty band and no glow, since DrawGlow stops at a zero half-axis.
GlossParams glossParams(int style, int SW, int SH, int r)
{
    const int halfW = roundHalfEven(SW / 2.0);
    // This right end lies beyond the face, so the band's right-hand corners stay out of sight.
    // DrawGlossFace tests only the left half and mirrors it anyway.
    const int reach = roundHalfEven(SW + 2.0 * r);
    switch (style) {
    case 2:
        return {r / 2, 1, reach, roundHalfEven(1.1 * r), r / 2, 50, 300, 60, halfW, SH, 120};
    case 3:
        // The glow height grows with the face: 24 rows give 100 - 29 = 71 percent, and from 34
        // rows up it is held at 80. At 7 rows or fewer it is zero or negative, and the glow is
        // left out.
        return {r / 3, 0, reach, 12, 10, 70, 200, SH == 0 ? 0 : std::min(100 - 700 / SH, 80),
                halfW, SH, 130};
    case 4:
        return {r / 3 - 1, 0, reach, r, r / 2, 70, 200, 70, halfW, SH, 130};
    case 5:
        // The band starts above and to the left of the face, so its upper corners are cut off and
        // only its lower part shows.
        return {-1 - r / 2, -r, reach, r + 1, r, 40, 60, 60, halfW, SH, 130};
    case 7:
        return {roundHalfEven(r / 2.0), 2, roundHalfEven(double(SW - r)), r + 1,
                roundHalfEven(r / 2.0), 50, 60, 60, halfW, roundHalfEven(SH / 2.0), 100};
    default:
        return {};
    }
}

// Whether pixel (x, y) lies in the rounded rectangle region from (x1, y1) to
// (x2, y2), right and bottom edges excluded, with corner ellipses ew x eh.
bool inRoundRectRegion(int x, int y, int x1, int y1, int x2, int y2, int ew, int eh)
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
    if (x < x1 || x >= x2 || y < y1 || y >= y2)
        return false;
    // Limiting the ellipse to the rectangle keeps opposite corners from overlapping. It also keeps
    // the lower bound of each std::clamp below at or under the upper one, which std::clamp
    // requires.
    const double a = std::min(ew, x2 - x1) / 2.0;
    const double b = std::min(eh, y2 - y1) / 2.0;
    if (a <= 0 || b <= 0)
        return true;
    // Pixels are judged by their centres, against the nearest point of the core between the corner
    // ellipses. For a 20 x 20 rectangle with 10 x 10 ellipses, pixel (0, 0) gives 0.81 + 0.81 and
    // is out, while (1, 1) gives 0.49 + 0.49 and is in.
    const double px = x + 0.5, py = y + 0.5;
    const double cx = std::clamp(px, x1 + a, x2 - a);
    const double cy = std::clamp(py, y1 + b, y2 - b);
    const double dx = (px - cx) / a, dy = (py - cy) / b;
    return dx * dx + dy * dy <= 1.0;
}

}  // namespace

// Most radii follow the height and are capped by a share of the width: a wide button 24 high gets
// 13 for styles 2, 4 and 5, 8 for style 6 and 7 for style 7. Style 3 ignores the size. Code that
// uses the result raises it to at least 1.
int GlossButton::styleCornerRadius(int style, QSize surface)
{
    const int SW = surface.width(), SH = surface.height();
    switch (style) {
    case 2:
    case 4:
    case 5:
        return ClampValue(SH / 2 + 1, 1, SW / 2);
    case 3:
        return 12;
    case 6:
        return ClampValue(SH / 3, 1, SW / 3);
    case 7:
        return ClampValue(SH / 4 + 1, 1, SW / 4);
    default:
        return 0;
    }
}

// p is the distance from the circle's centre column, while q is a row counted so that the centre
// lies at r. The row must be nearer to the centre than half the chord: with r = 5 and p = -3 that
// half is 4, so rows 2 to 8 are in.
bool GlossButton::InCornerCircle(int p, int q, int r)
{
    const int rest = r * r - p * p;
    if (rest < 0)
        return false;
    return std::abs(q - r) < roundHalfEven(std::sqrt(double(rest)));
}

// Settles the middle block first, then the four corner boxes, and last the strips between them.
// All bounds are strict, so offset 0 and offset W or H are outside. The corner calls shift the
// coordinates to suit InCornerCircle: bottom rows are moved so that the centre row H - r becomes
// r.
bool GlossButton::InRoundedRect(int x, int y, int x1, int y1, int W, int H, int r)
{
    const int dx = x - x1;
    const int dy = y - y1;
    if (r < dx && dx + r < W && r < dy && dy + r < H)
        return true;
    if (dx < r && dy <= r)
        return InCornerCircle(dx - r, dy, r);
    if (dx + r > W && dy <= r)
        return InCornerCircle(dx - W + r, dy, r);
    if (dx < r && dy + r >= H)
        return InCornerCircle(dx - r, dy - H + 2 * r, r);
    if (dx + r > W && dy + r >= H)
        return InCornerCircle(dx - W + r, dy - H + 2 * r, r);
    return 0 < dx && dx < W && 0 < dy && dy < H;
}

// Scans row by row and adds each unbroken run of inside pixels as a rectangle one pixel high. With
// W = H = 20 and r = 5 at the origin, row 2 gives one run from column 2 to 18.
QRegion GlossButton::CreateRoundedRegion(int x1, int y1, int W, int H, int r)
{
    r = std::max(r, 1);
    const int L = x1 + W;
    const int T = y1 + H;
    QRegion region;
    for (int y = 0; y < T; ++y) {
        int runStart = -1;
        // x goes one step past the last column, where inside is false by definition, so a run
        // reaching the right edge is still closed and added. Columns right of the middle are
        // looked up at L - x, which makes both sides match.
        for (int x = 0; x <= L; ++x) {
            const bool inside = x < L && InRoundedRect(x <= L / 2 ? x : L - x, y, x1, y1, W, H, r);
            if (inside && runStart < 0)
                runStart = x;
            if (!inside && runStart >= 0) {
                region += QRect(runStart, y, x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

// Has to run before the rounded faces are drawn, and again after a change of size or style: it
// sets the corner radius and the inner region they read.
void GlossButton::BuildRegions()
{
    m_innerRegion = QRegion();
    if (m_style >= 2 && m_style <= 7) {
        const int r = styleCornerRadius(m_style, size());
        const QRegion shape = CreateRoundedRegion(0, 0, width(), height(), r);
        m_cornerRadius = std::max(r, 1);
        // Runs on every paint: only a changed shape is handed over, so that
        // setting it does not ask for yet another paint.
        if (mask() != shape)
            setMask(shape);
        // One pixel smaller all round than the window shape. DrawGlossFace paints what lies
        // outside it as border.
        m_innerRegion = CreateRoundedRegion(1, 1, width() - 2, height() - 2, r);
    } else if (!mask().isEmpty()) {
        clearMask();
    }
}

QColor GlossButton::faceColorFor(ButtonState state) const
{
    switch (state) {
    case StateHover:
        return m_colors.ButtonHover;
    case StateDown:
    case StateChecked:
        return m_colors.ButtonDown;
    default:
        return m_colors.ButtonUp;
    }
}

void GlossButton::DrawRoundedFace(ButtonState state)
{
    DrawGlossFace(width(), height(), faceColorFor(state), m_style);
}

// Fills the face, adds the glow, then lays border and highlight band on top. W and H are full
// sizes here, unlike in DrawPillPixels, which gets the last column and row.
void GlossButton::DrawGlossFace(int W, int H, QColor face, int style)
{
    // The radius divides the band colour step below, so it must not be 0.
    if (m_cornerRadius < 1)
        m_cornerRadius = 1;
    const int r = m_cornerRadius;
    QColor light = m_colors.Bright;
    // A disabled button uses fixed colours whatever its state, and the border is derived from them
    // because it is blended afterwards.
    if (!m_enabled) {
        face = QColor(192, 192, 176);
        light = Qt::white;
    }
    // The sign picks the direction, white for positive and black for negative, and the size is the
    // percentage; 0 gives a border in the face colour.
    const QColor border = blend(face, m_borderBrightness >= 0 ? Qt::white : Qt::black,
                                std::abs(m_borderBrightness));
    const GlossParams gp = glossParams(style, W, H, r);

    m_surface.fill(face);
    DrawGlow(W, H, face, light, style);

    int startX = 0;
    for (int y = 0; y <= H; ++y) {
        int x = startX;
        startX = 0;
        // Walks inwards from the left edge. Border pixels are painted in mirrored pairs, pixels in
        // neither border nor band keep the glow, and the first band pixel paints the whole span
        // across and ends the row.
        for (; x <= W / 2; ++x) {
            if (!m_innerRegion.contains(QPoint(x, y))) {
                dot(m_surface, x, y, border);
                dot(m_surface, W - x, y, border);
            } else if (inRoundRectRegion(x, y, gp.bx1, gp.by1, gp.bx2, gp.by2, 2 * gp.br, 2 * gp.br)) {
                // The band is white at row 0 and fades towards the face colour: in style 2 with r
                // = 13, row 6 is 50 * 6 / 13 = 23 percent of the way.
                rowLine(m_surface, y, x, W - x + 1, blend(Qt::white, face, gp.ga * y / r));
                // The next row may skip column 0, since the window shape leaves that column out.
                startX = 1;
                break;
            }
        }
    }
}

// Draws filled ellipses from the outside in, each nearer to light than the last, so the
// overlapping rings look like a smooth glow.
void GlossButton::DrawGlow(int W, int H, const QColor &colour, const QColor &light, int style)
{
    const GlossParams gp = glossParams(style, W, H, m_cornerRadius);
    const int rx = roundHalfEven(W * gp.gw / 100.0);
    const int ry = roundHalfEven(H * gp.gh / 100.0);
    if (rx <= 0 || ry <= 0)
        return;  // a face too small for a glow
    int left = gp.cx - rx, top = gp.cy - ry, right = gp.cx + rx, bottom = gp.cy + ry;
    // The longer axis shrinks faster, in proportion, so both close at about the same time. Both
    // steps are at least 1, which guarantees that the loop ends.
    const double hStep = rx > ry ? double(rx) / ry : 1.0;
    const double vStep = rx > ry ? 1.0 : double(ry) / rx;

    QPainter p(&m_surface);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    int n = 1;
    while (right > left && bottom > top) {
        p.drawEllipse(QRect(left, top, right - left, bottom - top));
        left += roundHalfEven(hStep);
        right -= roundHalfEven(hStep);
        top += roundHalfEven(vStep);
        bottom -= roundHalfEven(vStep);
        ++n;
        // A strength above 100 reaches full light before the centre: with gs = 120 and ry = 14 the
        // second ellipse is at 17 percent, and from the twelfth on the blend stays at 100.
        p.setBrush(blend(colour, light, roundHalfEven(double(gp.gs) * n / ry)));
    }
}

void GlossButton::DrawPillFace(ButtonState state)
{
    DrawPillPixels(width() - 1, height() - 1, faceColorFor(state));
}

void GlossButton::DrawPillPixels(int W, int H, const QColor &colour)
{
    // H is a divisor in the row shading below.
    if (H <= 0)
        return;  // one pixel high: nothing to shape
    const int r = std::max(m_cornerRadius, 1);
    const QColor edge = blend(Qt::black, colour, 50);
    QColor top = colour;
    for (int j = 0; j <= H; ++j) {
        // The tint starts at white and moves up to 30 percent towards the colour: with r = 8, row
        // 4 is at 15 percent and row 7 at 26.
        if (j < r)
            top = blend(Qt::white, colour, j * 30 / r);  // rows from r on keep the last one
        const int v = std::abs((2 * j - H) * 100 / H);  // 0 on the middle row, 100 at top and bottom
        for (int i = 0; i <= W / 2; ++i) {
            QColor c;
            // The inner shape is tested first, so only pixels between it and the full outline, a
            // ring about one pixel wide, get the edge colour.
            if (InRoundedRect(i, j, 1, 1, W - 2, H - 2, r)) {
                const bool a = InRoundedRect(i, j, 4, 2, W - r, 2 * r - 1, 2 * r / 3);
                // The same shape as the one above, but starting at row r / 2 instead of 2. With r
                // = 8 it starts two rows lower, which leaves the crescent; with r = 4 both
                // coincide and there is none.
                const bool b = InRoundedRect(i, j, 4, r / 2, W - r, 2 * r - 1, 2 * r / 3);
                c = a && !b ? top : blend(colour, m_colors.Bright, v);  // a crescent along the top
            } else if (InRoundedRect(i, j, 0, 0, W, H, r)) {
                c = edge;
            } else {
                continue;  // the host shows through the window shape here
            }
            dot(m_surface, i, j, c);
            dot(m_surface, W - i, j, c);
        }
    }
}
