// tests/planar/cs_2dPlanCfgTest.cpp
//
// The configurations of the plan: which of the two solutions each two-solution step takes,
// stepped by name, reset and counted through like an odometer, and read back as text and pairs.
#include "tests/planar/cs_2dTestSupport.h"

#include "network/graph/cn_arg.h"
#include "network/plans/extPlanDef.h"
#include "tests/support/Scratch.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using namespace cs2d_test;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

}  // namespace

class cs_2dPlanCfgTest : public SolverTest {
protected:
    std::string cfgText()
    {
        std::string text = "stale";
        solver->getPlanCfgText(text, false);
        return text;
    }
    // One crank step; C must then lie on the given side of B -> D.
    ::testing::AssertionResult crankTo(double angle, double side)
    {
        TestParam source("source", angle);
        if (solver->chgParam(&m.theta, &source) != 1)
            return ::testing::AssertionFailure() << "rejected at " << angle;
        const point_obj expected = FourBar::couplerAt(angle, side);
        if (std::fabs(m.c.getX() - expected.x) > kSamePosition ||
            std::fabs(m.c.getY() - expected.y) > kSamePosition)
            return ::testing::AssertionFailure()
                   << "C at (" << m.c.getX() << ", " << m.c.getY() << ") at " << angle;
        return ::testing::AssertionSuccess();
    }

    FourBar m;
};

TEST_F(cs_2dPlanCfgTest, WithoutAPlanNothingIsStepped)
{
    m.describe(*solver);
    solver->getContext()->DBG_P_PLAN_CFG_CHG = 1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(solver->resetPlanCfg());
    EXPECT_FALSE(solver->setPlanCfg("C", 1));
    EXPECT_FALSE(solver->nextPlanCfg());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(cfgText(), "");
    std::vector<std::pair<int, int>> configs{{9, 9}};
    EXPECT_FALSE(solver->collectConfigs(configs));
    extPlanDef empty;
    EXPECT_TRUE(solver->calcConfigs(&empty, configs));
    EXPECT_TRUE(configs.empty());
    extPlanDef recorded;
    EXPECT_TRUE(solver->getExtPlanDef(&recorded));
    EXPECT_EQ(recorded.count(), 0);
}

TEST_F(cs_2dPlanCfgTest, SetPlanCfgChoosesTheBranchOfTheNextStep)
{
    m.describe(*solver);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    ASSERT_TRUE(crankTo(0.35, 1.0));
    EXPECT_TRUE(contains(cfgText(), "[C:0 of 2]")) << cfgText();
    solver->getContext()->DBG_P_PLAN_CFG_CHG = 1;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(solver->setPlanCfg("C", 1));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "new plan cfg: " + cfgText() + "\n");
    EXPECT_TRUE(contains(cfgText(), "[C:1 of 2]")) << cfgText();
    ASSERT_TRUE(crankTo(0.4, -1.0));
    ASSERT_TRUE(crankTo(0.45, -1.0));
    std::vector<std::pair<int, int>> configs;
    ASSERT_TRUE(solver->collectConfigs(configs));
    EXPECT_NE(std::find_if(configs.begin(), configs.end(),
                           [](const std::pair<int, int>& p) { return p.second == 1; }),
              configs.end());
    // Unknown steps and configurations out of range change nothing.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(solver->setPlanCfg("nosuchstep", 1));
    EXPECT_FALSE(solver->setPlanCfg("C", 2));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    ASSERT_TRUE(solver->setPlanCfg("C", 0));
    ASSERT_TRUE(crankTo(0.5, 1.0));
    EXPECT_EQ(solver->stopChg(&m.theta), 1);
}

TEST_F(cs_2dPlanCfgTest, NextPlanCfgCountsThroughEveryCombination)
{
    m.describe(*solver);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    ASSERT_TRUE(solver->resetPlanCfg());
    EXPECT_TRUE(contains(cfgText(), "[C:0 of 2]")) << cfgText();
    EXPECT_TRUE(contains(cfgText(), "[B:0 of 2]")) << cfgText();
    // C is the first digit of the odometer, B the second; the last combination wraps to zero.
    const char* const expected[][2] = {
        {"[C:1 of 2]", "[B:0 of 2]"}, {"[C:0 of 2]", "[B:1 of 2]"}, {"[C:1 of 2]", "[B:1 of 2]"}};
    for (const auto& e : expected) {
        ASSERT_TRUE(solver->nextPlanCfg());
        EXPECT_TRUE(contains(cfgText(), e[0]) && contains(cfgText(), e[1])) << cfgText();
    }
    EXPECT_FALSE(solver->nextPlanCfg());
    EXPECT_TRUE(contains(cfgText(), "[C:0 of 2]")) << cfgText();
    EXPECT_TRUE(contains(cfgText(), "[B:0 of 2]")) << cfgText();
}

