// drawing/PixelBox.h
//
// PixelBox: the pixels a primitive can touch, so that a device drops a primitive that misses its
// drawable before any pixel work or any call to the toolkit. Built from the primitive's own pixel
// coordinates (clamped, see kPixelClamp) and widened by what the line width adds.
//
// Before editing: a box must never be smaller than what the device paints, or a primitive that
// meets the view by a few pixels would vanish; widen rather than trim.
#pragma once

#include <algorithm>

struct PixelBox {
    int left, top, right, bottom;

    // The box of two corners in any order.
    static PixelBox spanning(int x1, int y1, int x2, int y2) {
        return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    }
    // Grown by margin pixels on every side.
    PixelBox widened(int margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }
    void include(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // Whether the box shares a pixel with columns 0..width-1 and rows 0..height-1.
    bool meets(int width, int height) const { return right >= 0 && bottom >= 0 && left < width && top < height; }
};

// What a stroke of the line width reaches beyond its centre line, a pixel more for rounding.
inline int strokeMargin(int lineWidthPixels) { return std::max(lineWidthPixels, 1) / 2 + 1; }
