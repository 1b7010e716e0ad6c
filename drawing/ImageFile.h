// drawing/ImageFile.h
//
// FOX pixels shared by the screen canvas and the off-screen raster: the colours of the drawing
// codes, and writing a picture (rows from top to bottom) to a file. FOX's encoders need no
// display, only the pixels.
#pragma once

#include "drawing/DrawAssistant.h"

#include <fx.h>

enum class ImageFileFormat { bmp, gif, png, ppm };

// Encodes the pixels in the format and writes them to fileName as one FileReplacement. True
// only when every byte reached the file; a failed write leaves the file as it was.
bool writeImageFile(const char* fileName, ImageFileFormat format, const FX::FXColor* pixels,
                    int width, int height);

// The FOX colour of a drawing colour code; codes outside 1..8 (and 0) give black.
FX::FXColor foxColourOfCode(DA_color code);
// The code of a FOX colour: a component counts as high from 128 up.
DA_color codeOfFoxColour(FX::FXColor colour);
// A colour component 0..1 as a byte, truncated; below 0 (and NaN) 0, from 1 up 255.
FX::FXuchar foxComponentByte(double value);
