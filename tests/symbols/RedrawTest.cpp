// tests/symbols/RedrawTest.cpp
//
// The document's redraw (order of drawing, guards, overlays, frame capture), fitting the view
// to the drawing, and the image exports with their outside judges (ghostscript, convert).
//
// Geometry: a recording canvas of 800 x 600 pixels; the fixture shows world x -5..5, which the
// canvas's aspect widens to -5..8.339 with y -5..5.
#include "drawing/PPMWriter.h"
#include "drawing/RecordingDrawAssistant.h"
#include "elements/ParameterPanel.h"
#include "elements/RigidJoint.h"
#include "elements/RigidShape.h"
#include "elements/SimpleBar.h"
#include "elements/SlidingJoint.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCnsDimensions.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "support/Scratch.h"
#include "symbols/DialogManager.h"
#include "symbols/SymbolManager.h"
#include "symbols/SymbolManagerListener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using kelo::test::RecordingDrawAssistant;
using kelo::test::fileExists;
using kelo::test::haveProgram;
using kelo::test::readFile;
using kelo::test::runProgram;

// The document's state that only other tools set (an animation loop, the path marker of a drag).
class SymbolManagerTestAccess {
public:
    static void setAnimationRunning(SymbolManager& doc, int running) { doc.animationRunning_ = running; }
    static void setPathMarker(SymbolManager& doc, double x, double y, double param) {
        doc.pathMarkerX_ = x;
        doc.pathMarkerY_ = y;
        doc.pathMarkerParam_ = param;
    }
};

namespace {

using Access = SymbolManagerTestAccess;

// Every notification as text; elementDrawn with the element's name. A listener may ask for a
// nested redraw from inside the one that is running.
class EventLog : public SymbolManagerListener {
public:
    std::vector<std::string> events;
    SymbolManager* redrawInside = nullptr;

    void redrawStarted() override {
        events.push_back("redrawStarted");
        if (redrawInside) redrawInside->redraw();
    }
    void elementDrawn(PrincipleElement* e) override {
        events.push_back(std::string("drawn ") + e->name());
        if (redrawInside) redrawInside->redraw();
    }
    void sceneDrawn() override { events.push_back("sceneDrawn"); }
    void sceneShown() override { events.push_back("sceneShown"); }

    std::vector<std::string> drawnNames() const {
        std::vector<std::string> names;
        for (const std::string& e : events)
            if (e.compare(0, 6, "drawn ") == 0) names.push_back(e.substr(6));
        return names;
    }
};

class CountingPanel : public ParameterPanel {
public:
    int refreshes = 0;
    void addParameter(CSTO_param*, double, double, int, int) override {}
    void removeParameter(CSTO_param*) override {}
    void refresh() override { ++refreshes; }
};

class CountingDialogs : public DialogManager {
public:
    int frees = 0;
    void closeKey(PrincipleElement*) override {}
    void freeUnused() override { ++frees; }
};

// A recording canvas that also has pixels: its PPM dump is a 2 x 1 picture (red, blue).
class PixelDrawAssistant : public RecordingDrawAssistant {
public:
    std::vector<std::string> ppmDumps;
    bool dumpWindowToPPMFile(const char* name) override {
        ppmDumps.push_back(name ? name : "(null)");
        const unsigned char rgb[] = {255, 0, 0, 0, 0, 255};
        return writePPM(name, 2, 1, rgb);
    }
};

class RedrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        setUpCanvas(da_);
        doc_.setDrawAssistant(&da_);
        doc_.addListener(&log_);
    }

    static void setUpCanvas(DrawAssistant& da) {
        da.setPixelWindow(0, 799, 599, 0);
        da.setWorldWindow(-5, 5, -5, 5, 0);
    }

    std::vector<double> window() const {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        da_.getWorldWindow(x1, x2, y1, y2);
        return {x1, x2, y1, y2};
    }

    // Declared before the document, which tells them of its elements' deletion as it goes.
    RecordingDrawAssistant da_;
    EventLog log_;
    CountingPanel panel_;
    CountingDialogs dialogs_;
    SymbolManager doc_;
};

// ---------------------------------------------------------------- redraw

