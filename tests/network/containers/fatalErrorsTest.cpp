// tests/network/containers/fatalErrorsTest.cpp
#include "network/containers/fatalErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

class fatalErrorsDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// Status -1 reaches the parent as 255 on Linux.
TEST_F(fatalErrorsDeathTest, RangeErrorPrintsItsLineAndExitsMinusOne)
{
    // The pattern is matched against the child's stderr, and its anchors allow nothing before or
    // after the one line.
    EXPECT_EXIT(rangeError(), ::testing::ExitedWithCode(255), "^range error\n$");
}

TEST_F(fatalErrorsDeathTest, MemoryErrorPrintsItsLineAndExitsMinusOne)
{
    EXPECT_EXIT(memoryError(), ::testing::ExitedWithCode(255), "^memory error\n$");
}

TEST_F(fatalErrorsDeathTest, CheckAllocOfNullIsAMemoryError)
{
    int* missing = nullptr;
    // A null pointer must take the same way out as memoryError(), so a caller never gets null
    // back.
    EXPECT_EXIT(checkAlloc(missing), ::testing::ExitedWithCode(255), "memory error");
}

TEST_F(fatalErrorsDeathTest, FatalExitEndsWithTheGivenStatus)
{
    // The empty pattern accepts whatever is on stderr, so only the status counts. Two different
    // values show that the argument is passed on.
    EXPECT_EXIT(fatalExit(-1), ::testing::ExitedWithCode(255), "");
    EXPECT_EXIT(fatalExit(3), ::testing::ExitedWithCode(3), "");
}

TEST(fatalErrors, CheckAllocPassesAPointerThrough)
{
    int value = 0;
    EXPECT_EQ(checkAlloc(&value), &value);
}

struct NanCase {
    const char* name;
    double x;
    bool isNan;
};
void PrintTo(const NanCase& c, std::ostream* out) { *out << c.name; }
// An infinity has the same exponent bits as a NaN and differs only in its zero fraction, so a test
// of the exponent alone would fail here. The denormal has a nonzero fraction, which rules out a
// test of the fraction alone.
const NanCase kNanCases[] = {
    {"quiet_nan", std::numeric_limits<double>::quiet_NaN(), true},
    {"negative_nan", -std::numeric_limits<double>::quiet_NaN(), true},
    {"zero_over_zero", std::nan(""), true},
    {"plus_infinity", std::numeric_limits<double>::infinity(), false},
    {"minus_infinity", -std::numeric_limits<double>::infinity(), false},
    {"zero", 0.0, false},
    {"minus_zero", -0.0, false},
    {"largest", std::numeric_limits<double>::max(), false},
    {"denormal", std::numeric_limits<double>::denorm_min(), false},
};
class CheckIsNanTest : public ::testing::TestWithParam<NanCase> {};
TEST_P(CheckIsNanTest, IsNonZeroExactlyForNan)
{
    // Only zero or nonzero matters, so the result is compared with 0 before it is matched with the
    // bool.
    EXPECT_EQ(checkIsNan(GetParam().x) != 0, GetParam().isNan);
}
INSTANTIATE_TEST_SUITE_P(Table, CheckIsNanTest, ::testing::ValuesIn(kNanCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
