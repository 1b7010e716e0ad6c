// Reading and writing model files, set against xmllint validating the same file against the
// same schema, in the same run. The first file holds 10,000 component-space members (5,000
// positions, 5,000 scalars in one component space); the second bars and swivel joints, half
// each, whose points and parameters name their positions and scalars by id, and a chain of point
// connections that name the bars' points and the joints' points by their owners' ids, so reading
// it looks every one of them up. The second is read, written and validated at 2,500, 10,000 and
// 40,000 members, to show that both grow in proportion to the file. Reading includes making the
// Mechanism and validating against the schema, not deleting the model afterwards; writing builds
// the document and replaces the file. Each figure carries the file size as bytes processed, so
// the library prints MB/s; the lines printed last give the ratios. A third file holds shapes of
// one line each, opened at 100, 800 and 6,400 shapes: every shape read from a file gets a global
// of its own in the script engine, so this shows that the engine's cost grows with the file too.
// In such a file, used as the export's template file, every shape is then looked up by its id.
#include "model/ComponentSpace.h"
#include "model/ComponentSpaceManager.h"
#include "model/Connection.h"
#include "model/Coupling.h"
#include "model/LineSegElement.h"
#include "model/Point.h"
#include "model/Mechanism.h"
#include "model/ModelNamespaces.h"
#include "model/XMLHandler.h"
#include "model/extras/Geometry.h"
#include "model/extras/Shape.h"
#include "model/extras/ShapeManager.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace VARNSDK;

constexpr int kMembers = 10000;          // half positions, half scalars
constexpr int kLinkageMembers = 10000;   // half bars, half swivel joints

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
    // The file of bars and swivel joints of that many members.
    std::string linkage(int members) const { return dir + "/linkage-" + std::to_string(members) + ".zvkm"; }
    // The file of that many one-line shapes.
    std::string shapes(int count) const { return dir + "/shapes-" + std::to_string(count) + ".zvkm"; }
    ~BenchFiles() {
        boost::system::error_code ignored;
        boost::filesystem::remove_all(dir, ignored);
    }
};

BenchFiles& files() {
    static BenchFiles instance;
    return instance;
}

// A mechanism with one component space, which fill fills.
std::unique_ptr<Mechanism> newModel(const std::function<void(COMPONENTSPACES::ComponentSpace&)>& fill) {
    XMLHandler::setDefaultSchemaDirectory(kSchemaDirectory);
    auto built = std::make_unique<Mechanism>("bench");
    built->setStringField(kMechanismNamespace);
    built->setSchemaLocation(std::string(kMechanismNamespace) + " " + kMechanismSchemaFile);
    auto manager = built->obtainComponentSpaceManager();
    manager->setNamespace(kComponentSpacesNamespace);
    fill(*manager->createComponentSpace("space"));
    return built;
}

// The positions and scalars the benchmarks share: coordinates and values that need all 17
// digits, so the number formatting does its full work. Never deleted.
Mechanism& model() {
    static Mechanism* mechanism = newModel([](COMPONENTSPACES::ComponentSpace& space) {
        for (int i = 0; i < kMembers / 2; ++i) {
            space.createPosition("", {}, i / 3.0, -i * 0.1);
            space.createScalar("", {}, 1.0 / (i + 7));
        }
    }).release();
    return *mechanism;
}

// Bars and swivel joints, half each, at coordinates that need all 17 digits. A bar makes two
// positions and three scalars (line direction and offset, length), a joint one position and two.
// The bars form a chain: the second point of bar i and the first of bar i + 1 are each connected
// to joint i, so nearly every member comes with two point connections.
std::unique_ptr<Mechanism> newLinkage(int members) {
    return newModel([members](COMPONENTSPACES::ComponentSpace& space) {
        TrackedRef<COMPONENTSPACES::SwivelJoint> previous;
        for (int i = 0; i < members / 2; ++i) {
            auto bar = space.createBar("", i / 3.0, -i * 0.1, i / 3.0 + 1.0 / 7, -i * 0.1 + 2.0 / 3);
            auto joint = space.createSwivelJoint("", i / 3.0 + 1.0 / 7, -i * 0.1 + 2.0 / 3);
            if (previous) space.createPointConnection("", bar->getPt1(), previous->getPointRef());
            space.createPointConnection("", bar->getPt2(), joint->getPointRef());
            previous = joint;
        }
    });
}

// The bars and joints the writing benchmark writes, one model per size. Never deleted.
Mechanism& linkage(int members) {
    static std::map<int, Mechanism*> models;
    Mechanism*& mechanism = models[members];
    if (!mechanism) mechanism = newLinkage(members).release();
    return *mechanism;
}

