// network/plans/ev_multi.cpp
//
// The multi-variable iterative steps: building the head/result sub-plan, its function for the
// multi-variable finders, and the nested one-variable stubs of plan type 3.
#include "network/plans/ev_multi.h"

#include "network/containers/KVSQueue.h"
#include "network/cnContext.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_chk.h"
#include "network/plans/ev_simple.h"
#include "network/zerofinders/zf_broyd.h"
#include "network/zerofinders/zf_mubi2.h"
#include "network/zerofinders/zf_sampleStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Budgets of a stub's one-variable search: at construction, and for every solve.
constexpr unsigned kStubBudget = 100;
// solve() sets this before it calls findFirst(), so the 100 given at construction does not limit
// those searches.
constexpr unsigned kStubSolveBudget = 50;
// The smallest relative growth step of a stub's search, and the samples of its function dump.
constexpr double kStubMinSampleStep = 0.001;
constexpr unsigned kStubDumpSamples = 500;
// Tolerance annealing of ev_cuni: the first "largest residual", halved for the first solve.
constexpr double kAnnealStart = 1000.0;
// The internal annealing threshold of stub 0 is this share of the current tolerance.
constexpr double kAnnealThresholdShare = 3.0 / 2.0;

// Set while a stub writes its function file: the samples of that dump solve the inner stubs,
// whose failures would otherwise reopen and truncate the same file under the dump.
bool g_stubDumpRunning = false;

// Turns a missing object or a null name into "", because the traces hand the result straight to a
// %s format.
const char* nameOf(const cn_object* object)
{
    const char* name = object != nullptr ? object->getName() : nullptr;
    return name != nullptr ? name : "";
}

// The scaled guess of a guess step; 0 for any other step.
double scaledGuess(const ev_base* step)
{
    const auto* guess = dynamic_cast<const gs_simple*>(step);
    // The zero-scale test guards the division below. An error of 0.6 with scale 2 gives 0.3.
    if (guess == nullptr || step->isGuess() <= 0 || guess->getScale() == 0.0)
        return 0.0;
    return guess->getError() / guess->getScale();
}

cn_constr* constraintOf(cn_object* entry)
{
    return entry != nullptr ? listElement(entry)->asConstraint() : nullptr;
}

}  // namespace

// ---- ev_multi ----------------------------------------------------------------------------------

ev_multi::ev_multi(cnContext* context, int n, int planType, int maxHeads, const char* name)
    : ev_compos(context, std::max(0, maxHeads) + 3 * std::max(0, n), name),
      planType_(planType),
      maxHeads_(maxHeads)
{
    // maxHeads_ keeps the value as passed, even a negative one, and constructPlan() rejects it
    // there. Only the array sizes are clamped to 0.
    setMaxGuesses(maxHeads);
    const size_t slots = size_t(std::max(0, maxHeads));
    // The four tables have a fixed size and are filled from the front. Only the first nHeads_ or
    // nResults_ entries count, and -1 marks a slot without a step or partner.
    headStep_.assign(slots, -1);
    resultStep_.assign(slots, -1);
    headToResult_.assign(slots, -1);
    resultToHead_.assign(slots, -1);
}

ev_multi::~ev_multi()
{
    delete finder_;
    finder_ = nullptr;
}

const char* ev_multi::getTypeName() const { return "ev_multi"; }

bool ev_multi::switchOn(int cnContext::*sw) const
{
    return switchIsOn(getContext(), sw);
}

// The caller picks the counter with a member pointer. Without a context the failure goes
// uncounted.
void ev_multi::countFailure(long cnStatCounters::*counter)
{
    if (cnContext* context = getContext())
        ++(context->statCounters.*counter);
}

void ev_multi::setEpsZeroY(double eps)
{
    // Plan type 3 has no finder, so the tolerance would go nowhere here. ev_cuni overrides this
    // method and hands it to its stubs.
    if (finder_ != nullptr)
        finder_->setEpsZeroY(eps);
}

int ev_multi::evaluate()
{
    return finder_ != nullptr ? finder_->evaluate() : 0;
}

int ev_multi::reset()
{
    // Resets the heads in the order they were opened, without looking at what each reset returns.
    // The method therefore reports 1 in every case, and resetHeads() true.
    for (int i = 0; i < nHeads_; ++i)
        if (ev_base* head = stepAt(headStep_[size_t(i)]))
            head->reset();
    return 1;
}

bool ev_multi::resetHeads() { return reset() != 0; }

void ev_multi::iterationHook() {}

int ev_multi::drainToParent(ev_compos*) { return 0; }

int ev_multi::numVariables() { return nHeads_; }
int ev_multi::plotDimension() { return nHeads_; }
yCalculatorN* ev_multi::innerFunction() { return nullptr; }

