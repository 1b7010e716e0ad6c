// tests/network/plans/ev_hybrTest.cpp
//
// The hybrid iterative step: coupled scalar unknowns solved inside a plan through the change
// protocol, its zeros as configurations, draining into the enclosing plan, rebuilding from a
// recorded plan and the debug plot.
#include "network/CNManager.h"
#include "network/transfer/CSTO_NFT.h"
#include "network/graph/cn_arg.h"
#include "network/containers/cn_list.h"
#include "network/containers/dblVector.h"
#include "network/plans/ev_arg.h"
#include "network/plans/ev_compos.h"
#include "network/plans/ev_hybr.h"
#include "network/plans/ev_meas.h"
#include "network/plans/extPlanDef.h"
#include "tests/network/plans/RecordedPlanTestSupport.h"
#include "tests/support/Scratch.h"
#include "support/ZeroDumpLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using kelo::test::fileExists;
using kelo::test::readFile;
using kelo::test::scratchDir;
using kelo::test::splitLines;
using kelo::test::writeFile;

namespace {

// A zero is accepted when |residual| <= 1e-7 (the plan tolerance). On every tested drag the
// residual's slope in the unknowns is at least 0.2, so the unknowns lie within 5e-7 of the
// exact root; 1e-5 leaves room without admitting the other branch (at least 0.28 away).
constexpr double kRootTol = 1e-5;

// The point (p, q) = (cos t, sin t) on the unit circle meets the line q = p + a, driven through a.
// No unknown follows from a alone, so the plan must guess one. sin t - cos t = a, that is
// sqrt(2) sin(t - pi/4) = a: the two branches below meet at a = sqrt(2) and vanish beyond.
// u = 2t is an output that needs only t.
double nearBranch(double a) { return kPi / 4 + std::asin(a / std::sqrt(2.0)); }
double farBranch(double a) { return 5 * kPi / 4 - std::asin(a / std::sqrt(2.0)); }

// Also makes the measurements, found by their constraint's name.
class CircleHandler : public network_test::TrigMapHandler {
public:
    CNManager* manager = nullptr;

    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override
    {
        if (entry->isMeasurement()) {
            if (entry->getCnsNames().empty())
                return nullptr;
            cn_constr* measured = manager->findConstraintByName(entry->getCnsNames()[0].c_str());
            return measured != nullptr ? measured->makeMeasurement() : nullptr;
        }
        return TrigMapHandler::applyExtPlanDef(entry);
    }
};

struct CircleNet : network_test::MappedNet<CircleHandler> {
    cn_arg *a, *t, *p, *q, *u;
    cn_cos* pc;
    cn_sin* qs;
    cn_lnEq* line;
    cn_lnEq* twice;

    // Starts consistent at a0 on the branch through t0.
    CircleNet(double a0, double t0)
    {
        handler.manager = &manager;
        a = arg("a", a0);
        t = arg("t", t0);
        p = arg("p", std::cos(t0));
        q = arg("q", std::sin(t0));
        u = arg("u", 2 * t0);
        pc = new cn_cos(p, t, &manager, "pc");
        qs = new cn_sin(q, t, &manager, "qs");
        line = new cn_lnEq(q, constant(1.0), p, a, &manager, "line");
        twice = new cn_lnEq(u, constant(2.0), t, constant(0.0), &manager, "twice");
    }
    cnContext* context() { return manager.getContext(); }

