// The multi-variable iterative steps: pairing of guesses with measurements, the function the
// finders see, the nested one-variable stubs, and whole scalar networks solved through the
// manager's change protocol with plan types 1 (Broyden), 2 (box bisection) and 3 (stubs).
#include "network/plans/ev_multi.h"

#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/graph/cn_arg.h"
#include "network/plans/ev_simple.h"
#include "network/zerofinders/zf_broyd.h"
#include "network/zerofinders/zf_mubi2.h"
#include "network/zerofinders/zf_sampleStore.h"
#include "tests/network/ScalarNetTestSupport.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Every finder stops at residuals of 1e-7 (the plan tolerance, the box finder's corner test).
// The linear network below has an inverse with row sums below 2, so its unknowns are then
// within 2e-7 of the root; 1e-6 leaves room for the nested searches adding up.
constexpr double kSolutionTol = 1e-6;

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

using network_test::Net;
using network_test::sawMessage;

// Sets the plan type and prepares a change of net.a; the plan's step of type T, or null (the
// failure recorded) when the change could not be prepared.
template <class T, class N>
T* preparedStep(N& net, int planType, unsigned& selector)
{
    net.manager.setPlanType(planType);
    const int prepared = net.manager.prepareForChange(net.a, selector, 0, 1);
    EXPECT_EQ(prepared, 1);
    return prepared == 1 ? net.template step<T>() : nullptr;
}

// Driven a; unknowns x, y, z, p:
//   p = x + a,  z = 1.5y + p,  x = 1.5z + y,  y = 0.5x + z.
// Each of the last three equations holds three unknowns, so after guessing x (p follows) the
// plan must guess y as well; z follows and the last two equations are measured. By hand: the
// last two give y = 0.7x and z = 0.2x, the first then -1.85x = a, so
// (x, y, z) = a (-20, -14, -4) / 37.
struct LinearNet : Net {
    static double rootX(double a) { return -20.0 * a / 37.0; }
    static double rootY(double a) { return -14.0 * a / 37.0; }
    static double rootZ(double a) { return -4.0 * a / 37.0; }

    explicit LinearNet(double a0)
    {
        a = arg(a0, "a");
        x = arg(rootX(a0), "x");
        y = arg(rootY(a0), "y");
        z = arg(rootZ(a0), "z");
        p = arg(rootX(a0) + a0, "p");
        new cn_lnEq(p, c(1.0), x, a, &manager, "e0");
        new cn_lnEq(z, c(1.5), y, p, &manager, "e1");
        new cn_lnEq(x, c(1.5), z, y, &manager, "e2");
        new cn_lnEq(y, c(0.5), x, z, &manager, "e3");
    }
    void expectSolved(double av) const
    {
        EXPECT_NEAR(a->getValue(), av, 1e-12);
        EXPECT_NEAR(x->getValue(), rootX(av), kSolutionTol) << "a = " << av;
        EXPECT_NEAR(y->getValue(), rootY(av), kSolutionTol) << "a = " << av;
        EXPECT_NEAR(z->getValue(), rootZ(av), kSolutionTol) << "a = " << av;
    }
    cn_arg *a, *x, *y, *z, *p;
};

// Driven a; unknowns x, y, z, q, p:
//   q = |x|,  p = q + a,  z = 0.5y + p,  x = z + y,  y = x + z.
// The last two give z = 0 and x = y, so -x/2 - |x| = a: for a < 0 the roots are x = -2a/3 and
// x = 2a, for a > 0 there is none. The plan guesses x (q, p follow) and y (z follows).
struct AbsNet : Net {
    explicit AbsNet(double a0)
    {
        const double x0 = -2.0 * a0 / 3.0;
        a = arg(a0, "a");
        x = arg(x0, "x");
        y = arg(x0, "y");
        z = arg(0.0, "z");
        q = arg(x0, "q");
        p = arg(x0 + a0, "p");
        new cn_abs(q, x, &manager, "e0");
        new cn_lnEq(p, c(1.0), q, a, &manager, "e1");
        new cn_lnEq(z, c(0.5), y, p, &manager, "e2");
        new cn_lnEq(x, c(1.0), z, y, &manager, "e3");
        new cn_lnEq(y, c(1.0), x, z, &manager, "e4");
    }
    cn_arg *a, *x, *y, *z, *q, *p;
};

}  // namespace

