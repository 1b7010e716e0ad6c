// Drag steps of planar mechanisms, ours against a widely used geometric constraint solver
// ("peer"), solving the same mechanisms in the same run. Every figure is one re-solve after the
// input moved; the table printed at the end gives each of ours as a multiple of the peer's speed.
// Counter "err": largest distance of the final picture from the closed-form positions.
#include "bench/PlanarMechanisms.h"
#include "bench/SlvsSketch.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kDegree = kPi / 180.0;

// The input of the swinging mechanisms: 90 degrees +- 20, one degree per step.
double swingAngle(long step)
{
    long k = step % 80;
    return (90.0 + (k < 40 ? k - 20 : 60 - k)) * kDegree;
}

// ---- the peer --------------------------------------------------------------------------------

void BM_Peer_FourBar(benchmark::State& state)
{
    SlvsSketch s;
    Slvs_hEntity a = s.point(true, 0, 0), d = s.point(true, FourBar::kGround, 0);
    Pt b0 = FourBar::crankEnd(kPi / 2), c0 = FourBar::couplerJoint(kPi / 2);
    Slvs_hEntity b = s.point(true, b0.x, b0.y), c = s.point(false, c0.x, c0.y);
    (void)a;
    s.distance(b, c, FourBar::kCoupler);
    s.distance(d, c, FourBar::kRocker);
    double angle = kPi / 2;
    long failed = 0;
    for (auto _ : state) {
        angle += kDegree;
        Pt p = FourBar::crankEnd(angle);
        s.move(b, p.x, p.y);
        failed += !s.solve();
    }
    Pt exact = FourBar::couplerJoint(angle);
    state.counters["err"] = dist(exact, {s.x(c), s.y(c)});
    state.counters["failed"] = double(failed);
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
    double angle = kPi / 2;
    long failed = 0;
    for (auto _ : state) {
        angle += kDegree;
        Pt p = SliderCrank::crankEnd(angle);
        s.move(b, p.x, p.y);
        failed += !s.solve();
    }
    state.counters["err"] = dist(SliderCrank::slider(angle, offset), {s.x(slider), s.y(slider)});
    state.counters["failed"] = double(failed);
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
    long step = 0, failed = 0;
    for (auto _ : state) {
        Pt p{std::cos(swingAngle(++step)), std::sin(swingAngle(step))};
        s.move(joints[0], p.x, p.y);
        failed += !s.solve();
    }
    std::vector<Pt> exact = FourBarChain::joints(n, swingAngle(step));
    state.counters["err"] = dist(exact.back(), {s.x(joints.back()), s.y(joints.back())});
    state.counters["failed"] = double(failed);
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
    state.counters["failed"] = double(failed);
}

// ---- the ratio table -------------------------------------------------------------------------

// Pairs "BM_Kelo_X/args" with "BM_Peer_X/args" and prints how many times faster ours is.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-32s %12s %12s %8s\n", "mechanism", "ours", "peer", "ratio");
        for (const auto& [name, ours] : times_) {
            if (name.rfind("BM_Kelo_", 0) != 0)
                continue;
            std::string rest = name.substr(8);
            auto peer = times_.find("BM_Peer_" + rest);
            if (peer == times_.end())
                continue;
            std::printf("%-32s %12.3f %12.3f %8.1f\n", rest.c_str(), ours, peer->second,
                        peer->second / ours);
        }
    }

private:
    std::map<std::string, double> times_;
};

}   // namespace

BENCHMARK(BM_Peer_FourBar)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SliderCrank)->Arg(0)->Arg(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_FourBarChain)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Peer_SixPoints)->Unit(benchmark::kMicrosecond);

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
