#pragma once
// Where the reading-profile strip (Frm_vipddc) sits: on the top edge of the
// main menu, its bottom edge a fixed depth below the menu's top whatever its
// height, so it grows upwards when it unfolds. The menu's first row of
// buttons starts right under its top edge, so the strip docks with its bottom
// on that edge (kDockedDepth): 657 twips down it lay over the buttons, or
// under the menu. Sizes are fixed twips (15 to a
// pixel on the shop's 96 dpi screens), not scaled with the screen; the strip
// is kept inside the screen's available area.

#include <QRect>

namespace StripPlacement {

inline constexpr int kTwipsPerPixel = 15;
inline constexpr int kFoldedTwips = 350;
inline constexpr int kUnfoldedTwips = 5000;
inline constexpr int kWidthTwips = 8205;
inline constexpr int kLeftTwips = -30;        // left of the menu's left edge
inline constexpr int kBottomBelowMenuTop = 657;
inline constexpr int kDockedDepth = 0;

// The strip's frame in pixels for a menu whose frame is `menu` on a screen
// whose available area is `screen`, its bottom edge `depthTwips` below the
// menu's top.
QRect rect(const QRect &menu, int heightTwips, const QRect &screen, int depthTwips = kBottomBelowMenuTop);

}  // namespace StripPlacement
