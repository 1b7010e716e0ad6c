// symbols/SymbolManagerPathAnalysis.cpp
//
// Path analysis: the drawing is walked through its range of motion by its free driving
// quantities, each solved position recorded into the paths of the analysed points, and the plan
// of the master driver kept as "masterPlan" for dragging a point along its recorded path.
//
// Before editing: the analysis changes solver settings for its run (guess limit, switches, the
// hybrid steps' sample budget, the type order); SolverSettingsScope puts every one back, so
// later solving is the same as before the analysis, also on an early return.
#include "symbols/SymbolManager.h"
#include "symbols/FixedText.h"

#include "drawing/DrawAssistant.h"
#include "elements/CommandText.h"
#include "elements/SlidingJoint.h"
#include "elements/SymbolLine.h"
#include "elements/SymbolParam.h"
#include "elements/SymbolPoint.h"
#include "elements/pathInfo.h"
#include "network/CNManager.h"
#include "network/transfer/CSTO_simple.h"
#include "network/cnContext.h"
#include "network/plans/extPlanDef.h"
#include "network/zerofinders/hybZeroFinder.h"
#include "network/plans/typeOrderMap.h"
#include "planar/cs_virtInterface2d.h"
#include "symbols/PathDriveDefinition.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Steps of the drivers: one degree for a line's direction (radians), 1/180 world unit for a
// sliding distance. Fixed, not tuning knobs: the recorded paths are sampled at these steps.
constexpr double kLineStepRad = 0.017453292519943295;
constexpr double kSlideStep = 0.005555555555555556;
// The walk ends when the analysed points lie this close to their first samples on average
// (world units), and not before this step, so that the first steps do not count as closing.
constexpr double kClosedMeanDistance = 0.011111111111111112;
constexpr int kFirstClosingStep = 5;
// ... and every driver is back within this many of its steps of its value after the first step.
// A point alone cannot tell: a rocker's point passes its first sample twice a cycle, while the
// crank is half a turn away. A few steps leave room for a point near its pivot, whose last
// steps move it less than the closing distance.
constexpr double kClosingDriverSteps = 3.0;
constexpr int kMaxSteps = 1000;
// Guess limits while the drivers are collected (plans without nested guesses are preferred)
// and while walking.
constexpr int kCollectGuesses = 1;
constexpr int kWalkGuesses = 2;
// Samples of every hybrid step's search during the analysis (twice the default).
constexpr int kAnalysisSampleBudget = 200;
// initChg on a parameter's value.
constexpr int kChangeParameter = 1;

const char* const kMasterPlanName = "masterPlan";
const char* const kReplayFile = "nst.txt";
// While replaying, the drivers count as the type 'q' and the type order ranks them last but one.
const char* const kReplayTypeId = "q";
const char* const kReplayTypeOrder = "crop?dq";
// The names the debugging hooks look for.
const char* const kDebugExcludedLines[] = {"b64.axis", "b56.axis"};
const char* const kDebugReplayPoint = "sBar4.pt2";
constexpr int kDebugCatchStep = 91;

