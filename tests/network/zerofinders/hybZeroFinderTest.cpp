// tests/network/zerofinders/hybZeroFinderTest.cpp
#include "network/zerofinders/hybZeroFinder.h"

#include "network/cnContext.h"
#include "network/plans/ev_base.h"
#include "network/zerofinders/yCalculatorN.h"
#include "network/zerofinders/zf_sampleStore.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

// A one-variable test function that counts its evaluations; `defined` answers false where the
// mechanism it stands for could not be assembled.
class TestFunction : public yCalculatorN {
public:
    using Body = std::function<double(double)>;
    using Domain = std::function<bool(double)>;
    TestFunction(Body body, Domain defined = Domain()) : body_(std::move(body)), defined_(std::move(defined)) {}

    bool calcY(double x, double* y) override
    {
        ++calls;
        lastX = x;
        if (defined_ && !defined_(x))
            return false;
        *y = body_(x);
        return true;
    }
    bool compute_errors(const dblVector&, dblVector&) override { return false; }
    bool resetHeads() override { return true; }
    int numVariables() override { return 1; }
    double residual() override { return 0.0; }
    double guessValue(int) override { return lastX; }
    double resultValue(int) override { return 0.0; }

    int calls = 0;
    double lastX = 0.0;

private:
    Body body_;
    Domain defined_;
};

// |x - root| for a zero accepted at |y| <= 1e-7: a crossing of slope s is found within 1e-7 / s;
// a touching zero a (x - r)^2 only within sqrt(1e-7 / a), about 3.2e-4 for a = 1.
constexpr double kCrossingTol = 1e-6;
constexpr double kTouchingTol = 4e-4;

struct RootCase {
    const char* name;
    TestFunction::Body f;
    TestFunction::Domain defined;
    std::vector<double> roots;   // ascending, closed form
    double nearest;              // the root nearest to 0
    double tol;
};
void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

const RootCase kRootCases[] = {
    {"simple_crossing", [](double x) { return x - 0.3; }, nullptr, {0.3}, 0.3, kCrossingTol},
    {"two_crossings", [](double x) { return (x + 0.5) * (x - 0.2); }, nullptr, {-0.5, 0.2}, 0.2,
     kCrossingTol},
    {"three_crossings_sine", [](double x) { return std::sin(4.0 * x); }, nullptr,
     {-M_PI / 4.0, 0.0, M_PI / 4.0}, 0.0, kCrossingTol},
    {"touching_zero", [](double x) { return (x - 0.3) * (x - 0.3); }, nullptr, {0.3}, 0.3, kTouchingTol},
    {"touching_zero_below", [](double x) { return -(x + 0.45) * (x + 0.45); }, nullptr, {-0.45}, -0.45,
     kTouchingTol},
    // Undefined on [-0.3, 0.4]: the root beyond the gap is still reached.
    {"gap_before_root", [](double x) { return x - 0.6; }, [](double x) { return x < -0.3 || x > 0.4; },
     {0.6}, 0.6, kCrossingTol},
    // Undefined on (0.4, 1]: the zero lies on the border of the defined region.
    {"limit_at_border", [](double x) { return 0.4 - x; }, [](double x) { return x <= 0.4; }, {0.4}, 0.4,
     kCrossingTol},
    {"root_at_upper_end", [](double x) { return x - 1.0; }, nullptr, {1.0}, 1.0, kCrossingTol},
    {"root_at_lower_end", [](double x) { return 2.0 * (x + 1.0); }, nullptr, {-1.0}, -1.0, kCrossingTol},
    // Undefined beyond 0.05, nearer than the root -0.12, and |y| there (0.0935) is below |y| at
    // the start (0.096); but |y| climbs first (its peak is at 0.02): the start does not run into
    // the limit, and its root is taken.
    {"climbs_before_a_nearer_limit", [](double x) { return -5.0 * (x + 0.12) * (0.16 - x); },
     [](double x) { return x <= 0.05; }, {-0.12}, -0.12, kCrossingTol},
};

class HybZeroFinderRoots : public ::testing::TestWithParam<RootCase> {};

// Every found zero is one of the closed-form roots, and every root is found.
void expectSameRoots(const std::vector<double>& found, const std::vector<double>& roots, double tol)
{
    for (double z : found) {
        bool matches = false;
        for (double r : roots)
            matches = matches || std::fabs(z - r) <= tol;
        EXPECT_TRUE(matches) << "zero " << z << " is no root";
    }
    for (double r : roots) {
        bool seen = false;
        for (double z : found)
            seen = seen || std::fabs(z - r) <= tol;
        EXPECT_TRUE(seen) << "root " << r << " not found";
    }
}

