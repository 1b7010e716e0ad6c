// symbols/SymbolManagerOptimize.cpp
//
// Parameter optimisation: a small population-based random search that tunes the parameters
// marked "Opt" until the point marked "Chk" runs as straight as it can along y = 0.4 while the
// element marked "Drv" is turned through half a turn.
//
// Before editing: the search runs inside the event handler that started it and sees a stop
// request only through stopAnim, set while DrawAssistant::flushScreen dispatches events. Every
// way out of a started run must leave the document idle (animationRunning 0, stopAnim 1) and the
// temporary drive parameter removed, or later clicks and animations are ignored.
#include "symbols/SymbolManager.h"

#include "drawing/DrawAssistant.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/elementTypeCode.h"
#include "network/transfer/CSTO_simple.h"
#include "network/cnContext.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/Rand15.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The measured sweep of the driving angle: -90 to 90 degrees in 20 samples (fixed by the
// meaning of the measure, not a tuning knob).
constexpr double kSweepFromDeg = -90.0;
constexpr double kSweepToDeg = 90.0;
constexpr int kSweepSamples = 20;
// The search gives up after this many candidates, so a goal it cannot reach still ends.
constexpr long kMaxIterations = 100000;
// A step fraction u = (r mod 32001) / 32000 lies in [0, 1] for r of 0..32767.
constexpr int kFractionRange = 32001;
constexpr double kFractionScale = 1.0 / 32000.0;
// A row's steps shrink by 1/100 per visit since it was last overwritten, down to 0 at the
// 100th visit; from there on they have full size again.
constexpr double kAgeOfFullStep = 100.0;

constexpr const char* kDriveParamName = "tmpOptimizAgl";

// The elements that take part, found by their type-ID texts.
struct Roles {
    std::vector<SymbolParam*> tuned;             // "Opt" parameters, in drawing order
    std::vector<PrincipleElement*> check;        // "Chk" points; the first one is measured
    SymbolLine* driveLine = nullptr;             // the driving line of the last "Drv" element
};

bool hasTypeId(const PrincipleElement* element, const char* text) {
    const char* id = element->typeId();
    return id != nullptr && std::strcmp(id, text) == 0;
}

Roles findRoles(const SymbolManager& doc) {
    Roles roles;
    for (const PrElList::Node* n = doc.elements().head(); n; n = n->next) {
        PrincipleElement* e = n->element;
        if (hasTypeId(e, "Opt") && isElementOfType(e, ETC_param)) {
            if (auto* param = dynamic_cast<SymbolParam*>(e)) roles.tuned.push_back(param);
        } else if (hasTypeId(e, "Chk") && isElementOfType(e, ETC_point)) {
            roles.check.push_back(e);
        } else if (hasTypeId(e, "Drv")) {
            if (SymbolLine* line = doc.driveLineOf(e)) roles.driveLine = line;
        }
    }
    return roles;
}

// Gives the parameter a value in the solver's network and in its own store, without a solve
// and without notifying anyone.
void assignValue(cs_virtInterface2d& solver, SymbolParam* param, double value) {
    CSTO_simpleParam source(value);
    solver.setParamValue(param, &source);
    param->setValue(value, CSTO_writePlain);
}

// Holds the document as "animation running" from construction to destruction; on every way
// out the document is idle again: no animation running and stopAnim 1.
class RunningSearch {
public:
    RunningSearch(SymbolManager& doc, int& running) : doc_(doc), running_(running) {
        running_ = 1;
        doc_.setStopAnim(0);
    }
    ~RunningSearch() {
        running_ = 0;
        doc_.setStopAnim(1);
    }
    RunningSearch(const RunningSearch&) = delete;
    RunningSearch& operator=(const RunningSearch&) = delete;

private:
    SymbolManager& doc_;
    int& running_;
};

// The search proper: a population of candidate settings (one value per tuned parameter), each
// row with its measured quality and its age, visited in turn.
class PopulationSearch {
public:
    PopulationSearch(SymbolManager& doc, SymbolParam* drive, const Roles& roles, int size,
                     int selectionPeriod, double stepScale)
        : doc_(doc), solver_(*doc.solver()), drive_(drive), roles_(roles), size_(size),
          selectionPeriod_(selectionPeriod), stepScale_(stepScale) {}

    // Measures the start, searches until the measure is 0, a stop request or the iteration cap,
    // and leaves the best row's values in the tuned parameters, listed under "Setting:".
    void run() {
        start_ = measure();
        // A drawing that cannot be swept at all gives no candidate a chance.
        if (start_ < 0.0) doc_.setStopAnim(1);
        initialise();
        long iterations = 0;
        while (best_ > 0.0 && doc_.stopAnim() == 0 && iterations < kMaxIterations) {
            ++iterations;
            step();
        }
        std::printf("Setting:\n");
        for (std::size_t i = 0; i < roles_.tuned.size(); ++i) {
            std::printf("%3d: %lf\n", static_cast<int>(i), population_[bestRow_][i]);
            assignValue(solver_, roles_.tuned[i], population_[bestRow_][i]);
        }
        std::fflush(stdout);
    }

private:
    double measure() {
        return doc_.sampleParameter(drive_, kSweepFromDeg, kSweepToDeg, kSweepSamples, roles_.check);
    }

