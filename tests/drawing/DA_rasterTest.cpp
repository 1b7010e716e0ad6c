// tests/drawing/DA_rasterTest.cpp
//
// DA_raster drops a primitive that misses the raster before any pixel work; one that meets it
// by a few pixels only (a line's width, a disc's rim, a polygon that spans the view with every
// corner outside) must still be painted exactly. Each primitive is drawn alone and the PPM dump
// read back pixel by pixel; the raster's count of the pixels reached outside it shows the work
// done where nothing can be seen.
//
// Geometry: a raster of 201 x 101 pixels showing the world x 0..200, y 0..100, so world (x, y)
// sits on pixel (x, 100 - y) and one world unit is one pixel.
#include "drawing/DA_raster.h"
#include "Rgb8.h"
#include "support/PpmFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 201;
constexpr int kHeight = 101;

using kelo::test::Rgb8;
using kelo::test::kBlue8;
using kelo::test::kGreen8;
using kelo::test::kRed8;
using kelo::test::kWhite8;
using kelo::test::kYellow8;

Rgb8 colourAt(const kelo::test::PpmPicture& picture, int x, int y) {
    const unsigned char* c = picture.pixel(x, y);
    return {c[0], c[1], c[2]};
}

struct PixelExpectation {
    int x, y;
    Rgb8 colour;
};

struct PartlyInsideCase {
    const char* name;
    std::function<void(DA_raster&)> draw;
    std::vector<PixelExpectation> pixels;
};

// Each primitive's pixels inside the view, worked out by hand from the raster's rules: lines end
// to end, a width w as a band of w/2 either side with round ends, a circle of radius r filled
// where the distance from its centre is at most r, an arc's outline where it is r within half a
// pixel, polygons filled at pixel centres.
const PartlyInsideCase kPartlyInsideCases[] = {
    // From far beyond the left edge to column 10 on row 50.
    {"thin_line_from_far_left",
     [](DA_raster& da) { da.drawLine(-5000, 50, 10, 50, DA_red); },
     {{0, 50, kRed8}, {10, 50, kRed8}, {11, 50, kWhite8}, {0, 49, kWhite8}}},
    // Centre line on row -3, width 9: the band reaches rows -7.5..1.5, so rows 0 and 1 only; the
    // round end about (20, -3) reaches (17, 0) (3 by 3 from it) but not (16, 0) (4 by 3).
    {"wide_line_above_the_top_edge",
     [](DA_raster& da) {
         da.setLineWidthInPixel(9);
         da.drawLine(20, 103, 180, 103, DA_blue);
     },
     {{100, 0, kBlue8}, {100, 1, kBlue8}, {100, 2, kWhite8}, {17, 0, kBlue8}, {16, 0, kWhite8}}},
    // Disc of radius 20 about (-15, 50): columns up to 5 on row 50.
    {"disc_centred_left_of_the_view",
     [](DA_raster& da) { da.drawCircle(-15, 50, 20, DA_green, DA_green); },
     {{0, 50, kGreen8}, {4, 50, kGreen8}, {6, 50, kWhite8}, {0, 30, kWhite8}}},
    // Upper half of the circle of radius 20 about (100, -15), centre pixel (100, 115): its top
    // reaches row 95.
    {"arc_below_the_bottom_edge",
     [](DA_raster& da) {
         da.setFGColor(DA_blue);
         da.drawArc(100, -15, 20, 0, 3.141592653589793);
     },
     {{100, 95, kBlue8}, {100, 93, kWhite8}, {100, 100, kWhite8}}},
    // Every corner outside, the triangle covers the middle of the view.
    {"triangle_around_the_view",
     [](DA_raster& da) {
         const double corners[] = {-50, -50, 250, -50, 100, 300};
         da.drawPolygon(corners, 3, DA_yellow);
     },
     {{100, 50, kYellow8}, {0, 0, kWhite8}}},
    // Kept aspect off, world y 0..400 on the 101 rows: a quarter pixel a unit in y, one in x. The
    // disc's radius of 20 is placed in x pixels either way, so about its centre pixel
    // (100, -15) it reaches row 5, though 20 units in y are only 5 rows.
    {"disc_above_the_view_with_unequal_scales",
     [](DA_raster& da) {
         da.setKeepAspect(0);
         da.setWorldWindow(0, 200, 0, 400, 0);
         da.drawCircle(100, 460, 20, DA_green, DA_green);
     },
     {{100, 0, kGreen8}, {100, 4, kGreen8}, {100, 7, kWhite8}}},
    // The last column and row of the raster.
    {"pixel_in_the_corner",
     [](DA_raster& da) { da.drawPixel(200, 0, DA_red); },
     {{200, 100, kRed8}, {199, 100, kWhite8}}},
};

void PrintTo(const PartlyInsideCase& c, std::ostream* out) { *out << c.name; }

class DA_rasterPartlyInsideTest : public ::testing::TestWithParam<PartlyInsideCase> {};

TEST_P(DA_rasterPartlyInsideTest, IsPaintedWhereItMeetsTheView) {
    DA_raster da(kWidth, kHeight);
    da.setWorldWindow(0, 200, 0, 100, 0);
    da.startDrawingScene();
    GetParam().draw(da);
    ASSERT_TRUE(da.dumpWindowToPPMFile("raster.ppm"));
    const kelo::test::PpmPicture picture = kelo::test::readPpm("raster.ppm");
    ASSERT_EQ(picture.width, kWidth);
    ASSERT_EQ(picture.height, kHeight);
    for (const PixelExpectation& p : GetParam().pixels)
        EXPECT_EQ(colourAt(picture, p.x, p.y), p.colour) << "pixel (" << p.x << ", " << p.y << ")";
}

INSTANTIATE_TEST_SUITE_P(Table, DA_rasterPartlyInsideTest, ::testing::ValuesIn(kPartlyInsideCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Primitives that miss the view by a pixel leave every pixel white, and are dropped before any
// pixel work: painted anyway, the thin line would walk its 4,999 pixels left of the view and the
// triangle's outline its pixels above and beside it, every one clipped away unseen.
TEST(DA_rasterTest, PrimitivesThatMissTheViewLeaveItWhite) {
    DA_raster da(kWidth, kHeight);
    da.setWorldWindow(0, 200, 0, 100, 0);
    da.startDrawingScene();
    da.setLineWidthInPixel(9);
    da.drawLine(20, 106, 180, 106, DA_blue);   // band rows -10.5..-1.5
    da.setLineWidthInPixel(1);
    da.drawCircle(-22, 50, 20, DA_green, DA_green);   // reaches column -2 at most
    da.drawLine(-5000, 50, -2, 50, DA_red);
    const double corners[] = {-50, -50, -10, -50, -30, 300};
    da.drawPolygon(corners, 3, DA_yellow);
    ASSERT_TRUE(da.dumpWindowToPPMFile("raster.ppm"));
    const kelo::test::PpmPicture picture = kelo::test::readPpm("raster.ppm");
    ASSERT_EQ(picture.width, kWidth);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) ASSERT_EQ(colourAt(picture, x, y), kWhite8) << "pixel (" << x << ", " << y << ")";
    EXPECT_EQ(da.pixelsOffRaster(), 0);
    // A line that meets the view is walked end to end: columns -5000 to -1 of row 50 outside it.
    da.drawLine(-5000, 50, 10, 50, DA_red);
    EXPECT_EQ(da.pixelsOffRaster(), 5000);
}

}  // namespace
