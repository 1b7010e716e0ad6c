// tests/drawing/DrawAssistantInteractionTest.cpp
//
// DrawAssistant: the pointer-event handlers and the listener calls they make,
// snapping, the raster switch, and the size setters that tell the listener.
#include "RecordingDrawAssistant.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kelo::test::RecordingDrawAssistant;
using kelo::test::RecordingListener;
using Lines = std::vector<std::string>;

// The position getters must give this value as long as no event has been accepted. The rows for
// dropped events and the test without a listener compare with it.
constexpr double kNoPointer = 1.234e126;   // "no event yet"

enum class Handler { Down, Up, Move, Drag, Wheel };

// n goes through unchanged as the third argument, whichever handler is chosen.
int callHandler(DrawAssistant& da, Handler h, double x, double y, int n) {
    switch (h) {
    case Handler::Down: return da.handleDown(x, y, n);
    case Handler::Up: return da.handleUp(x, y, n);
    case Handler::Move: return da.handleMove(x, y, n);
    case Handler::Drag: return da.handleDrag(x, y, n);
    case Handler::Wheel: return da.handleWheel(x, y, n);
    }
    // Reached only when h matches no case. The event test expects 0, so a new enumerator without a
    // case here makes its rows fail.
    return -1;
}

// x and y are the raw input, before any snapping; calls and lastX, lastY hold what comes out after
// it. A dropped event has empty calls and kNoPointer for both coordinates.
struct EventCase {
    const char* name;
    Handler handler;
    bool snap;
    double x, y;
    int n;
    Lines calls;            // listener calls, in order
    double lastX, lastY;    // last pointer position afterwards
};
// gtest finds this by argument-dependent lookup, so it must stay in the namespace of EventCase.
// Failures then show the row's name instead of the struct's bytes.
void PrintTo(const EventCase& c, std::ostream* out) { *out << c.name; }

// The initial world window -1..1; snapping raster 0.05 from the origin.
const EventCase kEventCases[] = {
    {"press_is_move_then_down", Handler::Down, false, 0.2, 0.3, 1,
     {"handleMove(0.2, 0.3, 1)", "handleDown(0.2, 0.3, 1)"}, 0.2, 0.3},
    {"release_is_drag_then_up", Handler::Up, false, -0.4, 0.1, 3,
     {"handleDrag(-0.4, 0.1, 3)", "handleUp(-0.4, 0.1, 3)"}, -0.4, 0.1},
    {"move_is_one_call", Handler::Move, false, 0.5, 0.5, 0, {"handleMove(0.5, 0.5, 0)"}, 0.5, 0.5},
    {"drag_is_one_call", Handler::Drag, false, 0.5, -0.5, 1, {"handleDrag(0.5, -0.5, 1)"}, 0.5, -0.5},
    {"wheel_is_one_call", Handler::Wheel, false, 0.1, 0.1, -120, {"handleWheel(0.1, 0.1, -120)"}, 0.1, 0.1},
    {"border_counts_as_inside", Handler::Move, false, 1, -1, 0, {"handleMove(1, -1, 0)"}, 1, -1},
    {"press_outside_is_dropped", Handler::Down, false, 2, 0, 1, {}, kNoPointer, kNoPointer},
    {"release_outside_is_dropped", Handler::Up, false, 0, -1.5, 1, {}, kNoPointer, kNoPointer},
    {"wheel_outside_is_dropped", Handler::Wheel, false, 1.2, 0, 120, {}, kNoPointer, kNoPointer},
    {"press_snapped", Handler::Down, true, 0.126, -0.024, 1,
     {"handleMove(0.15, 0, 1)", "handleDown(0.15, 0, 1)"}, 0.15, 0},
    {"release_snapped", Handler::Up, true, 0.126, -0.024, 1,
     {"handleDrag(0.15, 0, 1)", "handleUp(0.15, 0, 1)"}, 0.15, 0},
    {"move_snapped", Handler::Move, true, -0.126, 0.026, 0, {"handleMove(-0.15, 0.05, 0)"}, -0.15, 0.05},
    {"wheel_never_snapped", Handler::Wheel, true, 0.126, -0.024, 120,
     {"handleWheel(0.126, -0.024, 120)"}, 0.126, -0.024},
};

class DrawAssistantEventTest : public ::testing::TestWithParam<EventCase> {};

