// Saving and opening a drawing of 1,000 elements, and one full turn of a four-bar's crank with
// the animation recording on and off, with the writing of the recorded turn.
//
// The drawing: 125 independent four-bars, each of four swivel joints (two fixed), three bars
// and a wheel on the crank's pivot, 8 elements and 7 point connections each; 500 joints, 375
// bars, 125 wheels, 875 connections. Saving is exportMechanism into a scratch directory; opening
// is importMechanism of that file into a new document (making and deleting the document are not
// timed). Before any timing the opened drawing is saved again and its component space must match
// the first file's byte for byte, so an opening that drops objects cannot pass for a fast one.
//
// The turn: a crank-rocker (ground 2, crank 0.5, coupler 2, rocker 1.5) whose crank axis is
// animated without interaction: 1202 steps of 0.3 degrees, each solved and sampled, and with
// recording on each kept as a key frame. frames_per_s counts steps per second. Writing is the
// export of the recorded turn's file; the ratio of solving to writing is the unrecorded turn's
// time over the writing's, printed last with the other figures.
#include "elements/SimpleBar.h"
#include "elements/SwivelJoint.h"
#include "elements/SymbolCircle.h"
#include "elements/SymbolLine.h"
#include "elements/Wheel.h"
#include "model/Mechanism.h"
#include "model/XMLHandler.h"
#include "model/extras/Animations.h"
#include "network/cnContext.h"
#include "symbols/SymbolManager.h"

#include "MedianReporter.h"
#include "ScratchDirectory.h"
#include "bench/PlanarMechanisms.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace AN = VARNSDK::ANIMATIONS;

constexpr int kFourBars = 125;
constexpr int kElementsPerFourBar = 8;   // four joints, three bars, one wheel
constexpr int kConnectionsPerFourBar = 7;
constexpr int kColumns = 12;
constexpr double kSpacing = 3.0;
// A Grashof crank-rocker: the crank turns fully, one rocker position per crank angle.
constexpr double kGround = 2.0, kCrank = 0.5, kCoupler = 2.0, kRocker = 1.5, kWheelRadius = 0.3;
// 360 / 0.3 + 2 steps: the budget of a non-interactive turn at the default step angle.
constexpr int kTurnSteps = 1202;

// The exports' directory, removed when the program ends.
ScratchDirectory& scratch() {
    static ScratchDirectory instance("kelo-save-bench");
    return instance;
}

std::unique_ptr<SymbolManager> newDocument() {
    auto doc = std::make_unique<SymbolManager>();
    doc->solverContext()->DBG_B_DUMP_TRF = 0;
    doc->solverContext()->DBG_B_DUMP_NET = 0;
    return doc;
}

// The coupler-rocker joint for the crank at angle a of the four-bar whose crank pivot is
// (ox, oy): above the ground, left of the way from the crank end to the rocker pivot.
void rockerJoint(double ox, double oy, double a, double& cx, double& cy) {
    const Pt crankEnd{ox + kCrank * std::cos(a), oy + kCrank * std::sin(a)};
    const Pt joint = leftIntersection(crankEnd, kCoupler, {ox + kGround, oy}, kRocker).value();
    cx = joint.x;
    cy = joint.y;
}

// The turning four-bar at the origin, built as the user builds it: joints first, then the bars
// between them. Gives the crank.
SimpleBar* addFourBar(SymbolManager& doc) {
    const double a = 1.0;
    double cx, cy;
    rockerJoint(0.0, 0.0, a, cx, cy);
    SwivelJoint* pivot = doc.createSwivelJoint(0.0, 0.0, 1, "A", nullptr);
    SwivelJoint* crank = doc.createSwivelJoint(kCrank * std::cos(a), kCrank * std::sin(a), 0, "B", nullptr);
    SwivelJoint* rocker = doc.createSwivelJoint(cx, cy, 0, "C", nullptr);
    SwivelJoint* ground = doc.createSwivelJoint(kGround, 0.0, 1, "D", nullptr);
    SimpleBar* crankBar = doc.createBar(pivot, crank, 0, "crank", nullptr);
    doc.createBar(crank, rocker, 0, "coupler", nullptr);
    doc.createBar(rocker, ground, 0, "rocker", nullptr);
    if (!crankBar) std::abort();
    return crankBar;
}

