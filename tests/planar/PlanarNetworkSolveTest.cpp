// tests/planar/PlanarNetworkSolveTest.cpp
//
// Planar networks solved end to end through the manager's change protocol: the manager finds the
// distribution, builds the plan from the planar steps it chooses, and every change value runs the
// plan and commits it. The solved positions are compared with closed forms at every step.
#include "PlanarNetTestSupport.h"

#include "network/graph/cn_arg.h"
#include "network/plans/ev_base.h"
#include "planar/cn2_constraints.h"
#include "planar/cn2_pt.h"

#include <gtest/gtest.h>

#include <cmath>

using planar_test::PlanarNetTest;

namespace {

// Every position here is a short closed-form construction of two well-separated circles or a
// polar offset: round-off stays near 1e-15, so a drift or a jump to the mirror point shows far
// above this, while the solver's own zero tolerance (1e-7) is never what is being measured.
constexpr double kSamePosition = 1e-9;

// Half a degree per step: small against any change of the configuration's shape, so the
// previous position is a sound guide for the branch of the next.
constexpr int kStepsPerTurn = 720;

// The point at distance r1 from p and r2 from q on the given side of p -> q (side +1 left,
// -1 right). With e = |q - p| the chord foot lies a = (r1² - r2² + e²) / (2e) from p, the
// half-chord is h = sqrt(r1² - a²).
point_obj circlesMeet(const point_obj& p, const point_obj& q, double r1, double r2, double side)
{
    const double ex = q.x - p.x;
    const double ey = q.y - p.y;
    const double e = std::sqrt(ex * ex + ey * ey);
    const double a = (r1 * r1 - r2 * r2 + e * e) / (2.0 * e);
    const double h = side * std::sqrt(r1 * r1 - a * a);
    return point_obj(p.x + (a * ex - h * ey) / e, p.y + (a * ey + h * ex) / e);
}

// Which side of p -> q the point x lies on: +1 left, -1 right.
double sideOf(const point_obj& p, const point_obj& q, const point_obj& x)
{
    const double cross = (q.x - p.x) * (x.y - p.y) - (q.y - p.y) * (x.x - p.x);
    return cross >= 0.0 ? 1.0 : -1.0;
}

// Fixes every coordinate of a point: the distribution leaves it where it is.
cn2_pt* fixedPoint(double x, double y, CNManager& manager, const char* name)
{
    auto* p = new cn2_pt(x, y, &manager, name);
    p->updateDof();
    return p;
}

// A frozen length or angle of the network.
cn_arg* fixedArg(double value, CNManager& manager, const char* name)
{
    auto* a = new cn_arg(value, &manager, name);
    a->updateDof();
    return a;
}

}  // namespace

// Ground A (0, 0) - D (3, 0), crank A-B 1, coupler B-C 3, rocker D-C 2: a Grashof crank-rocker
// (1 + 3 <= 3 + 2), so the crank turns fully and |B - D| stays within [2, 4], inside the range
// (1, 5) where coupler and rocker circles cross twice: C never meets a dead point.
class PlanarNetworkSolveFourBar : public PlanarNetTest {
protected:
    static constexpr double kCrank = 1.0;
    static constexpr double kCoupler = 3.0;
    static constexpr double kRocker = 2.0;
    static constexpr double kGround = 3.0;

    static point_obj crankPoint(double theta) { return point_obj(kCrank * std::cos(theta), kCrank * std::sin(theta)); }
};

