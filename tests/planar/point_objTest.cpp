// tests/planar/point_objTest.cpp
#include "planar/point_obj.h"

#include "planar/Tolerances.h"
#include "planar/circle_obj.h"
#include "planar/normAngle.h"
#include "PlaneGeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace planar_test;

namespace {

// Hand-calculated values are exact up to a few ulps of numbers of order 10.
constexpr double kHandTol = 1e-12;

// The tolerance bounds each coordinate by itself, not the distance between the points. A tolerance
// of 0 demands equal values.
void expectPoint(const point_obj& actual, const point_obj& expect, double tol = kHandTol)
{
    EXPECT_NEAR(actual.x, expect.x, tol);
    EXPECT_NEAR(actual.y, expect.y, tol);
    EXPECT_NEAR(actual.z, expect.z, tol);
}

TEST(point_obj, VectorArithmeticMatchesHandValues)
{
    const point_obj p{1, 2, 3}, q{4, -5, 6};
    expectPoint(p.plus(q), {5, -3, 9});
    expectPoint(p.minus(q), {-3, 7, -3});
    expectPoint(p.negated(), {-1, -2, -3});
    expectPoint(p.scaled(2), {2, 4, 6});
    EXPECT_DOUBLE_EQ(p.dot(q), 4 - 10 + 18);
    expectPoint(p.cross(q), {2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4});
    EXPECT_DOUBLE_EQ(point_obj(3, 4, 12).length(), 13);
    EXPECT_DOUBLE_EQ(point_obj(1, 1, 1).distance({4, 5, 13}), 13);
    expectPoint(point_obj(3, 4).unit(), {0.6, 0.8, 0});
    // A zero vector has no direction; unit() gives it back as zero instead of dividing by its
    // length.
    expectPoint(kZeroPoint.unit(), kZeroPoint);
    point_obj s{1, 2, 3};
    s.scale(-1);
    expectPoint(s, {-1, -2, -3});
    point_obj a;
    // Both the returned value and the changed object are checked, since assign() delivers its
    // result in two ways.
    expectPoint(a.assign(q), q);
    expectPoint(a, q);
}

TEST(point_obj, DivisionBelowGuardLeavesVectorUnchanged)
{
    const point_obj p{2, 4, 6};
    expectPoint(p.divided(2), {1, 2, 3});
    // A divisor this small is ignored, so the result is p itself and not p blown up by 1e8.
    expectPoint(p.divided(1e-8), p);
    point_obj q = p;
    q.divideBy(1e-7);   // not above the guard
    expectPoint(q, p);
    q.divideBy(2);
    expectPoint(q, {1, 2, 3});
    point_obj tiny{1e-8, 0, 0};
    tiny.normalize();
    expectPoint(tiny, {1e-8, 0, 0}, 0);
    point_obj n{0, 0, 5};
    n.normalize();
    expectPoint(n, kUnitZ);
}

TEST(point_obj, ExactToleranceIsNeitherEqualNorDifferent)
{
    const point_obj p{0, 0, 0}, q{0, kCoordinateEquality, 0};
    // Both comparisons are strict, so at exactly kCoordinateEquality neither holds. Hence
    // !equals() cannot stand in for differs().
    EXPECT_FALSE(p.equals(q));
    EXPECT_FALSE(p.differs(q));
    EXPECT_TRUE(p.equals({0, 0.5e-7, 0}));
    EXPECT_TRUE(p.differs({0, 0, 2e-7}));
    EXPECT_TRUE(point_obj(0, 0, 0.9e-7).isZero());
    EXPECT_FALSE(point_obj(0, 0, 1e-7).isZero());
}

TEST(point_obj, AnglesAndTurns)
{
    EXPECT_DOUBLE_EQ(point_obj(0, 2).angle(), kPi / 2);
    EXPECT_DOUBLE_EQ(point_obj(-1, 0).angleDeg(), 180);
    EXPECT_DOUBLE_EQ(point_obj(1, 1).directionTo({1, 3}), kPi / 2);
    // From 170 to -170 degrees is +20 degrees, not -340.
    point_obj from, to;
    from.fromAngle(170 / kDegreesPerRadian);
    to.fromAngle(-170 / kDegreesPerRadian);
    EXPECT_NEAR(from.angleTo(to), 20 / kDegreesPerRadian, kHandTol);
    EXPECT_NEAR(point_obj(1, 0).angleBetween({-1, 1}), 0.75 * kPi, kHandTol);
    // Parallel vectors: round-off may push the cosine past 1, which must not give NaN.
    const point_obj v{0.1, 0.7, 0.3};
    // The looser tolerance is needed because the arc cosine is steep near 1: an error of 1e-16 in
    // the cosine already gives an angle of about 1.4e-8.
    EXPECT_NEAR(v.angleBetween(v.scaled(3)), 0, 1e-7);
    expectPoint(point_obj(1, 0, 7).rotated(kPi / 2), {0, 1, 7});
    point_obj n;
    n.leftNormalOf({3, 4, 9});
    // The normal is built in the xy plane: z is dropped and the length 5 is kept, not reduced to
    // 1.
    expectPoint(n, {-4, 3, 0});
    n.rightNormalOf({3, 4, 9});
    expectPoint(n, {4, -3, 0});
    point_obj w{1, 1};
    // The dot product of (1, 1) and (-1, 0) is -1, so w is reversed. On the second call it is +1
    // and w must stay as it is.
    w.alignWith({-1, 0});
    expectPoint(w, {-1, -1});
    w.alignWith({-1, 0});
    expectPoint(w, {-1, -1});
}

struct QuadrantCase { const char* name; point_obj v; int code; bool sameWay; };
// GoogleTest finds this overload by argument-dependent lookup and prints the case name on failure
// instead of the raw bytes.
void PrintTo(const QuadrantCase& c, std::ostream* out) { *out << c.name; }
// The code adds 1 when v turns right of the x axis and 2 when it points backwards, so (-1, -1)
// gives 3. A vector square to the axis counts as ahead.
const QuadrantCase kQuadrantCases[] = {
    {"ahead_left",  {1, 1},  0, true},
    {"ahead_right", {1, -1}, 1, true},
    {"behind_left", {-1, 1}, 2, false},
    {"behind_right", {-1, -1}, 3, false},
    {"square_left", {0, 1},  0, true},
};
class QuadrantTest : public ::testing::TestWithParam<QuadrantCase> {};
TEST_P(QuadrantTest, CodeFromTurnAndDirectionOfXAxis)
{
    const point_obj p{2, 0};
    EXPECT_EQ(p.quadrantCode(GetParam().v), GetParam().code);
    EXPECT_EQ(p.facesSameWay(GetParam().v), GetParam().sameWay);
}
// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, QuadrantTest, ::testing::ValuesIn(kQuadrantCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(point_obj, SideTests)
{
    double s = 0;
    // The result is a distance, not a raw cross product: 5 * 3 = 15 is divided by the length 5 to
    // give 3.
    EXPECT_TRUE(point_obj(1, 3).sideOf({0, 0}, {5, 0}, &s));
    EXPECT_DOUBLE_EQ(s, 3);
    EXPECT_FALSE(point_obj(1, -2).sideOf({0, 0}, {5, 0}, &s));
    EXPECT_DOUBLE_EQ(s, -2);

    circle_obj c;
    c.setFrom({1, 1}, 2);
    line_obj l;
    l.setFrom({0, 0}, {0, 3});
    EXPECT_FALSE(point_obj(7, -1).sideAlong(c, l, &s));
    EXPECT_DOUBLE_EQ(s, -2);   // the projection of (6, -2) on +y

    EXPECT_TRUE(point_obj(2, 5).isAhead({1, 1}, {1, 0}));
    // The step from (1, 1) to (1, 5) is square to the direction, and a dot product of 0 does not
    // count as ahead.
    EXPECT_FALSE(point_obj(1, 5).isAhead({1, 1}, {1, 0}));

    const point_obj p{0, 0};
    // With p at the origin, the cross products of the two arguments are 1, 0, -1 and 0 in turn.
    // Zero counts as left, even when the first argument is the zero vector.
    EXPECT_TRUE(p.isLeftOfRay({1, 0}, {5, 1}));
    EXPECT_TRUE(p.isLeftOfRay({1, 0}, {5, 0}));
    EXPECT_FALSE(p.isLeftOfRay({1, 0}, {5, -1}));
    EXPECT_TRUE(p.isLeftOfRay({0, 0}, {5, -1}));

    // The expected point is the midpoint (1, 0) moved left by (0, 2), as far as the two points are
    // apart.
    expectPoint(point_obj(0, 0).halfSpaceRefPoint({2, 0}), {1, 2, 0});
}

TEST(point_obj, PrintWritesFormatToStandardError)
{
    testing::internal::CaptureStderr();
    point_obj(1.5, -2, 0).print();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "point_obj( 1.500000, -2.000000, 0.000000 )\n");
}

