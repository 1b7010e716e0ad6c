// network/plans/ev_hybr.cpp
#include "network/plans/ev_hybr.h"

#include "drawing/ProgramPath.h"

#include "network/cnContext.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_chk.h"
#include "network/plans/ev_meas.h"
#include "network/plans/ev_simple.h"
#include "network/plans/extPlanDef.h"
#include "network/zerofinders/zf_sampleStore.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

extern char** environ;

std::vector<hybrIterationValue> g_hybrIterationValues;

namespace {

// How many iterative steps are searching around the one being evaluated.
int g_searchDepth = 0;

// Minimum distance of two samples of one search. Fixed, not a tuning knob: far below any guess
// difference that moves a mechanism visibly, so that refining a steep crossing never stalls on
// the spacing rule.
constexpr double kSampleSpacing = 1e-14;
// A fed object this near its fed position has reached it, as a share of the spread of the
// points about the drag (2 to 5 in a drawing of lengths 1 to 4): far above what a zero within
// the residual tolerance leaves where the function crosses flatly (some 1e-5), far below
// anything a drawing shows. A share, so that a drawing turned, scaled or moved drags the same.
constexpr double kFedReachedShare = 2e-5;
// Defined samples no further apart than this (a 128th of the guess range, some 3 degrees where the
// guess is an angle) show the stretch between them defined: a gap between two pieces of a
// mechanism is rarely narrower.
constexpr double kReachSpacing = 2.0 / 128.0;
// A zero that leaves a dragged point farther than this share of fedReached_ from the pointer is
// followed to where the point's offset vanishes: far above what a zero leaves where the function
// crosses steeply, so that a drag's common move pays nothing for it.
constexpr double kOffPointerShare = 1.0 / 128.0;
// The step of the guess over which the offset's change is read (the guess spans [-1, 1]), and the
// steps taken towards where it vanishes.
constexpr double kOffsetSlopeStep = 1e-7;
constexpr int kOnPointerSteps = 4;
// A move whose guess changed by less than this ran no way along the branch: the pointer released
// or brought back where the dragged point stands leaves round-off of either sign, far below the
// guess change of any step of a drag (some 5e-3 for a degree of crank).
constexpr double kStillGuess = 1e-7;
// Bisections that bring an end of the domain from a search's samples (some 1e-3 apart) down to
// kSampleSpacing.
constexpr int kEndBisections = 40;
// Samples that look for an end of the domain between two defined samples of a stretch the search
// saw defined, where a step's two configurations come together: each extrapolated from the last
// two, nearer the end by far than they are, or the middle of what is left of the stretch.
constexpr int kGapSteps = 8;
// A triangle whose turn (twice its signed area) is below this share of its longest side squared
// is taken as flat: it may fold over. A side within this share (plus the same absolute) of its
// length before is kept, far above the residual a zero leaves (1e-7).
constexpr double kFlatTurn = 1e-6;
constexpr double kSideKept = 1e-6;
// Intervals of the guess range over which the dragged point's miss is sampled where the zeros
// found leave it short (some 6 degrees where the guess is an angle), and the golden-section steps
// that narrow a least miss from two of them down to far below any visible move.
constexpr int kMissIntervals = 64;
constexpr int kMissSections = 60;
// Samples of the debug plot per unit of g_zfDumpBudget: before a search, and after a failed one.
constexpr unsigned kPlotSamplesBefore = 10;
constexpr unsigned kPlotSamplesOnFail = 5;
// Picture size handed to the converter (points); fixed.
const char* const kPlotSize = "400";

// Marks handed out by drainToParent; each call takes a fresh one.
int g_drainMark = 0;
// Path parameter of the last debug plot: a new value starts a new numbered plot file.
double g_lastPlotPathParam = -1.0;

unsigned budgetOf(int budget)
{
    return budget > 0 ? unsigned(budget) : 0u;
}

const char* nameOr(const char* name, const char* fallback)
{
    return name != nullptr && *name != '\0' ? name : fallback;
}

// The plan listing of printIndented as text (for the comment of the function file).
std::string planText(ev_compos& step)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&buffer, &size);
    if (memory == nullptr)
        return std::string();
    step.printIndented("  ", "  ", memory);
    std::fclose(memory);
    std::string text(buffer != nullptr ? buffer : "", size);
    std::free(buffer);
    return text;
}

