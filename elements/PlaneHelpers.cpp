// elements/PlaneHelpers.cpp
//
// The line helpers of PlaneHelpers.h; the arc helpers live in ArcHelpers.cpp.
#include "elements/PlaneHelpers.h"

#include "drawing/Pi.h"

#include <cmath>

namespace {

// Two points closer than this give no direction (world units). Far below any distance the
// drawing can show, so only truly coincident points take the fallback.
constexpr double kCoincidentPoints = 1e-20;

}   // namespace

// With n = (s, c) = (sin a, -cos a): g = n·(p - p0) is the offset of p along n, and the result is
// p0 + g·n. Callers that want the foot on the line of direction a pass a + pi/2.
void footOfPerpendicular(double x0, double y0, double a, double px, double py,
                         double& fx, double& fy)
{
    const double s = std::sin(a);
    const double c = -std::cos(a);
    const double g = s * (px - x0) + c * (py - y0);
    fx = x0 + s * g;
    fy = y0 + c * g;
}

// Direction (dx, dy) = (p2 - p1) / L, a = atan2(dy, dx), and d = x1·dy - y1·dx puts p1 on
// x·sin a - y·cos a = d.
void lineThroughPoints(double x1, double y1, double x2, double y2, double& d, double& a)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    double dx = 1.0;
    double dy = 0.0;
    if (length >= kCoincidentPoints) {
        dx = (x2 - x1) / length;
        dy = (y2 - y1) / length;
    }
    a = std::atan2(dy, dx);
    d = x1 * dy - y1 * dx;
}

// t = (p2 - p1)·(p - p1) / L² is the position of the foot along the segment, 0 at p1, 1 at p2.
void projectOnSegment(double x1, double y1, double x2, double y2, double& px, double& py,
                      bool clamp)
{
    const double ex = x2 - x1;
    const double ey = y2 - y1;
    const double length = std::hypot(ex, ey);
    if (length < kCoincidentPoints) {
        if (clamp) {
            px = x1;
            py = y1;
        }
        return;
    }
    const double t = (ex * (px - x1) + ey * (py - y1)) / (length * length);
    if (clamp && t < 0.0) {
        px = x1;
        py = y1;
    } else if (clamp && t > 1.0) {
        px = x2;
        py = y2;
    } else {
        px = x1 + t * ex;
        py = y1 + t * ey;
    }
}

double wrapAngleDifference(double a, double b)
{
    const double twoPi = 2.0 * kPi;
    double c = b - a;
    c -= std::floor(c / twoPi) * twoPi;
    if (c > kPi)
        c -= twoPi;
    return c;
}