// The drawing of 125 four-bars with their wheels, built in the order an opened file builds it
// (the bars, the wheels, the joints, then the joints' connections), so that a save after the open
// writes the same component space.
void buildDrawing(SymbolManager& doc) {
    struct Parts {
        SimpleBar *crank, *coupler, *rocker;
        Wheel* wheel;
        double ox, oy, cx, cy;
    };
    const double a = 1.0;
    const double bx = kCrank * std::cos(a), by = kCrank * std::sin(a);
    std::vector<Parts> parts;
    for (int i = 0; i < kFourBars; ++i) {
        Parts p{};
        p.ox = kSpacing * (i % kColumns), p.oy = kSpacing * (i / kColumns);
        rockerJoint(p.ox, p.oy, a, p.cx, p.cy);
        const std::string n = std::to_string(i);
        p.crank = doc.createBar(p.ox, p.oy, p.ox + bx, p.oy + by, 0, ("crank" + n).c_str(), nullptr);
        p.coupler = doc.createBar(p.ox + bx, p.oy + by, p.cx, p.cy, 0, ("coupler" + n).c_str(), nullptr);
        p.rocker = doc.createBar(p.cx, p.cy, p.ox + kGround, p.oy, 0, ("rocker" + n).c_str(), nullptr);
        if (!p.crank || !p.coupler || !p.rocker) std::abort();
        parts.push_back(p);
    }
    for (int i = 0; i < kFourBars; ++i) {
        Parts& p = parts[std::size_t(i)];
        p.wheel = doc.createWheel(p.ox, p.oy, kWheelRadius, 0.0, 0, ("wheel" + std::to_string(i)).c_str(), nullptr);
        if (!p.wheel) std::abort();
    }
    for (int i = 0; i < kFourBars; ++i) {
        const Parts& p = parts[std::size_t(i)];
        const std::string n = std::to_string(i);
        SwivelJoint* pivot = doc.createSwivelJoint(p.ox, p.oy, 1, ("A" + n).c_str(), nullptr);
        SwivelJoint* crank = doc.createSwivelJoint(p.ox + bx, p.oy + by, 0, ("B" + n).c_str(), nullptr);
        SwivelJoint* rocker = doc.createSwivelJoint(p.cx, p.cy, 0, ("C" + n).c_str(), nullptr);
        SwivelJoint* ground = doc.createSwivelJoint(p.ox + kGround, p.oy, 1, ("D" + n).c_str(), nullptr);
        pivot->connect(p.crank->firstPoint());
        pivot->connect(p.wheel->rim()->center());
        crank->connect(p.crank->secondPoint());
        crank->connect(p.coupler->firstPoint());
        rocker->connect(p.coupler->secondPoint());
        rocker->connect(p.rocker->firstPoint());
        ground->connect(p.rocker->secondPoint());
    }
}

