// tests/drawing/gui/DA_foxTest.cpp
//
// The screen canvas in a real window under Xvfb: dumps read back as pictures, real pointer
// events sent with xdotool, resizes, the zoom rectangle, the wheel, the background layer, window
// copies, line widths and cursors.
//
// Geometry of every test: a top-level canvas of 201 x 101 pixels showing the world rectangle
// x 0..200, y 0..100, so world (x, y) sits on pixel (x, 100 - y) and one world unit is one pixel.
#include "drawing/AttributeList.h"
#include "drawing/DA_fox.h"
#include "drawing/DA_foxCursors.h"
#include "drawing/InteractManager.h"
#include "support/Scratch.h"

#include <fx.h>
#include <fxkeys.h>
#include <FXPNGImage.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace FX;
using kelo::test::fileExists;
using kelo::test::runProgram;

namespace {

constexpr int kWidth = 201;
constexpr int kHeight = 101;

// One world unit is one pixel here, so positions computed from pixels match to round-off.
constexpr double kWorldTolerance = 1e-9;

const FXColor kWhite = FXRGB(255, 255, 255);
const FXColor kRed = FXRGB(255, 0, 0);
const FXColor kBlue = FXRGB(0, 0, 255);
const FXColor kGreen = FXRGB(0, 255, 0);
const FXColor kYellow = FXRGB(255, 255, 0);

struct ListenerCall {
    std::string op;
    double x;
    double y;
    int arg;
};

class RecordingListener : public InteractManager {
public:
    std::vector<ListenerCall> calls;
    int redraws = 0;

    void redraw() override { ++redraws; }
    int handleDown(double x, double y, int b) override { return record("down", x, y, b); }
    int handleUp(double x, double y, int b) override { return record("up", x, y, b); }
    int handleMove(double x, double y, int b) override { return record("move", x, y, b); }
    int handleDrag(double x, double y, int b) override { return record("drag", x, y, b); }
    int handleWheel(double x, double y, int d) override { return record("wheel", x, y, d); }

    int count(const std::string& op) const {
        int n = 0;
        for (const ListenerCall& c : calls) n += c.op == op;
        return n;
    }
    // Index of the first call of that kind, or -1.
    int first(const std::string& op) const {
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].op == op) return static_cast<int>(i);
        return -1;
    }

private:
    int record(const char* op, double x, double y, int arg) {
        calls.push_back({op, x, y, arg});
        return 0;
    }
};

// A picture read back from a file: FOX's pixels with its width.
struct Picture {
    std::vector<FXColor> pixels;
    int width = 0;
    int height = 0;
    FXColor at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    FXColor rgbAt(int x, int y) const { return at(x, y) | FXRGBA(0, 0, 0, 255); }
};

using Loader = bool (*)(FXStream&, FXColor*&, FXint&, FXint&);

Picture load(const std::string& file, Loader loader) {
    Picture picture;
    FXFileStream in;
    if (!in.open(file.c_str(), FXStreamLoad)) return picture;
    FXColor* data = nullptr;
    if (loader(in, data, picture.width, picture.height) && data) {
        picture.pixels.assign(data, data + static_cast<std::size_t>(picture.width) * picture.height);
    }
    FXFREE(&data);
    return picture;
}

// ImageMagick's view of one pixel's alpha, "0" (clear) to "1" (opaque), so the file's own
// transparency is read by a program other than the one that wrote it.
std::string magickAlpha(const std::string& file, int x, int y) {
    const std::string expr = "%[fx:p{" + std::to_string(x) + "," + std::to_string(y) + "}.a]";
    return runProgram({"/usr/bin/convert", file, "-format", expr, "info:"}).output;
}

class DA_foxTest : public ::testing::Test {
protected:
    // One application for the whole suite: FOX allows one at a time, and opening the display
    // per test would only slow the suite down.
    static void SetUpTestSuite() {
        if (!std::getenv("DISPLAY")) return;
        static int argc = 1;
        static char name[] = "DA_foxTest";
        static char* argv[] = {name, nullptr};
        app_ = new FXApp("DA_foxTest", "kelo");
        app_->init(argc, argv);
        app_->create();
    }
    static void TearDownTestSuite() {
        delete app_;
        app_ = nullptr;
    }

    void SetUp() override {
        if (!app_) GTEST_SKIP() << "no X display";
        canvas_ = makeCanvas(0, 0);
        canvas_->setListener(&listener_);
    }
    void TearDown() override {
        delete canvas_;
        pump();
    }

    // A created, shown top-level canvas at (x, y) on the screen showing the test geometry.
    DA_fox* makeCanvas(int x, int y) {
        DA_fox* canvas = new DA_fox(app_);
        canvas->create();
        canvas->move(x, y);
        canvas->show();
        canvas->resize(kWidth, kHeight);
        canvas->setWorldWindow(0, 200, 0, 100, 0);
        waitMapped(canvas);
        return canvas;
    }

    // Without a window manager the map is done once the server has the request; the pause
    // lets the first expose arrive.
    static void waitMapped(DA_fox*) {
        pump();
    }

    // Runs FOX's event loop until `done` holds or two seconds have passed.
    static void pump(const std::function<bool()>& done = nullptr) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        do {
            app_->flush(true);
            app_->runWhileEvents();
            if (done && done()) return;
            if (!done) {
                // Without a condition, settle: a short pause lets late events arrive once more.
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                app_->flush(true);
                app_->runWhileEvents();
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < until);
    }