// Starts the converter directly with its arguments (no shell, so names cannot change the
// command) and waits for it; it comes with kelo, so it is looked for beside the running program
// before PATH. A missing program or a failing run only costs the picture.
void runConverter(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string program = findCompanionProgram(args.front());
    if (program.empty())
        return;
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

// The steps of composite and of its nested composites that a change value can feed a position
// to: the simple ones that are no guess and compute an object.
void collectFeedable(ev_compos& composite, std::vector<ev_simple*>& steps)
{
    for (int i = 0; i < composite.getCount(); ++i) {
        ev_base* step = composite.stepAt(i);
        if (auto* nested = dynamic_cast<ev_compos*>(step))
            collectFeedable(*nested, steps);
        else if (auto* simple = dynamic_cast<ev_simple*>(step))
            if (simple->isGuess() == 0 && simple->getTarget() != nullptr)
                steps.push_back(simple);
    }
}

// The point an object is (its two values), or false when it is none.
bool pointOf(cn_object* object, std::vector<double>& values, double* x, double* y)
{
    values.clear();
    object->appendValues(values);
    if (values.size() != 2)
        return false;
    *x = values[0];
    *y = values[1];
    return true;
}

// The sides (from corner i to corner i + 1) and the turn (twice the signed area) of the triangle
// of three points as the network holds them now.
double shapeOf(cn_object* const corner[3], std::vector<double>& values, double side[3])
{
    double x[3] = {0.0, 0.0, 0.0}, y[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i)
        pointOf(corner[i], values, &x[i], &y[i]);
    for (int i = 0; i < 3; ++i)
        side[i] = std::hypot(x[(i + 1) % 3] - x[i], y[(i + 1) % 3] - y[i]);
    return (x[1] - x[0]) * (y[2] - y[0]) - (y[1] - y[0]) * (x[2] - x[0]);
}

// The object of from's kind that a constraint of one equation joins to from, when it joins
// just the two; else null.
cn_object* joinedTo(cn_constr* constraint, cn_object* from)
{
    if (constraint == nullptr || constraint->isDisabled() || constraint->equations() != 1 ||
        constraint->getRelation() != cnRelEqual)
        return nullptr;
    cn_object* other = nullptr;
    bool holdsFrom = false;
    for (int i = 0; i < constraint->numObjects(); ++i) {
        cn_object* object = constraint->objectAt(i);
        if (object == from) {
            holdsFrom = true;
        } else if (object != nullptr && object->getKind() == from->getKind()) {
            if (other != nullptr)
                return nullptr;
            other = object;
        }
    }
    return holdsFrom ? other : nullptr;
}

// Whether a constraint of one equation joins the objects a and b alone.
bool joined(cn_object* a, cn_object* b)
{
    for (int i = 0; i < a->numUsers(); ++i)
        if (joinedTo(a->userAt(i), a) == b)
            return true;
    return false;
}

// The measurement step of a constraint, or null when the element is none or has none.
ev_base* measurementOf(cn_object* entry)
{
    cn_element* element = entry != nullptr ? listElement(entry) : nullptr;
    cn_constr* constraint = element != nullptr ? element->asConstraint() : nullptr;
    return constraint != nullptr ? constraint->makeMeasurement() : nullptr;
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

ev_hybr::ev_hybr(cnContext* context, int n, int maxGuesses, const char* name)
    : ev_compos(context, 3 * n + 1, name), finder_(context, nullptr, nullptr)
{
    setMaxGuesses(maxGuesses);
    finder_.setBudget(budgetOf(g_zfSampleBudget));
    finder_.setFunction(this);
}

ev_hybr::~ev_hybr() = default;

const char* ev_hybr::getTypeName() const { return "ev_hybr"; }

bool ev_hybr::constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& surplus)
{
    cnContext* context = getContext();
    if (switchIsOn(context, &cnContext::DBG_P_FUNC_BUILDPLAN))
        std::fprintf(stderr, "ev_hybr::construct_plan()\n");
    cn_list postponed;
    if (!plan_head(unready, nextReady, ready, postponed, surplus)) {
        if (context != nullptr)
            ++context->statCounters.head;
        return false;
    }
    unready.moveAll(postponed);
    if (!plan_rest(unready, nextReady, ready, postponed, surplus))
        return false;
    returnPostponed(postponed, unready, ready);
    finishPlan();
    return true;
}

ev_base* ev_hybr::selectHead(cn_list& unready, cn_list& nextReady, cn_list& postponed,
                             cn_list& surplus, cn_object*& object, cn_list& passing)
{
    cnContext* context = getContext();
    // The readiness query in guess mode and the guess constructor. A step that is no guess must
    // not be used: it is deleted and the object forgets it.
    bool notGuess = false;
    auto headOf = [&](cn_object* candidate) -> ev_base* {
        notGuess = false;
        passing.clear();
        ev_base* step = constructorFor(candidate, passing, surplus, 1);
        if (step == nullptr)
            return nullptr;
        if (step == &g_evFail || step->isGuess() != 1) {
            if (step != &g_evFail)
                delete step;
            candidate->clearConstructor();
            notGuess = true;
            return nullptr;
        }
        return step;
    };
    auto reportFailure = [&]() {
        if (switchIsOn(context, &cnContext::DBG_P_BUILDPLAN))
            std::fprintf(stderr, "ERROR: ev_hybr::plan_head() failed !!\n");
    };

    if (switchIsOn(context, &cnContext::DBG_B_SEL_GS_RSC)) {
        cn_object* candidate = selectCoupledSet(unready, nextReady);
        ev_base* step = candidate != nullptr ? headOf(candidate) : nullptr;
        if (step == nullptr) {
            reportFailure();
            std::printf("BstSCC Head failed: %s\n",
                        candidate != nullptr ? nameOr(candidate->getName(), "UNKNOWN") : "UNKNOWN");
            return nullptr;
        }
        object = candidate;
        return step;
    }
    if (switchIsOn(context, &cnContext::DBG_B_SEL_GS_N)) {
        // A candidate without a usable head waits in the postponed list; the next one is tried.
        while (cn_object* candidate = pickGuessObject(unready, near_)) {
            if (ev_base* step = headOf(candidate)) {
                object = candidate;
                return step;
            }
            postponed.append(candidate);
        }
        reportFailure();
        std::printf("BstNCns Head failed: %s\n", "UNKNOWN");
        return nullptr;
    }
    while (!unready.isEmpty()) {
        cn_object* candidate = unready.popFront();
        if (candidate == nullptr || !candidate->isSolve())
            continue;
        if (ev_base* step = headOf(candidate)) {
            object = candidate;
            return step;
        }
        if (!notGuess)
            postponed.append(candidate);
    }
    reportFailure();
    return nullptr;
}

bool ev_hybr::plan_head(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                        cn_list& surplus)
{
    cnContext* context = getContext();
    if (switchIsOn(context, &cnContext::DBG_P_FUNC_BUILDPLAN))
        std::fprintf(stderr, "ev_hybr::plan_head()\n");
    if (switchIsOn(context, &cnContext::DBG_B_USE_PREGSFNC) && context->preGuessHook != nullptr)
        context->preGuessHook(&unready);

    cn_object* object = nullptr;
    cn_list passing;
    ev_base* step = selectHead(unready, nextReady, postponed, surplus, object, passing);
    if (step == nullptr)
        return false;
    sweepUnmanaged(surplus);
    placeStep(step, object, passing, nextReady, ready);
    if (ev_chk* check = makeCheckForObject(object, nullptr, true))
        addStep(check);
    return true;
}

bool ev_hybr::feedsOn(cn_object* entry)
{
    cn_element* element = entry != nullptr ? listElement(entry) : nullptr;
    cn_constr* constraint = element != nullptr ? element->asConstraint() : nullptr;
    ev_base* guess = head();
    if (constraint == nullptr || guess == nullptr || guess->isGuess() != 1)
        return false;
    const int mark = ++g_drainMark;
    setMark(mark);
    for (int i = 0; i < constraint->numObjects(); ++i)
        if (cn_object* object = constraint->objectAt(i))
            if (ev_base* feeder = object->findConstructor(true))
                feeder->clearMark(mark);
    return guess->getMark() == -1;
}

cn_object* ev_hybr::closingEntry(cn_list& surplus)
{
    cn_listCursor cursor(surplus);
    while (!cursor.finished()) {
        cn_object* entry = cursor.next();
        if (entry == nullptr || !feedsOn(entry))
            continue;
        if (ev_base* measurement = measurementOf(entry)) {
            delete measurement;
            return entry;
        }
    }
    return nullptr;
}

bool ev_hybr::closeWithMeasurement(cn_list& surplus, bool* checked)
{
    *checked = false;
    // A residual that the guess does not reach is the same for every guess; when an outer guess
    // placed objects here, a later constraint may be the one this guess moves.
    cn_object* preferred = closingEntry(surplus);
    cn_list taken;
    while (!surplus.isEmpty()) {
        cn_object* entry = surplus.popFront();
        if (preferred != nullptr && entry != preferred) {
            taken.append(entry);
            continue;
        }
        if (ev_base* measurement = measurementOf(entry)) {
            addStep(measurement);
            surplus.moveAll(taken);
            return true;
        }
        if (entry != nullptr)
            taken.append(entry);
    }
    if (!taken.isEmpty()) {
        *checked = true;
        if (ev_chk* check = makeCheckForObject(nullptr, &taken, false))
            addStep(check);
    }
    return false;
}

bool ev_hybr::plan_rest(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                        cn_list& surplus)
{
    cnContext* context = getContext();
    if (switchIsOn(context, &cnContext::DBG_P_FUNC_BUILDPLAN))
        std::fprintf(stderr, "ev_hybr::plan_rest()\n");
    bool checked = false;
    if (closeWithMeasurement(surplus, &checked))
        return true;

    // Set when only objects left partly free by the distribution remain (of those coupled to
    // this step's guess, while there are any): they are placed then, their free DOF kept where
    // they are, until one of them is placed. Only where the plan keeps free values in guesses.
    bool drainsAllowed = false;
    std::vector<const cn_object*> drainable;
    const cn_object* guessed = head() != nullptr ? head()->getTarget() : nullptr;
    for (;;) {
        cn_object* object = !nextReady.isEmpty() ? nextReady.popFront() : unready.popFront();
        if (object == nullptr) {
            if (!nextReady.isEmpty() || !unready.isEmpty())
                continue;
            requeuePostponed(postponed, unready);
            if (canRedistributeDOFsLoc(unready, nextReady))
                continue;
            if (unready.isEmpty()) {
                if (context != nullptr)
                    ++context->statCounters.NMe;
                return false;
            }
            if (!drainsAllowed && keepsFreeInGuesses() &&
                onlyDrainsLeft(unready, drainable, guessed)) {
                drainsAllowed = true;
                continue;
            }
            drainsAllowed = false;
            afterStep();
            if (getMaxGuesses() == 0) {
                if (context != nullptr)
                    ++context->statCounters.Dep;
                return false;
            }
            auto* nested = new ev_hybr(context, unready.getCount(), getMaxGuesses() - 1, "");
            nested->near_ = guessed;
            nested->setKeepsFreeInGuesses(keepsFreeInGuesses());
            addStep(nested);
            if (!nested->constructPlan(unready, nextReady, ready, surplus)) {
                if (switchIsOn(context, &cnContext::DBG_P_BUILDPLAN))
                    std::fprintf(stderr, "ERROR: construction of iterat. plan failed !!\n");
                return false;
            }
            nested->drainToParent(this);
            if (!surplus.isEmpty()) {
                if (ev_base* measurement = measurementOf(surplus.popFront())) {
                    addStep(measurement);
                    return true;
                }
                if (context != nullptr)
                    ++context->statCounters.OvO;
                return false;
            }
            if (!nextReady.isEmpty() || !unready.isEmpty())
                continue;
            if (context != nullptr)
                ++context->statCounters.NMe;
            return false;
        }
        if (!object->isSolve())
            continue;
        if (waitsForDrain(object) && !(drainsAllowed && std::find(drainable.begin(), drainable.end(),
                                                                  object) != drainable.end())) {
            postponed.append(object);
            continue;
        }
        if (!placeObject(object, surplus, nextReady, ready, postponed))
            continue;
        drainsAllowed = false;
        if (ev_chk* check = makeCheckForObject(object, nullptr, true))
            addStep(check);
        afterStep();
        if (closeWithMeasurement(surplus, &checked))
            return true;
        if (checked)
            postponed.append(object);
    }
}

void ev_hybr::finishPlan()
{
    if (getCount() >= 2 && head() != nullptr && head()->isGuess() != 0 &&
        dynamic_cast<ev_meas*>(closing()) != nullptr) {
        // Clearing marks travels from the measurement to the guess through the partner link.
        if (auto* guess = dynamic_cast<gs_simple*>(head()))
            guess->setPartner(closing());
        if (cn_object* target = head()->getTarget())
            if (target->getName() != nullptr && *target->getName() != '\0')
                setName(target->getName());
    }
    cnContext* context = getContext();
    if (context != nullptr && !context->DBG_B_AVOID_DRAIN && getCount() >= 2) {
        bool reported = false;
        for (int i = 1; i < getCount(); ++i) {
            ev_base* step = stepAt(i);
            if (step == nullptr || step->countMissingDOF() == 0)
                continue;
            if (!reported)
                std::fprintf(stderr, "Warning,  drain in iterat. plan for\n");
            reported = true;
            step->print_id();
        }
        if (reported)
            printIndented("  ", "  ", stderr);
    }
    recount_ = 1;
    feedableKnown_ = false;
    trianglesKnown_ = false;
}

int ev_hybr::drainToParent(ev_compos* parent)
{
    feedableKnown_ = false;
    trianglesKnown_ = false;
    cnContext* context = getContext();
    if (getCount() == 0 || parent == nullptr || !switchIsOn(context, &cnContext::DBG_B_DECR_ITR))
        return 0;
    const int mark = ++g_drainMark;
    setMark(mark);
    closing()->clearMark(mark);
    // Cleared steps (-1) feed the measurement and stay; the others follow this step in the parent.
    std::vector<ev_base*>& all = steps();
    std::vector<ev_base*> kept;
    int moved = 0;
    for (ev_base* step : all) {
        if (step == nullptr || step->getMark() == -1) {
            kept.push_back(step);
        } else {
            parent->addStep(step);
            ++moved;
        }
    }
    all.swap(kept);
    return moved;
}

// ---- recorded plans --------------------------------------------------------------------------

bool ev_hybr::buildFromExtPlan(extPlanDef* plan, extPlanDefEntry*& cursor)
{
    if (plan == nullptr)
        return false;
    if (cursor == nullptr)
        cursor = plan->first();
    if (cursor == nullptr || !cursor->isGuess())
        return false;
    bool result = true;
    for (;;) {
        extPlanDefEntry* entry = cursor;
        if (getCount() > 0 && entry->isGuess()) {
            auto* nested = new ev_hybr(getContext(), plan->count(), getMaxGuesses() - 1, "");
            if (!nested->buildFromExtPlan(plan, cursor))
                result = false;
            addStep(nested);
            // The nested block left the cursor on the entry after its measurement, which is
            // this block's next entry: it is built next, not skipped.
            if (cursor == nullptr)
                return false;
            continue;
        }
        ev_base* step = entry->build();
        if (step == nullptr) {
            step = new ev_nop();
            result = false;
        }
        addStep(step);
        if (entry->isMeasurement()) {
            cursor = entry->next();
            finishPlan();
            return result;
        }
        cursor = entry->next();
        if (cursor == nullptr)
            return false;
    }
}

// ---- the function ----------------------------------------------------------------------------

bool ev_hybr::calcY(double x, double* y)
{
    cnContext* context = getContext();
    ev_base* guess = head();
    if (guess == nullptr)
        return false;
    guess->init_arg(x, 0.0, 0.0);
    setCursor(0);
    for (int i = 0; i < getCount(); ++i) {
        ev_base* step = stepAt(i);
        if (step == nullptr || !step->evaluate()) {
            if (switchIsOn(context, &cnContext::DBG_P_EV_ERROR)) {
                std::fprintf(stderr, " error at %d :", i);
                if (step != nullptr) {
                    step->print_id();
                    step->printState(0);
                }
            }
            if (switchIsOn(context, &cnContext::DBG_V_ZF_SMPL))
                showSample();
            iterationHook();
            ++undefinedSamples_;
            return false;
        }
        setCursor(i + 1);
    }
    iterationHook();
    const double value = closing()->getRootValue();
    if (std::isnan(value)) {
        if (switchIsOn(context, &cnContext::DBG_P_ZF_NAN_IN_MS))
            std::fprintf(stderr, "\n\n>>> NAN <<<< with x=%lf in plan: ", x);
        if (switchIsOn(context, &cnContext::DBG_P_ZF_NAN_IN_MS_PLAN))
            print_id();
        ++undefinedSamples_;
        return false;
    }
    if (y != nullptr)
        *y = value;
    return true;
}

bool ev_hybr::compute_errors(const dblVector& x, dblVector& y)
{
    if (x.size() != 1 || y.size() != 1) {
        std::fprintf(stderr, "ERROR : ev_multi::compute_errors() bad number\n");
        return false;
    }
    cnContext* context = getContext();
    const bool trace = switchIsOn(context, &cnContext::DBG_P_ZF_TEST_SMP);
    if (trace) {
        std::printf("   input  :  %10.8lf  ", x[0]);
        std::printf("   output : ");
    }
    // An undefined sample reads as NaN, so no caller can take a stale value for a result.
    double value = std::numeric_limits<double>::quiet_NaN();
    const bool defined = calcY(x[0], &value);
    y[0] = defined ? value : std::numeric_limits<double>::quiet_NaN();
    if (trace)
        std::printf("%10.8lf\n", y[0]);
    if (switchIsOn(context, &cnContext::DBG_V_ZF_SMPL))
        showSample();
    return defined;
}

bool ev_hybr::resetHeads()
{
    return head() != nullptr && head()->reset() != 0;
}

int ev_hybr::numVariables() { return 1; }

int ev_hybr::plotDimension()
{
    int deepest = -1;
    countLevels(&deepest, -1);
    return deepest + 1;
}

double ev_hybr::residual()
{
    return closing() != nullptr ? closing()->getRootValue() : 0.0;
}

double ev_hybr::resultValue(int)
{
    return residual();
}

double ev_hybr::guessValue(int)
{
    auto* guess = dynamic_cast<gs_simple*>(head());
    if (guess == nullptr || guess->isGuess() == 0)
        return 0.0;
    return guess->getError() / guess->getScale();
}

yCalculatorN* ev_hybr::innerFunction()
{
    for (int i = 0; i < getCount(); ++i)
        if (auto* inner = dynamic_cast<yCalculatorN*>(stepAt(i)))
            return inner;
    return nullptr;
}

// ---- evaluation ------------------------------------------------------------------------------

int ev_hybr::evaluate()
{
    cnContext* context = getContext();
    ev_base* guess = head();
    if (guess == nullptr || !guess->reset())
        return 0;
    // Before any sample the network stands in the last pose.
    if (context != nullptr && context->continuing && g_searchDepth == 0)
        noteTriangles();
    if (switchIsOn(context, &cnContext::DBG_V_ZF_FUNC_BEF))
        plot(context);
    const bool showGuesses = switchIsOn(context, &cnContext::DBG_P_EVITER_SHOW_GUESSES);
    const bool showOnFail = switchIsOn(context, &cnContext::DBG_P_EVITER_SHOW_GUESSES_ON_FAIL);
    if (showGuesses && !showOnFail)
        dumpFunction(kPlotSamplesBefore * budgetOf(g_zfDumpBudget));
    g_zfDumpGuess = g_zfDumpFile != nullptr && guess->isGuess() != 0 ? guess : nullptr;
    finder_.setEpsX(kSampleSpacing);
    finder_.setBudget(budgetOf(g_zfDumpFile != nullptr ? g_zfDumpBudget : g_zfSampleBudget));

    // The sub-plan is sampled all over the guess range: no step may take a sample for a
    // continuous move from the previous one.
    int savedMoveMode = 0;
    if (context != nullptr) {
        savedMoveMode = context->DBG_B_ALLOW_CONTMOVMODE;
        context->DBG_B_ALLOW_CONTMOVMODE = 0;
    }
    // Moved on from an accepted pose, the branch lies about as far on as it went the last time,
    // scaled by this change's step: the zero nearest that is the one the branch leads to.
    // A nested step is searched at every sample of the one around it: only the outermost
    // follows the mechanism's move.
    const bool continuing = context != nullptr && context->continuing && g_searchDepth == 0;
    const bool predicts = continuing && !std::isnan(context->continuationRatio) && hasAcceptedGuess_;
    const double aim = predicts ? std::max(-1.0, std::min(1.0, acceptedGuess_ * context->continuationRatio)) : 0.0;
    finder_.setAim(aim);
    double x = 0.0;
    int found = 0;
    passedFold_ = false;
    lastFoldBehind_ = std::numeric_limits<double>::quiet_NaN();
    searchedBeyond_ = false;
    undefinedSamples_ = 0;
    if (switchIsOn(context, &cnContext::DBG_B_ZF_ITR_ALL))
        found = finder_.nthBest(getConfig(), &x);
    else if (switchIsOn(context, &cnContext::DBG_B_ZF_TAKE_FIRST))
        found = finder_.findFirst(&x);
    else {
        ++g_searchDepth;
        found = finder_.findBest(&x);
        double beyondEnd = 0.0;
        const bool endedBefore = continuing && finder_.endedBefore(&beyondEnd);
        // The root of the last pose vanished where the move met a fold of the branch: no zero
        // continues it, and the move is refused rather than jump to another branch. Next to
        // that fold an end of the domain is no touching to pass through either.
        // A zero that puts the dragged point on the pointer and that the last pose reaches is the
        // move's own however the search was aimed: a dip the other way lies towards a fold the
        // branch runs away from, or the prediction pointed wrongly (a move from a pose short of
        // the pointer, or along a sharp turn of the point's path), and one on the way is the
        // function's shape over a large move. Its miss is read only once a dip was found, so that
        // no other move pays for it.
        bool sampled = false;
        bool dips = continuing && finder_.dipsBeforeCrossing(&sampled, foldBehind_);
        if (dips && found) {
            if (sampled)
                calcY(x, nullptr);
            const double miss = fedMiss();
            dips = !(miss >= 0.0 && miss <= fedReached_ && finder_.reaches(0.0, x));
            // So is another zero the last pose reaches where the one nearest the aim leaves the
            // point short: aimed nowhere, the search takes the crossing nearest the last pose,
            // which a large move leaves short of the pointer's pose on the same stretch.
            if (dips && miss > fedReached_ && onPointerAmongAll(&x))
                dips = false;
        }
        if (dips) {
            found = 0;
            standsAtVanished_ = true;
        } else if (sampled && found) {
            calcY(x, nullptr);
        }
        // Asked now, of the search's own samples: passFold leaves the other configuration's on the
        // finder.
        const bool beyondEndReached = endedBefore && finder_.reaches(0.0, beyondEnd);
        // A zero that turns a triangle over is no pose a motion of the last one reaches: where a
        // point is dragged, the fold nearest the aim is passed as though none was found. Next to
        // a vanished root a drag passes a fold only onto a pose that puts the point on the
        // pointer, as every pass of a drag does; the end is the one the last pose reaches nearest
        // the aim, however far, as the zero refused tells nothing of where the branch goes on.
        const bool mirrored = continuing && found && turnsTriangleOver() && !(fedMiss() < 0.0);
        bool foldShort = false;
        if (continuing && savedMoveMode != 0 && (!standsAtVanished_ || !(fedMiss() < 0.0)))
            found = passFold(found, &x, mirrored ? EndSought::overWholeRange
                                        : dips && !(fedMiss() < 0.0) ? EndSought::anyAmongSamples
                                                                     : EndSought::nearerThanZero,
                             &foldShort);
        // A last pose next to a fold may see the function fall into it from either side: where
        // no pose through it puts the dragged point on the pointer, the zero refused for that
        // end is the one the move continues to when it does so, reached from the last pose.
        if (beyondEndReached && !found && !dips && reachedOnPointer(&beyondEnd)) {
            x = beyondEnd;
            found = 1;
        }
        bool shortBefore = continuing && found && !passedFold_ && savedMoveMode != 0 && undefinedSamples_ != 0 &&
                           fedMiss() > fedReached_;
        if (continuing && found && !passedFold_) {
            bool pastEnd = false;
            found = keepReached(&x, &pastEnd);
            shortBefore = shortBefore || (pastEnd && savedMoveMode != 0);
        }
        // The zero kept leaves the dragged point short of the pointer: where the last pose stands
        // by a fold and the pointer's pose lies through it while the guess runs back (a move
        // across the fold, the prediction pointing away from it), that fold is passed onto the
        // pointer, however far its end lies from the aim. The end is read from the search's own
        // samples, which hold this configuration's function only while no pass searched beyond;
        // after one did, or where they show no end (a search narrowed about a zero just short of
        // it), from samples taken anew over the whole range.
        // So is it where no zero was kept, the one found having left the point short or lain
        // beyond the end the last pose stands by.
        if (continuing && (found || shortBefore) && !passedFold_ && savedMoveMode != 0 &&
            undefinedSamples_ != 0 && (!found || fedMiss() > fedReached_)) {
            bool shortThere = false;
            found = passFold(found, &x, searchedBeyond_ ? EndSought::overWholeRange : EndSought::anyAmongSamples,
                             &shortThere);
        }
        // The zero through the fold continued the motion nearer the aim but left the dragged
        // point short of the pointer: a zero on this side that leaves it short as well is no
        // pose the move continues to either, unless a pose on the pointer lies right beside it:
        // where the function runs flat along zero, a zero within the residual's tolerance may
        // leave the point visibly off the pointer, by a length that no scaling of the drawing
        // changes, while the point's nearness to it scales.
        if (found && foldShort && fedMiss() > fedReached_ && !onPointerBeside(&x))
            found = 0;
        // The pointer's pose may be the touching pose itself: the function reaches zero only at
        // the end of its domain, rising there with infinite slope, where no search settles a zero.
        // Where none was found, that is the end nearest the aim. A move from a pose on the pointer
        // may also have kept a zero that leaves the dragged point short, a crossing on another
        // stretch of the path or elsewhere on the branch, or kept none, the zero nearest the aim
        // lying the other way and the samples over the whole range, their budget spent, leaving
        // the pointer's pose a crossing between two of them: the pointer's pose is then where the
        // point's offset, followed from the last pose, vanishes, or else the touching pose at the
        // end nearest that pose, which the prediction may point away from (as it may where no
        // zero was found), read from samples taken anew over the whole range. Only a move from a
        // pose on the pointer asks that: a drag beside the path leaves the point short at every move.
        const bool keptShort = continuing && found && savedMoveMode != 0 && undefinedSamples_ != 0 &&
                               fedMiss() > fedReached_;
        if (continuing && (!found || keptShort) && savedMoveMode != 0 && undefinedSamples_ != 0) {
            finder_.setAim(aim);
            const double kept = x;
            if ((!found && landOnEnd(&x, searchedBeyond_)) ||
                (acceptedOnPointer_ && (followOffset(&x) || landOnNearestEnd(&x))))
                found = 1;
            else if (keptShort)
                calcY(kept, nullptr);
            // From a pose standing at that end the pointer's pose may lie back from it, on this side
            // of the fold or through it, where a search that spent its budget refining the end
            // left it unseen.
            else
                found = leaveEnd(&x);
        }
        // From a pose on the pointer, a zero kept that leaves the dragged point short of the
        // pointer, runs the branch back the way it came and leaves the point farther from the
        // pointer than the last pose staying put is no motion towards it: past a limit, the zeros
        // back from it (or far along the path round the other way) put the point on the line
        // towards the pointer, farther off. The move is refused, and the drag stays by the limit.
        // A drag's first move, or the first after a pass through a fold, knows no way the branch
        // ran: a zero that moves the point away from the pointer's side runs back as much.
        if (continuing && found && savedMoveMode != 0 && acceptedOnPointer_ && !(x * ranWith_ >= 0.0) &&
            fedMiss() > fedReached_) {
            if (std::isnan(ranWith_) ? movesFedAway() : leavesFedFarther(fedMiss()))
                found = 0;
            else
                calcY(x, nullptr);
        }
        // A zero that counts as putting the dragged point on the pointer may still leave it a
        // visible turn of the guess from the pointer's pose, near a cusp of the point's path.
        if (continuing && found)
            settleOnPointer(&x);
        --g_searchDepth;
    }
    if (context != nullptr)
        context->DBG_B_ALLOW_CONTMOVMODE = savedMoveMode;
    finder_.setAim(0.0);
    // Past a fold the guess runs back: the guess of that move predicts nothing.
    hasLastGuess_ = found && continuing && !passedFold_;
    lastOnPointer_ = !(found && continuing && fedMiss() > fedReached_);
    lastGuess_ = x;
    if (found)
        return 1;

    if (showGuesses && showOnFail)
        dumpFunction(kPlotSamplesOnFail * budgetOf(g_zfDumpBudget));
    setCursor(0);
    return 0;
}

int ev_hybr::passFold(int found, double* x, EndSought sought, bool* shortOfPointer)
{
    *shortOfPointer = false;
    double inside = 0.0, beyond = 0.0;
    const bool ended = sought == EndSought::overWholeRange    ? finder_.limitReached(&inside, &beyond)
                       : sought == EndSought::anyAmongSamples ? finder_.limitSampled(&inside, &beyond) ||
                                                                    finder_.limitReached(&inside, &beyond)
                                                              : finder_.limitMet(&inside, &beyond);
    if (!ended)
        return found;
    // A zero taken where the function is a zero at the end's own sample, the dragged point on the
    // pointer, is the touching pose, which both configurations construct: no fold lies before it,
    // whichever side of it round-off puts the end.
    if (sought == EndSought::nearerThanZero && found && !(fedMiss() > fedReached_)) {
        const zf_sample* end = finder_.getStore().find(inside);
        if (end != nullptr && end->valid && std::fabs(end->y) <= finder_.zeroTolerance())
            return found;
    }
    const bool anyDistance = sought != EndSought::nearerThanZero;
    const double aim = finder_.getAim();
    const double taken = *x;
    // The step that ends between the two samples: where the branch turns back in the guess, it
    // goes on through the touching position in that step's other configuration.
    ev_base* ending = twoWayStepEndingAt(beyond);
    int passed = 0;
    // The last pose reaches the fold, and the fold the zero through it, as keepReached asks of a
    // zero on this side: no undefined sample follows a defined one on the way, and past the fold
    // the branch runs back, so that zero lies on this side of the end. A piece of the mechanism
    // that this one cannot reach may lie beyond an undefined stretch in either configuration.
    if (ending != nullptr && ending->isConfigFixed() == 0 && finder_.reaches(0.0, inside)) {
        const int before = ending->getConfig();
        ending->setConfig(1 - before);
        searchedBeyond_ = true;
        finder_.setAim(inside);
        double there = 0.0;
        // Of the zero on this side and the one through the fold, the one nearer the aim; the
        // network stands at z. A zero that leaves the dragged point short of the pointer is no
        // pose the move continues to.
        const auto nearer = [&](hybZeroFinder& finder, double z) {
            return (z - beyond) * (inside - beyond) > 0.0 && finder.reaches(inside, z) &&
                   (!found || anyDistance || std::fabs(z - aim) < std::fabs(taken - aim)) && !turnsTriangleOver();
        };
        const auto continues = [&](hybZeroFinder& finder, double z) {
            return nearer(finder, z) && !(fedMiss() > fedReached_);
        };
        const bool near = finder_.findBest(&there) && nearer(finder_, there);
        passed = near && !(fedMiss() > fedReached_);
        *shortOfPointer = near && !passed;
        // Nor is one where the branch through the fold vanishes in a dip on the way, as a plain
        // search's zero is not. Checked last: its samples change what the checks above read.
        if (passed) {
            bool sampled = false;
            passed = !finder_.dipsOnTheWay(inside, there, &sampled);
            if (sampled && passed)
                calcY(there, nullptr);
        }
        // Where the zero nearest the fold is not taken, of the zeros through it that a drag may
        // take, the one nearest the fold that puts the dragged point on the pointer.
        if (!passed && !(fedMiss() < 0.0)) {
            std::vector<double> zeros;
            hybZeroFinder all = searchAllZeros(zeros);
            // From a pose at the fold the branch through it runs away from it along the other
            // assembly, where the pointer's pose may be a zero the function only touches, or one of
            // two crossings close together, as after a move that passed a fold.
            if (std::fabs(inside) < kReachSpacing)
                appendPointerZeros(zeros);
            for (double z : zeros)
                if ((!passed || std::fabs(z - inside) < std::fabs(there - inside)) && calcY(z, nullptr) &&
                    continues(all, z)) {
                    there = z;
                    passed = 1;
                }
            if (passed)
                calcY(there, nullptr);
        }
        if (passed) {
            flipped_.emplace_back(ending, before);
            passedFold_ = true;
            lastFoldBehind_ = inside - there;
            *x = there;
            return 1;
        }
        ending->setConfig(before);
    }
    // The network stands where the zero taken left it.
    if (found)
        calcY(taken, nullptr);
    return found;
}

int ev_hybr::landOnEnd(double* x, bool overWholeRange)
{
    double inside = 0.0, beyond = 0.0;
    const bool ended = overWholeRange ? finder_.limitReached(&inside, &beyond) : finder_.limitSampled(&inside, &beyond);
    return ended && landBetween(inside, beyond, x) ? 1 : 0;
}

int ev_hybr::landOnNearestEnd(double* x)
{
    std::vector<double> zeros;
    hybZeroFinder all = searchAllZeros(zeros);
    // Samples over the whole range may step over a stretch where the mechanism does not close,
    // narrower than their spacing: where the search's own show an end nearer the last pose, that
    // end is the nearest. Through a fold they searched beyond, the step that ends there ends alike
    // in either configuration; landing asks of this one's pose whether it is the pointer's.
    hybZeroFinder* sampled = &all;
    double inside = all.nearestEnd(0.0);
    const double own = finder_.nearestEnd(0.0);
    if (std::fabs(own) < std::fabs(inside) || std::isnan(inside)) {
        inside = own;
        sampled = &finder_;
    }
    if (std::isnan(inside))
        return 0;
    zf_sampleStore& store = sampled->getStore();
    const zf_sample* above = store.successor(inside);
    const zf_sample* beyond = above != nullptr && !above->valid ? above : store.predecessor(inside);
    return beyond != nullptr && !beyond->valid && landBetween(inside, beyond->x, x);
}

int ev_hybr::landBetween(double inside, double beyond, double* x)
{
    // The dragged point nears the touching pose as the root of the distance to the end: the end
    // is bisected down to the search's spacing.
    for (int i = 0; i < kEndBisections && std::fabs(beyond - inside) > kSampleSpacing; ++i) {
        const double mid = 0.5 * (inside + beyond);
        (calcY(mid, nullptr) ? inside : beyond) = mid;
    }
    if (!calcY(inside, nullptr) || turnsTriangleOver())
        return 0;
    const double miss = fedMiss();
    if (!(miss >= 0.0 && miss <= fedReached_))
        return 0;
    *x = inside;
    return 1;
}

int ev_hybr::leaveEnd(double* x)
{
    // Only a drag has a pose to look for: one that puts the dragged point on the pointer.
    if (fedMiss() < 0.0)
        return 0;
    const double inside = finder_.nearestEnd(0.0);
    if (!(std::fabs(inside) < kReachSpacing))
        return 0;
    zf_sampleStore& store = finder_.getStore();
    const zf_sample* above = store.successor(inside);
    const bool endsAbove = above != nullptr && !above->valid;
    const zf_sample* beyond = endsAbove ? above : store.predecessor(inside);
    if (beyond == nullptr || beyond->valid)
        return 0;
    // From the touching pose the branch goes back in either configuration of the step that ends
    // there: in this one first, then through the fold in the other.
    ev_base* ending = twoWayStepEndingAt(beyond->x);
    const int before = ending != nullptr ? ending->getConfig() : 0;
    const int ways = ending != nullptr && ending->isConfigFixed() == 0 ? 2 : 1;
    for (int way = 0; way < ways; ++way) {
        if (way == 1)
            ending->setConfig(1 - before);
        hybZeroFinder side(finder_);
        side.setBudget(budgetOf(g_zfSampleBudget));
        side.setFixedStart(0.0);
        side.keepWithin(endsAbove ? -HUGE_VAL : inside, endsAbove ? inside : HUGE_VAL);
        std::vector<double> zeros;
        side.collectZeros(zeros);
        // The pointer's pose may be one of two crossings close together where the function runs
        // flat along zero, which the search took for one zero, or lie right beside a zero settled
        // within the residual's tolerance there, a visible length off the pointer.
        side.splitPairedZeros(zeros);
        double best = 0.0;
        bool any = false;
        for (double z : zeros)
            if ((!any || std::fabs(z) < std::fabs(best)) && side.reaches(0.0, z) && calcY(z, nullptr) &&
                !turnsTriangleOver() && (fedMiss() <= fedReached_ || onPointerBeside(&z))) {
                best = z;
                any = true;
            }
        if (any) {
            calcY(best, nullptr);
            if (way == 1) {
                flipped_.emplace_back(ending, before);
                passedFold_ = true;
                lastFoldBehind_ = inside - best;
            }
            *x = best;
            return 1;
        }
    }
    if (ways == 2)
        ending->setConfig(before);
    return 0;
}

ev_base* ev_hybr::twoWayStepEndingAt(double x)
{
    if (calcY(x, nullptr))
        return nullptr;
    ev_base* ending = stepAt(getCursor());
    return ending != nullptr && ending->isSimpleStep() != 0 && ending->getNumConfigs() == 2 ? ending : nullptr;
}

bool ev_hybr::foldsAt(double x, double beyond)
{
    ev_base* ending = twoWayStepEndingAt(beyond);
    double y = 0.0, other = 0.0;
    if (ending == nullptr || !calcY(x, &y))
        return false;
    // Where the two configurations touch they construct one point: every later step computes
    // the same, bit for bit.
    const int before = ending->getConfig();
    ending->setConfig(1 - before);
    const bool defined = calcY(x, &other);
    ending->setConfig(before);
    return defined && other == y;
}

// Sampled between two poses of a drag, the function may have several zeros: a large move of
// the pointer lets the zero nearest the predicted guess be one where the dragged point lies on
// the line towards the pointer but short of it, while the mechanism reaches the pointer itself;
// or one on a piece of the mechanism that its last pose cannot reach.
int ev_hybr::keepReached(double* x, bool* pastEnd)
{
    *pastEnd = false;
    // Where every sample was defined, every zero is reached; none that turns a triangle over.
    // A last pose at an end of its domain may read as undefined by round-off: the samples are
    // walked from that end's defined one, lest another piece across the stretch beyond the end
    // read as reached from a start that does not close.
    const bool turned = turnsTriangleOver();
    const zf_sample* start = undefinedSamples_ != 0 ? finder_.getStore().find(0.0) : nullptr;
    const double startEnd = start != nullptr && !start->valid ? finder_.nearestEnd(0.0) : 0.0;
    const double takenFrom = std::fabs(startEnd) < kReachSpacing ? startEnd : 0.0;
    const bool takenReached = !turned && (undefinedSamples_ == 0 || finder_.reaches(takenFrom, *x));
    const double taken = fedMiss();
    if (takenReached && !(taken > fedReached_))
        return 1;
    std::vector<double> zeros;
    hybZeroFinder all = searchAllZeros(zeros);
    // After a move that passed a fold, the branch runs on away from it along the other assembly,
    // where the pointer's pose may be a zero the function only touches, or one of two crossings
    // close together, which no search by the function's signs settles.
    if (taken > fedReached_ && undefinedSamples_ != 0 && !std::isnan(foldBehind_))
        appendPointerZeros(zeros);
    const double aim = finder_.getAim();
    double best = *x, bestMiss = taken;
    // Past a limit the drag stays by it: where the last pose stands nearer an end of its domain
    // than a zero that leaves the fed object short (and, where the zero taken is a pose the move
    // reaches and is kept, nearer than that zero, which the other lies beyond, or that zero lies
    // towards the end and the other away from it), that zero is a jump away from the limit, onto
    // another piece of the mechanism or far along its path, however much nearer the fed position
    // it comes. Not where the zero taken is kept and the other stands nearer an end than the last
    // pose does: that is the pose by the limit, which a move back from far along the path returns
    // to. A last pose by the end (nearer than samples that show the stretch between them defined)
    // stands at the limit: the zero taken, lying beyond the end, is such a jump too. So is it
    // from farther off where it leaves the fed object farther from its fed position than the last
    // pose does: no motion towards the pointer, which lies past the limit.
    const double nearest = all.nearestEnd(0.0);
    const double end = std::fabs(nearest);
    const bool takenKept = takenReached && !(end < std::fabs(*x) && (end < kReachSpacing || leavesFedFarther(taken)));
    *pastEnd = takenReached && !takenKept;
    // The zeros over the whole range are walked likewise, from the end's defined sample where the
    // last pose stands by the end.
    const double from = end < kReachSpacing ? nearest : 0.0;
    // From a pose at the end the search over the whole range spends much of its budget on that
    // end: the crossings it left are settled, the pointer's pose may be one of them.
    if (*pastEnd)
        all.settleLeftCrossings(zeros);
    const auto pastLimit = [&](double z) {
        return end < std::fabs(z) &&
               (!takenKept || (end < std::fabs(*x) && std::fabs(*x) < std::fabs(z)) ||
                (*x * nearest > 0.0 && z * nearest < 0.0)) &&
               !(takenKept && std::fabs(all.nearestEnd(z) - z) < end);
    };
    // Nor is any zero that leaves the fed object short taken where the zero taken is the last
    // pose staying put: the fed object stands as near its fed position as the mechanism takes it
    // from there (by a limit, the pointer past it), and such a zero lies on another stretch of
    // the path, a jump rather than a motion. Asked once, of a zero about to be taken.
    int staysPut = -1;
    const auto stays = [&]() {
        if (staysPut < 0)
            staysPut = takenKept && leavesFedInPlace(*x) ? 1 : 0;
        return staysPut != 0;
    };
    bool any = takenKept;
    for (double z : zeros) {
        double y = 0.0;
        if ((takenKept && z == *x) || !all.reaches(from, z) ||
            !calcY(z, &y) || turnsTriangleOver())
            continue;
        // Clearly nearer the fed position, or as near and nearer the aim. Where the function runs
        // flat, a zero settled within the residual tolerance may miss by the tolerance's length
        // rather than the pose's: such a zero is judged by the pose on the pointer beside it.
        double miss = fedMiss();
        if (miss > fedReached_ && pastLimit(z)) {
            if (!(missWithinTolerance(z, y, miss) && onPointerBeside(&z)))
                continue;
            miss = fedMiss();
        }
        const bool nearer = miss + fedReached_ < bestMiss;
        const bool asNear = !nearer && !(bestMiss + fedReached_ < miss);
        // A zero about to be taken in place of the search's is asked more closely whether the
        // last pose reaches it: the samples over the whole range may step across the gap to
        // another piece of the mechanism. Both questions sample: asked last.
        if ((!any || nearer || (asNear && std::fabs(z - aim) < std::fabs(best - aim))) &&
            !(miss > fedReached_ && stays()) && all.reachesClosely(from, z, kReachSpacing, budgetOf(g_zfSampleBudget)) &&
            !endsBetweenSamples(all, from, z)) {
            best = z;
            bestMiss = miss;
            any = true;
        }
    }
    if (!any)
        return 0;
    calcY(best, nullptr);
    *x = best;
    return 1;
}

bool ev_hybr::missWithinTolerance(double z, double y, double miss)
{
    // The guesses where the function lies within the tolerance of zero reach about tolerance /
    // slope either side of z; the fed object's miss changes over them at its own slope.
    double ahead = 0.0;
    const bool sloped = calcY(z + kOffsetSlopeStep, &ahead);
    const double band = finder_.zeroTolerance() * std::fabs(fedMiss() - miss) / std::fabs(ahead - y);
    calcY(z, nullptr);
    return sloped && !(miss - band > fedReached_);
}

bool ev_hybr::endsBetweenSamples(hybZeroFinder& finder, double a, double b)
{
    zf_sampleStore& store = finder.getStore();
    const double lo = std::min(a, b), hi = std::max(a, b);
    std::vector<double> xs;
    zf_sample* first = store.find(lo);
    for (zf_sample* s = first != nullptr ? first : store.successor(lo); s != nullptr && s->x <= hi; s = store.successor(s->x))
        if (s->valid)
            xs.push_back(s->x);
    if (xs.size() < 3)
        return false;
    for (int i = 0; i < getCount(); ++i) {
        ev_base* step = stepAt(i);
        if (step == nullptr || step->isSimpleStep() == 0 || step->getNumConfigs() != 2 || step->isConfigFixed() != 0)
            continue;
        const int config = step->getConfig();
        // The square of the function's change with the step's configuration; NaN where either is none.
        const auto apart = [&](double x) {
            double y = 0.0, other = 0.0;
            const bool here = calcY(x, &y);
            step->setConfig(1 - config);
            const bool there = calcY(x, &other);
            step->setConfig(config);
            return here && there ? (other - y) * (other - y) : std::nan("");
        };
        std::vector<double> d(xs.size());
        for (size_t k = 0; k < xs.size(); ++k)
            d[k] = apart(xs[k]);
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            // From either side of the stretch between xs[k] and xs[k + 1], the two samples before it.
            for (const bool up : {true, false}) {
                if (up ? k == 0 : k + 2 >= xs.size())
                    continue;
                const size_t near = up ? k : k + 1, before = up ? k - 1 : k + 2;
                double p = xs[before], dp = d[before], q = xs[near], dq = d[near];
                const double other = xs[up ? k + 1 : k];
                for (int n = 0; n < kGapSteps && dq < dp; ++n) {
                    double e = q + 2.0 * dq * (q - p) / (dp - dq);
                    // Near an end the configurations draw together faster than along the line
                    // through two samples farther off: where that line reaches zero within twice
                    // the stretch's length, the end may lie in the stretch, whose middle is sampled.
                    if (!((e - q) * (other - e) > 0.0) && std::fabs(e - q) < 4.0 * std::fabs(other - q))
                        e = 0.5 * (q + other);
                    if (!((e - q) * (other - e) > 0.0))
                        break;
                    int valid = 0;
                    double y = 0.0;
                    finder.sampleAt(e, &valid, &y, 1);
                    if (!valid)
                        return true;
                    p = q;
                    dp = dq;
                    q = e;
                    dq = apart(e);
                }
            }
        }
    }
    return false;
}

