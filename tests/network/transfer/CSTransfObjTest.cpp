// tests/network/transfer/CSTransfObjTest.cpp
//
// The transfer objects: line and circle helpers against hand-computed values, the status and
// freeze rules of the solver-side objects, and how the write mode travels to the primitives.
#include "drawing/Pi.h"
#include "network/transfer/CSTO2_circle.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/transfer/CSTO_simple.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
// Hand values carry a few roundings of sin, cos and fmod; far below any value compared here.
constexpr double kHandTolerance = 1e-12;

// ---- line helpers ----------------------------------------------------------------------------

struct FootCase { const char* name; double angle, distance, footX, footY; };
// GoogleTest finds PrintTo by the type of its argument and uses it when it reports a parameter, so
// a failure shows the case name instead of the raw bytes of the struct. The other tables do the
// same.
void PrintTo(const FootCase& c, std::ostream* out) { *out << c.name; }
// A line with angle a and distance d consists of the points with sin(a)·x − cos(a)·y = d, and its
// foot is (d·sin(a), −d·cos(a)). For the diagonal case, a = 45° and d = sqrt(2) give (1, -1).
const FootCase kFootCases[] = {
    // y = 1 run along +x: -y = -1
    {"horizontal_above", 0.0, -1.0, 0.0, 1.0},
    // x = 2 run along +y
    {"vertical_right", kPi / 2, 2.0, 2.0, 0.0},
    // x - y = 2: nearest the origin at (1, -1)
    {"diagonal", kPi / 4, kSqrt2, 1.0, -1.0},
    {"through_origin", 1.2, 0.0, 0.0, 0.0},
};
class LineFootTest : public ::testing::TestWithParam<FootCase> {};
TEST_P(LineFootTest, FootPointIsTheNearestPointToTheOrigin) {
    const FootCase& c = GetParam();
    // The constructor takes the distance first and the angle second, the reverse of the column
    // order in the table.
    const CSTO2_simpleLine line(c.distance, c.angle);
    // Neither coordinate is 99 in the table, so an output that getFootPoint leaves unwritten makes
    // the test fail.
    double x = 99, y = 99;
    line.getFootPoint(x, y);
    EXPECT_NEAR(x, c.footX, kHandTolerance);
    EXPECT_NEAR(y, c.footY, kHandTolerance);
    // The foot lies on the line: sin(a)·x − cos(a)·y = d.
    EXPECT_NEAR(line.signedDistanceOf(CSTO2_simplePoint(x, y)), 0.0, kHandTolerance);
}
// The case name becomes part of the test name, so it must be unique within its table and consist
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, LineFootTest, ::testing::ValuesIn(kFootCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct SignedDistanceCase { const char* name; double angle, distance, x, y, expect; };
void PrintTo(const SignedDistanceCase& c, std::ostream* out) { *out << c.name; }
// The expected value is d − (sin(a)·x − cos(a)·y), positive to the left of the line's direction.
// For the first row that is -1 − (0·5 − 1·3) = 2; for x = 2 run along +y, the point x = 5 lies to
// the right and gives 2 − 5 = -3.
const SignedDistanceCase kSignedDistanceCases[] = {
    {"above_y1_is_left", 0.0, -1.0, 5.0, 3.0, 2.0},
    {"on_y1", 0.0, -1.0, -7.0, 1.0, 0.0},
    {"below_y1_is_right", 0.0, -1.0, 2.0, -1.0, -2.0},
    {"origin_to_x_minus_y_2", kPi / 4, kSqrt2, 0.0, 0.0, kSqrt2},
    {"x2_seen_from_x5", kPi / 2, 2.0, 5.0, 0.0, -3.0},
};
class LineSignedDistanceTest : public ::testing::TestWithParam<SignedDistanceCase> {};
TEST_P(LineSignedDistanceTest, MatchesHandCalculation) {
    const SignedDistanceCase& c = GetParam();
    const CSTO2_simpleLine line(c.distance, c.angle);
    EXPECT_NEAR(line.signedDistanceOf(CSTO2_simplePoint(c.x, c.y)), c.expect, kHandTolerance);
}
INSTANTIATE_TEST_SUITE_P(Table, LineSignedDistanceTest, ::testing::ValuesIn(kSignedDistanceCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct AngleDiffCase { const char* name; double a1, a2; int flipped; double expect; };
void PrintTo(const AngleDiffCase& c, std::ostream* out) { *out << c.name; }
// The difference is a2 − a1, less half a turn when flipped, then shifted by whole turns into the
// range from -pi to pi. From 3.0 to -3.0 it is -6, which plus 2·pi is about 0.283; -10 needs two
// turns and ends at about 2.566.
const AngleDiffCase kAngleDiffCases[] = {
    {"across_the_cut", 3.0, -3.0, 0, 2 * kPi - 6.0},
    {"equal_flipped_is_minus_pi", 0.7, 0.7, 1, -kPi},
    {"small", 0.0, 1.0, 0, 1.0},
    {"above_pi", 0.0, 4.0, 0, 4.0 - 2 * kPi},
    {"above_two_pi", 0.0, 7.0, 0, 7.0 - 2 * kPi},
    {"below_minus_three_pi", 0.0, -10.0, 0, 4 * kPi - 10.0},
    {"flipped_in_range", 0.0, 0.5, 1, 0.5 - kPi},
    {"reversed", 0.0, kPi, 1, 0.0},
};
class LineAngleDiffTest : public ::testing::TestWithParam<AngleDiffCase> {};
TEST_P(LineAngleDiffTest, LandsInMinusPiToPi) {
    const AngleDiffCase& c = GetParam();
    // Both distances are 0 because this test concerns the angles alone.
    const CSTO2_simpleLine first(0.0, c.a1), second(0.0, c.a2);
    const double diff = first.angleDiff(second, c.flipped);
    EXPECT_NEAR(diff, c.expect, kHandTolerance);
    // Both ends are allowed: two equal angles with flipped set give -pi itself.
    EXPECT_GE(diff, -kPi);
    EXPECT_LE(diff, kPi);
}
INSTANTIATE_TEST_SUITE_P(Table, LineAngleDiffTest, ::testing::ValuesIn(kAngleDiffCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A reversed line is (a + pi, -d). With flipped set, sameLine and deviation used to compare the
// distances unchanged: they merged mirror-image parallels and refused a line and its reversal.
struct SameLineCase {
    const char* name;
    double a1, d1, a2, d2;
    int flipped;
    bool same;
    double deviation;
};
void PrintTo(const SameLineCase& c, std::ostream* out) { *out << c.name; }
// The deviation is the size of the wrapped angle difference plus the size of the distance
// difference. "turned" gives 0.5 + 0.25 = 0.75. In "near_reversal_flipped" the second line becomes
// angle 0.5 and distance 1.5, which gives 0.5 + 0.5 = 1. Without flipped, a line and its reversal
// differ by pi in angle and 2 in distance.
const SameLineCase kSameLineCases[] = {
    {"identical", 0.3, 1.5, 0.3, 1.5, 0, true, 0.0},
    {"one_turn_apart", 0.0, 1.5, 2 * kPi, 1.5, 0, true, 0.0},
    {"parallel", 0.0, 1.0, 0.0, 2.0, 0, false, 1.0},
    {"turned", 0.0, 1.0, 0.5, 1.25, 0, false, 0.75},
    {"reversed_flipped", 0.0, 1.0, kPi, -1.0, 1, true, 0.0},
    {"mirror_parallel_flipped", 0.0, 1.0, kPi, 1.0, 1, false, 2.0},
    {"reversed_through_origin", 0.0, 0.0, kPi, 0.0, 1, true, 0.0},
    {"reversed_not_flipped", 0.0, 1.0, kPi, -1.0, 0, false, 2.0 + kPi},
    {"near_reversal_flipped", 0.0, 2.0, kPi + 0.5, -1.5, 1, false, 1.0},
};
class LineSameTest : public ::testing::TestWithParam<SameLineCase> {};
TEST_P(LineSameTest, SameLineAndDeviationAgreeWithTheReversedForm) {
    const SameLineCase& c = GetParam();
    const CSTO2_simpleLine first(c.d1, c.a1), second(c.d2, c.a2);
    EXPECT_EQ(first.sameLine(second, c.flipped), c.same);
    EXPECT_NEAR(first.deviation(second, c.flipped), c.deviation, kHandTolerance);
}
INSTANTIATE_TEST_SUITE_P(Table, LineSameTest, ::testing::ValuesIn(kSameLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefPtCase { const char* name; double x, y, angle, distance, position; };
void PrintTo(const RefPtCase& c, std::ostream* out) { *out << c.name; }
// For a point (x, y) and angle a the distance is sin(a)·x − cos(a)·y and the position along the
// line is cos(a)·x + sin(a)·y. For (3, 4) with a = pi/2 that makes 3 and 4.
const RefPtCase kRefPtCases[] = {
    {"above_origin_along_x", 0.0, 1.0, 0.0, -1.0, 0.0},
    // x = 3 run along +y: foot (3, 0), the point 4 further on
    {"vertical", 3.0, 4.0, kPi / 2, 3.0, 4.0},
    // x - y = 2: foot (1, -1), (2, 0) lies sqrt(2) further along (1, 1)/sqrt(2)
    {"diagonal", 2.0, 0.0, kPi / 4, kSqrt2, kSqrt2},
    // against the direction: foot (0, 1) of y = 1 run along -x, (2, 1) lies 2 back
    {"backwards", 2.0, 1.0, kPi, 1.0, -2.0},
};
class LineWithRefPtTest : public ::testing::TestWithParam<RefPtCase> {};
TEST_P(LineWithRefPtTest, FootPointIsTheGivenPoint) {
    const RefPtCase& c = GetParam();
    const CSTO2_simpleLineWithRefPt line(c.x, c.y, c.angle);
    // The angle is compared exactly because it has to be stored as given. Distance and position go
    // through sin and cos and need the tolerance.
    EXPECT_EQ(line.getAngle(), c.angle);
    EXPECT_NEAR(line.getDistance(), c.distance, kHandTolerance);
    EXPECT_NEAR(line.getPosition(), c.position, kHandTolerance);
    double x = 99, y = 99;
    // For this class the foot point is the reference point, not the point nearest the origin: the
    // position is added along the direction. In the vertical case, (3, 0) moved by 4 along +y is
    // (3, 4).
    line.getFootPoint(x, y);
    EXPECT_NEAR(x, c.x, kHandTolerance);
    EXPECT_NEAR(y, c.y, kHandTolerance);
}
INSTANTIATE_TEST_SUITE_P(Table, LineWithRefPtTest, ::testing::ValuesIn(kRefPtCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CSTO2_simpleLineWithRefPt, SetAllStoresTheThreeValuesAsGiven) {
    // Starts from a line with another distance, angle and position, so values that setAll failed
    // to replace would show. Note its order: distance, angle, position.
    CSTO2_simpleLineWithRefPt line(0.0, 1.0, 0.0);
    line.setAll(2.0, kPi / 2, -1.5);
    EXPECT_EQ(line.getDistance(), 2.0);
    EXPECT_EQ(line.getAngle(), kPi / 2);
    EXPECT_EQ(line.getPosition(), -1.5);
    double x, y;
    line.getFootPoint(x, y);   // x = 2, 1.5 back along +y
    EXPECT_NEAR(x, 2.0, kHandTolerance);
    EXPECT_NEAR(y, -1.5, kHandTolerance);
}

// ---- points and parameters ---------------------------------------------------------------------

TEST(CSTO2_point, DistanceAngleAndExactComparison) {
    // From a to b the steps are 3 and 4, so the distance is exactly 5. The point left has the same
    // y as a and a smaller x, which makes the angle +pi and not -pi, since the y difference is a
    // positive zero.
    const CSTO2_simplePoint a(1.0, 1.0), b(4.0, 5.0), left(0.0, 1.0);
    EXPECT_EQ(a.distanceTo(b), 5.0);
    EXPECT_NEAR(a.angleTo(b), std::atan2(4.0, 3.0), kHandTolerance);
    EXPECT_EQ(a.angleTo(left), kPi);
    EXPECT_TRUE(a.samePosition(&a));
    EXPECT_FALSE(a.samePosition(&b));
    EXPECT_FALSE(a.samePosition(nullptr));
    double x, y;
    b.getXY(x, y);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 5.0);
}

TEST(CSTO_param, SameValueIsExactAndFalseForNull) {
    // a and c come from the same expression and so hold identical bits, which an exact comparison
    // needs.
    const CSTO_simpleParam a(0.1 + 0.2), b(0.3), c(0.1 + 0.2);
    EXPECT_TRUE(a.sameValue(&c));
    EXPECT_FALSE(a.sameValue(&b));   // 0.1 + 0.2 is not 0.3 in binary
    EXPECT_FALSE(a.sameValue(nullptr));
}

// The base class ignores its setters: name and description stay null and the status stays 0, even
// for 2, which freezes the solver-side objects. Code that works through CSTransfObj must therefore
// expect a null name.
TEST(CSTransfObj, DefaultsAndClassNameDescriptions) {
    CSTransfObj bare;
    bare.setName("x");
    bare.setDescription("y");
    bare.setStatus(2);
    EXPECT_EQ(bare.getName(), nullptr);
    EXPECT_EQ(bare.getDescription(), nullptr);
    EXPECT_EQ(bare.getStatus(), 0);
    EXPECT_FALSE(bare.isFrozen());
    // The description names the abstract kind of object, not the concrete holder class.
    EXPECT_STREQ(CSTO_simpleParam().getDescription(), "CSTO_param");
    EXPECT_STREQ(CSTO2_simplePoint().getDescription(), "CSTO2_point");
    EXPECT_STREQ(CSTO2_simpleLine().getDescription(), "CSTO2_line");
}

// ---- status and freezing -----------------------------------------------------------------------

struct StatusCase { const char* name; std::vector<int> requests; int expect; };
void PrintTo(const StatusCase& c, std::ostream* out) { *out << c.name; }
// Status 0 is free, 1 is fixed and 2 is frozen. Another value counts as a request to freeze, and
// frozen is final: for {7, 0, 1} the 7 sets status 2, and the 0 and the 1 have no effect after
// that.
const StatusCase kStatusCases[] = {
    {"new_is_free", {}, 0},
    {"fixed", {1}, 1},
    {"fixed_then_free", {1, 0}, 0},
    {"frozen_stays", {2, 0}, 2},
    {"unknown_freezes", {7}, 2},
    {"negative_freezes", {-1}, 2},
    {"unknown_then_free_stays_frozen", {7, 0, 1}, 2},
};
class NftStatusTest : public ::testing::TestWithParam<StatusCase> {};
TEST_P(NftStatusTest, ParamAndPointFollowTheSameRules) {
    const StatusCase& c = GetParam();
    CSTO_paramNFT param(1.0);
    CSTO2_pointNFT point(1.0, 2.0);
    // The requests run in order on both objects, so each row tests a sequence and not just a
    // single setting.
    for (int s : c.requests) {
        param.setStatus(s);
        point.setStatus(s);
    }
    EXPECT_EQ(param.getStatus(), c.expect);
    EXPECT_EQ(point.getStatus(), c.expect);
    EXPECT_EQ(param.isFrozen(), c.expect == 2);
    EXPECT_EQ(point.isFrozen(), c.expect == 2);
    // Values move unless frozen; status 1 is fixed, not frozen.
    param.setValue(5.0, CSTO_writeSolved);
    point.setXY(5.0, 6.0, CSTO_writeSolved);
    // A write to a frozen object is dropped without an error, so the values from construction, 1.0
    // and (1.0, 2.0), must still be there.
    const bool moved = c.expect != 2;
    EXPECT_EQ(param.getValue(), moved ? 5.0 : 1.0);
    EXPECT_EQ(point.getX(), moved ? 5.0 : 1.0);
    EXPECT_EQ(point.getY(), moved ? 6.0 : 2.0);
}
INSTANTIATE_TEST_SUITE_P(Table, NftStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two conditions have to hold together: status 2 and exactly this value. With status 0 or 1 a
// matching value is not enough.
TEST(CSTO_paramNFT, IsFrozenAtOnlyWhenFrozenWithExactlyThatValue) {
    CSTO_paramNFT param(2.5);
    EXPECT_FALSE(param.isFrozenAt(2.5));
    param.setStatus(1);
    EXPECT_FALSE(param.isFrozenAt(2.5));
    param.setStatus(2);
    EXPECT_TRUE(param.isFrozenAt(2.5));
    // Neighbouring doubles near 2.5 are about 4.4e-16 apart, so adding 1e-15 does reach a
    // different number, and a comparison with a tolerance would be noticed here.
    EXPECT_FALSE(param.isFrozenAt(2.5 + 1e-15));
}

TEST(CSTO_paramNFT, NamesAndDescriptionsAreNeverNull) {
    CSTO_paramNFT param;
    CSTO2_pointNFT point;
    EXPECT_STREQ(param.getName(), "");
    EXPECT_STREQ(point.getDescription(), "");
    param.setName("const 2.5");
    point.setDescription("ground");
    EXPECT_STREQ(param.getName(), "const 2.5");
    EXPECT_STREQ(point.getDescription(), "ground");
    // Setting null clears the text to an empty string. Unlike with the base class, callers can
    // pass the result on as a C string without a null check.
    param.setName(nullptr);
    point.setDescription(nullptr);
    ASSERT_NE(param.getName(), nullptr);
    EXPECT_STREQ(param.getName(), "");
    EXPECT_STREQ(point.getDescription(), "");
}

// ---- write modes and circles -------------------------------------------------------------------

// Records every primitive write with its mode, as an element would see them.
struct WriteLog {
    std::vector<std::string> calls;
};

// Overrides the single-coordinate setters and leaves setXY to CSTO2_point, so the log shows which
// primitive calls the inherited setter makes, in which order and with which mode.
class LoggedPoint : public CSTO2_point {
public:
    // Keeps a reference, so the log must outlive the point. Several objects can share one log,
    // which then shows the order of calls across them.
    explicit LoggedPoint(WriteLog& log) : log_(log) {}
    double getX() const override { return x_; }
    double getY() const override { return y_; }
    void setX(double x, int mode) override { x_ = x; log_.calls.push_back("setX " + std::to_string(mode)); }
    void setY(double y, int mode) override { y_ = y; log_.calls.push_back("setY " + std::to_string(mode)); }
private:
    WriteLog& log_;
    double x_ = 0, y_ = 0;
};

class LoggedCircle : public CSTO2_circle {
public:
    LoggedCircle(WriteLog& log, double x, double y, double r) : log_(log), x_(x), y_(y), r_(r) {}
    // Writes the centre through the given point's own setters. If that is a LoggedPoint, these
    // writes appear in its log, with the plain mode whatever mode set the circle.
    void getCenter(CSTO2_point& center) const override {
        center.setX(x_, CSTO_writePlain);
        center.setY(y_, CSTO_writePlain);
    }
    double getRadius() const override { return r_; }
    // Logs one call for the whole centre; the coordinates are read from the given point and the
    // mode goes no further than the log.
    void setCenter(const CSTO2_point& center, int mode) override {
        x_ = center.getX();
        y_ = center.getY();
        log_.calls.push_back("setCenter " + std::to_string(mode));
    }
    void setRadius(double r, int mode) override { r_ = r; log_.calls.push_back("setRadius " + std::to_string(mode)); }
private:
    WriteLog& log_;
    double x_, y_, r_;
};

// The number after each name is the mode: interactive is 2, solved is 1 and plain is 0. The last
// two entries come from getCenter writing into the logged point.
TEST(CSTO_writeMode, ComposedSettersPassTheModeToEachPrimitiveInOrder) {
    WriteLog log;
    LoggedPoint point(log);
    point.setXY(1.0, 2.0, CSTO_writeInteractive);
    LoggedCircle circle(log, 0, 0, 1);
    circle.setCenterRadius(3.0, 4.0, 5.0, CSTO_writeSolved);
    circle.getCenter(point);   // centres are copied with a plain write
    EXPECT_EQ(log.calls, (std::vector<std::string>{"setX 2", "setY 2", "setCenter 1", "setRadius 1",
                                                   "setX 0", "setY 0"}));
    double x, y, r;
    circle.getCenterRadius(x, y, r);
    EXPECT_EQ(x, 3.0);
    EXPECT_EQ(y, 4.0);
    EXPECT_EQ(r, 5.0);
}

TEST(CSTO_writeMode, HoldersAndSolverSideObjectsIgnoreTheMode) {
    CSTO_simpleParam holder;
    CSTO_paramNFT nft;
    // Each mode writes its own number, 10 to 12 for the holder and 20 to 22 for the solver-side
    // object, so a write that one mode suppressed would leave the previous number and fail.
    for (int mode : {CSTO_writePlain, CSTO_writeSolved, CSTO_writeInteractive}) {
        holder.setValue(10.0 + mode, mode);
        nft.setValue(20.0 + mode, mode);
        EXPECT_EQ(holder.getValue(), 10.0 + mode);
        EXPECT_EQ(nft.getValue(), 20.0 + mode);
    }
}

// The distance is measured to the centre less the radius, so it is negative inside. From (4, 6) to
// (1, 2) it is 5, and 5 − 2 = 3. The numbers are chosen to come out exactly, which allows
// comparison without a tolerance.
TEST(CSTO2_circle, SameCircleAndDistanceFromCircle) {
    WriteLog log;
    // The last circle differs in its radius alone, so sameCircle cannot pass by comparing centres.
    const LoggedCircle circle(log, 1.0, 2.0, 2.0), same(log, 1.0, 2.0, 2.0), wider(log, 1.0, 2.0, 2.5);
    EXPECT_TRUE(circle.sameCircle(&same));
    EXPECT_FALSE(circle.sameCircle(&wider));
    EXPECT_FALSE(circle.sameCircle(nullptr));
    EXPECT_EQ(circle.distanceFromCircle(CSTO2_simplePoint(1.0, 2.0)), -2.0);   // the centre
    EXPECT_EQ(circle.distanceFromCircle(CSTO2_simplePoint(4.0, 6.0)), 3.0);    // 5 from the centre
    EXPECT_EQ(circle.distanceFromCircle(CSTO2_simplePoint(1.0, 0.0)), 0.0);    // on the circle
}

}  // namespace