double ev_multi::residual()
{
    // Sums magnitudes so that results of opposite sign cannot cancel: 0.2 and -0.5 give 0.7. The
    // values are those left by the last evaluation of the result steps.
    double sum = 0.0;
    for (int k = 0; k < nResults_; ++k)
        if (ev_base* result = stepAt(resultStep_[size_t(k)]))
            sum += std::fabs(result->getRootValue());
    return sum;
}

double ev_multi::guessValue(int variable)
{
    if (variable < 0 || variable >= nHeads_)
        return 0.0;
    return scaledGuess(stepAt(headStep_[size_t(variable)]));
}

double ev_multi::resultValue(int result)
{
    // The argument counts heads, not results: it goes through the pairing to find the result that
    // closes that head. An unpaired or out-of-range head gives 0, and the sign of the error is
    // kept.
    const int k = getResultOfHead(result);
    ev_base* step = k >= 0 ? stepAt(resultStep_[size_t(k)]) : nullptr;
    return step != nullptr ? step->getError() : 0.0;
}

int ev_multi::getHeadStep(int head) const
{
    return head >= 0 && head < nHeads_ ? headStep_[size_t(head)] : -1;
}

int ev_multi::getResultStep(int result) const
{
    return result >= 0 && result < nResults_ ? resultStep_[size_t(result)] : -1;
}

int ev_multi::getResultOfHead(int head) const
{
    return head >= 0 && head < nHeads_ ? headToResult_[size_t(head)] : -1;
}

int ev_multi::getHeadOfResult(int result) const
{
    return result >= 0 && result < nResults_ ? resultToHead_[size_t(result)] : -1;
}

// ---- the function --------------------------------------------------------------------------------

void ev_multi::traceInputs(const double* x, int n) const
{
    if (!switchOn(&cnContext::DBG_P_ZF_TEST_SMP))
        return;
    std::fprintf(stderr, "inputs  : ");
    for (int i = 0; i < n; ++i)
        std::fprintf(stderr, " %10.8lf  ", x[i]);
    // The line stays open here, and traceOutputs() completes it. When a sample fails in between,
    // the error text lands on the same line.
    std::fprintf(stderr, "   outputs : ");
}

void ev_multi::traceOutputs(const double* y, int n) const
{
    if (!switchOn(&cnContext::DBG_P_ZF_TEST_SMP))
        return;
    for (int i = 0; i < n; ++i)
        std::fprintf(stderr, " %10.8lf  ", y[i]);
    std::fprintf(stderr, "\n");
}

bool ev_multi::runWithGuesses(const double* x, bool stepTraceAsSample)
{
    // A head takes its reference (and scale) from the state the steps before it have just
    // computed, so its guess is set after that reset: set before it, x would be scaled by the
    // previous sample's scale (the very first sample by none at all).
    int nextHead = 0;
    // Runs the whole plan in step order. With heads at steps 0 and 2 and x = {0.3, -0.1}, step 0
    // is reset, given 0.3 and evaluated, step 1 is evaluated, then step 2 is reset, given -0.1 and
    // evaluated.
    for (int s = 0; s < getCount(); ++s) {
        // Moved before the step runs, so after a failure the cursor still names the step that
        // failed.
        setCursor(s);
        ev_base* step = stepAt(s);
        // Only the next unopened head is compared, which works because headStep_ holds ascending
        // step numbers. A head out of order would never match and would keep its old guess.
        if (nextHead < nHeads_ && headStep_[size_t(nextHead)] == s) {
            if (step == nullptr || !step->reset()) {
                if (switchOn(&cnContext::DBG_P_ZF_TEST_SMP)) {
                    std::fprintf(stderr, " error reseting head %i at %d :", nextHead, s);
                    if (step != nullptr)
                        step->print_id();
                }
                if (switchOn(&cnContext::DBG_V_ZF_SMPL))
                    showSample();
                return false;
            }
            step->init_arg(x[nextHead], 0.0, 0.0);
            ++nextHead;
        }
        if (step == nullptr || !step->evaluate()) {
            const bool trace = stepTraceAsSample ? switchOn(&cnContext::DBG_P_ZF_TEST_SMP)
                                                 : switchOn(&cnContext::DBG_P_EV_ERROR);
            if (trace) {
                std::fprintf(stderr, " error at %d :", s);
                if (step != nullptr)
                    step->print_id();
            }
            if (switchOn(&cnContext::DBG_V_ZF_SMPL))
                showSample();
            return false;
        }
    }
    // A cursor equal to the step count marks a sample that ran to the end.
    setCursor(getCount());
    return true;
}

