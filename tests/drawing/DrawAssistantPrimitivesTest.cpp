// tests/drawing/DrawAssistantPrimitivesTest.cpp
//
// DrawAssistant: the transform stack, clipping and the derived primitives, seen
// through the exact device primitive calls they make (RecordingDrawAssistant). The recording
// back-end starts with foreground colour 2 (black), like both real back-ends.
#include "RecordingDrawAssistant.h"
#include "drawing/Pi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using kelo::test::fmtNumber;
using kelo::test::RecordingDrawAssistant;
using Lines = std::vector<std::string>;

// Round-off of one rotation by cos/sin of multiples of 90 degrees (about 1e-16 per product).
constexpr double kRotationRoundOff = 1e-12;

// ---- transform stack

TEST(DrawAssistantTransform, QuarterTurnWithShiftMapsOneZeroToOneOne) {
    RecordingDrawAssistant da;
    da.pushTransform(1, 0, 90);
    double x = 1, y = 0;
    da.applyTransform(x, y);
    EXPECT_NEAR(x, 1, kRotationRoundOff);
    EXPECT_NEAR(y, 1, kRotationRoundOff);
    double tx, ty, angle;
    da.getTransform(tx, ty, angle);
    EXPECT_DOUBLE_EQ(tx, 1);
    EXPECT_DOUBLE_EQ(ty, 0);
    EXPECT_NEAR(angle, 90, kRotationRoundOff);
}

TEST(DrawAssistantTransform, GetTransformAngleIsAlwaysBetweenZeroAnd180) {
    RecordingDrawAssistant da;
    da.pushTransform(0, 0, -90);
    double tx, ty, angle;
    da.getTransform(tx, ty, angle);
    EXPECT_NEAR(angle, 90, kRotationRoundOff);
}

TEST(DrawAssistantTransform, PopRestoresThePreviousTransform) {
    RecordingDrawAssistant da;
    da.pushTransform(2, 3, 30);
    da.pushTransform(-1, 5, 45);
    da.popTransform();
    double tx, ty, angle;
    da.getTransform(tx, ty, angle);
    EXPECT_DOUBLE_EQ(tx, 2);
    EXPECT_DOUBLE_EQ(ty, 3);
    EXPECT_NEAR(angle, 30, 1e-9);
    da.popTransform();
    double x = 0.25, y = -0.75;
    da.applyTransform(x, y);
    EXPECT_DOUBLE_EQ(x, 0.25);
    EXPECT_DOUBLE_EQ(y, -0.75);
}

// The translation is added unrotated: a second push shifts by (tx, ty) in world axes.
TEST(DrawAssistantTransform, SecondPushAddsItsShiftUnrotated) {
    RecordingDrawAssistant da;
    da.pushTransform(0, 0, 90);
    da.pushTransform(1, 0, 0);
    double x = 0, y = 0;
    da.applyTransform(x, y);
    EXPECT_NEAR(x, 1, kRotationRoundOff);
    EXPECT_NEAR(y, 0, kRotationRoundOff);
}

// 120 doubles hold 20 levels: the 21st push is applied but not saved, so the first pop already
// goes back to the state before the 20th push; pops on an empty stack change nothing.
TEST(DrawAssistantTransform, StackHolds20LevelsAndIgnoresDeeperSaves) {
    RecordingDrawAssistant da;
    for (int i = 0; i < 21; ++i) da.pushTransform(1, 0, 0);
    double tx, ty, angle;
    da.getTransform(tx, ty, angle);
    EXPECT_DOUBLE_EQ(tx, 21);
    da.popTransform();
    da.getTransform(tx, ty, angle);
    EXPECT_DOUBLE_EQ(tx, 19);
    for (int i = 0; i < 25; ++i) da.popTransform();
    da.getTransform(tx, ty, angle);
    EXPECT_DOUBLE_EQ(tx, 0);
    EXPECT_DOUBLE_EQ(angle, 0);
}

