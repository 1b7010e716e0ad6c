// tests/elements/ArcHelpersTest.cpp
#include "elements/PlaneHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kExact = 1e-12;

struct Arc {
    double cx = 0, cy = 0, r = 0, a1 = 0, a2 = 0;
};

// a moved by whole turns into (-pi, pi].
double wrapped(double a) { return a - 2 * kPi * std::ceil((a - kPi) / (2 * kPi)); }

}  // namespace

// A sweep of +pi/2 from (1, 1) to (0, 0) turns counter-clockwise about (1, 0); the arc helper
// used to build the mirrored arc about (0, 1), so a written arc came back mirrored.
TEST(ArcFromSweep, APositiveSweepTurnsCounterClockwise) {
    Arc a;
    ASSERT_EQ(arcFromSweep(1, 1, kPi / 2, 0, 0, a.cx, a.cy, a.r, a.a1, a.a2), 1);
    EXPECT_NEAR(a.cx, 1, kExact);
    EXPECT_NEAR(a.cy, 0, kExact);
    EXPECT_NEAR(a.r, 1, kExact);
    EXPECT_NEAR(wrapped(a.a1), kPi / 2, kExact);
    EXPECT_NEAR(a.a2 - a.a1, kPi / 2, kExact);
    EXPECT_NEAR(wrapped(a.a2), kPi, kExact);
    // Turning counter-clockwise keeps the centre on the left of the chord's direction (-1, -1)
    // and bulges the quarter arc out to the right: cross((-1, -1), p - start) > 0 on the left.
    auto cross = [](double px, double py) { return -1 * (py - 1) - (-1) * (px - 1); };
    const double m = (a.a1 + a.a2) / 2;
    EXPECT_GT(cross(a.cx, a.cy), 0);
    EXPECT_LT(cross(a.cx + a.r * std::cos(m), a.cy + a.r * std::sin(m)), 0);

    ASSERT_EQ(arcFromSweep(1, 1, -kPi / 2, 0, 0, a.cx, a.cy, a.r, a.a1, a.a2), 1);
    EXPECT_NEAR(a.cx, 0, kExact);
    EXPECT_NEAR(a.cy, 1, kExact);
    EXPECT_NEAR(a.a2 - a.a1, -kPi / 2, kExact);
}

struct SweepCase {
    const char* name;
    double x1, y1, s, x2, y2;
};
const SweepCase kSweepCases[] = {
    {"quarter_ccw", 1, 1, kPi / 2, 0, 0},
    {"quarter_cw", 1, 1, -kPi / 2, 0, 0},
    {"half_ccw", -2, 0, kPi, 2, 0},
    {"three_quarters_ccw", 0, 0, 3 * kPi / 2, 3, 1},
    {"three_quarters_cw", 0, 0, -3 * kPi / 2, 3, 1},
    {"small_cw", 5, -1, -0.1, 4, 2},
};
class ArcFromSweepTest : public ::testing::TestWithParam<SweepCase> {};

// Turning the start about the centre by the sweep (counter-clockwise when positive) gives the
// end, and the two angles are the start's and the end's, a2 - a1 = s.
TEST_P(ArcFromSweepTest, TurningTheStartBySweepGivesTheEnd) {
    const SweepCase& c = GetParam();
    Arc a;
    ASSERT_EQ(arcFromSweep(c.x1, c.y1, c.s, c.x2, c.y2, a.cx, a.cy, a.r, a.a1, a.a2), 1);
    const double rx = c.x1 - a.cx, ry = c.y1 - a.cy;
    EXPECT_NEAR(a.cx + std::cos(c.s) * rx - std::sin(c.s) * ry, c.x2, 1e-9);
    EXPECT_NEAR(a.cy + std::sin(c.s) * rx + std::cos(c.s) * ry, c.y2, 1e-9);
    EXPECT_NEAR(a.r, std::hypot(c.x2 - a.cx, c.y2 - a.cy), 1e-9);
    EXPECT_NEAR(a.a2 - a.a1, c.s, kExact);
    EXPECT_NEAR(a.cx + a.r * std::cos(a.a1), c.x1, 1e-9);
    EXPECT_NEAR(a.cy + a.r * std::sin(a.a1), c.y1, 1e-9);
    EXPECT_NEAR(a.cx + a.r * std::cos(a.a2), c.x2, 1e-9);
    EXPECT_NEAR(a.cy + a.r * std::sin(a.a2), c.y2, 1e-9);
    EXPECT_LE(a.a2, 2 * kPi);
}
INSTANTIATE_TEST_SUITE_P(Table, ArcFromSweepTest, ::testing::ValuesIn(kSweepCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcFromSweep, NoSweepGivesNoArc) {
    Arc a;
    EXPECT_EQ(arcFromSweep(0, 0, 0, 1, 1, a.cx, a.cy, a.r, a.a1, a.a2), 0);
}

struct TangentCase {
    const char* name;
    double x1, y1, t, x2, y2;
    double cx, cy, r;   // by hand
    bool ccw;
};
const TangentCase kTangentCases[] = {
    {"left_turn", 0, 0, 0, 1, 1, 0, 1, 1, true},
    {"right_turn", 0, 0, 0, 1, -1, 0, -1, 1, false},
    {"left_turn_past_the_axis", 0, 0, kPi, 1, -1, 0, -1, 1, true},
    {"right_turn_past_the_axis", 0, 0, kPi, 1, 1, 0, 1, 1, false},
    {"half_circle", 2, 1, kPi / 2, 0, 1, 1, 1, 1, true},
};
class ArcFromTangentTest : public ::testing::TestWithParam<TangentCase> {};

// The arc leaves the start along the tangent and ends at the end; its angles run up for a left
// turn and down for a right turn, by less than a whole turn.
TEST_P(ArcFromTangentTest, LeavesAlongTheTangentAndEndsAtTheEnd) {
    const TangentCase& c = GetParam();
    Arc a;
    ASSERT_EQ(arcFromTangent(c.x1, c.y1, c.t, c.x2, c.y2, a.cx, a.cy, a.r, a.a1, a.a2), 1);
    EXPECT_NEAR(a.cx, c.cx, kExact);
    EXPECT_NEAR(a.cy, c.cy, kExact);
    EXPECT_NEAR(a.r, c.r, kExact);
    EXPECT_NEAR(a.cx + a.r * std::cos(a.a1), c.x1, kExact);
    EXPECT_NEAR(a.cy + a.r * std::sin(a.a1), c.y1, kExact);
    EXPECT_NEAR(a.cx + a.r * std::cos(a.a2), c.x2, kExact);
    EXPECT_NEAR(a.cy + a.r * std::sin(a.a2), c.y2, kExact);
    const double sense = c.ccw ? 1 : -1;
    EXPECT_GT(sense * (a.a2 - a.a1), 0);
    EXPECT_LT(std::fabs(a.a2 - a.a1), 2 * kPi);
    // The direction of passage at the start, sense * (-sin a1, cos a1), is the tangent.
    EXPECT_NEAR(-sense * std::sin(a.a1), std::cos(c.t), kExact);
    EXPECT_NEAR(sense * std::cos(a.a1), std::sin(c.t), kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, ArcFromTangentTest, ::testing::ValuesIn(kTangentCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ArcFromTangent, AnEndOnTheTangentGivesNoArc) {
    Arc a;
    EXPECT_EQ(arcFromTangent(1, 1, 0, 3, 1, a.cx, a.cy, a.r, a.a1, a.a2), 0);
    EXPECT_EQ(arcFromTangent(0, 0, 0, -2, 0, a.cx, a.cy, a.r, a.a1, a.a2), 0) << "behind the start";
}