// Puts back, when it ends, every solver setting the analysis changes.
class SolverSettingsScope {
public:
    SolverSettingsScope(cs_virtInterface2d* solver, cnContext* context)
        : solver_(solver), context_(context), manager_(dynamic_cast<CNManager*>(solver)),
          sampleBudget_(g_zfSampleBudget), pathParam_(g_zfPathParam)
    {
        if (context_) {
            showGuesses_ = context_->DBG_P_EVITER_SHOW_GUESSES;
            autoPlan_ = context_->DBG_B_AUTO_PLAN;
            continuous_ = context_->DBG_S_CONTMOVMODE;
            continuousInit_ = context_->DBG_S_CONTMOVMODE_INIT;
            typeOrder_ = context_->getFirstTypeOrderMap();
        }
        if (manager_) maxGuesses_ = manager_->getMaxGuesses();
    }
    ~SolverSettingsScope()
    {
        g_zfDumpFile = nullptr;
        g_zfSampleBudget = sampleBudget_;
        g_zfPathParam = pathParam_;
        if (context_) {
            context_->DBG_P_EVITER_SHOW_GUESSES = showGuesses_;
            context_->DBG_B_AUTO_PLAN = autoPlan_;
            context_->DBG_S_CONTMOVMODE = continuous_;
            context_->DBG_S_CONTMOVMODE_INIT = continuousInit_;
            context_->getFirstTypeOrderMap() = typeOrder_;
        }
        if (manager_ && solver_) solver_->setMaxGuesses(maxGuesses_);
    }
    SolverSettingsScope(const SolverSettingsScope&) = delete;
    SolverSettingsScope& operator=(const SolverSettingsScope&) = delete;

private:
    cs_virtInterface2d* solver_;
    cnContext* context_;
    CNManager* manager_;
    int sampleBudget_;
    double pathParam_;
    int showGuesses_ = 0, autoPlan_ = 0, continuous_ = 0, continuousInit_ = 0;
    int maxGuesses_ = 0;
    typeOrderMap typeOrder_;
};

std::vector<double> flatten(const std::vector<std::pair<int, int>>& pairs)
{
    std::vector<double> out;
    out.reserve(2 * pairs.size());
    for (const auto& p : pairs) {
        out.push_back(p.first);
        out.push_back(p.second);
    }
    return out;
}

// One free driving quantity: its step and the plan the solver chose for changing it.
struct PathDriver {
    SymbolParam* param;
    double step;
    std::unique_ptr<extPlanDef> plan;
};

// Whether every driver is within kClosingDriverSteps of its steps of its start value; a
// direction is compared over its period, so a crank that turned once is back.
bool driversBackAt(const std::vector<PathDriver>& drivers, const std::vector<double>& startValues)
{
    for (std::size_t i = 0; i < drivers.size() && i < startValues.size(); ++i) {
        double off = drivers[i].param->getValue() - startValues[i];
        const double period = drivers[i].param->period();
        if (period > 0.0) off = std::remainder(off, period);
        if (std::fabs(off) > kClosingDriverSteps * drivers[i].step) return false;
    }
    return true;
}

}  // namespace

struct SymbolManager::PathAnalysis {
    std::vector<PathDriver> drivers;
    std::vector<SymbolPoint*> points;
    const PathDriver* master = nullptr;
};

bool SymbolManager::analysePath(const std::vector<SymbolPoint*>& points, bool replay)
{
    if (animationRunning_) return false;
    // The document is idle again however the analysis ends; declared first, so it is let go
    // after the solver settings are back.
    struct Running {
        SymbolManager& doc;
        ~Running() {
            doc.animationRunning_ = 0;
            doc.stopAnim_ = 1;
            std::fflush(stdout);
        }
    } running{*this};
    animationRunning_ = 1;
    stopAnim_ = 0;

    makeConsistent(nullptr);
    cnContext* context = solverContext();
    const SolverSettingsScope settings(solver_, context);
    if (!solver_ || !context) return false;
    context->DBG_P_EVITER_SHOW_GUESSES = 0;
    context->DBG_B_AUTO_PLAN = 0;
    solver_->setMaxGuesses(kCollectGuesses);
    g_zfSampleBudget = kAnalysisSampleBudget;

    PathAnalysis analysis;
    collectPathDrivers(analysis, points);
    if (analysis.drivers.empty()) return false;
    choosePathMaster(analysis);
    walkPaths(analysis);
    if (replay) replayPath(analysis);
    return true;
}