    // The committed values are those of the root t at input av.
    void expectCommitted(double av, double tv) const
    {
        EXPECT_NEAR(a->getValue(), av, 1e-12);
        EXPECT_NEAR(t->getValue(), tv, kRootTol) << "a = " << av;
        EXPECT_NEAR(p->getValue(), std::cos(tv), kRootTol) << "a = " << av;
        EXPECT_NEAR(q->getValue(), std::sin(tv), kRootTol) << "a = " << av;
        EXPECT_NEAR(u->getValue(), 2 * tv, 2 * kRootTol) << "a = " << av;
    }
};

// The first iterative step of the manager's plan (null when there is none).
ev_hybr* hybridOf(CNManager& manager)
{
    auto* plan = dynamic_cast<ev_compos*>(manager.getPlan());
    for (int i = 0; plan != nullptr && i < plan->getCount(); ++i)
        if (auto* step = dynamic_cast<ev_hybr*>(plan->stepAt(i)))
            return step;
    return nullptr;
}

std::vector<std::string> typeNames(const ev_compos& step)
{
    std::vector<std::string> names;
    for (int i = 0; i < step.getCount(); ++i)
        names.emplace_back(step.stepAt(i)->getTypeName());
    return names;
}

// The step by hand, as plan construction makes it for the circle: guess t, p = cos t, u = 2t,
// q = sin t, measure q - (p + a). A failing step after the guess makes every sample undefined.
std::unique_ptr<ev_hybr> handBuilt(CircleNet& net, bool failingStep = false)
{
    auto step = std::make_unique<ev_hybr>(net.context(), 4, 0, "");
    auto add = [&](ev_base* s, cn_arg* target) {
        step->addStep(s);
        if (target != nullptr)
            target->setConstructor(s);
    };
    add(new gs_arg(net.t), net.t);
    if (failingStep)
        add(new ev_fail(), nullptr);
    add(new ev_arg_cos(net.p, net.pc), net.p);
    add(new ev_arg_lnEq(net.u, net.twice), net.u);
    add(new ev_arg_sin(net.q, net.qs), net.q);
    add(new ms_lnEq(net.line), nullptr);
    step->finishPlan();
    return step;
}

}  // namespace

// ---- the change protocol ---------------------------------------------------------------------

// A drag starting on either branch stays on it (the zero nearest the current position), and
// where the branches have met and vanished the change fails without assigning anything.
struct DragCase {
    const char* name;
    double (*branch)(double);
};
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class ev_hybrDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(ev_hybrDrag, FollowsItsBranchUntilTheBranchEnds)
{
    const DragCase& c = GetParam();
    const double a0 = 0.5;
    CircleNet net(a0, c.branch(a0));
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ev_hybr* hybrid = hybridOf(net.manager);
    ASSERT_NE(hybrid, nullptr);
    EXPECT_STREQ(hybrid->getName(), "t");
    EXPECT_STREQ(hybrid->stepAt(0)->getTypeName(), "gs_arg");
    EXPECT_NE(dynamic_cast<ev_meas*>(hybrid->stepAt(hybrid->getCount() - 1)), nullptr);
    EXPECT_EQ(hybrid->plotDimension(), 1);

    for (double av : {0.6, 0.8, 1.0, 1.2, 1.3, 1.4}) {
        ASSERT_EQ(net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0), 1) << av;
        net.expectCommitted(av, c.branch(av));
    }
    const double lastT = net.t->getValue();
    EXPECT_EQ(net.manager.changeDoubles(net.a, selector, 1.45, 0.0, 0.0), 0);
    net.expectCommitted(1.4, lastT);
    EXPECT_EQ(net.manager.stopChange(net.a, selector), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, ev_hybrDrag,
                         ::testing::Values(DragCase{"near_branch", nearBranch},
                                           DragCase{"far_branch", farBranch}),
                         [](const auto& info) { return std::string(info.param.name); });

// T = atan2(P, Q), P = z Q + T, Q = T + P: every equation holds all three unknowns, so after one
// guess nothing follows and a nested step guesses a second one. With k = (1 + z) / (1 - z):
// P = k T, Q = (1 + k) T, hence T = atan2(k, 1 + k) on the branch T > 0.
TEST(ev_hybr, NestedStepSolvesTwoCoupledGuesses)
{
    auto expected = [](double z) {
        const double k = (1 + z) / (1 - z);
        return std::atan2(k, 1 + k);
    };
    CNManager manager;
    auto arg = [&](double v, const char* name) {
        auto* x = new cn_arg(v, &manager, name);
        x->ev_init();
        return x;
    };
    const double z0 = 0.5;
    const double k0 = (1 + z0) / (1 - z0);
    const double t0 = expected(z0);
    cn_arg* z = arg(z0, "z");
    cn_arg* T = arg(t0, "T");
    cn_arg* P = arg(k0 * t0, "P");
    cn_arg* Q = arg((1 + k0) * t0, "Q");
    new cn_atan2(T, P, Q, &manager, "e1");
    new cn_lnEq(P, z, Q, T, &manager, "e2");
    new cn_lnEq(Q, manager.makeConstArg(1.0, ""), T, P, &manager, "e3");
    unsigned selector = 1;
    ASSERT_EQ(manager.prepareForChange(z, selector, 0, 1), 1);
    ev_hybr* outer = hybridOf(manager);
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(outer->innerFunction(), nullptr);
    EXPECT_EQ(outer->plotDimension(), 2);

    for (double zv : {0.45, 0.4, 0.3, 0.2}) {
        ASSERT_EQ(manager.changeDoubles(z, selector, zv, 0.0, 0.0), 1) << zv;
        const double k = (1 + zv) / (1 - zv);
        EXPECT_NEAR(T->getValue(), expected(zv), kRootTol) << zv;
        EXPECT_NEAR(P->getValue(), k * expected(zv), 10 * kRootTol) << zv;
        EXPECT_NEAR(Q->getValue(), (1 + k) * expected(zv), 10 * kRootTol) << zv;
    }
    manager.stopChange(z, selector);

    // One guess is not enough: the nested step is refused and counted.
    manager.setMaxGuesses(1);
    EXPECT_EQ(manager.prepareForChange(z, selector, 0, 1), 0);
    EXPECT_GE(manager.getContext()->statCounters.Dep, 1);
}

