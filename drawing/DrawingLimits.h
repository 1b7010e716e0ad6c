// drawing/DrawingLimits.h
//
// The fixed numbers of the drawing interface core. Every value here is fixed, not a tuning
// knob: changing one changes what the back-ends and the saved
// scripts see.
#pragma once

namespace kelo::drawing {

// Pixel coordinates are clamped to +-this before they reach a device, so that far-away world
// points still give drawable integers (X11 coordinates are 16-bit). Fixed, not a tuning knob.
constexpr int kPixelClamp = 30000;

// A direction component below this (world units) counts as zero when a line is clipped to the
// world window: the line is then treated as exactly vertical or horizontal. Far below any
// world extent, so only true zeros and denormal-sized noise take that branch.
constexpr double kClipDirectionZero = 1e-20;

// plotFunctionDashed marks a function value as a zero (red point) below this (world units).
constexpr double kPlotZeroValue = 1e-7;

// Sizes above this (world units) are reported with the "AGBF" / "AGBF2" traces: a bar wider
// than that is a unit mix-up, not a drawing.
constexpr double kSuspiciousSizeWorld = 10000;

// "No pointer event yet" marker of the last pointer position.
constexpr double kNoPointerPosition = 1.234e126;

constexpr double kRadPerDeg = 0.017453292519943295;   // pi / 180, the value the drawing layer uses

}  // namespace kelo::drawing
