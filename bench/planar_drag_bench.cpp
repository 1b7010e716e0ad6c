// Drag steps of planar mechanisms, ours against a widely used geometric constraint solver
// ("peer"), solving the same mechanisms in the same run. Every figure is one re-solve after the
// input moved; the table printed at the end gives each of ours as a multiple of the peer's speed.
// Counter "err": largest distance of the final picture from the closed-form positions; for the
// six points, which have none, the largest residual of the eight distances. "failed": rejected steps.
#include "bench/PlanarMechanisms.h"
#include "bench/SlvsSketch.h"
#include "drawing/Pi.h"
#include "planar/cs_virtInterface2d.h"
#include "tests/planar/TransferTestObjects.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kDegree = kPi / 180.0;

// The input of the swinging mechanisms: 90 degrees +- 20, one degree per step.
double swingAngle(long step)
{
    long k = step % 80;
    return (90.0 + (k < 40 ? k - 20 : 60 - k)) * kDegree;
}

// ---- the peer --------------------------------------------------------------------------------

// One degree further each step, from the start angle on.
auto degreeSteps(double start)
{
    return [angle = start]() mutable { return angle += kDegree; };
}

// The swing of swingAngle, from step 1 on.
auto swingSteps()
{
    return [step = 0L]() mutable { return swingAngle(++step); };
}

// One drag of the peer's crank end b: each iteration moves it to crankEnd(nextAngle()) and solves.
// Sets "failed" and gives the last angle.
template <class NextAngle, class CrankEnd>
double dragPeer(benchmark::State& state, SlvsSketch& s, Slvs_hEntity b, double startAngle,
                NextAngle nextAngle, CrankEnd crankEnd)
{
    double angle = startAngle;
    long failed = 0;
    for (auto _ : state) {
        angle = nextAngle();
        Pt p = crankEnd(angle);
        s.move(b, p.x, p.y);
        failed += !s.solve();
    }
    state.counters["failed"] = double(failed);
    return angle;
}

void BM_Peer_FourBar(benchmark::State& state)
{
    SlvsSketch s;
    Slvs_hEntity a = s.point(true, 0, 0), d = s.point(true, FourBar::kGround, 0);
    Pt b0 = FourBar::crankEnd(kPi / 2), c0 = FourBar::couplerJoint(kPi / 2);
    Slvs_hEntity b = s.point(true, b0.x, b0.y), c = s.point(false, c0.x, c0.y);
    (void)a;
    s.distance(b, c, FourBar::kCoupler);
    s.distance(d, c, FourBar::kRocker);
    const double angle = dragPeer(state, s, b, kPi / 2, degreeSteps(kPi / 2), FourBar::crankEnd);
    Pt exact = FourBar::couplerJoint(angle);
    state.counters["err"] = dist(exact, {s.x(c), s.y(c)});
}

void BM_Peer_SliderCrank(benchmark::State& state)
{
    const double offset = double(state.range(0)) / 10.0;
    SlvsSketch s;
    Slvs_hEntity g1 = s.point(true, -5, offset), g2 = s.point(true, 5, offset);
    Slvs_hEntity guide = s.line(true, g1, g2);
    Pt b0 = SliderCrank::crankEnd(kPi / 2), s0 = SliderCrank::slider(kPi / 2, offset);
    Slvs_hEntity b = s.point(true, b0.x, b0.y), slider = s.point(false, s0.x, s0.y);
    s.distance(b, slider, SliderCrank::kRod);
    s.onLine(slider, guide);
    const double angle = dragPeer(state, s, b, kPi / 2, degreeSteps(kPi / 2), SliderCrank::crankEnd);
    state.counters["err"] = dist(SliderCrank::slider(angle, offset), {s.x(slider), s.y(slider)});
}

void BM_Peer_FourBarChain(benchmark::State& state)
{
    const int n = int(state.range(0));
    SlvsSketch s;
    std::vector<Pt> j = FourBarChain::joints(n, swingAngle(0));
    std::vector<Slvs_hEntity> joints{s.point(true, j[0].x, j[0].y)};
    for (int i = 0; i < n; ++i) {
        Pt p = FourBarChain::pivot(i + 1);
        Slvs_hEntity pivot = s.point(true, p.x, p.y);
        joints.push_back(s.point(false, j[size_t(i) + 1].x, j[size_t(i) + 1].y));
        s.distance(joints[size_t(i)], joints.back(), FourBarChain::kCoupler);
        s.distance(pivot, joints.back(), FourBarChain::kLink);
    }
    auto crankEnd = [](double angle) { return Pt{std::cos(angle), std::sin(angle)}; };
    const double angle = dragPeer(state, s, joints[0], swingAngle(0), swingSteps(), crankEnd);
    std::vector<Pt> exact = FourBarChain::joints(n, angle);
    state.counters["err"] = dist(exact.back(), {s.x(joints.back()), s.y(joints.back())});
}