void ev_hybr::appendPointerZeros(std::vector<double>& zeros)
{
    double lo = -1.0, hi = 1.0;
    getLowerBound(&lo, 0);
    getUpperBound(&hi, 0);
    const auto miss = [&](double x) { return calcY(x, nullptr) ? fedMiss() : HUGE_VAL; };
    double misses[kMissIntervals + 1];
    for (int i = 0; i <= kMissIntervals; ++i)
        misses[i] = miss(lo + (hi - lo) * i / kMissIntervals);
    const double share = (3.0 - std::sqrt(5.0)) / 2.0;
    for (int i = 1; i < kMissIntervals; ++i) {
        if (!(misses[i] < misses[i - 1] && misses[i] <= misses[i + 1]))
            continue;
        // The miss falls to its least with a kink where the point comes onto the pointer: a
        // golden section, which needs no slope.
        double a = lo + (hi - lo) * (i - 1) / kMissIntervals, c = lo + (hi - lo) * (i + 1) / kMissIntervals;
        double b = lo + (hi - lo) * i / kMissIntervals, mb = misses[i];
        for (int k = 0; k < kMissSections; ++k) {
            const bool right = c - b > b - a;
            const double u = right ? b + share * (c - b) : b - share * (b - a);
            const double mu = miss(u);
            if (mu < mb) {
                (right ? a : c) = b;
                b = u;
                mb = mu;
            } else {
                (right ? c : a) = u;
            }
        }
        double y = 0.0;
        if (calcY(b, &y) && std::fabs(y) <= finder_.zeroTolerance() && fedMiss() <= fedReached_ &&
            std::find(zeros.begin(), zeros.end(), b) == zeros.end())
            zeros.push_back(b);
    }
    std::sort(zeros.begin(), zeros.end());
}

