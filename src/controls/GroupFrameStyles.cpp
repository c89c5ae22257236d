/*
 * Picks one function by the pass's style number and lets it paint the frame body in layers, back
 * to front, so a later call covers what an earlier one left and their order matters. Nothing is
 * kept between passes: positions come from the canvas size and the pass, are worked out partly in
 * doubles and are rounded to whole pixels by n. The caption and the icon are not painted here;
 * only their places go back in the FrameBody. Both tab styles take their size from tabSize, and
 * the styles with a header choose between gradient and flat through gradientHeader.
 */
#include "controls/GroupFrameStyles.h"

#include "controls/ControlMath.h"
#include "controls/OleColor.h"

#include <QPolygon>

using ControlMath::roundHalfEven;
using FrameColour::BlendColors;

namespace {

constexpr int B = FrameStyles::BandHeight, I = FrameStyles::Indent, G = FrameStyles::Gap;
constexpr quint32 kWhite = 0x00FFFFFF, kBlack = 0;
constexpr double kRatio = 2.01;

int n(double v)
{
    return roundHalfEven(v);
}

// A value such as 2 counts as flat here, yet panelFrame also tests for not 0 and still gives it
// the border pen.
bool gradientHeader(const FramePass &p)
{
    return p.headerStyle == 1;
}

// Resolves an OLE colour, system colours included, to a plain one; a colour that cannot be
// resolved gives all bits set.
quint32 systemColour(quint32 ole)
{
    const QColor c = oleColor(ole);
    return c.isValid() ? toOleColor(c) : 0xFFFFFFFF;
}

FrameBody classic(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    out.topLine = p.topLine;
    const int T = p.topLine;
    c.DrawBox(p.rounded, 10, p.fill, p.frame, {0, T, n(W - 1), n(H - 1)}, false);
    // Without a caption the top border stays unbroken.
    if (p.captionEmpty)
        return out;
    const int x = p.alignment == 0 ? I : p.alignment == 1 ? n(W - p.Cw - I - G - 1) : n((W - 1 - p.Cw) / 2);
    // Wipes the border behind the caption by drawing over it in the fill colour, G pixels wider
    // than the text. With W 200, Cw 60 and right alignment, x is 118, the gap runs to 184 and the
    // caption from 121 to 181.
    c.DrawLine(x, T, x + p.Cw + G, T, p.fill);
    out.caption = {n(G / 2.0 + x), 0, n(G / 2.0 + p.Cw + x), p.Ch};
    return out;
}

// Stacks a thin band, the header, a second band and the body. With TBH 22 the header starts at 3,
// the second band at 25 and the body at 28.
FrameBody bandPanel(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    const int T = out.topLine = n(p.TBH / 2.0);
    c.DrawBox(p.rounded, 10, BlendColors(p.dark, kWhite), p.border, {0, T, n(W - 1), n(H - 1)}, false);
    c.DrawGradientBox(p.light, p.dark, 0, 0, n(W - 2), B, 2, true, p.border, kRatio);
    if (gradientHeader(p))
        c.DrawGradientBox(p.dark, p.light, 0, B, n(W - 2), p.TBH, p.gradientKind, true, p.border, kRatio);
    else
        c.DrawBox(false, 0, p.fill, p.frame, {0, B, n(W - 1), B + p.TBH + 2}, false);
    c.DrawGradientBox(p.light, p.dark, 0, p.TBH + B, n(W - 2), B, 2, true, p.border, kRatio);
    // The height gives up a further fifth of H: with H 200 and TBH 22 it is 200 - 30 - 40 = 130.
    // Below that the flat blend from the first box stays visible.
    c.DrawGradientBox(BlendColors(p.dark, kWhite), BlendColors(p.light, kWhite), 1, 2 * B + p.TBH, n(W - 3),
                      n(H - (2 * B + p.TBH + 2) - 0.2 * H), 0, false, 0, kRatio);
    out.caption = {G, B + 1, n(W - 2 - G), p.TBH + 2};
    out.iconY = n((p.TBH + 2 * B - p.iconSize) / 2.0);
    return out;
}

FrameBody textBoxFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    const int T = out.topLine = n(p.TBH / 2.0);
    c.DrawBox(p.rounded, 10, p.fill, p.frame, {0, T, n(W - 1), n(H - 1)}, false);
    const quint32 S = BlendColors(p.fill, 0x00A7A7A7);
    if (gradientHeader(p)) {
        // The shadow goes first, shifted by 2 pixels, so the header painted over it leaves just a
        // strip at the right and bottom.
        if (p.shadow == 1)
            c.DrawBox(false, p.TBH, S, S, {I + 2, 2, n(W - 1 - I) + 2, p.TBH + 2}, false);
        c.DrawGradientBox(p.dark, p.light, I, 0, n(W - 2 - 2 * I), p.TBH - 1, p.gradientKind, true, p.frame, kRatio);
    } else {
        const BoxRect R{I, 0, n(W - 1 - I), p.TBH};
        if (p.shadow == 1)
            c.DrawBox(p.roundedBox, p.TBH, S, S, {R.left + 2, R.top + 2, R.right + 2, R.bottom + 2}, false);
        c.DrawBox(p.roundedBox, p.TBH, p.textBox, p.frame, R, false);
    }
    out.caption = {n(1.5 * G + I), 0, n(W - 1 - I - 1.5 * G), p.TBH - 1};
    out.iconX = 2 * G + I;
    out.iconY = n((p.TBH - p.iconSize) / 2.0);
    return out;
}