// With DBG_B_ZF_ITR_ALL the configuration selects the zero in ascending order of the guess.
TEST(ev_hybr, ConfigurationSelectsTheNthZero)
{
    const double a0 = 0.5;
    CircleNet net(a0, nearBranch(a0));
    net.context()->DBG_B_ZF_ITR_ALL = 1;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ev_hybr* hybrid = hybridOf(net.manager);
    ASSERT_NE(hybrid, nullptr);
    // Guess range t0 +- 3 holds both branches: near (x = 0) and far (x = 0.81). The current
    // position is itself a zero and counts once (it used to count again through a crossing
    // recorded next to it).
    EXPECT_EQ(hybrid->getNumConfigs(), 2);

    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, a0, 0.0, 0.0), 1);
    net.expectCommitted(a0, nearBranch(a0));
    ASSERT_TRUE(hybrid->setConfig(1));
    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, a0, 0.0, 0.0), 1);
    net.expectCommitted(a0, farBranch(a0));
    std::string text;
    hybrid->appendConfigText(text);
    EXPECT_EQ(text, "[t:1 of 2]");

    // A guess range that now holds one zero: there is no second zero, the step fails and
    // nothing moves (it used to read past the end of the zero list).
    net.context()->guessScale = 1.0;
    EXPECT_EQ(net.manager.changeDoubles(net.a, selector, 0.55, 0.0, 0.0), 0);
    net.expectCommitted(a0, farBranch(a0));
    ASSERT_EQ(hybrid->resetConfig(), 1);
    ASSERT_EQ(net.manager.changeDoubles(net.a, selector, 0.55, 0.0, 0.0), 1);
    net.expectCommitted(0.55, farBranch(0.55));
}

// ---- draining --------------------------------------------------------------------------------

struct DrainCase {
    const char* name;
    int decreaseIterative;   // DBG_B_DECR_ITR
    int moved;
    std::vector<std::string> kept;
};
void PrintTo(const DrainCase& c, std::ostream* out) { *out << c.name; }

class ev_hybrDrain : public ::testing::TestWithParam<DrainCase> {};