bool ev_hybr::leavesFedFarther(double miss)
{
    if (!calcY(0.0, nullptr))
        return false;
    const double staying = fedMiss();
    return staying >= 0.0 && staying < miss;
}

bool ev_hybr::movesFedAway()
{
    std::vector<double> there, here;
    fedOffsets(there);
    if (!calcY(0.0, nullptr))
        return false;
    fedOffsets(here);
    if (there.size() != here.size())
        return false;
    double away = 0.0;
    for (size_t k = 0; k < there.size(); ++k)
        away += (there[k] - here[k]) * here[k];
    return away > 0.0;
}

bool ev_hybr::leavesFedInPlace(double x)
{
    std::vector<double> there, here;
    if (!calcY(x, nullptr))
        return false;
    appendFedValues(there);
    if (!calcY(0.0, nullptr))
        return false;
    appendFedValues(here);
    if (there.size() != here.size())
        return false;
    double sum = 0.0;
    for (size_t k = 0; k < there.size(); ++k)
        sum += (there[k] - here[k]) * (there[k] - here[k]);
    return std::sqrt(sum) <= fedReached_;
}

bool ev_hybr::reachedOnPointer(double* z)
{
    // The search sampled about the aim: an undefined stretch between the last pose and z, across
    // which lies another piece of the mechanism, may show only among samples over the whole range.
    std::vector<double> zeros;
    hybZeroFinder all = searchAllZeros(zeros);
    const auto onPointer = [&](double at) {
        if (!all.reaches(0.0, at) || !calcY(at, nullptr) || turnsTriangleOver())
            return false;
        const double miss = fedMiss();
        return miss >= 0.0 && miss <= fedReached_;
    };
    if (onPointer(*z))
        return true;
    // Where the function runs flat along zero, z may be one of two crossings close together, the
    // pointer's pose the other: the next zero on from z, on the same side of the last pose.
    double next = std::nan("");
    for (double at : zeros)
        if (at * *z > 0.0 && std::fabs(at) > std::fabs(*z) && !(std::fabs(next) < std::fabs(at)))
            next = at;
    if (std::isnan(next) || !onPointer(next))
        return false;
    *z = next;
    return true;
}

