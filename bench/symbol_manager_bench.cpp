// The life of a whole drawing in the symbol manager: n points and n segments whose ends are
// joined to the points by the solver (a closed chain of n bars hinged at n points, laid out as a
// regular polygon of unit sides so it is consistent from the start), one solve of the whole
// drawing, the text save and the deletion of everything. n = 500 and 5000, i.e. 1,000 and 10,000
// elements. Ten times the elements should cost about ten times the time; the counters give each
// phase's seconds per iteration, so a step that grows faster shows which phase it is in.
// The first solve alone of such a chain, at 250, 1,000 and 4,000 points: a chain of bars that
// closes on itself is coupled all round, so the solver guesses, and what it does per guess
// must not grow with the chain.
// And a four-bar of joints and bars, its crank driven through a whole turn in steps of one
// degree, as the user's drive does it: the time of one step of the change protocol; and the
// solver's share of one animation step and one drag step of it beside 0 to 16,000 unrelated bars.
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolLineSeg.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "network/cnContext.h"
#include "network/transfer/CSTO_simple.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/SymbolManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void buildChain(SymbolManager& doc, int n)
{
    const double radius = 0.5 / std::sin(M_PI / n);   // unit sides
    std::vector<SymbolPoint*> points;
    points.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        const std::string name = "P" + std::to_string(i);
        points.push_back(new SymbolPoint(radius * std::cos(a), radius * std::sin(a), name.c_str(),
                                         nullptr, &doc, nullptr));
    }
    cs_virtInterface2d* solver = doc.solver();
    for (int i = 0; i < n; ++i) {
        SymbolPoint* p = points[size_t(i)];
        SymbolPoint* q = points[size_t((i + 1) % n)];
        const std::string name = "S" + std::to_string(i);
        auto* segment = new SymbolLineSeg(p->x(), p->y(), q->x(), q->y(), name.c_str(), &doc, nullptr);
        if (solver) {
            solver->veqv(segment->firstPoint(), p);
            solver->veqv(segment->secondPoint(), q);
        }
    }
}

