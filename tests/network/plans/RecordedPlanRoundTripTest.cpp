// tests/network/plans/RecordedPlanRoundTripTest.cpp
//
// A plan the manager composed for a change is recorded, dumped, copied and rebuilt into steps;
// the rebuilt steps must compute what the composed plan computes, and the plan's XML dump must be
// a well-formed document.
#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/plans/XmlWriter.h"
#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_compos.h"
#include "network/plans/extPlanDef.h"
#include "tests/network/plans/RecordedPlanTestSupport.h"
#include "tests/support/Scratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

using kelo::test::haveProgram;
using kelo::test::runProgram;

namespace {

constexpr double kTol = 1e-9;

// Driven through a:
//   b = 3a + 1,  c = 2b,  t = atan2(c, a),  s = sin(t),  k = cos(a).
struct ScalarNet : network_test::MappedNet<network_test::TrigMapHandler> {
    cn_arg *a, *b, *c, *t, *s, *k;

    explicit ScalarNet(bool equationOfBFirst = true)
    {
        a = arg("a", 0.5);
        b = arg("b", 2.5);
        c = arg("c", 5.0);
        t = arg("t", std::atan2(5.0, 0.5));
        s = arg("s", std::sin(std::atan2(5.0, 0.5)));
        k = arg("k", std::cos(0.5));
        // The order the equations are made in is the order of b's users, which a rebuilt step
        // must not depend on.
        if (equationOfBFirst) {
            new cn_lnEq(b, constant(3.0), a, constant(1.0), &manager, "eq1");
            new cn_lnEq(c, constant(2.0), b, constant(0.0), &manager, "eq2");
        } else {
            new cn_lnEq(c, constant(2.0), b, constant(0.0), &manager, "eq2");
            new cn_lnEq(b, constant(3.0), a, constant(1.0), &manager, "eq1");
        }
        new cn_atan2(t, c, a, &manager, "eq3");
        new cn_sin(s, t, &manager, "eq4");
        new cn_cos(k, a, &manager, "eq5");
    }

    // The values every argument must have for the input av, from the closed forms.
    void expectClosedForms(double av, bool evaluation) const
    {
        auto v = [evaluation](const cn_arg* x) { return evaluation ? x->getEvalValue() : x->getValue(); };
        const double bv = 3.0 * av + 1.0;
        const double cv = 2.0 * bv;
        const double tv = std::atan2(cv, av);
        EXPECT_NEAR(v(a), av, kTol) << av;
        EXPECT_NEAR(v(b), bv, kTol) << av;
        EXPECT_NEAR(v(c), cv, kTol) << av;
        EXPECT_NEAR(v(t), tv, kTol) << av;
        EXPECT_NEAR(v(s), std::sin(tv), kTol) << av;
        EXPECT_NEAR(v(k), std::cos(av), kTol) << av;
    }
};

std::string dumpText(const extPlanDef& plan)
{
    testing::internal::CaptureStderr();
    plan.dump();
    return testing::internal::GetCapturedStderr();
}

const double kInputs[] = {0.5, 2.0, -1.25, 7.0, -0.1};

// Prepares the change of a, records the composed plan, rebuilds it and compares for every input.
void roundTrip(bool equationOfBFirst)
{
    ScalarNet net(equationOfBFirst);
    unsigned selector = 1;
    extPlanDef recorded;
    auto* composed = net.prepareAndRecord(net.a, selector, recorded);
    ASSERT_NE(composed, nullptr);
    ASSERT_EQ(recorded.count(), composed->getCount());
    EXPECT_EQ(recorded.maxGuessDepth(), 0);

    // The dump names every step of the composed plan, in plan order.
    const std::string dump = dumpText(recorded);
    size_t at = 0;
    for (int i = 0; i < composed->getCount(); ++i) {
        const char* kind = evaluatorTypeName(composed->stepAt(i)->getKindId());
        ASSERT_NE(kind, nullptr) << i;
        const size_t found = dump.find(std::string(kind) + " (", at);
        ASSERT_NE(found, std::string::npos) << kind << " in\n" << dump;
        at = found + 1;
    }
    for (const char* name : {"( b :", "( c :", "( t :", "( s :", "( k :"})
        EXPECT_NE(dump.find(name), std::string::npos) << name << " in\n" << dump;

    extPlanDef copy(recorded);
    recorded.clear();
    EXPECT_EQ(dumpText(copy), dump);

    // Rebuilt the way a solver rebuilds a kept plan: step for step the composed one.
    ev_solver solver(net.manager.getContext(), 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    ASSERT_TRUE(solver.buildFromExtPlan(&copy, cursor));
    EXPECT_EQ(cursor, nullptr);
    ASSERT_EQ(solver.getCount(), composed->getCount());
    for (int i = 0; i < composed->getCount(); ++i) {
        EXPECT_EQ(solver.stepAt(i)->getKindId(), composed->stepAt(i)->getKindId()) << i;
        EXPECT_EQ(solver.stepAt(i)->getTarget(), composed->stepAt(i)->getTarget()) << i;
    }
    ev_base* input = solver.stepAt(0);
    ASSERT_EQ(input->getTarget(), net.a);

    auto runRebuilt = [&](double av) {
        ASSERT_EQ(input->init_arg(av, 0.0, 0.0), 1) << av;
        ASSERT_EQ(solver.evaluate(), 1) << av;
    };
    // Far from every input, so a rebuilt plan that computed nothing cannot pass.
    const double kScramble = 40.0;

    // For every input: the manager runs the composed plan and commits; the rebuilt plan then
    // computes the same values into the evaluation values and leaves the committed ones alone.
    for (double av : kInputs) {
        ASSERT_EQ(net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0), 1) << av;
        net.expectClosedForms(av, false);

        runRebuilt(kScramble);
        net.expectClosedForms(kScramble, true);
        net.expectClosedForms(av, false);
        runRebuilt(av);
        net.expectClosedForms(av, true);
        net.expectClosedForms(av, false);
    }
    EXPECT_EQ(net.manager.stopChange(net.a, selector), 1);
}

}  // namespace

TEST(RecordedPlanRoundTrip, RebuiltPlanGivesTheValuesOfTheComposedPlan)
{
    for (bool equationOfBFirst : {true, false}) {
        SCOPED_TRACE(equationOfBFirst ? "b = 3a + 1 made first" : "c = 2b made first");
        roundTrip(equationOfBFirst);
    }
}

TEST(RecordedPlanRoundTrip, XmlDumpOfTheComposedPlanIsWellFormed)
{
    if (!haveProgram("xmllint"))
        GTEST_SKIP() << "xmllint not installed";
    ScalarNet net;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ev_base* plan = net.manager.getPlan();
    ASSERT_NE(plan, nullptr);
    for (bool indent : {true, false}) {
        XmlObjectCollection ids;
        ids.withObjects = true;
        ids.withValues = true;
        std::ostringstream out;
        {
            XmlWriter writer(out, indent);
            EXPECT_GT(plan->writeXml(writer, ids), 0);
        }
        const std::string text = out.str();
        for (const char* name : {"\"b\"", "\"c\"", "\"t\"", "\"s\"", "\"k\""})
            EXPECT_NE(text.find(name), std::string::npos) << name << " in\n" << text;
        std::ofstream("plan.xml") << text;
        const auto result = runProgram({"xmllint", "--noout", "plan.xml"});
        EXPECT_EQ(result.exitCode, 0) << result.output << text;
    }
    net.manager.stopChange(net.a, selector);
}