// ---- pairing ----------------------------------------------------------------------------------

struct PairingCase {
    const char* name;
    std::vector<int> heads;     // step indexes
    std::vector<int> results;   // step indexes
    bool paired;
    std::vector<int> resultToHead;
};
void PrintTo(const PairingCase& c, std::ostream* out) { *out << c.name; }

const PairingCase kPairingCases[] = {
    // head 1, head 2, result A, result B: A closes head 2, B closes head 1.
    {"nested", {0, 2}, {4, 5}, true, {1, 0}},
    {"one_after_the_other", {0, 3}, {2, 5}, true, {0, 1}},
    {"two_inside_one", {0, 1, 5}, {3, 7, 8}, true, {1, 2, 0}},
    {"result_before_any_head", {3}, {1}, false, {}},
    {"more_results_than_heads", {0}, {2, 3}, false, {}},
};

class PairingTest : public ::testing::TestWithParam<PairingCase> {};

TEST_P(PairingTest, ClosesTheHeadOpenedLast)
{
    const PairingCase& c = GetParam();
    std::vector<int> headToResult;
    std::vector<int> resultToHead;
    ASSERT_EQ(ev_multi::pairHeadsAndResults(c.heads, c.results, headToResult, resultToHead),
              c.paired);
    if (!c.paired)
        return;
    EXPECT_EQ(resultToHead, c.resultToHead);
    for (size_t k = 0; k < resultToHead.size(); ++k)
        EXPECT_EQ(headToResult[size_t(resultToHead[k])], int(k));
}

INSTANTIATE_TEST_SUITE_P(Table, PairingTest, ::testing::ValuesIn(kPairingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- construction failures ----------------------------------------------------------------------

TEST(ev_multi, NoHeadsAllowedIsRefused)
{
    cnContext context;
    ev_multi multi(&context, 3, 1, 0, "");
    ev_cuni cuni(&context, 3, 0, "");
    for (ev_compos* step : {static_cast<ev_compos*>(&multi), static_cast<ev_compos*>(&cuni)}) {
        cn_list unready, nextReady, ready, surplus;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(step->constructPlan(unready, nextReady, ready, surplus));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "ERROR: ev_multi::construct_plan() no heads allowed !!!\n");
    }
    EXPECT_EQ(cuni.getNumStubs(), 0);
}

TEST(ev_multi, WithoutAFinderEvaluatesToFalse)
{
    cnContext context;
    ev_multi multi(&context, 3, 1, 2, "");
    ev_cuni cuni(&context, 3, 2, "");
    EXPECT_EQ(multi.getFinder(), nullptr);
    EXPECT_EQ(multi.evaluate(), 0);
    EXPECT_EQ(cuni.evaluate(), 0);
}

// The linear network needs two guesses: with one allowed the step runs out of them, counts
// it, and the preparation fails without writing past its head and result arrays.
TEST(ev_multi, MoreHeadsThanAllowedFailsCleanly)
{
    for (int type : {1, 2, 3}) {
        LinearNet net(1.0);
        net.manager.setPlanType(type);
        net.manager.setMaxGuesses(1);
        unsigned selector = 1;
        EXPECT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 0) << type;
        EXPECT_GT(net.context()->statCounters.Dep, 0) << type;
        EXPECT_EQ(net.manager.getPlan(), nullptr) << type;
    }
}

namespace {

// An argument whose guess-mode step settles it without guessing (as a planar object that its
// neighbours already fix may do) and reports every constraint on it as surplus. Its constraints
// become measurements before any head exists.
class settledArg : public cn_arg {
public:
    using cn_arg::cn_arg;
    ev_base* makeConstructor(cn_list& ready, cn_list& surplus, int guesses) override
    {
        if (guesses == 0)
            return cn_arg::makeConstructor(ready, surplus, 0);
        surplus.clear();
        for (int u = 0; u < numUsers(); ++u)
            surplus.append(listEntry(userAt(u)));
        return new ev_nop();
    }
};

}  // namespace

