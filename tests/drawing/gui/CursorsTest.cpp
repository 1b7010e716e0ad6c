// tests/drawing/gui/CursorsTest.cpp
//
// The canvas cursors: sizes, hot spots and colour as the canvas promises them, 13 different
// pictures, and the arrow for an index past the table. FOX keeps a cursor's source pixels until
// create(), so the pictures are compared before they reach the display.
#include "drawing/DA_foxCursors.h"

#include <fx.h>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// One cursor's picture as FOX holds it before create().
struct Picture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    bool colour = false;
    std::vector<FXColor> pixels;   // row by row; alpha 0 is clear

    bool opaqueAt(int x, int y) const { return FXALPHAVAL(pixels[y * width + x]) != 0; }
    std::vector<bool> shape() const {
        std::vector<bool> s;
        for (FXColor p : pixels) s.push_back(FXALPHAVAL(p) != 0);
        return s;
    }
};

// Plain cursors save their pixels raw; GIF cursors save the GIF they were read from.
Picture pictureOf(FXCursor* cursor) {
    Picture pic;
    pic.width = cursor->getWidth();
    pic.height = cursor->getHeight();
    pic.hotX = cursor->getHotX();
    pic.hotY = cursor->getHotY();
    pic.colour = cursor->isColor();

    FXMemoryStream out;
    out.open(FXStreamSave, nullptr);
    EXPECT_TRUE(cursor->savePixels(out));
    FXuchar* bytes = nullptr;
    FXuval size = 0;
    out.takeBuffer(bytes, size);
    out.close();

    if (cursor->isMemberOf(FXMETACLASS(FXGIFCursor))) {
        FXMemoryStream in;
        in.open(FXStreamLoad, size, bytes);
        FXColor* data = nullptr;
        FXint w = 0, h = 0;
        EXPECT_TRUE(fxloadGIF(in, data, w, h));
        EXPECT_EQ(w, pic.width);
        EXPECT_EQ(h, pic.height);
        if (data != nullptr) pic.pixels.assign(data, data + w * h);
        FXFREE(&data);
    } else {
        const FXColor* data = reinterpret_cast<const FXColor*>(bytes);
        EXPECT_EQ(size, sizeof(FXColor) * pic.width * pic.height);
        pic.pixels.assign(data, data + size / sizeof(FXColor));
    }
    FXFREE(&bytes);
    return pic;
}

class CursorsTest : public ::testing::Test {
protected:
    Picture picture(int index) {
        std::unique_ptr<FXCursor> cursor(makeDAFoxCursor(&app_, index));
        return pictureOf(cursor.get());
    }
    FXApp app_{"CursorsTest", "kelo"};
};

// What the canvas promises of each cursor: size, hot spot, colour or black and white.
struct CursorLook { int size; int hotX; int hotY; bool colour; };
const CursorLook kLooks[kDAFoxCursorCount] = {
    {16, 0, 0, false},
    {32, 0, 0, false}, {32, 0, 0, false}, {32, 0, 0, false}, {32, 0, 0, false},
    {32, 0, 0, false}, {32, 0, 0, false}, {32, 0, 0, false},
    {32, 13, 13, true}, {32, 13, 13, true}, {32, 13, 13, true}, {32, 13, 13, true},
    {32, 13, 13, true},
};

TEST_F(CursorsTest, EachCursorHasItsSizeHotSpotAndColouring) {
    for (int i = 0; i < kDAFoxCursorCount; ++i) {
        SCOPED_TRACE(i);
        const Picture pic = picture(i);
        EXPECT_EQ(pic.width, kLooks[i].size);
        EXPECT_EQ(pic.height, kLooks[i].size);
        EXPECT_EQ(pic.hotX, kLooks[i].hotX);
        EXPECT_EQ(pic.hotY, kLooks[i].hotY);
        EXPECT_EQ(pic.colour, kLooks[i].colour);
        ASSERT_EQ(pic.pixels.size(), static_cast<size_t>(pic.width * pic.height));
        // A hot spot on a clear pixel would make the pointer act where nothing is drawn.
        EXPECT_TRUE(pic.opaqueAt(pic.hotX, pic.hotY));
    }
}

TEST_F(CursorsTest, ThirteenCursorsAreThirteenDifferentShapes) {
    std::vector<std::vector<bool>> shapes;
    for (int i = 0; i < kDAFoxCursorCount; ++i) shapes.push_back(picture(i).shape());
    for (int a = 0; a < kDAFoxCursorCount; ++a) {
        for (int b = a + 1; b < kDAFoxCursorCount; ++b) {
            EXPECT_NE(shapes[a], shapes[b]) << "cursors " << a << " and " << b;
        }
    }
}

TEST_F(CursorsTest, IndexOutsideTheTableGivesTheDefaultArrow) {
    const Picture arrow = picture(0);
    for (int index : {kDAFoxCursorCount, -1, 100, INT_MIN, INT_MAX}) {
        SCOPED_TRACE(index);
        const Picture pic = picture(index);
        EXPECT_EQ(pic.width, arrow.width);
        EXPECT_EQ(pic.hotX, arrow.hotX);
        EXPECT_EQ(pic.hotY, arrow.hotY);
        EXPECT_EQ(pic.pixels, arrow.pixels);
    }
}

TEST_F(CursorsTest, EveryCursorIsCreatedOnTheDisplay) {
    int argc = 1;
    char name[] = "CursorsTest";
    char* argv[] = {name, nullptr};
    app_.init(argc, argv);
    for (int i = 0; i < kDAFoxCursorCount; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<FXCursor> cursor(makeDAFoxCursor(&app_, i));
        cursor->create();
        EXPECT_NE(cursor->id(), static_cast<FXID>(0));
    }
}

}  // namespace
