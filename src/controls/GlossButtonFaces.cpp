// GlossButton: the standard and flat faces (Styles 0 and 1), caption and
// picture, and the colour arithmetic the rounded styles share.

#include "controls/ControlMath.h"
#include "controls/GlossButton.h"
#include "controls/PixelCanvas.h"

#include <QFontMetrics>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

using namespace PixelCanvas;
using ControlMath::clampChannel;
using ControlMath::roundHalfEven;

namespace {

// Colour at fraction t of the way from a to b; fractions above 1 run on past b.
QColor colourBetween(QRgb a, QRgb b, double t)
{
    // Each channel is weighted in floating point and rounded once. In a pressed standard face the
    // last row has t = 4/3, so red going from 226 to 242 becomes 247.33 and then 247; the clamp is
    // for such overshoots.
    auto channel = [t](int ca, int cb) {
        return clampChannel(roundHalfEven(t * cb + ca - t * ca));
    };
    return QColor(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                  channel(qBlue(a), qBlue(b)));
}

// A zero denominator gives 0, so the row takes the starting colour. This happens for a standard
// face 4 pixels high, where h1 - 3 is 0 and the gradient is a single row.
double fraction(int num, int den)
{
    return den == 0 ? 0.0 : double(num) / den;
}

// The rounded frame of Styles 0 and 1: corner dots, short diagonals and the
// four edges; the corner pixels themselves keep the background.
void drawFrame(QImage &img, int w1, int h1, const QColor &dotC, const QColor &diagC,
               const QColor &edgeC)
{
    // The corners are taken clockwise from the top left, and each edge starts where the diagonal
    // before it ends; the last edge returns to (0, 2), where the first diagonal began. w1 and h1
    // are the last column and row, not sizes: a face 80 wide passes 79.
    dot(img, 0, 1, dotC);
    dot(img, 1, 0, dotC);
    line(img, 0, 2, 2, 0, diagC);
    line(img, 2, 0, w1 - 2, 0, edgeC);

    dot(img, w1 - 1, 0, dotC);
    dot(img, w1, 1, dotC);
    line(img, w1 - 2, 0, w1, 2, diagC);
    line(img, w1, 2, w1, h1 - 2, edgeC);

    dot(img, w1, h1 - 1, dotC);
    dot(img, w1 - 1, h1, dotC);
    line(img, w1, h1 - 2, w1 - 2, h1, diagC);
    line(img, w1 - 2, h1, 2, h1, edgeC);

    dot(img, 1, h1, dotC);
    dot(img, 0, h1 - 1, dotC);
    line(img, 2, h1, 0, h1 - 2, diagC);
    line(img, 0, h1 - 2, 0, 2, edgeC);
}

// Trim of the focused and hovered standard face: two top rows, side strips
// ramping down, two bottom rows.
void drawTrim(QImage &img, int w1, int h1, QRgb row1, QRgb row2, QRgb sideEnd, QRgb bottom)
{
    rowLine(img, 1, 0, w1, QColor(row1));
    rowLine(img, 2, 0, w1, QColor(row2));
    // The ramp is measured over the full height, so it starts a little past row2 and stops short
    // of sideEnd. With h1 = 23 it runs from 3/23 to 20/23, and the row below takes sideEnd itself.
    // Only strips at both sides are painted, so the gradient of the face stays visible between
    // them.
    for (int y = 3; y <= h1 - 3; ++y) {
        const QColor c = colourBetween(row2, sideEnd, fraction(y, h1));
        rowLine(img, y, 0, 3, c);
        rowLine(img, y, w1 - 2, w1, c);
    }
    rowLine(img, h1 - 2, 0, w1, QColor(sideEnd));
    rowLine(img, h1 - 1, 0, w1, QColor(bottom));
}

// The three-part body of a pressed or hovered face.
void drawBody(QImage &img, int w1, int h1, QRgb top, QRgb mid, QRgb low, QRgb bottom, int lastK)
{
    // Rows 1 to 4 reach mid exactly at t = 1. Row 0 is left alone here, because the frame drawn
    // afterwards covers it.
    for (int y = 1; y <= 4; ++y)
        rowLine(img, y, 0, w1, colourBetween(top, mid, (y - 1) / 3.0));
    // The fraction counts from row 0, not from row 4. With h1 = 26 it runs from 4/20 to 22/20,
    // slightly past low. The first row repaints row 4 from above, and the last one is repainted by
    // the loop below, so the order of the three loops decides the shared rows.
    for (int y = 4; y <= h1 - 4; ++y)
        rowLine(img, y, 0, w1, colourBetween(mid, low, fraction(y, h1 - 6)));
    // lastK sets how far down the body goes: 3 ends at row h1 - 1 with exactly the bottom colour,
    // while 4 also paints row h1, one step beyond that colour.
    for (int k = 0; k <= lastK; ++k)
        rowLine(img, h1 - 4 + k, 0, w1, colourBetween(low, bottom, k / 3.0));
}

// The picture as a one-colour silhouette.
QPixmap silhouette(const QPixmap &picture, const QColor &colour)
{
    QPixmap out(picture.size());
    // The ratio must be set before painting starts, so that the picture drawn at (0, 0) covers the
    // copy one to one on high-density screens too.
    out.setDevicePixelRatio(picture.devicePixelRatio());
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(0, 0, picture);
    // SourceIn keeps the alpha already drawn and replaces only the colour, so soft edges stay
    // soft. It depends on the transparent fill above: a new pixmap has undefined contents.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(out.rect(), colour);
    return out;
}

}  // namespace

