// tests/planar/normAngleTest.cpp
#include "planar/normAngle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Folding adds or removes whole turns; a few ulps of 2 pi is all it may lose.
constexpr double kFoldTol = 1e-12;

struct NormAngleCase { const char* name; double angle; double expect; };
void PrintTo(const NormAngleCase& c, std::ostream* out) { *out << c.name; }
const NormAngleCase kNormAngleCases[] = {
    {"zero",                   0.0,            0.0},
    {"inside_kept",            0.5,            0.5},
    {"minus_half_pi_kept",     -kPi / 2,       -kPi / 2},
    {"pi_stays_pi",            kPi,            kPi},
    {"minus_pi_becomes_pi",    -kPi,           kPi},
    {"full_turn_is_zero",      kTwoPi,         0.0},
    {"minus_full_turn",        -kTwoPi,        0.0},
    {"three_halves_turn",      3.5 * kPi,      -0.5 * kPi},
    {"minus_three_halves",     -3.5 * kPi,     0.5 * kPi},
    {"many_turns",             0.25 + 40 * kTwoPi, 0.25},
    // The open end of (-pi, pi] belongs to pi, also when reached from above.
    {"three_pi_becomes_pi",    3 * kPi,        kPi},
    {"minus_three_pi",         -3 * kPi,       kPi},
};

class NormAngleTest : public ::testing::TestWithParam<NormAngleCase> {};

TEST_P(NormAngleTest, FoldsIntoHalfOpenRange)
{
    const double folded = normAngle(GetParam().angle);
    EXPECT_NEAR(folded, GetParam().expect, kFoldTol);
    EXPECT_GT(folded, -kPi);
    EXPECT_LE(folded, kPi);
}

INSTANTIATE_TEST_SUITE_P(Table, NormAngleTest, ::testing::ValuesIn(kNormAngleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NormAngle, NotANumberStaysNotANumber)
{
    EXPECT_TRUE(std::isnan(normAngle(std::nan(""))));
}

// Regression: an odd multiple of pi above pi used to fold to -pi, outside (-pi, pi], so two
// parallel directions could be reported as 2 pi apart after one more subtraction.
TEST(NormAngle, OddMultipleOfPiAbovePiFoldsToPiNotMinusPi)
{
    EXPECT_EQ(normAngle(3 * kPi), kPi);
}

}  // namespace