// Every free line direction and sliding distance the solver lets change becomes a driver, in
// the order of the drawing, with the plan the solver chose for it.
void SymbolManager::collectPathDrivers(PathAnalysis& analysis,
                                       const std::vector<SymbolPoint*>& points)
{
    auto offer = [&](SymbolParam* param, double step) {
        if (!param || param->isFixed()) return;
        if (!solver_->initChg(param, kChangeParameter)) return;
        auto plan = std::make_unique<extPlanDef>();
        solver_->getExtPlanDef(plan.get());
        if (plan->count() > 0) {
            std::fflush(stdout);
            plan->dump();
        } else {
            std::printf("# ------------- ext plan def ----------------\n");
            std::printf("# ---- :( :( :(  no ext plan def ): ): ): ------\n\n");
        }
        int index = 0;
        for (const extPlanDefEntry* e = plan->first(); e; e = e->next(), ++index)
            if (e->getConfig() != 0)
                std::printf("%2d conf = %d in %s\n", index, e->getConfig(),
                            e->getTargetName().c_str());
        solver_->stopChg(param);
        analysis.drivers.push_back({param, step, std::move(plan)});
    };

    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        PrincipleElement* element = n->element;
        if (auto* line = dynamic_cast<SymbolLine*>(element)) {
            bool excluded = false;
            if (pathAnalysisDebugHooks_)
                for (const char* name : kDebugExcludedLines)
                    excluded = excluded || line->ownName() == name;
            if (!excluded) offer(line->directionParam(), kLineStepRad);
        }
        if (auto* joint = dynamic_cast<SlidingJoint*>(element))
            offer(joint->distanceParam(), kSlideStep);
        if (points.empty()) {
            auto* point = dynamic_cast<SymbolPoint*>(element);
            if (point && !point->isFixed() && !findPointConnectedTo(point, false))
                analysis.points.push_back(point);
        }
    }
    for (SymbolPoint* point : points)
        if (point) analysis.points.push_back(point);
}

// The master is the first driver whose plan needs no nested guess, else the first with one
// level; its plan becomes "masterPlan" and the path drive names that plan's steps in order.
void SymbolManager::choosePathMaster(PathAnalysis& analysis)
{
    for (int depth = 0; depth <= 1 && !analysis.master; ++depth)
        for (const PathDriver& driver : analysis.drivers)
            if (driver.plan->maxGuessDepth() == depth) {
                analysis.master = &driver;
                break;
            }
    if (!analysis.master) return;

    auto& slot = planDefinitions_[kMasterPlanName];
    if (slot)
        slot->clear();
    else
        slot.reset(new extPlanDef());
    slot->copyFrom(*analysis.master->plan);

    auto drive = std::make_shared<PathDriveDefinition>();
    for (const extPlanDefEntry* e = slot->first(); e; e = e->next())
        drive->stepNames.push_back(e->getTargetName());
    analysedPathDrive_ = drive;
    pathDrive_ = analysedPathDrive_.get();
}

void SymbolManager::walkPaths(PathAnalysis& analysis)
{
    for (SymbolPoint* point : analysis.points) {
        point->path().clear();
        std::printf("analyse path of: %s\n", point->name());
    }
    cnContext* context = solverContext();
    solver_->setMaxGuesses(kWalkGuesses);
    context->DBG_B_AUTO_PLAN = 1;
    context->DBG_S_CONTMOVMODE = 1;
    context->DBG_S_CONTMOVMODE_INIT = 1;

    const std::size_t count = analysis.drivers.size();
    std::size_t current = 0;
    std::vector<double> startValues;
    for (int step = 0; stopAnim_ == 0;) {
        if (pathAnalysisDebugHooks_ && step == kDebugCatchStep)
            std::printf("pathAnaly: CATCHED %d\n", kDebugCatchStep);
        // A driver that cannot move hands the step on; when none can, the walk is over.
        const std::size_t start = current;
        while (!tryPathStep(analysis, current, step)) {
            context->DBG_S_CONTMOVMODE_INIT = 1;
            current = (current + 1) % count;
            if (current == start) {
                std::printf("Can't animate!\n");
                return;
            }
        }
        // The next step is made by the driver that moved most; the first of equals wins.
        std::size_t next = current;
        double most = -1.0;
        for (std::size_t k = 0; k < count; ++k) {
            const std::size_t i = (current + k) % count;
            const double moved = std::fabs(analysis.drivers[i].param->wrappedValue());
            if (moved > most) most = moved, next = i;
        }
        recordPathStep(analysis, current, step);
        if (step == 0)
            for (const PathDriver& d : analysis.drivers) startValues.push_back(d.param->getValue());

        if (step >= kFirstClosingStep) {
            if (analysis.points.empty()) return;
            double sum = 0.0;
            for (SymbolPoint* p : analysis.points)
                sum += p->path().distanceToEntry(0, p->x(), p->y());
            if (sum / double(analysis.points.size()) < kClosedMeanDistance &&
                driversBackAt(analysis.drivers, startValues))
                return;
        }
        if (++step == kMaxSteps) return;
        current = next;
    }
}