bool ev_multi::compute_errors(const dblVector& x, dblVector& y)
{
    // Both sizes must match the plan, since y is written by head index below and x is read once
    // per head.
    if (x.size() != nHeads_ || y.size() != nResults_) {
        std::fprintf(stderr, "ERROR : ev_multi::compute_errors() bad number\n");
        return false;
    }
    traceInputs(x.data, nHeads_);
    if (!runWithGuesses(x.data, false))
        return false;
    // Results ordered by their heads: the finder drives head i against y[i].
    for (int k = 0; k < nResults_; ++k) {
        ev_base* result = stepAt(resultStep_[size_t(k)]);
        // With heads at steps 0 and 1 and results at steps 3 and 5, result 0 closes head 1, so its
        // error goes to y[1] and that of result 1 to y[0]. This needs the pairing made by
        // pairResults().
        y[resultToHead_[size_t(k)]] = result != nullptr ? result->getError() : 0.0;
    }
    traceOutputs(y.data, y.size());
    if (switchOn(&cnContext::DBG_V_ZF_SMPL))
        showSample();
    return true;
}

bool ev_multi::computeErrorsArray(int n, const double* x, double* y)
{
    if (n != nHeads_) {
        std::fprintf(stderr, "ERROR : ev_multi::compute_errors() %d != %d\n", n, nHeads_);
        return false;
    }
    traceInputs(x, n);
    if (!runWithGuesses(x, true))
        return false;
    // Here y follows the order of the result steps, not that of the heads as in compute_errors().
    // The caller must provide room for nResults_ values, because only n is checked.
    for (int k = 0; k < nResults_; ++k) {
        ev_base* result = stepAt(resultStep_[size_t(k)]);
        y[k] = result != nullptr ? result->getError() : 0.0;
    }
    traceOutputs(y, nResults_);
    if (switchOn(&cnContext::DBG_V_ZF_SMPL))
        showSample();
    return true;
}

// ---- construction ------------------------------------------------------------------------------

bool ev_multi::takeResults(cn_object* object, cn_list& postponed, cn_list& surplus, bool* failed)
{
    *failed = false;
    // Holds the constraints that offer no measurement. If surplus is {A, B} and only B can be
    // measured, A waits here while B becomes a result, then A goes back to surplus to be tried
    // again. The loop still ends, because each such round uses up one entry for good.
    cn_list aside;
    bool lastWithout = false;
    while (!surplus.isEmpty()) {
        cn_object* entry = surplus.popFront();
        cn_constr* constraint = constraintOf(entry);
        ev_base* measurement = constraint != nullptr ? constraint->makeMeasurement() : nullptr;
        // An empty entry, or one that is not a constraint, also ends up here, because
        // constraintOf() gives null for it.
        if (measurement == nullptr) {
            aside.append(entry);
            lastWithout = true;
            if (switchOn(&cnContext::DBG_P_BUILDPLAN_NOCR)) {
                const char* name = constraint != nullptr ? constraint->getName() : nullptr;
                std::printf("------- Plan for NOMR (%s)----- \n", name != nullptr ? name : "");
                std::fflush(stdout);
                print_id();
                std::printf("------- END Plan NOMR ----- \n");
            }
            continue;
        }
        // A result closes the head opened last; without an open head (or past the arrays)
        // the sub-plan cannot pair it.
        if (nResults_ >= nHeads_ || nResults_ >= maxHeads_) {
            // The measurement is not yet a step of the plan, so it has to be deleted here. The
            // entry and those set aside go back to surplus, so the caller loses no constraint.
            delete measurement;
            surplus.pushFront(entry);
            surplus.appendAll(aside);
            if (switchOn(&cnContext::DBG_P_BUILDPLAN))
                std::fprintf(stderr, "ERROR: ev_multi::plan_rest() result without open head !!\n");
            *failed = true;
            return false;
        }
        // getCount() is the index the measurement is about to get, so it must be read before
        // addStep().
        resultStep_[size_t(nResults_++)] = getCount();
        addStep(measurement);
        surplus.appendAll(aside);
        aside.clear();
        lastWithout = false;
        // As many results as heads means the sub-plan is closed. Constraints still in surplus stay
        // there for the caller.
        if (nResults_ == nHeads_)
            return true;
    }
    // What remains here could not be measured, so one check step is made for the whole list. If
    // there is no check, the plan gets no step for these constraints.
    if (!aside.isEmpty())
        if (ev_chk* check = makeCheckForObject(nullptr, &aside, false))
            addStep(check);
    // Puts the object back in line when its constraints ran out on one without a measurement.
    if (lastWithout)
        postponed.append(object);
    // False together with *failed unset means that the plan is still open and plan_rest() should
    // go on placing objects.
    return false;
}