// Each unknown has three constraints, so three measurements would follow one another while
// only two heads fit: the first measurement without an open head ends the construction.
TEST(ev_multi, AResultBeforeAnyHeadFailsTheConstruction)
{
    for (int type : {1, 2, 3}) {
        Net net;
        cn_arg* a = net.arg(1.0, "a");
        cn_arg* x = new settledArg(LinearNet::rootX(1.0), &net.manager, "x");
        cn_arg* y = new settledArg(LinearNet::rootY(1.0), &net.manager, "y");
        cn_arg* z = new settledArg(LinearNet::rootZ(1.0), &net.manager, "z");
        cn_arg* p = new settledArg(LinearNet::rootX(1.0) + 1.0, &net.manager, "p");
        for (cn_arg* u : {x, y, z, p})
            u->ev_init();
        new cn_lnEq(p, net.c(1.0), x, a, &net.manager, "e0");
        new cn_lnEq(z, net.c(1.5), y, p, &net.manager, "e1");
        new cn_lnEq(x, net.c(1.5), z, y, &net.manager, "e2");
        new cn_lnEq(y, net.c(0.5), x, z, &net.manager, "e3");
        net.manager.setPlanType(type);
        net.context()->DBG_P_BUILDPLAN = 1;
        unsigned selector = 1;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        EXPECT_EQ(net.manager.prepareForChange(a, selector, 0, 1), 0) << type;
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(),
                             "ERROR: ev_multi::plan_rest() result without open head !!\n"))
            << type;
    }
}

// ---- whole networks ---------------------------------------------------------------------------

class PlanTypeTest : public ::testing::TestWithParam<int> {};

TEST_P(PlanTypeTest, TwoCoupledGuessesFollowTheDrivenArgument)
{
    const int type = GetParam();
    LinearNet net(1.0);
    unsigned selector = 1;
    // The plan type selects the step and its finder.
    auto* multi = preparedStep<ev_multi>(net, type, selector);
    ASSERT_NE(multi, nullptr);
    EXPECT_STREQ(multi->getTypeName(), "ev_multi");
    EXPECT_EQ(multi->getPlanType(), type);
    if (type == 1) {
        EXPECT_NE(dynamic_cast<zf_broyd*>(multi->getFinder()), nullptr);
    } else if (type == 2) {
        EXPECT_NE(dynamic_cast<zf_mubi2*>(multi->getFinder()), nullptr);
    } else {
        EXPECT_EQ(multi->getFinder(), nullptr);
        ASSERT_NE(dynamic_cast<ev_cuni*>(multi), nullptr);
    }
    // gs x, p, gs y, z, measure e2, measure e3: e2 closes y, e3 closes x.
    ASSERT_EQ(multi->getNumHeads(), 2);
    ASSERT_EQ(multi->getNumResults(), 2);
    EXPECT_LT(multi->getHeadStep(1), multi->getResultStep(0));
    EXPECT_EQ(multi->getHeadOfResult(0), 1);
    EXPECT_EQ(multi->getHeadOfResult(1), 0);
    if (auto* cuni = dynamic_cast<ev_cuni*>(multi)) {
        ASSERT_EQ(cuni->getNumStubs(), 2);
        EXPECT_EQ(cuni->getStub(0)->getHead(), multi->getHeadStep(0));
        EXPECT_EQ(cuni->getStub(0)->getEnd(), multi->getResultStep(1) + 1);
        EXPECT_EQ(cuni->getStub(1)->getHead(), multi->getHeadStep(1));
        EXPECT_EQ(cuni->getStub(1)->getEnd(), multi->getResultStep(0) + 1);
    }

    for (double av : {1.05, 1.1, 1.3, 0.7, -0.4, 2.0}) {
        ASSERT_EQ(net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0), 1) << av;
        net.expectSolved(av);
    }
    EXPECT_EQ(net.manager.stopChange(net.a, selector), 1);
}

