// tests/planar/cs_2dCircleDragTest.cpp
//
// A circle's centre dragged through chgPoint, as the window drags it: the circle keeps its
// radius and its constraint, and the centre goes, step by step, to the admissible centre
// nearest the pointer.
#include "tests/planar/cs_2dTestSupport.h"

#include <functional>

using namespace cs2d_test;

namespace {

constexpr double kRadius = 2.0;

// The point at distance r from c in the direction of t.
point_obj towards(const point_obj& c, const point_obj& t, double r)
{
    const double d = std::hypot(t.x - c.x, t.y - c.y);
    return point_obj(c.x + r * (t.x - c.x) / d, c.y + r * (t.y - c.y) / d);
}

struct CircleDragCase {
    const char* name;
    // Describes the circle's one constraint against fixed geometry.
    std::function<void(cs_virtInterface2d&, TestCircle&)> constrain;
    // The admissible centre nearest the pointer t, in closed form.
    std::function<point_obj(const point_obj&)> nearest;
};
void PrintTo(const CircleDragCase& c, std::ostream* out) { *out << c.name; }

TestPoint g_through("P", 2.0, 0.0, CSTO_fixed);
// The line y = -2 (normal form x sin 0 - y cos 0 = 2).
TestLine g_floor("L", 2.0, 0.0, CSTO_fixed);
TestCircle g_other("K", 4.0, 0.0, 2.0, CSTO_fixed);

const CircleDragCase kCircleDragCases[] = {
    // Through P: the centre stays at the radius from P.
    {"through_point",
     [](cs_virtInterface2d& s, TestCircle& c) { s.vinc(&g_through, &c); },
     [](const point_obj& t) { return towards(point_obj(2.0, 0.0), t, kRadius); }},
    // Touching the line y = -2 from above: the centre stays on y = 0.
    {"tangent_to_line",
     [](cs_virtInterface2d& s, TestCircle& c) { s.ltgc(&g_floor, &c, 1); },
     [](const point_obj& t) { return point_obj(t.x, 0.0); }},
    // Touching K from outside: the centre stays at the sum of the radii from K's centre.
    {"tangent_to_circle",
     [](cs_virtInterface2d& s, TestCircle& c) { s.ctgc(&g_other, &c, 1); },
     [](const point_obj& t) { return towards(point_obj(4.0, 0.0), t, 2.0 + kRadius); }},
};

}  // namespace

class cs_2dCircleCentreDragTest : public SolverTest,
                                  public ::testing::WithParamInterface<CircleDragCase> {};

// Circle (0, 0) radius 2 with its centre M dragged in four steps towards (-1, 2).
TEST_P(cs_2dCircleCentreDragTest, CentreGoesToTheNearestAdmissibleCentre)
{
    TestPoint m("M", 0.0, 0.0);
    TestParam r("r", kRadius, CSTO_fixed);
    TestCircle circle("C", 0.0, 0.0, kRadius);
    solver->setCircleMidPoint(&m, &circle);
    solver->setCircleRadius(&r, &circle);
    GetParam().constrain(*solver, circle);
    ASSERT_NE(solver->initChg(&m, 2), 0);
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const point_obj target(-0.25 * i, 0.5 * i);
        TestPoint source("source", target.x, target.y);
        ASSERT_EQ(solver->chgPoint(&m, &source), 1);
        const point_obj expected = GetParam().nearest(target);
        EXPECT_NEAR(m.getX(), expected.x, kSamePosition);
        EXPECT_NEAR(m.getY(), expected.y, kSamePosition);
        EXPECT_NEAR(circle.x(), expected.x, kSamePosition);
        EXPECT_NEAR(circle.y(), expected.y, kSamePosition);
        EXPECT_NEAR(circle.getRadius(), kRadius, kSamePosition);
    }
    EXPECT_EQ(solver->stopChg(&m), 1);
}

INSTANTIATE_TEST_SUITE_P(Constraints, cs_2dCircleCentreDragTest,
                         ::testing::ValuesIn(kCircleDragCases),
                         [](const ::testing::TestParamInfo<CircleDragCase>& info) {
                             return std::string(info.param.name);
                         });
// Solved from its centre, the circle must end through its point: the search that places the
// centre from the point must not be left out of the plan because the circle reads its centre as
// a part rather than as an argument.
TEST_F(SolverTest, CircleSolvedFromItsCentreGoesThroughItsPoint)
{
    TestPoint m("M", 0.0, 0.0);
    TestPoint p("P", 2.0, 1.0, CSTO_fixed);
    TestParam r("r", kRadius, CSTO_fixed);
    TestCircle circle("C", 0.0, 0.0, kRadius);
    solver->setCircleMidPoint(&m, &circle);
    solver->setCircleRadius(&r, &circle);
    solver->vinc(&p, &circle);
    ASSERT_EQ(solver->makeConsistent(&m), 1);
    // Found by a search, so to the solver's zero tolerance (1e-7), not to round-off.
    EXPECT_NEAR(std::hypot(m.getX() - 2.0, m.getY() - 1.0), kRadius, 1e-6);
    EXPECT_NEAR(circle.x(), m.getX(), kSamePosition);
    EXPECT_NEAR(circle.y(), m.getY(), kSamePosition);
}
