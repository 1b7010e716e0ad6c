// elements/CommandText.cpp
#include "elements/CommandText.h"

#include <charconv>
#include <cmath>

namespace {
long unreadableCount = 0;
}

long unreadableWritten() { return unreadableCount; }

std::string lf(double value)
{
    // Six decimals of a value beyond 1e15 are its exact digits, so its text is read back as
    // beyond the limit too (and one within it as within).
    if (!(std::fabs(value) <= kLargestCommandNumber)) ++unreadableCount;
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[400];   // 1e308 in fixed notation: 309 digits, a point and six decimals
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    std::string written(text, result.ptr);
    // A value that rounds to zero is written unsigned: a reader rebuilding the element from it
    // may well come out at +0, and the second save must give the same text as the first.
    if (written[0] == '-' && written.find_first_not_of("0.", 1) == std::string::npos)
        written.erase(0, 1);
    return written;
}

std::string lfSigned(double value)
{
    std::string text = lf(value);
    if (text[0] != '-') text.insert(text.begin(), '+');
    return text;
}
