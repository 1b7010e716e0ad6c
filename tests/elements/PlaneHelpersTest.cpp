// tests/elements/PlaneHelpersTest.cpp
//
// The line helpers shared by elements and the symbol manager, against hand calculations.
#include "elements/PlaneHelpers.h"

#include "drawing/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Round-off of a handful of products and one sin/cos.
constexpr double kExact = 1e-12;

// ---- footOfPerpendicular --------------------------------------------------------------------------

// The helper goes from (x0, y0) along (sin a, -cos a): the foot lies on the line through (x0, y0)
// whose normal has angle a, not on the line of direction a. Callers add pi/2 where they mean the
// latter; "correcting" the helper would move every one of them.
struct FootCase {
    // Becomes the gtest case name through the generator below, so it has to be unique in the table
    // and use only letters, digits and underscores.
    const char* name;
    // (x0, y0) is a point of the line, a the angle of its normal, (px, py) the point to drop and
    // (fx, fy) the expected foot.
    double x0, y0, a, px, py, fx, fy;
};
// For a = pi/4 the line leaves (1, 1) along (0.707, -0.707), which is x + y = 2. So (3, 3) drops
// back to (1, 1), and (2, 0), being on the line already, stays where it is.
const FootCase kFootCases[] = {
    {"normal_angle_0_is_the_y_axis", 0, 0, 0, 3, 4, 0, 4},
    {"normal_angle_half_pi_is_the_x_axis", 0, 0, kPi / 2, 3, 4, 3, 0},
    {"normal_quarter_pi_through_1_1", 1, 1, kPi / 4, 3, 3, 1, 1},
    {"point_already_on_the_line", 1, 1, kPi / 4, 2, 0, 2, 0},
};
class FootOfPerpendicularTest : public ::testing::TestWithParam<FootCase> {};
TEST_P(FootOfPerpendicularTest, FootOnTheLineWhoseNormalHasAngleA) {
    const FootCase& c = GetParam();
    double fx = 0, fy = 0;
    footOfPerpendicular(c.x0, c.y0, c.a, c.px, c.py, fx, fy);
    EXPECT_NEAR(fx, c.fx, kExact);
    EXPECT_NEAR(fy, c.fy, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, FootOfPerpendicularTest, ::testing::ValuesIn(kFootCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- lineThroughPoints ------------------------------------------------------------------------------

struct ThroughCase {
    const char* name;
    // d and a are the expected normal form: a point is on the line when x * sin a - y * cos a = d.
    // Here a is the direction from the first point to the second, and the sign of d depends on
    // that order.
    double x1, y1, x2, y2, d, a;
};
// The first row has direction 0, so d = 0 * 0 - (-1) * 1 = 1. Equal points have no direction; with
// a = 0 the formula leaves d = -y = -3.
const ThroughCase kThroughCases[] = {
    {"horizontal_below_origin", 0, -1, 1, -1, 1, 0},
    {"vertical_right_of_origin", 2, 0, 2, 5, 2, kPi / 2},
    {"leftwards_through_origin", 1, 0, -1, 0, 0, kPi},
    {"equal_points_give_angle_0", 2, 3, 2, 3, -3, 0},
};
class LineThroughPointsTest : public ::testing::TestWithParam<ThroughCase> {};
TEST_P(LineThroughPointsTest, NormalFormHoldsForBothPoints) {
    const ThroughCase& c = GetParam();
    // No row expects 99, so an output the helper fails to set shows up as a mismatch.
    double d = 99, a = 99;
    lineThroughPoints(c.x1, c.y1, c.x2, c.y2, d, a);
    EXPECT_NEAR(d, c.d, kExact);
    EXPECT_NEAR(a, c.a, kExact);
    // Puts both points into the returned form, which ties d and a to each other independently of
    // the table's values.
    EXPECT_NEAR(c.x1 * std::sin(a) - c.y1 * std::cos(a), d, kExact);
    EXPECT_NEAR(c.x2 * std::sin(a) - c.y2 * std::cos(a), d, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, LineThroughPointsTest, ::testing::ValuesIn(kThroughCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- projectOnSegment ---------------------------------------------------------------------------------

// The segment from (0, 0) to (4, 0) unless the case says otherwise.
struct SegmentCase {
    const char* name;
    // The two segment ends, then the point to project.
    double x1, y1, x2, y2, px, py;
    // True stops the result at the segment's ends; false lets it run along the whole line.
    bool clamp;
    double ex, ey;
};
// The slanted row: (2, 0) along (2, 2) gives 4 / 8 = 0.5 of the length, hence (1, 1). For (7, 2)
// the fraction is 28 / 16 = 1.75, cut to 1 when clamped and kept when free.
const SegmentCase kSegmentCases[] = {
    {"inside_drops_to_the_foot", 0, 0, 4, 0, 1, 3, true, 1, 0},
    {"beyond_second_end_clamped", 0, 0, 4, 0, 7, 2, true, 4, 0},
    {"before_first_end_clamped", 0, 0, 4, 0, -2, 2, true, 0, 0},
    {"beyond_second_end_free", 0, 0, 4, 0, 7, 2, false, 7, 0},
    {"slanted_segment", 0, 0, 2, 2, 2, 0, true, 1, 1},
    {"degenerate_clamped_takes_first_end", 1, 1, 1, 1, 5, 5, true, 1, 1},
    {"degenerate_free_leaves_the_point", 1, 1, 1, 1, 5, 5, false, 5, 5},
};
class ProjectOnSegmentTest : public ::testing::TestWithParam<SegmentCase> {};
TEST_P(ProjectOnSegmentTest, MovesThePointAsExpected) {
    const SegmentCase& c = GetParam();
    // The helper overwrites the point it is given, so it works on copies of the constant case.
    double px = c.px, py = c.py;
    projectOnSegment(c.x1, c.y1, c.x2, c.y2, px, py, c.clamp);
    EXPECT_NEAR(px, c.ex, kExact);
    EXPECT_NEAR(py, c.ey, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, ProjectOnSegmentTest, ::testing::ValuesIn(kSegmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wrapAngleDifference ------------------------------------------------------------------------------

struct WrapCase {
    const char* name;
    // The expected value is b - a, brought into the range by whole turns.
    double a, b, expect;
};
// From 3 to -3 the plain difference is -6; one turn added gives about 0.283, the short way across
// the cut. In the last row 7 is more than a turn, and one turn less gives about 0.717.
const WrapCase kWrapCases[] = {
    {"across_the_cut", 3.0, -3.0, 2 * kPi - 6.0},
    {"plus_pi_stays_pi", 0.0, kPi, kPi},
    {"minus_pi_becomes_pi", 0.0, -kPi, kPi},
    {"negative_past_a_turn", 0.0, -4.0, 2 * kPi - 4.0},
    {"small_negative_stays", 0.0, -0.5, -0.5},
    {"equal_angles", 1.0, 1.0, 0.0},
    {"more_than_a_turn", 0.0, 7.0, 7.0 - 2 * kPi},
};
class WrapAngleDifferenceTest : public ::testing::TestWithParam<WrapCase> {};
TEST_P(WrapAngleDifferenceTest, IntoMinusPiExclusiveToPiInclusive) {
    const WrapCase& c = GetParam();
    // The tolerance doesn't blur the two ends of the range: -pi in place of pi would be off by a
    // full turn.
    EXPECT_NEAR(wrapAngleDifference(c.a, c.b), c.expect, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, WrapAngleDifferenceTest, ::testing::ValuesIn(kWrapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}   // namespace