// Each round of the outer loop looks for one free variable to guess, then the inner loop places
// whatever follows from it until the lists are empty. Success comes only from takeResults(), at
// the moment the results have caught up with the heads. The other ways out return false.
bool ev_multi::plan_rest(cn_list& unready, cn_list& nextReady, cn_list& ready, cn_list& postponed,
                         cn_list& surplus)
{
    cnContext* context = getContext();
    if (switchOn(&cnContext::DBG_P_FUNC_BUILDPLAN))
        std::fprintf(stderr, "ev_multi::plan_rest()\n");
    do {
        // True until this round has placed a guess step. It also selects mode 1 for canBeFreed()
        // and makeConstructor(), which turns into mode 0 once the head is open.
        bool headWanted = true;
        if (switchOn(&cnContext::DBG_B_USE_PREGSFNC) && context->preGuessHook != nullptr)
            context->preGuessHook(&unready);   // switchOn: the context exists
        for (;;) {
            cn_list determining;
            cn_list passing;
            cn_object* object = nullptr;
            if (headWanted) {
                // A coupled set is looked for only when nothing is ready or postponed, so objects
                // already in line are handled first.
                if (switchOn(&cnContext::DBG_B_SEL_GS_RSC) && nextReady.isEmpty() &&
                    postponed.isEmpty())
                    object = selectCoupledSet(unready, nextReady);
                if (object == nullptr && switchOn(&cnContext::DBG_B_SEL_GS_N))
                    object = pickGuessObject(unready);
                if (switchOn(&cnContext::DBG_P_BUILDPLAN))
                    std::printf("Best Head: %s\n", object != nullptr ? nameOf(object) : "NONE");
            }
            if (object == nullptr) {
                if (nextReady.isEmpty() && unready.isEmpty())
                    break;
                // Objects already made ready go before the unready ones. A popped object that is
                // not to be solved is dropped and does not return to either list.
                object = !nextReady.isEmpty() ? nextReady.popFront() : unready.popFront();
                if (object == nullptr || !object->isSolve())
                    continue;
            }
            if (waitsForDrain(object)) {
                postponed.append(object);
                continue;
            }
            const int mode = headWanted ? 1 : 0;
            // Both lists start empty on every pass. determining then goes on to makeConstructor()
            // and passing to placeStep(), so this call has to come before them.
            if (!object->canBeFreed(determining, passing, mode)) {
                postponed.append(object);
                continue;
            }
            // A null step is not an error. The object is postponed and tried again in the next
            // round, when another head may have been opened.
            ev_base* step = object->makeConstructor(determining, surplus, mode);
            if (step == nullptr) {
                if (switchOn(&cnContext::DBG_P_BUILDPLAN_NOCR)) {
                    std::printf("------- Plan for NOCR (%s)----- \n", nameOf(object));
                    std::fflush(stdout);
                    print_id();
                    std::printf("------- END Plan NOCR ----- \n");
                }
                postponed.append(object);
                continue;
            }
            sweepUnmanaged(surplus);
            if (step->isGuess() > 0) {
                if (nHeads_ >= maxHeads_) {
                    // Never reached while every repetition opens at most one head, but the
                    // arrays hold maxHeads entries and must not be written past.
                    delete step;
                    // The step was just deleted, so the object must not keep it as its
                    // constructor.
                    object->setConstructor(nullptr);
                    countFailure(&cnStatCounters::Dep);
                    return false;
                }
                // Taken before placeStep(), while getCount() is still the index the step will get.
                // Later runs find the head by this number.
                headStep_[size_t(nHeads_++)] = getCount();
                headWanted = false;
            }
            placeStep(step, object, passing, nextReady, ready);
            // The check follows the object's own step directly, so a sample that violates it fails
            // before the later steps run.
            if (ev_chk* check = makeCheckForObject(object, nullptr, true))
                addStep(check);
            bool failed = false;
            // True closes the sub-plan. False with failed set ends the attempt, and otherwise the
            // inner loop takes the next object.
            if (takeResults(object, postponed, surplus, &failed))
                return true;
            if (failed)
                return false;
        }
        // Postponed objects get another chance in the next round.
        requeuePostponed(postponed, unready);
        if (unready.isEmpty())
            break;
        // Another round would need one more head than the arrays can hold.
        if (nHeads_ >= maxHeads_) {
            countFailure(&cnStatCounters::Dep);
            return false;
        }
        // No head was opened in this round, so the search stops here instead of repeating itself
        // with the same objects.
        if (headWanted)
            return false;
    } while (!nextReady.isEmpty() || !unready.isEmpty());
    // Reached when the objects have run out while some head is still without a result.
    countFailure(&cnStatCounters::NMe);
    return false;
}

// Matches heads and results like brackets: each result closes the most recently opened head that
// is still open. Heads {0, 1} with results {3, 5} pair result 0 with head 1 and result 1 with head
// 0. Heads {0, 4} with results {2, 6} pair in order. Both lists must be ascending.
bool ev_multi::pairHeadsAndResults(const std::vector<int>& headSteps,
                                   const std::vector<int>& resultSteps,
                                   std::vector<int>& headToResult, std::vector<int>& resultToHead)
{
    headToResult.assign(headSteps.size(), -1);
    resultToHead.assign(resultSteps.size(), -1);
    // The open heads, the one opened last at the front.
    KVSQueue<int> open(unsigned(std::max<size_t>(headSteps.size(), 1)));
    size_t pushed = 0;
    for (size_t k = 0; k < resultSteps.size(); ++k) {
        // Opens the heads that lie before this result, each going to the front, so the queue works
        // as a stack.
        while (pushed < headSteps.size() && headSteps[pushed] < resultSteps[k])
            open.pushFront(int(pushed++));
        // A result with no open head before it cannot be paired. The tables then hold only the
        // pairs found so far.
        if (open.isEmpty())
            return false;
        const int head = open.popFront();
        resultToHead[k] = head;
        headToResult[size_t(head)] = int(k);
    }
    return true;
}

