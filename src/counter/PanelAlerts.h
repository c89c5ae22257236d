#pragma once
// The member panel's warning colours: four fields that call for attention
// (debt, a negative points balance, remarks, a deposit typed in) flicker
// between the colours of the 500 ms and the 750 ms timer; a field not in
// alert is white under both. Colours are 0xRRGGBB.

#include <QString>
#include <array>

namespace PanelAlerts {

inline constexpr unsigned kWhite = 0xFFFFFF;
inline constexpr unsigned kYellow = 0xFFFF00;
inline constexpr unsigned kBlue = 0x0000FF;
inline constexpr unsigned kPink = 0xFFC0FF;
inline constexpr unsigned kLightOrange = 0xFFC080;  // a key kind not ticked
inline constexpr unsigned kRed = 0xFF0000;

// The panel boxes in the order they are painted: Txt(16) debt, Txt(19) points
// balance, Txt(12) remarks, Txt(28) the F9 deposit.
inline constexpr std::array<int, 4> kFields{16, 19, 12, 28};

bool inAlert(int box, const QString &text);
// The colour of a box under the 500 ms (timer 3) or the 750 ms (timer 4) tick.
unsigned colour(int box, const QString &text, int timer);

}  // namespace PanelAlerts
