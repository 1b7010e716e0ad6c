// elements/CommandText.cpp
#include "elements/CommandText.h"

#include <charconv>
#include <cmath>

std::string lf(double value)
{
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char text[400];   // 1e308 in fixed notation: 309 digits, a point and six decimals
    auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

std::string lfSigned(double value)
{
    std::string text = lf(value);
    if (text[0] != '-') text.insert(text.begin(), '+');
    return text;
}
