// bench/drawing_life_bench.cpp
//
// A drawing's whole life, phase by phase, on chains of 1,000, 4,000 and 16,000 bars: the build
// by a command script ("Swj J0 0 0", "Fix J0", then "Swj J<i+1> ..." and "Bar b<i> J<i> J<i+1>"
// per bar), the first solve, the text save, "LoadFile" of that text, the model file write, the
// model file's open and the deletion of the drawing. Each phase is a benchmark of its own, so its
// growth over the sizes can be read; sixteen times the bars should cost about sixteen times the
// time in every phase. Printed last: each phase's processor milliseconds per 1,000 bars and its
// growth from the smallest chain to the largest.
//
// Before any timing the program checks each size once: the text read back and the opened model
// file must hold every bar and joint, so a phase that drops elements cannot pass for a fast one.
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "model/XMLHandler.h"
#include "symbols/SymbolManager.h"

#include "ScratchDirectory.h"
#include "ScriptDrawing.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kSizes[] = {1000, 4000, 16000};

// The chains' files, removed when the program ends.
ScratchDirectory& scratch() {
    static ScratchDirectory instance("kelo-life-bench");
    return instance;
}

// One drawing with its interpreter and the phases of its life.
struct Drawing : ScriptDrawing {
    bool solve() { return commander->executeCommandLine("Calc"); }
    // Through the command, so the timed save includes how the command writes its file.
    bool saveText(const std::string& file) {
        return commander->executeCommandLine(("SaveModel " + file).c_str());
    }
    bool writeModel(const std::string& file) { return doc->exportMechanism(file, 0, false).written; }
    bool open(const std::string& file) { return doc->importMechanism(file, false); }
    // The chain's bars and swivel joints.
    void count(int& bars, int& joints) const {
        bars = joints = 0;
        for (const PrElList::Node* n = doc->elements().head(); n; n = n->next) {
            if (dynamic_cast<const SimpleBar*>(n->element)) ++bars;
            if (dynamic_cast<const SwivelJoint*>(n->element)) ++joints;
        }
    }
};

// The files of one chain: the building script, its text save and its model file, made and
// checked once. Empty names when a check failed.
struct ChainFiles {
    std::string script, text, model;
};

const ChainFiles& chainFiles(int bars) {
    static std::map<int, ChainFiles> made;
    auto found = made.find(bars);
    if (found != made.end()) return found->second;
    ChainFiles files;
    const std::string n = std::to_string(bars);
    files.script = scratch().path("chain" + n + ".txt");
    std::FILE* out = std::fopen(files.script.c_str(), "w");
    if (!out) std::abort();
    std::fprintf(out, "Swj J0 0 0\nFix J0\n");
    // A zigzag, so that no three joints lie on one line.
    for (int i = 0; i < bars; ++i)
        std::fprintf(out, "Swj J%d %d %s\nBar b%d J%d J%d\n", i + 1, i + 1, (i + 1) % 2 ? "0.5" : "0", i,
                     i, i + 1);
    std::fclose(out);
    files.text = scratch().path("chain" + n + ".saved.txt");
    files.model = scratch().path("chain" + n + ".zvkm");

    auto whole = [bars](const Drawing& d) {
        int b = 0, j = 0;
        d.count(b, j);
        return b == bars && j == bars + 1;
    };
    Drawing built;
    Drawing reloaded;
    Drawing opened;
    if (!built.load(files.script) || !whole(built) || !built.solve() || !built.saveText(files.text) ||
        !built.writeModel(files.model) || !reloaded.load(files.text) || !whole(reloaded) ||
        !opened.open(files.model) || !whole(opened)) {
        std::fprintf(stderr, "the chain of %d bars did not come back whole\n", bars);
        files = ChainFiles{};
    }
    return made[bars] = files;
}

// Runs phase(drawing) timed on a drawing that prepare(drawing) made untimed; the drawing is
// deleted untimed unless the phase is the deletion itself.
template <class Prepare, class Phase>
void runPhase(benchmark::State& state, Prepare prepare, Phase phase) {
    const ChainFiles& files = chainFiles(int(state.range(0)));
    if (files.script.empty()) {
        state.SkipWithError("the chain did not come back whole");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto* drawing = new Drawing;
        const bool prepared = prepare(*drawing, files);
        // Every timed phase starts, as in a fresh kelo-cmd run, with no free memory at hand:
        // else a small chain's later runs reuse the pages its first run made while the large
        // chain's single run pays for all of its own.
        malloc_trim(0);
        state.ResumeTiming();
        const bool done = prepared && phase(drawing, files);
        state.PauseTiming();
        delete drawing;
        state.ResumeTiming();
        if (!done) {
            state.SkipWithError("a phase failed");
            return;
        }
    }
    state.counters["bars"] = double(state.range(0));
}