bool ev_multi::pairResults()
{
    // Only the used front part of each table takes part, since the unused -1 slots would count as
    // heads placed before every result.
    std::vector<int> heads(headStep_.begin(), headStep_.begin() + nHeads_);
    std::vector<int> results(resultStep_.begin(), resultStep_.begin() + nResults_);
    std::vector<int> headToResult;
    std::vector<int> resultToHead;
    const bool paired = pairHeadsAndResults(heads, results, headToResult, resultToHead);
    // The shorter vectors overwrite the front of the fixed-size tables and the rest stays -1. This
    // happens even when the pairing failed.
    std::copy(headToResult.begin(), headToResult.end(), headToResult_.begin());
    std::copy(resultToHead.begin(), resultToHead.end(), resultToHead_.begin());
    return paired;
}

bool ev_multi::constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                             cn_list& surplus)
{
    if (switchOn(&cnContext::DBG_P_FUNC_BUILDPLAN))
        std::fprintf(stderr, "ev_multi::construct_plan()\n");
    if (maxHeads_ <= 0) {
        std::fprintf(stderr, "ERROR: ev_multi::construct_plan() no heads allowed !!!\n");
        return false;
    }
    cn_list postponed;
    if (!plan_rest(unready, nextReady, ready, postponed, surplus)) {
        if (switchOn(&cnContext::DBG_P_BUILDPLAN))
            print_id();
        return false;
    }
    // Objects still postponed when the sub-plan closes are handed back to the caller's lists,
    // because the local list ends with this method.
    returnPostponed(postponed, unready, ready);
    // Must precede the finder, because compute_errors() orders its output by this pairing.
    if (!pairResults())
        return false;
    switch (planType_) {
    case 1:
        // The finder gets this object as its function and calls back into it for samples. The
        // destructor deletes it.
        finder_ = new zf_broyd(getContext(), this);
        return true;
    case 2:
        finder_ = new zf_mubi2(getContext(), this);
        return true;
    case 3:
        // No finder is created for this type. ev_cuni continues from here and builds one stub per
        // head.
        return true;
    default:
        return false;
    }
}

// ---- ev_cuni -----------------------------------------------------------------------------------

ev_cuni::ev_cuni(cnContext* context, int n, int maxHeads, const char* name)
    : ev_multi(context, n, 3, maxHeads, name)
{
}

ev_cuni::~ev_cuni()
{
    // The stubs hold a pointer back to this object, so they are deleted here, before the base
    // class takes its steps apart.
    for (ev_cuni_unistub* stub : stubs_)
        delete stub;
    stubs_.clear();
}

void ev_cuni::setEpsZeroY(double eps)
{
    for (ev_cuni_unistub* stub : stubs_)
        stub->setEpsZeroY(eps);
}

bool ev_cuni::constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                            cn_list& surplus)
{
    if (!ev_multi::constructPlan(unready, nextReady, ready, surplus))
        return false;
    // Each stub covers the steps from its head up to, but not including, the one after its result.
    // Heads {0, 1} and results {3, 5} give stub 0 the range 0 to 6 and stub 1 the range 1 to 4.
    // Bracket pairing makes these ranges either nested or separate.
    for (int i = 0; i < getNumHeads(); ++i)
        stubs_.push_back(new ev_cuni_unistub(this, getHeadStep(i),
                                             getResultStep(getResultOfHead(i)) + 1, i));
    return true;
}

ev_cuni_unistub* ev_cuni::getStub(int i) const
{
    return i >= 0 && i < getNumStubs() ? stubs_[size_t(i)] : nullptr;
}

bool ev_cuni::stubCalcY(int i, double x, double* y)
{
    ev_cuni_unistub* stub = getStub(i);
    return stub != nullptr && stub->calcY(x, y);
}