void BM_Peer_SixPoints(benchmark::State& state)
{
    SlvsSketch s;
    std::vector<Pt> p = SixPoints::start();
    std::vector<Slvs_hEntity> points;
    for (size_t i = 0; i < p.size(); ++i)
        points.push_back(s.point(i < 2, p[i].x, p[i].y));
    std::vector<size_t> rods;
    for (SixPoints::Rod r : SixPoints::rods())
        rods.push_back(s.distance(points[size_t(r.a)], points[size_t(r.b)],
                                  dist(p[size_t(r.a)], p[size_t(r.b)])));
    const double b0 = dist(p[1], p[2]);
    long step = 0, failed = 0;
    for (auto _ : state) {
        ++step;
        s.setValue(rods[0], b0 + 0.0005 * double((step % 40 < 20) ? step % 40 : 40 - step % 40));
        failed += !s.solve();
    }
    double err = 0.0;
    std::vector<SixPoints::Rod> r = SixPoints::rods();
    for (size_t i = 0; i < r.size(); ++i) {
        Slvs_hEntity a = points[size_t(r[i].a)], b = points[size_t(r[i].b)];
        err = std::max(err, std::abs(dist({s.x(a), s.y(a)}, {s.x(b), s.y(b)}) - s.value(rods[i])));
    }
    state.counters["err"] = err;
    state.counters["failed"] = double(failed);
}

// ---- ours ------------------------------------------------------------------------------------

using planar_test::TestLine;
using planar_test::TestParam;
using planar_test::TestPoint;

// Points the solver takes as given (fixed) or computes (free).
TestPoint fixedPoint(Pt p) { return TestPoint("fixed", p.x, p.y, CSTO_fixed); }
TestPoint freePoint(Pt p) { return TestPoint("free", p.x, p.y); }
Pt at(const CSTO2_point& p) { return {p.getX(), p.getY()}; }

// The crank as our elements describe it: B at the crank's length from the pivot A in the
// direction of the angle parameter; a drag step is one chgParam of that angle.
struct Crank {
    Crank(cs_virtInterface2d& solver, Pt pivot, double radius, double angle)
        : a(fixedPoint(pivot)),
          b(freePoint({pivot.x + radius * std::cos(angle), pivot.y + radius * std::sin(angle)})),
          length("crank", radius, CSTO_fixed), theta("theta", angle)
    {
        solver.vtov(&a, &b, &length, nullptr);
        solver.vslv(&a, &b, &theta);
    }
    // One drag step to the angle; false when the solver rejected it.
    bool turnTo(cs_virtInterface2d& solver, double angle)
    {
        TestParam source("source", angle);
        return solver.chgParam(&theta, &source) == 1;
    }

    TestPoint a, b;
    TestParam length, theta;
};

// One drag of the crank: each iteration does beforeTurn (extra work the benchmark times with every
// step) and turns to nextAngle(). Sets "failed" and gives the last angle, or nothing when the drag
// could not be opened (the benchmark is then skipped).
template <class NextAngle, class BeforeTurn>
std::optional<double> dragCrank(benchmark::State& state, cs_virtInterface2d& solver, Crank& crank,
                                double startAngle, NextAngle nextAngle, BeforeTurn beforeTurn)
{
    if (solver.initChg(&crank.theta, 1) == 0) {
        state.SkipWithError("initChg failed");
        return std::nullopt;
    }
    double angle = startAngle;
    long failed = 0;
    for (auto _ : state) {
        beforeTurn();
        angle = nextAngle();
        failed += !crank.turnTo(solver, angle);
    }
    solver.stopChg(&crank.theta);
    state.counters["failed"] = double(failed);
    return angle;
}

void noExtraWork() {}

