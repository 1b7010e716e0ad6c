// tests/network/zerofinders/zf_broydTest.cpp
#include "network/zerofinders/zf_broyd.h"

#include "network/zerofinders/zeroFinderTolerances.h"
#include "tests/network/zerofinders/zfTestFunction.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

using kelo::test::splitLines;

namespace {

// Roots found by the finder satisfy sum |f| < 1e-7; for the well-conditioned systems below that
// puts x within about 1e-7 of the closed-form root.
constexpr double kRootTolerance = 1e-6;

// ---- LU ----

struct LuCase {
    const char* name;
    double a[3][3];
    double solution[3];   // chosen first; b = a * solution, worked out by hand below
    double b[3];
};
void PrintTo(const LuCase& c, std::ostream* out) { *out << c.name; }

const LuCase kLuCases[] = {
    // Zero on the first pivot: needs a row exchange. b = (0+4+3, 1+2+3, 2+2+0).
    {"needs_pivoting", {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, {1, 2, 3}, {7, 6, 4}},
    // Symmetric, diagonally dominant. b = (4+2+2, -2-4-4, 1+2+8).
    {"symmetric", {{4, -2, 1}, {-2, 4, -2}, {1, -2, 4}}, {1, -1, 2}, {8, -10, 11}},
    // Rows of very different size: only implicit scaling picks the right pivots.
    // b = (0.001+1, 1+1+1, 1e6+2e6).
    {"scaled_rows", {{1e-3, 1, 0}, {1, 1, 1}, {0, 1e6, 2e6}}, {1, 1, 1}, {1.001, 3, 3e6}},
    // Zero right-hand side entries first: the forward pass must skip them.
    // b = (1-1+0, 1+1-2, 3-1-4) for x = (1, -1, -2); det = -2.
    {"leading_zeros_in_b", {{1, 1, 0}, {1, -1, 1}, {3, 1, 2}}, {1, -1, -2}, {0, 0, -2}},
};

class LuTest : public ::testing::TestWithParam<LuCase> {};

}  // namespace

TEST_P(LuTest, SolvesHandWorkedSystem)
{
    const LuCase& c = GetParam();
    double rows[3][3];
    double* a[3] = {rows[0], rows[1], rows[2]};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rows[i][j] = c.a[i][j];
    int pivot[3];
    double scale[3];
    double b[3] = {c.b[0], c.b[1], c.b[2]};
    ASSERT_TRUE(luDecompose(a, 3, pivot, scale));
    luBackSubstitute(a, 3, pivot, b);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(b[i], c.solution[i], 1e-12 * (1.0 + std::fabs(c.solution[i]))) << "x" << i;
}

INSTANTIATE_TEST_SUITE_P(Table, LuTest, ::testing::ValuesIn(kLuCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Lu, ZeroRowIsSingularWithBothMessages)
{
    double rows[3][3] = {{1, 2, 3}, {0, 0, 0}, {4, 5, 7}};
    double* a[3] = {rows[0], rows[1], rows[2]};
    int pivot[3];
    double scale[3];
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(luDecompose(a, 3, pivot, scale));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "LU solver run-time error...\nSingular matrix in LU decomposition\n");
}

// ---- Broyden ----

TEST(zf_broyd, DiagonalLinearSystemIsSolvedInTrialZero)
{
    // f_i = a_i (x_i - c_i): the diagonal start estimate is exact, so the first step lands on c.
    const double a[3] = {2.0, -3.0, 0.5};
    const double c[3] = {0.3, -0.2, 0.7};
    zfTestFunction function(3, [&](const std::vector<double>& x, std::vector<double>& f) {
        for (int i = 0; i < 3; ++i)
            f[size_t(i)] = a[i] * (x[size_t(i)] - c[i]);
        return true;
    });
    zf_broyd finder(nullptr, &function);
    ::testing::internal::CaptureStderr();
    int found = finder.evaluate();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(found, 1);
    std::vector<std::string> lines = splitLines(err);
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(std::regex_match(lines.back(), std::regex("[0-9]+\\.[0-9]{6} < TOLF after 0 trial\\.")))
        << err;
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(function.guessValue(i), c[i], kRootTolerance);
    EXPECT_EQ(function.evaluations, 3);   // start at 0, start near 0, one trial
}

TEST(zf_broyd, TwoCirclesMeetAtTheClosedFormRoot)
{
    // Circle A: centre (-1, 0), radius 1.2; circle B: centre (0, -1), radius 1.
    // Subtracting the equations gives x - y = 0.22; then 2y^2 + 2.44y + 0.0484 = 0, whose root near
    // the start is y = (-2.44 + sqrt(2.44^2 - 8 * 0.0484)) / 4 (about -0.0202), x = y + 0.22.
    zfTestFunction function(2, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = (x[0] + 1.0) * (x[0] + 1.0) + x[1] * x[1] - 1.44;
        f[1] = x[0] * x[0] + (x[1] + 1.0) * (x[1] + 1.0) - 1.0;
        return true;
    });
    const double y = (-2.44 + std::sqrt(2.44 * 2.44 - 8.0 * 0.0484)) / 4.0;
    const double x = y + 0.22;
    zf_broyd finder(nullptr, &function);
    ::testing::internal::CaptureStderr();
    int found = finder.evaluate();
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(found, 1) << err;
    EXPECT_NEAR(function.guessValue(0), x, kRootTolerance);
    EXPECT_NEAR(function.guessValue(1), y, kRootTolerance);
    EXPECT_LT(function.residual(), 1e-6);   // the network holds the state of the root
}

TEST(zf_broyd, ResultIndependentOfTheGuessesGivesTheSingularMessages)
{
    // f_1 is constant: the start estimate has a zero row.
    zfTestFunction function(2, [](const std::vector<double>& x, std::vector<double>& f) {
        f[0] = x[0] - 0.3;
        f[1] = 1.0;
        return true;
    });
    zf_broyd finder(nullptr, &function);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(finder.evaluate(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("LU solver run-time error...\nSingular matrix in LU decomposition\n"
                       "ERROR: singularities.\n"),
              std::string::npos)
        << err;
}

TEST(zf_broyd, FunctionUndefinedEverywhereGivesUpAfterTwentyFivePerturbations)
{
    // The start point fails, is moved to one random point with equal components, then shrunk
    // 24 times; the 26th failure ends the start.
    zfTestFunction function(2, [](const std::vector<double>&, std::vector<double>&) { return false; });
    zf_broyd finder(nullptr, &function);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(finder.evaluate(), 0);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(function.evaluations, kBroydenMaxPerturbations + 1);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(err, m, std::regex("rand_x\\(0\\) = (\\S+)\nrand_x\\(1\\) = (\\S+)\n")))
        << err;
    EXPECT_EQ(m[1].str(), m[2].str());
    EXPECT_LE(std::fabs(std::stod(m[1].str())), 0.1);
    EXPECT_NE(err.find("ERROR: unable to initialize the plan.\n"), std::string::npos);
}

TEST(zf_broyd, WithoutFunctionReportsNoPlan)
{
    zf_broyd finder(nullptr, nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(finder.evaluate(), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ERROR: zf_broyd::evaluate() has no plan!\n");
}

TEST(zf_broyd, SetEpsZeroYSetsTheToleranceOfEveryBroydenFinder)
{
    const double saved = g_broydTolF;
    zf_broyd finder(nullptr, nullptr);
    finder.setEpsZeroY(1e-9);
    EXPECT_EQ(g_broydTolF, 1e-9);
    g_broydTolF = saved;
}
