// elements/ArcHelpers.cpp
//
// The two ways the symbol manager builds an arc from what the user gives: a start with its
// tangent and an end, or a start, an end and the angle swept between them. Both answer the
// angles in the order the arc passes them, so a counter-clockwise arc has a2 > a1.
#include "elements/PlaneHelpers.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Below this the end lies on the tangent, or the sweep is no turn at all: no circle passes.
constexpr double kNoArc = 1e-20;

}  // namespace

// The centre C = start + r (-sin t, cos t) lies on the tangent's left normal, r signed; it is as
// far from the end: |end - C|^2 = r^2 gives r = (|d|^2 / 2) / (dy cos t - dx sin t) with
// d = end - start. r > 0 turns counter-clockwise, r < 0 clockwise.
int arcFromTangent(double x1, double y1, double t, double x2, double y2,
                   double& cx, double& cy, double& r, double& a1, double& a2) {
    const double dx = x2 - x1, dy = y2 - y1;
    const double c = std::cos(t), s = std::sin(t);
    const double o = dy * c - dx * s;
    if (std::fabs(o) < kNoArc) return 0;
    r = ((y1 + y2) / 2.0 * dy + (x1 + x2) / 2.0 * dx - x1 * dx - y1 * dy) / o;
    cx = x1 - s * r;
    cy = y1 + c * r;
    a1 = std::atan2(y1 - cy, x1 - cx);
    a2 = std::atan2(y2 - cy, x2 - cx);
    if (r < 0.0) {
        r = -r;
        if (a2 > a1) a2 -= kTwoPi;
    } else if (a2 < a1) {
        a2 += kTwoPi;
    }
    return 1;
}

// Positive sweeps turn counter-clockwise, as the arc command's help and a shape's written sweep
// (end - start) have it. The centre lies on the chord's left normal (-(y2 - y1), x2 - x1), half a
// chord over tan(s / 2) from the chord's midpoint: centre = midpoint + normal / (2 tan(s / 2)).
int arcFromSweep(double x1, double y1, double s, double x2, double y2,
                 double& cx, double& cy, double& r, double& a1, double& a2) {
    const double k = std::tan(s / 2.0);
    if (std::fabs(k) < kNoArc) return 0;
    cx = (x1 + x2) / 2.0 - (y2 - y1) / (2.0 * k);
    cy = (y1 + y2) / 2.0 + (x2 - x1) / (2.0 * k);
    r = std::hypot(x1 - cx, y1 - cy);
    a1 = std::atan2(y1 - cy, x1 - cx);
    a2 = a1 + s;
    if (a2 < kTwoPi) {
        a1 += kTwoPi;
        a2 += kTwoPi;
    }
    if (a2 > kTwoPi) {
        a1 -= kTwoPi;
        a2 -= kTwoPi;
    }
    return 1;
}