int ev_cuni::evaluate()
{
    // The sample counter is global and shared by all searches, so it restarts here to give the sum
    // for this evaluation alone.
    g_zfTotalSamples = 0;
    // Only the outermost stub is solved directly. Its samples solve the stubs nested in it.
    ev_cuni_unistub* outer = getStub(0);
    if (outer == nullptr)
        return 0;
    if (switchOn(&cnContext::DBG_B_ZF_INTRN_ANNEAL)) {
        outer->setAnnealThreshold(1.0);
        outer->setInnerEpsZeroY(1.0);
    }
    if (switchOn(&cnContext::DBG_V_ZF_FUNC_BEF))
        plot(getContext());
    bool solved = false;
    if (!switchOn(&cnContext::DBG_B_ZF_SIM_ANNEAL)) {
        solved = outer->solve();
    } else {
        // Solve with a coarse tolerance first, then with half the largest residual reached,
        // until that residual is within the target: each solve starts close to the next root.
        const double target = outer->getEpsZeroY();
        // The first tolerance is 500. If that solve leaves a largest residual of 300, the next one
        // runs with 150, and so on until the residual is within the target.
        double largest = kAnnealStart;
        for (;;) {
            const double tolerance = largest / 2.0;
            setEpsZeroY(tolerance);
            // Stub 0 gets one and a half times the tolerance: 750 in the first round, where the
            // tolerance is 500.
            if (switchOn(&cnContext::DBG_B_ZF_INTRN_ANNEAL))
                outer->setAnnealThreshold(kAnnealThresholdShare * tolerance);
            // A failed solve ends the annealing with solved still false. The coarser root found
            // before it does not count as a solution.
            if (!outer->solve())
                break;
            largest = 0.0;
            // Looks at the results of all heads, not just that of stub 0, so an inner equation
            // that is still coarse forces another round.
            for (int i = 0; i < getNumHeads(); ++i)
                largest = std::max(largest, std::fabs(resultValue(i)));
            if (largest <= target) {
                solved = true;
                break;
            }
        }
        // Restores the target after success and failure alike, or the next evaluation would read a
        // coarse tolerance as its target. Every stub gets the value of stub 0.
        setEpsZeroY(target);
    }
    if (switchOn(&cnContext::DBG_P_ZF_STEPS_NEEDED))
        std::printf("----------------------------------------------\n  SuM of Steps : %d\n"
                    "----------------------------------------------\n",
                    g_zfTotalSamples);
    return solved ? 1 : 0;
}

// ---- ev_cuni_unistub ---------------------------------------------------------------------------

ev_cuni_unistub::ev_cuni_unistub(ev_cuni* owner, int head, int end, int index)
    : finder_(owner != nullptr ? owner->getContext() : nullptr, nullptr, this),
      head_(head),
      end_(end),
      index_(index),
      owner_(owner)
{
    finder_.setBudget(kStubBudget);
}

ev_cuni_unistub::~ev_cuni_unistub() = default;

// Read from the store on every call, so a tolerance changed between two solves needs no update of
// the finder.
double ev_cuni_unistub::Finder::zeroTolerance() const { return store->epsZeroY; }

bool ev_cuni_unistub::switchOn(int cnContext::*sw) const
{
    return switchIsOn(owner_ != nullptr ? owner_->getContext() : nullptr, sw);
}

ev_base* ev_cuni_unistub::stepAt(int i) const
{
    // Indices count steps of the owner's whole plan, not steps within this stub's range.
    return owner_ != nullptr ? owner_->stepAt(i) : nullptr;
}

double ev_cuni_unistub::resultResidual() const
{
    // end_ lies one past the result step, so the residual is found at end_ - 1.
    ev_base* result = stepAt(end_ - 1);
    return result != nullptr ? result->getRootValue() : 0.0;
}

int ev_cuni_unistub::firstStubFrom(int from, int cursor) const
{
    if (owner_ == nullptr)
        return -1;
    // Finds the lowest stub number from which the head is not yet passed. With heads at 1, 2 and
    // 5, a cursor of 4 and from = 0 give stub 2. When no stub qualifies the answer is -1.
    for (int k = std::max(from, 0); k < owner_->getNumStubs(); ++k)
        if (owner_->getStub(k)->getHead() >= cursor)
            return k;
    return -1;
}

// Visits the stubs at every depth inside this one, not only those directly below it. Heads ascend
// with the stub number, so the first head at or beyond end_ ends the walk: for the range 0 to 6, a
// stub with head 1 is visited and one with head 6 is not.
template <class Visit>
void ev_cuni_unistub::forInnerStubs(Visit visit) const
{
    if (owner_ == nullptr)
        return;
    for (int k = index_ + 1; k < owner_->getNumStubs(); ++k) {
        ev_cuni_unistub* inner = owner_->getStub(k);
        if (inner->getHead() >= end_)
            break;
        visit(inner);
    }
}

void ev_cuni_unistub::reportFailure(bool afterStep)
{
    // The cursor still names the failed step. After a failed inner search it names the head of
    // that inner stub, because solve() moves it back there.
    const int cursor = owner_->getCursor();
    if (switchOn(&cnContext::DBG_P_EV_ERROR)) {
        std::fprintf(stderr, "ERROR: constructor %d failed !!\n", cursor);
        if (ev_base* step = stepAt(cursor))
            step->printState(0);
    }
    if (afterStep && switchOn(&cnContext::DBG_V_ZF_SMPL))
        owner_->showSample();
}