// The joints, bars and wheels of the drawing: the objects the model file holds besides their
// connections (a bar's end points, length and axis are its own parts there).
int modelElements(const SymbolManager& doc) {
    int n = 0;
    for (const PrElList::Node* node = doc.elements().head(); node; node = node->next) {
        const PrincipleElement* e = node->element;
        if (dynamic_cast<const SwivelJoint*>(e) || dynamic_cast<const SimpleBar*>(e) ||
            dynamic_cast<const Wheel*>(e))
            ++n;
    }
    return n;
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

long fileSize(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return error ? -1 : long(size);
}

std::string componentSpaces(const std::string& path) {
    const std::string text = fileText(path);
    const auto begin = text.find("<ComponentSpaces"), end = text.find("</ComponentSpaces>");
    return begin == std::string::npos || end == std::string::npos ? "" : text.substr(begin, end - begin);
}

// The saved drawing that the opening benchmark reads, written and checked once. Empty when the
// drawing did not come back whole.
const std::string& drawingFile() {
    static const std::string file = [] {
        const std::string first = scratch().path("drawing.zvkm"), second = scratch().path("reopened.zvkm");
        std::unique_ptr<SymbolManager> doc = newDocument();
        buildDrawing(*doc);
        std::unique_ptr<SymbolManager> reopened = newDocument();
        if (!doc->exportMechanism(first, 0, false).written || !reopened->importMechanism(first, false) ||
            modelElements(*reopened) != kFourBars * kElementsPerFourBar ||
            !reopened->exportMechanism(second, 0, false).written)
            return std::string();
        const std::string space = componentSpaces(first);
        return space.empty() || space != componentSpaces(second) ? std::string() : first;
    }();
    return file;
}

void BM_SaveDrawing(benchmark::State& state) {
    std::unique_ptr<SymbolManager> doc = newDocument();
    buildDrawing(*doc);
    const std::string file = scratch().path("saved.zvkm");
    bool written = true;
    for (auto _ : state) written = doc->exportMechanism(file, 0, false).written && written;
    if (!written) {
        state.SkipWithError("a save failed");
        return;
    }
    state.counters["elements"] = modelElements(*doc);
    state.counters["connections"] = kFourBars * kConnectionsPerFourBar;
    state.counters["bytes"] = double(fileSize(file));
}

void BM_OpenDrawing(benchmark::State& state) {
    const std::string& file = drawingFile();
    if (file.empty()) {
        state.SkipWithError("the saved drawing does not open whole");
        return;
    }
    bool opened = true;
    int elements = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<SymbolManager> doc = newDocument();
        state.ResumeTiming();
        opened = doc->importMechanism(file, false) && opened;
        state.PauseTiming();
        elements = modelElements(*doc);
        doc.reset();
        state.ResumeTiming();
    }
    if (!opened || elements != kFourBars * kElementsPerFourBar) {
        state.SkipWithError("an opening failed");
        return;
    }
    state.counters["elements"] = elements;
    state.counters["bytes"] = double(fileSize(file));
}

// The recorded animations of the document; none when nothing was recorded.
std::vector<VARNSDK::TrackedRef<AN::Animation>> animations(const SymbolManager& doc) {
    VARNSDK::RefList<AN::Animation> list;
    if (doc.exchangeModel()->hasAnimationManager()) doc.exchangeModel()->getAnimationManager()->getAnimations(list);
    return std::vector<VARNSDK::TrackedRef<AN::Animation>>(list.begin(), list.end());
}

// The frames of the one recorded animation, or -1 when there is not exactly one.
int recordedFrames(const SymbolManager& doc) {
    const auto list = animations(doc);
    return list.size() == 1 && list[0] ? list[0]->getLastFrameNumber() + 1 : -1;
}

void dropAnimations(SymbolManager& doc) {
    if (doc.exchangeModel()->hasAnimationManager())
        VARNSDK::OwnerPtr<AN::AnimationManager>(doc.exchangeModel()->getAnimationManager()).reset();
}

// A single four-bar, solved once, ready to turn its crank.
struct TurningFourBar {
    std::unique_ptr<SymbolManager> doc = newDocument();
    SimpleBar* crank = addFourBar(*doc);
    TurningFourBar() { doc->makeConsistent(nullptr); }
    // One full turn without interaction; false unless it ran out its step budget.
    bool turn() { return doc->animateLine(crank->axis(), false, false) && doc->frameCount() == -1; }
};

