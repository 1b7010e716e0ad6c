// drawing/DA_foxCursors.cpp
//
// The canvas cursors as data. Monochrome cursors are ASCII rows turned into X bitmaps when a
// cursor is made; the colour cursors are GIF pictures, each drawn in the comment above its bytes.
// To change a colour cursor, edit its picture and regenerate the bytes with fxsaveGIF.
#include "drawing/DA_foxCursors.h"

#include <fx.h>

#include <vector>

namespace {

constexpr int kSmallCursorSize = 16;   // cursor 0
constexpr int kLargeCursorSize = 32;   // cursors 1 to 12
constexpr int kBadgeRows = 18;
// Badges sit below and right of the arrow, clear of its tail, filling the rest of the 32 × 32 box.
constexpr int kBadgeOffset = 13;
// Colour cursors mark a place rather than point at it, so their hot spot is the picture's centre.
constexpr int kColourHotSpot = 13;
constexpr int kFirstColourCursor = 8;

// Monochrome rows: 'X' black, 'o' white, anything else clear; a row may stop early (the rest is
// clear) and a null row is all clear.
const char* const kArrow[kSmallCursorSize] = {
    "X",
    "XX",
    "XoX",
    "XooX",
    "XoooX",
    "XooooX",
    "XoooooX",
    "XooooooX",
    "XoooooooX",
    "XooooooooX",
    "XoooooXXXXX",
    "XooXooX",
    "XoX XooX",
    "XX  XooX",
    "X    XooX",
    "      XX",
};

// Cursor 1: adding (a plus sign).
const char* const kBadgePlus[kBadgeRows] = {
    "       XXXX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "XXXXXXXXooXXXXXXXX",
    "XooooooooooooooooX",
    "XooooooooooooooooX",
    "XXXXXXXXooXXXXXXXX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XooX",
    "       XXXX",
};

// Cursor 2: zooming (a magnifying glass).
const char* const kBadgeMagnifier[kBadgeRows] = {
    "   XXXXXX",
    "  XooooooX",
    " XooXXXXooX",
    "XooX    XooX",
    "XoX      XoX",
    "XoX      XoX",
    "XoX      XoX",
    "XoX      XoX",
    "XooX    XooX",
    " XooXXXXoooX",
    "  XooooooXooX",
    "   XXXXXX XooX",
    "           XooX",
    "            XooX",
    "             XooX",
    "              XooX",
    "               XoX",
    "                XX",
};

// Cursor 3: a free bar (a bar between two joints).
const char* const kBadgeBar[kBadgeRows] = {
    nullptr, nullptr, nullptr, nullptr, nullptr,
    " XXXX        XXXX",
    "XooooXXXXXXXXooooX",
    "XoXXooooooooooXXoX",
    "XoXXooooooooooXXoX",
    "XooooXXXXXXXXooooX",
    " XXXX        XXXX",
};

// Cursor 4: a directed bar (a bar with an arrowhead).
const char* const kBadgeDirectedBar[kBadgeRows] = {
    nullptr, nullptr, nullptr,
    "            X",
    "            XX",
    "            XoX",
    "XXXXXXXXXXXXXooX",
    "XoooooooooooooooX",
    "XoooooooooooooooX",
    "XXXXXXXXXXXXXooX",
    "            XoX",
    "            XX",
    "            X",
};

// Cursor 5: an arc leaving along the previous piece.
const char* const kBadgeArc[kBadgeRows] = {
    nullptr, nullptr, nullptr, nullptr,
    "       XXXXX",
    "     XXoooooXX",
    "   XXooXXXXXooXX",
    "   XoXX     XXoX",
    "  XoXX       XXoX",
    "  XoX         XoX",
    " XoX           XoX",
    " XoX           XoX",
    " XXX           XXX",
};

// Cursor 6: the same arc bound to the previous piece (drawn joined to it).
const char* const kBadgeBoundArc[kBadgeRows] = {
    nullptr, nullptr, nullptr, nullptr,
    "       XXXXX",
    "     XXoooooXX",
    "   XXooXXXXXooXX",
    "   XoXX     XXoX",
    "  XoXX       XXoX",
    "  XoX         XoX",
    " XoX           XoX",
    " XoX           XoX",
    " XoX           XXX",
    " XoX",
    " XoX",
    " XoX",
    " XoX",
    " XoX",
};

// Cursor 7: an arc of a given sweep (a sector with its two radii).
const char* const kBadgeSweepArc[kBadgeRows] = {
    nullptr, nullptr, nullptr, nullptr,
    "       XXXXX",
    "     XXoooooXX",
    "   XXooXXXXXooXX",
    "   XoXX     XXoX",
    "  XoXoXX     XXoX",
    "  XoXXoXX     XoX",
    " XoX XXoXX     XoX",
    " XoXXXXXoXX    XoX",
    " XooooooooX    XXX",
    " XXXXXXXXXX",
};

// Badges of cursors 1 to 7, in cursor order.
const char* const* const kBadges[] = {
    kBadgePlus, kBadgeMagnifier, kBadgeBar, kBadgeDirectedBar,
    kBadgeArc, kBadgeBoundArc, kBadgeSweepArc,
};
static_assert(sizeof(kBadges) / sizeof(kBadges[0]) == kFirstColourCursor - 1,
              "one badge for every monochrome cursor after the arrow");

// Colour pictures: k black, w white, b blue, r red, g green, o orange, m magenta, blank clear.
// Cursor 8, placing a swivel joint (blue ring); picture rows 5 to 21:
//   |           kkkkk
//   |         kkkbbbkkk
//   |        kkbbbbbbbkk
//   |       kbbbbbbbbbbbk
//   |      kkbbbwwwwwbbbkk
//   |      kbbbwwwwwwwbbbk
//   |     kkbbwwwwwwwwwbbkk
//   |     kbbbwwwkkkwwwbbbk
//   |     kbbbwwwkkkwwwbbbk
//   |     kbbbwwwkkkwwwbbbk
//   |     kkbbwwwwwwwwwbbkk
//   |      kbbbwwwwwwwbbbk
//   |      kkbbbwwwwwbbbkk
//   |       kbbbbbbbbbbbk
//   |        kkbbbbbbbkk
//   |         kkkbbbkkk
//   |           kkkkk
const unsigned char kSwivelJointGif[] = {
    0x47,0x49,0x46,0x38,0x39,0x61,0x20,0x00,0x20,0x00,0x91,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0x40,0xe0,0xff,0xff,0xff,0x21,0xf9,0x04,0x01,0x00,0x00,0x00,
    0x00,0x2c,0x00,0x00,0x00,0x00,0x20,0x00,0x20,0x00,0x00,0x02,0x5d,0x84,0x8f,0xa9,
    0xcb,0xed,0x0f,0xa3,0x9c,0xb4,0xda,0x80,0xb1,0x5d,0x59,0xf8,0xbc,0x1d,0x98,0x47,
    0x7e,0x41,0x18,0x94,0xea,0x77,0xa5,0xde,0x00,0xc3,0xa4,0x46,0xb9,0x42,0x8c,0xcf,
    0xb5,0x8b,0xf7,0xe6,0x64,0x8b,0x65,0x62,0x3a,0x49,0x10,0x36,0x94,0xb1,0x8c,0x24,
    0x21,0x86,0xb8,0x8c,0x8c,0x6e,0x3d,0x28,0x8d,0xf9,0xaa,0x16,0x81,0x47,0xa8,0xe0,
    0x0a,0x5c,0xa9,0x4e,0x9b,0xe9,0x98,0x8c,0x32,0x83,0x42,0x88,0x0c,0x98,0x0d,0x8f,
    0xcb,0xe7,0xf4,0xba,0xfd,0x8e,0xcf,0xeb,0x25,0x05,0x00,0x3b
};

// Cursor 9, placing a fixed swivel joint (red ring on ground); picture rows 5 to 28:
//   |           kkkkk
//   |         kkkrrrkkk
//   |        kkrrrrrrrkk
//   |       krrrrrrrrrrrk
//   |      kkrrrwwwwwrrrkk
//   |      krrrwwwwwwwrrrk
//   |     kkrrwwwwwwwwwrrkk
//   |     krrrwwwkkkwwwrrrk
//   |     krrrwwwkkkwwwrrrk
//   |     krrrwwwkkkwwwrrrk
//   |     kkrrwwwwwwwwwrrkk
//   |      krrrwwwwwwwrrrk
//   |      kkrrrwwwwwrrrkk
//   |       krrrrrrrrrrrk
//   |        kkrrrrrrrkk
//   |       kkkkkrrrkkkkk
//   |      kkk  kkkkk  kkk
//   |      kk           kk
//   |     kk             kk
//   |  kkkkkkkkkkkkkkkkkkkkkkk
//   |   k   k   k   k   k   k
//   |  k   k   k   k   k   k
//   |     k   k   k   k   k
//   |    k   k   k   k   k   k
const unsigned char kFixedSwivelJointGif[] = {
    0x47,0x49,0x46,0x38,0x39,0x61,0x20,0x00,0x20,0x00,0x91,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0xe0,0x00,0x00,0xff,0xff,0xff,0x21,0xf9,0x04,0x01,0x00,0x00,0x00,
    0x00,0x2c,0x00,0x00,0x00,0x00,0x20,0x00,0x20,0x00,0x00,0x02,0x78,0x84,0x8f,0xa9,
    0xcb,0xed,0x0f,0xa3,0x9c,0xb4,0xda,0x80,0xb1,0x5d,0x59,0xf8,0xbc,0x1d,0x98,0x47,
    0x7e,0x41,0x18,0x94,0xea,0x77,0xa5,0xde,0x00,0xc3,0xa4,0x46,0xb9,0x42,0x8c,0xcf,
    0xb5,0x8b,0xf7,0xe6,0x64,0x8b,0x65,0x62,0x3a,0x49,0x10,0x36,0x94,0xb1,0x8c,0x24,
    0x21,0x86,0xb8,0x8c,0x8c,0x6e,0x3d,0x28,0x8d,0xf9,0xaa,0x16,0x81,0x47,0xa8,0xe0,
    0x0a,0x5c,0xa9,0x4e,0x9b,0xe9,0x98,0xdc,0xea,0x98,0x40,0x15,0x76,0x86,0xc6,0xe6,
    0x3e,0xc0,0x10,0x3a,0xc3,0xae,0x78,0xeb,0xf7,0x7c,0x34,0x47,0x04,0x68,0x80,0x36,
    0xe8,0x40,0x28,0x18,0x08,0x60,0x58,0x87,0xa8,0xe8,0x57,0xc8,0x08,0x79,0x18,0x32,
    0x49,0x59,0x49,0x51,0x00,0x00,0x3b
};

// Cursor 10, placing a sliding joint (green block on a guide); picture rows 8 to 18:
//   |    kkkkkkkkkkkkkkkkkkk
//   |    kgggggggggggggggggk
//   |    kgggggggggggggggggk
//   |    kgggggggggggggggggk
//   |kkkkkgggggggkkkgggggggkkkkkkk
//   |wwwwkgggggggkkkgggggggkwwwwww
//   |kkkkkgggggggkkkgggggggkkkkkkk
//   |    kgggggggggggggggggk
//   |    kgggggggggggggggggk
//   |    kgggggggggggggggggk
//   |    kkkkkkkkkkkkkkkkkkk
const unsigned char kSlidingJointGif[] = {
    0x47,0x49,0x46,0x38,0x39,0x61,0x20,0x00,0x20,0x00,0x91,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0x00,0xb0,0x00,0xff,0xff,0xff,0x21,0xf9,0x04,0x01,0x00,0x00,0x00,
    0x00,0x2c,0x00,0x00,0x00,0x00,0x20,0x00,0x20,0x00,0x00,0x02,0x4d,0x84,0x8f,0xa9,
    0xcb,0xed,0x0f,0xa3,0x9c,0xb4,0xda,0x8b,0xb3,0x5e,0xa1,0xfb,0x0f,0x7e,0x51,0x20,
    0x94,0xe6,0x89,0x96,0xc1,0x98,0xb6,0xe7,0x0a,0x91,0xae,0x0b,0x73,0x5f,0xeb,0xe1,
    0xe1,0x31,0xf4,0x83,0x8c,0xca,0xa5,0x02,0x3e,0xdf,0x01,0xa4,0x03,0xbe,0x76,0x0a,
    0xe5,0xec,0xc5,0x7a,0x0e,0xa3,0x52,0x68,0x2c,0x84,0x05,0x6d,0xb6,0xdc,0xae,0xf7,
    0x0b,0x0e,0x8b,0xc7,0xe4,0xb2,0xf9,0x0c,0x29,0x00,0x00,0x3b
};

// Cursor 11, placing any other element (orange cross-hair); picture rows 1 to 25:
//   |            kkk
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |           kkkkk
//   | kkkkkkkkkkkkkkkkkkkkkkkkk
//   | koooooooookokokoooooooook
//   | kkkkkkkkkkkkkkkkkkkkkkkkk
//   |           kkkkk
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kok
//   |            kkk
const unsigned char kElementGif[] = {
    0x47,0x49,0x46,0x38,0x39,0x61,0x20,0x00,0x20,0x00,0x91,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0xff,0x90,0x00,0xff,0xff,0xff,0x21,0xf9,0x04,0x01,0x00,0x00,0x00,
    0x00,0x2c,0x00,0x00,0x00,0x00,0x20,0x00,0x20,0x00,0x00,0x02,0x4e,0x84,0x8f,0xa9,
    0xcb,0x1c,0xdf,0x62,0x0c,0x22,0xc8,0xab,0xa8,0xc5,0x1c,0xe8,0xce,0x7d,0xe0,0x25,
    0x8e,0x53,0x65,0x4a,0x65,0xba,0xac,0x6c,0xe2,0xbe,0xc6,0x43,0x8f,0xf4,0x8d,0xe7,
    0x7a,0x2b,0xf4,0xbe,0xaf,0xa9,0xfc,0x86,0x1b,0x98,0xee,0x88,0xb4,0xdd,0x64,0x19,
    0x14,0x13,0xe6,0x7c,0x1e,0x62,0x4c,0xaa,0xcc,0xfa,0xc2,0xb2,0xb4,0x29,0xae,0xc9,
    0xab,0x2c,0x4a,0xc7,0xe4,0xb2,0xf9,0x8c,0x8e,0x14,0x00,0x00,0x3b
};

// Cursor 12, the first point of a bar (magenta bar from the hot spot); picture rows 4 to 29:
//   |             k
//   |             k
//   |             k
//   |             k
//   |             k
//   |             k
//   |            kkk
//   |           kwwwk
//   |          kwwwwwk
//   |    kkkkkkkwwkwwkkkkkkk
//   |          kwwwwwkk
//   |           kwwwkmmk
//   |            kkkmmmmk
//   |             kkmmmmmk
//   |             k kmmmmmk
//   |             k  kmmmmmk
//   |             k   kmmmmmk
//   |             k    kmmmmmk
//   |             k     kmmmmmk
//   |                    kmmmmmk
//   |                     kmmmmmk
//   |                      kmmmmmk
//   |                       kmmmmmk
//   |                        kmmmmk
//   |                         kmmmk
//   |                          kkk
const unsigned char kBarGif[] = {
    0x47,0x49,0x46,0x38,0x39,0x61,0x20,0x00,0x20,0x00,0x91,0x00,0x00,0x00,0x00,0x00,
    0x00,0x00,0x00,0xff,0xff,0xff,0xd0,0x00,0xd0,0x21,0xf9,0x04,0x01,0x00,0x00,0x00,
    0x00,0x2c,0x00,0x00,0x00,0x00,0x20,0x00,0x20,0x00,0x00,0x02,0x5c,0x84,0x8f,0xa9,
    0xcb,0xed,0x0f,0xa3,0x9c,0x34,0x85,0x2a,0x2f,0x86,0x7a,0xbb,0xee,0x31,0x60,0xa8,
    0x8c,0xe4,0x11,0xa4,0xa7,0x25,0xb4,0xa6,0x17,0xb4,0xf2,0xcb,0xa5,0x76,0x2c,0xe0,
    0xb7,0xbd,0xe1,0x33,0x5d,0xf1,0x05,0x06,0x03,0x20,0xc5,0x46,0x24,0x1a,0x27,0xa9,
    0xa4,0x72,0x75,0x19,0x3a,0x97,0x1c,0x83,0x34,0x49,0xfd,0xa0,0x9c,0xc5,0x10,0xe8,
    0xfa,0xec,0x59,0xb8,0xd9,0x08,0xb8,0xbb,0x02,0x9c,0xcb,0x1c,0x72,0x5a,0xed,0x4e,
    0x83,0xd9,0xed,0xf0,0x9b,0xf7,0xce,0x47,0x0a,0x00,0x3b
};

// Colour cursors 8 to 12, in cursor order.
const unsigned char* const kColourGifs[] = {
    kSwivelJointGif, kFixedSwivelJointGif, kSlidingJointGif, kElementGif, kBarGif,
};
static_assert(sizeof(kColourGifs) / sizeof(kColourGifs[0]) == kDAFoxCursorCount - kFirstColourCursor,
              "one GIF picture for every colour cursor");

// A square monochrome cursor in X bitmap order (rows padded to whole bytes, least significant bit
// first), which is what the FXCursor constructor expects; FOX copies the bits.
class MonoBitmap {
public:
    explicit MonoBitmap(int size)
        : size_(size), rowBytes_((size + 7) / 8),
          source_(static_cast<size_t>(rowBytes_ * size), 0), mask_(source_.size(), 0) {}