// No root for a > 0: the value is refused and every unknown keeps the last solution.
TEST_P(PlanTypeTest, AValueWithoutSolutionAssignsNothing)
{
    AbsNet net(-1.0);
    net.manager.setPlanType(GetParam());
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, -0.9, 0.0, 0.0), 1);
    const double x = net.x->getValue();
    // Either root of -x/2 - |x| = -0.9: 0.6 or -1.8.
    EXPECT_TRUE(std::fabs(x - 0.6) < kSolutionTol || std::fabs(x + 1.8) < kSolutionTol) << x;
    EXPECT_NEAR(net.y->getValue(), x, kSolutionTol);
    EXPECT_NEAR(net.z->getValue(), 0.0, kSolutionTol);

    const double y = net.y->getValue();
    const double z = net.z->getValue();
    EXPECT_EQ(net.manager.changeDoubles(net.a, selector, 0.5, 0.0, 0.0), 0);
    EXPECT_TRUE(sawMessage("No evaluation plan could be evaluated"));
    EXPECT_DOUBLE_EQ(net.a->getValue(), -0.9);
    EXPECT_DOUBLE_EQ(net.x->getValue(), x);
    EXPECT_DOUBLE_EQ(net.y->getValue(), y);
    EXPECT_DOUBLE_EQ(net.z->getValue(), z);
    net.manager.stopChange(net.a, selector);
}

INSTANTIATE_TEST_SUITE_P(Types, PlanTypeTest, ::testing::Values(1, 2, 3),
                         [](const auto& info) { return "type" + std::to_string(info.param); });

// ---- the function -----------------------------------------------------------------------------

// Guesses g0, g1 move x and y by 3 g (the context's guess scale around the committed values);
// the rest follows by hand: p = x + a, z = 1.5y + p, then e2 = x - (1.5z + y), e3 = y - (0.5x + z).
TEST(ev_multi, ComputeErrorsRunsTheSubPlanAndOrdersResultsByHead)
{
    LinearNet net(1.0);
    unsigned selector = 1;
    auto* multi = preparedStep<ev_multi>(net, 1, selector);
    ASSERT_NE(multi, nullptr);
    ASSERT_DOUBLE_EQ(net.context()->guessScale, 3.0);

    const double g0 = 0.25, g1 = -0.1;
    const double x = LinearNet::rootX(1.0) + 3.0 * g0;
    const double y = LinearNet::rootY(1.0) + 3.0 * g1;
    const double p = x + 1.0;
    const double z = 1.5 * y + p;
    const double e2 = x - (1.5 * z + y);
    const double e3 = y - (0.5 * x + z);

    dblVector in(2), out(2);
    in[0] = g0;
    in[1] = g1;
    ASSERT_TRUE(multi->compute_errors(in, out));
    EXPECT_NEAR(out[0], e3, 1e-12);   // head x is closed by e3
    EXPECT_NEAR(out[1], e2, 1e-12);
    EXPECT_NEAR(multi->guessValue(0), g0, 1e-12);
    EXPECT_NEAR(multi->guessValue(1), g1, 1e-12);
    EXPECT_NEAR(multi->resultValue(0), e3, 1e-12);
    EXPECT_NEAR(multi->resultValue(1), e2, 1e-12);
    EXPECT_DOUBLE_EQ(multi->resultValue(2), 0.0);
    EXPECT_NEAR(multi->residual(), std::fabs(e2) + std::fabs(e3), 1e-12);

    const double inArray[2] = {g0, g1};
    double outArray[2] = {0.0, 0.0};
    ASSERT_TRUE(multi->computeErrorsArray(2, inArray, outArray));
    EXPECT_NEAR(outArray[0], e2, 1e-12);   // in result order
    EXPECT_NEAR(outArray[1], e3, 1e-12);

    dblVector tooMany(3);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(multi->compute_errors(tooMany, out));
    EXPECT_FALSE(multi->computeErrorsArray(3, inArray, outArray));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR : ev_multi::compute_errors() bad number\n"
              "ERROR : ev_multi::compute_errors() 3 != 2\n");
}