// Every turn starts alike: the points' kinematics samples and the recorded frames of the turns
// before are dropped, untimed.
void turns(benchmark::State& state, bool recording) {
    TurningFourBar fourBar;
    SymbolManager& doc = *fourBar.doc;
    doc.setAnimationRecording(recording);
    bool whole = true;
    for (auto _ : state) {
        state.PauseTiming();
        doc.clearKinematics();
        dropAnimations(doc);
        state.ResumeTiming();
        whole = fourBar.turn() && whole;
        if (recording) {
            state.PauseTiming();
            whole = recordedFrames(doc) == kTurnSteps && whole;
            state.ResumeTiming();
        }
    }
    if (!whole) {
        state.SkipWithError("a turn did not run its 1202 steps");
        return;
    }
    state.counters["frames_per_s"] = benchmark::Counter(double(kTurnSteps) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate);
}

void BM_Turn(benchmark::State& state) { turns(state, false); }
void BM_RecordedTurn(benchmark::State& state) { turns(state, true); }

// The export of the four-bar with its recorded turn of 1202 key frames.
void BM_WriteRecordedTurn(benchmark::State& state) {
    TurningFourBar fourBar;
    SymbolManager& doc = *fourBar.doc;
    doc.setAnimationRecording(true);
    if (!fourBar.turn() || recordedFrames(doc) != kTurnSteps) {
        state.SkipWithError("the turn did not run its 1202 steps");
        return;
    }
    const std::string file = scratch().path("turn.zvkm");
    bool written = true;
    for (auto _ : state) written = doc.exportMechanism(file, 0, false).written && written;
    if (!written || recordedFrames(doc) != kTurnSteps) {
        state.SkipWithError("a write failed");
        return;
    }
    state.counters["frames"] = kTurnSteps;
    state.counters["bytes"] = double(fileSize(file));
}

// Prints, after the usual table, the times in milliseconds, the frames per second of both turns,
// what recording adds to a turn and the ratio of solving to writing.
class FigureReporter : public MedianReporter {
public:
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n");
        if (has(kSave)) std::printf("save of %d elements:   %10.3f ms\n", kFourBars * kElementsPerFourBar, time(kSave));
        if (has(kOpen)) std::printf("open of %d elements:   %10.3f ms\n", kFourBars * kElementsPerFourBar, time(kOpen));
        for (const char* name : {kTurn, kRecordedTurn})
            if (has(name))
                std::printf("%-22s %10.3f ms %8.0f frames/s\n", name, time(name),
                            kTurnSteps / (time(name) / 1e3));
        if (has(kTurn) && has(kRecordedTurn))
            std::printf("recording adds:        %10.3f ms per turn (%.1f %%)\n", time(kRecordedTurn) - time(kTurn),
                        100.0 * (time(kRecordedTurn) / time(kTurn) - 1.0));
        if (has(kWrite)) std::printf("writing %d frames:    %10.3f ms\n", kTurnSteps, time(kWrite));
        if (has(kTurn) && has(kWrite))
            std::printf("solving / writing:     %10.2f\n", time(kTurn) / time(kWrite));
    }

private:
    static constexpr const char* kSave = "BM_SaveDrawing";
    static constexpr const char* kOpen = "BM_OpenDrawing";
    static constexpr const char* kTurn = "BM_Turn";
    static constexpr const char* kRecordedTurn = "BM_RecordedTurn";
    static constexpr const char* kWrite = "BM_WriteRecordedTurn";
};

}  // namespace

// Wall-clock time for the file work.
BENCHMARK(BM_SaveDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenDrawing)->Unit(benchmark::kMillisecond)->UseRealTime();
// Processor time for the turns: frames_per_s, a rate, is counted per processor second.
BENCHMARK(BM_Turn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecordedTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteRecordedTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    VARNSDK::XMLHandler::setDefaultSchemaDirectory(std::string(KELO_SOURCE_DIR) + "/model/schema");
    scratch();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
