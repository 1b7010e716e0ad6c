// symbols/FixedText.h
//
// Numbers in the traces of drags and path analyses, formatted as "%+20.15lf" of the C locale
// whatever the process locale is, so protocols read the same on every machine.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

inline std::string signedFixed15(double value)
{
    char digits[400];
    if (!std::isfinite(value)) {
        std::snprintf(digits, sizeof digits, "%+20f", value);
        return digits;
    }
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 15);
    std::string text(digits, result.ptr);
    if (text[0] != '-') text.insert(text.begin(), '+');
    if (text.size() < 20) text.insert(text.begin(), 20 - text.size(), ' ');
    return text;
}