// Unlike textBoxFrame the header spans the full width and has no shadow, and its rounding is a
// fixed 10 instead of TBH. The body box starts halfway down the header, which is painted later and
// hides the body's top edge.
FrameBody headerFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    const int T = out.topLine = n(p.TBH / 2.0);
    c.DrawBox(p.rounded, 10, p.fill, p.frame, {0, T, n(W - 1), n(H - 1)}, false);
    if (gradientHeader(p))
        c.DrawGradientBox(p.dark, p.light, 0, 0, n(W - 2), p.TBH - 1, p.gradientKind, true, p.frame, kRatio);
    else
        c.DrawBox(p.roundedBox, 10, p.textBox, p.frame, {0, 0, n(W - 1), p.TBH}, false);
    out.caption = {G, 0, n(W - G), p.TBH};
    out.iconY = n((p.TBH - p.iconSize) / 2.0);
    return out;
}

// Nine pairs of dots, 4 pixels apart, take 8 * 4 + 2 = 34 pixels, hence the 34 in the centring.
// Each light dot lies one pixel right of and below its shade dot, which gives the raised look.
void drawGrip(FrameCanvas &c, quint32 light, quint32 shade, int strip)
{
    const int a = n((c.W() - 34) / 2), y = n((strip - 2) / 2.0);
    for (int i = 0; i <= 8; ++i) {
        c.DrawOutline(a + 4 * i + 1, y + 1, 1, 1, light);
        c.DrawOutline(a + 4 * i, y, 1, 1, shade);
    }
}

FrameBody gripPanel(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    out.topLine = 0;
    c.DrawBox(p.rounded, 10, BlendColors(p.dark, kWhite), p.border, {0, 0, n(W - 1), n(H - 1)}, false);
    c.DrawGradientBox(p.dark, kWhite, 0, 0, n(W - 2), 2 * B, 0, true, p.border, kRatio);
    drawGrip(c, kWhite, BlendColors(kBlack, p.dark), 2 * B);
    // The plain header is used only while the frame is enabled; a disabled frame gets the gradient
    // whatever its header style.
    if (!gradientHeader(p) && p.enabled)
        c.DrawLine(0, p.TBH + 2 * B + 1, n(W - 2), p.TBH + 2 * B + 1, p.border);
    else
        c.DrawGradientBox(p.dark, p.light, 0, 2 * B, n(W - 2), p.TBH + 1, p.gradientKind, true, p.border, kRatio);
    c.DrawGradientBox(BlendColors(p.dark, kWhite), BlendColors(p.light, kWhite), 1, 2 * B + p.TBH + 1, n(W - 3),
                      n(H - (2 * B + p.TBH + 2) - 0.2 * H), 0, false, 0, kRatio);
    out.caption = {G, 2 * B + 2, n(W - 1 - G), p.TBH + 6};
    out.iconY = n((p.TBH - p.iconSize) / 2.0 + 2 * B);
    return out;
}

FrameBody tabFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    out.topLine = p.topLine;
    const int r = p.rounded ? 10 : 0;
    const QSize tab = FrameStyles::tabSize(p, W);
    const int tw = tab.width(), th = tab.height();
    const BoxRect F{0, 0, n(W - 1), n(H - 1)};
    const QPoint P0(0, 0), P1(0, th), P2(tw, th), P3(n(th / 2.0 + tw), 0);
    // The tab is a trapezoid whose right edge slants out towards the top by half its height.
    // Cutting it with the rounded frame keeps its colour out of the rounded corner.
    const QRegion tabRegion = QRegion(QPolygon({P0, P1, P2, P3}), Qt::OddEvenFill) & roundRectRegion(F, r);
    c.DrawBox(p.rounded, 10, p.fill, p.fill, F, false);
    c.fillRegion(tabRegion, p.textBox);
    c.DrawLine(P1.x(), P1.y(), P2.x(), P2.y(), p.frame);
    c.DrawLine(P2.x(), P2.y(), P3.x(), P3.y(), p.frame);
    // The outline comes last because the tab's fill runs up to the top and left edges and would
    // cover it.
    c.DrawBox(p.rounded, 10, p.fill, p.frame, F, true);
    out.caption = {n(I / 2.0), 0, tw, th + 2};
    return out;
}

