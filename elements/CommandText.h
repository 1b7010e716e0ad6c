// elements/CommandText.h
//
// Numbers in command lines. The text save writes "%lf" numbers that the command reader must
// read back whatever locale the process runs in, so they are formatted here by std::to_chars
// (always a '.'), digit for digit what "%f" gives in the C locale.
#pragma once

#include <string>

// The largest magnitude of a number in a command line. A mechanism's coordinates are far
// smaller; numbers near 1e154 and beyond give squared distances that overflow, and the drawing
// fills with infinities the save cannot write back.
constexpr double kLargestCommandNumber = 1e15;
// The longest command line the reader runs, without its line feed; the text save writes none
// longer.
constexpr int kLongestCommandLine = 9999;

// "%f": fixed, six decimals ("1.000000", "-0.500000"); a value that rounds to zero unsigned.
std::string lf(double value);
// How many numbers lf has written so far in this process that no command line takes back: an
// infinity, a NaN, or one beyond kLargestCommandNumber. The text save counts them around each
// element's lines and leaves out lines that hold one.
long unreadableWritten();
// "%+f": the same with a sign always ("+1.000000").
std::string lfSigned(double value);

// Degrees per radian, as the command lines write angles.
constexpr double kDegPerRad = 57.29577951308232;
// Radians per degree, as the command lines read angles.
constexpr double kRadPerDeg = 0.017453292519943295;