TEST_P(HybZeroFinderRoots, FindBestTakesTheRootNearestZero)
{
    const RootCase& c = GetParam();
    TestFunction f(c.f, c.defined);
    cnContext context;   // default switches
    hybZeroFinder finder(&context, nullptr, nullptr);
    finder.setFunction(&f);
    finder.setBudget(100);
    double x = 99.0;
    ASSERT_EQ(finder.findBest(&x), 1);
    EXPECT_NEAR(x, c.nearest, c.tol);
    EXPECT_EQ(f.lastX, x) << "the network must be left in the state of the zero taken";
}

TEST_P(HybZeroFinderRoots, CollectZerosFindsEveryRootInAscendingOrder)
{
    const RootCase& c = GetParam();
    TestFunction f(c.f, c.defined);
    cnContext context;   // default switches
    hybZeroFinder finder(&context, nullptr, nullptr);
    finder.setFunction(&f);
    finder.setBudget(200);
    std::vector<double> zeros;
    ASSERT_EQ(finder.collectZeros(zeros), 1);
    EXPECT_TRUE(std::is_sorted(zeros.begin(), zeros.end()));
    expectSameRoots(zeros, c.roots, c.tol);
}

TEST_P(HybZeroFinderRoots, EvaluationsStayWithinTheBudget)
{
    const RootCase& c = GetParam();
    cnContext context;
    for (unsigned budget : {1u, 7u, 30u, 100u}) {
        TestFunction f(c.f, c.defined);
        hybZeroFinder finder(&context, nullptr, nullptr);
        finder.setFunction(&f);
        finder.setBudget(budget);
        double x = 0.0;
        finder.findBest(&x);
        EXPECT_LE(f.calls, int(budget) + 1) << "budget " << budget;   // + the final calcY
        TestFunction g(c.f, c.defined);
        finder.setFunction(&g);
        std::vector<double> zeros;
        finder.collectZeros(zeros);
        EXPECT_LE(g.calls, int(budget)) << "budget " << budget;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HybZeroFinderRoots, ::testing::ValuesIn(kRootCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HybZeroFinder, ZeroBudgetFailsWithoutEvaluating)
{
    TestFunction f([](double x) { return x; });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(0);
    double x = 0.0;
    EXPECT_EQ(finder.findFirst(&x), 0);
    EXPECT_EQ(f.calls, 0);
}

TEST(HybZeroFinder, MissingFunctionFailsEverySearch)
{
    hybZeroFinder finder(nullptr, nullptr, nullptr);
    double x = 0.0;
    std::vector<double> zeros;
    EXPECT_EQ(finder.findFirst(&x), 0);
    EXPECT_EQ(finder.findBest(&x), 0);
    EXPECT_EQ(finder.nthBest(0, &x), 0);
    EXPECT_EQ(finder.collectZeros(zeros), 1);
    EXPECT_TRUE(zeros.empty());
}

TEST(HybZeroFinder, FunctionWithoutZeroFailsAfterTheBudget)
{
    TestFunction f([](double x) { return 1.0 + x * x; });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(50);
    double x = 0.0;
    EXPECT_EQ(finder.findBest(&x), 0);
    EXPECT_LE(f.calls, 50);
}

// y = (x + 0.3)(x - 0.1): from the start |y| falls all the way to where the function ends. While
// a mechanism is moved on, at 0.05 the start's root 0.1 lies beyond that end, and the root -0.3
// behind the start is not taken for it; with the end at 0.2 the root 0.1 is found. A first solve
// follows no branch: it takes the root -0.3.
TEST(HybZeroFinder, StartFallingIntoANearerLimitTakesNoZeroWhileMovingOn)
{
    const struct {
        double end;
        bool continuing;
        int found;
        double root;
    } cases[] = {{0.05, true, 0, 0.0}, {0.2, true, 1, 0.1}, {0.05, false, 1, -0.3}};
    for (const auto& c : cases) {
        SCOPED_TRACE("defined up to " + std::to_string(c.end) + (c.continuing ? ", moving on" : ""));
        TestFunction f([](double x) { return (x + 0.3) * (x - 0.1); }, [&c](double x) { return x <= c.end; });
        cnContext context;
        context.continuing = c.continuing;
        hybZeroFinder finder(&context, nullptr, &f);
        finder.setBudget(100);
        double x = 99.0;
        EXPECT_EQ(finder.findBest(&x), c.found);
        if (c.found) {
            EXPECT_NEAR(x, c.root, kCrossingTol);
        }
    }
    // The aim moves what "nearest" means: zeros at -0.3 and 0.1, aimed at -0.25.
    TestFunction f([](double x) { return (x + 0.3) * (x - 0.1); });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(100);
    finder.setAim(-0.25);
    double x = 99.0;
    ASSERT_EQ(finder.findBest(&x), 1);
    EXPECT_NEAR(x, -0.3, kCrossingTol);
}

// A drag searches on one finder move after move, each move's function y = (x - r1)(x - r2)
// defined up to `end`, while the mechanism is moved on. An aimed search narrows the range to
// where a nearer zero can lie; the next search starts again from the current position 0, and
// the end of the domain it falls into from there is judged from 0: the second move falls from 0
// into its end at 0.05, nearer than its root 0.1, and takes none. It used to be judged from the
// middle of the range the first move had narrowed, where no sample lies, and took -0.3. An end
// on the other side of 0 from a zero the search is aimed at tells nothing: |y| rises first from
// 0 towards the root -0.065 and falls towards the end at 0.03; aimed at -0.05 the move takes
// that root, aimed at 0 none.
TEST(HybZeroFinder, SearchesOneAfterAnotherOnOneFinder)
{
    const struct {
        double r1, r2, end, aim;
        int found;
        double root;
    } moves[] = {{-0.3, 0.1, 1.0, -0.25, 1, -0.3}, {-0.3, 0.1, 0.05, 0.0, 0, 0.0},
                 {-0.3, 0.1, 0.2, 0.05, 1, 0.1},   {-0.6, 0.45, 1.0, -0.5, 1, -0.6},
                 {-0.5, 0.2, 0.1, 0.3, 0, 0.0},    {-0.5, 0.2, 0.3, -0.1, 1, 0.2},
                 {0.15, 0.7, 1.0, 0.6, 1, 0.7},    {-0.4, 0.2, 0.1, 0.0, 0, 0.0},
                 {-0.065, 0.04, 0.03, -0.05, 1, -0.065}, {-0.065, 0.04, 0.03, 0.0, 0, 0.0}};
    size_t k = 0;
    TestFunction f([&](double x) { return (x - moves[k].r1) * (x - moves[k].r2); },
                   [&](double x) { return x <= moves[k].end; });
    cnContext context;
    context.continuing = true;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setEpsX(1e-14);   // the spacing the iterative plan steps use
    finder.setBudget(100);
    for (k = 0; k < std::size(moves); ++k) {
        SCOPED_TRACE("move " + std::to_string(k));
        finder.setAim(moves[k].aim);
        double x = 99.0;
        ASSERT_EQ(finder.findBest(&x), moves[k].found);
        if (moves[k].found) {
            EXPECT_NEAR(x, moves[k].root, kCrossingTol);
            EXPECT_EQ(f.lastX, x);
        }
    }
}

// The finder's test of a sign change: a jump of the function, an angle wrapping round, or a
// crossing of zero.
class JumpProbe : public hybZeroFinder {
public:
    using hybZeroFinder::hybZeroFinder;
    using hybZeroFinder::jumpsBetween;
    void spare(unsigned samples) { remaining = samples; }   // as a search leaves them
};

// Between samples at 0 and 0.01 of opposite signs, y = phi wrapped into (-pi, pi] with
// phi = 3.1 + 10 x jumps from pi to -pi at x = (pi - 3.1) / 10 = 0.0042 and stays near pi on
// both sides; y = 3.1 - 620 x, of the same values there, crosses zero at 0.005.
TEST(HybZeroFinder, SignChangeOfAWrappingAngleIsAJumpNotACrossing)
{
    const struct {
        const char* name;
        TestFunction::Body f;
        bool jumps;
    } cases[] = {{"wrap", [](double x) { return std::remainder(3.1 + 10.0 * x, 2.0 * M_PI); }, true},
                 {"crossing", [](double x) { return 3.1 - 620.0 * x; }, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestFunction f(c.f);
        cnContext context;
        JumpProbe finder(&context, nullptr, &f);
        finder.spare(100);
        zf_sample a, b;
        a.x = 0.0;
        b.x = 0.01;
        ASSERT_TRUE(f.calcY(a.x, &a.y) && f.calcY(b.x, &b.y));
        ASSERT_LT(a.y * b.y, 0.0);
        EXPECT_EQ(finder.jumpsBetween(a, b, std::fabs(a.y)), c.jumps);
    }
}

// y = 1000 (x + 0.0009)(x + 0.0024), aimed at -0.0023: the growth from 0 finds -0.0009 first, and the
// search goes on in [-0.0037, -0.0009], the range within which a nearer zero can lie. Its upper
// end lies a rounding away from the sample of the zero -0.0009; that end used to be taken again
// and again as a new zero until the budget was spent, so -0.0024 was never reached.
TEST(HybZeroFinder, RangeNarrowedToAFoundZeroStillReachesTheNearerOne)
{
    TestFunction f([](double x) { return 1000.0 * (x + 0.0009) * (x + 0.0024); });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setEpsX(1e-14);   // the spacing the iterative plan steps use
    finder.setBudget(100);
    finder.setAim(-0.0023);
    double x = 99.0;
    ASSERT_EQ(finder.findBest(&x), 1);
    EXPECT_NEAR(x, -0.0024, kCrossingTol);
}

// y = 3 (x + 0.6) below -0.3, then falling from 1 to 0.05 just below 0.23, then -2: a jump at
// 0.23, no zero there. A search that spends its budget of 50 with that sign change left waiting
// settles it, as a crossing nearer the aim 0 than the zero found, down to the end nearer zero,
// y = 0.05 at 0.23; that is no zero, and the zero is the one at -0.6.
TEST(HybZeroFinder, JumpLeftWaitingWhenTheBudgetRanOutIsNoZero)
{
    TestFunction f([](double x) { return x < -0.3 ? 3.0 * (x + 0.6) : x < 0.23 ? 1.0 - 0.95 * (x + 0.3) / 0.53 : -2.0; });
    cnContext context;
    context.continuing = true;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setEpsX(1e-14);   // the spacing the iterative plan steps use
    finder.setBudget(50);
    double x = 99.0;
    ASSERT_EQ(finder.findBest(&x), 1);
    EXPECT_NEAR(x, -0.6, kCrossingTol);
    EXPECT_EQ(f.lastX, x);
}

// A zero at the bottom of a dip among the samples. Any x where |y| <= 1e-7 passes the zero
// test, a stretch some 6e-4 wide for these: a touching zero is placed where y touches zero,
// and where the dip goes through zero by less than the tolerance, its two crossings are told
// apart and the one nearer the aim is taken. Closed forms: the vertex and the roots.
constexpr double kSettledTol = 1e-8;
struct DipCase {
    const char* name;
    TestFunction::Body f;
    double aim;
    double root;
};
const DipCase kDipCases[] = {
    {"touching", [](double x) { return (x - 0.3) * (x - 0.3); }, 0.0, 0.3},
    {"touching_from_below", [](double x) { return -(x + 0.45) * (x + 0.45); }, 0.0, -0.45},
    {"touching_within_the_tolerance", [](double x) { return (x - 0.3) * (x - 0.3) + 5e-8; }, 0.0, 0.3},
    {"crossings_apart_by_less_than_the_tolerance", [](double x) { return (x - 0.3) * (x - 0.3002); },
     0.0, 0.3},
    {"the_upper_one_aimed_at", [](double x) { return (x - 0.3) * (x - 0.3002); }, 1.0, 0.3002},
};

TEST(HybZeroFinder, ZeroAtTheBottomOfADipIsSettled)
{
    for (const DipCase& c : kDipCases) {
        SCOPED_TRACE(c.name);
        TestFunction f(c.f);
        cnContext context;
        hybZeroFinder finder(&context, nullptr, &f);
        finder.setEpsX(1e-14);   // the spacing the iterative plan steps use
        finder.setBudget(100);
        finder.setAim(c.aim);
        double x = 99.0;
        ASSERT_EQ(finder.findBest(&x), 1);
        EXPECT_NEAR(x, c.root, kSettledTol);
        EXPECT_EQ(f.lastX, x);
    }
}

// Zeros at -0.5 and 0.2, ascending order selects them.
TEST(HybZeroFinder, NthBestSelectsInAscendingOrder)
{
    TestFunction f([](double x) { return (x + 0.5) * (x - 0.2); });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(200);
    double x = 0.0;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(finder.nthBest(0, &x), 1);
    EXPECT_NEAR(x, -0.5, kCrossingTol);
    EXPECT_EQ(f.lastX, x);
    ASSERT_EQ(finder.nthBest(1, &x), 1);
    EXPECT_NEAR(x, 0.2, kCrossingTol);
    EXPECT_GE(g_zfZeroCount, 2);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("hyZF-nthBest   1: -0.500000 <--\n"), std::string::npos) << out;
}

// Asking for a zero past the last used to read past the end of the zero list.
TEST(HybZeroFinder, NthBestPastTheZerosFails)
{
    TestFunction f([](double x) { return x - 0.3; });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(100);
    double x = 42.0;
    ::testing::internal::CaptureStdout();
    int found = finder.nthBest(int(5), &x);
    int negative = finder.nthBest(-1, &x);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, 0);
    EXPECT_EQ(negative, 0);
    EXPECT_EQ(x, 42.0);
    EXPECT_EQ(out.find("<--"), std::string::npos) << out;
}

// The trace of the growth phase for f = x - 0.3: start at 0, then 0 -+ 0.002, 0 -+ 0.006.
TEST(HybZeroFinder, TraceShowsStartAndGrowthSamples)
{
    cnContext context;
    context.DBG_P_ZF_TEST_SMP = 1;
    TestFunction f([](double x) { return x - 0.3; });
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(100);
    double x = 0.0;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(finder.findFirst(&x), 1);
    std::vector<std::string> lines = kelo::test::splitLines(::testing::internal::GetCapturedStdout());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Z    0.000000   is -0.3000000000");
    EXPECT_EQ(lines[1], "G    -0.002000   is -0.3020000000");
    EXPECT_EQ(lines[2], "G    0.002000   is -0.2980000000");
    EXPECT_EQ(lines[3], "G    -0.006000   is -0.3060000000");
    EXPECT_EQ(lines[4], "G    0.006000   is -0.2940000000");
}

TEST(HybZeroFinder, FixedStartIsTracedAsS)
{
    cnContext context;
    context.DBG_P_ZF_TEST_SMP = 1;
    TestFunction f([](double x) { return x - 0.3; });
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setFixedStart(0.25);
    EXPECT_EQ(finder.startPoint(), 0.25);
    double x = 0.0;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(finder.findFirst(&x), 1);
    std::vector<std::string> lines = kelo::test::splitLines(::testing::internal::GetCapturedStdout());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "S    0.250000   is -0.0500000000");
    EXPECT_NEAR(x, 0.3, kCrossingTol);
}