FrameBody roundTabFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    out.topLine = p.topLine;
    const int r = p.rounded ? 10 : 0;
    const QSize tab = FrameStyles::tabSize(p, W);
    const int f = tab.width(), th = tab.height();
    const BoxRect F{0, 0, n(W - 1), n(H - 1)};
    const QPoint Q0(6, 0), Q1(6, th), Q2(n(th / 2.0 + f), th), Q3(f, 0);
    c.fillRegion(QRegion(QPolygon({Q0, Q1, Q2, Q3}), Qt::OddEvenFill), p.textBox);
    c.DrawBox(p.rounded, 10, p.textBox, p.frame, {0, 0, n(0.9 * f), n(1.3 * th)}, false);
    // Covers the right side of the rounded box in the tab's colour, so that only its left end
    // looks rounded and the slanted edge closes the tab on the right.
    c.DrawBox(p.rounded, 0, p.textBox, p.textBox, {n(0.9 * f - 5), 1, n(0.9 * f + 3), n(1.3 * th)}, false);
    c.DrawBox(p.rounded, 10, p.fill, p.fill, {-1, -1, n(W - 1), n(H - 1)}, true);
    c.DrawLine(Q0.x(), Q0.y(), Q3.x(), Q3.y(), p.frame);
    c.DrawLine(Q3.x(), Q3.y(), Q2.x(), Q2.y(), p.frame);
    // The body starts at th and hides the lower part of the tab box, which reached down to 1.3 *
    // th.
    c.DrawBox(r > 0, r, p.fill, p.frame, {F.left, th, F.right, F.bottom}, false);
    // These two boxes square off the body's top left corner under the tab: the first draws the
    // edges, the second clears its inside but leaves the left and top lines.
    c.DrawBox(false, 0, p.fill, p.frame, {0, th, 10, th + 10}, false);
    c.DrawBox(false, 0, p.fill, p.fill, {1, th + 1, 10, th + 10}, false);
    out.caption = {n(I / 2.0 + 6 - 6), 0, f, th + 2};
    return out;
}

FrameBody lineFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W();
    FrameBody out;
    const int T = out.topLine = p.topLine;
    const quint32 shade = systemColour(p.enabled ? 0x80000015 : 0x80000011);
    c.DrawLine(0, T, n(W), T, shade);
    c.DrawLine(0, T + 1, n(W), T + 1, kWhite);
    if (p.captionEmpty)
        return out;
    const int x = p.alignment == 0 ? 0 : p.alignment == 1 ? n(W - p.Cw - G) : n((W - p.Cw) / 2);
    // Both rows of the etched line must be wiped, or one would run through the caption.
    c.DrawLine(x, T, p.Cw + x + G, T, p.fill);
    c.DrawLine(x, T + 1, p.Cw + x + G, T + 1, p.fill);
    out.caption = {n(G / 2.0 + x), 0, n(G / 2.0 + p.Cw + x), p.Ch};
    return out;
}

FrameBody panelFrame(FrameCanvas &c, const FramePass &p)
{
    const double W = c.W(), H = c.H();
    FrameBody out;
    out.topLine = n(p.TBH / 2.0);
    const quint32 pen = p.headerStyle != 0 ? p.border : p.frame;
    const int r = p.rounded ? 9 : 0;
    const BoxRect P{0, 0, n(W), n(H)};
    if (gradientHeader(p))
        c.DrawGradientBox(p.dark, p.light, 0, 0, n(W), n(H), p.gradientKind, false, 0, 2.03);
    out.shape = QRegion(P.left, P.top, P.right - P.left, P.bottom - P.top) & roundRectRegion(P, r);
    // A pen equal to the background would not show, so the outline is skipped then. Header style 0
    // still has to come through here, because this box also paints its fill.
    if (pen != p.background || p.headerStyle == 0) {
        c.DrawBox(r > 0, r, p.fill, pen, {0, 0, n(W) - 1, n(H) - 1}, gradientHeader(p));
        c.DrawCornerDots(pen);
    }
    out.caption = {G, 0, n(W - G), n(H - 2)};
    out.iconY = n((H - p.iconSize) / 2);
    return out;
}

}  // namespace

namespace FrameStyles {

// Width is the caption plus 10 but at least 100, and the cut for a narrow frame overrides that
// minimum. With W 120, Cw 60 and Ch 15 the width starts at 100 and the height is 20; 10 + 100
// reaches the limit of 119 - 15 = 104, so the width becomes 93 and the slanted edge ends at 103.
QSize tabSize(const FramePass &p, double W)
{
    int tw = n(p.Cw + 10);
    if (tw < 100)
        tw = 100;
    const int th = n(p.Ch + 5);
    const int right = n(W - 1);
    if (th / 2.0 + tw >= right - I)
        tw = n(right - th / 2.0 - I - 1);
    return {tw, th};
}

FrameBody draw(FrameCanvas &c, const FramePass &p)
{
    // The numbers follow GroupFrame::FrameStyle and must change together with it.
    switch (p.style) {
    case 0: return classic(c, p);
    case 1: return bandPanel(c, p);
    case 2: return textBoxFrame(c, p);
    case 3: return headerFrame(c, p);
    case 4: return gripPanel(c, p);
    case 5: return tabFrame(c, p);
    case 6: return roundTabFrame(c, p);
    case 7: return lineFrame(c, p);
    case 8: return panelFrame(c, p);
    // An unknown style paints nothing and hands back only the top line.
    default: {
        FrameBody none;
        none.topLine = p.topLine;
        return none;
    }
    }
}

}  // namespace FrameStyles