// Points are drawn after everything else: free points, sliding, rigid and swivel joints, and
// fixed points last, so a fixed point lying on a bar is drawn on top of the bar and of the
// free points; every shown element exactly once, hidden ones never.
TEST_F(RedrawTest, PointsAreDrawnLastWithFixedPointsOnTop) {
    doc_.createPoint(3, 3, 1, "fixed", nullptr);   // a fixed point lying where the bar will run
    doc_.createSwivelJoint(1, 1, 0, "swivel", nullptr);
    SimpleBar* bar = doc_.createBar(0, 3, 6, 3, 0, "bar", nullptr);
    doc_.createRigidJoint(2, 2, 0, "rigid", nullptr);
    doc_.createPoint(4, 4, 0, "free", nullptr);
    doc_.createSlidingJoint(2, 3, 0, bar, 0, 0, "slide", nullptr);
    SymbolPoint* hidden = doc_.createPoint(5, 5, 0, "hidden", nullptr);
    hidden->setVisibility(1, false);
    ASSERT_NE(bar, nullptr);
    log_.events.clear();

    doc_.redraw();

    const std::vector<std::string> drawn = log_.drawnNames();
    auto at = [&](const std::string& name) {
        return std::find(drawn.begin(), drawn.end(), name) - drawn.begin();
    };
    const auto end = static_cast<long>(drawn.size());
    ASSERT_LT(at("bar"), end);
    // "bar.pt1" and "bar.pt2" are the bar's free end points.
    const std::vector<std::string> order = {"bar", "bar.pt1", "free", "slide", "rigid", "swivel", "fixed"};
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        ASSERT_LT(at(order[i]), end) << order[i];
        EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i] << " before " << order[i + 1];
    }
    EXPECT_EQ(drawn.back(), "fixed");
    EXPECT_EQ(at("hidden"), end);
    for (const std::string& name : drawn)
        EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), 1) << name;

    // On the canvas too: the fixed point's circle comes after the bar's line.
    const std::vector<std::string>& lines = da_.lines();
    const auto barLine = std::find(lines.begin(), lines.end(), "drawLine(0, 3, 6, 3, 2)");
    const auto fixedCircle = std::find(lines.begin(), lines.end(), "drawCircle(3, 3, 0.01, 2, 2)");
    ASSERT_NE(fixedCircle, lines.end());
    EXPECT_LT(barLine, fixedCircle);
}

// The frame around the element pass: listeners, panel, scene begin and end, dialogs.
TEST_F(RedrawTest, TellsListenersPanelAndDialogsAroundOneScene) {
    doc_.setParameterPanel(&panel_);
    doc_.setDialogManager(&dialogs_);
    doc_.createPoint(1, 1, 0, "p", nullptr);
    log_.events.clear();
    da_.clearLog();

    doc_.redraw();

    ASSERT_GE(log_.events.size(), 4u);
    EXPECT_EQ(log_.events.front(), "redrawStarted");
    EXPECT_EQ(log_.events[log_.events.size() - 2], "sceneDrawn");
    EXPECT_EQ(log_.events.back(), "sceneShown");
    EXPECT_EQ(log_.drawnNames(), std::vector<std::string>({"Varn_animationParam", "horizLine.dir", "p"}));
    EXPECT_EQ(panel_.refreshes, 1);
    EXPECT_EQ(dialogs_.frees, 1);
    EXPECT_EQ(da_.lines().front(), "startDrawingScene()");
    EXPECT_EQ(std::count(da_.lines().begin(), da_.lines().end(), "stopDrawingScene()"), 1);
}

// Nothing at all happens while a redraw runs or while a creation step is open; without a
// drawing layer the element pass and the listeners still run.
TEST_F(RedrawTest, GuardsAndHeadlessRedraw) {
    doc_.createBar(0, 0, 1, 1, 0, "bar", nullptr);
    log_.redrawInside = &doc_;
    doc_.redraw();
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "redrawStarted"), 1);
    EXPECT_EQ(std::count(da_.lines().begin(), da_.lines().end(), "startDrawingScene()"), 1);
    log_.redrawInside = nullptr;

    // The first click of a line opens its step; the preview owns the canvas until the second.
    doc_.createLineAtClick(1, 1, 0, nullptr);
    ASSERT_TRUE(doc_.creationStepOpen());
    log_.events.clear();
    da_.clearLog();
    doc_.redraw();
    EXPECT_TRUE(log_.events.empty());
    EXPECT_TRUE(da_.lines().empty());
    doc_.createLineAtClick(2, 1, 0, nullptr);
    ASSERT_FALSE(doc_.creationStepOpen());

    doc_.setDrawAssistant(nullptr);
    log_.events.clear();
    doc_.redraw();
    EXPECT_EQ(log_.events.back(), "sceneShown");
    EXPECT_EQ(std::count(log_.events.begin(), log_.events.end(), "drawn bar.pt2"), 1);
    // The guard was released: the next redraw runs again.
    doc_.setDrawAssistant(&da_);
    da_.clearLog();
    doc_.redraw();
    EXPECT_FALSE(da_.lines().empty());
}