TEST(ev_multi, ThePlanToleranceReachesTheFinders)
{
    const double saved = g_broydTolF;
    {
        LinearNet net(1.0);
        net.manager.setPlanType(1);
        unsigned selector = 1;
        ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
        testing::internal::CaptureStdout();
        net.manager.setTolerance(1e-9);
        testing::internal::GetCapturedStdout();
        EXPECT_DOUBLE_EQ(g_broydTolF, 1e-9);   // Broyden's tolerance is shared by every finder
    }
    g_broydTolF = saved;

    LinearNet net(1.0);
    unsigned selector = 1;
    auto* cuni = preparedStep<ev_cuni>(net, 3, selector);
    ASSERT_NE(cuni, nullptr);
    testing::internal::CaptureStdout();
    net.manager.setTolerance(1e-9);
    testing::internal::GetCapturedStdout();
    for (int i = 0; i < cuni->getNumStubs(); ++i) {
        EXPECT_DOUBLE_EQ(cuni->getStub(i)->getEpsZeroY(), 1e-9);
        EXPECT_DOUBLE_EQ(cuni->getStub(i)->getFinder().getStore().epsZeroY, 1e-9);
    }
}

// ---- the stubs --------------------------------------------------------------------------------

// AbsNet at a = -1 (x = y = 2/3): stub 0 guesses x = 2/3 + 3g and solves stub 1 (y against e3)
// at every sample: y = (x - |x| + 1) / 1.5, then its value is e4 = y - (x + z), z = y/2 + |x| - 1.
// At g = 0.5 that is y = 2/3 and e4 = -3. At g = -1, y would be -22/9, outside the inner
// guess range 2/3 -+ 3: the inner search fails and so does the sample.
TEST(ev_cuni_unistub, AnInnerFailureMakesTheSampleUndefined)
{
    AbsNet net(-1.0);
    unsigned selector = 1;
    auto* cuni = preparedStep<ev_cuni>(net, 3, selector);
    ASSERT_NE(cuni, nullptr);
    ev_cuni_unistub* outer = cuni->getStub(0);
    ASSERT_NE(outer, nullptr);
    ASSERT_TRUE(outer->resetHeads());   // as a search does: the guess is taken around x now

    dblVector in(1), out(1);
    in[0] = 0.5;
    ASSERT_TRUE(outer->compute_errors(in, out));
    EXPECT_NEAR(out[0], -3.0, 1e-6);
    EXPECT_NEAR(net.y->getEvalValue(), 2.0 / 3.0, 1e-6);
    double y = 0.0;
    EXPECT_TRUE(cuni->stubCalcY(0, 0.5, &y));
    EXPECT_NEAR(y, -3.0, 1e-6);

    in[0] = -1.0;
    EXPECT_FALSE(outer->compute_errors(in, out));
    EXPECT_FALSE(outer->calcY(-1.0, &y));
    EXPECT_FALSE(cuni->stubCalcY(2, 0.5, &y));
    EXPECT_EQ(cuni->getStub(2), nullptr);
}

struct EstimateCase {
    const char* name;
    double x;
    bool extrapolate;
    double expect;
};
void PrintTo(const EstimateCase& c, std::ostream* out) { *out << c.name; }

// History {(0.1, 0.3), (0.3, 0.5)}: the roots lie on r = x + 0.2.
const EstimateCase kEstimateCases[] = {
    {"exact_entry", 0.1, true, 0.3},
    {"between_interpolates", 0.2, false, 0.4},
    {"above_extrapolates", 0.5, true, 0.7},
    {"above_without_extrapolation_takes_the_last", 0.5, false, 0.5},
    {"below_extrapolates", 0.0, true, 0.2},
    {"below_without_extrapolation_takes_the_first", 0.0, false, 0.3},
    {"far_above_is_clamped", 2.0, true, 1.0},
    {"far_below_is_clamped", -3.0, true, -1.0},
};

