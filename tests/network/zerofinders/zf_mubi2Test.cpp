// tests/network/zerofinders/zf_mubi2Test.cpp
#include "network/zerofinders/zf_mubi2.h"

#include "network/cnContext.h"
#include "tests/network/zerofinders/zfTestFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A corner is a zero when every |f_i| <= 1e-7; with slopes of at least 0.25 at the roots below,
// that puts the corner within 4e-7 of the root.
constexpr double kRootTolerance = 1e-6;

struct RootCase {
    const char* name;
    zfTestFunction::Body body;
    double root[2];
};
void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

const RootCase kRootCases[] = {
    {"separable_linear",
     [](const std::vector<double>& x, std::vector<double>& f) {
         f[0] = x[0] - 0.3;
         f[1] = x[1] + 0.2;
         return true;
     },
     {0.3, -0.2}},
    // x^3 = 0.027 and e^y = e^-0.6.
    {"separable_nonlinear",
     [](const std::vector<double>& x, std::vector<double>& f) {
         f[0] = x[0] * x[0] * x[0] - 0.027;
         f[1] = std::exp(x[1]) - std::exp(-0.6);
         return true;
     },
     {0.3, -0.6}},
    // x + y/2 = 0.4 and x/2 + y = -0.05 meet at (17/30, -1/3). Both results grow along the box
    // diagonal, so diagonal corners show the sign change (a result constant along the diagonal,
    // such as x - y, never would, and the search could only shrink boxes by size).
    {"coupled_linear",
     [](const std::vector<double>& x, std::vector<double>& f) {
         f[0] = x[0] + 0.5 * x[1] - 0.4;
         f[1] = 0.5 * x[0] + x[1] + 0.05;
         return true;
     },
     {17.0 / 30.0, -1.0 / 3.0}},
    // Undefined left of x = -0.5 (a mechanism that cannot close there); root (0.3, -0.2).
    {"partly_undefined",
     [](const std::vector<double>& x, std::vector<double>& f) {
         f[0] = x[0] - 0.3;
         f[1] = x[1] + 0.2;
         return x[0] > -0.5;
     },
     {0.3, -0.2}},
};

class Mubi2RootTest : public ::testing::TestWithParam<RootCase> {};

}  // namespace

TEST_P(Mubi2RootTest, FindsTheKnownRootWithinItsBudget)
{
    zfTestFunction function(2, GetParam().body);
    zf_mubi2 finder(nullptr, &function);
    ASSERT_EQ(finder.getBudget(), 2000u);
    ASSERT_EQ(finder.evaluate(), 1);
    EXPECT_LE(finder.stepsTaken(), 2000);
    EXPECT_EQ(function.evaluations, finder.stepsTaken() + 1);   // the zero is evaluated once more
    EXPECT_NEAR(function.guessValue(0), GetParam().root[0], kRootTolerance);
    EXPECT_NEAR(function.guessValue(1), GetParam().root[1], kRootTolerance);
}

INSTANTIATE_TEST_SUITE_P(Table, Mubi2RootTest, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(zf_mubi2, ZeroAtTheUpperCornerIsFoundWithoutASplit)
{
    cnContext context;
    context.DBG_P_ZF_STEPS_NEEDED = 1;
    zfTestFunction function(2, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = x[0] - 1.0;
        f[1] = x[0] * x[1] - 1.0;
        return true;
    });
    zf_mubi2 finder(&context, &function);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(finder.evaluate(), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "steps needed: 2 \n");
    EXPECT_EQ(function.guessValue(0), 1.0);
    EXPECT_EQ(function.guessValue(1), 1.0);
}

TEST(zf_mubi2, ThreeVariablesWithoutZeroStopAfterNineHundredEvaluations)
{
    zfTestFunction function(3, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = 1.0 + x[0] * x[0];
        f[1] = x[1];
        f[2] = x[2] - 2.0;
        return true;
    });
    zf_mubi2 finder(nullptr, &function);
    EXPECT_EQ(finder.evaluate(), 0);
    EXPECT_EQ(function.evaluations, 900);
}

TEST(zf_mubi2, BudgetFollowsTheDimension)
{
    const unsigned expected[] = {1, 100, 2000, 900, 1500, 3000, 3000};
    auto zero = [](const std::vector<double>&, std::vector<double>&) { return true; };
    for (int n = 0; n <= 6; ++n) {
        zfTestFunction function(n, zero);
        zf_mubi2 finder(nullptr, &function);
        EXPECT_EQ(finder.getBudget(), expected[n]) << "n = " << n;
    }
    zf_mubi2 none(nullptr, nullptr);
    EXPECT_EQ(none.getBudget(), 1u);
}

TEST(zf_mubi2, WithoutFunctionReportsNoPlan)
{
    zf_mubi2 finder(nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(finder.evaluate(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: zf_mubi2::evaluate() has no plan!\n");
}