void ev_hybr::settleOnPointer(double* x)
{
    const double miss = fedMiss();
    if (!(miss > kOffPointerShare * fedReached_ && miss <= fedReached_))
        return;
    // Near a cusp of the dragged point's path the function crosses zero twice close together, or
    // runs so flat that a zero within the residual tolerance lies a visible turn of the guess
    // from the pose: the pose on the pointer is where the point's offset vanishes and the
    // function is a zero too. The offset vanishes on either side of the zero taken; the pose
    // is the nearer such guess or, where the function is no zero there, the next the other way.
    std::vector<double> away;
    fedOffsets(away);
    const auto onPointer = [&](double z) {
        double y = 0.0;
        return !std::isnan(z) && calcY(z, &y) && std::fabs(y) <= finder_.zeroTolerance() && !turnsTriangleOver() &&
               fedMiss() < 0.5 * miss;
    };
    const auto take = [&](double z) {
        if (passedFold_)
            lastFoldBehind_ += *x - z;
        *x = z;
    };
    const double nearer = offsetVanishing(*x, kReachSpacing);
    if (onPointer(nearer)) {
        take(nearer);
        return;
    }
    const auto stepOut = [&](double from, double way, double sense) {
        const double next = offsetVanishingPast(from, way, std::fabs(*x - nearer), away, sense);
        if (!onPointer(next))
            return false;
        take(next);
        return true;
    };
    // Away from it the offset keeps its direction up to the next guess where it vanishes. Where
    // the point's path passes the pointer closely without reaching it (a turn or a loop of the
    // path beside it), the offset's least lies beside the zero taken but at no pose: past it the
    // offset points the other way until the path comes back onto the pointer.
    if (!std::isnan(nearer)) {
        const double way = *x > nearer ? 1.0 : -1.0;
        if (stepOut(*x, way, 1.0) || stepOut(nearer, -way, -1.0))
            return;
    }
    calcY(*x, nullptr);
}