TEST(DrawAssistantTransform, TVariantsDrawAtTheTransformedPosition) {
    RecordingDrawAssistant da;
    da.pushTransform(2, 3, 90);   // (x, y) -> (2 - y, 3 + x)
    da.drawCircleT(1, 0, 0.5, DA_black, DA_red);
    da.drawPixelT(0, 1, DA_blue);
    da.drawArcT(1, 0, 0.5, 0, 1);   // both angles turned by +90 degrees
    da.drawLineStyledT(0, 0, 1, 0, 0);
    const double quarter = kPi / 2;
    EXPECT_EQ(da.lines(), (Lines{
        "drawCircle(2, 4, 0.5, 2, 3)",
        "drawPixel(1, 3, 5)",
        "drawArc(2, 4, 0.5, " + fmtNumber(quarter) + ", " + fmtNumber(1 + quarter) + ")",
        "drawLine(2, 3, 2, 4, 2)",
    }));
}

TEST(DrawAssistantTransform, DrawArcTTurnsByTheNegativeAngleWhenBIsPositive) {
    RecordingDrawAssistant da;
    da.pushTransform(0, 0, -90);
    da.drawArcT(0, 0, 1, 0, 0.5);
    EXPECT_EQ(da.lines(), Lines{"drawArc(0, 0, 1, " + fmtNumber(-kPi / 2) + ", " +
                                fmtNumber(0.5 - kPi / 2) + ")"});
}

TEST(DrawAssistantTransform, DrawPolygonTPassesTheFillColourAndSkipsEmptyPolygons) {
    RecordingDrawAssistant da;
    da.pushTransform(1, 1, 0);
    const double points[] = {0, 0, 1, 0, 0, 1};
    da.drawPolygonT(points, 0, DA_red, 1);
    da.drawPolygonT(points, 3, DA_red, 0);   // the flag is not used by the base
    EXPECT_EQ(da.lines(), Lines{"drawPolygon(3, 3: 1 1; 2 1; 1 2)"});
}

// ---- clipping

struct ClipCase {
    const char* name;
    double px, py, dx, dy;
    bool crosses;
    double x1, y1, x2, y2;   // expected end points when it crosses
};
void PrintTo(const ClipCase& c, std::ostream* out) { *out << c.name; }

// The initial window -1..1 × -1..1. Crossings count only strictly inside an edge; end points run
// along (dx, dy) except on the axis-parallel branches, which give the window's edges in fixed order.
const ClipCase kClipCases[] = {
    {"slanted_enters_left_leaves_top", 0, 0.5, 1, 1, true, -1, -0.5, 0.5, 1},
    {"slanted_reversed_direction", 0, 0.5, -1, -1, true, 0.5, 1, -1, -0.5},
    {"diagonal_through_corners_misses", 0, 0, 1, 1, false, 0, 0, 0, 0},
    {"outside_slanted_misses", 5, 5, 1, -0.1, false, 0, 0, 0, 0},
    {"vertical_inside", 0.5, 7, 0, 1, true, 0.5, 1, 0.5, -1},
    {"vertical_downwards_same_order", 0.5, 7, 0, -1, true, 0.5, 1, 0.5, -1},
    {"vertical_on_edge_misses", 1, 0, 0, 1, false, 0, 0, 0, 0},
    {"vertical_outside_misses", 2, 0, 0, 1, false, 0, 0, 0, 0},
    {"horizontal_inside", 3, 0.25, 1, 0, true, -1, 0.25, 1, 0.25},
    {"horizontal_outside_misses", 0, -1.5, 1, 0, false, 0, 0, 0, 0},
    {"steep_top_to_bottom", 0, 0, 0.25, -1, true, -0.25, 1, 0.25, -1},
};

class DrawAssistantClipTest : public ::testing::TestWithParam<ClipCase> {};