struct OnLineCase {
    const char* name; point_obj p; point_obj base, dir; int flag;
    int result; point_obj expect; double deficit;
};
void PrintTo(const OnLineCase& c, std::ostream* out) { *out << c.name; }
// Flag 1 keeps x and solves for y: x = 3 is two steps of (1, 2) from (1, 1), so y = 1 + 2 * 2 = 5.
// Flag 0 keeps y. When the line runs square to the known axis there is nothing to solve: the point
// either fits already, or it stays unchanged with result 0 and a deficit of 1e-7, whatever the
// real gap.
const OnLineCase kOnLineCases[] = {
    {"x_known",          {3, 0},  {1, 1}, {1, 2},  1, 1, {3, 5}, 0},
    {"y_known",          {0, 5},  {1, 1}, {1, 2},  0, 1, {3, 5}, 0},
    {"vertical_on_line", {2, 9},  {2, 0}, {0, 1},  1, 1, {2, 9}, 0},
    {"vertical_off",     {3, 9},  {2, 0}, {0, 1},  1, 0, {3, 9}, 1e-7},
    {"horizontal_off",   {0, 4},  {0, 1}, {1, 0},  0, 0, {0, 4}, 1e-7},
};
class CompleteOnLineTest : public ::testing::TestWithParam<OnLineCase> {};
TEST_P(CompleteOnLineTest, SetsMissingCoordinateOrReportsDeficit)
{
    const OnLineCase& c = GetParam();
    // The table is const and the call writes into its point, so each case works on a copy.
    point_obj p = c.p;
    double deficit = 0;
    EXPECT_EQ(p.completeOnLine(c.base, c.dir, c.flag, deficit), c.result);
    expectPoint(p, c.expect);
    EXPECT_NEAR(deficit, c.deficit, kHandTol);
}
INSTANTIATE_TEST_SUITE_P(Table, CompleteOnLineTest, ::testing::ValuesIn(kOnLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AtDistanceCase {
    const char* name; point_obj p; point_obj q; double s; int flags;
    int result; point_obj expect; double deficit;
};
void PrintTo(const AtDistanceCase& c, std::ostream* out) { *out << c.name; }
// In flags, 2 means x is known and 1 picks the lower root. For y = 4 around (1, 1) at distance 5,
// the height 3 leaves 4 sideways, so x is 5 or -3. At x = 7 from the origin the circle ends at 5;
// the point stays unchanged and the deficit is 7 - 5 = 2.
const AtDistanceCase kAtDistanceCases[] = {
    {"x_known_upper",   {3, 0},  {0, 0}, 5, 2, 1, {3, 4},   0},
    {"x_known_lower",   {3, 0},  {0, 0}, 5, 3, 1, {3, -4},  0},
    {"y_known",         {0, 4},  {1, 1}, 5, 0, 1, {5, 4},   0},
    {"y_known_lower",   {0, 4},  {1, 1}, 5, 1, 1, {-3, 4},  0},
    {"touching",        {5, 9},  {0, 2}, 5, 2, 1, {5, 2},   0},
    {"too_far_by_two",  {7, 9},  {0, 0}, 5, 2, 0, {7, 9},   2},
};
class CompleteAtDistanceTest : public ::testing::TestWithParam<AtDistanceCase> {};
TEST_P(CompleteAtDistanceTest, SetsMissingCoordinateOrReportsExcess)
{
    const AtDistanceCase& c = GetParam();
    point_obj p = c.p;
    double deficit = 0;
    EXPECT_EQ(completeAtDistance(p, c.q, c.s, c.flags, deficit), c.result);
    expectPoint(p, c.expect);
    EXPECT_NEAR(deficit, c.deficit, kHandTol);
}
INSTANTIATE_TEST_SUITE_P(Table, CompleteAtDistanceTest, ::testing::ValuesIn(kAtDistanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(point_obj, CircleThroughPointsPutsCentreLeftForConfigurationOne)
{
    // Points 6 apart, radius 5: centres 4 off the midpoint (3-4-5 triangle).
    const auto left = point_obj(0, 0).circleThroughPoints({6, 0}, 5, 1);
    const auto right = point_obj(0, 0).circleThroughPoints({6, 0}, 5, 0);
    // ASSERT ends the test here, because the lines below dereference both results.
    ASSERT_TRUE(left && right);
    expectPoint(left->centre, {3, 4});
    expectPoint(right->centre, {3, -4});
    EXPECT_DOUBLE_EQ(left->radius, 5);
    // No circle of radius 5 reaches points 11 apart, since its diameter is 10. The next case fails
    // because points 1e-8 apart fix no chord direction.
    EXPECT_FALSE(point_obj(0, 0).circleThroughPoints({11, 0}, 5, 1));
    EXPECT_FALSE(point_obj(1, 1).circleThroughPoints({1, 1 + 1e-8}, 5, 1));
}

TEST(point_obj, CircleThroughPointsPassesThroughBothOnRandomCases)
{
    RandomGeometry random(11);
    for (int i = 0; i < kRandomCases; ++i) {
        const point_obj p = random.point(), q = random.point();
        // Adding a positive amount to half the distance keeps both centres real and off the chord,
        // so the side test below has a clear sign.
        const double r = planarDistance(p, q) / 2 + random.uniform(0.01, 5);
        for (int config = 0; config < 2; ++config) {
            const auto c = p.circleThroughPoints(q, r, config);
            ASSERT_TRUE(c) << "case " << i;
            EXPECT_NEAR(planarDistance(c->centre, p), r, kPropertyTol);
            EXPECT_NEAR(planarDistance(c->centre, q), r, kPropertyTol);
            // Seen from p towards q, a positive signed distance is the left side, which belongs to
            // configuration 1.
            EXPECT_EQ(signedLineDistance(p, q.minus(p), c->centre) > 0, config == 1) << "case " << i;
        }
    }
}

TEST(point_obj, CircleAlongPutsCentreRAlongDirection)
{
    const auto c = point_obj(1, 1).circleAlong({0, -7}, 2);
    ASSERT_TRUE(c);
    // Only the direction of (0, -7) matters: the centre lies the radius 2 along (0, -1) from (1,
    // 1). A direction of length 0.5e-7 is too short to use and gives no circle.
    expectPoint(c->centre, {1, -1});
    EXPECT_DOUBLE_EQ(c->radius, 2);
    expectPoint(c->normal, kUnitZ);
    EXPECT_FALSE(point_obj(1, 1).circleAlong({0, 0.5e-7}, 2));
}

TEST(point_obj, ConstantVectors)
{
    expectPoint(kUnitX, {1, 0, 0});
    expectPoint(kUnitY, {0, 1, 0});
    expectPoint(kUnitZ, {0, 0, 1});
    expectPoint(kZeroPoint, {0, 0, 0});
    expectPoint(point_obj(), kZeroPoint);
}

}  // namespace
