// tests/elements/SymbolLineTest.cpp
//
// SymbolLine: the direction parameter and its constraint, the geometry of the normal form, the
// drawing with the ground hatch and the test fit, the text line and deletion.
#include "elements/SymbolLine.h"

#include "drawing/Pi.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/transfer/CSTO_simple.h"
#include "symbols/SymbolManager.h"
#include "support/WrittenText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using kelo::test::writtenBy;

using kelo::test::RecordingDrawAssistant;
using Lines = std::vector<std::string>;

// Round-off of a handful of products and one sin/cos.
constexpr double kExact = 1e-12;

// A drawing with the world window -10..10 in both directions on 400 pixels and a visible point
// radius of 0.2, so the hatch unit h is 0.1.
class SymbolLineTest : public ::testing::Test {
protected:
    // The log is cleared last, so the window, radius and attach calls above it do not show up in
    // what a test compares.
    void SetUp() override {
        da.setWorldWindow(-10, 10, -10, 10, 0);
        da.setVisRadius(0.2);
        doc.setDrawAssistant(&da);
        da.clearLog();
    }

    // Declared before doc, hence destroyed after it: doc keeps the pointer given in SetUp for its
    // whole life.
    RecordingDrawAssistant da;
    SymbolManager doc;
};

// ---- the direction parameter -----------------------------------------------------------------------

TEST_F(SymbolLineTest, HorizontalLineHasAFixedDirectionAndNoConstraint) {
    SymbolLine* horiz = doc.horizLine();
    ASSERT_NE(horiz, nullptr);
    ASSERT_NE(horiz->directionParam(), nullptr);
    EXPECT_NE(horiz->directionParam()->isFixed(), 0);
    EXPECT_EQ(horiz->directionConstraint(), nullptr);
}

TEST_F(SymbolLineTest, OtherLineIsTiedToTheHorizontalLineByItsDirection) {
    // Created with new and not deleted here: an element with an owner belongs to doc and is found
    // or removed through it.
    auto* line = new SymbolLine(1.0, 0.5, "l", &doc, nullptr);
    SymbolParam* dir = line->directionParam();
    ASSERT_NE(dir, nullptr);
    EXPECT_EQ(dir->ownName(), "l.dir");
    EXPECT_EQ(dir->parent(), line);
    // The period is half the width of the wrap range: with kPi, differences are brought into (-pi,
    // pi], so 2 pi is what gets added or taken away.
    EXPECT_EQ(dir->period(), kPi);
    EXPECT_EQ(dir->getValue(), 0.5);
    EXPECT_EQ(dir->isFixed(), 0);
    EXPECT_NE(line->directionConstraint(), nullptr);
    EXPECT_STREQ(line->getDescription(), "o");
}

TEST(SymbolLine, WithoutOwnerHasADirectionButNoConstraint) {
    // With no owner there is no horizontal line to be tied to, and the object can live on the
    // stack.
    SymbolLine line(1.0, 0.5, "l", nullptr, nullptr);
    ASSERT_NE(line.directionParam(), nullptr);
    EXPECT_EQ(line.directionParam()->getValue(), 0.5);
    EXPECT_EQ(line.directionConstraint(), nullptr);
}

// ---- deletion ------------------------------------------------------------------------------------

TEST_F(SymbolLineTest, DeletingTheDirectionParameterDeletesTheLine) {
    auto* line = new SymbolLine(1.0, 0.5, "l", &doc, nullptr);
    // Removing the child takes its parent line along. The check then looks up the name, because
    // the pointer line must not be used after the removal.
    doc.removeElement(line->directionParam());
    EXPECT_EQ(doc.findLine("l"), nullptr);
}

TEST_F(SymbolLineTest, DeletingTheLineDeletesItsDirectionParameter) {
    auto* line = new SymbolLine(1.0, 0.5, "l", &doc, nullptr);
    doc.removeElement(line);
    EXPECT_EQ(doc.findParam("l.dir"), nullptr);
}