TEST_P(DrawAssistantClipTest, EndPointsOnTheWindowBorder) {
    const ClipCase& c = GetParam();
    RecordingDrawAssistant da;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ASSERT_EQ(da.clipLineToWorld(c.px, c.py, c.dx, c.dy, x1, y1, x2, y2), c.crosses);
    if (!c.crosses) return;
    EXPECT_DOUBLE_EQ(x1, c.x1);
    EXPECT_DOUBLE_EQ(y1, c.y1);
    EXPECT_DOUBLE_EQ(x2, c.x2);
    EXPECT_DOUBLE_EQ(y2, c.y2);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantClipTest, ::testing::ValuesIn(kClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistantClip, ByAngleZeroThroughTheOriginSpansTheWindow) {
    RecordingDrawAssistant da;
    double x1, y1, x2, y2;
    ASSERT_TRUE(da.clipLineToWorldByAngle(0, 0, x1, y1, x2, y2));
    EXPECT_DOUBLE_EQ(x1, -1);
    EXPECT_DOUBLE_EQ(y1, 0);
    EXPECT_DOUBLE_EQ(x2, 1);
    EXPECT_DOUBLE_EQ(y2, 0);
    EXPECT_FALSE(da.clipLineToWorldByAngle(2, 0, x1, y1, x2, y2));
}

// Angle pi/2 (upwards): sin·x - cos·y = d is the vertical x = d, run bottom to top. cos(pi/2)
// is 6e-17, above the zero threshold, so the general branch orders the points.
TEST(DrawAssistantClip, ByAngleQuarterTurnIsAVerticalRunUpwards) {
    RecordingDrawAssistant da;
    double x1, y1, x2, y2;
    ASSERT_TRUE(da.clipLineToWorldByAngle(0.5, kPi / 2, x1, y1, x2, y2));
    EXPECT_NEAR(x1, 0.5, kRotationRoundOff);
    EXPECT_DOUBLE_EQ(y1, -1);
    EXPECT_NEAR(x2, 0.5, kRotationRoundOff);
    EXPECT_DOUBLE_EQ(y2, 1);
}

// ---- infinite lines

TEST(DrawAssistantInfiniteLine, DrawsTheClippedLineInTheForegroundColour) {
    RecordingDrawAssistant da;
    EXPECT_TRUE(da.drawInfiniteLine(0.5, 0, 0));   // -y = 0.5
    EXPECT_EQ(da.lines(), Lines{"drawLine(-1, -0.5, 1, -0.5, 2)"});
}

TEST(DrawAssistantInfiniteLine, LineOutsideTheWindowDrawsNothing) {
    RecordingDrawAssistant da;
    EXPECT_FALSE(da.drawInfiniteLine(2, 0, 0));
    EXPECT_TRUE(da.lines().empty());
}

struct NormalCase {
    const char* name;
    double d, nx, ny;
    Lines expected;
};
void PrintTo(const NormalCase& c, std::ostream* out) { *out << c.name; }

// drawInfiniteLineNormal(d, n) draws the line n·(x, y) + d = 0.
const NormalCase kNormalCases[] = {
    {"horizontal_scaled_normal", 0.5, 0, 2, {"drawLine(-1, -0.25, 1, -0.25, 2)"}},
    {"vertical_run_downwards", -0.5, 1, 0, {"drawLine(0.5, 1, 0.5, -1, 2)"}},
    {"zero_normal_keeps_d_and_angle_zero", 0.75, 0, 0, {"drawLine(-1, -0.75, 1, -0.75, 2)"}},
    {"misses_the_window", 3, 0, 1, {}},
};

class DrawAssistantNormalLineTest : public ::testing::TestWithParam<NormalCase> {};

TEST_P(DrawAssistantNormalLineTest, DrawsTheLineOfTheNormalForm) {
    const NormalCase& c = GetParam();
    RecordingDrawAssistant da;
    da.drawInfiniteLineNormal(c.d, c.nx, c.ny, 0);
    EXPECT_EQ(da.lines(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantNormalLineTest, ::testing::ValuesIn(kNormalCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistantInfiniteLine, VerticalAndHorizontalLinesSpanTheWindowInRedByDefault) {
    RecordingDrawAssistant da;
    da.drawVerticalLine(0.3, DA_anyColor);
    da.drawHorizontalLine(0.2, DA_blue);
    EXPECT_EQ(da.lines(), (Lines{"drawLine(0.3, 1, 0.3, -1, 3)", "drawLine(1, 0.2, -1, 0.2, 5)"}));
}

// ---- arrows

struct ArrowCase {
    const char* name;
    int type;
    Lines expected;
};
void PrintTo(const ArrowCase& c, std::ostream* out) { *out << c.name; }

// Line (0, 0) to (1, 0), VisRadius 0.01: the head is the triangle (0, 0), (-0.02, 0.01),
// (-0.02, -0.01) turned to point away from the line; at the start it is turned by 180 degrees.
const ArrowCase kArrowCases[] = {
    {"plain", 0, {"drawLine(0, 0, 1, 0, 2)"}},
    {"head_at_start", 1, {"drawLine(0, 0, 1, 0, 2)", "drawPolygon(3, 0: 0 0; 0.02 -0.01; 0.02 0.01)"}},
    {"head_at_end", 2, {"drawLine(0, 0, 1, 0, 2)", "drawPolygon(3, 0: 1 0; 0.98 0.01; 0.98 -0.01)"}},
    {"heads_at_both", 3, {"drawLine(0, 0, 1, 0, 2)", "drawPolygon(3, 0: 0 0; 0.02 -0.01; 0.02 0.01)",
                          "drawPolygon(3, 0: 1 0; 0.98 0.01; 0.98 -0.01)"}},
    {"unknown_type_is_plain", 5, {"drawLine(0, 0, 1, 0, 2)"}},
};

class DrawAssistantArrowTest : public ::testing::TestWithParam<ArrowCase> {};

TEST_P(DrawAssistantArrowTest, DrawsTheLineAndItsHeads) {
    const ArrowCase& c = GetParam();
    RecordingDrawAssistant da;
    da.drawLineStyled(0, 0, 1, 0, c.type);
    EXPECT_EQ(da.lines(), c.expected);
    double tx, ty, angle;
    da.getTransform(tx, ty, angle);   // the heads leave the transform as it was
    EXPECT_DOUBLE_EQ(tx, 0);
    EXPECT_DOUBLE_EQ(angle, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantArrowTest, ::testing::ValuesIn(kArrowCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistantArrow, HeadSizeFollowsVisRadiusAndLineUsesForegroundColour) {
    RecordingDrawAssistant da;
    da.setVisRadius(0.1);
    da.setFGColor(DA_red);
    da.clearLog();
    da.drawLineStyled(0, 0, 0, 1, 2);   // upwards: head turned by 90 degrees
    EXPECT_EQ(da.lines(), (Lines{"drawLine(0, 0, 0, 1, 3)", "drawPolygon(3, 0: 0 1; -0.1 0.8; 0.1 0.8)"}));
}

// The heads used to be placed through the transform stack on top of the already transformed
// ends, so under push(2, 3, 90°) the tip of a line ending at (1, 0) -> (2, 4) landed at (4, 7).
TEST(DrawAssistantArrow, HeadUnderATransformSitsAtTheTransformedEnd) {
    RecordingDrawAssistant da;
    da.pushTransform(2, 3, 90);   // (x, y) -> (2 - y, 3 + x)
    da.setVisRadius(0.1);
    da.clearLog();
    da.drawLineStyledT(0, 0, 1, 0, 2);   // world line (2, 3) to (2, 4), pointing up
    EXPECT_EQ(da.lines(), (Lines{"drawLine(2, 3, 2, 4, 2)", "drawPolygon(3, 0: 2 4; 1.9 3.8; 2.1 3.8)"}));
}

// ---- markers

struct MarkerCase {
    const char* name;
    int type;
    Lines expected;
};
void PrintTo(const MarkerCase& c, std::ostream* out) { *out << c.name; }

// Pixel window 400 × 400 on -1..1: one pixel is 0.005 world units in x and y.
const MarkerCase kMarkerCases[] = {
    {"none_for_type_0", 0, {"setFGColor(4)"}},
    {"stem_to_y0", 1, {"setFGColor(4)", "drawLine(0.5, 0.5, 0.5, 0, 4)"}},
    {"pixel", 2, {"setFGColor(4)", "drawPixel(0.5, 0.5, 4)"}},
    {"cross_of_four", 3, {"setFGColor(4)", "drawPixel(0.505, 0.5, 4)", "drawPixel(0.495, 0.5, 4)",
                          "drawPixel(0.5, 0.505, 4)", "drawPixel(0.5, 0.495, 4)"}},
    {"ring_of_twelve", 4, {"setFGColor(4)",
                           "drawPixel(0.51, 0.495, 4)", "drawPixel(0.49, 0.495, 4)",
                           "drawPixel(0.51, 0.5, 4)", "drawPixel(0.49, 0.5, 4)",
                           "drawPixel(0.51, 0.505, 4)", "drawPixel(0.49, 0.505, 4)",
                           "drawPixel(0.505, 0.51, 4)", "drawPixel(0.505, 0.49, 4)",
                           "drawPixel(0.495, 0.51, 4)", "drawPixel(0.495, 0.49, 4)",
                           "drawPixel(0.5, 0.51, 4)", "drawPixel(0.5, 0.49, 4)"}},
    {"none_for_type_5", 5, {"setFGColor(4)"}},
};

class DrawAssistantMarkerTest : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(DrawAssistantMarkerTest, DrawsExactlyThePixelsOfItsType) {
    const MarkerCase& c = GetParam();
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.drawMarker(0.5, 0.5, c.type, DA_green);
    EXPECT_EQ(da.lines(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantMarkerTest, ::testing::ValuesIn(kMarkerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- function plots

// y = x where x < limit, undefined elsewhere.
class Identity : public DA_yCalculator {
public:
    explicit Identity(double from = -1e300, double to = 1e300) : from_(from), to_(to) {}
    bool calcY(double x, double* y) override {
        if (x < from_ || x > to_) return false;
        *y = x;
        return true;
    }

private:
    double from_, to_;
};

class Sqrt : public DA_yCalculator {
public:
    bool calcY(double x, double* y) override {
        if (x < 0) return false;
        *y = std::sqrt(x);
        return true;
    }
};

// A 5-pixel-wide window (0..4 × 0..4) on -1..1: sx = 2, ox = 2, sy = -2, oy = 2. The columns
// are x = -1, -0.5, 0, 0.5, 1; row r is y = (r - 2)/-2.
RecordingDrawAssistant& smallPlotWindow(RecordingDrawAssistant& da) {
    da.setPixelWindow(0, 4, 0, 4);
    return da;
}

TEST(DrawAssistantPlot, DefinedFunctionJoinsNeighbouringColumns) {
    RecordingDrawAssistant da;
    Identity f;
    smallPlotWindow(da).plotFunction(&f, DA_blue);
    EXPECT_EQ(da.lines(), (Lines{"drawLine(-1, -1, -0.5, -0.5, 5)", "drawLine(-0.5, -0.5, 0, 0, 5)",
                                 "drawLine(0, 0, 0.5, 0.5, 5)", "drawLine(0.5, 0.5, 1, 1, 5)"}));
}

// The previous point comes back from its rounded pixel; the current one is the function value.
TEST(DrawAssistantPlot, UndefinedColumnsArePaintedYellowFromTopToBottom) {
    RecordingDrawAssistant da;
    Sqrt f;
    smallPlotWindow(da).plotFunction(&f, DA_red);
    EXPECT_EQ(da.lines(), (Lines{"drawLine(-1, 1, -1, -1, 6)", "drawLine(-0.5, 1, -0.5, -1, 6)",
                                 "drawLine(0, 0, 0.5, " + fmtNumber(std::sqrt(0.5)) + ", 3)",
                                 "drawLine(0.5, 0.5, 1, 1, 3)"}));
}

TEST(DrawAssistantPlot, CurveEndsWithAOnePointLineBeforeAnUndefinedColumn) {
    RecordingDrawAssistant da;
    Identity f(-1e300, 0.75);
    smallPlotWindow(da).plotFunction(&f, DA_blue);
    EXPECT_EQ(da.lines(), (Lines{"drawLine(-1, -1, -0.5, -0.5, 5)", "drawLine(-0.5, -0.5, 0, 0, 5)",
                                 "drawLine(0, 0, 0.5, 0.5, 5)", "drawLine(0.5, 0.5, 0.5, 0.5, 5)",
                                 "drawLine(1, 1, 1, -1, 6)"}));
}

TEST(DrawAssistantPlot, NullFunctionDrawsNothing) {
    RecordingDrawAssistant da;
    smallPlotWindow(da).plotFunction(nullptr, DA_blue);
    smallPlotWindow(da).plotFunctionDashed(nullptr, DA_blue, DA_red, 2);
    EXPECT_TRUE(da.lines().empty());
}

// y = x, colour A 5, colour B 8 on every second column; 1/sx = 0.5 marks |y| <= 0.5 as zero.
TEST(DrawAssistantPlot, DashedPlotDrawsDropLinesSegmentsAndZeroMarks) {
    RecordingDrawAssistant da;
    Identity f;
    smallPlotWindow(da).plotFunctionDashed(&f, DA_blue, DA_magenta, 2);
    EXPECT_EQ(da.lines(), (Lines{
        "drawLine(-1, -1, -1, -1, 8)",                          // first point, colour B
        "drawLine(-1, -1, -1, -1, 1)", "drawLine(-0.5, -0.5, -0.5, -1, 1)",
        "drawLine(-1, -1, -0.5, -0.5, 5)", "drawLine(-0.5, 0, -0.5, 0, 3)",
        "drawLine(-0.5, -0.5, -0.5, -1, 1)", "drawLine(0, 0, 0, -1, 1)",
        "drawLine(-0.5, -0.5, 0, 0, 8)", "drawLine(0, 0, 0, 0, 3)", "drawLine(0, 0, 0, 0, 3)",
        "drawLine(0, 0, 0, -1, 1)", "drawLine(0.5, 0.5, 0.5, -1, 1)",
        "drawLine(0, 0, 0.5, 0.5, 5)", "drawLine(0, 0, 0, 0, 3)", "drawLine(0.5, 0, 0.5, 0, 3)",
        "drawLine(0.5, 0.5, 0.5, -1, 1)", "drawLine(1, 1, 1, -1, 1)", "drawLine(0.5, 0.5, 1, 1, 8)",
    }));
}

TEST(DrawAssistantPlot, DashedPlotMarksAZeroAfterAnUndefinedRangeInRed) {
    RecordingDrawAssistant da;
    Identity f(0, 0.25);
    smallPlotWindow(da).plotFunctionDashed(&f, DA_blue, DA_magenta, 2);
    EXPECT_EQ(da.lines(), Lines{"drawLine(0, 0, 0, 0, 3)"});
}

TEST(DrawAssistantPlot, DashedPlotWithPeriodZeroDoesNotDivideByZero) {
    RecordingDrawAssistant da;
    Identity f(0.4, 0.6);
    smallPlotWindow(da).plotFunctionDashed(&f, DA_blue, DA_magenta, 0);
    EXPECT_EQ(da.lines(), Lines{"drawLine(0.5, 0.5, 0.5, 0.5, 5)"});
}

// ---- raster

TEST(DrawAssistantRaster, DisplayRasterDrawsTwoMoreColumnsAndRowsThanFit) {
    RecordingDrawAssistant da;
    da.drawRaster();   // window 2 × 2, step 0.05: floor(40) + 2 = 42 columns and rows
    const Lines pixels = da.linesOf("drawPixel");
    ASSERT_EQ(pixels.size(), 42u * 42u);
    EXPECT_EQ(pixels.front(), "drawPixel(-1, -1, 2)");
    EXPECT_EQ(pixels[1], "drawPixel(-1, -0.95, 2)");
    EXPECT_EQ(pixels.back(), "drawPixel(1.05, 1.05, 2)");
}

}  // namespace