TEST(HybZeroFinder, StepsNeededAndTotalSamplesCountTheBudgetSpent)
{
    cnContext context;
    context.DBG_P_ZF_STEPS_NEEDED = 1;
    TestFunction f([](double x) { return 1.0 + x * x; });
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(20);
    int before = g_zfTotalSamples;
    double x = 0.0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(finder.findFirst(&x), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "steps needed:   20 -----\n");
    EXPECT_EQ(g_zfTotalSamples - before, 20);
}

TEST(HybZeroFinder, SetEpsZeroYAnnouncesAChange)
{
    hybZeroFinder finder(nullptr, nullptr, nullptr);
    ::testing::internal::CaptureStdout();
    finder.setEpsZeroY(1e-7);   // the default: no change
    finder.setEpsZeroY(0.5);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "hybZeroFinder::setEpsZeroY(  0.5000000000000000)\n");
    EXPECT_EQ(finder.getStore().epsZeroY, 0.5);
}

// A copy counts zeros with its own store: the samples of the original stay.
TEST(HybZeroFinder, CopyKeepsTheOriginalsSamples)
{
    TestFunction f([](double x) { return (x + 0.5) * (x - 0.2); });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    double x = 0.0;
    ASSERT_EQ(finder.findFirst(&x), 1);
    unsigned samples = finder.getStore().count();
    hybZeroFinder copy(finder);
    std::vector<double> zeros;
    copy.setBudget(200);
    copy.collectZeros(zeros);
    EXPECT_EQ(finder.getStore().count(), samples);
    expectSameRoots(zeros, {-0.5, 0.2}, kCrossingTol);
}