// The marker is 7 pixels wide whatever the zoom, blue on green; none while its parameter is
// negative.
TEST_F(RedrawTest, PathMarkerCircle) {
    doc_.setShowScaleBar(false);
    doc_.redraw();
    EXPECT_TRUE(da_.linesOf("drawCircle").empty());

    Access::setPathMarker(doc_, 1.5, -2, 0);
    da_.clearLog();
    doc_.redraw();
    const std::string expected = kelo::test::fmtCall("drawCircle", {1.5, -2, 7 / da_.getScaleX(), 5, 4});
    EXPECT_EQ(da_.linesOf("drawCircle"), std::vector<std::string>({expected}));
}

// One world unit in blue, a tenth of the window (at most 0.1) in from the lower left corner.
TEST_F(RedrawTest, ScaleBar) {
    struct Case {
        double x1, x2, y1, y2;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // large window: 0.1 in from the corner (-5, -5); x2 follows from the canvas aspect
        {-5, 5, -5, 5,
         {"drawLine(-4.9, -4.9, -3.9, -4.9, 5)", "drawLine(-4.9, -4.95, -4.9, -4.85, 5)",
          "drawLine(-3.9, -4.95, -3.9, -4.85, 5)"}},
        // a window of the canvas's own aspect, under a unit wide: a tenth of it in from (1, 2)
        {1, 1.799, 2, 2.599,
         {"drawLine(1.0799, 2.0599, 2.0799, 2.0599, 5)", "drawLine(1.0799, 2.0099, 1.0799, 2.1099, 5)",
          "drawLine(2.0799, 2.0099, 2.0799, 2.1099, 5)"}},
    };
    for (const Case& c : cases) {
        da_.setWorldWindow(c.x1, c.x2, c.y1, c.y2, 0);
        da_.clearLog();
        doc_.redraw();
        EXPECT_EQ(da_.linesOf("drawLine"), c.lines) << c.x1;
    }
    doc_.setShowScaleBar(false);
    da_.clearLog();
    doc_.redraw();
    EXPECT_TRUE(da_.linesOf("drawLine").empty());
}

// Frames only while an animation runs and the switch is on; the first frame of the process is
// imgs/a00000.bmp and the counter goes on. The canvas is flushed before each frame.
TEST_F(RedrawTest, FrameCapture) {
    Access::setAnimationRunning(doc_, 1);
    doc_.redraw();
    EXPECT_TRUE(da_.linesOf("dumpWindowToBMPFile").empty());
    EXPECT_TRUE(da_.linesOf("flushScreen").empty());

    doc_.solverContext()->DBG_B_2D_DUMP_ANIM = 1;
    da_.clearLog();
    doc_.redraw();
    doc_.redraw();
    EXPECT_EQ(da_.linesOf("dumpWindowToBMPFile"),
              std::vector<std::string>({"dumpWindowToBMPFile(imgs/a00000.bmp)",
                                        "dumpWindowToBMPFile(imgs/a00001.bmp)"}));
    const std::vector<std::string>& lines = da_.lines();
    const auto dump = std::find(lines.begin(), lines.end(), "dumpWindowToBMPFile(imgs/a00000.bmp)");
    ASSERT_NE(dump, lines.begin());
    EXPECT_EQ(*(dump - 1), "flushScreen()");

    Access::setAnimationRunning(doc_, 0);
    da_.clearLog();
    doc_.redraw();
    EXPECT_TRUE(da_.linesOf("dumpWindowToBMPFile").empty());
}

