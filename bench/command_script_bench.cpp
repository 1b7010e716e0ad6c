// bench/command_script_bench.cpp
//
// A command script of n elements run by "LoadFile" into an empty drawing, and, separately, the
// first solve ("Calc") of the drawing it built. The script is made of independent four-bars,
// each with a fixed ground: four swivel joints (A and D fixed), the bars AB and BC, the rocker as
// a distance constraint CD and the crank's slope, 8 elements and 10 lines, so n = 1,000 and
// 10,000 are 125 and 1,250 four-bars. Ten times the script should cost about ten times the time;
// the counters give lines per second of the load and the seconds of the first solve. Last, the
// solve of a drawing whose first plan fails, with a growing number of parts beside the failure,
// and of a four-bar with nothing fixed.
#include "commands/InternalSymbolCommander.h"
#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "symbols/SymbolManager.h"

#include "ScriptDrawing.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kElementsPerFourBar = 8;
constexpr int kLinesPerFourBar = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Ground 3, crank 1 at 30 degrees, coupler 3, rocker 2 (a Grashof crank-rocker), each four-bar
// 10 units right of the one before. C is placed in closed form, so the script is consistent
// and the first solve checks it rather than assembles it.
std::string fourBarLines(int i) {
    const double x0 = 10.0 * i, t = M_PI / 6;
    const double bx = std::cos(t), by = std::sin(t);
    const double dx = 3 - bx, dy = -by, e = std::hypot(dx, dy);
    const double a = (9 - 4 + e * e) / (2 * e), h = std::sqrt(9 - a * a);
    const double cx = bx + (a * dx - h * dy) / e, cy = by + (a * dy + h * dx) / e;
    char text[512];
    std::snprintf(text, sizeof text,
                  "Swj A%d %.17g 0\nSwj B%d %.17g %.17g\nSwj C%d %.17g %.17g\nSwj D%d %.17g 0\n"
                  "Fix A%d\nFix D%d\nBar crank%d A%d B%d\nBar coupler%d B%d C%d\n"
                  "VtoV rocker%d C%d D%d 2\nVslV drive%d A%d B%d %.17g\n",
                  i, x0, i, x0 + bx, by, i, x0 + cx, cy, i, x0 + 3, i, i, i, i, i, i, i, i, i, i, i,
                  i, i, i, t);
    return text;
}

// The script of n elements, written once per size into a directory of its own.
const std::string& scriptFile(int elements) {
    static std::map<int, std::string> files;
    auto found = files.find(elements);
    if (found != files.end()) return found->second;
    static const std::string dir = [] {
        char pattern[] = "/tmp/kelo-script-bench-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        return std::string(pattern);
    }();
    const std::string path = dir + "/fourbars" + std::to_string(elements) + ".txt";
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (!out) std::abort();
    for (int i = 0; i < elements / kElementsPerFourBar; ++i)
        std::fputs(fourBarLines(i).c_str(), out);
    std::fclose(out);
    return files[elements] = path;
}

using Drawing = ScriptDrawing;

void BM_LoadScript(benchmark::State& state) {
    const int elements = int(state.range(0));
    const std::string& file = scriptFile(elements);
    double load = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* drawing = new Drawing;
        state.ResumeTiming();
        const Clock::time_point t = Clock::now();
        const bool ok = drawing->load(file);
        load += secondsSince(t);
        state.PauseTiming();
        delete drawing;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the script did not load");
            return;
        }
    }
    const double lines = double(elements / kElementsPerFourBar) * kLinesPerFourBar;
    state.counters["lines_per_s"] = benchmark::Counter(lines * double(state.iterations()) / load);
    state.counters["load_s"] = benchmark::Counter(load, benchmark::Counter::kAvgIterations);
}

void BM_FirstSolve(benchmark::State& state) {
    const int elements = int(state.range(0));
    const std::string& file = scriptFile(elements);
    double solve = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* drawing = new Drawing;
        const bool ok = drawing->load(file);
        state.ResumeTiming();
        const Clock::time_point t = Clock::now();
        benchmark::DoNotOptimize(drawing->commander->executeCommandLine("Calc"));
        solve += secondsSince(t);
        state.PauseTiming();
        delete drawing;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the script did not load");
            return;
        }
    }
    state.counters["solve_s"] = benchmark::Counter(solve, benchmark::Counter::kAvgIterations);
}

// Times "Calc" of a drawing built untimed from the lines, once per iteration; a drawing that is
// not solved skips the benchmark.
void timeCalcs(benchmark::State& state, const std::vector<const char*>& lines) {
    for (auto _ : state) {
        state.PauseTiming();
        auto* drawing = new Drawing;
        for (const char* line : lines)
            drawing->commander->executeCommandLine(line);
        state.ResumeTiming();
        const bool ok = drawing->commander->executeCommandLine("Calc");
        state.PauseTiming();
        delete drawing;
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError("the drawing was not solved");
            return;
        }
    }
}

// Two sliding joints on one spot joined by a bar of length 0, and n free sliding joints apart
// from them. The first plan fails on the pair's coincident axes, so "Calc" searches further
// distributions; the free joints have no part in that failure. The counter gives the
// distributions the search took.
void BM_CoincidentSlidersCalc(benchmark::State& state) {
    const char* const freeJoints[] = {"Slj F1 1 1 0", "Slj F2 2 1 30", "Slj F3 3 2 60",
                                      "Slj F4 -1 2 90"};
    std::vector<const char*> lines{"Slj S1 0 0 0", "Slj S2 0 0 0", "Bar b S1 S2"};
    lines.insert(lines.end(), freeJoints, freeJoints + state.range(0));
    timeCalcs(state, lines);
    state.counters["distributions"] = double(CNManager::numDistributions());
}

// The four-bar of the README without its two Fix lines, the crank driven to 90 degrees: nothing
// is fixed, so the search of distributions leaves free what the drive does not move. Argument 1
// doubles the crank by a second bar on A and B, a redundant but consistent constraint. The
// counters give the distributions and the samples of the guesses' searches of one solve.
void BM_UnfixedFourBarCalc(benchmark::State& state) {
    std::vector<const char*> lines{"Swj A 0 0", "Swj B 1 0", "Swj C 3.25 1.984313483298443",
                                   "Swj D 3 0"};
    if (state.range(0) != 0)
        lines.push_back("Bar extra A B");
    for (const char* line :
         {"Bar crank A B", "Bar coupler B C", "Bar rocker C D", "VslV drive A B 1.5707963267948966"})
        lines.push_back(line);
    const int samplesBefore = g_zfTotalSamples;
    timeCalcs(state, lines);
    state.counters["distributions"] = double(CNManager::numDistributions());
    state.counters["samples"] = benchmark::Counter(double(g_zfTotalSamples - samplesBefore),
                                                   benchmark::Counter::kAvgIterations);
}

// Three drawings of each size: enough to see the spread, and the large one takes seconds.
BENCHMARK(BM_LoadScript)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstSolve)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CoincidentSlidersCalc)->DenseRange(0, 4)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UnfixedFourBarCalc)->DenseRange(0, 1)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