void BM_Kelo_FourBar(benchmark::State& state)
{
    std::unique_ptr<cs_virtInterface2d> solver(createPlanarSolver());
    Crank crank(*solver, FourBar::pivot(), FourBar::kCrank, kPi / 2);
    TestPoint d = fixedPoint(FourBar::rockerPivot()), c = freePoint(FourBar::couplerJoint(kPi / 2));
    TestParam coupler("coupler", FourBar::kCoupler, CSTO_fixed);
    TestParam rocker("rocker", FourBar::kRocker, CSTO_fixed);
    solver->vtov(&crank.b, &c, &coupler, nullptr);
    solver->vtov(&d, &c, &rocker, nullptr);
    const std::optional<double> angle =
        dragCrank(state, *solver, crank, kPi / 2, degreeSteps(kPi / 2), noExtraWork);
    if (!angle)
        return;
    state.counters["err"] = std::max(dist(FourBar::couplerJoint(*angle), at(c)),
                                     dist(FourBar::crankEnd(*angle), at(crank.b)));
}

// The guide y = offset as a line (normal form sin(a)x - cos(a)y = d, direction 0: d = -offset),
// or, in the slope variant, as the direction 0 from a far fixed guide point to the slider.
void keloSliderCrank(benchmark::State& state, bool slope)
{
    const double offset = double(state.range(0)) / 10.0;
    std::unique_ptr<cs_virtInterface2d> solver(createPlanarSolver());
    Crank crank(*solver, {0.0, 0.0}, SliderCrank::kCrank, kPi / 2);
    TestPoint slider = freePoint(SliderCrank::slider(kPi / 2, offset));
    TestParam rod("rod", SliderCrank::kRod, CSTO_fixed);
    TestLine guide("guide", -offset, 0.0, CSTO_fixed);
    TestPoint far = fixedPoint({-100.0, offset});
    TestParam guideAngle("guideAngle", 0.0, CSTO_fixed);
    solver->vtov(&crank.b, &slider, &rod, nullptr);
    if (slope)
        solver->vslv(&far, &slider, &guideAngle);
    else
        solver->vinl(&slider, &guide);
    const std::optional<double> angle =
        dragCrank(state, *solver, crank, kPi / 2, degreeSteps(kPi / 2), noExtraWork);
    if (!angle)
        return;
    state.counters["err"] = std::max(dist(SliderCrank::slider(*angle, offset), at(slider)),
                                     dist(SliderCrank::crankEnd(*angle), at(crank.b)));
}

void BM_Kelo_SliderCrank(benchmark::State& state) { keloSliderCrank(state, false); }
void BM_Kelo_SliderCrankSlope(benchmark::State& state) { keloSliderCrank(state, true); }

// The chain of n parallelogram stages; the input joint is the crank's end.
struct KeloChain {
    KeloChain(cs_virtInterface2d& solver, int n) : crank(solver, {0.0, 0.0}, 1.0, swingAngle(0))
    {
        std::vector<Pt> j = FourBarChain::joints(n, swingAngle(0));
        for (int i = 0; i < n; ++i) {
            pivots.push_back(fixedPoint(FourBarChain::pivot(i + 1)));
            joints.push_back(freePoint(j[size_t(i) + 1]));
            couplers.emplace_back("coupler", FourBarChain::kCoupler, CSTO_fixed);
            links.emplace_back("link", FourBarChain::kLink, CSTO_fixed);
        }
        for (size_t i = 0; i < size_t(n); ++i) {
            rods.push_back(solver.vtov(i == 0 ? &crank.b : &joints[i - 1], &joints[i],
                                       &couplers[i], nullptr));
            solver.vtov(&pivots[i], &joints[i], &links[i], nullptr);
        }
    }
    // Largest distance of the joints from the closed form at the input angle.
    double err(double angle) const
    {
        std::vector<Pt> exact = FourBarChain::joints(int(joints.size()), angle);
        double e = dist(exact[0], at(crank.b));
        for (size_t i = 0; i < joints.size(); ++i)
            e = std::max(e, dist(exact[i + 1], at(joints[i])));
        return e;
    }

    Crank crank;
    // deques: the solver keeps pointers to the transfer objects.
    std::deque<TestPoint> pivots, joints;
    std::deque<TestParam> couplers, links;
    std::vector<netDescr*> rods;
};

// The chain dragged by its crank; with rebuildEachStep, see BM_Kelo_ChainRebuild.
void keloChain(benchmark::State& state, bool rebuildEachStep)
{
    std::unique_ptr<cs_virtInterface2d> solver(createPlanarSolver());
    KeloChain chain(*solver, int(state.range(0)));
    auto rebuild = [&] {
        if (!rebuildEachStep)
            return;
        solver->deactivateCns(chain.rods.back());
        solver->activateCns(chain.rods.back());
    };
    const std::optional<double> angle =
        dragCrank(state, *solver, chain.crank, swingAngle(0), swingSteps(), rebuild);
    if (angle)
        state.counters["err"] = chain.err(*angle);
}

