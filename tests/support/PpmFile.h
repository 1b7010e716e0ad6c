// tests/support/PpmFile.h
//
// readPpm: a binary PPM ("P6", maxval 255) as the format defines it, for tests that read back a
// picture the program or an outside tool wrote: the header's three numbers separated by white
// space or comment lines (ghostscript writes one), then the rows top to bottom, three bytes a
// pixel. An unreadable or short file gives a picture of width 0.
#pragma once

#include "support/Scratch.h"

#include <cctype>
#include <cstddef>
#include <string>

namespace kelo::test {

struct PpmPicture {
    int width = 0, height = 0;
    std::string rgb;
    // The three components of the pixel in column x, row y.
    const unsigned char* pixel(int x, int y) const {
        return reinterpret_cast<const unsigned char*>(rgb.data()) + (static_cast<std::size_t>(y) * width + x) * 3;
    }
};

inline PpmPicture readPpm(const std::string& path) {
    const std::string bytes = readFile(path);
    if (bytes.compare(0, 2, "P6") != 0) return {};
    std::size_t at = 2;
    int numbers[3] = {};
    for (int& n : numbers) {
        while (at < bytes.size() && (std::isspace(static_cast<unsigned char>(bytes[at])) || bytes[at] == '#')) {
            if (bytes[at] == '#') at = bytes.find('\n', at);
            if (at == std::string::npos) return {};
            ++at;
        }
        while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at]))) n = 10 * n + (bytes[at++] - '0');
    }
    if (numbers[2] != 255) return {};
    PpmPicture p;
    p.width = numbers[0];
    p.height = numbers[1];
    p.rgb = bytes.substr(at + 1);
    if (p.rgb.size() < static_cast<std::size_t>(p.width) * p.height * 3) return {};
    return p;
}

}  // namespace kelo::test