// One step of a driver in its current direction of motion; one protocol line when its change
// opens.
bool SymbolManager::tryPathStep(PathAnalysis& analysis, std::size_t index, int step)
{
    const PathDriver& driver = analysis.drivers[index];
    const double direction = driver.param->wrappedValue() >= 0.0 ? 1.0 : -1.0;
    const double target = driver.param->getValue() + direction * driver.step;
    if (!solver_->initChg(driver.param, kChangeParameter)) return false;

    std::string configuration;
    solver_->getPlanCfgText(configuration, false);
    CSTO_simpleParam value(target);
    const bool solved = solver_->chgParam(driver.param, &value) != 0;
    if (solved) solverContext()->DBG_S_CONTMOVMODE_INIT = 0;

    std::printf("%3s %5d %s chgPt with: %s ", solved ? "OK" : "--", step, driver.param->name(),
                signedFixed15(target * kDegPerRad).c_str());
    for (std::size_t k = 0; k < analysis.drivers.size(); ++k)
        std::printf("%s %s ", k == index ? "->" : "  ",
                    signedFixed15(analysis.drivers[k].param->getValue() * kDegPerRad).c_str());
    std::printf("%s\n", configuration.c_str());
    return solved;
}

void SymbolManager::recordPathStep(PathAnalysis& analysis, std::size_t driver, int step)
{
    std::vector<double> values;
    for (const PathDriver& d : analysis.drivers) values.push_back(d.param->getValue());
    std::vector<std::pair<int, int>> pairs;
    solver_->collectConfigs(pairs);
    const std::vector<double> configurations = flatten(pairs);
    std::vector<double> masterConfigurations;
    if (analysis.master) {
        solver_->calcConfigs(analysis.master->plan.get(), pairs);
        masterConfigurations = flatten(pairs);
    }
    for (SymbolPoint* point : analysis.points) {
        pathInfo& path = point->path();
        const int index = path.append(point->x(), point->y(), step, int(driver), values);
        pathInfoEntry& entry = path.entry(index);
        entry.configurations = configurations;
        if (analysis.master) {
            entry.masterConfigurations = masterConfigurations;
            entry.masterDriver = analysis.master->param;
            pathDriversRecorded_ = true;
            entry.masterValue = analysis.master->param->getValue();
        }
    }
}