    // xdotool with the canvas window's id put where the arguments say "W".
    void xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), "xdotool");
        for (std::string& a : args)
            if (a == "W") a = std::to_string(canvas_->id());
        const kelo::test::ProgramResult r = runProgram(args);
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    // A frame on the canvas's white background with whatever `draw` adds.
    void frame(const std::function<void()>& draw) {
        canvas_->startDrawingScene();
        draw();
        canvas_->stopDrawingScene();
        pump();
    }

    Picture dumpBMP(DA_fox* canvas = nullptr) {
        (canvas ? canvas : canvas_)->dumpWindowToBMPFile("dump.bmp");
        return load("dump.bmp", fxloadBMP);
    }

    static FXApp* app_;
    DA_fox* canvas_ = nullptr;
    RecordingListener listener_;
};

FXApp* DA_foxTest::app_ = nullptr;

// ---------------------------------------------------------------- dumps

// A red disc of radius 20 around world (50, 50) = pixel (50, 50), a blue line along y = 80.
void drawTestScene(DA_fox* canvas) {
    canvas->drawCircle(50, 50, 20, DA_red, DA_red);
    canvas->setLineWidthInPixel(3);
    canvas->drawLine(100, 80, 180, 80, DA_blue);
}

TEST_F(DA_foxTest, BmpDumpShowsTheFrame) {
    frame([&] { drawTestScene(canvas_); });
    const Picture picture = dumpBMP();
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    EXPECT_EQ(picture.rgbAt(50, 50), kRed);
    EXPECT_EQ(picture.rgbAt(140, 20), kBlue);   // world y 80 is row 20
    EXPECT_EQ(picture.rgbAt(140, 40), kWhite);
    EXPECT_EQ(picture.rgbAt(5, 95), kWhite);
}

TEST_F(DA_foxTest, DumpToFileTracesAndWritesBmp) {
    frame([&] { drawTestScene(canvas_); });
    testing::internal::CaptureStdout();
    canvas_->dumpWindowToFile("window.bmp");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DA_fox::dumpWindowToFile(window.bmp)\n");
    EXPECT_EQ(load("window.bmp", fxloadBMP).rgbAt(50, 50), kRed);
}

TEST_F(DA_foxTest, GifDumpMakesTheChosenColourTransparent) {
    frame([&] { drawTestScene(canvas_); });
    canvas_->dumpWindowToGIFFile("clear.gif", 1, 255, 255, 255);
    canvas_->dumpWindowToGIFFile("opaque.gif", 0, 255, 255, 255);
    ASSERT_TRUE(fileExists("/usr/bin/convert"));
    EXPECT_EQ(magickAlpha("clear.gif", 5, 95), "0");
    EXPECT_EQ(magickAlpha("clear.gif", 50, 50), "1");
    EXPECT_EQ(magickAlpha("opaque.gif", 5, 95), "1");
    const Picture clear = load("clear.gif", fxloadGIF);
    ASSERT_EQ(clear.width, kWidth);
    EXPECT_EQ(clear.rgbAt(50, 50), kRed);
    EXPECT_EQ(clear.rgbAt(140, 20), kBlue);
}

// An empty PNG file used to stand for a dump; the file now holds the frame, white clear.
TEST_F(DA_foxTest, PngDumpHoldsTheFrameWithWhiteTransparent) {
    frame([&] { drawTestScene(canvas_); });
    canvas_->dumpWindowToPNGFile("dump.png");
    const Picture picture = load("dump.png", fxloadPNG);
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    EXPECT_EQ(picture.at(50, 50), FXRGBA(255, 0, 0, 255));
    EXPECT_EQ(picture.at(140, 20), FXRGBA(0, 0, 255, 255));
    EXPECT_EQ(picture.at(5, 95), FXRGBA(255, 255, 255, 0));
    EXPECT_EQ(magickAlpha("dump.png", 5, 95), "0");
    EXPECT_EQ(magickAlpha("dump.png", 50, 50), "1");
}

TEST_F(DA_foxTest, DumpToAFileThatCannotBeOpenedWritesNothing) {
    frame([&] { drawTestScene(canvas_); });
    canvas_->dumpWindowToBMPFile("missing/dump.bmp");
    canvas_->dumpWindowToGIFFile("missing/dump.gif", 1, 255, 255, 255);
    canvas_->dumpWindowToPNGFile("missing/dump.png");
    EXPECT_FALSE(fileExists("missing"));
}

// ---------------------------------------------------------------- primitives at the edges

// The canvas hands the toolkit only primitives that meet the window; one that meets it by its
// line width, its rim or its inside alone must still be drawn. Pixels well inside each shape
// and well outside it, worked out by hand, so the toolkit's own edge rules do not matter.
struct EdgeCase {
    const char* name;
    std::function<void(DA_fox*)> draw;
    int insideX, insideY;
    FXColor colour;
    int outsideX, outsideY;
};

