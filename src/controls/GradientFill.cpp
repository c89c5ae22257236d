/*
 * Paints a rectangle with a ramp between two colours laid at an angle. FillGradient has
 * planGradient turn the size and angle into a ramp length and whole-number steps per column and
 * row, then builds a colour list of that length, reordered for a middle-out fill. Each pixel looks
 * up its colour by an index computed from its column and row. The list must keep the planned
 * length, because the index is limited by the plan and not by the list.
 */
#include "controls/GradientFill.h"

#include "controls/ControlMath.h"

#include <QList>
#include <cmath>
#include <utility>

using ControlMath::roundHalfEven;

namespace {

const double kDegree = 0.0174532924;

QRgb plain(const QColor &c)
{
    return c.isValid() ? c.rgb() : qRgb(255, 255, 255);
}

QList<QRgb> colourSteps(QRgb c1, QRgb c2, int n)
{
    QList<QRgb> p(n);
    // A single entry would divide by n - 1 = 0 below, so it takes the halfway colour.
    if (n == 1) {
        p[0] = qRgb(qRed(c1) / 2 + qRed(c2) / 2, qGreen(c1) / 2 + qGreen(c2) / 2,
                    qBlue(c1) / 2 + qBlue(c2) / 2);
        return p;
    }
    for (int j = 0; j < n; ++j) {
        auto channel = [&](int a, int b) { return a + (b - a) * j / (n - 1); };
        p[j] = qRgb(channel(qRed(c1), qRed(c2)), channel(qGreen(c1), qGreen(c2)),
                    channel(qBlue(c1), qBlue(c2)));
    }
    return p;
}

// Even positions going up, then odd positions coming back down: starts and
// ends near the first colour and passes the second in the middle.
QList<QRgb> middleOutOrder(const QList<QRgb> &p)
{
    QList<QRgb> l;
    l.reserve(p.size());
    for (qsizetype j = 0; j < p.size(); j += 2)
        l.append(p[j]);
    // Five entries come out as 0 2 4 3 1 and four as 0 2 3 1; one entry gives -1 here and skips
    // the loop.
    const qsizetype lastOdd = p.size() % 2 == 0 ? p.size() - 1 : p.size() - 2;
    for (qsizetype j = lastOdd; j >= 1; j -= 2)
        l.append(p[j]);
    return l;
}

}  // namespace

// Angle 90 on 100 by 50 gives quarter 0, N = 50, S = 0 and C = 1000, one ramp entry per row. Both
// sizes must be above 0, as one divides the other.
GradientPlan planGradient(int width, int height, float angle)
{
    GradientPlan plan;
    int phi = roundHalfEven(90.0 - angle) % 360;
    // The remainder keeps its sign: angle 270 gives -180, which becomes 180 and so quarter 2.
    if (phi < 0)
        phi += 360;
    plan.quarter = phi / 90;
    const int m = phi - 90 * plan.quarter;
    const bool even = plan.quarter % 2 == 0;

    const double ratio = even ? double(width) / height : double(height) / width;
    const float a = float(std::atan(ratio) * 57.2957763671875);
    const float theta = float((90 - std::fabs(m - a)) * kDegree);
    plan.N = std::max(1, roundHalfEven(std::sqrt(double(width) * width + double(height) * height)
                                       * std::sin(theta)));

    const float mr = float(m * kDegree);
    const double turn = even ? mr : 1.5707964 - mr;
    plan.S = roundHalfEven(1000 * std::sin(turn));
    plan.C = roundHalfEven(1000 * std::cos(turn));
    return plan;
}

int gradientRawIndex(const GradientPlan &plan, int column, int row)
{
    return (column * plan.S + row * plan.C) / 1000;
}

QImage FillGradient(int width, int height, QColor c1, QColor c2, float angle, bool middleOut)
{
    if (width <= 0 || height <= 0)
        return {};
    if (middleOut && angle >= 91 && angle <= 270)
        std::swap(c1, c2);
    const GradientPlan plan = planGradient(width, height, angle);
    // Quarters 2 and 3 run the ramp backwards. For whole angles from 91 to 270 a middle-out fill
    // has already swapped, so the two swaps cancel and colour 1 stays outside.
    if (plan.quarter > 1)
        std::swap(c1, c2);
    const QList<QRgb> p = colourSteps(plain(c1), plain(c2), plan.N);
    const QList<QRgb> list = middleOut ? middleOutOrder(p) : p;
    const bool even = plan.quarter % 2 == 0;

    QImage img(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const int row = even ? height - 1 - y : y;
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int k = 0; k < width; ++k) {
            // Whole-number steps overshoot the ramp at the far corner of large
            // slanted fills; that corner takes the ramp's last colour.
            const int index = std::min(gradientRawIndex(plan, k, row), plan.N - 1);
            line[k] = list[std::max(index, 0)];
        }
    }
    return img;
}