void BM_DrawingLifeCycle(benchmark::State& state)
{
    const int n = int(state.range(0));
    FILE* devNull = std::fopen("/dev/null", "w");
    if (devNull == nullptr) {
        state.SkipWithError("cannot open /dev/null");
        return;
    }
    double create = 0, solve = 0, save = 0, clear = 0;
    for (auto _ : state) {
        // A new drawing each time, so every size is measured from the same start: a fresh
        // document, its solver's first network build, its first save.
        state.PauseTiming();
        auto doc = std::make_unique<SymbolManager>();
        // The text save ends with the solver's debug dumps that these switches ask for (on by
        // default); they would print the whole network to the terminal at every save.
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
        state.ResumeTiming();

        Clock::time_point t = Clock::now();
        buildChain(*doc, n);
        create += secondsSince(t);

        t = Clock::now();
        benchmark::DoNotOptimize(doc->makeConsistent(nullptr));
        solve += secondsSince(t);

        t = Clock::now();
        doc->writeModelText(devNull);
        save += secondsSince(t);

        t = Clock::now();
        doc->clear();
        clear += secondsSince(t);

        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    std::fclose(devNull);
    const auto perIteration = benchmark::Counter::kAvgIterations;
    state.counters["create_s"] = benchmark::Counter(create, perIteration);
    state.counters["solve_s"] = benchmark::Counter(solve, perIteration);
    state.counters["save_s"] = benchmark::Counter(save, perIteration);
    state.counters["clear_s"] = benchmark::Counter(clear, perIteration);
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
// Three drawings of each size: enough to see the spread, and the large one takes seconds.
BENCHMARK(BM_DrawingLifeCycle)->Arg(500)->Arg(5000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_FirstSolveOfClosedChain(benchmark::State& state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto doc = std::make_unique<SymbolManager>();
        doc->solverContext()->DBG_B_DUMP_TRF = 0;
        doc->solverContext()->DBG_B_DUMP_NET = 0;
        buildChain(*doc, n);
        state.ResumeTiming();
        if (!doc->makeConsistent(nullptr)) {
            state.SkipWithError("the chain was not solved");
            return;
        }
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * n);
}
BENCHMARK(BM_FirstSolveOfClosedChain)->Arg(250)->Arg(1000)->Arg(4000)->Iterations(3)->Unit(benchmark::kMillisecond);

// Ground 4, crank 1, coupler 3.5, rocker 3: the crank turns fully, the rocker swings. Beside it,
// when asked, an open chain of unrelated bars (free joints in a zigzag of unit bars).
struct FourBar {
    SwivelJoint* a = nullptr;
    SwivelJoint* b = nullptr;
    SwivelJoint* c = nullptr;
    SimpleBar* crank = nullptr;
};

FourBar buildFourBar(SymbolManager& doc, double theta, int unrelatedBars)
{
    doc.solverContext()->DBG_B_DUMP_TRF = 0;
    doc.solverContext()->DBG_B_DUMP_NET = 0;
    const double bx = std::cos(theta), by = std::sin(theta);
    // C: 3.5 from B and 3 from D (4, 0), on the upper side.
    const double dx = 4.0 - bx, dy = -by, d = std::hypot(dx, dy);
    const double along = (3.5 * 3.5 - 3.0 * 3.0 + d * d) / (2.0 * d);
    const double across = std::sqrt(3.5 * 3.5 - along * along);
    const double cx = bx + (along * dx - across * dy) / d, cy = by + (along * dy + across * dx) / d;

    SwivelJoint* last = nullptr;
    for (int i = 0; i <= unrelatedBars; ++i) {
        const std::string n = std::to_string(i);
        SwivelJoint* joint = doc.createSwivelJoint(10.0 + i * 0.5, (i % 2) * std::sqrt(0.75), 0,
                                                   ("J" + n).c_str(), nullptr);
        if (last != nullptr) doc.createBar(last, joint, 0, ("b" + n).c_str(), nullptr);
        last = joint;
    }

    FourBar bar;
    bar.a = new SwivelJoint(0, 0, "A", &doc, nullptr);
    bar.b = new SwivelJoint(bx, by, "B", &doc, nullptr);
    bar.c = new SwivelJoint(cx, cy, "C", &doc, nullptr);
    auto* dj = new SwivelJoint(4, 0, "D", &doc, nullptr);
    bar.a->toggleFixed();
    dj->toggleFixed();
    bar.crank = new SimpleBar(0, 0, bx, by, "crank", &doc, nullptr);
    auto* coupler = new SimpleBar(bx, by, cx, cy, "coupler", &doc, nullptr);
    auto* rocker = new SimpleBar(cx, cy, 4, 0, "rocker", &doc, nullptr);
    bar.a->connect(bar.crank->firstPoint());
    bar.b->connect(bar.crank->secondPoint());
    bar.b->connect(coupler->firstPoint());
    bar.c->connect(coupler->secondPoint());
    bar.c->connect(rocker->firstPoint());
    dj->connect(rocker->secondPoint());

    if (unrelatedBars > 0) doc.makeConsistent(nullptr);
    return bar;
}

void BM_FourBarCrankStep(benchmark::State& state)
{
    SymbolManager doc;
    const FourBar bar = buildFourBar(doc, 0.3, 0);
    SymbolParam* drive = bar.crank->axis()->directionParam();
    double angle = drive->getValue();
    const double step = M_PI / 180.0;
    for (auto _ : state) {
        angle += step;
        drive->setValue(angle, 2);
        benchmark::DoNotOptimize(bar.c->x());
    }
    if (std::fabs(drive->getValue() - angle) > 1e-9) state.SkipWithError("a step was refused");
}
BENCHMARK(BM_FourBarCrankStep)->Iterations(3600)->Unit(benchmark::kMicrosecond);

// One step of the solver.
bool solverStep(cs_virtInterface2d* cs, const FourBar& bar, SymbolParam* param, bool drag,
                double angle)
{
    if (drag) {
        CSTO2_simplePoint target(std::cos(angle), std::sin(angle));
        return cs->chgPoint(bar.b, &target) != 0;
    }
    SymbolParam value(angle, nullptr, nullptr, nullptr);
    cs->setParamValue(param, &value);
    return cs->chgParam(param, &value) != 0;
}

// The same, called only from the timed loop, so a profile can count it alone (callgrind
// --toggle-collect='*timedSolverStep*').
[[gnu::noinline]] bool timedSolverStep(cs_virtInterface2d* cs, const FourBar& bar,
                                       SymbolParam* param, bool drag, double angle)
{
    return solverStep(cs, bar, param, drag, angle);
}

// The solver's share of one step of the four-bar beside n unrelated bars, with the change
// started and its first two values taken (the first evaluates the whole drawing, the second
// finds what later values must write back), the redraw left out: an animation step (the crank's slope driven through the animation parameter, as "Anim"
// drives a bar) or a drag step (the crank's joint B moved along its circle). What a step costs
// must not grow with the bars beside it.
void BM_FourBarStepBesideBars(benchmark::State& state)
{
    const int unrelated = int(state.range(0));
    const bool drag = state.range(1) != 0;
    SymbolManager doc;
    const FourBar bar = buildFourBar(doc, 0.3, unrelated);
    cs_virtInterface2d* cs = doc.solver();
    SymbolParam* param = doc.animationParam();
    netDescr* drive = nullptr;
    if (drag) {
        if (!cs->initChg(bar.b->transferObject(), 2)) {
            state.SkipWithError("the drag did not start");
            return;
        }
    } else {
        drive = cs->vslv(bar.crank->firstPoint(), bar.crank->secondPoint(), param);
        if (!cs->initChg(param->transferObject(), 1)) {
            state.SkipWithError("the animation did not start");
            return;
        }
        doc.solverContext()->DBG_S_CONTMOVMODE = 1;
    }
    double angle = 0.3 - M_PI / 180.0;
    int refused = 0;
    for (int i = 0; i < 2; ++i, angle += M_PI / 180.0)
        if (!solverStep(cs, bar, param, drag, angle)) ++refused;
    for (auto _ : state) {
        angle += M_PI / 180.0;
        if (!timedSolverStep(cs, bar, param, drag, angle)) ++refused;
    }
    if (drag) {
        cs->stopChg(bar.b->transferObject());
    } else {
        cs->stopChg(param->transferObject());
        doc.solverContext()->DBG_S_CONTMOVMODE = 0;
        cs->removeCns(drive);
    }
    if (refused != 0 || std::fabs(bar.b->x() - std::cos(angle)) > 1e-9)
        state.SkipWithError("a step was refused");
}
BENCHMARK(BM_FourBarStepBesideBars)
    ->ArgsProduct({{0, 1000, 16000}, {0, 1}})
    ->ArgNames({"bars", "drag"})
    ->Iterations(360)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
