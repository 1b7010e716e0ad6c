// tests/gui/ToolIconsTest.cpp
//
// Every embedded image must load with the toolkit's own XPM reader at the size the window
// expects; tool icons keep to a transparent background and one drawing colour.
#include "gui/ToolIcons.h"

#include <fx.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <string>

namespace {

struct IconCase {
    const char* name;
    const char** xpm;
    int width;
    int height;
    size_t maxColours;   // distinct pixel values, the transparent one included
};

// A tool icon's limit of 2 leaves one drawing colour beside the transparent value; the two window
// icons may use up to 8 values.
const IconCase kIcons[] = {
    {"windowIcon", toolIcons::windowIcon, 32, 32, 8},
    {"windowMiniIcon", toolIcons::windowMiniIcon, 16, 16, 8},
    {"markMove", toolIcons::markMove, 30, 30, 2},
    {"unmarkAll", toolIcons::unmarkAll, 30, 30, 2},
    {"deleteMarked", toolIcons::deleteMarked, 30, 30, 2},
    {"fixUnfix", toolIcons::fixUnfix, 30, 30, 2},
    {"startAnimation", toolIcons::startAnimation, 30, 30, 2},
    {"stopAnimation", toolIcons::stopAnimation, 30, 30, 2},
    {"swivelJoint", toolIcons::swivelJoint, 30, 30, 2},
    {"slidingSwivelJoint", toolIcons::slidingSwivelJoint, 30, 30, 2},
    {"fixedSwivelJoint", toolIcons::fixedSwivelJoint, 30, 30, 2},
    {"slidingJoint", toolIcons::slidingJoint, 30, 30, 2},
    {"rigidJoint", toolIcons::rigidJoint, 30, 30, 2},
    {"bar", toolIcons::bar, 30, 30, 2},
    {"pointAtElement", toolIcons::pointAtElement, 30, 30, 2},
    {"wheel", toolIcons::wheel, 30, 30, 2},
    {"wheelPair", toolIcons::wheelPair, 30, 30, 2},
    {"fourBar", toolIcons::fourBar, 30, 30, 2},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// IconCase; without it a failing case is shown as raw bytes.
void PrintTo(const IconCase& icon, std::ostream* os) { *os << icon.name; }

class ToolIconsTest : public ::testing::TestWithParam<IconCase> {};

// The toolkit's reader accepts a row of the wrong length without complaint.
TEST_P(ToolIconsTest, EveryPixelRowHasTheDeclaredWidth) {
    const IconCase& icon = GetParam();
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    // The header string gives the counts that the indexing below relies on, so a header that does
    // not parse ends the test here.
    ASSERT_EQ(std::sscanf(icon.xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel), 4);
    // Pixel rows come after the header and one string per colour: with 2 colours, row 0 is xpm[3].
    for (int row = 0; row < height; ++row)
        EXPECT_EQ(std::strlen(icon.xpm[1 + colours + row]), size_t(width * charsPerPixel))
            << "row " << row;
}

TEST_P(ToolIconsTest, LoadsAtItsSizeWithFewColoursOnATransparentGround) {
    const IconCase& icon = GetParam();
    FXColor* pixels = nullptr;
    FXint width = 0;
    FXint height = 0;
    // On success the reader allocates the pixel buffer, which this test then owns and frees below.
    ASSERT_TRUE(FX::fxloadXPM(icon.xpm, pixels, width, height));
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, icon.width);
    EXPECT_EQ(height, icon.height);

    std::set<FXColor> colours;
    int opaque = 0;
    int transparent = 0;
    // The bounds are the loaded sizes, not the table's: a failed size check above does not end the
    // test, and the buffer has the loaded size.
    for (FXint i = 0; i < width * height; ++i) {
        colours.insert(pixels[i]);
        if (FXALPHAVAL(pixels[i]) == 255) ++opaque;
        if (FXALPHAVAL(pixels[i]) == 0) ++transparent;
    }
    FXFREE(&pixels);

    EXPECT_LE(colours.size(), icon.maxColours);
    EXPECT_GT(opaque, 0) << "nothing drawn";
    EXPECT_GT(transparent, 0) << "no background for the button face to show through";
    // A pixel with alpha 128 is in neither count, so a 30 by 30 icon holding one would add up to
    // 899, not 900.
    EXPECT_EQ(opaque + transparent, width * height) << "a half-transparent pixel";
}

// The icon name becomes the last part of the test's name, so names in the table must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, ToolIconsTest, ::testing::ValuesIn(kIcons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
