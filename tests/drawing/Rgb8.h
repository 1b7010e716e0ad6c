// tests/drawing/Rgb8.h
//
// Rgb8: one pixel's colour as an outside reader gives it (8 bits a component), with the colours
// the drawing tests expect, shared by the tests that read back what a back-end painted.
#pragma once

#include <ostream>

namespace kelo::test {

struct Rgb8 {
    int r = -1, g = -1, b = -1;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool isDark() const { return r + g + b < 3 * 128; }
};

inline std::ostream& operator<<(std::ostream& out, const Rgb8& c) {
    return out << "(" << c.r << "," << c.g << "," << c.b << ")";
}

inline const Rgb8 kWhite8{255, 255, 255};
inline const Rgb8 kRed8{255, 0, 0};
inline const Rgb8 kGreen8{0, 255, 0};
inline const Rgb8 kBlue8{0, 0, 255};
inline const Rgb8 kYellow8{255, 255, 0};
inline const Rgb8 kMagenta8{255, 0, 255};

}  // namespace kelo::test