double ev_hybr::offsetVanishingPast(double from, double way, double first, const std::vector<double>& away,
                                   double sense)
{
    // A first step of nothing would never grow.
    if (!(first > 0.0 && first < kReachSpacing))
        return std::nan("");
    std::vector<double> offset;
    for (double step = first; step < 2.0 * kReachSpacing; step *= 2.0) {
        const double at = from + way * std::min(step, kReachSpacing);
        if (!calcY(at, nullptr))
            return std::nan("");
        fedOffsets(offset);
        double along = 0.0;
        for (size_t k = 0; k < offset.size() && k < away.size(); ++k)
            along += offset[k] * away[k];
        if (!(sense * along > 0.0))
            return offsetVanishing(at, kReachSpacing);
    }
    return std::nan("");
}

bool ev_hybr::onPointerAmongAll(double* x)
{
    std::vector<double> zeros;
    hybZeroFinder all = searchAllZeros(zeros);
    double best = std::nan("");
    for (double z : zeros)
        if (!(std::fabs(best) <= std::fabs(z)) && all.reaches(0.0, z) && calcY(z, nullptr) && !turnsTriangleOver() &&
            fedMiss() <= fedReached_ && all.reachesClosely(0.0, z, kReachSpacing, budgetOf(g_zfSampleBudget)))
            best = z;
    if (std::isnan(best) || !calcY(best, nullptr)) {
        calcY(*x, nullptr);
        return false;
    }
    *x = best;
    return true;
}

