#pragma once
// The angled two-colour fill of the gradient containers: a ramp from the
// first colour to the second laid across a rectangle in the direction of an
// angle counted counter-clockwise from left-to-right (0 left to right, 90
// bottom to top, 180 right to left, 270 top to bottom). Middle-out lays
// colour 1, colour 2, colour 1 across the same span.

#include <QColor>
#include <QImage>

// How a fill of a given size and angle is laid out.
struct GradientPlan {
    int quarter = 0;  // the quarter of the turned angle, 0 to 3
    int N = 0;        // ramp entries: the rectangle's extent along the direction
    int S = 0;        // per-mille ramp steps per column
    int C = 0;        // per-mille ramp steps per row
};

GradientPlan planGradient(int width, int height, float angle);

// The ramp index the pixel at (column, row) is computed to take before it is
// limited to the ramp; rows count from the bottom in even quarters and from
// the top in odd ones. With whole-number steps the index at the far corner
// can come out at N or N + 1 on large rectangles at slanted angles.
int gradientRawIndex(const GradientPlan &plan, int column, int row);

// The filled rectangle; a null image for an empty one. Invalid colours draw as white.
QImage FillGradient(int width, int height, QColor c1, QColor c2, float angle, bool middleOut);