class EstimateStartTest : public ::testing::TestWithParam<EstimateCase> {};

TEST_P(EstimateStartTest, FollowsTheRootsFoundBefore)
{
    const EstimateCase& c = GetParam();
    cnContext context;
    context.DBG_B_ZF_ESTIM_START = 1;
    context.DBG_B_ZF_ESTIM_START_XTP = c.extrapolate ? 1 : 0;
    ev_cuni owner(&context, 2, 2, "");
    ev_cuni_unistub stub(&owner, 0, 0, 0);
    stub.rememberRoot(0.1, 0.3);
    stub.rememberRoot(0.3, 0.5);
    double estimate = -99.0;
    ASSERT_TRUE(stub.estimateStart(c.x, &estimate));
    EXPECT_NEAR(estimate, c.expect, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, EstimateStartTest, ::testing::ValuesIn(kEstimateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ev_cuni_unistub, EstimateStartWithoutHistoryOrSwitch)
{
    cnContext context;
    ev_cuni owner(&context, 2, 2, "");
    ev_cuni_unistub stub(&owner, 0, 0, 0);
    double estimate = -99.0;
    context.DBG_B_ZF_ESTIM_START = 1;
    ASSERT_TRUE(stub.estimateStart(0.4, &estimate));
    EXPECT_DOUBLE_EQ(estimate, 0.0);
    // One entry and extrapolation on: nothing to extrapolate from, the entry's root is taken.
    stub.rememberRoot(0.3, 0.5);
    ASSERT_TRUE(stub.estimateStart(0.9, &estimate));
    EXPECT_DOUBLE_EQ(estimate, 0.5);
    stub.clearHistory();
    ASSERT_TRUE(stub.estimateStart(0.9, &estimate));
    EXPECT_DOUBLE_EQ(estimate, 0.0);
    context.DBG_B_ZF_ESTIM_START = 0;
    EXPECT_FALSE(stub.estimateStart(0.9, &estimate));
}

// With DBG_B_ZF_SIM_ANNEAL, ev_cuni solves with tolerance 500, then again with half the largest
// residual each solve leaves, until that residual is within the plan tolerance. Every stub's
// finder announces each new tolerance on standard output. The plan tolerance here is not the
// finders' default, and the second change must still anneal down to it (a search resets the
// finder's own copy of the tolerance to the default).
TEST(ev_cuni, AnnealingHalvesTheToleranceDownToThePlanTolerance)
{
    const double planTolerance = 1e-9;
    LinearNet net(1.0);
    net.manager.setPlanType(3);
    net.manager.setTolerance(planTolerance);
    net.context()->DBG_B_ZF_SIM_ANNEAL = 1;
    unsigned selector = 1;
    testing::internal::CaptureStdout();
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, 1.2, 0.0, 0.0), 1);
    testing::internal::GetCapturedStdout();
    auto* cuni = net.step<ev_cuni>();
    ASSERT_NE(cuni, nullptr);

    testing::internal::CaptureStdout();
    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, 1.4, 0.0, 0.0), 1);
    const std::string out = testing::internal::GetCapturedStdout();
    net.expectSolved(1.4);

    std::vector<double> tolerances;   // one announcement per stub: keep the first of each pair
    const std::string tag = "hybZeroFinder::setEpsZeroY(";
    for (const std::string& line : kelo::test::splitLines(out)) {
        if (line.compare(0, tag.size(), tag) != 0)
            continue;
        const double v = std::stod(line.substr(tag.size()));
        if (tolerances.empty() || tolerances.back() != v)
            tolerances.push_back(v);
    }
    ASSERT_GE(tolerances.size(), 4u) << out;
    EXPECT_DOUBLE_EQ(tolerances.front(), 500.0);
    // A solve leaves every residual within the tolerance it ran with, so the next tolerance
    // is at most half the last; the last solve started above half the target. Then the stubs
    // return to the target.
    for (size_t i = 1; i + 1 < tolerances.size(); ++i)
        EXPECT_LE(tolerances[i], tolerances[i - 1] / 2.0) << i;
    EXPECT_GT(tolerances[tolerances.size() - 2], planTolerance / 2.0);
    EXPECT_DOUBLE_EQ(tolerances.back(), planTolerance);
    for (int i = 0; i < cuni->getNumHeads(); ++i)
        EXPECT_LE(std::fabs(cuni->resultValue(i)), planTolerance);
    for (int i = 0; i < cuni->getNumStubs(); ++i) {
        EXPECT_DOUBLE_EQ(cuni->getStub(i)->getEpsZeroY(), planTolerance);
        EXPECT_DOUBLE_EQ(cuni->getStub(i)->getFinder().getStore().epsZeroY, planTolerance);
    }
}