    std::vector<double> currentValues() const {
        std::vector<double> values;
        for (SymbolParam* p : roles_.tuned) values.push_back(p->getValue());
        return values;
    }

    void initialise() {
        ages_.assign(size_, 0.0);
        qualities_.assign(size_, start_);
        population_.assign(size_, currentValues());
        best_ = start_;
        bestRow_ = 0;
        row_ = 0;
    }

    // One candidate: the next row's values moved at random, measured, kept when better.
    void step() {
        row_ = (row_ + 1) % size_;
        ages_[row_] += 1.0;
        const double rowQuality = qualities_[row_];
        // Each value moves toward 0 or toward 1 by a random fraction of its distance, scaled by
        // how far the row still is from perfect relative to the start, and damped while the row
        // is young:  v' = v + u·x·f·(q / Q0)·(c - v).
        const double age = ages_[row_];
        const double damping = age < kAgeOfFullStep ? (kAgeOfFullStep - age) / kAgeOfFullStep : 1.0;
        for (std::size_t i = 0; i < roles_.tuned.size(); ++i) {
            const double v = population_[row_][i];
            const double u = (rand15() % kFractionRange) * kFractionScale;
            const double target = (rand15() % 2 == 1) ? 1.0 : 0.0;
            const double value = v + u * stepScale_ * damping * (rowQuality / start_) * (target - v);
            assignValue(solver_, roles_.tuned[i], value);
        }
        if (DrawAssistant* da = doc_.drawAssistant()) da->flushScreen();

        const double q = measure();
        // A failed sweep says nothing about the candidate: it is neither kept nor reported.
        if (q >= 0.0) {
            if (q < rowQuality) {
                population_[row_] = currentValues();
                qualities_[row_] = q;
            }
            reportProgress(q);
            if (q < best_) {
                best_ = q;
                bestRow_ = row_;
            }
        }
        if (row_ % (static_cast<long long>(size_) * selectionPeriod_) == 0) select();
    }

    void reportProgress(double q) const {
        std::printf("%lf %lf:", q, best_);
        for (double quality : qualities_) std::printf(" %lf ", quality);
        std::printf("\n");
    }

    // One pass over the rows with a running minimum and maximum: whenever they are different
    // rows, the best so far is copied over the worst so far, which starts young again. The
    // running maximum keeps its value after such a copy.
    void select() {
        int minRow = 0;
        int maxRow = 0;
        double minQuality = qualities_[0];
        double maxQuality = qualities_[0];
        for (int k = 1; k < size_; ++k) {
            if (qualities_[k] < minQuality) {
                minQuality = qualities_[k];
                minRow = k;
            }
            if (qualities_[k] > maxQuality) {
                maxQuality = qualities_[k];
                maxRow = k;
            }
            if (minRow != maxRow) {
                population_[maxRow] = population_[minRow];
                ages_[maxRow] = 0.0;
                qualities_[maxRow] = qualities_[minRow];
            }
        }
    }

    SymbolManager& doc_;
    cs_virtInterface2d& solver_;
    SymbolParam* drive_;
    const Roles& roles_;
    const int size_;
    const int selectionPeriod_;
    const double stepScale_;

    double start_ = 0.0;
    std::vector<double> ages_;
    std::vector<double> qualities_;
    std::vector<std::vector<double>> population_;
    double best_ = 0.0;
    int bestRow_ = 0;
    int row_ = 0;
};

}  // namespace

bool SymbolManager::optimize(int populationSize, int selectionPeriod, double stepScale) {
    if (animationRunning_) return false;
    // The search steps through the rows modulo the population size and selects modulo size
    // times period; neither can be empty.
    if (populationSize < 1 || selectionPeriod < 1) {
        std::printf("Can't optimize!");
        std::fflush(stdout);
        return false;
    }
    // Both standard symbols are made again right after a deletion; they are missing only while
    // the document is being destroyed.
    if (!solver_ || !horizLine_) return false;
    const Roles roles = findRoles(*this);
    if (!roles.driveLine || roles.tuned.empty() || roles.check.empty()) return false;

    SymbolParam* drive = createParam(0.0, 0, kDriveParamName, nullptr);
    if (!drive) return false;
    bool searched = false;
    {
        RunningSearch running(*this, animationRunning_);
        netDescr* tie = solver_->lagl(horizLine_, roles.driveLine, drive);
        if (!solver_->initChg(drive->transferObject(), 1)) {
            std::printf("Can't optimize!");
            std::fflush(stdout);
            if (drawAssistant_) drawAssistant_->flushScreen();
        } else {
            cnContext* context = solver_->getContext();
            context->DBG_S_CONTMOVMODE_INIT = 1;
            const double startAngle = roles.driveLine->angle();
            PopulationSearch(*this, drive, roles, populationSize, selectionPeriod, stepScale).run();
            searched = true;
            solver_->stopChg(drive->transferObject());
            context->DBG_S_CONTMOVMODE = 0;
            // The sweep left the driver at its last sample and the points at the last candidate:
            // turn the driver back to where it started and solve the drawing for the best
            // setting from there.
            assignValue(*solver_, drive, startAngle);
            makeConsistent(drive);
        }
        solver_->removeCns(tie);
        removeElement(drive);
    }
    return searched;
}
