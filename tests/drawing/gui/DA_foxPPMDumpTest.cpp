// tests/drawing/gui/DA_foxPPMDumpTest.cpp
//
// The screen canvas's PPM dump under Xvfb: a binary PPM holding exactly the pixels of the BMP
// dump of the same frame (which the BMP tests check against the drawing).
//
// Geometry: a top-level canvas of 41 x 21 pixels showing world x 0..40, y 0..20, one unit a pixel.
#include "drawing/DA_fox.h"
#include "support/Scratch.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace FX;

namespace {

constexpr int kWidth = 41;
constexpr int kHeight = 21;

void settle(FXApp& app) {
    for (int i = 0; i < 3; ++i) {
        app.flush(true);
        app.runWhileEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

TEST(DA_foxPPMDumpTest, PpmHoldsTheFramePixels) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    static int argc = 1;
    static char name[] = "DA_foxPPMDumpTest";
    static char* argv[] = {name, nullptr};
    FXApp app("DA_foxPPMDumpTest", "kelo");
    app.init(argc, argv);
    app.create();
    DA_fox* canvas = new DA_fox(&app);
    canvas->create();
    canvas->show();
    canvas->resize(kWidth, kHeight);
    canvas->setWorldWindow(0, 40, 0, 20, 0);
    settle(app);

    canvas->startDrawingScene();
    canvas->drawCircle(10, 10, 5, DA_red, DA_red);
    canvas->drawLine(20, 15, 38, 15, DA_blue);
    canvas->stopDrawingScene();
    settle(app);
    canvas->dumpWindowToPPMFile("dump.ppm");
    canvas->dumpWindowToBMPFile("dump.bmp");

    FXColor* bmp = nullptr;
    FXint w = 0, h = 0;
    FXFileStream in;
    ASSERT_TRUE(in.open("dump.bmp", FXStreamLoad));
    ASSERT_TRUE(fxloadBMP(in, bmp, w, h));
    in.close();
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    const std::string header = "P6\n41 21\n255\n";
    const std::string ppm = kelo::test::readFile("dump.ppm");
    ASSERT_EQ(ppm.size(), header.size() + kWidth * kHeight * 3);
    EXPECT_EQ(ppm.substr(0, header.size()), header);
    int mismatches = 0;
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(ppm.data()) + header.size() + 3 * i;
        mismatches += p[0] != FXREDVAL(bmp[i]) || p[1] != FXGREENVAL(bmp[i]) || p[2] != FXBLUEVAL(bmp[i]);
    }
    EXPECT_EQ(mismatches, 0);
    // The frame is really there: red at the disc's centre (10, 10), blue on the line's row 5.
    const auto rgb = [&](int x, int y) { return ppm.substr(header.size() + 3 * (y * kWidth + x), 3); };
    EXPECT_EQ(rgb(10, 10), std::string("\xff\0\0", 3));
    EXPECT_EQ(rgb(30, 5), std::string("\0\0\xff", 3));
    FXFREE(&bmp);
    delete canvas;
}

}  // namespace