void BM_Kelo_FourBarChain(benchmark::State& state) { keloChain(state, false); }

// The rebuild of the network while a drag is open: the last rod's description goes off and on
// again, so the next step rebuilds the network from every description (transferCnss), prepares
// the change anew (matching and plan) and evaluates once. The peer builds its system from
// scratch on every solve, so its drag step is what this is compared with.
void BM_Kelo_ChainRebuild(benchmark::State& state) { keloChain(state, true); }

// The six points: no closed form, so "err" is the largest residual of the eight distances.
void BM_Kelo_SixPoints(benchmark::State& state)
{
    std::unique_ptr<cs_virtInterface2d> solver(createPlanarSolver());
    // The peer closes its loops to about 1e-10; the same zero tolerance makes the residuals
    // comparable (the default 1e-7 takes the same time).
    solver->setTolerance(1e-10);
    std::vector<Pt> p = SixPoints::start();
    std::deque<TestPoint> points;
    for (size_t i = 0; i < p.size(); ++i)
        points.push_back(i < 2 ? fixedPoint(p[i]) : freePoint(p[i]));
    // The first rod's length is a free parameter: the drag gives its value.
    std::deque<TestParam> lengths;
    for (SixPoints::Rod r : SixPoints::rods()) {
        const bool first = lengths.empty();
        lengths.emplace_back(first ? "driven" : "rod", dist(p[size_t(r.a)], p[size_t(r.b)]),
                             first ? CSTO_free : CSTO_fixed);
        solver->vtov(&points[size_t(r.a)], &points[size_t(r.b)], &lengths.back(), nullptr);
    }
    TestParam& driven = lengths.front();
    const double b0 = dist(p[1], p[2]);
    if (solver->initChg(&driven, 1) == 0) {
        state.SkipWithError("initChg failed");
        return;
    }
    long step = 0, failed = 0;
    for (auto _ : state) {
        ++step;
        TestParam source("source",
                         b0 + 0.0005 * double((step % 40 < 20) ? step % 40 : 40 - step % 40));
        failed += solver->chgParam(&driven, &source) != 1;
    }
    solver->stopChg(&driven);
    double err = 0.0;
    std::vector<SixPoints::Rod> rods = SixPoints::rods();
    for (size_t i = 0; i < rods.size(); ++i)
        err = std::max(err, std::abs(dist(at(points[size_t(rods[i].a)]),
                                          at(points[size_t(rods[i].b)])) -
                                     lengths[i].getValue()));
    state.counters["err"] = err;
    state.counters["failed"] = double(failed);
}

// ---- the ratio table -------------------------------------------------------------------------

// Pairs "BM_Kelo_X/args" with "BM_Peer_X/args" and prints how many times faster ours is. With
// --benchmark_repetitions the median of the repetitions stands for a benchmark. Two of ours have
// no twin of their own: the slope-guided slider crank is set against the peer's slider crank, the
// chain rebuild against the peer's chain step (the peer builds its system on every solve).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)
                times_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = times_[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "mechanism (us per step)", "ours", "peer", "ratio");
        for (const auto& [name, ours] : times_) {
            if (name.rfind("BM_Kelo_", 0) != 0)
                continue;
            const std::string rest = name.substr(8);
            auto peer = times_.find("BM_Peer_" + twinOf(rest));
            if (peer == times_.end())
                continue;
            std::printf("%-32s %12.3f %12.3f %8.1f\n", rest.c_str(), ours, peer->second,
                        peer->second / ours);
        }
    }

private:
    static std::string twinOf(const std::string& ours)
    {
        for (const auto& [own, twin] : {std::pair<std::string, std::string>{"SliderCrankSlope/",
                                                                            "SliderCrank/"},
                                        {"ChainRebuild/", "FourBarChain/"}})
            if (ours.rfind(own, 0) == 0)
                return twin + ours.substr(own.size());
        return ours;
    }

    std::map<std::string, double> times_;     // per benchmark name, with its arguments
    std::map<std::string, double> medians_;   // the names that ran with repetitions
};

}   // namespace

BENCHMARK(BM_Peer_FourBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SliderCrank)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_FourBarChain)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SixPoints)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_FourBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_SliderCrank)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_SliderCrankSlope)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_FourBarChain)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_ChainRebuild)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Kelo_SixPoints)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