// A finder handed on (moved, as a function returns the one that searched all zeros) answers
// from the samples it took. y = (x + 0.5)(x - 0.7), undefined on (0.2, 0.4): from 0 the samples
// reach -0.5 but leave the domain on the way to 0.7. A finder handed on with an empty store
// reached both.
TEST(HybZeroFinder, FinderHandedOnAnswersTheReachQuestionsFromItsSamples)
{
    TestFunction f([](double x) { return (x + 0.5) * (x - 0.7); }, [](double x) { return x <= 0.2 || x >= 0.4; });
    cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(200);
    std::vector<double> zeros;
    finder.collectZeros(zeros);
    expectSameRoots(zeros, {-0.5, 0.7}, kCrossingTol);
    hybZeroFinder handedOn(std::move(finder));
    EXPECT_TRUE(handedOn.reaches(0.0, zeros.front()));
    EXPECT_FALSE(handedOn.reaches(0.0, zeros.back()));
    EXPECT_FALSE(handedOn.reaches(zeros.front(), zeros.back()));
    EXPECT_TRUE(handedOn.reaches(0.5, zeros.back()));
}

// Budget 2 on f = x - 0.3: samples at 0 (y -0.3) and -0.002 (y -0.302); the left one carries
// the gap of width 0.002 to its successor.
TEST(HybZeroFinder, DrawStateListsEverySampleWithoutADebugView)
{
    cnContext context;
    TestFunction f([](double x) { return x - 0.3; });
    hybZeroFinder finder(&context, nullptr, &f);
    finder.setBudget(2);
    double x = 0.0;
    ASSERT_EQ(finder.findFirst(&x), 0);
    ::testing::internal::CaptureStderr();
    finder.drawState();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "key: -0.002000\n     x: -0.002000,  y: -0.302000  dx:0.002000, xt: --------- , lm: --------- \n"
              "key: 0.000000\n     x: 0.000000,  y: -0.300000  dx: --------- , xt: --------- , lm: --------- \n");
}

