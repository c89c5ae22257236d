#include "history/StripPlacement.h"

#include <algorithm>

namespace StripPlacement {

QRect rect(const QRect &menu, int heightTwips, const QRect &screen, int depthTwips)
{
    const int height = heightTwips / kTwipsPerPixel;
    const int width = kWidthTwips / kTwipsPerPixel;
    int left = menu.left() + kLeftTwips / kTwipsPerPixel;
    int top = menu.top() + depthTwips / kTwipsPerPixel - height;
    // Never past the screen's edges: an unfolded strip over a high menu stays in sight.
    if (!screen.isEmpty()) {
        left = std::clamp(left, screen.left(), std::max(screen.left(), screen.right() + 1 - width));
        top = std::clamp(top, screen.top(), std::max(screen.top(), screen.bottom() + 1 - height));
    }
    return {left, top, width, height};
}

}  // namespace StripPlacement
