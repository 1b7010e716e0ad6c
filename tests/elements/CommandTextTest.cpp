// tests/elements/CommandTextTest.cpp
#include "elements/CommandText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>

// The command text must read back in any locale, and must match "%f" of the C locale digit for
// digit, so that scripts written before and after stay comparable. Only a value that rounds to
// zero is written without its minus sign, as the zero it reads back as.
TEST(CommandText, MatchesPrintfOfTheCLocale) {
    for (double v : {0.0, -0.0, 1.0, -2.5, 1e-7, 5e-7, -4e-7, 0.1234565, 123456789.125, 1e300,
                     -3.0e-300}) {
        char expected[512];
        std::snprintf(expected, sizeof expected, "%f", std::abs(v) < 5e-7 ? std::abs(v) : v);
        EXPECT_EQ(lf(v), expected) << v;
        std::snprintf(expected, sizeof expected, "%+f", std::abs(v) < 5e-7 ? std::abs(v) : v);
        EXPECT_EQ(lfSigned(v), expected) << v;
    }
}

TEST(CommandText, IgnoresTheProcessLocale) {
    const char* german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(lf(1.5), "1.500000");
    std::setlocale(LC_NUMERIC, "C");
    if (german == nullptr) GTEST_SKIP() << "no German locale on this machine";
}