// Evaluates this stub's equation at x by running its steps and solving each inner stub on the way.
// With stub 0 covering 0 to 6 and stub 1 covering 1 to 4, step 0 runs, stub 1 is solved, steps 4
// and 5 run, and the root value of step 5 is the result.
bool ev_cuni_unistub::calcY(double x, double* y)
{
    ev_base* head = stepAt(head_);
    if (owner_ == nullptr || head == nullptr)
        return false;
    // The head is not reset here, unlike in runWithGuesses(). solve() resets it before the search
    // begins.
    head->init_arg(x, 0.0, 0.0);
    owner_->moveCursor(head_);
    // Stubs are numbered in the order of their heads. After an inner stub is solved the next
    // one is the first whose head lies at or after the cursor: stubs nested in the solved one
    // have been solved with it.
    int next = firstStubFrom(index_ + 1, head_ + 1);
    bool solvedInner = false;
    while (owner_->getCursor() < end_) {
        const int cursor = owner_->getCursor();
        ev_cuni_unistub* inner = next >= 0 ? owner_->getStub(next) : nullptr;
        if (inner != nullptr && inner->getHead() == cursor) {
            // The outer x is the key under which the inner root is remembered, so nearby outer
            // samples can supply its start.
            const bool ok = switchOn(&cnContext::DBG_B_ZF_ESTIM_START) ? inner->solveAt(x)
                                                                        : inner->solve();
            if (!ok) {
                reportFailure(false);
                return false;
            }
            solvedInner = true;
            // Set explicitly to the inner stub's end, so the outer walk resumes after its result
            // step whatever the search did to the cursor.
            owner_->moveCursor(inner->getEnd());
            next = firstStubFrom(next + 1, inner->getEnd());
            continue;
        }
        ev_base* step = stepAt(cursor);
        if (step == nullptr || !step->evaluate()) {
            reportFailure(true);
            return false;
        }
        owner_->moveCursor(cursor + 1);
    }
    const double value = resultResidual();
    if (y != nullptr)
        *y = value;
    if (!solvedInner && switchOn(&cnContext::DBG_V_ZF_SMPL))
        owner_->showSample();
    // The hybrid finder never takes a NaN sample as a zero, so the sample may stand.
    if (std::isnan(value))
        std::fprintf(stderr, "\n\n>>> NAN <<<< with x=%lf in plan: ", x);
    return true;
}

bool ev_cuni_unistub::calcY2(double x1, double, double* y1, double* y2)
{
    // There is only one equation here, so the second input is ignored and the second output is 0.
    if (y2 != nullptr)
        *y2 = 0.0;
    return calcY(x1, y1);
}

bool ev_cuni_unistub::compute_errors(const dblVector& x, dblVector& y)
{
    if (x.size() != 1 || y.size() != 1) {
        std::fprintf(stderr, "ERROR : ev_multi::compute_errors() bad number\n");
        return false;
    }
    const bool trace = switchOn(&cnContext::DBG_P_ZF_TEST_SMP);
    if (trace)
        std::fprintf(stderr, "   input  :  %10.8lf     output : ", x[0]);
    double value = 0.0;
    const bool defined = calcY(x[0], &value);
    // Written even when calcY() fails, in which case it is 0. Only the return value tells such a
    // sample from a true zero.
    y[0] = value;
    if (trace)
        std::fprintf(stderr, "%10.8lf\n", value);
    if (switchOn(&cnContext::DBG_V_ZF_SMPL))
        showSample();
    // An undefined sample must reach the finder as undefined.
    return defined;
}

double ev_cuni_unistub::getSampleStep()
{
    double largest = 0.0;
    // Passing 0 leaves this stub's own guess out, so the step follows the inner stubs alone. A
    // largest inner guess of 0.02 is used as it is, while 0.0004 is raised to 0.001.
    if (switchOn(&cnContext::DBG_B_ZF_GROW_ADAPT) && largestGuess(&largest, 0) &&
        largest > kStubMinSampleStep)
        return largest;
    return kStubMinSampleStep;
}

void ev_cuni_unistub::setInnerEpsZeroY(double eps)
{
    forInnerStubs([eps](ev_cuni_unistub* inner) { inner->setEpsZeroY(eps); });
}

bool ev_cuni_unistub::resetHeads()
{
    ev_base* head = stepAt(head_);
    return head != nullptr && head->reset() != 0;
}

int ev_cuni_unistub::numVariables() { return 1; }

double ev_cuni_unistub::residual() { return resultResidual(); }

double ev_cuni_unistub::resultValue(int) { return resultResidual(); }

double ev_cuni_unistub::guessValue(int) { return scaledGuess(stepAt(head_)); }

bool ev_cuni_unistub::largestGuess(double* out, int includeOwn)
{
    bool any = false;
    // The stub's own guess counts only while it is solved: the cursor must have passed its end and
    // the residual must lie below its tolerance. A guess from an unfinished search is left out.
    if (includeOwn && owner_ != nullptr && owner_->getCursor() >= end_ &&
        getEpsZeroY() > std::fabs(resultResidual())) {
        ev_base* head = stepAt(head_);
        *out = head != nullptr ? head->getError() : 0.0;
        any = true;
    }
    // Inner stubs ask their own inner stubs in turn, so a deep one may be seen more than once,
    // which does not change a maximum. If none qualifies, *out stays untouched and the result is
    // false.
    forInnerStubs([&](ev_cuni_unistub* inner) {
        double value = 0.0;
        if (inner->largestGuess(&value, 1) && (!any || value > *out)) {
            *out = value;
            any = true;
        }
    });
    return any;
}

