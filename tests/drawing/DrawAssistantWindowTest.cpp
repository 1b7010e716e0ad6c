// tests/drawing/DrawAssistantWindowTest.cpp
//
// DrawAssistant: the world/pixel mapping, keep-aspect, the window history and the
// window operations. Expected numbers are worked by hand from the mapping formulas
// sx = (px2 - px1)/(x2 - x1), ox = px1 - x1·sx, sy = (py1 - py2)/(y2 - y1), oy = py2 - y1·sy.
#include "RecordingDrawAssistant.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using kelo::test::RecordingDrawAssistant;

struct Window { double x1, x2, y1, y2; };

Window worldWindowOf(const DrawAssistant& da) {
    Window w{};
    da.getWorldWindow(w.x1, w.x2, w.y1, w.y2);
    return w;
}

void expectWindow(const DrawAssistant& da, Window expected) {
    const Window w = worldWindowOf(da);
    EXPECT_DOUBLE_EQ(w.x1, expected.x1);
    EXPECT_DOUBLE_EQ(w.x2, expected.x2);
    EXPECT_DOUBLE_EQ(w.y1, expected.y1);
    EXPECT_DOUBLE_EQ(w.y2, expected.y2);
}

// ---- mapping numbers: a 400 × 400 pixel window on the initial world window -1..1

struct MappingCase {
    const char* name;
    char axis;       // 'x', 'y' or 'l' (length)
    double world;
    int pixel;
};
void PrintTo(const MappingCase& c, std::ostream* out) { *out << c.name; }

// With sx = 200, ox = 200, sy = -200, oy = 200: v = world·s + o + 0.5, floored, clamped to 30000.
const MappingCase kMappingCases[] = {
    {"left_edge", 'x', -1, 0},
    {"right_edge", 'x', 1, 400},
    {"centre_x", 'x', 0, 200},
    {"rounds_half_up", 'x', 0.0025, 201},      // 200.5 + 0.5 = 201
    {"rounds_down_below_half", 'x', 0.00249, 200},
    {"clamped_right", 'x', 1e6, 30000},
    {"clamped_left", 'x', -1e6, -30000},
    {"top_edge", 'y', 1, 0},
    {"bottom_edge", 'y', -1, 400},
    {"centre_y", 'y', 0, 200},
    {"clamped_below", 'y', -1e6, 30000},
    {"length_tenth", 'l', 0.1, 20},
    {"length_negative", 'l', -0.1, -20},       // floor(-20 + 0.5) = -20
};

class DrawAssistantMappingTest : public ::testing::TestWithParam<MappingCase> {};

TEST_P(DrawAssistantMappingTest, MatchesHandCalculation) {
    const MappingCase& c = GetParam();
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    const int got = c.axis == 'x' ? da.worldToPixelX(c.world)
                  : c.axis == 'y' ? da.worldToPixelY(c.world)
                                  : da.worldToPixelLength(c.world);
    EXPECT_EQ(got, c.pixel);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantMappingTest, ::testing::ValuesIn(kMappingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistant, BeforeAnyWindowIsSetEveryPositionMapsToPixelZero) {
    RecordingDrawAssistant da;
    EXPECT_EQ(da.worldToPixelX(0.7), 0);
    EXPECT_EQ(da.worldToPixelY(-0.3), 0);
    EXPECT_EQ(da.worldToPixelLength(5), 0);
}

TEST(DrawAssistant, MappingScalesFollowFromBothWindows) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    EXPECT_DOUBLE_EQ(da.getScaleX(), 200);
    EXPECT_DOUBLE_EQ(da.getScaleY(), -200);
    EXPECT_DOUBLE_EQ(da.pixelToWorldX(300), 0.5);
    EXPECT_DOUBLE_EQ(da.pixelToWorldY(300), -0.5);
}

TEST(DrawAssistant, PixelSizeIsTheAbsoluteExtentPlusOne) {
    RecordingDrawAssistant da;
    da.setPixelWindow(10, 0, 300, 100);
    EXPECT_EQ(da.getPixelWidth(), 11);
    EXPECT_EQ(da.getPixelHeight(), 201);
    int a, b, c, d;
    da.getPixelWindow(a, b, c, d);
    EXPECT_EQ(a, 10);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(c, 300);
    EXPECT_EQ(d, 100);
}

// ---- keep-aspect

struct AspectCase {
    const char* name;
    int pxWidth, pxHeight;   // pixel window 0..pxWidth × 0..pxHeight
    int keepAspect;
    Window asked, expected;
};
void PrintTo(const AspectCase& c, std::ostream* out) { *out << c.name; }