TEST_P(DrawAssistantEventTest, ListenerHearsTheCallsInOrder) {
    const EventCase& c = GetParam();
    RecordingDrawAssistant da;
    RecordingListener listener;
    da.setListener(&listener);
    // Snapping goes to the nearest raster step, also for negative values: 0.126 / 0.05 = 2.52
    // gives step 3, so 0.15; -0.024 / 0.05 = -0.48 gives step 0; -0.126 gives step -3, so -0.15.
    da.setSnapToRaster(c.snap);
    // Accepted and dropped events both answer 0 here, so only the calls and the stored position
    // below tell them apart.
    EXPECT_EQ(callHandler(da, c.handler, c.x, c.y, c.n), 0);
    EXPECT_EQ(listener.calls, c.calls);
    // The stored position is the snapped one, the same that the listener got. 3 * 0.05 may differ
    // from the literal 0.15 in its last bit, which EXPECT_DOUBLE_EQ tolerates.
    EXPECT_DOUBLE_EQ(da.getLastPointerX(), c.lastX);
    EXPECT_DOUBLE_EQ(da.getLastPointerY(), c.lastY);
    EXPECT_TRUE(da.lines().empty());   // events draw nothing
}

// The row names become parts of the test names, so each must be unique in its table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantEventTest, ::testing::ValuesIn(kEventCases),
                         [](const auto& info) { return std::string(info.param.name); });

// (0.2, 0.2) lies inside the window, so the missing listener is the only reason why the position
// stays at its start value.
TEST(DrawAssistantEvents, WithoutListenerNothingIsCalledAndNoPositionIsKept) {
    RecordingDrawAssistant da;
    EXPECT_EQ(da.handleDown(0.2, 0.2, 1), 0);
    EXPECT_EQ(da.getListener(), nullptr);
    EXPECT_DOUBLE_EQ(da.getLastPointerX(), kNoPointer);
}

// The handlers answer visualizeCurrentPos at the (snapped) position; outside the window they
// answer 0 without asking it.
TEST(DrawAssistantEvents, HandlersAnswerVisualizeCurrentPos) {
    // Answers 7 because the handlers otherwise give 0, so the test can see the value being passed
    // on. No listener is set: the question is asked even without one.
    struct Visualizing : RecordingDrawAssistant {
        std::vector<std::pair<double, double>> asked;
        int visualizeCurrentPos(double x, double y) override {
            asked.emplace_back(x, y);
            return 7;
        }
    } da;
    da.setSnapToRaster(1);
    EXPECT_EQ(da.handleDown(0.126, -0.024, 1), 7);
    EXPECT_EQ(da.handleWheel(0.5, 0.5, 1), 7);
    // x = 3 is outside -1..1. The size check below proves that this call added no entry to asked.
    EXPECT_EQ(da.handleMove(3, 0, 0), 0);
    ASSERT_EQ(da.asked.size(), 2u);
    EXPECT_DOUBLE_EQ(da.asked[0].first, 0.15);
    EXPECT_DOUBLE_EQ(da.asked[0].second, 0);
}

// The argument is an int, and a nonzero value such as 5 switches snapping on. A new drawing starts
// with it off.
TEST(DrawAssistantEvents, SnapFlagIsStoredAsOnOrOff) {
    RecordingDrawAssistant da;
    EXPECT_FALSE(da.isSnapToRaster());
    da.setSnapToRaster(5);
    EXPECT_TRUE(da.isSnapToRaster());
    da.setSnapToRaster(0);
    EXPECT_FALSE(da.isSnapToRaster());
}

// ---- raster switch

TEST(DrawAssistantRaster, SwitchingOnDrawsTheRasterOnceAndOffAsksForARedraw) {
    RecordingDrawAssistant da;
    RecordingListener listener;
    da.setListener(&listener);
    da.setRasterVisible(1);
    EXPECT_TRUE(da.isRasterVisible());
    // The window is 2 wide, which is 40 steps of 0.05, and two more are drawn on each axis: 42 ×
    // 42 = 1764 pixels.
    EXPECT_EQ(da.linesOf("drawPixel").size(), 42u * 42u);
    // Empties the log so that the checks below see only what the later switches draw.
    da.clearLog();
    da.setRasterVisible(1);   // unchanged: nothing
    EXPECT_TRUE(da.lines().empty());
    da.setRasterVisible(0);
    EXPECT_FALSE(da.isRasterVisible());
    EXPECT_TRUE(da.lines().empty());
    // The listener's log covers the whole test, so this single entry also shows that switching on,
    // and repeating it, asked for no redraw.
    EXPECT_EQ(listener.calls, Lines{"redraw()"});
}

// With nobody to ask for a redraw, the drawing itself must remove the raster pixels, so it clears
// the canvas.
TEST(DrawAssistantRaster, SwitchingOffWithoutListenerClearsTheCanvas) {
    RecordingDrawAssistant da;
    da.setRasterVisible(1);
    da.clearLog();
    da.setRasterVisible(0);
    EXPECT_EQ(da.lines(), Lines{"clear(0)"});
}

