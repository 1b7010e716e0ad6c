// tests/planar/circle_objTest.cpp
#include "planar/circle_obj.h"

#include "PlaneGeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using namespace planar_test;

namespace {

// Checks the circle constructions in two ways: tables of cases worked by hand, and seeded random
// cases tested by property, such as the distance of a result from both inputs. The table rows run
// through value-parameterized tests, while the random tests measure with the support header's own
// distance helpers. Outputs are often preset to marker values such as 99 or (9, 9), so that a
// failed call which still writes something is noticed. Choices of solution are integers
// throughout: a 0/1 configuration, or flag bits that also select inside or outside contact.
constexpr double kHandTol = 1e-12;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Compares z too, so a planar result that picks up a height fails. A tolerance of 0 demands equal
// values, and a NaN fails at any tolerance because its difference never compares as small enough.
void expectPoint(const point_obj& actual, const point_obj& expect, double tol = kHandTol)
{
    EXPECT_NEAR(actual.x, expect.x, tol);
    EXPECT_NEAR(actual.y, expect.y, tol);
    EXPECT_NEAR(actual.z, expect.z, tol);
}

circle_obj circleAt(const point_obj& c, double r)
{
    circle_obj circle;
    circle.setFrom(c, r);
    return circle;
}

line_obj lineFrom(const point_obj& b, const point_obj& d)
{
    line_obj l;
    l.setFrom(b, d);
    return l;
}

// A default-constructed circle must carry the same +z normal as one filled by setFrom.
TEST(circle_obj, SetFromUsesPlanarNormal)
{
    const circle_obj c = circleAt({1, 2}, 3);
    expectPoint(c.normal, kUnitZ);
    EXPECT_DOUBLE_EQ(c.radius, 3);
    expectPoint(circle_obj().normal, kUnitZ);
}

// Two circles, the configuration asked for and the outcome. Configuration 1 means the point left
// of the direction ca -> cb, 0 the one on the right. Rows with found false leave expect empty, as
// it is not read then.
struct CircleCircleCase {
    const char* name; point_obj ca; double ra; point_obj cb; double rb; int config;
    bool found; point_obj expect;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case type; failures then show the row's name instead of a dump of its bytes.
void PrintTo(const CircleCircleCase& c, std::ostream* out) { *out << c.name; }
// The touching rows need centres exactly 3 - 1 = 2 or 3 + 1 = 4 apart; at the inside touch both
// configurations must give the same point. A gap of about 1e-7 is already a miss, and so is a
// centre distance of 1, below 3 - 1. Coinciding circles have no centre line to choose a side from,
// so without a reference there is no point.
const CircleCircleCase kCircleCircleCases[] = {
    // Radii 5 and 5, centres 6 apart: (3, +-4).
    {"equal_left",        {0, 0}, 5, {6, 0}, 5, 1, true, {3, 4}},
    {"equal_right",       {0, 0}, 5, {6, 0}, 5, 0, true, {3, -4}},
    // Radii 3 and 4, centres 5 apart: a = (25 + 9 - 16)/10 = 1.8, h = 2.4. B is the bigger.
    {"b_bigger_left",     {0, 0}, 3, {5, 0}, 4, 1, true, {1.8, 2.4}},
    {"b_bigger_right",    {0, 0}, 3, {5, 0}, 4, 0, true, {1.8, -2.4}},
    // Called on the bigger circle with the smaller: left of (5, 0)->(0, 0) is below the axis.
    {"swapped_left",      {5, 0}, 4, {0, 0}, 3, 1, true, {1.8, -2.4}},
    {"inside_touch_0",    {0, 0}, 3, {2, 0}, 1, 0, true, {3, 0}},
    {"inside_touch_1",    {0, 0}, 3, {2, 0}, 1, 1, true, {3, 0}},
    {"outside_touch",     {0, 0}, 3, {4, 0}, 1, 1, true, {3, 0}},
    {"just_apart",        {0, 0}, 3, {4.0000001, 0}, 1, 1, false, {}},
    {"contained",         {0, 0}, 3, {1, 0}, 1, 1, false, {}},
    {"concentric_no_ref", {1, 1}, 2, {1, 1}, 2, 1, false, {}},
};
class IntersectCircleTest : public ::testing::TestWithParam<CircleCircleCase> {};
TEST_P(IntersectCircleTest, MatchesHandCalculation)
{
    const CircleCircleCase& c = GetParam();
    // A marker no row can produce: on a miss the side output must be left as it was.
    double side = 99;
    const auto p = circleAt(c.ca, c.ra).intersectCircle(circleAt(c.cb, c.rb), c.config, &side);
    ASSERT_EQ(p.has_value(), c.found);
    if (p)
        expectPoint(*p, c.expect);
    else
        EXPECT_EQ(side, 99);
}
// The row name becomes part of the test name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, IntersectCircleTest, ::testing::ValuesIn(kCircleCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With radii 5 and centres 6 apart, the chord foot is 3 from each centre and the half-chord
// sqrt(25 - 9) = 4. Left counts as +4, right as -4.
TEST(circle_obj, IntersectCircleReportsSignedDistanceFromCentreLine)
{
    double side = 0;
    circleAt({0, 0}, 5).intersectCircle(circleAt({6, 0}, 5), 1, &side);
    EXPECT_NEAR(side, 4, kHandTol);
    circleAt({0, 0}, 5).intersectCircle(circleAt({6, 0}, 5), 0, &side);
    EXPECT_NEAR(side, -4, kHandTol);
}

TEST(circle_obj, ConcentricCirclesWithReferenceGiveMeanRadiusPoint)
{
    // Equal radii 2 at (1, 1), the reference 5 above the centre: (1, 3).
    const point_obj reference{1, 6};
    double side = 99;
    const auto p = circleAt({1, 1}, 2).intersectCircle(circleAt({1, 1}, 2), 0, &side, &reference);
    ASSERT_TRUE(p);
    expectPoint(*p, {1, 3});
    // A point was found, yet side keeps its marker: with one common centre there is no centre line
    // to measure from.
    EXPECT_EQ(side, 99);
    // A reference on the centre gives no direction to go out in, so even equal circles yield no
    // point.
    const point_obj atCentre{1, 1};
    EXPECT_FALSE(circleAt({1, 1}, 2).intersectCircle(circleAt({1, 1}, 2), 0, &side, &atCentre));
}

TEST(circle_obj, IntersectCircleLiesOnBothAndConfigurationReproducesIt)
{
    RandomGeometry random(71);
    for (int i = 0; i < kRandomCases; ++i) {
        const circle_obj a = random.circle();
        const double rb = random.radius();
        // Keeps the circles 0.01 clear of inside and outside contact, so two distinct crossings
        // exist in each case. The range is never empty: its ends are twice the smaller radius less
        // 0.02 apart, at least 0.98.
        const double D = random.uniform(std::fabs(a.radius - rb) + 0.01, a.radius + rb - 0.01);
        const circle_obj b = circleAt(a.centre.plus(random.unitDirection().scaled(D)), rb);
        std::optional<point_obj> points[2];
        for (int config = 0; config < 2; ++config) {
            double side = 0;
            points[config] = a.intersectCircle(b, config, &side);
            ASSERT_TRUE(points[config]) << "case " << i;
            const point_obj& p = *points[config];
            EXPECT_NEAR(planarDistance(p, a.centre), a.radius, kPropertyTol);
            EXPECT_NEAR(planarDistance(p, b.centre), b.radius, kPropertyTol);
            EXPECT_NEAR(side, signedLineDistance(a.centre, b.centre.minus(a.centre), p), kPropertyTol);
            // The configuration of the side reported finds the same point again.
            const auto again = a.intersectCircle(b, side > 0 ? 1 : 0);
            ASSERT_TRUE(again);
            // Tolerance 0 on purpose: the sign of side must map back to the configuration just
            // used, and the same computation repeated gives the same bits. A wrong sign would land
            // on the mirror point.
            expectPoint(*again, p, 0);
        }
        EXPECT_GT(planarDistance(*points[0], *points[1]), 1e-6) << "case " << i;
    }
}

// A circle, a line by base and direction, and the end of the chord asked for: 1 is ahead along the
// direction, 0 behind. In offset_chord the line y = 3 runs towards -x and the half-chord is
// sqrt(25 - 9) = 4, so ahead is (-4, 3) with side +4.
struct CircleLineCase {
    const char* name; point_obj c; double r; point_obj b, d; int config;
    bool found; point_obj expect; double side;
};
void PrintTo(const CircleLineCase& c, std::ostream* out) { *out << c.name; }
const CircleLineCase kCircleLineCases[] = {
    {"unit_x_axis_1", {0, 0}, 1, {0, 0}, {1, 0}, 1, true, {1, 0}, 1},
    {"unit_x_axis_0", {0, 0}, 1, {0, 0}, {1, 0}, 0, true, {-1, 0}, -1},
    {"offset_chord",  {0, 0}, 5, {0, 3}, {-1, 0}, 1, true, {-4, 3}, 4},
    {"missing",       {0, 0}, 1, {0, 2}, {1, 0}, 1, false, {}, 0},
};
class IntersectLineTest : public ::testing::TestWithParam<CircleLineCase> {};
TEST_P(IntersectLineTest, MatchesHandCalculation)
{
    const CircleLineCase& c = GetParam();
    double side = 0;
    const auto p = circleAt(c.c, c.r).intersectLine(lineFrom(c.b, c.d), c.config, &side);
    ASSERT_EQ(p.has_value(), c.found);
    if (p) {
        expectPoint(*p, c.expect);
        EXPECT_NEAR(side, c.side, kHandTol);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, IntersectLineTest, ::testing::ValuesIn(kCircleLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(circle_obj, IntersectLineLiesOnBothAndConfigurationReproducesIt)
{
    RandomGeometry random(81);
    for (int i = 0; i < kRandomCases; ++i) {
        const circle_obj c = random.circle();
        const point_obj d = random.unitDirection();
        const point_obj normal{-d.y, d.x, 0};
        // The offset along the normal stays below 0.99 of the radius, so the line surely crosses
        // the circle. The shift along d leaves the line itself unchanged but moves its base,
        // possibly past both crossings, so the round trip below holds only if the sign of side
        // does not depend on where the base lies.
        const line_obj l = lineFrom(c.centre.plus(normal.scaled(random.uniform(-0.99, 0.99) * c.radius))
                                        .plus(d.scaled(random.uniform(-5, 5))), d);
        for (int config = 0; config < 2; ++config) {
            double side = 0;
            const auto p = c.intersectLine(l, config, &side);
            ASSERT_TRUE(p);
            EXPECT_NEAR(planarDistance(*p, c.centre), c.radius, kPropertyTol);
            EXPECT_NEAR(signedLineDistance(l, *p), 0, kPropertyTol);
            const auto again = c.intersectLine(l, side > 0 ? 1 : 0);
            ASSERT_TRUE(again);
            expectPoint(*again, *p, 0);
        }
    }
}

struct LineFromCase {
    const char* name; double lineY; int choice; bool withReference; point_obj reference;
    bool found; point_obj expect;
};
void PrintTo(const LineFromCase& c, std::ostream* out) { *out << c.name; }
// Circle (0, 0) r 5 and the line y = lineY along +x; at y = 3 the points are (+-4, 3).
const LineFromCase kLineFromCases[] = {
    {"no_ref_ahead",       3, 1, false, {}, true, {4, 3}},
    {"no_ref_behind",      3, 0, false, {}, true, {-4, 3}},
    {"ref_between",        3, 0, true, {0, 3}, true, {4, 3}},
    {"ref_behind_both_1",  3, 1, true, {-10, 3}, true, {4, 3}},
    {"ref_behind_both_0",  3, 0, true, {-10, 3}, true, {-4, 3}},
    {"ref_ahead_of_both",  3, 1, true, {10, 3}, false, {}},
    {"tangent",            5, 0, false, {}, true, {0, 5}},
    {"tangent_in_band",    5.00000005, 1, false, {}, true, {0, 5.00000005}},
    {"missing",            6, 1, false, {}, false, {}},
};
class IntersectLineFromTest : public ::testing::TestWithParam<LineFromCase> {};
TEST_P(IntersectLineFromTest, MatchesHandCalculation)
{
    const LineFromCase& c = GetParam();
    // The base x = 7 lies ahead of both crossings in each row, so the rows without a reference
    // also show that the base is not used as one.
    const auto p = circleAt({0, 0}, 5).intersectLineFrom(lineFrom({7, c.lineY}, {1, 0}), c.choice,
                                                         c.withReference ? &c.reference : nullptr);
    ASSERT_EQ(p.has_value(), c.found);
    if (p)
        expectPoint(*p, c.expect);
}
INSTANTIATE_TEST_SUITE_P(Table, IntersectLineFromTest, ::testing::ValuesIn(kLineFromCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(circle_obj, TangentLinesAtDirectionAndParallel)
{
    // The direction need not be unit: (0, 3) leads to the touch point (1, 1) + 2 * (0, 1), and the
    // tangent runs along that direction turned a quarter clockwise.
    const line_obj t = circleAt({1, 1}, 2).tangentAtDirection({0, 3});
    expectPoint(t.base, {1, 3});
    expectPoint(t.dir, {1, 0});
    const line_obj axis = lineFrom({0, 0}, {2, 0});
    const circle_obj c = circleAt({0, 3}, 1);
    // Choice 1 touches at (0, 2), to the right of the axis direction as seen from the centre, and
    // 0 at (0, 4). The axis direction has length 2, yet the tangent's comes back as unit.
    expectPoint(c.parallelTangent(axis, 1).base, {0, 2});
    expectPoint(c.parallelTangent(axis, 0).base, {0, 4});
    expectPoint(c.parallelTangent(axis, 0).dir, {1, 0});
}

TEST(circle_obj, ClosestPoint)
{
    const circle_obj c = circleAt({0, 0}, 2);
    point_obj q;
    // The point is 5 from the centre, so 5 - 2 = 3 remains, and the nearest point is 2 * (0.6,
    // 0.8).
    EXPECT_DOUBLE_EQ(c.closestPoint({3, 4}, q), 3);
    expectPoint(q, {1.2, 1.6});
    // At the centre, or straight above it, every point is nearest; (0, r) is the one chosen.
    EXPECT_DOUBLE_EQ(c.closestPoint({0, 0}, q), 2);
    expectPoint(q, {0, 2});
    // The returned distance is spatial: height 5 and radius 2 give sqrt(25 + 4), although the
    // nearest point is picked in the plane.
    EXPECT_DOUBLE_EQ(c.closestPoint({0, 0, 5}, q), std::sqrt(29.0));
    expectPoint(q, {0, 2});
}

// p0 and q0 are what the output arrays hold before the call, since for concentric circles they are
// inputs as well: each point is pulled radially onto the circle, (3, 4) to (1.2, 1.6) at radius 2.
// A point on the centre has no direction and stays put. The result is then 2, plus 1 if p stayed
// and plus 2 if q did; otherwise 1 means crossings found and 0 none.
struct XYCase {
    const char* name; double x1, y1, r1, x2, y2, r2;
    bool withP, withQ; double p0[2], q0[2];
    int result; double p[2], q[2];
};
void PrintTo(const XYCase& c, std::ostream* out) { *out << c.name; }
const XYCase kXYCases[] = {
    {"two_points",     0, 0, 5, 6, 0, 5, true, true, {9, 9}, {9, 9}, 1, {3, -4}, {3, 4}},
    {"only_q",         0, 0, 5, 6, 0, 5, false, true, {9, 9}, {9, 9}, 1, {9, 9}, {3, 4}},
    {"apart",          0, 0, 1, 6, 0, 1, true, true, {9, 9}, {9, 9}, 0, {9, 9}, {9, 9}},
    {"concentric",     0, 0, 2, 0, 0, 2, true, true, {3, 4}, {0, -7}, 2, {1.2, 1.6}, {0, -2}},
    {"concentric_p0",  0, 0, 2, 0, 0, 2, true, true, {0, 0}, {0, -7}, 3, {0, 0}, {0, -2}},
    {"concentric_q0",  0, 0, 2, 0, 0, 2, false, true, {9, 9}, {0, 0}, 4, {9, 9}, {0, 0}},
    {"concentric_pq0", 0, 0, 2, 0, 0, 2, true, true, {0, 0}, {0, 0}, 5, {0, 0}, {0, 0}},
};
class IntersectCirclesXYTest : public ::testing::TestWithParam<XYCase> {};
TEST_P(IntersectCirclesXYTest, MatchesHandCalculation)
{
    const XYCase& c = GetParam();
    double p[2] = {c.p0[0], c.p0[1]}, q[2] = {c.q0[0], c.q0[1]};
    EXPECT_EQ(intersectCirclesXY(c.x1, c.y1, c.r1, c.x2, c.y2, c.r2, c.withP ? p : nullptr,
                                 c.withQ ? q : nullptr), c.result);
    // Both arrays are compared even where a null was passed, in which case the preset values must
    // still be there.
    EXPECT_NEAR(p[0], c.p[0], kHandTol);
    EXPECT_NEAR(p[1], c.p[1], kHandTol);
    EXPECT_NEAR(q[0], c.q[0], kHandTol);
    EXPECT_NEAR(q[1], c.q[1], kHandTol);
}
INSTANTIATE_TEST_SUITE_P(Table, IntersectCirclesXYTest, ::testing::ValuesIn(kXYCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(circle_obj, CentreTangentToCirclesTouchesBothOnRandomCases)
{
    RandomGeometry random(91);
    int solved = 0;
    for (int i = 0; i < kRandomCases; ++i) {
        const circle_obj a = random.circle(), b = random.circle();
        for (int flags = 0; flags < 8; ++flags) {
            circle_obj t = circleAt(random.point(), random.radius());
            const point_obj before = t.centre;
            // Bit 1 of the flags asks for inside contact with a, bit 2 the same with b. Outside
            // contact puts the centres the sum of the radii apart, inside contact their
            // difference.
            const double ra = (flags & 2) ? std::fabs(t.radius - a.radius) : t.radius + a.radius;
            const double rb = (flags & 4) ? std::fabs(t.radius - b.radius) : t.radius + b.radius;
            const double D = planarDistance(a.centre, b.centre);
            // The wanted centre is a crossing of a circle of radius ra about a with one of radius
            // rb about b, which exists exactly when D lies between the difference and the sum of
            // these radii.
            const bool solvable = D <= ra + rb && D >= std::fabs(ra - rb);
            const int result = t.centreTangentToCircles(a, b, flags);
            ASSERT_EQ(result, solvable ? 1 : 0) << "case " << i;
            if (!result) {
                expectPoint(t.centre, before, 0);
                continue;
            }
            ++solved;
            EXPECT_NEAR(planarDistance(t.centre, a.centre), ra, 1e-9);
            EXPECT_NEAR(planarDistance(t.centre, b.centre), rb, 1e-9);
            // Bit 0 set: the solution left of a->b.
            const double side = signedLineDistance(a.centre, b.centre.minus(a.centre), t.centre);
            // Close to the centre line the two solutions merge and the sign of side is round-off,
            // so the side is checked only beyond 1e-6.
            if (std::fabs(side) > 1e-6) {
                EXPECT_EQ(side > 0, (flags & 1) != 0) << "case " << i;
            }
        }
    }
    // Out of 24000 attempts more than 3000 must succeed, so the checks after the early continue
    // cannot be skipped unnoticed.
    EXPECT_GT(solved, kRandomCases);   // a good share of the cases is solvable
}

// Here bit 1 selects inside contact with the one given circle, and bit 0 the side as before.
TEST(circle_obj, CentreThroughPointTangentToHandCase)
{
    // Through the origin with radius 5, touching the point-circle (6, 0) r 0: centres (3, -+4).
    circle_obj t = circleAt({9, 9}, 5);
    EXPECT_EQ(t.centreThroughPointTangentTo({0, 0}, circleAt({6, 0}, 0), 0), 1);
    expectPoint(t.centre, {3, -4});
    EXPECT_EQ(t.centreThroughPointTangentTo({0, 0}, circleAt({6, 0}, 0), 1), 1);
    expectPoint(t.centre, {3, 4});
    // Touching (8, 0) r 2 from inside: 5 from the origin and 3 from (8, 0), only (5, 0).
    EXPECT_EQ(t.centreThroughPointTangentTo({0, 0}, circleAt({8, 0}, 2), 2), 1);
    expectPoint(t.centre, {5, 0});
    // Reset first, so that a failed call which stored a centre would show. The centre has to be 5
    // from the origin and 5 + 1 = 6 from (20, 0), and 5 + 6 falls short of 20.
    t.centre = {9, 9};
    EXPECT_EQ(t.centreThroughPointTangentTo({0, 0}, circleAt({20, 0}, 1), 0), 0);
    expectPoint(t.centre, {9, 9});
}

// Regression: a NaN centre used to be stored with "NaN in 22" and reported as solved, so the
// circle step wrote NaN into the drawing.
TEST(circle_obj, NaNCentreFromTangentCirclesIsFailureAndKeepsCentre)
{
    circle_obj t = circleAt({1, 2}, 1);
    // Capturing has to begin before the call and end with GetCapturedStdout, which also gives
    // standard output back. The message is compared in full, newline included.
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.centreTangentToCircles(circleAt({0, 0}, 1), circleAt({3, 0}, kNaN), 0), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "NaN in 22\n");
    expectPoint(t.centre, {1, 2}, 0);
}

// Regression: the same for a circle through a point: NaN was stored and success returned.
TEST(circle_obj, NaNCentreFromThroughPointTangentIsFailureAndKeepsCentre)
{
    circle_obj t = circleAt({1, 2}, 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(t.centreThroughPointTangentTo({kNaN, 0}, circleAt({3, 0}, 1), 0), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test; the rest of the message is left open except for its final newline.
    EXPECT_EQ(out.rfind("NaN in c2 for (", 0), 0u) << out;
    EXPECT_EQ(out.back(), '\n');
    expectPoint(t.centre, {1, 2}, 0);
}

// The moving circle keeps its direction from b's centre and changes only its distance. The second
// call starts from the first one's result, which lies on the same ray.
TEST(circle_obj, MoveTangentTo)
{
    const circle_obj b = circleAt({0, 0}, 4);
    circle_obj t = circleAt({6, 8}, 1);
    EXPECT_EQ(t.moveTangentTo(b, 0), 1);
    expectPoint(t.centre, {3, 4});          // 5 = 4 + 1 from b's centre, same direction
    EXPECT_EQ(t.moveTangentTo(b, 1), 1);
    expectPoint(t.centre, {1.8, 2.4});      // 3 = 4 - 1: inside
    t.centre = {0, 0, 7};
    EXPECT_EQ(t.moveTangentTo(b, 0), 2);
    expectPoint(t.centre, {5, 0, 7});       // coinciding centres: moved along +x, z kept
}

// The centre runs on a parallel of the line at distance rt, on the right if bit 0 is set. Bit 1
// takes the solution ahead along the line, bit 2 asks for inside contact. For "ahead" the centre
// is at height 1, 3 below bc, and 1 + 3 = 4 from it, so x = sqrt(16 - 9). When the parallel is out
// of reach, deficit is what is missing: in too_far it is 8 away and the reach is 3, which leaves
// 5.
struct LineCircleCase {
    const char* name; point_obj bc; double rb; double rt; int flags;
    int result; point_obj centre; double deficit;
};
void PrintTo(const LineCircleCase& c, std::ostream* out) { *out << c.name; }
// The line is the x axis along +x.
const LineCircleCase kLineCircleCases[] = {
    {"touching_both",     {0, 5}, 1, 2, 0, 1, {0, 2}, 0},
    {"ahead",             {0, 4}, 3, 1, 2, 1, {std::sqrt(7.0), 1}, 0},
    {"behind",            {0, 4}, 3, 1, 0, 1, {-std::sqrt(7.0), 1}, 0},
    {"right_of_line",     {0, -4}, 3, 1, 1, 1, {-std::sqrt(7.0), -1}, 0},
    {"inside_b",          {0, 4}, 6, 1, 6, 1, {std::sqrt(16.0), 1}, 0},
    {"too_far",           {0, 10}, 1, 2, 0, 0, {9, 9}, 5},
    {"other_side_far",    {0, 4}, 3, 1, 1, 0, {9, 9}, 1},
};
class CentreTangentToLineAndCircleTest : public ::testing::TestWithParam<LineCircleCase> {};
TEST_P(CentreTangentToLineAndCircleTest, MatchesHandCalculation)
{
    const LineCircleCase& c = GetParam();
    circle_obj t = circleAt({9, 9}, c.rt);
    double deficit = 0;
    EXPECT_EQ(t.centreTangentToLineAndCircle(lineFrom({0, 0}, {1, 0}), circleAt(c.bc, c.rb), c.flags,
                                             deficit), c.result);
    // The failing rows expect (9, 9), the starting centre: a failure reports its deficit but must
    // not move the circle.
    expectPoint(t.centre, c.centre);
    EXPECT_NEAR(deficit, c.deficit, kHandTol);
}
INSTANTIATE_TEST_SUITE_P(Table, CentreTangentToLineAndCircleTest, ::testing::ValuesIn(kLineCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(circle_obj, CentreTangentToLineAndCircleTouchesBothOnRandomCases)
{
    RandomGeometry random(101);
    for (int i = 0; i < kRandomCases; ++i) {
        const line_obj l = lineFrom(random.point(), random.unitDirection());
        const circle_obj b = random.circle();
        // Cycles through the eight flag combinations, 375 random cases for each.
        const int flags = i & 7;
        circle_obj t = circleAt(random.point(), random.radius());
        double deficit = 0;
        if (!t.centreTangentToLineAndCircle(l, b, flags, deficit)) {
            EXPECT_GT(deficit, 0);
            continue;
        }
        const double x = (flags & 4) ? std::fabs(t.radius - b.radius) : t.radius + b.radius;
        // The helper counts left of the line as positive, so bit 0 turns the expected distance
        // negative; this checks the side along with the contact.
        EXPECT_NEAR(signedLineDistance(l, t.centre), (flags & 1) ? -t.radius : t.radius, kPropertyTol);
        EXPECT_NEAR(planarDistance(t.centre, b.centre), x, 1e-7);   // sqrt of a near-zero k
    }
}

}  // namespace
