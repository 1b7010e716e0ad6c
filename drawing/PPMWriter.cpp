// drawing/PPMWriter.cpp
#include "drawing/PPMWriter.h"

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>

bool writePPM(const char* fileName, int width, int height, const unsigned char* rgb) {
    if (!fileName || !*fileName || width <= 0 || height <= 0 || !rgb) return false;
    FILE* file = std::fopen(fileName, "wb");
    if (!file) return false;
    struct stat info {};
    const bool regular = ::fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode);
    const std::size_t bytes = static_cast<std::size_t>(width) * height * 3;
    bool ok = std::fprintf(file, "P6\n%d %d\n255\n", width, height) > 0;
    ok = ok && std::fwrite(rgb, 1, bytes, file) == bytes;
    ok = std::fclose(file) == 0 && ok;
    // A half-written picture would pass for a real one with any reader that checks only the
    // header; a device such as a full disk's stand-in is never removed.
    if (!ok && regular) std::remove(fileName);
    return ok;
}