bool ev_cuni_unistub::solve()
{
    if (owner_ == nullptr)
        return false;
    // The inner roots were recorded under values of this stub's variable, but they also depend on
    // the steps before it. Those may have changed since, so every search starts with empty inner
    // histories.
    if (switchOn(&cnContext::DBG_B_ZF_ESTIM_START))
        forInnerStubs([](ev_cuni_unistub* inner) { inner->clearHistory(); });
    const int before = owner_->getCursor();
    ev_base* head = stepAt(head_);
    // Has to come before the search, because the head takes its reference and scale from the steps
    // that ran before it.
    if (head == nullptr || !head->reset())
        return false;
    finder_.setBudget(kStubSolveBudget);
    if (finder_.findFirst(&root_))
        return true;
    if (switchOn(&cnContext::DBG_P_EVITER_SHOW_GUESSES) && !g_stubDumpRunning) {
        g_stubDumpRunning = true;
        // The failed search has left its last sample in the head, so it is reset before the
        // function is sampled again for the file.
        head->reset();
        writeFunctionFile("test.fnc", "NAME function from ev_hybr from ", std::string(),
                          kStubDumpSamples);
        g_stubDumpRunning = false;
    }
    // Rewinds the owner to this stub's head, or leaves it earlier if it was earlier. The caller
    // then reports the failure at that step.
    owner_->moveCursor(std::min(before, head_));
    return false;
}

bool ev_cuni_unistub::solveAt(double x)
{
    double start = 0.0;
    if (estimateStart(x, &start))
        finder_.setFixedStart(start);
    else
        finder_.clearFixedStart();
    const bool solved = solve();
    // Only roots that were found enter the history, so a failed search cannot distort later
    // estimates.
    if (solved)
        rememberRoot(x, root_);
    return solved;
}

void ev_cuni_unistub::rememberRoot(double x, double root)
{
    // A second root for the same x replaces the first. If the history offers no slot, the root is
    // simply not remembered.
    if (double* slot = history_.findOrInsert(x))
        *slot = root;
}

bool ev_cuni_unistub::estimateStart(double x, double* out)
{
    if (!switchOn(&cnContext::DBG_B_ZF_ESTIM_START))
        return false;
    // The two roots below x (P, then P2 further away) and the two above (S, S2).
    struct Entry {
        double x = 0.0;
        double root = 0.0;
        bool set = false;
    } p, p2, s, s2;
    double estimate = 0.0;
    bool exact = false;
    double key = 0.0;
    // The scan relies on keys arriving in ascending order: the last two below x remain in p and
    // p2, and the first two above it land in s and s2.
    for (bool more = history_.first(key); more; more = history_.next(key, key)) {
        const double root = history_.find(key)->value;
        // The same x was solved before, so its root is used directly without interpolation.
        if (key == x) {
            estimate = root;
            exact = true;
            break;
        }
        if (key < x) {
            // The previous nearest neighbour becomes the further one before p is overwritten.
            p2 = p;
            p = Entry{key, root, true};
        } else if (!s.set) {
            s = Entry{key, root, true};
        } else {
            s2 = Entry{key, root, true};
            break;
        }
    }
    const bool extrapolate = switchOn(&cnContext::DBG_B_ZF_ESTIM_START_XTP);
    if (exact) {
        // estimate already set
    } else if (p.set && s.set) {
        // Neighbours on both sides give a straight line between them. Roots 0.1 at 0.2 and 0.5 at
        // 0.6 give 0.2 for x = 0.3. The keys differ, so the divisor is not zero.
        estimate = p.root + (s.root - p.root) * (x - p.x) / (s.x - p.x);
    } else if (s.set) {
        // x lies below all keys. Roots 0.2 at 0.4 and 0.3 at 0.6 extend to 0.1 for x = 0.2. With
        // one neighbour or the switch off, the nearest root is used.
        estimate = extrapolate && s2.set ? s.root + (s2.root - s.root) * (x - s.x) / (s2.x - s.x)
                                         : s.root;
    } else if (p.set) {
        // The mirror case above all keys: roots 0.3 at 0.6 and 0.2 at 0.4 extend to 0.4 for x =
        // 0.8.
        estimate = extrapolate && p2.set ? p.root + (x - p.x) * (p2.root - p.root) / (p2.x - p.x)
                                         : p.root;
    }
    *out = std::min(1.0, std::max(-1.0, estimate));
    // An empty history also ends here with an estimate of 0, so with the switch on the search
    // always gets a fixed start. The clamp above keeps it within -1 to 1, for example 1.3 becomes
    // 1.
    return true;
}
