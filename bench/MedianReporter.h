// bench/MedianReporter.h
//
// MedianReporter: the console table as usual, and each benchmark's real time kept by name
// ("BM_Name/args", in milliseconds) for the figures a benchmark program prints after it in
// Finalize. With --benchmark_repetitions the median stands for a benchmark; runs that failed
// keep no time.
#pragma once

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)
                times_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = times_[name] = run.GetAdjustedRealTime();
        }
    }

protected:
    bool has(const std::string& name) const { return times_.count(name) != 0; }
    double time(const std::string& name) const { return times_.at(name); }   // has(name)

private:
    std::map<std::string, double> times_;     // milliseconds, per benchmark
    std::map<std::string, double> medians_;   // the names that ran with repetitions
};