// A failing outer search writes its function over [-1, 1] to "test.fnc" when asked to.
TEST(ev_cuni_unistub, AFailedSearchDumpsItsFunction)
{
    AbsNet net(-1.0);
    net.manager.setPlanType(3);
    net.context()->DBG_P_EVITER_SHOW_GUESSES = 1;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    EXPECT_EQ(net.manager.changeDoubles(net.a, selector, 0.5, 0.0, 0.0), 0);
    const std::vector<std::string> lines = kelo::test::splitLines(kelo::test::readFile("test.fnc"));
    ASSERT_GT(lines.size(), 10u);
    // The local time text ends its own line, so "COMMENT" stands on the second.
    EXPECT_EQ(lines[0].rfind("NAME function from ev_hybr from ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "COMMENT");
    EXPECT_EQ(lines[2], "END_COMMENT");
}

// An unwritable dump is reported and skipped; the search result stands.
TEST(ev_cuni_unistub, AnUnwritableDumpIsReported)
{
    ASSERT_EQ(mkdir("test.fnc", 0755), 0);   // a directory cannot be opened for writing
    AbsNet net(-1.0);
    net.manager.setPlanType(3);
    net.context()->DBG_P_EVITER_SHOW_GUESSES = 1;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(net.manager.changeDoubles(net.a, selector, 0.5, 0.0, 0.0), 0);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStderr(),
                         "ERROR: cannot write the function file \"test.fnc\""));
    EXPECT_DOUBLE_EQ(net.a->getValue(), -1.0);
}

// LinearNet at a = 1: stub 0 guesses x = x0 + 3g, stub 1 then solves e2 for y. With
// z = 1.5y + x + a, e2 = 0 gives y = -(0.5x + 1.5a) / 3.25, which moves from y0 by -6g/13:
// that is stub 1's guess once it is solved.
TEST(ev_cuni_unistub, SampleStepIsTheLargestSolvedInnerGuess)
{
    LinearNet net(1.0);
    unsigned selector = 1;
    auto* cuni = preparedStep<ev_cuni>(net, 3, selector);
    ASSERT_NE(cuni, nullptr);
    ev_cuni_unistub* outer = cuni->getStub(0);
    ASSERT_TRUE(outer->resetHeads());
    double y = 0.0;
    double guess = 0.0;

    ASSERT_TRUE(outer->calcY(-0.2, &y));
    ASSERT_TRUE(outer->largestGuess(&guess, 0));
    EXPECT_NEAR(guess, 1.2 / 13.0, kSolutionTol);
    EXPECT_NEAR(outer->getSampleStep(), 1.2 / 13.0, kSolutionTol);
    net.context()->DBG_B_ZF_GROW_ADAPT = 0;
    EXPECT_DOUBLE_EQ(outer->getSampleStep(), 0.001);
    net.context()->DBG_B_ZF_GROW_ADAPT = 1;

    // A guess below the floor gives the floor.
    ASSERT_TRUE(outer->calcY(0.2, &y));
    ASSERT_TRUE(outer->largestGuess(&guess, 0));
    EXPECT_NEAR(guess, -1.2 / 13.0, kSolutionTol);
    EXPECT_DOUBLE_EQ(outer->getSampleStep(), 0.001);
}
