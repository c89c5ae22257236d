#pragma once
// Small arithmetic shared by the drawn controls.

#include <QColor>
#include <cmath>

namespace ControlMath {

// Whole number nearest to v, halves to the even neighbour (the rounding the
// drawing rules of the controls are written in).
inline int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// value limited to low..high; the low bound is tested first, so a range whose
// high end lies below its low end gives the high end for large values.
inline int ClampValue(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

inline int clampChannel(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace ControlMath
