// tests/support/FourBarClosedForm.h
//
// The closed-form position of a four-bar, for tests that drive one through the program.
#pragma once

#include <cmath>

namespace kelo::test {

struct JointXY {
    double x, y;
};

// Ground A (0,0) to D (ground,0), crank AB of length crank at angle t, coupler BC, rocker DC, C
// on the branch left of B -> D (above the ground at t = 0): with B = crank (cos t, sin t),
// e = |D - B| and u = (D - B) / e, C = B + a u + h n where a = (coupler² - rocker² + e²) / (2e),
// h = sqrt(coupler² - a²) and n is u turned by +90°.
inline JointXY rockerJoint(double t, double ground, double crank, double coupler, double rocker) {
    const JointXY b{crank * std::cos(t), crank * std::sin(t)};
    const double dx = ground - b.x, dy = -b.y, e = std::hypot(dx, dy);
    const double a = (coupler * coupler - rocker * rocker + e * e) / (2 * e);
    const double h = std::sqrt(coupler * coupler - a * a);
    return {b.x + (a * dx - h * dy) / e, b.y + (a * dy + h * dx) / e};
}

}  // namespace kelo::test
