// tests/planar/line_objTest.cpp
#include "planar/line_obj.h"

#include "planar/circle_obj.h"
#include "planar/normAngle.h"
#include "PlaneGeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

using namespace planar_test;

namespace {

// Checks the planar line type in two ways: against tables of values worked out by hand, and
// against geometric properties on random lines and circles. The builders below turn plain points
// into lines and circles, the methods under test produce points, tangents or circles from them,
// and signedLineDistance then measures the results. A signed distance is positive on the left of
// the line's direction, and the side flags in the tables follow the same sense. Tangent and circle
// makers take a config or flag number, so the random tests also check that different numbers give
// different solutions.
constexpr double kHandTol = 1e-12;
// This is const and not constexpr because std::sqrt is not portably usable in constant
// expressions.
const double kSqrt3 = std::sqrt(3.0);

// The EXPECT checks let a test go on after a mismatch, so one run shows every wrong coordinate. A
// tolerance of 0 demands exact equality.
void expectPoint(const point_obj& actual, const point_obj& expect, double tol = kHandTol)
{
    EXPECT_NEAR(actual.x, expect.x, tol);
    EXPECT_NEAR(actual.y, expect.y, tol);
    EXPECT_NEAR(actual.z, expect.z, tol);
}

// Callers may pass a direction of any length, because setFrom scales it to a unit vector. A zero
// direction stays zero.
line_obj lineFrom(const point_obj& b, const point_obj& d)
{
    line_obj l;
    l.setFrom(b, d);
    return l;
}

circle_obj circleAt(const point_obj& c, double r)
{
    circle_obj circle;
    circle.setFrom(c, r);
    return circle;
}

// The same oriented line up to length of direction: unit direction and signed offset of the origin.
std::pair<point_obj, double> orientedLine(const line_obj& l)
{
    // The direction is scaled first because tangentThroughPoint leaves results such as (4, 3) in
    // dir. A line run backwards has the opposite unit direction, so it counts as a different line.
    return {l.dir.unit(), signedLineDistance(l, kZeroPoint)};
}

// Two oriented lines differ visibly (in unit direction or offset).
bool differ(const line_obj& a, const line_obj& b)
{
    const auto [da, oa] = orientedLine(a);
    const auto [db, ob] = orientedLine(b);
    // Both parts are needed: the tangents y = 1 and y = -1 to two unit circles on the x axis, both
    // run along -x, share a direction and differ only in their offset.
    return da.distance(db) > 1e-6 || std::fabs(oa - ob) > 1e-6;
}

TEST(line_obj, MakersStoreUnitDirections)
{
    line_obj l;
    // The direction (0, -4) has length 4 and is stored as (0, -1).
    l.setFrom({1, 2}, {0, -4});
    expectPoint(l.base, {1, 2});
    expectPoint(l.dir, {0, -1});
    // A zero direction has no unit vector. It must come out as zero, not as the NaN that dividing
    // by its length would give.
    l.setFrom({1, 2}, kZeroPoint);
    expectPoint(l.dir, kZeroPoint);
    l.setFromAngle({3, 3}, kPi / 2);
    expectPoint(l.dir, {0, 1});
    // The difference (3, 4) has length 5, which gives the direction (0.6, 0.8).
    l.setThrough({1, 1}, {4, 5});
    expectPoint(l.base, {1, 1});
    expectPoint(l.dir, {0.6, 0.8});
}

TEST(line_obj, DistancesFeetAndSides)
{
    // The line is y = 1 run along +x, so its left side is y > 1 and signed distances equal y - 1.
    const line_obj l = lineFrom({1, 1}, {1, 0});
    point_obj f;
    EXPECT_DOUBLE_EQ(l.distance({5, 4}, &f), 3);
    expectPoint(f, {5, 1});
    expectPoint(l.project({-2, -7}), {-2, 1});
    EXPECT_DOUBLE_EQ(l.signedDistance({5, 4}), 3);
    EXPECT_DOUBLE_EQ(l.signedDistance({5, -1}), -2);
    EXPECT_DOUBLE_EQ(l.signedDistance({5, 1}), 0);
    // The point is 1e-9 off the line, within the tolerance of 1e-7; the next one is 0.1 off and
    // fails.
    EXPECT_TRUE(l.contains({9, 1 + 1e-9}, 1e-7));
    EXPECT_FALSE(l.contains({9, 1.1}, 1e-7));
    EXPECT_TRUE(l.isLeft({0, 2}));
    EXPECT_FALSE(l.isLeft({0, 0}));
    // A point exactly on the line is not left of it, so the side test is strict.
    EXPECT_FALSE(l.isLeft({0, 1}));
    EXPECT_TRUE(l.isRight({0, 0}));
    EXPECT_FALSE(l.isRight({0, 2}));
}

TEST(line_obj, IntersectMeetsBothLines)
{
    const auto p = lineFrom({0, 0}, {1, 0}).intersect(lineFrom({2, -3}, {0, 1}));
    ASSERT_TRUE(p);
    expectPoint(*p, {2, 0});
    RandomGeometry random(21);
    for (int i = 0; i < kRandomCases; ++i) {
        const line_obj a = lineFrom(random.point(), random.unitDirection());
        const line_obj b = lineFrom(random.point(), random.unitDirection());
        // For unit directions the z of the cross product is the sine of the angle between the
        // lines; 0.05 is about 2.9 degrees.
        if (std::fabs(a.dir.cross(b.dir).z) < 0.05)
            continue;   // nearly parallel: the meeting point is far out and its round-off large
        const auto q = a.intersect(b);
        ASSERT_TRUE(q);
        // The point has to lie on both lines, so each one is measured separately.
        EXPECT_NEAR(signedLineDistance(a, *q), 0, 1e-10);
        EXPECT_NEAR(signedLineDistance(b, *q), 0, 1e-10);
    }
}

// Regression: parallel lines off the axes used to meet "at infinity" and were reported as found.
TEST(line_obj, IntersectOfParallelLinesIsNoneNotInfinity)
{
    EXPECT_FALSE(lineFrom({0, 0}, {0.6, 0.8}).intersect(lineFrom({1, 0}, {0.6, 0.8})));
    // Opposite directions are parallel too, so the sign of the second direction must not matter.
    EXPECT_FALSE(lineFrom({0, 0}, {0.6, 0.8}).intersect(lineFrom({1, 0}, {-0.6, -0.8})));
    EXPECT_FALSE(lineFrom({0, 0}, {1, 0}).intersect(lineFrom({0, 1}, {1, 0})));
    // Both calls describe the x axis. Coincident lines share every point, so there is no single
    // meeting point to return.
    EXPECT_FALSE(lineFrom({0, 0}, {1, 0}).intersect(lineFrom({5, 0}, {1, 0})));
    // Directions 1e-8 rad apart: the point would lie some 1e8 units out.
    EXPECT_FALSE(lineFrom({0, 0}, {1, 0}).intersect(lineFrom({0, 1}, {std::cos(1e-8), std::sin(1e-8)})));
}

// Regression: direction angles +pi and -pi (both along -x) used to be 2 pi apart, so parallel
// lines were taken as crossing.
TEST(line_obj, AngleToFoldsDifferenceOfDirectionAngles)
{
    const line_obj alongMinusXAbove = lineFrom({0, 0}, {-1, 0.0});
    // The negative zero matters: atan2(-0.0, -1) is -pi, while atan2(0.0, -1) on the line above is
    // +pi. Written as plain 0, the case would no longer cover the fold.
    const line_obj alongMinusXBelow = lineFrom({0, 1}, {-1, -0.0});
    EXPECT_NEAR(alongMinusXAbove.angleTo(alongMinusXBelow), 0, kHandTol);
    point_obj d179, dm179;
    d179.fromAngle(179 / kDegreesPerRadian);
    dm179.fromAngle(-179 / kDegreesPerRadian);
    // The raw difference is -179 - 179 = -358 degrees, which folds to +2 degrees. The bases play
    // no part in the angle, so they are left at their defaults.
    EXPECT_NEAR(lineFrom({}, d179).angleTo(lineFrom({}, dm179)), 2 / kDegreesPerRadian, kHandTol);
    EXPECT_NEAR(lineFrom({}, {1, 0}).angleTo(lineFrom({}, {0, 1})), kPi / 2, kHandTol);
}

// One row holds the inputs and the expected outcome. In a row with result 0, base and dir repeat
// the preset (9, 9), because a refused call must leave the line alone.
struct TangentPointCase {
    const char* name; point_obj p; point_obj c; double r; int config;
    int result; point_obj base, dir; double deficit;
};
// GoogleTest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the row.
void PrintTo(const TangentPointCase& c, std::ostream* out) { *out << c.name; }
// Outside the circle, bit 1 of config reverses the x part of the direction and bit 0 the y part,
// so config 3 is config 0 run backwards. On the circle only bit 0 counts, since the tangent is
// perpendicular to the radius. Inside, the point is 1 from the centre of a circle of radius 3, so
// the deficit is 3 - 1 = 2.
const TangentPointCase kTangentPointCases[] = {
    // From the origin to the circle (5, 0) r 3: t = 4, directions (4, ±3) (a 3-4-5 triangle).
    {"outside_0",   {0, 0}, {5, 0}, 3, 0, 1, {0, 0}, {4, 3},   0},
    {"outside_1",   {0, 0}, {5, 0}, 3, 1, 1, {0, 0}, {4, -3},  0},
    {"outside_2",   {0, 0}, {5, 0}, 3, 2, 1, {0, 0}, {-4, 3},  0},
    {"outside_3",   {0, 0}, {5, 0}, 3, 3, 1, {0, 0}, {-4, -3}, 0},
    {"on_circle_0", {2, 0}, {5, 0}, 3, 0, 1, {2, 0}, {0, 1},   0},
    {"on_circle_2", {2, 0}, {5, 0}, 3, 2, 1, {2, 0}, {0, 1},   0},
    {"on_circle_1", {2, 0}, {5, 0}, 3, 1, 1, {2, 0}, {0, -1},  0},
    {"inside",      {4, 0}, {5, 0}, 3, 0, 0, {9, 9}, {9, 9},   2},
};
class TangentThroughPointTest : public ::testing::TestWithParam<TangentPointCase> {};
TEST_P(TangentThroughPointTest, MatchesHandCalculation)
{
    const TangentPointCase& c = GetParam();
    line_obj l;
    // The preset (9, 9) makes a write by a refused call visible.
    l.base = {9, 9};
    l.dir = {9, 9};
    double deficit = 0;
    EXPECT_EQ(l.tangentThroughPoint(c.p, circleAt(c.c, c.r), c.config, deficit), c.result);
    expectPoint(l.base, c.base);
    // The direction is compared as it stands, including its length, unlike in the test for two
    // circles.
    expectPoint(l.dir, c.dir);
    EXPECT_NEAR(deficit, c.deficit, kHandTol);
}
// GoogleTest accepts only letters, digits and underscores in these names and requires them to be
// unique, which limits what a table row may be called.
INSTANTIATE_TEST_SUITE_P(Table, TangentThroughPointTest, ::testing::ValuesIn(kTangentPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(line_obj, TangentThroughPointTouchesCircleOnRandomCases)
{
    RandomGeometry random(31);
    for (int i = 0; i < kRandomCases; ++i) {
        const circle_obj c = random.circle();
        // The point lies at least 0.01 outside the circle, so both tangents exist and do not merge
        // into the single one at a point on the circle.
        const point_obj p = c.centre.plus(random.unitDirection().scaled(c.radius + random.uniform(0.01, 10)));
        line_obj lines[4];
        for (int config = 0; config < 4; ++config) {
            double deficit = 0;
            ASSERT_EQ(lines[config].tangentThroughPoint(p, c, config, deficit), 1);
            EXPECT_NEAR(std::fabs(signedLineDistance(lines[config], c.centre)), c.radius, kPropertyTol);
            // Tolerance 0: the base has to be the given point itself, not a point computed near
            // it.
            expectPoint(lines[config].base, p, 0);
        }
        // Two tangents with two senses each make four oriented lines, and all six pairs must
        // differ.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b)
                EXPECT_TRUE(differ(lines[a], lines[b])) << "case " << i << " configs " << a << b;
    }
}

// The expected dir needs only the right orientation, not the right length, so a row can hold
// (-sqrt(3), -1) for a line at 30 degrees.
struct TangentCirclesCase {
    const char* name; point_obj c1; double r1; point_obj c2; double r2; int config;
    int result; point_obj base, dir; double deficit;
};
void PrintTo(const TangentCirclesCase& c, std::ostream* out) { *out << c.name; }
// Crossing tangents need a centre distance of at least r1 + r2: radii 2 and 2 with centres 3 apart
// fall short by 4 - 3 = 1. Outer tangents need at least |r1 - r2|: radii 5 and 1 with centres 1
// apart fall short by 4 - 1 = 3.
const TangentCirclesCase kTangentCirclesCases[] = {
    // Equal radii: parallels of the centre line at distance r1.
    {"equal_radii_0",   {0, 0}, 1, {4, 0}, 1, 0, 1, {0, 1},  {-1, 0}, 0},
    {"equal_radii_1",   {0, 0}, 1, {4, 0}, 1, 1, 1, {0, -1}, {1, 0},  0},
    {"equal_radii_6",   {0, 0}, 1, {4, 0}, 1, 6, 1, {0, -1}, {-1, 0}, 0},
    {"equal_radii_7",   {0, 0}, 1, {4, 0}, 1, 7, 1, {0, 1},  {1, 0},  0},
    // Radii 1 and 3, centres 8 apart: the inner tangents pass the similitude centre (2, 0) at
    // +-30 degrees (sin = 1/2); the outer ones pass (-4, 0) at asin(1/4).
    {"crossing_2",      {0, 0}, 1, {8, 0}, 3, 2, 1, {2, 0},  {-kSqrt3, -1}, 0},
    {"outer_0",         {0, 0}, 1, {8, 0}, 3, 0, 1, {-4, 0}, {-std::sqrt(15.0), -1}, 0},
    // Touching from outside: the tangent at the touching point (1, 0).
    {"touch_outside",   {0, 0}, 1, {3, 0}, 2, 2, 1, {1, 0},  {0, -1}, 0},
    {"overlap_crossing", {0, 0}, 2, {3, 0}, 2, 2, 0, {9, 9}, {9, 9}, 1},
    {"contained_outer", {0, 0}, 5, {1, 0}, 1, 0, 0, {9, 9},  {9, 9}, 3},
};
class TangentToCirclesTest : public ::testing::TestWithParam<TangentCirclesCase> {};
TEST_P(TangentToCirclesTest, MatchesHandCalculation)
{
    const TangentCirclesCase& c = GetParam();
    line_obj l;
    l.base = {9, 9};
    l.dir = {9, 9};
    double deficit = 0;
    EXPECT_EQ(l.tangentToCircles(circleAt(c.c1, c.r1), circleAt(c.c2, c.r2), c.config, deficit), c.result);
    expectPoint(l.base, c.base);
    // On success only the direction counts, so both vectors are scaled. On refusal the raw preset
    // has to survive, and scaling would hide a change in its length.
    if (c.result == 1) {
        expectPoint(l.dir.unit(), c.dir.unit());
    } else {
        expectPoint(l.dir, c.dir);
    }
    EXPECT_NEAR(deficit, c.deficit, kHandTol);
}
INSTANTIATE_TEST_SUITE_P(Table, TangentToCirclesTest, ::testing::ValuesIn(kTangentCirclesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Regression: circles touching from inside got a base point on a centre (here c2), so the
// "tangent" ran through the small circle's middle and still reported success.
TEST(line_obj, TangentOfCirclesTouchingFromInsideRunsThroughTouchingPoint)
{
    line_obj l;
    double deficit = 0;
    // The centre distance 1 equals 2 - 1, so the circles touch at (2, 0) and the common tangent is
    // x = 2.
    ASSERT_EQ(l.tangentToCircles(circleAt({0, 0}, 2), circleAt({1, 0}, 1), 0, deficit), 1);
    expectPoint(l.base, {2, 0});
    // The line x = 2 is 1 away from the small centre and 2 from the big one. A line through the
    // small centre would give 0 here.
    EXPECT_NEAR(std::fabs(signedLineDistance(l, {1, 0})), 1, kHandTol);
    EXPECT_NEAR(std::fabs(signedLineDistance(l, {0, 0})), 2, kHandTol);
    // The small circle first: it touches the big one at (-1, 0).
    ASSERT_EQ(l.tangentToCircles(circleAt({0, 0}, 1), circleAt({1, 0}, 2), 0, deficit), 1);
    expectPoint(l.base, {-1, 0});
}

TEST(line_obj, TangentToCirclesGivesEightOrientedTangentsOnRandomCases)
{
    RandomGeometry random(41);
    for (int i = 0; i < kRandomCases; ++i) {
        const circle_obj c1 = random.circle();
        const double r2 = random.radius();
        // The distance exceeds the sum of the radii, so the circles lie apart and all four
        // tangents exist, each in two senses.
        const double D = c1.radius + r2 + random.uniform(0.01, 10);
        const circle_obj c2 = circleAt(c1.centre.plus(random.unitDirection().scaled(D)), r2);
        line_obj lines[8];
        for (int config = 0; config < 8; ++config) {
            double deficit = 0;
            ASSERT_EQ(lines[config].tangentToCircles(c1, c2, config, deficit), 1);
            const double s1 = signedLineDistance(lines[config], c1.centre);
            const double s2 = signedLineDistance(lines[config], c2.centre);
            // The line is pinned at the centre of similitude, which for nearly equal radii lies
            // far out; the round-off of the line grows with that lever (1e-12 per 10 units).
            const double lever = std::max(1.0, planarDistance(lines[config].base, c1.centre) / 10);
            EXPECT_NEAR(std::fabs(s1), c1.radius, kPropertyTol * lever) << "case " << i << " config " << config;
            EXPECT_NEAR(std::fabs(s2), c2.radius, kPropertyTol * lever) << "case " << i << " config " << config;
            // Bits 1 and 2 of config decide the kind of tangent: when they differ, the line passes
            // between the circles. Config 2 is 010 and crosses; config 6 is 110 and does not.
            const bool crossing = ((config >> 1) & 1) != ((config >> 2) & 1);
            // Centres on opposite sides of the line give signed distances of opposite sign, hence
            // a negative product.
            EXPECT_EQ(s1 * s2 < 0, crossing) << "case " << i << " config " << config;
        }
        for (int a = 0; a < 8; ++a)
            for (int b = a + 1; b < 8; ++b)
                EXPECT_TRUE(differ(lines[a], lines[b])) << "case " << i << " configs " << a << b;
    }
}

// The centre of a row counts only when found is true; the test does not read it otherwise.
struct ThroughPointCase {
    const char* name; point_obj p; double r; int signFlag, sideFlag;
    bool found; point_obj centre;
};
void PrintTo(const ThroughPointCase& c, std::ostream* out) { *out << c.name; }
// The line is the x axis, directed along +x.
const ThroughPointCase kThroughPointCases[] = {
    {"on_line_right",  {0, 0}, 2, 0, 0, true,  {0, -2}},
    {"on_line_left",   {0, 0}, 2, 0, 1, true,  {0, 2}},
    {"left_plus",      {0, 1}, 1, 0, 1, true,  {1, 1}},
    {"left_minus",     {0, 1}, 1, 1, 1, true,  {-1, 1}},
    {"right_plus",     {0, -1}, 1, 0, 0, true, {1, -1}},
    {"at_diameter",    {0, 2}, 1, 0, 1, true,  {0, 1}},
    {"wrong_side",     {0, 1}, 1, 0, 0, false, {}},
    {"beyond_diameter", {0, 3}, 1, 0, 1, false, {}},
};
class CircleThroughPointTest : public ::testing::TestWithParam<ThroughPointCase> {};
// In left_plus the centre must lie at y = 1 on the left and 1 away from (0, 1), so x is +1 or -1,
// and signFlag 0 picks +1. At height 2, twice the radius, both centres merge into (0, 1); at
// height 3 no such circle reaches the point.
TEST_P(CircleThroughPointTest, MatchesHandCalculation)
{
    const ThroughPointCase& c = GetParam();
    const auto circle = lineFrom({0, 0}, {1, 0}).circleThroughPoint(c.p, c.r, c.signFlag, c.sideFlag);
    ASSERT_EQ(circle.has_value(), c.found);
    if (circle) {
        expectPoint(circle->centre, c.centre);
        EXPECT_DOUBLE_EQ(circle->radius, c.r);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, CircleThroughPointTest, ::testing::ValuesIn(kThroughPointCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(line_obj, CircleThroughPointTouchesLineAndHoldsPointOnRandomCases)
{
    RandomGeometry random(51);
    for (int i = 0; i < kRandomCases; ++i) {
        const line_obj l = lineFrom(random.point(), random.unitDirection());
        const double r = random.radius();
        // A circle of radius r that touches the line reaches at most 2r from it. At 0 and at 2r
        // the two centres merge, so the margins keep the cases off both ends.
        const double D = random.uniform(0.01, 2 * r - 0.01);
        const int side = i & 1;
        // This is the direction turned by +90 degrees, (1, 0) to (0, 1), so it points to the left,
        // which is side 1.
        const point_obj normal{-l.dir.y, l.dir.x, 0};
        const point_obj p = l.base.plus(l.dir.scaled(random.uniform(-10, 10)))
                                .plus(normal.scaled(side ? D : -D));
        for (int sign = 0; sign < 2; ++sign) {
            const auto c = l.circleThroughPoint(p, r, sign, side);
            ASSERT_TRUE(c) << "case " << i;
            EXPECT_NEAR(signedLineDistance(l, c->centre), side ? r : -r, 1e-11);
            EXPECT_NEAR(planarDistance(c->centre, p), r, 1e-11);
        }
    }
}

// Each flag picks a side of its own line, 0 for the right and 1 for the left: flagB for the x
// axis, flagC for the y axis. With both 0 the centre is below the x axis and to the right of the y
// axis, at (1, -1).
struct TangentLinesCase { const char* name; int flagB, flagC; point_obj centre; };
void PrintTo(const TangentLinesCase& c, std::ostream* out) { *out << c.name; }
// The x axis and the y axis, radius 1: the four centres (+-1, +-1).
const TangentLinesCase kTangentLinesCases[] = {
    {"b0_c0", 0, 0, {1, -1}},
    {"b1_c0", 1, 0, {1, 1}},
    {"b0_c1", 0, 1, {-1, -1}},
    {"b1_c1", 1, 1, {-1, 1}},
};
class CircleTangentToLinesTest : public ::testing::TestWithParam<TangentLinesCase> {};
TEST_P(CircleTangentToLinesTest, PicksQuadrantByFlags)
{
    const auto c = lineFrom({0, 0}, {1, 0}).circleTangentToLines(lineFrom({0, 0}, {0, 1}), 1,
                                                                  GetParam().flagB, GetParam().flagC);
    ASSERT_TRUE(c);
    expectPoint(c->centre, GetParam().centre);
}
INSTANTIATE_TEST_SUITE_P(Table, CircleTangentToLinesTest, ::testing::ValuesIn(kTangentLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(line_obj, CircleTangentToLinesTouchesBothOnRandomCases)
{
    RandomGeometry random(61);
    for (int i = 0; i < kRandomCases; ++i) {
        const line_obj a = lineFrom(random.point(), random.unitDirection());
        const line_obj b = lineFrom(random.point(), random.unitDirection());
        // Nearly parallel lines put the centre far out, where round-off would exceed the
        // tolerance.
        if (std::fabs(a.dir.cross(b.dir).z) < 0.05)
            continue;
        const double r = random.radius();
        // Centres are rounded to 1e-4 and stored as integer pairs, which the set can order and
        // compare exactly. Four entries mean four distinct circles.
        std::set<std::pair<long, long>> centres;
        for (int flags = 0; flags < 4; ++flags) {
            const auto c = a.circleTangentToLines(b, r, flags & 1, flags >> 1);
            ASSERT_TRUE(c);
            EXPECT_NEAR(std::fabs(signedLineDistance(a, c->centre)), r, 1e-9);
            EXPECT_NEAR(std::fabs(signedLineDistance(b, c->centre)), r, 1e-9);
            centres.insert({std::lround(c->centre.x * 1e4), std::lround(c->centre.y * 1e4)});
        }
        EXPECT_EQ(centres.size(), 4u) << "case " << i;
    }
}

TEST(line_obj, CircleTangentToParallelLinesIsNone)
{
    // The lines are 0.8 apart, so only a radius of 0.4 could touch both, not the radius of 1 asked
    // for.
    EXPECT_FALSE(lineFrom({0, 0}, {0.6, 0.8}).circleTangentToLines(lineFrom({1, 0}, {0.6, 0.8}), 1, 0, 0));
}

TEST(line_obj, CircleAtFootSitsOnChosenSide)
{
    const line_obj l = lineFrom({0, 0}, {1, 0});
    // The foot of (3, 5) on the x axis is (3, 0), and the centre lies the radius 2 to the left of
    // it. The height 5 has no influence.
    expectPoint(l.circleAtFoot(2, {3, 5}, 1).centre, {3, 2});
    expectPoint(l.circleAtFoot(2, {3, 5}, 0).centre, {3, -2});
    expectPoint(l.circleAtFoot(2, {3, -5}, 0).centre, {3, -2});
    // For a point on the line itself the expected centre is the foot, without the offset by the
    // radius.
    expectPoint(l.circleAtFoot(2, {3, 0}, 1).centre, {3, 0});
    EXPECT_DOUBLE_EQ(l.circleAtFoot(2, {3, 5}, 1).radius, 2);
}

}  // namespace