TEST(ZfSampleStore, SampleCloserThanMinSpacingIsRefused)
{
    zf_sampleStore store(nullptr, nullptr, 0.01, 1e-7, 0.1);
    ASSERT_NE(store.add(0.0, 1.0, true), nullptr);
    EXPECT_EQ(store.add(0.005, 1.0, true), nullptr);
    EXPECT_EQ(store.add(-0.009, 1.0, true), nullptr);
    EXPECT_EQ(store.add(0.0, 2.0, true), nullptr);
    EXPECT_NE(store.add(0.02, 1.0, true), nullptr);
    EXPECT_EQ(store.count(), 2u);
}

TEST(ZfSampleStore, NeighboursOfAbsentAndStoredKeys)
{
    zf_sampleStore store(nullptr, nullptr, 0.0, 1e-7, 0.1);
    for (double x : {-0.5, 0.25, -1.0, 1.0})
        store.add(x, x, true);
    EXPECT_EQ(store.predecessor(0.0)->x, -0.5);
    EXPECT_EQ(store.successor(0.0)->x, 0.25);
    EXPECT_EQ(store.predecessor(0.25)->x, -0.5);
    EXPECT_EQ(store.successor(0.25)->x, 1.0);
    EXPECT_EQ(store.predecessor(-1.0), nullptr);
    EXPECT_EQ(store.successor(1.0), nullptr);
    EXPECT_EQ(store.first()->x, -1.0);
}