bool ev_hybr::onPointerBeside(double* x)
{
    const double z = zeroNextTo(offsetVanishing(*x, kReachSpacing), kReachSpacing);
    if (std::isnan(z) || turnsTriangleOver() || !(fedMiss() <= fedReached_)) {
        calcY(*x, nullptr);
        return false;
    }
    *x = z;
    return true;
}

int ev_hybr::followOffset(double* x)
{
    const double vanishing = offsetVanishing(0.0, 2.0);
    double z = zeroNextTo(vanishing, kReachSpacing);
    const auto onPointer = [&]() { return !std::isnan(z) && fedMiss() <= fedReached_; };
    // Where the point's path passes the pointer beside a sharp turn, the offset followed from the
    // last pose vanishes at no pose, or at one off the pointer: past there it points the other
    // way until the path comes back onto the pointer, where the branch runs on as it ran while
    // the pointer turned back. Else the path turns on the other side of the last pose: that way
    // the offset keeps its direction at first, then turns round where the path comes back.
    if (!onPointer() && !std::isnan(vanishing)) {
        std::vector<double> start;
        if (!calcY(0.0, nullptr))
            return 0;
        fedOffsets(start);
        const double way = vanishing > 0.0 ? 1.0 : -1.0, first = std::fabs(vanishing);
        z = zeroNextTo(offsetVanishingPast(vanishing, way, first, start, -1.0), kReachSpacing);
        if (!onPointer())
            z = zeroNextTo(offsetVanishingPast(0.0, -way, first, start, 1.0), kReachSpacing);
    }
    if (!onPointer() || turnsTriangleOver())
        return 0;
    // The search sampled about the aim: a stretch where the mechanism does not close, across
    // which lies another piece of it, shows only among samples over the whole range, or, where
    // it is narrower than their spacing, as the ends it nears.
    std::vector<double> zeros;
    hybZeroFinder all = searchAllZeros(zeros);
    if (!all.reachesClosely(0.0, z, kReachSpacing, budgetOf(g_zfSampleBudget)) || endsBetweenSamples(all, 0.0, z) ||
        !calcY(z, nullptr))
        return 0;
    *x = z;
    return 1;
}

double ev_hybr::zeroNextTo(double from, double reach)
{
    // The offsets vanish at the pose only as nearly as their steps come: the residual left there
    // is a length, larger at the same guess in the drawing scaled up, so that the tolerance alone
    // would judge the pose by the drawing's size. Newton steps, the slope read over kOffsetSlopeStep.
    double at = from, y = 0.0;
    if (std::isnan(at) || !calcY(at, &y))
        return std::nan("");
    for (int i = 0; i < kOnPointerSteps && !(std::fabs(y) <= finder_.zeroTolerance()); ++i) {
        double ahead = 0.0;
        if (!calcY(at + kOffsetSlopeStep, &ahead))
            return std::nan("");
        at -= y * kOffsetSlopeStep / (ahead - y);
        if (!(std::fabs(at - from) < reach) || !calcY(at, &y))
            return std::nan("");
    }
    return std::fabs(y) <= finder_.zeroTolerance() ? at : std::nan("");
}

double ev_hybr::offsetVanishing(double from, double reach)
{
    std::vector<double> offset, ahead;
    double at = from;
    for (int i = 0; i < kOnPointerSteps; ++i) {
        if (!calcY(at, nullptr))
            return std::nan("");
        fedOffsets(offset);
        if (!calcY(at + kOffsetSlopeStep, nullptr))
            return std::nan("");
        fedOffsets(ahead);
        double along = 0.0, rate = 0.0;
        for (size_t k = 0; k < offset.size() && k < ahead.size(); ++k) {
            const double change = (ahead[k] - offset[k]) / kOffsetSlopeStep;
            along += offset[k] * change;
            rate += change * change;
        }
        if (!(rate > 0.0))
            return std::nan("");
        at -= along / rate;
        if (!(std::fabs(at - from) < reach))
            return std::nan("");
    }
    return at;
}

void ev_hybr::fedOffsets(std::vector<double>& offsets)
{
    offsets.clear();
    for (ev_simple* step : feedable()) {
        if (!fedValuesOf(step))
            continue;
        for (size_t k = 0; k < fedValues_.size(); ++k)
            offsets.push_back(fedValues_[k] - step->getInitPosition()[k]);
    }
}

hybZeroFinder ev_hybr::searchAllZeros(std::vector<double>& zeros)
{
    hybZeroFinder all(finder_);
    all.setBudget(budgetOf(g_zfSampleBudget));
    all.collectZeros(zeros);
    return all;
}

