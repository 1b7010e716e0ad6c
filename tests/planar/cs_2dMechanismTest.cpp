// tests/planar/cs_2dMechanismTest.cpp
//
// Mechanisms described through the solver's interface and driven through its change protocol:
// every step must be accepted and land on the closed form of the mechanism.
#include "tests/planar/cs_2dTestSupport.h"

#include <vector>

using namespace cs2d_test;

namespace {

// Half a degree per step: small against any change of the mechanisms' shapes, so the previous
// position is a sound guide for the branch of the next.
constexpr int kStepsPerTurn = 720;

}  // namespace

class cs_2dFourBarTest : public SolverTest {
protected:
    FourBar m;
};

TEST_F(cs_2dFourBarTest, CrankDrivenOverTwoTurnsFollowsTheClosedForm)
{
    m.describe(*solver);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    for (int i = 1; i <= 2 * kStepsPerTurn; ++i) {
        const double angle = FourBar::kTheta0 + 2.0 * kPi * i / kStepsPerTurn;
        TestParam source("source", angle);
        ASSERT_EQ(solver->chgParam(&m.theta, &source), 1) << "step " << i;
        const point_obj eb = FourBar::crankAt(angle);
        const point_obj ec = FourBar::couplerAt(angle, 1.0);
        ASSERT_NEAR(m.b.getX(), eb.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(m.b.getY(), eb.y, kSamePosition) << "step " << i;
        ASSERT_NEAR(m.c.getX(), ec.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(m.c.getY(), ec.y, kSamePosition) << "step " << i;
        ASSERT_NEAR(m.theta.getValue(), angle, kSamePosition) << "step " << i;
    }
    EXPECT_EQ(solver->stopChg(&m.theta), 1);
    EXPECT_EQ(impl().changedElement(), nullptr);
}

// Crank A-B 1 turning about A (0, 0), connecting rod B-C 3, slider C on the guide y = e. With
// |e| + 1 < 3 the rod never stands across the guide, so C keeps to the right:
// C = (B.x + sqrt(9 - (e - B.y)²), e).
struct SliderCrankCase {
    const char* name;
    double offset;   // e
    enum Guide { Line, SlopeFromLeft, SlopeToRight } guide;
};
void PrintTo(const SliderCrankCase& c, std::ostream* out) { *out << c.name; }

const SliderCrankCase kSliderCrankCases[] = {
    {"line_centred", 0.0, SliderCrankCase::Line},
    {"line_offset", 0.5, SliderCrankCase::Line},
    // The slider C seen from a far guide point G left of it in direction 0.
    {"slope_from_guide_point", 0.5, SliderCrankCase::SlopeFromLeft},
    // A far guide point G right of C seen from C in direction 0: the slope's first point is the
    // slider itself, the form that used to jump to the other solution on the first step.
    {"slope_from_slider", -0.5, SliderCrankCase::SlopeToRight},
};

class cs_2dSliderCrankTest : public SolverTest,
                             public ::testing::WithParamInterface<SliderCrankCase> {};

TEST_P(cs_2dSliderCrankTest, CrankDrivenOverTwoTurnsFollowsTheClosedForm)
{
    const SliderCrankCase& k = GetParam();
    const double e = k.offset;
    auto sliderAt = [e](const point_obj& b) {
        return point_obj(b.x + std::sqrt(9.0 - (e - b.y) * (e - b.y)), e);
    };
    const double theta0 = 0.2;
    const point_obj b0(std::cos(theta0), std::sin(theta0));
    const point_obj c0 = sliderAt(b0);
    TestPoint a("A", 0.0, 0.0, CSTO_fixed), b("B", b0.x, b0.y), c("C", c0.x, c0.y);
    TestParam crank("crank", 1.0, CSTO_fixed), rod("rod", 3.0, CSTO_fixed), theta("theta", theta0);
    // Normal form sin(a)x - cos(a)y = d: the direction 0 gives -y = d.
    TestLine guide("guide", -e, 0.0, CSTO_fixed);
    TestPoint far("G", k.guide == SliderCrankCase::SlopeFromLeft ? -100.0 : 100.0, e, CSTO_fixed);
    TestParam guideAngle("guideAngle", 0.0, CSTO_fixed);
    solver->vtov(&a, &b, &crank, nullptr);
    solver->vslv(&a, &b, &theta);
    solver->vtov(&b, &c, &rod, nullptr);
    switch (k.guide) {
    case SliderCrankCase::Line: solver->vinl(&c, &guide); break;
    case SliderCrankCase::SlopeFromLeft: solver->vslv(&far, &c, &guideAngle); break;
    case SliderCrankCase::SlopeToRight: solver->vslv(&c, &far, &guideAngle); break;
    }

    ASSERT_NE(solver->initChg(&theta, 1), 0);
    for (int i = 1; i <= 2 * kStepsPerTurn; ++i) {
        const double angle = theta0 + 2.0 * kPi * i / kStepsPerTurn;
        TestParam source("source", angle);
        ASSERT_EQ(solver->chgParam(&theta, &source), 1) << "step " << i;
        const point_obj eb(std::cos(angle), std::sin(angle));
        const point_obj ec = sliderAt(eb);
        ASSERT_NEAR(b.getX(), eb.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(b.getY(), eb.y, kSamePosition) << "step " << i;
        ASSERT_NEAR(c.getX(), ec.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(c.getY(), ec.y, kSamePosition) << "step " << i;
    }
    EXPECT_EQ(solver->stopChg(&theta), 1);
}

INSTANTIATE_TEST_SUITE_P(Guides, cs_2dSliderCrankTest, ::testing::ValuesIn(kSliderCrankCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Q2 fixed at the origin, Q1 dragged round it on the unit circle, P at 1.5 from Q1 and 2 from
// Q2 (|1.5 - 2| < 1 < 1.5 + 2: two meeting points all the way). The picture turns rigidly, so
// P stays on its side of Q1 -> Q2; only following the previous position keeps it there.
class cs_2dTwoDistanceTest : public SolverTest, public ::testing::WithParamInterface<double> {};

TEST_P(cs_2dTwoDistanceTest, PointKeepsItsBranchWhileItsBaseTurns)
{
    const double side = GetParam();
    const double phi0 = -0.4;
    const point_obj q20(0.0, 0.0);
    const point_obj q10(std::cos(phi0), std::sin(phi0));
    const point_obj p0 = circlesMeet(q10, q20, 1.5, 2.0, side);
    TestPoint q1("Q1", q10.x, q10.y), q2("Q2", q20.x, q20.y, CSTO_fixed), p("P", p0.x, p0.y);
    TestParam r1("r1", 1.5, CSTO_fixed), r2("r2", 2.0, CSTO_fixed);
    solver->vtov(&q1, &p, &r1, nullptr);
    solver->vtov(&q2, &p, &r2, nullptr);

    ASSERT_NE(solver->initChg(&q1, 2), 0);
    for (int i = 1; i <= kStepsPerTurn; ++i) {
        const double phi = phi0 + 2.0 * kPi * i / kStepsPerTurn;
        TestPoint source("source", std::cos(phi), std::sin(phi));
        ASSERT_EQ(solver->chgPoint(&q1, &source), 1) << "step " << i;
        const point_obj expected = circlesMeet(positionOf(source), q20, 1.5, 2.0, side);
        ASSERT_NEAR(q1.getX(), source.getX(), kSamePosition) << "step " << i;
        ASSERT_NEAR(q1.getY(), source.getY(), kSamePosition) << "step " << i;
        ASSERT_NEAR(p.getX(), expected.x, kSamePosition) << "step " << i;
        ASSERT_NEAR(p.getY(), expected.y, kSamePosition) << "step " << i;
    }
    EXPECT_EQ(solver->stopChg(&q1), 1);
}

INSTANTIATE_TEST_SUITE_P(Sides, cs_2dTwoDistanceTest, ::testing::Values(1.0, -1.0),
                         [](const auto& info) { return info.param > 0 ? "left" : "right"; });