// ---- text line -------------------------------------------------------------------------------------

TEST_F(SymbolLineTest, WritesReferencePointAndDegrees) {
    // The counter is static and shared by every test in the process; resetting it makes the
    // automatic name line1 independent of which tests ran before.
    SymbolLine::nextNumber = 1;
    auto* line = new SymbolLine(2.0, 0.0, &doc, nullptr);
    // The reference point is the foot of the origin, (d sin a, -d cos a). Here that is (2 * 0.5,
    // -2 * 0.866025) = (1, -1.732051), and pi/6 is written as 30 degrees.
    auto* slanted = new SymbolLine(2.0, kPi / 6, "s", &doc, nullptr);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(line->writeCommand(f)); }),
              "Line2 line1 0.000000 -2.000000 0.000000\n");
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_TRUE(slanted->writeCommand(f)); }),
              "Line2 s 1.000000 -1.732051 30.000000\n");
}

TEST_F(SymbolLineTest, SubLineWritesNothing) {
    auto* owner = new SymbolParam(0.0, "o", &doc, nullptr);
    auto* line = new SymbolLine(2.0, 0.0, "l", &doc, owner);
    EXPECT_EQ(writtenBy([&](FILE* f) { EXPECT_FALSE(line->writeCommand(f)); }), "");
}

// ---- geometry ----------------------------------------------------------------------------------------