// ---- size setters

struct SizeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table must not capture anything.
    void (*apply)(DrawAssistant&);
    const char* trace;            // standard output
    // Each row gives both sizes, so a setter that also changed the other one would fail; 0.01 is
    // the untouched start value.
    double barLineWidth, visRadius;
};
void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

// Pixel window 400 wide on -1..1: sx = 200 pixels per world unit.
const SizeCase kSizeCases[] = {
    {"bar_width", [](DrawAssistant& d) { d.setBarLineWidth(0.02); }, "", 0.02, 0.01},
    {"bar_width_huge_traces_AGBF2", [](DrawAssistant& d) { d.setBarLineWidth(20000); }, "AGBF2\n", 20000, 0.01},
    {"bar_width_at_limit_is_quiet", [](DrawAssistant& d) { d.setBarLineWidth(10000); }, "", 10000, 0.01},
    {"bar_width_in_pixels_rounds", [](DrawAssistant& d) { d.setBarLineWidthInPixel(2.6); }, "", 0.015, 0.01},
    {"bar_width_in_pixels_huge_traces_AGBF", [](DrawAssistant& d) { d.setBarLineWidthInPixel(3e6); },
     "AGBF\n", 15000, 0.01},
    {"vis_radius", [](DrawAssistant& d) { d.setVisRadius(0.03); }, "", 0.01, 0.03},
    {"vis_radius_in_pixels_rounds", [](DrawAssistant& d) { d.setVisRadiusInPixel(4.4); }, "", 0.01, 0.02},
};

class DrawAssistantSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DrawAssistantSizeTest, StoresTracesAndTellsTheListenerOnce) {
    const SizeCase& c = GetParam();
    RecordingDrawAssistant da;
    RecordingListener listener;
    // Gives 400 / 2 = 200 pixels per unit. Pixel sizes are rounded first and then divided: 2.6
    // becomes 3 and 3 / 200 = 0.015; 4.4 becomes 4 and 4 / 200 = 0.02. The listener is set only
    // afterwards, so its log holds just what the size setter causes.
    da.setPixelWindow(0, 400, 0, 400);
    da.setListener(&listener);
    ::testing::internal::CaptureStdout();
    c.apply(da);
    std::fflush(stdout);
    // Reading the text also ends the capture, which must happen before the next row starts its
    // own, as gtest allows one at a time.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.trace);
    EXPECT_DOUBLE_EQ(da.getBarLineWidth(), c.barLineWidth);
    EXPECT_DOUBLE_EQ(da.getVisRadius(), c.visRadius);
    // Exactly one entry: a pixel setter that notified the listener itself and again through the
    // world setter would fail here.
    EXPECT_EQ(listener.calls, Lines{"redraw()"});
}

INSTANTIATE_TEST_SUITE_P(Table, DrawAssistantSizeTest, ::testing::ValuesIn(kSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// 0.1 × 200 = 20 pixels reach the device call, while getLineWidth still answers in world units.
TEST(DrawAssistantSizes, LineWidthGoesThroughPixels) {
    RecordingDrawAssistant da;
    da.setPixelWindow(0, 400, 0, 400);
    da.setLineWidth(0.1);
    EXPECT_EQ(da.lines(), Lines{"setLineWidthInPixel(20)"});
    EXPECT_DOUBLE_EQ(da.getLineWidth(), 0.1);
}

TEST(DrawAssistantSizes, SizesStartAtOneHundredth) {
    RecordingDrawAssistant da;
    EXPECT_DOUBLE_EQ(da.getVisRadius(), 0.01);
    EXPECT_DOUBLE_EQ(da.getBarLineWidth(), 0.01);
}

TEST(DrawAssistantColour, ReadBackCodesFollowTheHighComponents) {
    // All eight combinations of the flags, mixed additively: red and green give yellow, all three
    // give white. The codes are no bit mask of the flags, as black is 2 and red is 3.
    struct { bool r, g, b; DA_color code; } cases[] = {
        {false, false, false, DA_black}, {true, false, false, DA_red}, {false, true, false, DA_green},
        {true, true, false, DA_yellow},  {false, false, true, DA_blue}, {true, false, true, DA_magenta},
        {false, true, true, DA_cyan},    {true, true, true, DA_white},
    };
    // The flags go into the failure text because all rows share one assertion.
    for (const auto& c : cases)
        EXPECT_EQ(DA_colorFromHighComponents(c.r, c.g, c.b), c.code) << c.r << c.g << c.b;
}

}  // namespace
