// gui/NumberText.h
//
// How the window reads and writes a real number that the user types or sees. The German edition
// takes the decimal comma as well as the point; both editions show the point, as the files do.
// Every field that takes a typed real reads it here, so the editions cannot drift apart.
#pragma once

#include <string>

// Reads the whole text as one decimal number: blanks around it, an optional sign, digits with at
// most one decimal separator (digits on at least one side of it) and an optional exponent
// ("e-3"). The separator is "." in every edition and also "," in the German one (language 1).
// False for anything else (an empty text, "abc", "0x10", "nan", "1.000,5"); `value` is then
// untouched. A number beyond the range of a double reads as an infinity, for the caller to refuse.
bool parseNumber(const char* text, int language, double& value);

// The text a field shows for `value`: six significant digits, in an exponent form only for very
// large or small values, so no more than kNumberTextMaxChars characters ("-1.23457e-100").
std::string formatNumber(double value);
inline constexpr int kNumberTextMaxChars = 13;
