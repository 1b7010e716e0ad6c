// Change protocol of the manager on scalar networks: prepare, change values, stop.
#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/plans/ev_compos.h"
#include "support/Scratch.h"
#include "tests/network/ScalarNetTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kTol = 1e-9;

using network_test::Net;
using network_test::sawMessage;

}  // namespace

// y = m x + n driven through x: each value gives y from the closed form.
struct LinearCase {
    const char* name;
    double m, n, x;
};
void PrintTo(const LinearCase& c, std::ostream* out) { *out << c.name; }

class LinearChange : public ::testing::TestWithParam<LinearCase> {};

TEST_P(LinearChange, FollowsTheDrivenArgument)
{
    const LinearCase& c = GetParam();
    Net net;
    cn_arg* y = net.arg(0.0, "y");
    cn_arg* x = net.arg(0.0, "x");
    new cn_lnEq(y, net.c(c.m), x, net.c(c.n), &net.manager, "eq");
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    ASSERT_NE(net.manager.getPlan(), nullptr);
    EXPECT_EQ(CNManager::numDistributions(), 1);
    EXPECT_EQ(CNManager::numPlans(), 1);
    for (double dx : {0.0, 1.5, -2.25}) {
        const double xv = c.x + dx;
        ASSERT_EQ(net.manager.changeDoubles(x, selector, xv, 0.0, 0.0), 1);
        EXPECT_NEAR(x->getValue(), xv, kTol);
        EXPECT_NEAR(y->getValue(), c.m * xv + c.n, kTol);
    }
    EXPECT_EQ(net.manager.stopChange(x, selector), 1);
    EXPECT_EQ(net.manager.getPlan(), nullptr);
    EXPECT_EQ(net.manager.getChangeObject(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, LinearChange,
                         ::testing::Values(LinearCase{"rising", 2.0, 1.0, 3.0},
                                           LinearCase{"falling", -0.5, 4.0, 1.0},
                                           LinearCase{"through_origin", 1.0, 0.0, -7.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A chain through the other scalar equations: u = sin(x), v = cos(x), w = |u - v|... solved in
// order from the driven x; a = atan2(u, v) is x itself for x in (-pi, pi).
TEST(CNManagerChange, SolvesAChainOfSinCosAbsAtan2)
{
    Net net;
    cn_arg* x = net.arg(0.1, "x");
    cn_arg* u = net.arg(0.0, "u");
    cn_arg* v = net.arg(1.0, "v");
    cn_arg* d = net.arg(0.0, "d");
    cn_arg* w = net.arg(0.0, "w");
    cn_arg* a = net.arg(0.0, "a");
    new cn_sin(u, x, &net.manager, "s");
    new cn_cos(v, x, &net.manager, "co");
    new cn_lnEq(d, net.c(-1.0), v, u, &net.manager, "diff");   // d = u - v
    new cn_abs(w, d, &net.manager, "ab");
    new cn_atan2(a, u, v, &net.manager, "at");
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    for (double xv : {0.3, 1.2, 2.5, -0.7}) {
        ASSERT_EQ(net.manager.changeDoubles(x, selector, xv, 0.0, 0.0), 1) << xv;
        EXPECT_NEAR(u->getValue(), std::sin(xv), kTol);
        EXPECT_NEAR(v->getValue(), std::cos(xv), kTol);
        EXPECT_NEAR(w->getValue(), std::fabs(std::sin(xv) - std::cos(xv)), kTol);
        EXPECT_NEAR(a->getValue(), xv, kTol);
    }
    net.manager.stopChange(x, selector);
}

// u = sin(x) driven through u: a value beyond [-1, 1] has no x, so nothing may move.
TEST(CNManagerChange, AFailedValueRollsEverythingBack)
{
    for (int tryOthers : {0, 1}) {
        Net net;
        net.manager.setTryOtherDistributions(tryOthers);
        cn_arg* x = net.arg(0.5, "x");
        cn_arg* u = net.arg(std::sin(0.5), "u");
        new cn_sin(u, x, &net.manager, "s");
        unsigned selector = 1;
        ASSERT_EQ(net.manager.prepareForChange(u, selector, 0, 1), 1);
        ASSERT_EQ(net.manager.changeDoubles(u, selector, 0.8, 0.0, 0.0), 1);
        EXPECT_NEAR(x->getValue(), std::asin(0.8), kTol);
        EXPECT_EQ(net.manager.changeDoubles(u, selector, 1.5, 0.0, 0.0), 0);
        EXPECT_NEAR(u->getValue(), 0.8, kTol);
        EXPECT_NEAR(x->getValue(), std::asin(0.8), kTol);
        EXPECT_TRUE(sawMessage(tryOthers ? "No further plans can be constructed"
                                         : "No evaluation plan could be evaluated"));
        // The change stays prepared: the next value uses a plan again.
        ASSERT_NE(net.manager.getPlan(), nullptr);
        ASSERT_EQ(net.manager.changeDoubles(u, selector, -0.5, 0.0, 0.0), 1);
        EXPECT_NEAR(x->getValue(), std::asin(-0.5), kTol);
        net.manager.stopChange(u, selector);
    }
}

// a = s + c with s = sin(t): driving a either moves c (always possible) or s and then t
// (impossible for |a - c| > 1). Other distributions are searched until one evaluates.
TEST(CNManagerChange, TriesOtherDistributionsOnFailure)
{
    Net net;
    net.manager.setTryOtherDistributions(1);
    cn_arg* a = net.arg(0.0, "a");
    cn_arg* s = net.arg(0.0, "s");
    cn_arg* t = net.arg(0.0, "t");
    cn_arg* c = net.arg(0.0, "c");
    new cn_lnEq(a, net.c(1.0), s, c, &net.manager, "sum");
    new cn_sin(s, t, &net.manager, "sn");
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(a, selector, 0, 1), 1);
    ASSERT_EQ(net.manager.changeDoubles(a, selector, 5.0, 0.0, 0.0), 1);
    EXPECT_NEAR(a->getValue(), 5.0, kTol);
    EXPECT_NEAR(s->getValue() + c->getValue(), 5.0, kTol);
    EXPECT_NEAR(s->getValue(), std::sin(t->getValue()), kTol);
    EXPECT_LE(std::fabs(s->getValue()), 1.0);
    net.manager.stopChange(a, selector);
}

TEST(CNManagerChange, AnotherObjectWithoutAutoPlanFailsAtOnce)
{
    Net net;
    cn_arg* y = net.arg(1.0, "y");
    cn_arg* x = net.arg(0.0, "x");
    new cn_lnEq(y, net.c(1.0), x, net.c(1.0), &net.manager, "eq");
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    ev_base* plan = net.manager.getPlan();
    EXPECT_EQ(net.manager.changeDoubles(y, selector, 4.0, 0.0, 0.0), 0);
    EXPECT_EQ(net.manager.getPlan(), plan);
    EXPECT_DOUBLE_EQ(y->getValue(), 1.0);
    net.manager.getContext()->DBG_B_AUTO_PLAN = 1;
    EXPECT_EQ(net.manager.changeDoubles(y, selector, 4.0, 0.0, 0.0), 1);
    EXPECT_NEAR(x->getValue(), 3.0, kTol);
    net.manager.stopChange(y, selector);
}

// A plan type without plans: the preparation fails and leaves no plan behind, so a later value
// cannot run a half-built one even when it may prepare by itself.
TEST(CNManagerChange, AFailedPreparationLeavesNoPlan)
{
    Net net;
    cn_arg* y = net.arg(1.0, "y");
    cn_arg* x = net.arg(0.0, "x");
    new cn_lnEq(y, net.c(2.0), x, net.c(0.0), &net.manager, "eq");
    net.manager.setPlanType(4);
    unsigned selector = 1;
    testing::internal::CaptureStderr();
    EXPECT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("ERROR: invalid plan type !!"),
              std::string::npos);
    EXPECT_EQ(net.manager.getPlan(), nullptr);
    EXPECT_EQ(net.manager.getChangeObject(), nullptr);
    net.manager.setPlanType(0);
    EXPECT_EQ(net.manager.changeDoubles(x, selector, 2.0, 0.0, 0.0), 0);
    EXPECT_DOUBLE_EQ(y->getValue(), 1.0);
}

// Coupled equations need an iterative step; without one (no guesses allowed) the preparation
// fails cleanly.
TEST(CNManagerChange, CoupledEquationsWithoutIterativeStepsFailCleanly)
{
    Net net;
    net.manager.setMaxGuesses(0);
    cn_arg* x = net.arg(0.0, "x");
    cn_arg* y = net.arg(0.0, "y");
    cn_arg* z = net.arg(0.0, "z");
    new cn_lnEq(y, net.c(1.0), x, z, &net.manager, "e1");   // y = x + z
    new cn_lnEq(y, net.c(-1.0), x, net.c(2.0), &net.manager, "e2");   // y = 2 - x
    net.manager.getContext()->DBG_B_REDIST_ALLOWED = 0;
    unsigned selector = 1;
    EXPECT_EQ(net.manager.prepareForChange(z, selector, 0, 1), 0);
    EXPECT_EQ(net.manager.getPlan(), nullptr);
}

// A change object whose constructor is missing: the value cannot be applied, nothing assigned.
TEST(CNManagerChange, AChangeObjectWithoutConstructorAssignsNothing)
{
    Net net;
    cn_arg* y = net.arg(1.0, "y");
    cn_arg* x = net.arg(0.0, "x");
    new cn_lnEq(y, net.c(1.0), x, net.c(1.0), &net.manager, "eq");
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    x->clearConstructor();
    testing::internal::CaptureStderr();
    EXPECT_EQ(net.manager.changeDoubles(x, selector, 5.0, 0.0, 0.0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no constructor for root found"),
              std::string::npos);
    EXPECT_DOUBLE_EQ(x->getValue(), 0.0);
    EXPECT_DOUBLE_EQ(y->getValue(), 1.0);
}

// After a search that used up the watchdog's time, the restoring preparation still gets a plan.
TEST(CNManagerChange, RestoringAfterAWatchdogTimeoutKeepsTheChangePrepared)
{
    Net net;
    net.manager.setTryOtherDistributions(1);
    cn_arg* x = net.arg(0.5, "x");
    cn_arg* u = net.arg(std::sin(0.5), "u");
    cn_arg* w = net.arg(0.5, "w");
    cn_arg* z = net.arg(0.0, "z");
    new cn_sin(u, x, &net.manager, "s");
    new cn_lnEq(w, net.c(1.0), x, z, &net.manager, "e");   // w = x + z: two distributions
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(u, selector, 0, 1), 1);
    static int aborts = 0;
    aborts = 1;
    // The abort query answers yes once: the search of the failing value stops at once.
    net.manager.setAbortQuery([]() { return aborts > 0 ? aborts-- : 0; });
    EXPECT_EQ(net.manager.changeDoubles(u, selector, 3.0, 0.0, 0.0), 0);
    ASSERT_NE(net.manager.getPlan(), nullptr);
    EXPECT_EQ(net.manager.changeDoubles(u, selector, 0.25, 0.0, 0.0), 1);
    EXPECT_NEAR(x->getValue(), std::asin(0.25), kTol);
}

// The same, with a search that really outruns the watchdog: the restoring preparation needs a
// clock of its own, else it finds the time used up and leaves no plan for the next value.
TEST(CNManagerChange, RestoringAfterARealWatchdogTimeoutKeepsTheChangePrepared)
{
    // A limit far above what preparing this net takes, and a slow before-change hook well past it.
    constexpr double kLimitSeconds = 0.2;
    static constexpr auto kSlowHook = std::chrono::milliseconds(300);
    Net net;
    net.manager.setTryOtherDistributions(1);
    net.manager.setWatchdogLimit(kLimitSeconds);
    net.context()->DBG_P_TIME_DRAG = 1;
    cn_arg* x = net.arg(0.5, "x");
    cn_arg* u = net.arg(std::sin(0.5), "u");
    cn_arg* w = net.arg(0.5, "w");
    cn_arg* z = net.arg(0.0, "z");
    new cn_sin(u, x, &net.manager, "s");
    new cn_lnEq(w, net.c(1.0), x, z, &net.manager, "e");   // w = x + z: two distributions
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(u, selector, 0, 1), 1);
    static bool slow = false;
    slow = true;
    net.manager.setChangeHooks(
        [] {
            if (slow)
                std::this_thread::sleep_for(kSlowHook);
            slow = false;
        },
        nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(net.manager.changeDoubles(u, selector, 3.0, 0.0, 0.0), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Watch dog stopped search"),
              std::string::npos);
    ASSERT_NE(net.manager.getPlan(), nullptr);
    EXPECT_EQ(net.manager.changeDoubles(u, selector, 0.25, 0.0, 0.0), 1);
    EXPECT_NEAR(x->getValue(), std::asin(0.25), kTol);
}

// y = 2 switches y = 3 on and itself off; y = 3 breaks the condition and so switches y = 2 back
// on. Each pass undoes the last one, and the value used to repeat its passes for ever.
TEST(CNManagerChange, ConditionsThatSwitchEachOtherEndTheValue)
{
    Net net;
    cn_arg* x = net.arg(0.0, "x");
    cn_arg* y = net.arg(2.0, "y");
    cn_constr* two = new cn_lnEq(y, net.c(0.0), x, net.c(2.0), &net.manager, "two");
    cn_constr* three = new cn_lnEq(y, net.c(0.0), x, net.c(3.0), &net.manager, "three");
    cn_constr* isTwo = new cn_lnEq(y, net.c(0.0), x, net.c(2.0), &net.manager, "isTwo");
    three->disable();
    isTwo->disable();   // only a condition
    auto* whileTwo = new cn_condCnssEntry;
    whileTwo->addCondition(isTwo, 1);
    whileTwo->addDependent(three);
    auto* otherwise = new cn_condCnssEntry;
    otherwise->addCondition(isTwo, 0);
    otherwise->addDependent(two);
    net.manager.push(whileTwo);
    net.manager.push(otherwise);
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    EXPECT_EQ(net.manager.changeDoubles(x, selector, 1.0, 0.0, 0.0), 1);
    // The last pass ran with the constraint that its conditions then switched off.
    EXPECT_NE(two->isDisabled(), three->isDisabled());
    EXPECT_DOUBLE_EQ(y->getValue(), two->isDisabled() ? 2.0 : 3.0);
    EXPECT_NE(net.manager.getPlan(), nullptr);
    net.manager.stopChange(x, selector);
    // A switched-off constraint is in no list of the manager: switch it on so the manager kills it.
    for (cn_constr* c : {two, three, isTwo})
        if (c->isDisabled())
            c->enable();
}

// The graph file is a debug dump into the working directory; a list change used to rewrite it
// every time.
TEST(CNManagerChange, ListChangeWritesTheGraphFileOnlyWithTheGraphDump)
{
    for (int dump : {0, 1}) {
        SCOPED_TRACE(dump);
        std::remove("net_isom.txt");
        Net net;
        cn_arg* y = net.arg(1.0, "y");
        cn_arg* x = net.arg(0.0, "x");
        new cn_lnEq(y, net.c(2.0), x, net.c(1.0), &net.manager, "eq");
        net.context()->DBG_P_BG_DUMP_BEF = dump;
        std::vector<cn_object*> objects{x};
        std::vector<unsigned> selectors{1};
        testing::internal::CaptureStdout();   // the graph dump itself
        EXPECT_EQ(net.manager.changeList(objects, selectors, 1), 1);
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(kelo::test::fileExists("net_isom.txt"), dump == 1);
        net.manager.stopChange(&objects, &selectors);
    }
}

TEST(CNManagerChange, MakeConsistentEvaluatesWithoutMoving)
{
    Net net;
    cn_arg* y = net.arg(7.0, "y");
    cn_arg* x = net.arg(3.0, "x");
    new cn_lnEq(y, net.c(2.0), x, net.c(1.0), &net.manager, "eq");
    EXPECT_TRUE(net.manager.makeConsistent(x));
    EXPECT_DOUBLE_EQ(x->getValue(), 3.0);
    EXPECT_NEAR(y->getValue(), 7.0, kTol);
    EXPECT_EQ(net.manager.getPlan(), nullptr);
}

TEST(CNManagerChange, StatisticsLineUnderItsSwitch)
{
    Net net;
    cn_arg* x = net.arg(0.0, "x");
    cn_arg* y = net.arg(0.0, "y");
    new cn_lnEq(y, net.c(1.0), x, net.c(0.0), &net.manager, "eq");
    net.manager.getContext()->DBG_P_NUM_DISTR_PLANS = 1;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x, selector, 0, 1), 1);
    testing::internal::CaptureStderr();
    net.manager.stopChange(x, selector);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Number of distr / plans: 1 / 1 (head 0, dr 0, OvI 0, OvO 0, Dep 0, NMe 0)\n");
}

namespace {

// y = m x + n that counts how often the refusal check asks it.
class CountedEq : public cn_lnEq {
public:
    using cn_lnEq::cn_lnEq;
    int holds(int which) const override
    {
        ++asked;
        return cn_lnEq::holds(which);
    }
    mutable int asked = 0;
};

}  // namespace

// x1 = 0.5 x0 + 1 driven through x0, beside an unrelated chain y_{i+1} = 0.5 y_i + 1 of which
// one argument keeps its value. The first value evaluates and checks the whole plan; every later
// one only what the change reaches: the unrelated equations are not asked again, they keep
// holding with the values they had, and x1 follows.
TEST(CNManagerChange, LaterValuesCheckOnlyWhatTheChangeReaches)
{
    Net net;
    cn_arg* x0 = net.arg(0.0, "x0");
    cn_arg* x1 = net.arg(1.0, "x1");
    auto* driven = new CountedEq(x1, net.c(0.5), x0, net.c(1.0), &net.manager, "driven");
    std::vector<cn_arg*> y{net.arg(4.0, "y0")};
    std::vector<CountedEq*> unrelated;
    for (int i = 0; i < 20; ++i) {
        y.push_back(net.arg(0.0, "y"));
        unrelated.push_back(new CountedEq(y[size_t(i) + 1], net.c(0.5), y[size_t(i)], net.c(1.0),
                                          &net.manager, "unrelated"));
    }
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(x0, selector, 0, 1), 1);
    ASSERT_EQ(net.manager.changeDoubles(x0, selector, 1.0, 0.0, 0.0), 1);
    std::vector<double> yFirst;
    for (size_t i = 0; i < y.size(); ++i) {
        yFirst.push_back(y[i]->getValue());
        if (i > 0) {
            EXPECT_NEAR(yFirst[i], 0.5 * yFirst[i - 1] + 1.0, kTol) << i;
        }
    }
    std::vector<int> askedBefore;
    for (const CountedEq* eq : unrelated)
        askedBefore.push_back(eq->asked);
    const int drivenBefore = driven->asked;
    for (double v : {2.0, -3.5, 7.25}) {
        ASSERT_EQ(net.manager.changeDoubles(x0, selector, v, 0.0, 0.0), 1);
        EXPECT_NEAR(x1->getValue(), 0.5 * v + 1.0, kTol);
    }
    EXPECT_GT(driven->asked, drivenBefore);
    for (size_t i = 0; i < unrelated.size(); ++i)
        EXPECT_EQ(unrelated[i]->asked, askedBefore[i]) << i;
    for (size_t i = 0; i < y.size(); ++i)
        EXPECT_EQ(y[i]->getValue(), yFirst[i]) << i;
    net.manager.stopChange(x0, selector);
}