// Sign changes come out in the bit order of their number read least significant byte first.
TEST(ZfSampleStore, SignOrderReadsTheLowByteFirst)
{
    zf_signOrder less;
    EXPECT_TRUE(less(1u, 2u));
    EXPECT_TRUE(less(255u, 511u));   // equal low bytes: the next byte decides
    EXPECT_TRUE(less(256u, 1u));   // low bytes 0 < 1
    EXPECT_FALSE(less(1u, 256u));
}

// The widest gap is taken first; a crossing gives one sign change; a dip nearest zero is an
// extremum, and a new sample nearer to zero takes its entry away.
TEST(ZfSampleStore, MapsFollowTheSamples)
{
    zf_sampleStore store(nullptr, nullptr, 0.0, 1e-7, 0.1);
    store.add(-1.0, 1.0, true);
    store.add(0.5, 0.2, true);
    store.add(1.0, 1.0, true);
    EXPECT_EQ(store.takeGap()->x, -1.0);   // width 1.5
    double key = 0.0;
    zf_sample* dip = store.takeExtremum(&key);
    ASSERT_NE(dip, nullptr);
    EXPECT_EQ(dip->x, 0.5);
    EXPECT_EQ(store.takeSignChange(), nullptr);
    store.add(0.75, -0.1, true);
    // The new sample records its change with the successor (number 1) before the one with its
    // predecessor (number 2); the smaller number comes out first.
    zf_sample* change = store.takeSignChange();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->x, 0.75);
    zf_sample* second = store.takeSignChange();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 0.5);
}