// A mechanism of count shapes, each of one line and no script, the shape of the file's owner
// elements as a template file holds them.
std::unique_ptr<Mechanism> newShapes(int count) {
    auto built = newModel([](COMPONENTSPACES::ComponentSpace&) {});
    auto manager = built->obtainShapeManager();
    manager->setNamespace(kShapesNamespace);
    for (int i = 0; i < count; ++i)
        manager->createShape("s" + std::to_string(i) + ".2D.normal", 1.0)->addLine("", false, i / 3.0, 0, 1, i / 7.0);
    return built;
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

// Writes the model's file and gives its path. It is read back and written again once before
// any timing, so a reader that drops members cannot pass for a fast one.
std::string writeChecked(Mechanism& model, const std::string& file) {
    bool checked = model.writeFile(file, false) == 0;
    if (checked) {
        Mechanism back("check");
        checked = back.readFile(file, kMechanismSchemaFile, false) == 0 &&
                  back.writeFile(files().rewritten, false) == 0 && fileBytes(files().rewritten) == fileBytes(file);
    }
    if (!checked) {
        std::fprintf(stderr, "ERROR: the model file %s does not read back as written\n", file.c_str());
        std::exit(1);
    }
    return file;
}

// The model file, written once by the model itself.
const std::string& modelFile() {
    static const std::string file = writeChecked(model(), files().model);
    return file;
}

// The file of bars and joints of that many members, written once by the model the writing
// benchmark writes.
const std::string& linkageFile(int members) {
    static std::map<int, std::string> written;
    auto found = written.find(members);
    if (found == written.end())
        found = written.emplace(members, writeChecked(linkage(members), files().linkage(members))).first;
    return found->second;
}

// The file of that many shapes, written once.
const std::string& shapesFile(int count) {
    static std::map<int, std::string> written;
    auto found = written.find(count);
    if (found == written.end()) found = written.emplace(count, writeChecked(*newShapes(count), files().shapes(count))).first;
    return found->second;
}

// Reads the file into a new Mechanism per iteration; with closing, taking the model down again
// is timed too.
void readEach(benchmark::State& state, const std::string& file, bool closing = false) {
    for (auto _ : state) {
        auto mechanism = std::make_unique<Mechanism>("read");
        if (mechanism->readFile(file, kMechanismSchemaFile, false) != 0) {
            state.SkipWithError("the model file did not read");
            return;
        }
        if (closing) {
            mechanism.reset();
            continue;
        }
        state.PauseTiming();
        mechanism.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}

void BM_ReadModelFile(benchmark::State& state) { readEach(state, modelFile()); }
// The argument is the number of members.
void BM_ReadBarsAndJoints(benchmark::State& state) { readEach(state, linkageFile(int(state.range(0)))); }
// The argument is the number of shapes; the shapes' scripts are set up as they are read and taken
// down with the model, so both count.
void BM_OpenAndCloseShapes(benchmark::State& state) { readEach(state, shapesFile(int(state.range(0))), true); }

// Finds every shape of the opened file by its id, as the export looks up its template shapes.
void BM_FindShapesById(benchmark::State& state) {
    const int count = int(state.range(0));
    Mechanism opened("read");
    if (opened.readFile(shapesFile(count), kMechanismSchemaFile, false) != 0) {
        state.SkipWithError("the model file did not read");
        return;
    }
    const TrackedRef<SHAPES::ShapeManager> manager = opened.getShapeManager();
    std::vector<std::string> ids;
    for (int i = 0; i < count; ++i) ids.push_back("s" + std::to_string(i) + ".2D.normal");
    for (auto _ : state)
        for (const std::string& id : ids)
            if (!findChildById(*manager, id)) {
                state.SkipWithError("a shape was not found");
                return;
            }
    state.SetItemsProcessed(state.iterations() * count);
}

// Writes the mechanism's file once per iteration.
void writeEach(benchmark::State& state, Mechanism& mechanism) {
    for (auto _ : state) {
        if (mechanism.writeFile(files().rewritten, false) != 0) {
            state.SkipWithError("the model file was not written");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(files().rewritten));
}

void BM_WriteModelFile(benchmark::State& state) { writeEach(state, model()); }
// The argument is the number of members.
void BM_WriteBarsAndJoints(benchmark::State& state) {
    const int members = int(state.range(0));
    linkageFile(members);   // checks that the model reads back as written
    writeEach(state, linkage(members));
}

// xmllint --noout --schema <schema> <file>, started with an argument vector, output discarded.
// Spawned, not forked: a fork marks every page of this process (gigabytes once the large files
// have been read) copy-on-write, which costs xmllint the copying of the page tables and the
// next reading a fault on every page of the heap it reuses.
int runXmllint(const std::string& schema, const std::string& file) {
    std::fflush(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string arguments[] = {"xmllint", "--noout", "--schema", schema, file};
    char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                    arguments[4].data(), nullptr};
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, "xmllint", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Validates the file with xmllint once per iteration.
void xmllintEach(benchmark::State& state, const std::string& file) {
    const std::string schema = kSchemaDirectory + "/" + kMechanismSchemaFile;
    for (auto _ : state) {
        if (runXmllint(schema, file) != 0) {
            state.SkipWithError("xmllint did not accept the model file (is it installed?)");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * fileSize(file));
}

void BM_Xmllint(benchmark::State& state) { xmllintEach(state, modelFile()); }
void BM_XmllintBarsAndJoints(benchmark::State& state) { xmllintEach(state, linkageFile(int(state.range(0)))); }

// The sizes at which the file of bars and joints is read, to show reading in proportion to them.
const int kLinkageSizes[] = {2500, kLinkageMembers, 40000};
// The numbers of shapes at which the shapes file is opened and closed.
const int kShapeCounts[] = {100, 800, 6400};

// Prints, after the usual table, reading against xmllint and writing against reading for the
// first file and for the bars and joints at each size, and the reading time per member at each.
class RatioReporter : public MedianReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        printFile("model file", kMembers, files().model, "BM_ReadModelFile", "BM_WriteModelFile", "BM_Xmllint");
        for (int members : kLinkageSizes) {
            const std::string size = "/" + std::to_string(members);
            printFile("bars, joints and connections", members, files().linkage(members), "BM_ReadBarsAndJoints" + size,
                      "BM_WriteBarsAndJoints" + size, "BM_XmllintBarsAndJoints" + size);
        }
        bool headed = false;
        for (int members : kLinkageSizes) {
            const std::string name = "BM_ReadBarsAndJoints/" + std::to_string(members);
            if (!has(name)) continue;
            if (!headed) std::printf("\nreading bars and joints:\n");
            headed = true;
            std::printf("%6d members %10ld bytes %10.2f ms %8.2f us per member\n", members,
                        fileSize(files().linkage(members)), time(name), time(name) * 1e3 / members);
        }
        headed = false;
        for (int count : kShapeCounts) {
            const std::string name = "BM_OpenAndCloseShapes/" + std::to_string(count);
            if (!has(name)) continue;
            if (!headed) std::printf("\nopening and closing shapes of one line:\n");
            headed = true;
            std::printf("%6d shapes %10ld bytes %10.2f ms %8.2f us per shape\n", count, fileSize(files().shapes(count)),
                        time(name), time(name) * 1e3 / count);
        }
        const std::string first = "BM_OpenAndCloseShapes/" + std::to_string(kShapeCounts[0]);
        const std::string last = "BM_OpenAndCloseShapes/" + std::to_string(kShapeCounts[2]);
        if (has(first) && has(last))
            std::printf("%d / %d shapes: %.1fx the time for %dx the shapes\n", kShapeCounts[2], kShapeCounts[0],
                        time(last) / time(first), kShapeCounts[2] / kShapeCounts[0]);
    }

private:
    // The times and MB/s of one file's three benchmarks and the two ratios, of those that ran.
    void printFile(const char* title, int members, const std::string& file, const std::string& read,
                   const std::string& write, const std::string& xmllint) {
        if (!has(read) && !has(write) && !has(xmllint)) return;
        const long bytes = fileSize(file);
        std::printf("\n%s: %d members, %ld bytes\n", title, members, bytes);
        for (const std::string& name : {read, write, xmllint})
            if (has(name))
                std::printf("%-26s %10.2f ms %8.1f MB/s\n", name.c_str(), time(name),
                            bytes / 1e6 / (time(name) / 1e3));
        if (has(read) && has(xmllint))
            std::printf("read / xmllint:  %.2f\n", time(read) / time(xmllint));
        if (has(write) && has(read))
            std::printf("write / read:    %.2f\n", time(write) / time(read));
    }

};

}  // namespace

// Wall-clock time throughout: xmllint's work is done in a child process.
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteModelFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Xmllint)->Unit(benchmark::kMillisecond)->UseRealTime();
// The bars and joints at each size.
void linkageSizes(benchmark::internal::Benchmark* bench) {
    for (int members : kLinkageSizes) bench->Arg(members);
}
BENCHMARK(BM_ReadBarsAndJoints)->Apply(linkageSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteBarsAndJoints)->Apply(linkageSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_XmllintBarsAndJoints)->Apply(linkageSizes)->Unit(benchmark::kMillisecond)->UseRealTime();
void shapeCounts(benchmark::internal::Benchmark* bench) {
    for (int count : kShapeCounts) bench->Arg(count);
}
BENCHMARK(BM_OpenAndCloseShapes)->Apply(shapeCounts)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindShapesById)->Apply(shapeCounts)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
