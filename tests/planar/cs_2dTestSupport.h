// tests/planar/cs_2dTestSupport.h
//
// The fixture of the planar solver tests: one solver made through the factory, as the symbol
// manager makes it, and the closed forms the mechanisms are checked against.
#pragma once

#include "tests/planar/TransferTestObjects.h"

#include "drawing/Pi.h"
#include "planar/cs_2d.h"
#include "planar/cs_virtInterface2d.h"
#include "planar/point_obj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace cs2d_test {

using planar_test::TestCircle;
using planar_test::TestLine;
using planar_test::TestParam;
using planar_test::TestPoint;

// Every position in these tests is a short closed-form construction (two circles meeting, a
// polar offset, a circle meeting a line): round-off stays near 1e-15, so a drift or a jump to
// the mirror solution shows far above this, while the solver's own zero tolerance (1e-7) is
// never what is measured.
constexpr double kSamePosition = 1e-9;

class SolverTest : public ::testing::Test {
protected:
    std::unique_ptr<cs_virtInterface2d> solver{createPlanarSolver()};
    // The implementation behind the interface, for what only it shows (lists, flags, settings).
    cs_2d& impl() { return *dynamic_cast<cs_2d*>(solver.get()); }
};

// The point at distance r1 from p and r2 from q on the given side of p -> q (side +1 left, -1
// right). With e = |q - p| the chord foot lies a = (r1² - r2² + e²) / (2e) from p, the
// half-chord is h = sqrt(r1² - a²).
inline point_obj circlesMeet(const point_obj& p, const point_obj& q, double r1, double r2,
                             double side)
{
    const double ex = q.x - p.x;
    const double ey = q.y - p.y;
    const double e = std::sqrt(ex * ex + ey * ey);
    const double a = (r1 * r1 - r2 * r2 + e * e) / (2.0 * e);
    const double h = side * std::sqrt(r1 * r1 - a * a);
    return point_obj(p.x + (a * ex - h * ey) / e, p.y + (a * ey + h * ex) / e);
}

inline point_obj positionOf(const CSTO2_point& p)
{
    return point_obj(p.getX(), p.getY());
}

// Ground A (0, 0) - D (3, 0), crank A-B 1, coupler B-C 3, rocker D-C 2: a Grashof crank-rocker
// (1 + 3 <= 3 + 2), so the crank turns fully and |B - D| stays within [2, 4], inside (1, 5)
// where the coupler and rocker circles cross twice: C never meets a dead point. The crank is B
// at the crank's length from A in the direction of the angle theta; C starts above the ground.
struct FourBar {
    static constexpr double kTheta0 = 0.3;
    static point_obj crankAt(double theta) { return point_obj(std::cos(theta), std::sin(theta)); }
    // side +1: C left of B -> D (above the ground at the start), -1 the mirror branch.
    static point_obj couplerAt(double theta, double side)
    {
        return circlesMeet(crankAt(theta), point_obj(3.0, 0.0), 3.0, 2.0, side);
    }

    void describe(cs_virtInterface2d& solver)
    {
        solver.vtov(&a, &b, &crank, nullptr);
        solver.vslv(&a, &b, &theta);
        solver.vtov(&b, &c, &coupler, nullptr);
        solver.vtov(&d, &c, &rocker, nullptr);
    }

    TestPoint a{"A", 0.0, 0.0, CSTO_fixed};
    TestPoint d{"D", 3.0, 0.0, CSTO_fixed};
    TestPoint b{"B", crankAt(kTheta0).x, crankAt(kTheta0).y};
    TestPoint c{"C", couplerAt(kTheta0, 1.0).x, couplerAt(kTheta0, 1.0).y};
    TestParam crank{"crank", 1.0, CSTO_fixed};
    TestParam coupler{"coupler", 3.0, CSTO_fixed};
    TestParam rocker{"rocker", 2.0, CSTO_fixed};
    TestParam theta{"theta", kTheta0};
};

}  // namespace cs2d_test