// The recorded path of one point is replayed: the drivers take the recorded values, the plan of
// the recorded driver in the recorded configuration solves, and the point is moved to its recorded
// place while the zero finders write their protocol.
void SymbolManager::replayPath(PathAnalysis& analysis)
{
    FILE* file = std::fopen(kReplayFile, "wt");
    if (!file) {
        std::fprintf(stderr, "ERROR: analysePath: cannot create %s\n", kReplayFile);
        return;
    }
    SymbolPoint* point = pathAnalysisDebugHooks_ ? findPoint(kDebugReplayPoint)
                         : analysis.points.empty() ? nullptr
                                                   : analysis.points.front();
    if (!point) {
        std::fclose(file);
        return;
    }
    cnContext* context = solverContext();
    CNManager* manager = dynamic_cast<CNManager*>(solver_);

    std::vector<std::pair<bool, std::string>> typeIds;
    for (const PathDriver& d : analysis.drivers) {
        const char* id = d.param->typeId();
        typeIds.emplace_back(id != nullptr, id ? id : "");
        d.param->setTypeId(kReplayTypeId);
    }
    context->getFirstTypeOrderMap().setDefaultOrder(kReplayTypeOrder);

    // By value: a redraw may run events that change the path.
    const std::vector<pathInfoEntry> entries = point->path().entries();
    for (const pathInfoEntry& e : entries) {
        if (stopAnim_ != 0) break;
        g_zfPathParam = e.parameter;
        for (std::size_t k = 0; k < analysis.drivers.size() && k < e.values.size(); ++k) {
            analysis.drivers[k].param->setValue(e.values[k], CSTO_writeSolved);
            solver_->notifyChg(analysis.drivers[k].param);
        }

        int result = 0;
        if (e.driverIndex >= 0 && std::size_t(e.driverIndex) < analysis.drivers.size()) {
            extPlanDef* plan = analysis.drivers[std::size_t(e.driverIndex)].plan.get();
            int index = 0;
            for (extPlanDefEntry* step = plan->first(); step; step = step->next(), ++index) {
                int config = 0;
                for (std::size_t j = 0; j + 1 < e.configurations.size(); j += 2)
                    if (int(e.configurations[j]) == index) config = int(e.configurations[j + 1]);
                step->setConfig(config);
            }
            // A plan the solver could only build in part would leave elements where they happen
            // to be: it is not solved with.
            if (solver_->activateExtPlan(plan)) result = makeConsistent(nullptr);
            solver_->deactivateExtPlan();
        }

        g_zfDumpFile = file;
        const int retried = manager ? manager->getTryOtherDistributions() : 0;
        solver_->setCanTryOtherPlan(0);   // 0: other distributions may be tried
        CSTO2_simplePoint place(e.x, e.y);
        solver_->chgPoint(point, &place);
        solver_->setCanTryOtherPlan(retried ? 0 : 1);
        g_zfDumpFile = nullptr;

        // With a single driver there is no second value; 0 stands in for it.
        auto stored = [&](std::size_t k) { return k < e.values.size() ? e.values[k] : 0.0; };
        auto current = [&](std::size_t k) {
            return k < analysis.drivers.size() ? analysis.drivers[k].param->getValue() : 0.0;
        };
        std::printf("\n-----------------------------------------------------\n");
        std::printf("%d  %s %s   %s %s   %s %s   %s %s\n", result, lfSigned(e.x).c_str(),
                    lfSigned(e.y).c_str(), lfSigned(point->x()).c_str(), lfSigned(point->y()).c_str(),
                    lfSigned(stored(0)).c_str(), lfSigned(stored(1)).c_str(),
                    lfSigned(current(0)).c_str(), lfSigned(current(1)).c_str());
        std::printf("-----------------------------------------------------\n");
        if (drawAssistant_) {
            redraw();
            drawAssistant_->flushScreen();
        }
    }

    for (std::size_t k = 0; k < analysis.drivers.size(); ++k) {
        const auto& [had, text] = typeIds[k];
        analysis.drivers[k].param->setTypeId(had ? text.c_str() : nullptr);
    }
    std::fclose(file);
}

// A path names the parameter that drove it, and a drag of its point drives that parameter: once
// the parameter is gone the path can no longer be followed, and the point is dragged plainly.
void SymbolManager::forgetPathDrivers() {
    if (forgottenDrivers_.size() == 0) return;
    for (PrElList::Node* n = elements_.head(); n; n = n->next) {
        auto* point = dynamic_cast<SymbolPoint*>(n->element);
        if (!point) continue;
        pathInfo& path = point->path();
        for (int i = 0; i < path.count(); ++i)
            if (path.entry(i).masterDriver != nullptr &&
                forgottenDrivers_.contains(path.entry(i).masterDriver)) {
                path.clear();
                break;
            }
    }
    forgottenDrivers_.clear();
}