// The aspect correction (the first step of setWorldWindow), with the pixel differences: the wider world extent
// decides; equal extents take the second branch (x1 stays, x2 moves).
const AspectCase kAspectCases[] = {
    {"equal_extents_wide_pixels_move_x2", 400, 200, 1, {-1, 1, -1, 1}, {-1, 3, -1, 1}},
    {"wide_world_square_pixels_move_y1", 400, 400, 1, {-2, 2, -1, 1}, {-2, 2, -3, 1}},
    {"flipped_y_grows_upwards", 400, 400, 1, {-2, 2, 1, -1}, {-2, 2, 3, -1}},
    {"flipped_x_grows_leftwards", 400, 200, 1, {1, -1, -1, 1}, {1, -3, -1, 1}},
    {"tall_world_wide_pixels", 400, 200, 1, {0, 1, 0, 4}, {0, 8, 0, 4}},
    {"keep_aspect_off_takes_window_as_given", 400, 200, 0, {-2, 2, -1, 1}, {-2, 2, -1, 1}},
};

class DrawAssistantAspectTest : public ::testing::TestWithParam<AspectCase> {};

TEST_P(DrawAssistantAspectTest, SetWorldWindowWidensOneAxis) {
    const AspectCase& c = GetParam();
    RecordingDrawAssistant da;
    da.setPixelWindow(0, c.pxWidth, 0, c.pxHeight);
    da.setKeepAspect(c.keepAspect);
    da.setWorldWindow(c.asked.x1, c.asked.x2, c.asked.y1, c.asked.y2, 1);
    expectWindow(da, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantAspectTest, ::testing::ValuesIn(kAspectCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistant, SwitchingKeepAspectOnReappliesTheWindowUncorrected) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    da.setWorldWindow(-2, 2, -1, 1, 0);
    da.clearLog();
    da.setKeepAspect(1);
    expectWindow(da, {-2, 2, -1, 1});
    EXPECT_EQ(da.lines(), std::vector<std::string>{"updateBGLayerImage()"});
    EXPECT_FALSE(da.popWorldWindow());   // the same window is never saved
    EXPECT_EQ(da.getKeepAspect(), 1);
}

TEST(DrawAssistant, SwitchingKeepAspectOffOnlyStoresTheFlag) {
    RecordingDrawAssistant da;
    da.setKeepAspect(0);
    EXPECT_TRUE(da.lines().empty());
    EXPECT_EQ(da.getKeepAspect(), 0);
}

// ---- degenerate windows and the background veto

TEST(DrawAssistant, DegenerateWindowChangesNothingAndSavesNothing) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    da.setWorldWindow(1, 1, -1, 1, 1);
    da.setWorldWindow(-1, 1, 0.5, 0.5, 1);
    expectWindow(da, {-1, 1, -1, 1});
    EXPECT_FALSE(da.popWorldWindow());
    EXPECT_TRUE(da.linesOf("updateBGLayerImage").empty());
}

// With keep-aspect on, a zero extent on one axis is widened from the other (step 1 comes
// before the test of step 2); only a point window stays degenerate.
TEST(DrawAssistant, KeepAspectWidensAZeroExtentButRefusesAPoint) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setWorldWindow(0.5, 0.5, 0.5, 0.5, 1);
    expectWindow(da, {-1, 1, -1, 1});
    da.setWorldWindow(1, 1, -1, 1, 1);
    expectWindow(da, {1, -1, -1, 1});
}

TEST(DrawAssistant, RefusedBackgroundPutsTheOldWindowBackAndForgetsTheSave) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.acceptBGLayer = false;
    da.setWorldWindow(-3, 3, -3, 3, 1);
    expectWindow(da, {-1, 1, -1, 1});
    EXPECT_EQ(da.worldToPixelX(1), 400);   // the mapping is the old one again
    EXPECT_FALSE(da.popWorldWindow());
}

// ---- history

TEST(DrawAssistant, PopOnEmptyHistoryAnswersFalseAndChangesNothing) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    EXPECT_FALSE(da.popWorldWindow());
    expectWindow(da, {-1, 1, -1, 1});
}

TEST(DrawAssistant, PopAfterZoomRestoresTheWindowBeforeTheZoom) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.zoom(2, 1);
    expectWindow(da, {-2, 2, -2, 2});
    da.clearLog();
    EXPECT_TRUE(da.popWorldWindow());
    expectWindow(da, {-1, 1, -1, 1});
    EXPECT_EQ(da.worldToPixelX(1), 400);
    EXPECT_TRUE(da.lines().empty());   // no background update on a pop
    EXPECT_FALSE(da.popWorldWindow());
}

TEST(DrawAssistant, WindowWithoutPushIsNotSaved) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setWorldWindow(-3, 3, -3, 3, 0);
    EXPECT_FALSE(da.popWorldWindow());
}

// 1000 doubles hold 250 windows: of 251 pushes (windows of half-width 2..252 after the initial
// half-width 1) the last save is dropped, and the 250 pops give the windows back newest first.
TEST(DrawAssistant, HistoryKeeps250WindowsAndDropsFurtherSaves) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    for (int k = 2; k <= 252; ++k) da.setWorldWindow(-k, k, -k, k, 1);
    for (int k = 250; k >= 1; --k) {
        ASSERT_TRUE(da.popWorldWindow()) << k;
        ASSERT_DOUBLE_EQ(worldWindowOf(da).x2, k) << k;
    }
    EXPECT_FALSE(da.popWorldWindow());
}

