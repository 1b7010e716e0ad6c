// drawing/ImageFile.cpp
#include "drawing/ImageFile.h"

#include "drawing/PPMWriter.h"
#include "files/FileReplacement.h"

#include <FXPNGImage.h>

#include <cstddef>
#include <cstdio>
#include <vector>

using namespace FX;

namespace {

// The encoders write into memory: the toolkit's file stream does not see a write that fails
// on the way (a full disk). The bytes go to the file through a FileReplacement, which does.
bool encodeAndWrite(const char* fileName, ImageFileFormat format, const FXColor* pixels, int width,
                    int height) {
    FileReplacement out(fileName);
    if (!out.file()) return false;
    FXMemoryStream memory;
    if (!memory.open(FXStreamSave, nullptr)) return false;
    // Room for the whole picture at once: the stream grows by the few bytes each write lacks, and
    // every growth may copy it whole. Four bytes a pixel hold a 32-bit BMP and the worst case of
    // PNG (incompressible rows) and GIF (12-bit codes); the rest covers headers and blocks.
    memory.setSpace(FXuval(width) * FXuval(height) * 4 + FXuval(height) * 8 + 65536);
    bool encoded = false;
    if (format == ImageFileFormat::bmp) encoded = fxsaveBMP(memory, pixels, width, height);
    if (format == ImageFileFormat::gif) encoded = fxsaveGIF(memory, pixels, width, height, true);
    if (format == ImageFileFormat::png) encoded = fxsavePNG(memory, pixels, width, height);
    encoded = encoded && memory.status() == FXStreamOK;
    const FXlong length = memory.position();
    FXuchar* bytes = nullptr;
    FXuval size = 0;
    memory.takeBuffer(bytes, size);
    memory.close();
    const bool written = encoded && length >= 0 && FXuval(length) <= size &&
                         std::fwrite(bytes, 1, std::size_t(length), out.file()) == std::size_t(length) &&
                         out.commit();
    FXFREE(&bytes);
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
    return encodeAndWrite(fileName, format, pixels, width, height);
}