// The "platte"/"distance" test display rewrites the user's shape by name, so it runs only while
// its debug flag is set; it moves the first two vertices to (0.6, d + 0.2) and (0.1, d + 0.2).
TEST_F(RedrawTest, TestDisplayOnlyBehindItsFlag) {
    doc_.createBar(0, 0, 2, 0, 0, "carrier", nullptr);
    RigidShape* shape = doc_.createRigidShape("platte", "carrier");
    ASSERT_NE(shape, nullptr);
    for (double x : {0.0, 1.0, 1.0}) doc_.addRigidShapeVertex(x, x / 2);
    doc_.closeRigidShape();
    doc_.createParam(1.5, 0, "distance", nullptr);

    doc_.redraw();
    EXPECT_EQ(shape->vertices()[0].x, 0.0);
    EXPECT_EQ(shape->vertices()[1].y, 0.5);

    doc_.setPlatteTestDisplay(true);
    doc_.redraw();
    const RigidShape::Vertices& v = shape->vertices();
    EXPECT_DOUBLE_EQ(v[0].x, 0.6);
    EXPECT_DOUBLE_EQ(v[0].y, 1.7);
    EXPECT_DOUBLE_EQ(v[1].x, 0.1);
    EXPECT_DOUBLE_EQ(v[1].y, 1.7);
    EXPECT_EQ(v[2].x, 1.0);
    EXPECT_EQ(v[2].y, 0.5);
}

// ---------------------------------------------------------------- zoomToFit

// After fitting, every shown element lies inside the window, the drawing fills the canvas along
// its limiting axis with a tenth of margin each side, and the window was not entered into the
// history nor drawn. Wider and taller than the canvas, and far from the origin.
TEST_F(RedrawTest, ZoomToFitShowsTheWholeDrawing) {
    struct Case {
        const char* name;
        double x1, y1, x2, y2;   // one bar
    };
    const Case cases[] = {
        {"wider than the canvas", 0, 0, 2, 0.4},
        {"taller than the canvas", 0, 0, 0.4, 2},
        {"all negative", -10, -6, -8, -5},
        {"far right", 100, 50, 130, 52},
    };
    for (const Case& c : cases) {
        RecordingDrawAssistant da;   // outlives the document, whose elements return labels to it
        SymbolManager doc;
        setUpCanvas(da);
        doc.setDrawAssistant(&da);
        doc.createBar(c.x1, c.y1, c.x2, c.y2, 0, nullptr, nullptr);

        doc.zoomToFit();

        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        da.getWorldWindow(x1, x2, y1, y2);
        EXPECT_LT(x1, c.x1) << c.name;
        EXPECT_GT(x2, c.x2) << c.name;
        EXPECT_LT(y1, c.y1) << c.name;
        EXPECT_GT(y2, c.y2) << c.name;
        const double fillX = (c.x2 - c.x1) / (x2 - x1), fillY = (c.y2 - c.y1) / (y2 - y1);
        EXPECT_NEAR(std::max(fillX, fillY), 1 / 1.2, 0.005) << c.name;
        // centred on the drawing
        EXPECT_NEAR((x1 + x2) / 2, (c.x1 + c.x2) / 2, 1e-9) << c.name;
        EXPECT_NEAR((y1 + y2) / 2, (c.y1 + c.y2) / 2, 0.01 * (y2 - y1)) << c.name;
        EXPECT_FALSE(da.popWorldWindow()) << c.name;
        EXPECT_TRUE(da.linesOf("startDrawingScene").empty()) << c.name;
    }
}

// Nothing to fit: constraints only (their points hidden), a single point, an empty drawing.
TEST_F(RedrawTest, ZoomToFitKeepsTheViewWithoutExtent) {
    const std::vector<double> before = window();
    doc_.zoomToFit();
    EXPECT_EQ(window(), before);

    SymbolPoint* a = doc_.createPoint(20, 20, 0, "a", nullptr);
    SymbolPoint* b = doc_.createPoint(30, 25, 0, "b", nullptr);
    ASSERT_NE(doc_.createVtoV(a, b, nullptr, "d", nullptr, nullptr), nullptr);
    a->setVisibility(1, false);
    b->setVisibility(1, false);
    doc_.zoomToFit();
    EXPECT_EQ(window(), before);

    doc_.createPoint(40, 40, 0, "single", nullptr);
    doc_.zoomToFit();
    EXPECT_EQ(window(), before);
}

// ---------------------------------------------------------------- image export

