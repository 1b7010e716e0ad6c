// Reading and writing a model file of 10,000 component-space members (5,000 positions, 5,000
// scalars in one component space), set against xmllint validating the same file against the
// same schema, in the same run. Reading includes making the Mechanism and validating against
// the schema, not deleting the model afterwards; writing builds the document and replaces the
// file. Each figure carries the file size as bytes processed, so the library prints MB/s; the
// lines printed last give the ratios.
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/XMLHandler.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace VARNSDK;

constexpr int kMembers = 10000;   // half positions, half scalars

const std::string kSchemaDirectory = std::string(KELO_SOURCE_DIR) + "/model/schema";

// A scratch directory holding the model file, removed when the program ends.
struct BenchFiles {
    std::string dir;
    std::string model;       // written once, read by every reading benchmark
    std::string rewritten;   // the writing benchmark's target

    BenchFiles() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kelo-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        model = dir + "/members.zvkm";
        rewritten = dir + "/rewritten.zvkm";
    }
    ~BenchFiles() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(dir, ignored);
    }
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// The mechanism the benchmarks share: coordinates and values that need all 17 digits, so the
// number formatting does its full work.
Mechanism& model() {
    static Mechanism* mechanism = [] {
        XMLHandler::setDefaultSchemaDirectory(kSchemaDirectory);
        auto* built = new Mechanism("bench");
        built->setStringField(kMechanismNamespace);
        built->setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
        auto manager = built->obtainComponentSpaceManager();
        manager->setNamespace(kComponentSpacesNamespace);
        auto space = manager->createComponentSpace("space");
        for (int i = 0; i < kMembers / 2; ++i) {
            space->createPosition("", {}, i / 3.0, -i * 0.1);
            space->createScalar("", {}, 1.0 / (i + 7));
        }
        return built;
    }();
    return *mechanism;
}

long fileSize(const std::string& path) {
    boost::system::error_code error;
    const auto size = boost::filesystem::file_size(path, error);
    return error ? -1 : long(size);
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The model file, written once by the model itself. It is read back and written again once
// before any timing, so a reader that drops members cannot pass for a fast one.
const std::string& modelFile() {
    static const bool checked = [] {
        if (model().writeFile(files().model, false) != 0) return false;
        Mechanism back("check");
        return back.readFile(files().model, kMechanismSchemaFile, false) == 0 &&
               back.writeFile(files().rewritten, false) == 0 &&
               fileBytes(files().rewritten) == fileBytes(files().model);
    }();
    if (!checked) {
        std::fprintf(stderr, "ERROR: the model file %s does not read back as written\n",
                     files().model.c_str());
        std::exit(1);
    }
    return files().model;
}

void BM_ReadModelFile(benchmark::State& state) {
    const std::string& file = modelFile();
    for (auto _ : state) {
        auto mechanism = std::make_unique<Mechanism>("read");
        if (mechanism->readFile(file, kMechanismSchemaFile, false) != 0) {
            state.SkipWithError("the model file did not read");
            return;
        }
        // Taking the model down again is not reading it.
        state.PauseTiming();
        mechanism.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}

void BM_WriteModelFile(benchmark::State& state) {
    Mechanism& mechanism = model();
    for (auto _ : state) {
        if (mechanism.writeFile(files().rewritten, false) != 0) {
            state.SkipWithError("the model file was not written");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(files().rewritten));
}

// xmllint --noout --schema <schema> <file>, started with an argument vector, output discarded.
int runXmllint(const std::string& schema, const std::string& file) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execlp("xmllint", "xmllint", "--noout", "--schema", schema.c_str(), file.c_str(), nullptr);
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_Xmllint(benchmark::State& state) {
    const std::string& file = modelFile();
    const std::string schema = kSchemaDirectory + "/" + kMechanismSchemaFile;
    for (auto _ : state) {
        if (runXmllint(schema, file) != 0) {
            state.SkipWithError("xmllint did not accept the model file (is it installed?)");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}

// Prints, after the usual table, reading against xmllint and writing against reading. With
// --benchmark_repetitions the median stands for a benchmark.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(isatty(1) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)
                times_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = times_[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const long bytes = fileSize(files().model);
        std::printf("\nmodel file: %d members, %ld bytes\n", kMembers, bytes);
        const char* names[] = {"BM_ReadModelFile", "BM_WriteModelFile", "BM_Xmllint"};
        for (const char* name : names)
            if (times_.count(name))
                std::printf("%-18s %10.2f ms %8.1f MB/s\n", name, times_[name],
                            bytes / 1e6 / (times_[name] / 1e3));
        if (times_.count("BM_ReadModelFile") && times_.count("BM_Xmllint"))
            std::printf("read / xmllint:  %.2f\n", times_["BM_ReadModelFile"] / times_["BM_Xmllint"]);
        if (times_.count("BM_WriteModelFile") && times_.count("BM_ReadModelFile"))
            std::printf("write / read:    %.2f\n", times_["BM_WriteModelFile"] / times_["BM_ReadModelFile"]);
    }

private:
    std::map<std::string, double> times_;     // milliseconds, per benchmark
    std::map<std::string, double> medians_;   // the names that ran with repetitions
};

}  // namespace

// Wall-clock time throughout: xmllint's work is done in a child process.
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xmllint)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