// ---- window operations

TEST(DrawAssistant, PanSubtractsAndDoesNotTouchHistoryOrBackground) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.clearLog();
    da.pan(0.5, 0.25);
    expectWindow(da, {-1.5, 0.5, -1.25, 0.75});
    EXPECT_EQ(da.worldToPixelX(0.5), 400);
    EXPECT_TRUE(da.lines().empty());
    EXPECT_FALSE(da.popWorldWindow());
}

TEST(DrawAssistant, CenterAtKeepsExtentsAndOrientation) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    da.setWorldWindow(4, 2, 1, 0, 0);   // x runs leftwards
    da.centerAt(10, 20);
    expectWindow(da, {11, 9, 20.5, 19.5});
    EXPECT_EQ(da.worldToPixelX(11), 0);
}

TEST(DrawAssistant, ZoomScalesAboutTheCentre) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    da.setWorldWindow(0, 4, 2, 4, 0);
    da.zoom(0.5, 0);
    expectWindow(da, {1, 3, 2.5, 3.5});
}

TEST(DrawAssistant, FitBGLayerShowsTheLayerWithoutHistory) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setKeepAspect(0);
    da.setBGLayerCenter(1, 2);
    da.setBGLayerSize(4, 2);
    da.fitBGLayer();
    expectWindow(da, {-1, 3, 1, 3});
    EXPECT_FALSE(da.popWorldWindow());
}

TEST(DrawAssistant, BackgroundLayerStartsCentredUnitShownAndOpaque) {
    RecordingDrawAssistant da;
    EXPECT_DOUBLE_EQ(da.getBGLayerWidth(), 1);
    EXPECT_DOUBLE_EQ(da.getBGLayerHeight(), 1);
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterX(), 0);
    EXPECT_DOUBLE_EQ(da.getBGLayerCenterY(), 0);
    EXPECT_EQ(da.getBGLayerFlag(), 1);
    EXPECT_EQ(da.getBGLayerAlpha(), 255);
    EXPECT_EQ(da.getBGLayerName(), "");
    da.setBGLayerFlag(0);
    da.setBGLayerAlpha(128);
    EXPECT_EQ(da.getBGLayerFlag(), 0);
    EXPECT_EQ(da.getBGLayerAlpha(), 128);
}

struct InsideCase {
    const char* name;
    double x, y;
    bool inside;
};
void PrintTo(const InsideCase& c, std::ostream* out) { *out << c.name; }

// The window 1..-1 × 1..-1 (both axes reversed): bounds are included either way round.
const InsideCase kInsideCases[] = {
    {"centre", 0, 0, true},
    {"corner", 1, 1, true},
    {"opposite_corner", -1, -1, true},
    {"right_of", 1.01, 0, false},
    {"below", 0, -1.01, false},
};

class DrawAssistantInsideTest : public ::testing::TestWithParam<InsideCase> {};

TEST_P(DrawAssistantInsideTest, BoundsIncludedInEitherOrientation) {
    const InsideCase& c = GetParam();
    RecordingDrawAssistant da;
    da.setKeepAspect(0);
    da.setWorldWindow(1, -1, 1, -1, 0);
    EXPECT_EQ(da.isInWorldWindow(c.x, c.y), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantInsideTest, ::testing::ValuesIn(kInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawAssistant, IsInWorldWindowExtLeavesInsidePointsAlone) {
    RecordingDrawAssistant da;
    double x = 0.5, y = -0.5;
    EXPECT_FALSE(da.isInWorldWindowExt(x, y));
    EXPECT_DOUBLE_EQ(x, 0.5);
    EXPECT_DOUBLE_EQ(y, -0.5);
}

// As the interface defines it: the first end point of the clipped line through the origin in the
// point's direction, i.e. the border point on the far side from the point (see the report).
TEST(DrawAssistant, IsInWorldWindowExtGivesTheFirstEndPointAlongTheDirection) {
    RecordingDrawAssistant da;
    double x = 4, y = 2;
    EXPECT_TRUE(da.isInWorldWindowExt(x, y));
    EXPECT_DOUBLE_EQ(x, -1);
    EXPECT_DOUBLE_EQ(y, -0.5);
}

TEST(DrawAssistant, SetModeTogglesAndStores) {
    struct { int before, arg, after; } cases[] = {
        {0, 3, 1}, {1, 3, 0}, {2, 3, 0}, {0, 4, 2}, {2, 4, 0}, {1, 4, 0}, {0, 7, 7}, {5, 0, 0},
    };
    for (const auto& c : cases) {
        RecordingDrawAssistant da;
        da.setMode(c.before);
        da.setMode(c.arg);
        EXPECT_EQ(da.getMode(), c.after) << c.before << " then " << c.arg;
        EXPECT_EQ(da.isActive(), c.after != 0);
    }
}

}  // namespace