// u = 2t does not feed the measurement: it moves behind the iterative step, the rest stays.
TEST_P(ev_hybrDrain, MovesOnlyStepsTheMeasurementDoesNotNeed)
{
    const DrainCase& c = GetParam();
    CircleNet net(0.5, nearBranch(0.5));
    net.context()->DBG_B_DECR_ITR = c.decreaseIterative;
    auto hybrid = handBuilt(net);
    ev_solver parent(net.context(), 0, 0, "parent");
    EXPECT_EQ(hybrid->drainToParent(&parent), c.moved);
    EXPECT_EQ(typeNames(*hybrid), c.kept);
    ASSERT_EQ(parent.getCount(), c.moved);
    if (c.moved == 1) {
        EXPECT_EQ(parent.stepAt(0)->getTarget(), net.u);
    }
    // The step still solves the circle without the moved step.
    net.a->setValue(0.6, 1);
    net.a->ev_init();
    ASSERT_EQ(hybrid->evaluate(), 1);
    EXPECT_NEAR(net.t->getEvalValue(), nearBranch(0.6), kRootTol);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ev_hybrDrain,
    ::testing::Values(DrainCase{"decrease_on", 1, 1, {"gs_arg", "ev_arg_cos", "ev_arg_sin", "ms_lnEq"}},
                      DrainCase{"decrease_off", 0, 0,
                                {"gs_arg", "ev_arg_cos", "ev_arg_lnEq", "ev_arg_sin", "ms_lnEq"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the function ----------------------------------------------------------------------------

struct SampleCase {
    const char* name;
    double aValue;
    bool failingStep;
    bool defined;
};
void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

class ev_hybrSample : public ::testing::TestWithParam<SampleCase> {};

// compute_errors answers what calcY answers: an undefined sample must not pass as a value.
TEST_P(ev_hybrSample, ComputeErrorsReportsWhetherTheSampleIsDefined)
{
    const SampleCase& c = GetParam();
    const double t0 = nearBranch(0.5);
    CircleNet net(0.5, t0);
    net.a->setValue(c.aValue, 1);
    net.a->ev_init();
    auto hybrid = handBuilt(net, c.failingStep);
    ASSERT_TRUE(hybrid->resetHeads());
    dblVector x(1);
    dblVector y(1);
    x[0] = 0.1;
    EXPECT_EQ(hybrid->compute_errors(x, y), c.defined);
    if (c.defined) {
        // Guess t = t0 + 3x (no bounds on t, guess scale 3).
        const double tv = t0 + 3 * 0.1;
        EXPECT_NEAR(y[0], std::sin(tv) - (std::cos(tv) + c.aValue), 1e-12);
        EXPECT_NEAR(hybrid->guessValue(0), 0.1, 1e-12);
    } else {
        EXPECT_TRUE(std::isnan(y[0]));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ev_hybrSample,
    ::testing::Values(SampleCase{"defined", 0.5, false, true},
                      SampleCase{"failing_step", 0.5, true, false},
                      SampleCase{"nan_residual", std::numeric_limits<double>::quiet_NaN(), false,
                                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ev_hybr, ComputeErrorsRefusesOtherSizes)
{
    CircleNet net(0.5, nearBranch(0.5));
    auto hybrid = handBuilt(net);
    dblVector x(2);
    dblVector y(1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(hybrid->compute_errors(x, y));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR : ev_multi::compute_errors() bad number\n");
}

// Named values are pinned on the targets of the steps of that name after every sample.
TEST(ev_hybr, IterationHookPinsNamedTargets)
{
    CircleNet net(0.5, nearBranch(0.5));
    auto hybrid = handBuilt(net);
    ASSERT_TRUE(hybrid->resetHeads());
    g_hybrIterationValues = {hybrIterationValue{"u", {7.0, 0.0, 0.0}}};
    double y = 1.0;
    const bool defined = hybrid->calcY(0.0, &y);
    g_hybrIterationValues.clear();
    ASSERT_TRUE(defined);
    EXPECT_NEAR(y, 0.0, 1e-12);   // the start is a root
    EXPECT_DOUBLE_EQ(net.u->getEvalValue(), 7.0);
    EXPECT_NEAR(net.t->getEvalValue(), nearBranch(0.5), 1e-12);
}

// ---- recorded plans --------------------------------------------------------------------------

// The composed plan is recorded (its block flattened into gs ... ms) and rebuilt; the step after
// the block is rebuilt too, and the rebuilt plan computes what the composed one computes.
TEST(ev_hybr, RebuiltPlanWithAGuessBlockGivesTheSameValues)
{
    const double a0 = 0.5;
    CircleNet net(a0, nearBranch(a0));
    unsigned selector = 1;
    extPlanDef recorded;
    auto* composed = net.prepareAndRecord(net.a, selector, recorded);
    ASSERT_NE(composed, nullptr);
    EXPECT_EQ(recorded.maxGuessDepth(), 1);

    ev_solver solver(net.context(), 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    ASSERT_TRUE(solver.buildFromExtPlan(&recorded, cursor));
    EXPECT_EQ(cursor, nullptr);
    ASSERT_EQ(typeNames(solver), typeNames(*composed));
    for (int i = 0; i < solver.getCount(); ++i)
        EXPECT_EQ(solver.stepAt(i)->getTarget(), composed->stepAt(i)->getTarget()) << i;
    auto* block = dynamic_cast<ev_hybr*>(solver.stepAt(1));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(typeNames(*block), typeNames(*hybridOf(net.manager)));
    EXPECT_STREQ(block->getName(), "t");
    EXPECT_EQ(solver.stepAt(2)->getTarget(), net.u);
    solver.setEpsZeroY(1e-7);

    ev_base* input = solver.stepAt(0);
    ASSERT_EQ(input->getTarget(), net.a);
    for (double av : {0.7, 1.1, 0.2}) {
        // The rebuilt plan from the committed state; its values stay evaluation values.
        ASSERT_EQ(input->init_arg(av, 0.0, 0.0), 1);
        ASSERT_EQ(solver.evaluate(), 1) << av;
        const double tv = net.t->getEvalValue();
        const double uv = net.u->getEvalValue();
        EXPECT_NEAR(tv, nearBranch(av), kRootTol) << av;
        solver.rollback();
        // The composed plan through the manager commits the same values.
        ASSERT_EQ(net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0), 1) << av;
        EXPECT_NEAR(net.t->getValue(), tv, kRootTol) << av;
        EXPECT_NEAR(net.u->getValue(), uv, 2 * kRootTol) << av;
    }
    net.manager.stopChange(net.a, selector);
}

namespace {

// Builds a step from the entry's kind alone: a guess of t, a measurement of the line, else a
// do-nothing step.
class KindHandler : public extPlanDefHandler {
public:
    explicit KindHandler(CircleNet& net) : net_(net) {}
    ev_base* applyExtPlanDef(extPlanDefEntry* entry) override
    {
        switch (entry->getKind()) {
        case evKindGsArg: return new gs_arg(net_.t);
        case evKindMsLnEq: return new ms_lnEq(net_.line);
        case evKindNop: return new ev_nop();
        default: return nullptr;
        }
    }

private:
    CircleNet& net_;
};

void appendKinds(extPlanDef& plan, std::initializer_list<int> kinds, extPlanDefHandler* handler)
{
    for (int kind : kinds)
        plan.append(new extPlanDefEntry(kind, nullptr, handler, {}, 0));
}

}  // namespace

// Blocks nest: each one ends at its own measurement, and the entry right after a nested block
// belongs to the enclosing block (it used to be skipped, and an enclosing measurement right after
// a nested block was lost).
TEST(ev_hybr, RecordedNestedBlocksKeepEveryEntry)
{
    CircleNet net(0.5, nearBranch(0.5));
    KindHandler handler(net);
    extPlanDef plan;
    appendKinds(plan,
                {evKindNop, evKindGsArg, evKindGsArg, evKindNop, evKindMsLnEq, evKindNop, evKindMsLnEq,
                 evKindGsArg, evKindGsArg, evKindMsLnEq, evKindMsLnEq, evKindNop},
                &handler);
    ev_solver solver(net.context(), 0, 0, "rebuilt");
    extPlanDefEntry* cursor = nullptr;
    ASSERT_TRUE(solver.buildFromExtPlan(&plan, cursor));
    EXPECT_EQ(cursor, nullptr);
    ASSERT_EQ(typeNames(solver), (std::vector<std::string>{"ev_nop", "ev_hybr", "ev_hybr", "ev_nop"}));

    auto* first = dynamic_cast<ev_hybr*>(solver.stepAt(1));
    EXPECT_EQ(typeNames(*first), (std::vector<std::string>{"gs_arg", "ev_hybr", "ev_nop", "ms_lnEq"}));
    EXPECT_EQ(typeNames(*dynamic_cast<ev_hybr*>(first->stepAt(1))),
              (std::vector<std::string>{"gs_arg", "ev_nop", "ms_lnEq"}));
    EXPECT_EQ(first->plotDimension(), 2);
    EXPECT_STREQ(first->getName(), "t");

    // A nested block directly followed by the enclosing measurement.
    auto* second = dynamic_cast<ev_hybr*>(solver.stepAt(2));
    EXPECT_EQ(typeNames(*second), (std::vector<std::string>{"gs_arg", "ev_hybr", "ms_lnEq"}));
    EXPECT_EQ(typeNames(*dynamic_cast<ev_hybr*>(second->stepAt(1))),
              (std::vector<std::string>{"gs_arg", "ms_lnEq"}));
}

TEST(ev_hybr, RecordedBlockWithoutItsMeasurementFails)
{
    CircleNet net(0.5, nearBranch(0.5));
    KindHandler handler(net);
    extPlanDef plan;
    appendKinds(plan, {evKindGsArg, evKindNop}, &handler);
    ev_hybr block(net.context(), 1, 1, "");
    extPlanDefEntry* cursor = plan.first();
    EXPECT_FALSE(block.buildFromExtPlan(&plan, cursor));

    // A block must start at a guess.
    ev_hybr other(net.context(), 1, 1, "");
    cursor = plan.last();
    EXPECT_FALSE(other.buildFromExtPlan(&plan, cursor));
    EXPECT_EQ(other.getCount(), 0);
}

// ---- the function dump of the path analysis ----------------------------------------------------

// With the dump file open, a change writes one line per search: the guess step's name, the path
// parameter and the guessed angle of every zero, and takes the first zero. gs_arg guesses along
// no direction, so its angle is its guess x = (t - t0) / 3 (t0 the committed t, 3 the guess
// scale) in half-turns, 60 (t - t0) degrees; t within kRootTol of a root gives the angle within
// 60 kRootTol. No plan step used to offer the angle, so the dump stayed empty.
TEST(ev_hybr, FunctionDumpListsTheGuessedAngleOfEveryZero)
{
    const double a0 = 0.5;
    const double t0 = nearBranch(a0);
    const double av = 0.6;
    CircleNet net(a0, t0);
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    FILE* file = std::fopen("nst.txt", "w");
    ASSERT_NE(file, nullptr);
    g_zfDumpFile = file;
    g_zfPathParam = 7.0;
    const int changed = net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0);
    g_zfDumpFile = nullptr;
    g_zfDumpGuess = nullptr;
    g_zfPathParam = -1.0;
    std::fclose(file);
    net.manager.stopChange(net.a, selector);
    ASSERT_EQ(changed, 1);

    const std::vector<std::string> lines = splitLines(readFile("nst.txt"));
    ASSERT_EQ(lines.size(), 1u);
    const kelo::test::ZeroDumpLine dump = kelo::test::parseZeroDumpLine(lines[0]);
    EXPECT_EQ(dump.name, "t");
    EXPECT_EQ(dump.pathParam, 7.0);
    const std::vector<double>& angles = dump.angles;
    // In t0 +- 3 lie the two roots at a = 0.6; their copies 2 pi away lie outside.
    const double near = 60.0 * (nearBranch(av) - t0);
    const double far = 60.0 * (farBranch(av) - t0);
    ASSERT_EQ(angles.size(), 2u) << lines[0];
    const double dumpAngleTol = 60.0 * kRootTol;
    EXPECT_NEAR(std::min(angles[0], angles[1]), near, dumpAngleTol) << lines[0];
    EXPECT_NEAR(std::max(angles[0], angles[1]), far, dumpAngleTol) << lines[0];
    net.expectCommitted(av, t0 + angles[0] / 60.0);
}

// ---- debug plot ------------------------------------------------------------------------------

namespace {

namespace fs = std::filesystem;

// Sets the debug plot up for one test and restores the process-wide settings afterwards.
class PlotSetup {
public:
    PlotSetup()
        : savedBudget_(g_zfDumpBudget), savedPath_(std::getenv("PATH") ? std::getenv("PATH") : "")
    {
        g_zfDumpBudget = 100;   // 1000 samples before the search; counts both zeros
    }
    ~PlotSetup()
    {
        g_zfDumpBudget = savedBudget_;
        g_zfPathParam = -1.0;
        setenv("PATH", savedPath_.c_str(), 1);
    }
    // A converter on PATH that records its arguments one per line and exits with status 3.
    void installRecordingConverter()
    {
        fs::create_directory("bin");
        writeFile("bin/curvetoeps",
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > converter_args.txt\n"
                  "exit 3\n");
        fs::permissions("bin/curvetoeps", fs::perms::owner_all);
        setenv("PATH", (scratchDir() + "/bin:" + savedPath_).c_str(), 1);
    }

private:
    int savedBudget_;
    std::string savedPath_;
};

std::set<std::string> filesHere()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

}  // namespace

struct PlotNameCase {
    const char* name;
    std::string configText;   // empty: the step's own configuration text names the plot
    std::string stem;         // the name part of both files
};
void PrintTo(const PlotNameCase& c, std::ostream* out) { *out << c.name; }

class ev_hybrPlot : public ::testing::TestWithParam<PlotNameCase> {};

// The plot's names come from user text: they are reduced to [A-Za-z0-9_.-] and capped, so the
// files land in the working directory whatever the text, and the converter gets each name as
// one argument.
TEST_P(ev_hybrPlot, WritesOnlyInsideTheWorkingDirectory)
{
    const PlotNameCase& c = GetParam();
    PlotSetup setup;
    setup.installRecordingConverter();
    // Directories a name could climb out through if it were used unmapped.
    fs::create_directory("test_");
    fs::create_directory("fnc_");

    CircleNet net(0.5, nearBranch(0.5));
    net.context()->planCfgText = &c.configText;
    net.context()->DBG_P_EVITER_SHOW_GUESSES = 1;
    auto hybrid = handBuilt(net);
    ASSERT_EQ(hybrid->evaluate(), 1);   // the converter's failure changes nothing

    const std::string functionFile = "test_" + c.stem + ".fnc";
    EXPECT_EQ(filesHere(), (std::set<std::string>{"bin", "test_", "fnc_", "dirty.tmp",
                                                  "converter_args.txt", functionFile}));
    EXPECT_FALSE(fileExists("../escaped.fnc"));
    EXPECT_FALSE(fileExists("../escaped.eps"));
    EXPECT_EQ(splitLines(readFile("converter_args.txt")),
              (std::vector<std::string>{functionFile, "fnc_" + c.stem + ".eps", "400", "400"}));
    const std::vector<std::string> lines = splitLines(readFile(functionFile));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("NAME function from ev_hybr from ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "COMMENT");
    EXPECT_NE(readFile(functionFile).find("gs_arg( t )"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ev_hybrPlot,
    ::testing::Values(PlotNameCase{"climbing_out", "/../../escaped", "_.._.._escaped"},
                      PlotNameCase{"shell_text", "a b;$(rm x)`y`", "a_b___rm_x__y_"},
                      PlotNameCase{"too_long", std::string(300, 'k'), std::string(100, 'k')},
                      // "[t:0 of 2]": the zero taken and the zeros in the guess range
                      PlotNameCase{"own_configuration", "", "_t_0_of_2_"}),
    [](const auto& info) { return std::string(info.param.name); });

// During a path analysis each new path parameter starts a numbered file; the same parameter
// again falls back to the named file. A converter that is not installed is no failure.
TEST(ev_hybr, PlotFilesAreNumberedByPathParameter)
{
    PlotSetup setup;
    setenv("PATH", (scratchDir() + "/nothing-here").c_str(), 1);
    const std::string configText = "plan";
    CircleNet net(0.5, nearBranch(0.5));
    net.context()->planCfgText = &configText;
    auto hybrid = handBuilt(net);
    const struct {
        double pathParam;
        const char* file;
    } steps[] = {{3.7, "test0003.fnc"}, {3.7, "test_plan.fnc"}, {-1.0, "test-001.fnc"}};
    for (const auto& s : steps) {
        g_zfPathParam = s.pathParam;
        fs::remove(s.file);
        hybrid->dumpFunction(11);
        EXPECT_TRUE(fileExists(s.file)) << s.file;
    }
}

// The three ways of choosing the head: the coupled set (DBG_B_SEL_GS_RSC), the best guess
// candidate (DBG_B_SEL_GS_N, the default) and the first unready object. Each gives a plan whose
// guess finds the root of the circle.
struct HeadCase {
    const char* name;
    int coupledSet;   // DBG_B_SEL_GS_RSC
    int candidates;   // DBG_B_SEL_GS_N
};
void PrintTo(const HeadCase& c, std::ostream* out) { *out << c.name; }

class ev_hybrHead : public ::testing::TestWithParam<HeadCase> {};

TEST_P(ev_hybrHead, EverySelectionSolvesTheCircle)
{
    const HeadCase& c = GetParam();
    CircleNet net(0.5, nearBranch(0.5));
    net.context()->DBG_B_SEL_GS_RSC = c.coupledSet;
    net.context()->DBG_B_SEL_GS_N = c.candidates;
    unsigned selector = 1;
    ASSERT_EQ(net.manager.prepareForChange(net.a, selector, 0, 1), 1);
    ev_hybr* hybrid = hybridOf(net.manager);
    ASSERT_NE(hybrid, nullptr);
    EXPECT_EQ(hybrid->stepAt(0)->isGuess(), 1);
    for (double av : {0.6, 0.9}) {
        ASSERT_EQ(net.manager.changeDoubles(net.a, selector, av, 0.0, 0.0), 1) << av;
        net.expectCommitted(av, nearBranch(av));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ev_hybrHead,
                         ::testing::Values(HeadCase{"coupled_set", 1, 1},
                                           HeadCase{"best_candidate", 0, 1},
                                           HeadCase{"first_unready", 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
