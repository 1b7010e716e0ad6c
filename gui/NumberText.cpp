// gui/NumberText.cpp
#include "gui/NumberText.h"

#include "gui/VarnTranslator.h"

#include <charconv>
#include <cstdlib>
#include <locale>
#include <sstream>
#include <system_error>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Copies the digits at `at` into `out`; how many there were.
int copyDigits(const char*& at, std::string& out) {
    int n = 0;
    for (; isDigit(*at); ++at, ++n) out += *at;
    return n;
}

}  // namespace

bool parseNumber(const char* text, int language, double& value) {
    if (!text) return false;
    const char* at = text;
    while (*at == ' ' || *at == '\t') ++at;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    // The number without its sign is rebuilt in the form from_chars reads: digits, point, exponent.
    std::string plain;
    int digits = copyDigits(at, plain);
    if (*at == '.' || (*at == ',' && language == VarnTranslator::German)) {
        ++at;
        plain += '.';
        digits += copyDigits(at, plain);
    }
    if (digits == 0) return false;
    if (*at == 'e' || *at == 'E') {
        ++at;
        plain += 'e';
        if (*at == '+' || *at == '-') plain += *at++;
        if (copyDigits(at, plain) == 0) return false;
    }
    while (*at == ' ' || *at == '\t') ++at;
    if (*at != '\0') return false;
    // from_chars reads the point whatever the process's locale is.
    double read = 0.0;
    const std::errc error =
        std::from_chars(plain.data(), plain.data() + plain.size(), read).ec;
    // Out of range leaves `read` alone: strtod tells an overflow (infinity) from an underflow (0).
    if (error == std::errc::result_out_of_range) read = std::strtod(plain.c_str(), nullptr);
    if (negative) read = -read;
    value = read;
    return true;
}

std::string formatNumber(double value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(6);
    out << value;
    return out.str();
}