TEST_F(cs_2dPlanCfgTest, CalcConfigsReadsTheBranchFromThePicture)
{
    m.describe(*solver);
    ASSERT_NE(solver->initChg(&m.theta, 1), 0);
    ASSERT_TRUE(crankTo(0.35, 1.0));
    extPlanDef recorded;
    ASSERT_TRUE(solver->getExtPlanDef(&recorded));
    int coupler = -1;
    int index = 0;
    for (extPlanDefEntry* e = recorded.first(); e != nullptr; e = e->next(), ++index)
        if (e->getTargetName() == "C")
            coupler = index;
    ASSERT_GE(coupler, 0);
    std::vector<std::pair<int, int>> configs;
    ASSERT_TRUE(solver->calcConfigs(&recorded, configs));
    EXPECT_TRUE(configs.empty());
    ASSERT_TRUE(solver->setPlanCfg("C", 1));
    ASSERT_TRUE(crankTo(0.4, -1.0));
    ASSERT_TRUE(solver->calcConfigs(&recorded, configs));
    ASSERT_EQ(configs.size(), 1u);
    EXPECT_EQ(configs[0], std::make_pair(coupler, 1));
}

namespace {

// A scalar net in a solver's own manager: p = cos t, q = sin t, q = p + a. Driving a, no step
// reaches t, so the plan guesses it; the line meets the unit circle twice, so the guess step
// has two configurations ("[t:n of 2]"). Consistent at a = 0.5 on the branch
// t = pi/4 + asin(a / sqrt 2), where sin t - cos t = sqrt 2 sin(t - pi/4) = a.
struct CircleInSolver {
    static constexpr double kA = 0.5;
    CircleInSolver()
    {
        const double t0 = kPi / 4 + std::asin(kA / std::sqrt(2.0));
        a = arg(kA, "a");
        cn_arg* t = arg(t0, "t");
        cn_arg* p = arg(std::cos(t0), "p");
        cn_arg* q = arg(std::sin(t0), "q");
        new cn_cos(p, t, &impl(), "pc");
        new cn_sin(q, t, &impl(), "qs");
        new cn_lnEq(q, impl().makeConstArg(1.0, nullptr), p, a, &impl(), "line");
    }
    cn_arg* arg(double value, const char* name)
    {
        auto* x = new cn_arg(value, &impl(), name);
        x->ev_init();
        return x;
    }
    cs_2d& impl() { return *dynamic_cast<cs_2d*>(solver.get()); }
    std::string cfgText(bool evaluate)
    {
        std::string text;
        solver->getPlanCfgText(text, evaluate);
        return text;
    }

    std::unique_ptr<cs_virtInterface2d> solver{createPlanarSolver()};
    cn_arg* a = nullptr;
};

}  // namespace

// Each solver names the debug plots of its iterative steps after its own configuration text.
// The text used to be one for the whole program: the solver made last named every plot.
TEST(cs_2dPlanCfgText, EachSolverNamesItsOwnDebugPlots)
{
    CircleInSolver first;
    CircleInSolver second;
    unsigned selector = 1;
    ASSERT_EQ(first.impl().prepareForChange(first.a, selector, 0, 1), 1);
    ASSERT_EQ(second.impl().prepareForChange(second.a, selector, 0, 1), 1);
    EXPECT_EQ(second.cfgText(true), "[t:0 of 2]");   // evaluated: the zeros are counted
    ASSERT_TRUE(second.solver->setPlanCfg("t", 1));
    EXPECT_EQ(second.cfgText(false), "[t:1 of 2]");
    EXPECT_EQ(first.cfgText(true), "[t:0 of 2]");

    // The plot goes through the converter; none is found here, which is no failure.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (kelo::test::scratchDir() + "/nothing-here").c_str(), 1);
    first.impl().getContext()->DBG_P_EVITER_SHOW_GUESSES = 1;
    const int result = first.impl().changeDoubles(first.a, selector, CircleInSolver::kA, 0, 0);
    setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(result, 1);
    // "[t:0 of 2]" with every character outside [A-Za-z0-9_.-] made '_'.
    EXPECT_TRUE(kelo::test::fileExists("test__t_0_of_2_.fnc"));
    EXPECT_FALSE(kelo::test::fileExists("test__t_1_of_2_.fnc"));
}
