// drawing/DATextLabel.cpp
#include "drawing/DATextLabel.h"

#include <cstdio>
#include <string>

namespace {

const char* orEmpty(const char* text) { return text ? text : ""; }

// "%6.3lf" of any double. Sized by a first measuring call, so no value can overrun the text
// (a value of 1e100 needs 105 characters, -DBL_MAX 314; a fixed buffer of 100 overflowed).
std::string formatNumber(double value) {
    const int length = std::snprintf(nullptr, 0, "%6.3lf", value);
    if (length < 0) return std::string();
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(text.data(), text.size(), "%6.3lf", value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

}  // namespace

void DATextLabel::print(const char* text, double, double, int, int, int*, int*) {
    std::printf("printing label %s\n", orEmpty(text));
}

void DATextLabel::printNumber(double value, double x, double y, int colour, int flag) {
    const std::string text = formatNumber(value);
    print(text.c_str(), x, y, colour, flag, nullptr, nullptr);
}

void DATextLabel::getSizeWith(const char* text, int&, int&) {
    std::printf("DATextLabel::getSizeWith(%s)\n", orEmpty(text));
}

void DATextLabel::reset() {}

DATextLabel* DATextLabel::getNext() { return next_; }

void DATextLabel::setNext(DATextLabel* next) { next_ = next; }