const std::vector<ev_simple*>& ev_hybr::feedable()
{
    if (!feedableKnown_) {
        feedable_.clear();
        collectFeedable(*this, feedable_);
        feedableKnown_ = true;
    }
    return feedable_;
}

void ev_hybr::appendFedValues(std::vector<double>& values)
{
    for (ev_simple* step : feedable())
        if (step->hasInitValues())
            step->getTarget()->appendValues(values);
}

bool ev_hybr::fedValuesOf(ev_simple* step)
{
    if (!step->hasInitValues())
        return false;
    fedValues_.clear();
    step->getTarget()->appendValues(fedValues_);
    return !fedValues_.empty() && fedValues_.size() <= 3;
}

double ev_hybr::fedMiss()
{
    double miss = -1.0;
    for (ev_simple* step : feedable()) {
        if (!fedValuesOf(step))
            continue;
        double sum = 0.0;
        for (size_t k = 0; k < fedValues_.size(); ++k) {
            const double d = fedValues_[k] - step->getInitPosition()[k];
            sum += d * d;
        }
        miss = std::max(miss, std::sqrt(sum));
    }
    return miss;
}

void ev_hybr::noteTriangles()
{
    if (!trianglesKnown_) {
        // A triangle that the plan constructs keeps its turn by the configurations of its
        // steps; one with the side that the closing measurement measures has a zero in its
        // mirror image.
        triangles_.clear();
        cn_constr* side = closing() != nullptr ? closing()->getCns(0) : nullptr;
        cn_object* a = nullptr;
        double x = 0.0, y = 0.0;
        for (int i = 0; side != nullptr && i < side->numObjects() && a == nullptr; ++i)
            if (side->objectAt(i) != nullptr && pointOf(side->objectAt(i), fedValues_, &x, &y))
                a = side->objectAt(i);
        cn_object* b = a != nullptr ? joinedTo(side, a) : nullptr;
        for (int i = 0; b != nullptr && i < a->numUsers(); ++i) {
            cn_object* c = joinedTo(a->userAt(i), a);
            if (c != nullptr && c != b && joined(c, b))
                triangles_.push_back({{a, b, c}, {0.0, 0.0, 0.0}, 0.0});
        }
        trianglesKnown_ = true;
        notePlacedSpread();
    }
    for (Triangle& t : triangles_)
        t.turn = shapeOf(t.corner, fedValues_, t.side);
}

void ev_hybr::notePlacedSpread()
{
    // Where no fed step has a position to reach, nothing is dragged and no nearness is asked.
    const std::vector<ev_simple*>& fed = feedable();
    if (std::none_of(fed.begin(), fed.end(), [](ev_simple* step) { return step->hasInitValues(); }))
        return;
    // The points the guess and the fed steps place and those they are placed from, as the
    // network stands in the last pose: the drawing about the drag.
    spreadPoints_.clear();
    double px = 0.0, py = 0.0;
    const auto add = [&](cn_object* object) {
        if (object != nullptr && pointOf(object, fedValues_, &px, &py))
            spreadPoints_.insert(spreadPoints_.end(), {px, py});
    };
    const auto addStep = [&](ev_base* step) {
        if (step == nullptr)
            return;
        add(step->getTarget());
        for (int i = 0; i < step->getNumArgs(); ++i)
            add(step->getArg(i));
    };
    for (ev_simple* step : fed)
        addStep(step);
    addStep(head());
    // The largest distance of two of them: no axis counts, so turning the drawing keeps it.
    double widest = 0.0;
    const std::vector<double>& q = spreadPoints_;
    for (size_t i = 0; i < q.size(); i += 2)
        for (size_t j = i + 2; j < q.size(); j += 2)
            widest = std::max(widest, (q[j] - q[i]) * (q[j] - q[i]) + (q[j + 1] - q[i + 1]) * (q[j + 1] - q[i + 1]));
    // With fewer than two points, the unit length.
    fedReached_ = kFedReachedShare * (q.size() < 4 ? 1.0 : std::sqrt(widest));
}

bool ev_hybr::turnsTriangleOver()
{
    for (const Triangle& t : triangles_) {
        const double longest = std::max({t.side[0], t.side[1], t.side[2]});
        if (!(std::fabs(t.turn) > kFlatTurn * longest * longest))
            continue;
        double side[3];
        const double turn = shapeOf(t.corner, fedValues_, side);
        bool kept = true;
        for (int i = 0; i < 3; ++i)
            kept = kept && std::fabs(side[i] - t.side[i]) <= kSideKept * (1.0 + t.side[i]);
        if (kept && (turn < 0.0) != (t.turn < 0.0))
            return true;
    }
    return false;
}

void ev_hybr::assign()
{
    ev_compos::assign();
    flipped_.clear();
    standsAtVanished_ = false;
    hasAcceptedGuess_ = hasLastGuess_;
    acceptedOnPointer_ = lastOnPointer_;
    acceptedGuess_ = lastGuess_;
    // A move that left the guess where it stood ran no way: the branch ran to the pose as before.
    if (!hasLastGuess_)
        ranWith_ = std::numeric_limits<double>::quiet_NaN();
    else if (!(std::fabs(lastGuess_) < kStillGuess))
        ranWith_ = lastGuess_;
    foldBehind_ = lastFoldBehind_;
}

void ev_hybr::rollback()
{
    ev_compos::rollback();
    // The pose stays where it was, and with it the configurations and the last move.
    for (auto it = flipped_.rbegin(); it != flipped_.rend(); ++it)
        it->first->setConfig(it->second);
    flipped_.clear();
    hasLastGuess_ = hasAcceptedGuess_ = false;
    foldBehind_ = std::numeric_limits<double>::quiet_NaN();
}

int ev_hybr::reset()
{
    return head() != nullptr ? head()->reset() : 0;
}

void ev_hybr::setEpsZeroY(double eps)
{
    ev_compos::setEpsZeroY(eps);
    finder_.setEpsZeroY(eps);
}

void ev_hybr::iterationHook()
{
    for (const hybrIterationValue& value : g_hybrIterationValues)
        for (int i = 0; i < getCount(); ++i) {
            ev_base* step = stepAt(i);
            cn_object* target = step != nullptr ? step->getTarget() : nullptr;
            if (target != nullptr && value.stepName == step->getName())
                target->setValues(value.position, nullptr);
        }
}

// ---- configurations --------------------------------------------------------------------------

int ev_hybr::getNumConfigs() const
{
    // Counting samples the function, which changes the network: the operation is const only
    // because every step answers it.
    return const_cast<ev_hybr*>(this)->countZeros();
}

int ev_hybr::countZeros()
{
    // The zeros of the range a search would cover now: evaluate resets the head the same way.
    resetHeads();
    hybZeroFinder counter(finder_);
    counter.setBudget(budgetOf(g_zfDumpBudget));
    std::vector<double> zeros;
    counter.collectZeros(zeros);
    setNumConfigs(int(zeros.size()));
    return int(zeros.size());
}

bool ev_hybr::setConfigByName(const char* name, int i)
{
    const bool any = ev_compos::setConfigByName(name, i);
    recount_ = 1;
    return any;
}

int ev_hybr::resetConfig()
{
    const int result = ev_compos::resetConfig();
    recount_ = 1;
    return result;
}

bool ev_hybr::nextConfig()
{
    if (ev_base::nextConfig())
        return true;
    recount_ = 1;
    return nextStepsConfig();
}

void ev_hybr::appendConfigText(std::string& text)
{
    text += "[" + std::string(getName()) + ":" + std::to_string(getConfig()) + " of " +
            std::to_string(getNumConfigs()) + "]";
    for (int i = getCount() - 1; i >= 0; --i)
        if (stepAt(i) != nullptr)
            stepAt(i)->appendConfigText(text);
}

// ---- debug plot ------------------------------------------------------------------------------

void ev_hybr::dumpFunction(unsigned samples)
{
    if (head() != nullptr)
        head()->reset();
    // Named after the configuration of the whole plan of this step's solver, when it has one.
    const cnContext* context = getContext();
    const std::string* solverText = context != nullptr ? context->planCfgText : nullptr;
    std::string name;
    if (solverText != nullptr && !solverText->empty())
        name = *solverText;
    else
        appendConfigText(name);
    std::replace(name.begin(), name.end(), ' ', '_');

    std::string fileName = debugFileName("test_", name, ".fnc");
    if (g_zfDumpFile != nullptr || g_zfPathParam != g_lastPlotPathParam) {
        // One numbered file per path position; a parameter beyond int gives file 0.
        const double p = g_zfPathParam;
        const int number = std::isfinite(p) && std::fabs(p) < 1e9 ? int(p) : 0;
        char numbered[32];
        std::snprintf(numbered, sizeof numbered, "test%04d.fnc", number);
        fileName = numbered;
        g_lastPlotPathParam = g_zfPathParam;
    }
    const std::string comment = planText(*this);
    if (!writeFunctionFile(fileName.c_str(), "NAME function from ev_hybr from ", comment, samples))
        return;
    runConverter({"curvetoeps", fileName, debugFileName("fnc_", name, ".eps"), kPlotSize, kPlotSize});
}
