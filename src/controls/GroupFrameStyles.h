#pragma once
// The bodies of the group frame's nine styles, drawn on a FrameCanvas from the
// colours and sizes of one paint pass. Each hands back where the caption and
// the icon go and the frame's top line.

#include "controls/FrameCanvas.h"

#include <QRegion>
#include <optional>

struct FramePass {
    int style = 1;
    int TBH = 22;          // TextBoxHeight
    int Cw = 0, Ch = 0;    // CaptionWidth, CaptionHeight
    int topLine = 0;       // half the caption height, or 0 without a caption
    int iconSize = 16;
    bool captionEmpty = true;
    quint32 frame = 0, textBox = 0, fill = 0, light = 0, dark = 0, border = 0;  // the Cur colours
    quint32 background = 0;  // BackColor, the surface's own colour
    bool rounded = true, roundedBox = false, enabled = true;
    int shadow = 0;          // TxtBoxShadow
    int headerStyle = 0;     // 1 gradient, anything else plain
    int gradientKind = 0;    // GradientHeaderStyle
    int alignment = 2;       // 0 left, 1 right, other centre
};

struct FrameBody {
    BoxRect caption;
    int iconX = 0;
    int iconY = 0;
    int topLine = 0;
    std::optional<QRegion> shape;  // the window's rounded shape, StylePanel only
};

namespace FrameStyles {
inline constexpr int BandHeight = 3, Indent = 15, Gap = 6;

FrameBody draw(FrameCanvas &c, const FramePass &pass);

// The tab's width and height of StyleTab and StyleRoundTab after the cut for
// a narrow frame.
QSize tabSize(const FramePass &pass, double W);
}  // namespace FrameStyles