    // Paints `count` rows with their top-left corner at (left, top); pixels off the box are dropped.
    void paint(const char* const* rows, int count, int left, int top) {
        for (int r = 0; r < count; ++r) {
            const char* row = rows[r];
            for (int c = 0; row != nullptr && row[c] != '\0'; ++c) {
                if (row[c] == 'X' || row[c] == 'o') setPixel(left + c, top + r, row[c] == 'X');
            }
        }
    }

    FX::FXCursor* makeCursor(FX::FXApp* app) const {
        return new FX::FXCursor(app, source_.data(), mask_.data(), size_, size_, 0, 0);
    }

private:
    void setPixel(int x, int y, bool black) {
        if (x < 0 || y < 0 || x >= size_ || y >= size_) return;
        const size_t at = static_cast<size_t>(y * rowBytes_ + x / 8);
        const FX::FXuchar bit = static_cast<FX::FXuchar>(1u << (x % 8));
        mask_[at] |= bit;
        if (black) source_[at] |= bit;
        else source_[at] &= static_cast<FX::FXuchar>(~bit);
    }

    int size_;
    int rowBytes_;
    std::vector<FX::FXuchar> source_;   // 1: black, 0: white where the mask is set
    std::vector<FX::FXuchar> mask_;     // 1: the pixel is drawn
};

}  // namespace

FX::FXCursor* makeDAFoxCursor(FX::FXApp* app, int index) {
    // The symbol manager asks for 13 when its shape list is exhausted; show the arrow then.
    if (index < 0 || index >= kDAFoxCursorCount) index = 0;

    if (index == 0) {
        MonoBitmap bits(kSmallCursorSize);
        bits.paint(kArrow, kSmallCursorSize, 0, 0);
        return bits.makeCursor(app);
    }
    if (index < kFirstColourCursor) {
        MonoBitmap bits(kLargeCursorSize);
        bits.paint(kArrow, kSmallCursorSize, 0, 0);
        bits.paint(kBadges[index - 1], kBadgeRows, kBadgeOffset, kBadgeOffset);
        return bits.makeCursor(app);
    }
    return new FX::FXGIFCursor(app, kColourGifs[index - kFirstColourCursor], kColourHotSpot,
                               kColourHotSpot);
}
