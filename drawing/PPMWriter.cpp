// drawing/PPMWriter.cpp
#include "drawing/PPMWriter.h"

#include "files/FileReplacement.h"

#include <cstddef>
#include <cstdio>

// Streams a text header and then the raw pixel bytes into a replacement file, committing only
// after both writes succeed.
bool writePPM(const char* fileName, int width, int height, const unsigned char* rgb) {
    if (!fileName || !*fileName || width <= 0 || height <= 0 || !rgb) return false;
    FileReplacement out(fileName);
    FILE* file = out.file();
    if (!file) return false;
    // Widening width first keeps the product out of int: 30000 * 30000 * 3 is 2700000000, too
    // large for 32 bits signed.
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    const bool ok = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0 &&
                    std::fwrite(rgb, 1, bytes, file) == bytes;
    return ok && out.commit();
}