// Fills the whole surface, not just the corners, so it has to come before any body, trim or frame.
void GlossButton::paintHostBackground()
{
    const QWidget *host = parentWidget();
    if (!host)
        return;  // no host colour to take: the corners stay see-through
    m_surface.fill(host->palette().color(host->backgroundRole()));
}

// Paints in layers: host background, body, trim, then the frame, which must come last because the
// rows below it run out to the edges. All states but pressed share one gradient; focus and hover
// only add their trim to it.
void GlossButton::DrawStandardFace(ButtonState state)
{
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    paintHostBackground();
    if (state == StateDown) {
        drawBody(m_surface, w1, h1, qRgb(209, 204, 193), qRgb(229, 228, 221), qRgb(226, 226, 218),
                 qRgb(242, 241, 238), 4);
    } else {
        // The gradient reaches its end colour at row h1 - 3, and the four-row ramp below starts
        // again from that same colour at row h1 - 4, so the two overlap without a visible step.
        // With a height of 24, rows 0 to 20 are painted first and rows 19 to 22 then painted over.
        const int n = h1 - 3;
        for (int y = 0; y <= n; ++y)
            rowLine(m_surface, y, 1, w1, colourBetween(qRgb(255, 255, 255), qRgb(236, 235, 230), fraction(y, n)));
        for (int k = 0; k <= 3; ++k)
            rowLine(m_surface, h1 - 4 + k, 0, w1, colourBetween(qRgb(236, 235, 230), qRgb(214, 208, 197), k / 3.0));
    }
    if (state == StateFocus)
        drawTrim(m_surface, w1, h1, qRgb(206, 231, 255), qRgb(188, 212, 246), qRgb(137, 173, 228),
                 qRgb(105, 130, 238));
    else if (state == StateHover)
        drawTrim(m_surface, w1, h1, qRgb(255, 240, 202), qRgb(253, 216, 137), qRgb(248, 178, 48),
                 qRgb(229, 151, 0));
    drawFrame(m_surface, w1, h1, QColor(122, 149, 168), QColor(37, 87, 131), QColor(0, 60, 116));
}

// Pressed and hovered faces use the same three-part body as the standard face, but stop one row
// above the bottom and leave that row to the frame.
void GlossButton::DrawFlatFace(ButtonState state)
{
    const int w1 = width() - 1;
    const int h1 = height() - 1;
    paintHostBackground();
    switch (state) {
    case StateDown:
        drawBody(m_surface, w1, h1, qRgb(220, 218, 209), qRgb(231, 230, 224), qRgb(225, 224, 216),
                 qRgb(235, 234, 229), 3);
        drawFrame(m_surface, w1, h1, QColor(215, 215, 204), QColor(179, 179, 168), QColor(157, 157, 146));
        break;
    case StateHover:
        drawBody(m_surface, w1, h1, qRgb(254, 254, 253), qRgb(252, 252, 249), qRgb(238, 237, 229),
                 qRgb(215, 210, 198), 3);
        drawFrame(m_surface, w1, h1, QColor(232, 232, 221), QColor(216, 216, 205), QColor(206, 206, 195));
        break;
    case StateChecked:
        for (int y = 1; y <= h1 - 1; ++y)
            rowLine(m_surface, y, 1, w1 - 1, Qt::white);
        drawFrame(m_surface, w1, h1, QColor(203, 213, 214), QColor(152, 175, 190), QColor(122, 152, 175));
        break;
    default:
        break;  // at rest and focused: only caption and picture on the host's background
    }
}