const EdgeCase kEdgeCases[] = {
    // From far beyond the left edge to column 10 on row 50.
    {"thin_line_from_far_left", [](DA_fox* c) { c->drawLine(-5000, 50, 10, 50, DA_red); }, 5, 50, kRed, 20, 50},
    // Centre line on row -3, width 9: rows 0 and 1 lie in its band.
    {"wide_line_above_the_top_edge",
     [](DA_fox* c) {
         c->setLineWidthInPixel(9);
         c->drawLine(20, 103, 180, 103, DA_blue);
     },
     100, 0, kBlue, 100, 5},
    // Disc of radius 20 about (-15, 50): columns 0 to 4 on row 50.
    {"disc_centred_left_of_the_view",
     [](DA_fox* c) { c->drawCircle(-15, 50, 20, DA_green, DA_green); }, 2, 50, kGreen, 10, 50},
    // Upper half of the circle of radius 20 about (100, -15), 3 pixels wide: its top on row 95.
    {"arc_below_the_bottom_edge",
     [](DA_fox* c) {
         c->setLineWidthInPixel(3);
         c->setFGColor(DA_blue);
         c->drawArc(100, -15, 20, 0, 3.141592653589793);
     },
     100, 95, kBlue, 100, 90},
    // Every corner outside, the triangle covers the middle of the window.
    {"triangle_around_the_view",
     [](DA_fox* c) {
         const double corners[] = {-50, -50, 250, -50, 100, 300};
         c->drawPolygon(corners, 3, DA_yellow);
     },
     100, 50, kYellow, 0, 0},
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

class DA_foxEdgeTest : public DA_foxTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(DA_foxEdgeTest, PrimitivePartlyInsideIsDrawnThere) {
    const EdgeCase& c = GetParam();
    frame([&] { c.draw(canvas_); });
    const Picture picture = dumpBMP();
    ASSERT_EQ(picture.width, kWidth);
    EXPECT_EQ(picture.rgbAt(c.insideX, c.insideY), c.colour);
    EXPECT_EQ(picture.rgbAt(c.outsideX, c.outsideY), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Table, DA_foxEdgeTest, ::testing::ValuesIn(kEdgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- pointer events

TEST_F(DA_foxTest, ClickReachesListenerAsMoveDownThenDragUpAtTheWorldPosition) {
    xdotool({"mousemove", "--window", "W", "50", "30", "click", "1"});
    pump([&] { return listener_.count("up") > 0; });
    const int down = listener_.first("down");
    ASSERT_GE(down, 1);
    const ListenerCall& move = listener_.calls[down - 1];
    EXPECT_EQ(move.op, "move");
    // Pixel (50, 30) is world (50, 70).
    for (const ListenerCall* c : {&move, static_cast<const ListenerCall*>(&listener_.calls[down])}) {
        EXPECT_NEAR(c->x, 50, kWorldTolerance);
        EXPECT_NEAR(c->y, 70, kWorldTolerance);
        EXPECT_EQ(c->arg, 1);
    }
    const int up = listener_.first("up");
    ASSERT_GT(up, down + 1);
    EXPECT_EQ(listener_.calls[up - 1].op, "drag");
    EXPECT_NEAR(listener_.calls[up].x, 50, kWorldTolerance);
    EXPECT_NEAR(listener_.calls[up].y, 70, kWorldTolerance);
    EXPECT_EQ(listener_.calls[up].arg, 1);
}

TEST_F(DA_foxTest, DragWithTheRightButtonReachesListenerAsDrags) {
    xdotool({"mousemove", "--window", "W", "20", "20", "mousedown", "3",
             "mousemove", "--window", "W", "60", "40", "mouseup", "3"});
    pump([&] { return listener_.count("up") > 0; });
    const int down = listener_.first("down");
    ASSERT_GE(down, 0);
    EXPECT_EQ(listener_.calls[down].arg, 3);
    EXPECT_GE(listener_.count("drag"), 2);   // the motion, then the release position
    const ListenerCall& up = listener_.calls[listener_.first("up")];
    EXPECT_NEAR(up.x, 60, kWorldTolerance);
    EXPECT_NEAR(up.y, 60, kWorldTolerance);
}

FXEvent eventAt(FXuint type, int code, int x, int y) {
    FXEvent ev;
    ev.type = type;
    ev.code = code;
    ev.win_x = ev.click_x = x;
    ev.win_y = ev.click_y = y;
    return ev;
}

// A key press and release over the canvas used to reach the model as a drag and a release.
TEST_F(DA_foxTest, KeyPressAndReleaseAreNotPassedOnAsPointerEvents) {
    FXEvent press = eventAt(SEL_KEYPRESS, KEY_a, 40, 40);
    FXEvent motion = eventAt(SEL_MOTION, 0, 60, 60);
    FXEvent release = eventAt(SEL_KEYRELEASE, KEY_a, 60, 60);
    canvas_->handle(canvas_, FXSEL(SEL_KEYPRESS, 0), &press);
    canvas_->handle(canvas_, FXSEL(SEL_MOTION, 0), &motion);
    canvas_->handle(canvas_, FXSEL(SEL_KEYRELEASE, 0), &release);
    EXPECT_EQ(listener_.count("down"), 0);
    EXPECT_EQ(listener_.count("drag"), 0);
    EXPECT_EQ(listener_.count("up"), 0);
    EXPECT_EQ(listener_.count("move"), 1);   // the motion, as a move: no button is held
}

TEST_F(DA_foxTest, ReleaseWithoutAPassedOnPressIsNotPassedOn) {
    FXEvent release = eventAt(SEL_LEFTBUTTONRELEASE, LEFTBUTTON, 60, 60);
    canvas_->handle(canvas_, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
    EXPECT_TRUE(listener_.calls.empty());
}

TEST_F(DA_foxTest, KeyReleaseDuringADragDoesNotEndIt) {
    FXEvent press = eventAt(SEL_LEFTBUTTONPRESS, LEFTBUTTON, 40, 40);
    FXEvent keyRelease = eventAt(SEL_KEYRELEASE, KEY_Shift_L, 50, 50);
    FXEvent motion = eventAt(SEL_MOTION, 0, 60, 60);
    FXEvent release = eventAt(SEL_LEFTBUTTONRELEASE, LEFTBUTTON, 60, 60);
    canvas_->handle(canvas_, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
    canvas_->handle(canvas_, FXSEL(SEL_KEYRELEASE, 0), &keyRelease);
    canvas_->handle(canvas_, FXSEL(SEL_MOTION, 0), &motion);
    canvas_->handle(canvas_, FXSEL(SEL_LEFTBUTTONRELEASE, 0), &release);
    std::vector<std::string> ops;
    for (const ListenerCall& c : listener_.calls) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"move", "down", "drag", "drag", "up"}));
}

TEST_F(DA_foxTest, PressOutsideTheWorldWindowReachesNoListener) {
    canvas_->setWorldWindow(0, 100, 50, 100, 0);   // keep-aspect: x 0..100, y 50..100
    FXEvent press = eventAt(SEL_LEFTBUTTONPRESS, LEFTBUTTON, 250, 40);
    canvas_->handle(canvas_, FXSEL(SEL_LEFTBUTTONPRESS, 0), &press);
    EXPECT_TRUE(listener_.calls.empty());
}

// The wheel reports where the last click was, not where the pointer is now.
TEST_F(DA_foxTest, WheelReachesListenerAtTheLastClickPosition) {
    xdotool({"mousemove", "--window", "W", "40", "20", "click", "1"});
    pump([&] { return listener_.count("up") > 0; });
    listener_.calls.clear();
    xdotool({"mousemove", "--window", "W", "120", "60", "click", "4"});
    pump([&] { return listener_.count("wheel") > 0; });
    const int wheel = listener_.first("wheel");
    ASSERT_GE(wheel, 0);
    EXPECT_NEAR(listener_.calls[wheel].x, 40, kWorldTolerance);
    EXPECT_NEAR(listener_.calls[wheel].y, 80, kWorldTolerance);
    EXPECT_GT(listener_.calls[wheel].arg, 0);   // button 4 turns the wheel away from the user
    EXPECT_EQ(listener_.count("down"), 0);
}

// ---------------------------------------------------------------- zoom rectangle

TEST_F(DA_foxTest, ZoomRectangleInMode1SetsTheWorldWindowAndEndsTheMode) {
    canvas_->setMode(1);
    const int redrawsBefore = listener_.redraws;
    xdotool({"mousemove", "--window", "W", "10", "10", "mousedown", "1",
             "mousemove", "--window", "W", "60", "30", "mousemove", "--window", "W", "110", "60",
             "mouseup", "1"});
    pump([&] { return canvas_->getMode() == 0; });
    // Pixels (10, 10) and (110, 60) are world (10, 90) and (110, 40); 100 x 50 fits 2 : 1.
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_NEAR(x1, 10, kWorldTolerance);
    EXPECT_NEAR(x2, 110, kWorldTolerance);
    EXPECT_NEAR(y1, 40, kWorldTolerance);
    EXPECT_NEAR(y2, 90, kWorldTolerance);
    EXPECT_EQ(canvas_->getMode(), 0);
    EXPECT_GT(listener_.redraws, redrawsBefore);
    EXPECT_EQ(listener_.count("down"), 0);
    EXPECT_EQ(listener_.count("up"), 0);
    ASSERT_TRUE(canvas_->popWorldWindow());
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 200);
}

TEST_F(DA_foxTest, ZoomRectangleInMode2KeepsZooming) {
    canvas_->setMode(4);   // 0 -> 2
    ASSERT_EQ(canvas_->getMode(), 2);
    xdotool({"mousemove", "--window", "W", "0", "0", "mousedown", "1",
             "mousemove", "--window", "W", "100", "50", "mouseup", "1"});
    pump([&] { double a, b, c, d; canvas_->getWorldWindow(a, b, c, d); return b == 100; });
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_NEAR(x1, 0, kWorldTolerance);
    EXPECT_NEAR(x2, 100, kWorldTolerance);
    EXPECT_NEAR(y1, 50, kWorldTolerance);
    EXPECT_NEAR(y2, 100, kWorldTolerance);
    EXPECT_EQ(canvas_->getMode(), 2);
    // The rectangle was drawn inverted and erased again: a new frame's dump shows no trace.
    frame([] {});
    const Picture picture = dumpBMP();
    EXPECT_EQ(picture.rgbAt(50, 25), kWhite);
}

// ---------------------------------------------------------------- resizing

struct ResizeCase {
    const char* name;
    int mode;
    int width, height;
    double x1, x2, y1, y2;   // world window expected after the resize
};
void PrintTo(const ResizeCase& c, std::ostream* out) { *out << c.name; }

// From the test geometry (x 0..200, y 0..100 on 201 x 101 pixels, one pixel per unit) to
// 301 x 151 pixels, i.e. pixel window 0..300 x 0..150 and width / height = 301 / 151:
// mode 0 keeps the scale and the top-left corner; mode 1 keeps x and centres y on 50 with
// half-height 200 / (301/151) / 2; mode 2 keeps y and centres x on 100 with half-width
// 100 · (301/151) / 2.
const ResizeCase kResizeCases[] = {
    {"mode0_keeps_scale", 0, 301, 151, 0, 300, -50, 100},
    {"mode1_keeps_x", 1, 301, 151, 0, 200, 50 - 100.0 * 151 / 301, 50 + 100.0 * 151 / 301},
    {"mode2_keeps_y", 2, 301, 151, 100 - 50.0 * 301 / 151, 100 + 50.0 * 301 / 151, 0, 100},
};

class DA_foxResizeTest : public DA_foxTest, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(DA_foxResizeTest, WorldWindowFollowsTheResizeMode) {
    const ResizeCase& c = GetParam();
    canvas_->setResizeMode(c.mode);
    const int redrawsBefore = listener_.redraws;
    canvas_->resize(c.width, c.height);
    int px1, px2, py1, py2;
    canvas_->getPixelWindow(px1, px2, py1, py2);
    EXPECT_EQ(px2, c.width - 1);
    EXPECT_EQ(py2, c.height - 1);
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_NEAR(x1, c.x1, 1e-9);
    EXPECT_NEAR(x2, c.x2, 1e-9);
    EXPECT_NEAR(y1, c.y1, 1e-9);
    EXPECT_NEAR(y2, c.y2, 1e-9);
    EXPECT_EQ(canvas_->getKeepAspect(), 1);   // switched off for the resize only
    EXPECT_GT(listener_.redraws, redrawsBefore);
    EXPECT_FALSE(canvas_->popWorldWindow());   // resizing saves no history
}

INSTANTIATE_TEST_SUITE_P(Table, DA_foxResizeTest, ::testing::ValuesIn(kResizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DA_foxTest, ResizeMode0KeepsTheWorldPointUnderTheTopLeftPixel) {
    canvas_->resize(150, 80);
    EXPECT_EQ(canvas_->worldToPixelX(0), 0);
    EXPECT_EQ(canvas_->worldToPixelY(100), 0);
    EXPECT_EQ(canvas_->worldToPixelX(30), 30);   // same scale
}

// Mode 1 divided by the window height; a zero height must leave the world window alone.
TEST_F(DA_foxTest, ResizeMode1ToZeroHeightKeepsTheWorldWindow) {
    canvas_->setResizeMode(1);
    canvas_->resize(kWidth, 0);
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 200);
    EXPECT_EQ(y1, 0);
    EXPECT_EQ(y2, 100);
}

// ---------------------------------------------------------------- background layer

// A 10 x 10 red picture with its pixels kept in the client, as the layer source expects.
FXImage* redPicture(FXApp* app) {
    FXImage* picture = new FXImage(app, nullptr, IMAGE_KEEP | IMAGE_OWNED, 10, 10);
    picture->fill(kRed);
    return picture;
}

TEST_F(DA_foxTest, BackgroundLayerIsScaledCentredAndFadedTowardsWhite) {
    std::unique_ptr<FXImage> source(redPicture(app_));
    canvas_->setBGLayerSize(40, 20);
    canvas_->setBGLayerCenter(100, 50);
    canvas_->setBGLayerAlpha(128);
    canvas_->setLayerPicture(source.get());
    ASSERT_NE(canvas_->getLayerImage(), nullptr);
    EXPECT_EQ(canvas_->getLayerImage()->getWidth(), 40);
    EXPECT_EQ(canvas_->getLayerImage()->getHeight(), 20);
    int w = 0, h = 0;
    canvas_->getBGImageSize(w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);

    frame([] {});
    const Picture picture = dumpBMP();
    // Half-way to white: red stays full, green and blue come up to about 127.
    const FXColor faded = picture.rgbAt(100, 50);
    EXPECT_EQ(FXREDVAL(faded), 255);
    EXPECT_NEAR(FXGREENVAL(faded), 127, 2);
    EXPECT_NEAR(FXBLUEVAL(faded), 127, 2);
    // The layer covers pixels 80..119 x 40..59 and nothing outside.
    EXPECT_NE(picture.rgbAt(81, 41), kWhite);
    EXPECT_NE(picture.rgbAt(118, 58), kWhite);
    EXPECT_EQ(picture.rgbAt(78, 50), kWhite);
    EXPECT_EQ(picture.rgbAt(121, 50), kWhite);
    EXPECT_EQ(picture.rgbAt(100, 38), kWhite);
    EXPECT_EQ(picture.rgbAt(100, 61), kWhite);

    canvas_->setBGLayerFlag(0);
    frame([] {});
    EXPECT_EQ(dumpBMP().rgbAt(100, 50), kWhite);
    canvas_->setLayerPicture(nullptr);
    EXPECT_EQ(canvas_->getLayerImage(), nullptr);
}

TEST_F(DA_foxTest, BackgroundLayerAlphaKeepsOrWhitensThePicture) {
    std::unique_ptr<FXImage> source(redPicture(app_));
    canvas_->setBGLayerSize(20, 20);
    canvas_->setBGLayerCenter(100, 50);
    canvas_->setBGLayerAlpha(255);
    canvas_->setLayerPicture(source.get());
    frame([] {});
    EXPECT_EQ(dumpBMP().rgbAt(100, 50), kRed);
    canvas_->setBGLayerAlpha(0);
    canvas_->setLayerPicture(source.get());
    frame([] {});
    EXPECT_EQ(dumpBMP().rgbAt(100, 50), kWhite);
}

TEST_F(DA_foxTest, ZoomNeedingALayerImageOver50MegabytesIsRefused) {
    std::unique_ptr<FXImage> source(redPicture(app_));
    canvas_->setBGLayerSize(2000, 2000);   // 2000 x 2000 pixels, 16,000,000 bytes: fine
    canvas_->setLayerPicture(source.get());
    ASSERT_NE(canvas_->getLayerImage(), nullptr);
    canvas_->zoom(0.5, 1);                 // 4000 x 4000 pixels, 64,000,000 bytes: refused
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_EQ(x1, 0);
    EXPECT_EQ(x2, 200);
    EXPECT_FALSE(canvas_->popWorldWindow());
    canvas_->zoom(0.6, 1);                 // 3334 x 3334 pixels, about 44,500,000 bytes: taken
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_NEAR(x2 - x1, 120, 1e-9);
    EXPECT_TRUE(canvas_->popWorldWindow());
}

// The byte count 4·w·h used to wrap in 32 bits for sides near the pixel clamp (30,000 each
// way), which let a multi-gigabyte layer image through the guard.
TEST_F(DA_foxTest, LayerGuardHoldsAtThePixelClamp) {
    std::unique_ptr<FXImage> source(redPicture(app_));
    canvas_->setBGLayerSize(1e6, 1e6);     // both sides clamp to about 30,000 pixels
    canvas_->setLayerPicture(source.get());
    EXPECT_EQ(canvas_->getLayerImage(), nullptr);
    EXPECT_FALSE(canvas_->updateBGLayerImage());
    canvas_->setWorldWindow(0, 100, 0, 50, 1);
    double x1, x2, y1, y2;
    canvas_->getWorldWindow(x1, x2, y1, y2);
    EXPECT_EQ(x2, 200);
}

TEST_F(DA_foxTest, BackgroundPictureIsScaledToTheWindowAndStartsEveryFrame) {
    FXImage picture(app_, nullptr, IMAGE_KEEP | IMAGE_OWNED, 10, 10);
    picture.fill(kBlue);
    canvas_->setBackgroundPicture(&picture);
    ASSERT_NE(canvas_->getBackgroundPicture(), nullptr);
    EXPECT_NE(canvas_->getBackgroundPicture(), &picture);   // a copy
    EXPECT_EQ(canvas_->getBackgroundPicture()->getWidth(), kWidth);
    EXPECT_EQ(canvas_->getBackgroundPicture()->getHeight(), kHeight);
    frame([] {});
    const Picture dump = dumpBMP();
    EXPECT_EQ(dump.rgbAt(0, 0), kBlue);
    EXPECT_EQ(dump.rgbAt(200, 100), kBlue);
    canvas_->resize(150, 80);
    EXPECT_EQ(canvas_->getBackgroundPicture()->getWidth(), 150);
    EXPECT_EQ(canvas_->getBackgroundPicture()->getHeight(), 80);
    canvas_->setBackgroundPicture(nullptr);
    EXPECT_EQ(canvas_->getBackgroundPicture(), nullptr);
}

TEST_F(DA_foxTest, FlushScreenRepaintsThroughTheListenerAndFixesThePixelWindow) {
    canvas_->setPixelWindow(0, 50, 0, 50);
    const int redrawsBefore = listener_.redraws;
    canvas_->flushScreen();
    EXPECT_GT(listener_.redraws, redrawsBefore);
    int px1, px2, py1, py2;
    canvas_->getPixelWindow(px1, px2, py1, py2);
    EXPECT_EQ(px2, kWidth - 1);
    EXPECT_EQ(py2, kHeight - 1);
}

// The original cut says that a 400 x 200 pixel picture covers the world rectangle centred on
// (10, 20), 8 wide and 4 high: its left edge is x = 6, its top edge y = 22, 50 pixels per unit.
TEST_F(DA_foxTest, WorldToLayerPixelsUsesTheOriginalCut) {
    int px1 = -1, px2 = -1, py1 = -1, py2 = -1;
    EXPECT_FALSE(canvas_->worldToLayerPixels(6, 14, 22, 18, px1, px2, py1, py2));
    AttributeList words(std::vector<std::string>{"$DrawAssistant", "BGLayerOriginalCut", "10", "20", "8", "4", "0", "0", "400", "200"});
    ASSERT_TRUE(canvas_->parseAttribute(words));
    ASSERT_TRUE(canvas_->worldToLayerPixels(6, 14, 22, 18, px1, px2, py1, py2));
    EXPECT_EQ(px1, 0);
    EXPECT_EQ(px2, 400);
    EXPECT_EQ(py1, 0);
    EXPECT_EQ(py2, 200);
    ASSERT_TRUE(canvas_->worldToLayerPixels(10, 7, 20, 21, px1, px2, py1, py2));
    EXPECT_EQ(px1, 200);
    EXPECT_EQ(px2, 50);
    EXPECT_EQ(py1, 100);
    EXPECT_EQ(py2, 50);
}

// ---------------------------------------------------------------- window copies

TEST_F(DA_foxTest, SourceCanvasStartsEveryFrame) {
    DA_fox* source = makeCanvas(0, 300);
    source->startDrawingScene();
    source->clear(DA_red);
    source->stopDrawingScene();
    pump();
    canvas_->setSourceCanvas(source);
    EXPECT_EQ(canvas_->getSourceCanvas(), source);
    canvas_->startDrawingScene();
    canvas_->drawLine(100, 80, 180, 80, DA_blue);
    canvas_->stopDrawingScene();
    const Picture picture = dumpBMP();
    EXPECT_EQ(picture.rgbAt(20, 90), kRed);    // copied from the source's window
    EXPECT_EQ(picture.rgbAt(140, 20), kBlue);  // drawn on top
    canvas_->setSourceCanvas(nullptr);
    delete source;
}

TEST_F(DA_foxTest, CopyAreaFromASourceInTheMiddleOfAFrameTakesItsBackBuffer) {
    DA_fox* source = makeCanvas(0, 300);
    source->startDrawingScene();
    source->clear(DA_blue);   // only in the back buffer so far
    canvas_->startDrawingScene();
    canvas_->clear(DA_white);
    canvas_->copyArea(source, 0, 0, 0, 0, -1, -1);
    canvas_->stopDrawingScene();
    source->stopDrawingScene();
    EXPECT_EQ(dumpBMP().rgbAt(100, 50), kBlue);
    delete source;
}

TEST_F(DA_foxTest, CopyAreaCopiesTheRequestedPiece) {
    DA_fox* source = makeCanvas(0, 300);
    source->startDrawingScene();
    source->clear(DA_red);
    source->stopDrawingScene();
    pump();
    canvas_->startDrawingScene();
    canvas_->clear(DA_white);
    canvas_->copyArea(source, 150, 60, 0, 0, 20, 10);   // pixels 150..169 x 60..69
    canvas_->copyArea(source, 0, 0, 0, 0, 0, 10);       // zero width: nothing
    DrawAssistant notAScreen;
    canvas_->copyArea(&notAScreen, 0, 0, 0, 0, -1, -1); // not a screen canvas: nothing
    canvas_->stopDrawingScene();
    const Picture picture = dumpBMP();
    EXPECT_EQ(picture.rgbAt(155, 65), kRed);
    EXPECT_EQ(picture.rgbAt(145, 65), kWhite);
    EXPECT_EQ(picture.rgbAt(155, 75), kWhite);
    EXPECT_EQ(picture.rgbAt(0, 0), kWhite);
    delete source;
}

// Two canvases that are each other's source resized each other without end.
TEST_F(DA_foxTest, CycleOfSourceCanvasesResizesBothOnce) {
    DA_fox* source = makeCanvas(0, 300);
    canvas_->setSourceCanvas(source);
    source->setSourceCanvas(canvas_);
    canvas_->resize(150, 80);
    EXPECT_EQ(source->getWidth(), 150);
    EXPECT_EQ(source->getHeight(), 80);
    EXPECT_EQ(canvas_->getWidth(), 150);
    canvas_->setSourceCanvas(nullptr);
    delete source;
}

TEST_F(DA_foxTest, CanvasRefusesItselfAsSource) {
    canvas_->setSourceCanvas(canvas_);
    EXPECT_EQ(canvas_->getSourceCanvas(), nullptr);
}

TEST_F(DA_foxTest, WindowCopyIsANewTopLevelCanvasOfTheSameSize) {
    std::unique_ptr<DrawAssistant> copy(canvas_->createWindowCopy());
    DA_fox* canvas = dynamic_cast<DA_fox*>(copy.get());
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->getWidth(), kWidth);
    EXPECT_EQ(canvas->getHeight(), kHeight);
    EXPECT_EQ(canvas->id(), static_cast<FXID>(0));
    EXPECT_EQ(canvas->getParent(), app_->getRootWindow());
}

// ---------------------------------------------------------------- primitives

// Pixels of the given colour in one column of the picture.
int countInColumn(const Picture& picture, int x, FXColor colour) {
    int n = 0;
    for (int y = 0; y < picture.height; ++y) n += picture.rgbAt(x, y) == colour;
    return n;
}

TEST_F(DA_foxTest, LineWidthIsRoundedAndKeptWhenNotPositive) {
    const struct { double set; int expect; } cases[] = {{1, 1}, {2.4, 2}, {4.6, 5}, {0.4, 5}, {-3, 5}, {7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        canvas_->setLineWidthInPixel(c.set);
        EXPECT_EQ(canvas_->getLineWidthInPixel(), c.expect);
        frame([&] { canvas_->drawLine(20, 50, 180, 50, DA_blue); });
        EXPECT_EQ(countInColumn(dumpBMP(), 100, kBlue), c.expect);
    }
}

TEST_F(DA_foxTest, ColourCodesReadBack) {
    for (DA_color code : {DA_white, DA_black, DA_red, DA_green, DA_blue, DA_yellow, DA_cyan, DA_magenta}) {
        canvas_->setFGColor(code);
        canvas_->setBGColor(code);
        EXPECT_EQ(canvas_->getFGColor(), code);
        EXPECT_EQ(canvas_->getBGColor(), code);
    }
    canvas_->setFGColor(DA_anyColor);   // keeps the colour
    EXPECT_EQ(canvas_->getFGColor(), DA_magenta);
}

TEST_F(DA_foxTest, FourSectionCircleBelowOnePixelIsOnePoint) {
    frame([&] { canvas_->drawCircleWith4Sections(50, 50, 0.3, DA_red, DA_blue, DA_green); });
    const Picture picture = dumpBMP();
    int red = 0, other = 0;
    for (FXColor p : picture.pixels) {
        const FXColor rgb = p | FXRGBA(0, 0, 0, 255);
        red += rgb == kRed;
        other += rgb != kRed && rgb != kWhite;
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(picture.rgbAt(50, 50), kRed);
}

TEST_F(DA_foxTest, FourSectionCircleAlternatesItsQuarters) {
    frame([&] { canvas_->drawCircleWith4Sections(100, 50, 40, DA_black, DA_blue, DA_red); });
    const Picture picture = dumpBMP();
    EXPECT_EQ(picture.rgbAt(120, 30), kRed);    // 0..90 degrees: upper right
    EXPECT_EQ(picture.rgbAt(80, 30), kBlue);    // upper left
    EXPECT_EQ(picture.rgbAt(80, 70), kRed);     // 180..270 degrees: lower left
    EXPECT_EQ(picture.rgbAt(120, 70), kBlue);   // lower right
}

TEST_F(DA_foxTest, PolygonTFillsOnlyWithTheFlag) {
    const double square[] = {80, 30, 120, 30, 120, 70, 80, 70};
    canvas_->setFGColor(DA_black);
    frame([&] {
        canvas_->drawPolygonT(square, 4, DA_green, 1);
        canvas_->pushTransform(-60, 0, 0);
        canvas_->drawPolygonT(square, 4, DA_green, 0);
        canvas_->popTransform();
    });
    const Picture picture = dumpBMP();
    EXPECT_EQ(picture.rgbAt(100, 50), FXRGB(0, 255, 0));
    EXPECT_EQ(picture.rgbAt(40, 50), kWhite);            // outline only
    EXPECT_EQ(picture.rgbAt(20, 50), FXRGB(0, 0, 0));    // its left edge
}

TEST_F(DA_foxTest, TextLabelMeasuresWithTheNormalFontAndDraws) {
    DATextLabel* label = canvas_->getTextLabel();
    ASSERT_NE(dynamic_cast<DA_foxTextLabel*>(label), nullptr);
    int w = 0, h = 0;
    label->getSizeWith("Crank", w, h);
    FXFont* font = app_->getNormalFont();
    EXPECT_EQ(canvas_->getFont(), font);
    EXPECT_EQ(w, font->getTextWidth("Crank", 5) + 3);
    EXPECT_EQ(h, font->getFontHeight());
    canvas_->setFGColor(DA_black);
    frame([&] { label->print("Crank", 20, 50, 0, 0, nullptr, nullptr); });
    const Picture picture = dumpBMP();
    // Anti-aliased glyphs: count dark pixels, not exact black ones.
    int dark = 0;
    for (FXColor p : picture.pixels) dark += FXREDVAL(p) < 128 && FXGREENVAL(p) < 128 && FXBLUEVAL(p) < 128;
    EXPECT_GT(dark, 20);
    canvas_->returnTextLabel(label);
}

// The main window's drawing area: a child canvas laid out to fill its parent.
TEST_F(DA_foxTest, ChildCanvasFillsItsParentAndTakesItsSelector) {
    FXMainWindow* main = new FXMainWindow(app_, "main", nullptr, nullptr, DECOR_NONE, 0, 400, 300, 200,
                                          0, 0, 0, 0, 0, 0);
    DA_fox* child = new DA_fox(main, nullptr, 60);
    EXPECT_EQ(child->getSelector(), 60u);
    EXPECT_EQ(child->getTarget(), nullptr);
    EXPECT_TRUE(child->shown());
    EXPECT_TRUE(child->isEnabled());
    EXPECT_FALSE(child->isBuffered());
    main->create();
    main->show();
    pump([&] { return child->getWidth() == 300; });
    EXPECT_EQ(child->getWidth(), 300);
    EXPECT_EQ(child->getHeight(), 200);
    int px1, px2, py1, py2;
    child->getPixelWindow(px1, px2, py1, py2);
    EXPECT_EQ(px2, 299);
    EXPECT_EQ(py2, 199);
    EXPECT_EQ(child->getBackBuffer()->getWidth(), 300);
    delete main;
}

// ---------------------------------------------------------------- cursors and factory

TEST_F(DA_foxTest, CursorIndexSelectsOneOfThirteenAndUnknownGivesTheArrow) {
    std::set<FXCursor*> distinct;
    for (int i = 0; i < kDAFoxCursorCount; ++i) {
        SCOPED_TRACE(i);
        canvas_->setCursor(i);
        FXCursor* cursor = canvas_->getCursorShape(i);
        ASSERT_NE(cursor, nullptr);
        EXPECT_NE(cursor->id(), static_cast<FXID>(0));
        EXPECT_EQ(canvas_->getDefaultCursor(), cursor);
        EXPECT_EQ(canvas_->getDragCursor(), cursor);
        distinct.insert(cursor);
    }
    EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kDAFoxCursorCount));
    // The symbol manager may ask for 13; that used to read past the table.
    for (int index : {13, -1, 1000}) {
        canvas_->setCursor(index);
        EXPECT_EQ(canvas_->getDefaultCursor(), canvas_->getCursorShape(0));
    }
    canvas_->setCursor(5);
    canvas_->resetCursor();
    EXPECT_EQ(canvas_->getDefaultCursor(), canvas_->getCursorShape(0));
    EXPECT_EQ(canvas_->getDragCursor(), canvas_->getCursorShape(0));
}

// A factory-made window has no application until it is loaded from a stream, and FOX cannot
// destroy it before that, so the objects made here are left alone.
TEST_F(DA_foxTest, ClassFactoryMakesBothCanvasClassesByName) {
    for (const char* name : {"FXDblBufCanvas", "DA_fox"}) {
        const FXMetaClass* meta = FXMetaClass::getMetaClassFromName(name);
        ASSERT_NE(meta, nullptr) << name;
        FXObject* object = meta->makeInstance();
        EXPECT_STREQ(object->getClassName(), name);
        EXPECT_TRUE(object->isMemberOf(FXMETACLASS(FXDblBufCanvas)));
    }
    FXObject* fox = FXMetaClass::getMetaClassFromName("DA_fox")->makeInstance();
    EXPECT_NE(dynamic_cast<DrawAssistant*>(fox), nullptr);
}

TEST_F(DA_foxTest, ToScreenCoordinatesAddsTheWindowPosition) {
    DA_fox* moved = makeCanvas(300, 200);
    int px = 10, py = 20;
    EXPECT_TRUE(moved->toScreenCoordinates(px, py));
    EXPECT_EQ(px, 310);
    EXPECT_EQ(py, 220);
    delete moved;
}

}  // namespace