TEST(ZfSampleStore, LimitIsRecordedBetweenDefinedAndUndefined)
{
    zf_sampleStore store(nullptr, nullptr, 0.0, 1e-7, 0.1);
    store.add(0.0, -0.4, true);
    store.add(1.0, 0.0, false);
    double key = 0.0;
    zf_sample* limit = store.takeLimit(&key);
    ASSERT_NE(limit, nullptr);
    EXPECT_EQ(limit->x, 0.0);
    // No defined W: key = |xu - V.x| / (|V.x V.y| + 1e-17) = 1 / 1e-17.
    EXPECT_DOUBLE_EQ(key, 1e17);
    store.add(2.0, 0.0, false);
    EXPECT_EQ(store.takeLimit(&key), nullptr) << "a gap inside the undefined region is no limit";
}

TEST(ZfSecant, RootOfTheChordOrMidpointWhenFlat)
{
    EXPECT_DOUBLE_EQ(secant(0.0, -1.0, 1.0, 3.0), 0.25);
    EXPECT_DOUBLE_EQ(secant(0.0, 1.0, 1.0, 1.0), 0.5);
    EXPECT_DOUBLE_EQ(secant(0.0, NAN, 1.0, 1.0), 0.5);
}

// A guess step for the dump: its guessed angle is the function's last x in half-turns.
class DumpGuess : public ev_base, public zf_angleGuessSource {
public:
    DumpGuess(const char* name, const TestFunction* f) : ev_base(name), f_(f) {}
    void guessReference(double* x, double* y) const override
    {
        *x = 1.0;
        *y = 0.0;
    }
    double guessError() const override { return f_->lastX; }
    double guessScale() const override { return 1.0; }

private:
    const TestFunction* f_;
};

struct DumpFixture : public ::testing::Test {
    void TearDown() override
    {
        g_zfDumpFile = nullptr;
        g_zfDumpGuess = nullptr;
        g_zfPathParam = -1.0;
    }
    // Runs findBest with the dump on and answers the dump file's text.
    std::string dumpOf(TestFunction& f, const char* name, int* found)
    {
        DumpGuess guess(name, &f);
        FILE* file = std::fopen("nst.txt", "w");
        EXPECT_NE(file, nullptr);
        g_zfDumpFile = file;
        g_zfDumpGuess = &guess;
        g_zfPathParam = 2.5;
        cnContext context;
    hybZeroFinder finder(&context, nullptr, &f);
        finder.setBudget(1000);
        double x = 0.0;
        *found = finder.findBest(&x);
        std::fclose(file);
        g_zfDumpFile = nullptr;
        g_zfDumpGuess = nullptr;
        return kelo::test::readFile("nst.txt");
    }
};

// Roots 0.3 (found first, growth reaches 0.486 before -0.486 shows a sign change) and -0.5;
// steep, so each angle is exact to six decimals: 0.3 * 180 = 54, -0.5 * 180 = -90.
TEST_F(DumpFixture, DumpLineListsEveryZerosAngle)
{
    TestFunction f([](double x) { return 1000.0 * (x - 0.3) * (x + 0.5); });
    int found = 0;
    std::string text = dumpOf(f, "crank", &found);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(text, "crank    2.500000   54.000000  -90.000000 \n");
}

TEST_F(DumpFixture, DumpLineWithoutZeroEndsAfterThePathParameter)
{
    TestFunction f([](double x) { return 1.0 + x * x; });
    int found = 1;
    std::string text = dumpOf(f, "crank", &found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(text, "crank    2.500000 \n");
}

// A step name with blanks or path characters would break the blank-separated dump columns.
TEST_F(DumpFixture, DumpNameKeepsOnlySafeCharacters)
{
    TestFunction f([](double x) { return 1.0 + x * x; });
    int found = 1;
    std::string name = "arm 1/../x" + std::string(100, 'a');
    std::string text = dumpOf(f, name.c_str(), &found);
    EXPECT_EQ(text, "arm_1_.._x" + std::string(54, 'a') + "    2.500000 \n");
}

}  // namespace