TEST(PPMWriterTest, WritesHeaderAndPixelRows) {
    const unsigned char rgb[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    ASSERT_TRUE(writePPM("p.ppm", 3, 2, rgb));
    EXPECT_EQ(readFile("p.ppm"), std::string("P6\n3 2\n255\n") + std::string(reinterpret_cast<const char*>(rgb), 18));

    EXPECT_FALSE(writePPM("zero.ppm", 0, 2, rgb));
    EXPECT_FALSE(writePPM("none.ppm", 3, 2, nullptr));
    EXPECT_FALSE(writePPM("missing-dir/p.ppm", 3, 2, rgb));
    EXPECT_FALSE(fileExists("zero.ppm"));
    EXPECT_FALSE(fileExists("none.ppm"));
}

// An export answers 1 only when its file was written: a canvas without pixels, kind 4, an
// unknown kind and an empty or missing name write nothing and answer 0.
TEST_F(RedrawTest, ExportsThatProduceNothingAnswerZero) {
    struct Case {
        int kind;
        const char* name;
        std::vector<std::string> calls;   // what the canvas was asked for
    };
    const Case cases[] = {
        {1, "a.ppm", {}},
        {5, "a.bmp", {"dumpWindowToBMPFile(a.bmp)"}},
        {6, "a.png", {"dumpWindowToPNGFile(a.png)"}},
        {3, "b.png", {}},
        {4, "scan.png", {}},
        {7, "seven.png", {}},
        {1, "", {}},
        {2, "", {}},
        {5, nullptr, {}},
    };
    for (const Case& c : cases) {
        da_.clearLog();
        EXPECT_EQ(doc_.exportImage(c.kind, c.name), 0) << c.kind;
        if (c.name && *c.name) {
            EXPECT_FALSE(fileExists(c.name)) << c.kind;
        }
        EXPECT_EQ(da_.lines(), c.calls) << c.kind;
    }
    EXPECT_FALSE(fileExists("tmp_ppm2png.ppm"));
}

// "ppm" writes real PPM data from the canvas's pixels.
TEST(ExportImageTest, PpmKindWritesThePixels) {
    PixelDrawAssistant da;
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    EXPECT_EQ(doc.exportImage(1, "shot.ppm"), 1);
    EXPECT_EQ(readFile("shot.ppm"), std::string("P6\n2 1\n255\n\xff\0\0\0\0\xff", 17));
}

// The whole drawing as EPS through a temporary EPS layer: ghostscript accepts it, the canvas's
// windows carry over, and the document's own canvas is set back untouched.
TEST_F(RedrawTest, EpsExportIsValidPostScript) {
    doc_.createBar(-2, -1, 3, 2, 0, "bar", nullptr);
    doc_.createPoint(1, 1, 1, "p", nullptr);
    da_.clearLog();

    ASSERT_EQ(doc_.exportImage(2, "drawing.eps"), 1);

    EXPECT_EQ(doc_.drawAssistant(), &da_);
    EXPECT_TRUE(da_.lines().empty());
    const std::string eps = readFile("drawing.eps");
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 799 599"), std::string::npos);
    if (!haveProgram("gs")) GTEST_SKIP() << "ghostscript not installed";
    const kelo::test::ProgramResult r =
        runProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=nullpage", "drawing.eps"});
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, "");
}

// An EPS export whose redraw cannot run (a creation step is open) produced nothing.
TEST_F(RedrawTest, EpsExportSuppressedByOpenStepAnswersZero) {
    doc_.createLineAtClick(1, 1, 0, nullptr);
    ASSERT_TRUE(doc_.creationStepOpen());
    EXPECT_EQ(doc_.exportImage(2, "none.eps"), 0);
    EXPECT_EQ(doc_.drawAssistant(), &da_);
}

// PNG through "convert": the canvas goes out as PPM, comes back as a real PNG.
TEST(ExportImageTest, PngThroughConverter) {
    if (!haveProgram("convert")) GTEST_SKIP() << "convert not installed";
    PixelDrawAssistant da;
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    ASSERT_EQ(doc.exportImage(3, "shot.png"), 1);
    EXPECT_EQ(readFile("shot.png").substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    EXPECT_EQ(readFile("tmp_ppm2png.ppm").substr(0, 3), "P6\n");
    // Also a name without the usual ending is a PNG.
    ASSERT_EQ(doc.exportImage(3, "shot.out"), 1);
    EXPECT_EQ(readFile("shot.out").substr(0, 4), "\x89PNG");
}

// Names the converter would read as an option or a pipe are refused before anything runs.
TEST(ExportImageTest, PngRefusesOptionAndPipeNames) {
    PixelDrawAssistant da;
    SymbolManager doc;
    doc.setDrawAssistant(&da);
    for (const char* name : {"-x.png", "|touch piped.txt"}) {
        EXPECT_EQ(doc.exportImage(3, name), 0) << name;
        EXPECT_FALSE(fileExists(name)) << name;
    }
    EXPECT_TRUE(da.ppmDumps.empty());
    EXPECT_FALSE(fileExists("tmp_ppm2png.ppm"));
    EXPECT_FALSE(fileExists("piped.txt"));
}

}  // namespace