// Works only from its arguments and returns the top left points of picture and caption. An absent
// picture or caption comes in as size 0 x 0.
GlossButton::Layout GlossButton::layoutIconCaption(QSize surface, QSize picture, QSize caption,
                                                   int pictureAlignment, int cornerRadius,
                                                   ButtonState state)
{
    const int SW = surface.width(), SH = surface.height();
    const int pw = picture.width(), ph = picture.height();
    const int tw = caption.width(), th = caption.height();
    // The margin matters only for pictures at the left or right edge. A radius of 0 means square
    // corners and gets a fixed 8 pixels.
    const int m = cornerRadius == 0 ? 8 : cornerRadius;
    Layout l;
    switch (pictureAlignment) {
    case 0:  // picture above the caption
        // On a 100 x 60 button with a 16 x 16 picture and a 40 x 14 caption, the picture goes to
        // (43, 16) and the caption to (30, 31).
        l.picture = {(SW - pw) / 2 + 1, (SH - (ph + th)) / 2 + 1};
        // std::abs turns a negative start into a positive one: a caption 60 wide on a button 40
        // wide starts at column 10, not at -10.
        l.caption = {std::abs(SW / 2 - tw / 2), std::abs(SH / 2 + ph / 2 - th / 2)};
        break;
    case 1:  // caption above the picture
        l.picture = {(SW - pw) / 2, (SH - ph + th) / 2 + 1};
        l.caption = {std::abs(SW / 2 - tw / 2), std::abs(SH / 2 - (ph + th) / 2)};
        break;
    case 2:  // picture at the left edge, caption centred on the button
        l.picture = {m, (SH - ph) / 2 + 1};
        l.caption = {std::abs(SW / 2 - tw / 2), std::abs(SH / 2 - th / 2)};
        break;
    case 3:  // picture at the right edge
        l.picture = {SW - m - pw, (SH - ph) / 2 + 1};
        l.caption = {std::abs(SW / 2 - tw / 2), std::abs(SH / 2 - th / 2)};
        break;
    default:
        break;
    }
    // Moving both by one pixel makes the content sink with the pressed face.
    if (state == StateDown) {
        l.picture += QPoint(1, 1);
        l.caption += QPoint(1, 1);
    }
    return l;
}

// Draws over whatever m_surface holds, so the face must be painted first.
void GlossButton::DrawIconWCaption(ButtonState state)
{
    if (m_surface.isNull())
        return;
    const bool hasPicture = !m_picture.isNull();
    // Layout works in logical units: a 32-pixel picture with a device pixel ratio of 2 takes up
    // 16.
    const QSize pictureSize = hasPicture ? m_picture.deviceIndependentSize().toSize() : QSize(0, 0);
    // Measuring and drawing must use the same flags. With the mnemonic flag, "&Save" is measured
    // as "Save" with an underlined letter; without it the width would include the ampersand.
    const int textFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic
        | Qt::TextDontClip;
    const QFontMetrics fm(font());
    const QSize captionSize = m_caption.isEmpty() ? QSize(0, 0) : fm.size(textFlags, m_caption);
    const Layout l = layoutIconCaption(size(), pictureSize, captionSize, m_pictureAlignment,
                                       m_cornerRadius, state);
    const bool hover = state == StateHover;

    QPainter p(&m_surface);
    p.setFont(font());
    if (!m_caption.isEmpty()) {
        const QRect r(l.caption, captionSize);
        if (!m_enabled) {
            // Embossed: a light copy one pixel down and right under a grey one.
            p.setPen(palette().color(QPalette::Light));
            p.drawText(r.translated(1, 1), textFlags, m_caption);
            p.setPen(palette().color(QPalette::Dark));
        } else {
            p.setPen(hover && m_captionHighLite ? m_captionHighLiteColor : m_foreColor);
        }
        p.drawText(r, textFlags, m_caption);
    }
    if (hasPicture) {
        QPixmap shown = m_picture;
        // Disabled is tested before hover, so a disabled picture is not tinted. The style makes
        // the grey version from this widget's palette.
        if (!m_enabled) {
            QStyleOption opt;
            opt.initFrom(this);
            shown = style()->generatedIconPixmap(QIcon::Disabled, m_picture, &opt);
        } else if (hover && m_iconHighLite) {
            shown = silhouette(m_picture, m_iconHighLiteColor);
        }
        p.drawPixmap(QRect(l.picture, pictureSize), shown);
    }
    // The painter lets go of m_surface before a repaint is requested.
    p.end();
    update();
}

// Colours in other models, such as HSV, are converted first, and an invalid colour counts as
// black.
void GlossButton::GetRGB(int &red, int &green, int &blue, const QColor &colour)
{
    const QColor c = colour.isValid() ? colour.toRgb() : QColor(0, 0, 0);
    red = c.red();
    green = c.green();
    blue = c.blue();
}

// percentage says how far to go from c1 to c2, and the clamped value is written back to the
// caller's variable. Integer division cuts towards c1: 0 to 255 at 50 gives 127, but 255 to 0
// gives 128. Alpha is dropped, so the result is opaque.
QColor GlossButton::BlendColors(const QColor &c1, const QColor &c2, int &percentage)
{
    percentage = ControlMath::ClampValue(percentage, 0, 100);
    int r1, g1, b1, r2, g2, b2;
    GetRGB(r1, g1, b1, c1);
    GetRGB(r2, g2, b2, c2);
    const int p = percentage;
    return QColor(r1 + (r2 - r1) * p / 100, g1 + (g2 - g1) * p / 100, b1 + (b2 - b1) * p / 100);
}