bool nothing(Drawing&, const ChainFiles&) { return true; }
bool built(Drawing& d, const ChainFiles& f) { return d.load(f.script); }
bool solved(Drawing& d, const ChainFiles& f) { return d.load(f.script) && d.solve(); }

void BM_Build(benchmark::State& state) {
    runPhase(state, nothing, [](Drawing*& d, const ChainFiles& f) { return d->load(f.script); });
}

void BM_FirstSolve(benchmark::State& state) {
    runPhase(state, built, [](Drawing*& d, const ChainFiles&) { return d->solve(); });
}

void BM_TextSave(benchmark::State& state) {
    runPhase(state, solved, [](Drawing*& d, const ChainFiles&) {
        return d->saveText(scratch().path("timed.saved.txt"));
    });
}

void BM_LoadText(benchmark::State& state) {
    runPhase(state, nothing, [](Drawing*& d, const ChainFiles& f) { return d->load(f.text); });
}

void BM_ModelWrite(benchmark::State& state) {
    runPhase(state, solved, [](Drawing*& d, const ChainFiles&) {
        return d->writeModel(scratch().path("timed.zvkm"));
    });
}

void BM_Open(benchmark::State& state) {
    runPhase(state, nothing, [](Drawing*& d, const ChainFiles& f) { return d->open(f.model); });
}

// The deletion of a built and solved drawing, as Clear, New, Open and the end of kelo-cmd do it.
void BM_Delete(benchmark::State& state) {
    runPhase(state, solved, [](Drawing*& d, const ChainFiles&) {
        delete d;
        d = new Drawing;
        return true;
    });
}

// Prints, after the usual table, each phase's processor milliseconds per 1,000 bars at each size
// and its growth from the smallest chain to the largest (16 for linear growth). With
// --benchmark_repetitions the medians stand for the runs.
class GrowthReporter : public benchmark::ConsoleReporter {
public:
    GrowthReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string name = run.run_name.function_name + "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)
                cpu_[name] = run.GetAdjustedCPUTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = cpu_[name] = run.GetAdjustedCPUTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nprocessor ms per 1,000 bars\n%-14s", "phase");
        for (int bars : kSizes) std::printf(" %10d", bars);
        std::printf(" %8s\n", "growth");
        for (const char* phase : {"BM_Build", "BM_FirstSolve", "BM_TextSave", "BM_LoadText",
                                  "BM_ModelWrite", "BM_Open", "BM_Delete"}) {
            std::printf("%-14s", phase);
            auto time = [&](int bars) {
                auto found = cpu_.find(std::string(phase) + "/" + std::to_string(bars));
                return found == cpu_.end() ? -1.0 : found->second;
            };
            for (int bars : kSizes) {
                if (time(bars) >= 0)
                    std::printf(" %10.3f", time(bars) * 1000.0 / bars);
                else
                    std::printf(" %10s", "-");
            }
            if (time(kSizes[0]) > 0 && time(kSizes[2]) >= 0)
                std::printf(" %8.1f", time(kSizes[2]) / time(kSizes[0]));
            std::printf("\n");
        }
    }

private:
    std::map<std::string, double> cpu_;       // milliseconds of processor time
    std::map<std::string, double> medians_;   // the names that ran with repetitions
};

// Every size does the same timed work, 16,000 bars' worth: a small chain's time is the mean of
// many runs, where one run of a few milliseconds varied by a quarter. Processor time: the phases
// do no waiting of their own.
void registerPhases() {
    const std::pair<const char*, void (*)(benchmark::State&)> phases[] = {
        {"BM_Build", BM_Build},     {"BM_FirstSolve", BM_FirstSolve}, {"BM_TextSave", BM_TextSave},
        {"BM_LoadText", BM_LoadText}, {"BM_ModelWrite", BM_ModelWrite}, {"BM_Open", BM_Open},
        {"BM_Delete", BM_Delete}};
    constexpr int kLargest = kSizes[std::size(kSizes) - 1];
    for (const auto& [name, phase] : phases)
        for (int bars : kSizes)
            benchmark::RegisterBenchmark(name, phase)
                ->Arg(bars)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(kLargest / bars);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    registerPhases();
    VARNSDK::XMLHandler::setDefaultSchemaDirectory(std::string(KELO_SOURCE_DIR) + "/model/schema");
    scratch();
    GrowthReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