TEST_F(PlanarNetworkSolveFourBar, CrankDrivenOverTwoTurnsFollowsTheClosedForm)
{
    const double theta0 = 0.3;
    const point_obj d0(kGround, 0.0);
    const point_obj b0 = crankPoint(theta0);
    // C above the ground line at the start: the left side of B -> D.
    const point_obj c0 = circlesMeet(b0, d0, kCoupler, kRocker, 1.0);
    ASSERT_GT(c0.y, 0.0);
    const double branch = sideOf(b0, d0, c0);

    cn2_pt* a = fixedPoint(0.0, 0.0, manager, "A");
    cn2_pt* d = fixedPoint(kGround, 0.0, manager, "D");
    auto* b = new cn2_pt(b0.x, b0.y, &manager, "B");
    auto* c = new cn2_pt(c0.x, c0.y, &manager, "C");
    auto* theta = new cn_arg(theta0, &manager, "theta");
    new cn2_vtov(a, b, fixedArg(kCrank, manager, "crank"), &manager, "");
    new cn2_vslv(a, b, theta, &manager, "");
    new cn2_vtov(b, c, fixedArg(kCoupler, manager, "coupler"), &manager, "");
    new cn2_vtov(d, c, fixedArg(kRocker, manager, "rocker"), &manager, "");

    unsigned selector = 1;
    ASSERT_EQ(manager.prepareForChange(theta, selector, 0, 1), 1);
    ASSERT_NE(manager.getPlan(), nullptr);
    // The plan computes B from the crank's distance and slope, C from two distances.
    ASSERT_NE(b->findConstructor(false), nullptr);
    EXPECT_STREQ(b->findConstructor(false)->getTypeName(), "ev2_pt_ds");
    ASSERT_NE(c->findConstructor(false), nullptr);
    EXPECT_STREQ(c->findConstructor(false)->getTypeName(), "ev2_pt_dd");
    for (int i = 1; i <= 2 * kStepsPerTurn; ++i) {
        const double angle = theta0 + 2.0 * kPi * i / kStepsPerTurn;
        ASSERT_EQ(manager.changeDoubles(theta, selector, angle, 0.0, 0.0), 1) << "step " << i;
        const point_obj expectedB = crankPoint(angle);
        const point_obj expectedC = circlesMeet(expectedB, d0, kCoupler, kRocker, branch);
        const point_obj pb = b->getPoint();
        const point_obj pc = c->getPoint();
        ASSERT_NEAR(pb.x, expectedB.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(pb.y, expectedB.y, kSamePosition) << "step " << i;
        ASSERT_NEAR(pc.x, expectedC.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(pc.y, expectedC.y, kSamePosition) << "step " << i;
        // The ground never moves.
        ASSERT_EQ(a->getPoint().x, 0.0);
        ASSERT_EQ(d->getPoint().x, kGround);
    }
    EXPECT_EQ(manager.stopChange(theta, selector), 1);
    EXPECT_EQ(manager.getPlan(), nullptr);
}

// Base points Q1 and Q2 on opposite ends of a unit bar turning about O; P at 1.5 from Q1 and 2 from
// Q2, each side of Q1 -> Q2 in a manager of its own. Over a full turn of the bar each side sweeps
// the whole plane, so only following the previous position keeps P off the mirror point.
class PlanarNetworkSolveTwoDistances : public ::testing::Test {
protected:
    static constexpr double kArm = 1.0;
    static constexpr double kFromQ1 = 1.5;
    static constexpr double kFromQ2 = 2.0;
};

TEST_F(PlanarNetworkSolveTwoDistances, PointKeepsItsBranchWhileTheBasesTurn)
{
    const double phi0 = -0.4;
    const point_obj q10(kArm * std::cos(phi0), kArm * std::sin(phi0));
    const point_obj q20(-q10.x, -q10.y);
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side > 0.0 ? "left of Q1 -> Q2" : "right of Q1 -> Q2");
        CNManager net;
        const point_obj p0 = circlesMeet(q10, q20, kFromQ1, kFromQ2, side);
        cn2_pt* o = fixedPoint(0.0, 0.0, net, "O");
        auto* q1 = new cn2_pt(q10.x, q10.y, &net, "Q1");
        auto* q2 = new cn2_pt(q20.x, q20.y, &net, "Q2");
        auto* p = new cn2_pt(p0.x, p0.y, &net, "P");
        auto* phi = new cn_arg(phi0, &net, "phi");
        // Q1 at the arm's length in direction phi from O, Q2 the same seen backwards (O -> ... from Q2).
        new cn2_vtov(o, q1, fixedArg(kArm, net, "arm1"), &net, "");
        new cn2_vslv(o, q1, phi, &net, "");
        new cn2_vtov(q2, o, fixedArg(kArm, net, "arm2"), &net, "");
        new cn2_vslv(q2, o, phi, &net, "");
        new cn2_vtov(q1, p, fixedArg(kFromQ1, net, "r1"), &net, "");
        new cn2_vtov(q2, p, fixedArg(kFromQ2, net, "r2"), &net, "");

        unsigned selector = 1;
        ASSERT_EQ(net.prepareForChange(phi, selector, 0, 1), 1);
        ASSERT_NE(p->findConstructor(false), nullptr);
        EXPECT_STREQ(p->findConstructor(false)->getTypeName(), "ev2_pt_dd");
        for (int i = 1; i <= kStepsPerTurn; ++i) {
            const double angle = phi0 + 2.0 * kPi * i / kStepsPerTurn;
            ASSERT_EQ(net.changeDoubles(phi, selector, angle, 0.0, 0.0), 1) << "step " << i;
            const point_obj q1e(kArm * std::cos(angle), kArm * std::sin(angle));
            const point_obj q2e(-q1e.x, -q1e.y);
            const point_obj expected = circlesMeet(q1e, q2e, kFromQ1, kFromQ2, side);
            ASSERT_NEAR(q1->getPoint().x, q1e.x, kSamePosition) << "step " << i;
            ASSERT_NEAR(q1->getPoint().y, q1e.y, kSamePosition) << "step " << i;
            ASSERT_NEAR(q2->getPoint().x, q2e.x, kSamePosition) << "step " << i;
            ASSERT_NEAR(q2->getPoint().y, q2e.y, kSamePosition) << "step " << i;
            ASSERT_NEAR(p->getPoint().x, expected.x, kSamePosition) << "step " << i;
            ASSERT_NEAR(p->getPoint().y, expected.y, kSamePosition) << "step " << i;
        }
        EXPECT_EQ(net.stopChange(phi, selector), 1);
    }
}
