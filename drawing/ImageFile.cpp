// drawing/ImageFile.cpp
#include "drawing/ImageFile.h"

#include "drawing/PPMWriter.h"

#include <FXPNGImage.h>

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <vector>

using namespace FX;

namespace {

bool isRegularFile(const char* fileName) {
    struct stat info {};
    return ::stat(fileName, &info) == 0 && S_ISREG(info.st_mode);
}

bool encodeAndWrite(const char* fileName, ImageFileFormat format, const FXColor* pixels, int width,
                    int height) {
    FXFileStream out;
    if (!out.open(fileName, FXStreamSave)) return false;
    bool encoded = false;
    if (format == ImageFileFormat::bmp) encoded = fxsaveBMP(out, pixels, width, height);
    if (format == ImageFileFormat::gif) encoded = fxsaveGIF(out, pixels, width, height, true);
    if (format == ImageFileFormat::png) encoded = fxsavePNG(out, pixels, width, height);
    // The encoders do not see a full disk: the stream's state after the last flush does.
    out.flush();
    const bool written = encoded && out.status() == FXStreamOK;
    out.close();
    return written;
}

}  // namespace

FXColor foxColourOfCode(DA_color code) {
    switch (code) {
        case DA_white: return FXRGB(255, 255, 255);
        case DA_red: return FXRGB(255, 0, 0);
        case DA_green: return FXRGB(0, 255, 0);
        case DA_blue: return FXRGB(0, 0, 255);
        case DA_yellow: return FXRGB(255, 255, 0);
        case DA_cyan: return FXRGB(0, 255, 255);
        case DA_magenta: return FXRGB(255, 0, 255);
        default: return FXRGB(0, 0, 0);
    }
}

DA_color codeOfFoxColour(FXColor colour) {
    return DA_colorFromHighComponents((FXREDVAL(colour) & 0x80) != 0, (FXGREENVAL(colour) & 0x80) != 0,
                                      (FXBLUEVAL(colour) & 0x80) != 0);
}

FXuchar foxComponentByte(double value) {
    const double scaled = value * 255.0;
    if (!(scaled > 0)) return 0;
    if (scaled >= 255) return 255;
    return static_cast<FXuchar>(scaled);
}

bool writeImageFile(const char* fileName, ImageFileFormat format, const FXColor* pixels, int width,
                    int height) {
    if (!fileName || !*fileName || !pixels || width <= 0 || height <= 0) return false;
    if (format == ImageFileFormat::ppm) {
        std::vector<unsigned char> rgb(static_cast<std::size_t>(width) * height * 3);
        for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) {
            rgb[3 * i] = FXREDVAL(pixels[i]);
            rgb[3 * i + 1] = FXGREENVAL(pixels[i]);
            rgb[3 * i + 2] = FXBLUEVAL(pixels[i]);
        }
        return writePPM(fileName, width, height, rgb.data());
    }
    if (encodeAndWrite(fileName, format, pixels, width, height)) return true;
    // A cut-off picture would pass for a whole one; a device or a directory stays untouched.
    if (isRegularFile(fileName)) std::remove(fileName);
    return false;
}