// Line "y = -1" is (d 1, angle 0), left is +y; line "x = 2" is (d 2, angle pi/2), left is -x.
struct ProjectCase {
    const char* name;
    // d and a give the line, (px, py) the probed point and (fx, fy) its expected foot.
    // signedDistance is positive on the left.
    double d, a, px, py, fx, fy, signedDistance;
};
// The expected values follow from s = d - px sin a + py cos a and the foot p + s (sin a, -cos a).
// For right_of_upward_line, s = 2 - 5 = -3 and the foot is (5 - 3, 1) = (2, 1).
const ProjectCase kProjectCases[] = {
    {"above_horizontal_is_left", 1, 0, 3, 2, 3, -1, 3},
    {"below_horizontal_is_right", 1, 0, 3, -4, 3, -1, -3},
    {"on_the_line_counts_as_left", 1, 0, 5, -1, 5, -1, 0},
    {"left_of_upward_line", 2, kPi / 2, 0, 7, 2, 7, 2},
    {"right_of_upward_line", 2, kPi / 2, 5, 1, 2, 1, -3},
};
class SymbolLineProjectTest : public ::testing::TestWithParam<ProjectCase> {};
TEST_P(SymbolLineProjectTest, FootAndSignedDistance) {
    const ProjectCase& c = GetParam();
    SymbolLine line(c.d, c.a, "l", nullptr, nullptr);
    // projectPoint overwrites its arguments with the foot, so it works on copies; the two checks
    // below it still need the original point.
    double x = c.px, y = c.py;
    line.projectPoint(x, y);
    EXPECT_NEAR(x, c.fx, kExact);
    EXPECT_NEAR(y, c.fy, kExact);
    EXPECT_NEAR(line.signedDistance(c.px, c.py), c.signedDistance, kExact);
    // Zero counts as left. The on-the-line case uses angle 0, where 1 - 5 * 0 - 1 is exactly 0; at
    // a slanted angle, round-off could tip the sign.
    EXPECT_EQ(line.isLeftOf(c.px, c.py), c.signedDistance >= 0);
}
// The case name becomes part of the test name, so googletest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineProjectTest, ::testing::ValuesIn(kProjectCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct IntersectCase {
    const char* name;
    double d1, a1, d2, a2;
    // When this is false, x and y of the case are not read.
    bool meets;
    double x, y;
};
// A NaN distance leaves the determinant untouched: for angles 0 and pi/2 it is still 1. A check
// for parallel lines alone would therefore let the case through.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
// Each line is x sin a - y cos a = d, so the determinant is sin(a2 - a1). For parallel_opposite,
// sin(kPi) in doubles is about 1.2e-16 and not 0, so comparing the determinant with exact zero
// would miss it.
const IntersectCase kIntersectCases[] = {
    {"crossing", 1, 0, 2, kPi / 2, true, 2, -1},
    {"crossing_at_45_degrees", 0, kPi / 4, 1, 0, true, -1, -1},
    // Parallel lines used to answer true with infinite coordinates.
    {"parallel", 1, 0, 3, 0, false, 0, 0},
    {"parallel_opposite", 1, 0, 1, kPi, false, 0, 0},
    {"same_line_reversed", 1, 0, -1, kPi, false, 0, 0},
    {"distance_not_a_number", kNaN, 0, 2, kPi / 2, false, 0, 0},
};
class SymbolLineIntersectTest : public ::testing::TestWithParam<IntersectCase> {};
TEST_P(SymbolLineIntersectTest, CramersRuleOrFalse) {
    const IntersectCase& c = GetParam();
    SymbolLine line(c.d1, c.a1, "l", nullptr, nullptr);
    const CSTO2_simpleLine other(c.d2, c.a2);
    // 99 is no result of any case, so a write to x or y on a refused intersection is noticed.
    double x = 99, y = 99;
    ASSERT_EQ(line.intersection(&other, x, y), c.meets);
    if (c.meets) {
        EXPECT_NEAR(x, c.x, kExact);
        EXPECT_NEAR(y, c.y, kExact);
    } else {
        EXPECT_EQ(x, 99);   // left as it was
        EXPECT_EQ(y, 99);
    }
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineIntersectTest, ::testing::ValuesIn(kIntersectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolLine, NearlyParallelLinesStillMeetFarAway) {
    // y = -1 and the line through the origin at 1e-6 rad meet near x = -1e6.
    SymbolLine line(1, 0, "l", nullptr, nullptr);
    // The lower bound for the parallel check: sin(1e-6) is about 1e-6, small but far above the
    // 1e-16 round-off of truly parallel lines, and has to count as a crossing.
    const CSTO2_simpleLine other(0, 1e-6);
    double x = 0, y = 0;
    ASSERT_TRUE(line.intersection(&other, x, y));
    // The tolerance is loose because x is about a million; 1e-3 is still a relative error of only
    // 1e-9.
    EXPECT_NEAR(x, -1 / std::tan(1e-6), 1e-3);
    EXPECT_NEAR(y, -1, 1e-9);
}

struct AngleCase {
    const char* name;
    double from, to, expect;
};
// Differences are wrapped into (-pi, pi]. From 3 to -3 the raw value is -6, and adding 2 pi gives
// about 0.283. A raw -pi lies on the excluded end and becomes +pi.
const AngleCase kAngleCases[] = {
    {"across_the_cut", 3.0, -3.0, 2 * kPi - 6.0},
    {"zero_to_pi_is_pi", 0.0, kPi, kPi},
    {"zero_to_minus_pi_is_pi", 0.0, -kPi, kPi},
};
class SymbolLineAngleTest : public ::testing::TestWithParam<AngleCase> {};
TEST_P(SymbolLineAngleTest, AngleToLineAndAngleChangeWrapAlike) {
    const AngleCase& c = GetParam();
    SymbolLine line(0, c.from, "l", nullptr, nullptr);
    const CSTO2_simpleLine other(0, c.to);
    EXPECT_NEAR(line.angleToLine(&other), c.expect, kExact);
    // Moving the line from c.from to c.to makes c.from the previous angle, so angleChange has to
    // give the same wrapped difference as angleToLine did.
    line.setAngle(c.to, 0);
    EXPECT_NEAR(line.angleChange(), c.expect, kExact);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineAngleTest, ::testing::ValuesIn(kAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SymbolLine, SetAngleOfTheSameAngleKeepsThePreviousAngle) {
    SymbolLine line(0, 1.0, "l", nullptr, nullptr);
    line.setAngle(1.5, 0);
    // If this repeated call stored 1.5 as the previous angle, the change would be 0 instead of 1.5
    // - 1.0 = 0.5.
    line.setAngle(1.5, 0);
    EXPECT_NEAR(line.angleChange(), 0.5, kExact);
}

TEST(SymbolLine, DistanceToLineIsBetweenTheFeetOfTheOrigin) {
    SymbolLine line(1, 0, "l", nullptr, nullptr);   // foot (0, -1)
    // x = 5, marked at (5, 3); its foot from the origin is (5, 0), not the marked point.
    const CSTO2_simpleLineWithRefPt other(5, 3, kPi / 2);
    // From (0, -1) to (5, 0) is sqrt(25 + 1). Measuring to the marked point (5, 3) would give
    // sqrt(41) instead.
    EXPECT_NEAR(line.distanceToLine(&other), std::sqrt(26.0), kExact);
}

TEST_F(SymbolLineTest, HitWithinThePickTolerance) {
    auto* line = new SymbolLine(0, 0, "l", &doc, nullptr);
    const double tolerance = line->pickTolerance();
    // With a tolerance of 0 all probes below would lie on the line itself and could not tell a hit
    // from a miss.
    ASSERT_GT(tolerance, 0);
    EXPECT_TRUE(line->hitTest(5, 0.9 * tolerance));
    EXPECT_TRUE(line->hitTest(-5, -0.9 * tolerance));
    EXPECT_FALSE(line->hitTest(5, 1.1 * tolerance));
}

// ---- drawing ---------------------------------------------------------------------------------------

TEST_F(SymbolLineTest, FreeLineIsOneInfiniteLineWithoutHatch) {
    auto* line = new SymbolLine(0, 0, "l", &doc, nullptr);
    line->draw();
    EXPECT_EQ(da.linesOf("drawLine"), (Lines{"drawLine(-10, 0, 10, 0, 2)"}));
    // The log was emptied in SetUp, so this also requires that creating the line logs nothing.
    EXPECT_EQ(da.lines().front(), "setOverwrt()");
}

// The hatch starts at the first visible end: strokes from (t, 0) to (t + 0.25, 0.25) in the
// line's frame, t = -0.45, -0.27, -0.09, 0.09, 0.27.
struct HatchCase {
    const char* name;
    double d, a;
    Lines expect;
};
// All sizes scale with h = 0.1: the strokes are 1.8 h apart and reach 2.5 h along and across the
// line. The first starts at -10 - 0.45 = -10.45, outside the window. Turned by 90 degrees, (t, 0)
// becomes (0, t) and (t + 0.25, 0.25) becomes (-0.25, t + 0.25).
const HatchCase kHatchCases[] = {
    {"horizontal_from_the_left_edge", 0, 0,
     {"drawLine(-10, 0, 10, 0, 2)", "drawLine(-10.45, 0, -10.2, 0.25, 2)",
      "drawLine(-10.27, 0, -10.02, 0.25, 2)", "drawLine(-10.09, 0, -9.84, 0.25, 2)",
      "drawLine(-9.91, 0, -9.66, 0.25, 2)", "drawLine(-9.73, 0, -9.48, 0.25, 2)"}},
    {"upward_turned_by_90_degrees", 0, kPi / 2,
     {"drawLine(0, -10, 0, 10, 2)", "drawLine(0, -10.45, -0.25, -10.2, 2)",
      "drawLine(0, -10.27, -0.25, -10.02, 2)", "drawLine(0, -10.09, -0.25, -9.84, 2)",
      "drawLine(0, -9.91, -0.25, -9.66, 2)", "drawLine(0, -9.73, -0.25, -9.48, 2)"}},
};
// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one of SymbolLineTest.
class SymbolLineHatchTest : public SymbolLineTest, public ::testing::WithParamInterface<HatchCase> {};
TEST_P(SymbolLineHatchTest, FixedLineGetsFiveHatchStrokes) {
    const HatchCase& c = GetParam();
    auto* line = new SymbolLine(c.d, c.a, "l", &doc, nullptr);
    line->setFixed(1);
    line->draw();
    EXPECT_EQ(da.linesOf("drawLine"), c.expect);
}
INSTANTIATE_TEST_SUITE_P(Table, SymbolLineHatchTest, ::testing::ValuesIn(kHatchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SymbolLineTest, MarkedLineIsGreenAndShowsItsName) {
    auto* line = new SymbolLine(0, 0, "l", &doc, nullptr);
    line->setMarked(1);
    // Index 0 is the name label; showing it is what makes draw print the label line.
    line->setVisibility(0, true);
    testing::internal::CaptureStdout();
    line->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "printing label l\n");
    EXPECT_EQ(da.linesOf("drawLine"), (Lines{"drawLine(-10, 0, 10, 0, 4)"}));
}

TEST(SymbolLine, DrawsNothingWithoutDrawingLayer) {
    SymbolManager doc;
    // The names of the line and the three points are those that start the test fit in draw, so
    // only the absent drawing layer holds it back.
    auto* line = new SymbolLine(0, 0, "testTGLine", &doc, nullptr);
    new SymbolPoint(0, 0, "testTGPt1", nullptr, &doc, nullptr);
    new SymbolPoint(1, 1, "testTGPt2", nullptr, &doc, nullptr);
    new SymbolPoint(2, 0, "testTGPt3", nullptr, &doc, nullptr);
    line->draw();
    // These points would give distance -1 if the fit ran; the starting value 0 shows that it did
    // not.
    EXPECT_EQ(line->getDistance(), 0.0);
}

// P1 (0, 0), P2 (1, 1), P3 (2, 0): a = (1, 1), b = (1, -1), equal lengths, so the tangent in P2
// is horizontal (distance -1, angle 0), at = 1, av = 1, sf = 1 + (pi/2)/sqrt(2) - 1, and the
// circle through P3 touching the tangent in P2 has radius -1: its mark sits at (1, 0).
TEST_F(SymbolLineTest, TestLineIsFittedToTheThreeTestPoints) {
    new SymbolPoint(0, 0, "testTGPt1", nullptr, &doc, nullptr);
    new SymbolPoint(1, 1, "testTGPt2", nullptr, &doc, nullptr);
    new SymbolPoint(2, 0, "testTGPt3", nullptr, &doc, nullptr);
    auto* line = new SymbolLine(5, 0.3, "testTGLine", &doc, nullptr);
    line->setAngle(0.5, 0);   // previous angle 0.3
    da.clearLog();
    testing::internal::CaptureStdout();
    line->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "at:1.000000  av:1.000000  sf:1.110721\n");
    EXPECT_NEAR(line->getDistance(), -1, kExact);
    // With distance -1 and angle 0 the line is y = 1, the horizontal through P2.
    EXPECT_NEAR(line->getAngle(), 0, kExact);
    // Stored directly: the previous angle is still the one before setAngle.
    EXPECT_NEAR(line->angleChange(), -0.3, kExact);
    // The centre (1, 0) is at distance 1 from both P2 and P3; the mark there is drawn with the
    // visible point radius 0.2.
    EXPECT_EQ(da.linesOf("drawCircle"), (Lines{"drawCircle(1, 0, 0.2, 8, 0)"}));
    // The bisector through P2 in red, then the fitted line itself in black.
    EXPECT_EQ(da.linesOf("drawLine"), (Lines{"drawLine(-10, 1, 10, 1, 3)", "drawLine(-10, 1, 10, 1, 2)"}));
}

}   // namespace
