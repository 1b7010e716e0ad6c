// network/plans/ev_compos.cpp
//
// Composite plan steps: the step sequence, its evaluation and bookkeeping, the plan construction
// of a distribution and the local DOF redistribution.
#include "network/plans/ev_compos.h"

#include "network/CNManager.h"
#include "network/cnContext.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/containers/cn_list.h"
#include "network/plans/ev_chk.h"
#include "network/plans/ev_hybr.h"
#include "network/plans/ev_multi.h"
#include "network/plans/ev_simple.h"
#include "network/plans/extPlanDef.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_set>

// ---- ev_compos -------------------------------------------------------------------------------

ev_compos::ev_compos(cnContext* context, int capacity, const char* name)
    : ev_base(name), context_(context)
{
    // The cast of a negative capacity to size_t would ask for an enormous reserve and throw, so
    // zero and below reserve nothing.
    steps_.reserve(capacity > 0 ? size_t(capacity) : 0);
}

ev_compos::~ev_compos()
{
    // The fail step is one shared object that other plans may hold too, so the plan must not
    // delete it even if one was added to its steps.
    for (ev_base* step : steps_)
        if (step != &g_evFail)
            delete step;
    steps_.clear();
    delete redistribution_;
}

ev_base* ev_compos::constructorFor(cn_object* object, cn_list& passing, cn_list& surplus,
                                   int mode)
{
    // The determining list stays local: canBeFreed fills it and makeConstructor consumes it. The
    // passing list belongs to the caller, because placeStep needs it later to hand the object's
    // value on.
    cn_list determining;
    if (!object->canBeFreed(determining, passing, mode))
        return nullptr;
    return object->makeConstructor(determining, surplus, mode);
}

void ev_compos::placeStep(ev_base* step, cn_object* object, cn_list& passing, cn_list& nextReady,
                          cn_list& ready)
{
    // Even without a step of its own the object counts as placed: it still passes its value on and
    // joins the ready list below.
    if (step != &g_evFail)
        addStep(step);
    object->refreshAll(passing, nextReady);
    ready.append(object);
}

bool ev_compos::placeObject(cn_object* object, cn_list& surplus, cn_list& nextReady,
                            cn_list& ready, cn_list& postponed)
{
    cn_list passing;
    ev_base* step = constructorFor(object, passing, surplus, 0);
    if (step == nullptr) {
        // The object was already popped from its queue, so from here on the postponed list is what
        // keeps it. requeuePostponed brings it back when both queues have run dry.
        postponed.append(object);
        return false;
    }
    sweepUnmanaged(surplus);
    placeStep(step, object, passing, nextReady, ready);
    return true;
}

bool ev_compos::waitsForDrain(const cn_object* object) const
{
    const cnContext* context = getContext();
    if (context == nullptr || !context->DBG_B_AVOID_DRAIN || object->drDofCount() == 0)
        return false;
    // With moving drains allowed, an object with 2 free DOF of which 1 is driven waits, and one
    // with both driven does not. With them forbidden, one free DOF is enough to make it wait.
    return !context->DBG_B_ALLOW_MVDRAIN || object->driveDofCount() < object->drDofCount();
}

bool ev_compos::onlyDrainsLeft(cn_list& unready, std::vector<const cn_object*>& drainable,
                               const cn_object* near)
{
    drainable.clear();
    const std::unordered_set<const cn_object*> coupled =
        near != nullptr ? coupledWith(near) : std::unordered_set<const cn_object*>();
    // An empty set can only mean that near was not given, since coupledWith puts its start in
    // first. Every object counts then.
    auto counts = [&](const cn_object* o) { return coupled.empty() || coupled.count(o) != 0; };
    // This first pass decides whether the restriction to near applies. If no coupled object is
    // left to be solved, the second pass looks at the whole list instead.
    bool anyCoupled = false;
    cn_listCursor scan(unready);
    while (!scan.finished()) {
        const cn_object* object = scan.next();
        anyCoupled = anyCoupled || (object != nullptr && object->isSolve() && counts(object));
    }
    cn_listCursor cursor(unready);
    while (!cursor.finished()) {
        cn_object* object = cursor.next();
        if (object == nullptr || !object->isSolve() || (anyCoupled && !counts(object)))
            continue;
        cn_list determining;
        cn_list passing;
        // One object that can be guessed (mode 1) settles the question, as the nested step then
        // has a head. The candidates gathered so far are dropped, so that a caller never sees a
        // partial list beside a false result.
        if (object->canBeFreed(determining, passing, 1)) {
            drainable.clear();
            return false;
        }
        if (waitsForDrain(object))
            drainable.push_back(object);
    }
    // An empty list here means that nothing can be guessed and nothing waits either, so placing
    // drains would not help.
    return !drainable.empty();
}

std::unordered_set<const cn_object*> ev_compos::coupledWith(const cn_object* start)
{
    // The set tells at once whether an object was met before; the list holds them to be walked.
    std::unordered_set<const cn_object*> set{start};
    // The start enters without the isSolve test that the others must pass, so the result holds at
    // least one object.
    std::vector<const cn_object*> walk{start};
    auto add = [&](cn_element* element) {
        const cn_object* y = element != nullptr ? element->asObject() : nullptr;
        if (y != nullptr && y->isSolve() && set.insert(y).second)
            walk.push_back(y);
    };
    // Parts and wholes count as joined: a guess may take the direction of a line whose
    // constraints name only the line.
    for (size_t i = 0; i < walk.size(); ++i) {
        // The vector grows while it is walked, so it is indexed and the pointer copied out. An
        // iterator or a reference into it could dangle after a push_back.
        const cn_object* x = walk[i];
        for (int u = 0; u < x->numUsers(); ++u)
            if (cn_constr* c = x->userAt(u))
                for (int k = 0; k < c->numObjects(); ++k)
                    add(c->objectAt(k));
        for (unsigned p = 0; p < x->getParts().count(); ++p)
            add(x->getParts().at(p));
        for (unsigned w = 0; w < x->getWholes().count(); ++w)
            add(x->getWholes().at(w));
    }
    return set;
}

void ev_compos::returnPostponed(cn_list& postponed, cn_list& unready, cn_list& ready)
{
    while (!postponed.isEmpty()) {
        cn_object* object = postponed.popFront();
        if (object == nullptr)
            continue;
        if (object->isSolve())
            unready.append(object);
        else
            ready.append(object);
    }
}

void ev_compos::requeuePostponed(cn_list& postponed, cn_list& unready)
{
    if (postponed.isEmpty())
        return;
    // A set of what unready holds: asking unready.contains for each object costs the product of
    // both lengths, and both may hold most of a large network.
    std::unordered_set<const cn_object*> queued;
    cn_listCursor cursor(unready);
    while (!cursor.finished())
        if (const cn_object* object = cursor.next())
            queued.insert(object);
    while (!postponed.isEmpty()) {
        cn_object* object = postponed.popFront();
        // The insert fails for an object that unready already holds and for one postponed twice,
        // which keeps unready free of new duplicates.
        if (object != nullptr && object->isSolve() && queued.insert(object).second)
            unready.append(object);
    }
}

void ev_compos::addStep(ev_base* step)
{
    // A vector instead of a fixed array: a recorded plan or an iterative step may exceed the hint.
    // No parent link: getRootValue follows parents, and a measurement held here must report its
    // own residual to the iterative step that reads it, not the plan's.
    steps_.push_back(step);
}

int ev_compos::drainToParent(ev_compos*) { return 0; }

void ev_compos::countLevels(int* deepest, int level)
{
    if (level + 1 > *deepest)
        *deepest = level + 1;
    for (ev_base* step : steps_)
        if (step != nullptr)
            step->countLevels(deepest, level + 1);
}

void ev_compos::setEpsZeroY(double eps)
{
    for (ev_base* step : steps_)
        if (step != nullptr)
            step->setEpsZeroY(eps);
}

void ev_compos::setMark(int mark)
{
    for (ev_base* step : steps_)
        if (step != nullptr)
            step->setMark(mark);
    // The mark goes to the steps only; the composite itself is set to -1 whatever the argument
    // was.
    ev_base::setMark(-1);
}

void ev_compos::assign()
{
    if (context_ != nullptr && context_->DBG_P_MOV_NUMVALS)
        std::fprintf(stderr, "ev_compos::assign()\n");
    for (ev_base* step : steps_)
        if (step != nullptr)
            step->assign();
    // With the cursor back at 0, computes with scope 0 answers that nothing has been computed
    // until the next evaluation moves the cursor on.
    cursor_ = 0;
}

void ev_compos::rollback()
{
    if (context_ != nullptr && context_->DBG_P_MOV_NUMVALS)
        std::fprintf(stderr, "ev_compos::rollback()\n");
    // Same order as assign: every step restores only its own target.
    for (ev_base* step : steps_)
        if (step != nullptr)
            step->rollback();
}

// Scope 0 asks about the steps already run, scope 1 about the current step and those after it, any
// other scope about the whole plan. With 5 steps and the cursor at 3, scope 0 asks steps 0 and 1
// in full and step 2 with scope 0; scope 1 asks step 3 with scope 1 and step 4 in full.
int ev_compos::computes(const cn_element* element, int scope) const
{
    const int n = getCount();
    auto ask = [&](int i, int s) {
        // The range test matters after a complete run: the cursor then equals the step count, and
        // scope 1 must find nothing instead of reading past the end.
        return i >= 0 && i < n && steps_[size_t(i)] != nullptr && steps_[size_t(i)]->computes(element, s);
    };
    if (scope == 0) {
        if (cursor_ == 0)
            return 0;
        for (int i = 0; i < cursor_ - 1; ++i)
            if (ask(i, 2))
                return 1;
        return ask(cursor_ - 1, 0) ? 1 : 0;
    }
    if (scope == 1) {
        if (ask(cursor_, 1))
            return 1;
        for (int i = cursor_ + 1; i < n; ++i)
            if (ask(i, 2))
                return 1;
        return 0;
    }
    for (int i = 0; i < n; ++i)
        if (ask(i, 2))
            return 1;
    return 0;
}

bool ev_compos::setConfigByName(const char* name, int i)
{
    bool any = ev_base::setConfigByName(name, i);
    // The loop goes on after a hit, so every step gets the call and the result only tells whether
    // at least one accepted it.
    for (ev_base* step : steps_)
        if (step != nullptr && step->setConfigByName(name, i))
            any = true;
    return any;
}

int ev_compos::resetConfig()
{
    bool any = ev_base::resetConfig() != 0;
    for (ev_base* step : steps_)
        if (step != nullptr && step->resetConfig() != 0)
            any = true;
    return any ? 1 : 0;
}

bool ev_compos::nextConfig()
{
    // The composite's own configuration turns before those of its steps, so it is the fastest
    // digit; the steps move only once it has no further one.
    if (ev_base::nextConfig())
        return true;
    return nextStepsConfig();
}

bool ev_compos::nextStepsConfig()
{
    // An odometer with the last step turning fastest; a fixed step reports itself as wrapped.
    for (int i = getCount() - 1; i >= 0; --i)
        if (steps_[size_t(i)] != nullptr && steps_[size_t(i)]->nextConfig())
            return true;
    // Two steps with two configurations each run through (0,0), (0,1), (1,0), (1,1). The next call
    // wraps both and ends here, with the steps back at the start of the cycle.
    return false;
}

void ev_compos::appendConfigText(std::string& text)
{
    ev_base::appendConfigText(text);
    // Backwards, so that the text lists the digits in the order in which nextConfig turns them,
    // fastest first.
    for (int i = getCount() - 1; i >= 0; --i)
        if (steps_[size_t(i)] != nullptr)
            steps_[size_t(i)]->appendConfigText(text);
}

bool ev_compos::collectConfigs(std::vector<std::pair<int, int>>& configs) const
{
    // Only configurations other than 0 are listed, so an index that is absent stands for 0.
    // Configurations 0, 2, 0, 1 give the pairs (1,2) and (3,1).
    configs.clear();
    for (int i = 0; i < getCount(); ++i)
        if (steps_[size_t(i)] != nullptr && steps_[size_t(i)]->getConfig() != 0)
            configs.emplace_back(i, steps_[size_t(i)]->getConfig());
    return true;
}

int ev_compos::isSimpleStep() const { return 0; }

const char* ev_compos::getPurposeName() const { return "ev_compos"; }

void ev_compos::printState(int) {}

int ev_compos::printIndented(const char* prefix, const char* indent, FILE* file)
{
    FILE* out = file != nullptr ? file : stderr;
    const char* p = prefix != nullptr ? prefix : "";
    const char* ind = indent != nullptr ? indent : "";
    // Six blanks are the width of the "%4d: " label, so a nested plan is indented past the number
    // of the step that holds it.
    std::string deeper = std::string(ind) + "      ";
    std::fprintf(out, "%s------------ PLAN (%d)-----------\n", p, getCount());
    for (int i = 0; i < getCount(); ++i) {
        std::fprintf(out, "%s%4d: ", ind, i);
        if (steps_[size_t(i)] != nullptr)
            steps_[size_t(i)]->printIndented("", deeper.c_str(), out);
        else
            std::fprintf(out, "????????????????\n");
    }
    std::fprintf(out, "%s------------ END PLAN -----------\n", ind);
    return getCount();
}

void ev_compos::print_id()
{
    std::fprintf(stderr, "^^^^^^^^^^^^^^^^^^ EVAL PLAN ^^^^^^^^^^^^^^^^^^\n");
    for (int i = 0; i < getCount(); ++i) {
        if (steps_[size_t(i)] != nullptr) {
            std::fprintf(stderr, "----------------------------------------------\n\t");
            steps_[size_t(i)]->print_id();
        } else {
            std::fprintf(stderr, "Something wrong(%d ).\n", i);
        }
    }
    std::fprintf(stderr, "----------------------------------------------\n");
    std::fprintf(stderr, "^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^\n");
}

void ev_compos::afterStep()
{
    // restore clears the flag, so the saved counters go back at most once for each redistribInfo,
    // and calling this after every step costs next to nothing.
    if (redistribution_ != nullptr && redistribution_->restoreFlag())
        redistribution_->restore();
}

bool ev_compos::canRedistributeDOFsLoc(cn_list& unready, cn_list& nextReady)
{
    if (context_ == nullptr || !context_->DBG_B_REDIST_ALLOWED || unready.isEmpty())
        return false;
    // A trace of plan building, so only where plan building is traced: standard output
    // belongs to what a script asks for.
    if (context_->DBG_P_BUILDPLAN_ACT || context_->DBG_P_BUILDPLAN) {
        std::printf("TRY ev_compos::canRedistributeDOFsLoc\n");
        std::printf("\t rdy part of plan:\n\n ");
        std::fflush(stdout);
        print_id();
    }
    // The local graph was built for a certain set of unready objects, recognised here by its size
    // alone. With a different count it is thrown away and built anew; with the same count the next
    // attempt goes on from the matching the last one reached.
    if (redistribution_ != nullptr && redistribution_->unreadyCount() != unready.getCount()) {
        delete redistribution_;
        redistribution_ = nullptr;
    }
    if (redistribution_ == nullptr)
        redistribution_ = new redistribInfo(unready, context_);
    return redistribution_->tryRedistribute(nextReady);
}

// ---- selection helpers of the iterative steps ------------------------------------------------

cn_object* ev_compos::pickGuessObject(cn_list& list, const cn_object* near)
{
    // The list is emptied and refilled: afterwards it holds the objects still to be solved except
    // the chosen one, while null entries and objects no longer to be solved are gone.
    const std::unordered_set<const cn_object*> coupled =
        near != nullptr ? coupledWith(near) : std::unordered_set<const cn_object*>();
    auto isCoupled = [&](const cn_object* o) { return coupled.count(o) != 0; };
    std::vector<cn_object*> passed;
    cn_object* best = nullptr;
    bool bestCoupled = false;
    // Starting at -1 lets an object whose value reaches nobody still be chosen when there is no
    // better one.
    int bestCount = -1;
    while (!list.isEmpty()) {
        cn_object* object = list.popFront();
        if (object == nullptr || !object->isSolve())
            continue;
        cn_list determining;
        cn_list passing;
        const bool inSet = isCoupled(object);
        // Being coupled to near outranks the number of objects reached: a coupled object reaching
        // 1 replaces an uncoupled one reaching 5, never the reverse. Between equals in coupling
        // the count must be strictly larger, so the earlier object wins a tie.
        if (object->canBeFreed(determining, passing, 1) && ((inSet && !bestCoupled) ||
            (inSet == bestCoupled && passing.getCount() > bestCount))) {
            if (best != nullptr)
                passed.push_back(best);
            best = object;
            bestCoupled = inSet;
            bestCount = passing.getCount();
        } else {
            passed.push_back(object);
        }
    }
    // The others go back in the order in which they were passed over.
    for (cn_object* object : passed)
        list.append(object);
    // Null when no object can be guessed; the list then still has every object that is to be
    // solved.
    return best;
}

// Splits unready into sets of objects linked through the current matching and picks one set to be
// solved by iteration. The other sets return to unready, the picked set goes to out without the
// object chosen to be guessed, and that object is returned.
cn_object* ev_compos::selectCoupledSet(cn_list& unready, cn_list& out)
{
    std::vector<cn_object*> pool;
    while (!unready.isEmpty()) {
        cn_object* object = unready.popFront();
        if (object != nullptr && object->isSolve())
            pool.push_back(object);
    }
    // Unready has been emptied by now, and objects not to be solved have been dropped from it for
    // good.
    if (pool.empty())
        return nullptr;
    // The manager of the first object answers for the whole pool, so all objects of the list must
    // belong to the same one.
    CNManager* manager = pool.front()->getManager();
    auto inPool = [&](const cn_object* o) {
        for (cn_object* p : pool)
            if (p == o)
                return true;
        return false;
    };
    std::vector<cn_object*> visited;
    auto isVisited = [&](const cn_object* o) {
        for (cn_object* v : visited)
            if (v == o)
                return true;
        return false;
    };
    std::vector<cn_object*> keptSet;
    int keptWeight = -1;
    std::vector<std::vector<cn_object*>> otherSets;
    for (cn_object* start : pool) {
        if (isVisited(start))
            continue;
        // Depth first with an explicit stack: X leads to the other objects of every user
        // constraint whose equations all fall on X in the current matching.
        std::vector<cn_object*> set;
        std::vector<cn_object*> stack{start};
        visited.push_back(start);
        while (!stack.empty()) {
            cn_object* x = stack.back();
            stack.pop_back();
            set.push_back(x);
            for (int u = 0; u < x->numUsers(); ++u) {
                cn_constr* c = x->userAt(u);
                // Without a manager no matching can be asked, so no links are followed and every
                // object forms a set of its own.
                if (c == nullptr || manager == nullptr || manager->soleObjectOf(c) != x)
                    continue;
                for (int k = 0; k < c->numObjects(); ++k) {
                    cn_object* y = c->objectAt(k);
                    if (y == nullptr || y == x || isVisited(y) || !inPool(y) || !y->isSolve())
                        continue;
                    // Marked when pushed, not when popped; otherwise an object reached through two
                    // constraints would be stacked twice and appear twice in the set.
                    visited.push_back(y);
                    stack.push_back(y);
                }
            }
        }
        // A set is weighed by the free DOF of the object it was started from, not by a sum over
        // its members. With weights 1, 3, 3 the second set is kept, because a later one must be
        // strictly heavier.
        int weight = start->freeDof(true);
        if (weight > keptWeight) {
            if (!keptSet.empty())
                otherSets.push_back(keptSet);
            keptSet = set;
            keptWeight = weight;
        } else {
            otherSets.push_back(set);
        }
    }
    for (auto& set : otherSets)
        for (cn_object* o : set)
            unready.append(o);
    cn_list kept;
    for (cn_object* o : keptSet)
        kept.append(o);
    // pickGuessObject takes the chosen object out of kept, so out receives only the rest of the
    // set. If none can be guessed, out receives the whole set and the result is null.
    cn_object* chosen = pickGuessObject(kept);
    out.moveAll(kept);
    return chosen;
}

// ---- ev_solver -------------------------------------------------------------------------------

ev_solver::ev_solver(cnContext* context, int n, int planType, const char* name)
    : ev_compos(context, 2 * n, name), planType_(planType)
{
}

ev_solver::~ev_solver() = default;

int ev_solver::evaluate()
{
    return evaluateInOrder(nullptr);
}

int ev_solver::evaluateSteps(const std::vector<int>& steps)
{
    return evaluateInOrder(&steps);
}

// Runs the steps until the first one fails. Nothing is assigned here, so after a failure the
// caller can still roll back the steps.
int ev_solver::evaluateInOrder(const std::vector<int>* steps)
{
    cnContext* context = getContext();
    // While step i of a full run is evaluated the cursor equals i, which is what computes relies
    // on to tell steps already run from the current one.
    setCursor(0);
    failedStep_ = -1;
    const int n = steps != nullptr ? int(steps->size()) : getCount();
    for (int k = 0; k < n; ++k) {
        const int i = steps != nullptr ? (*steps)[size_t(k)] : k;
        ev_base* step = stepAt(i);
        if (step == nullptr || !step->evaluate()) {
            // This is the index in the plan, not the position in the given list. A null step or an
            // index out of range counts as a failure just like a step that returns 0.
            failedStep_ = i;
            if (context != nullptr && context->DBG_P_EV_ERROR) {
                std::fprintf(stderr, "ERROR: constructor %d failed !!\n", i);
                if (step != nullptr)
                    step->printState(0);
            }
            // After a failure no step counts as computed, even those that succeeded before it.
            setCursor(0);
            return 0;
        }
        if (context != nullptr && context->DBG_P_EV_RESULT)
            step->printClient();
        // Set from the plan index, not from k: for the list {2, 5} the cursor is 3 after the first
        // step, so computes treats steps 0 to 2 as done.
        setCursor(i + 1);
    }
    return 1;
}

void ev_solver::assignSteps(const std::vector<int>& steps)
{
    if (getContext() != nullptr && getContext()->DBG_P_MOV_NUMVALS)
        std::fprintf(stderr, "ev_compos::assign()\n");
    for (int i : steps)
        if (ev_base* step = stepAt(i))
            step->assign();
    // As in assign of the whole plan, the values are handed over, so no step counts as computed
    // any more.
    setCursor(0);
}

void ev_solver::rollbackSteps(const std::vector<int>& steps)
{
    if (getContext() != nullptr && getContext()->DBG_P_MOV_NUMVALS)
        std::fprintf(stderr, "ev_compos::rollback()\n");
    for (int i : steps)
        if (ev_base* step = stepAt(i))
            step->rollback();
}

namespace {

// The iterative step of a plan type for the coupled objects; null for a type without one.
ev_compos* makeIterativeStep(cnContext* context, int planType, int count, int maxGuesses)
{
    switch (planType) {
    case 0:   // one guess at a time; nested hybrid steps take the further guesses
        // The step spends one guess itself and leaves the others to the steps nested in it: with 3
        // allowed it is made with 2.
        return new ev_hybr(context, count, maxGuesses - 1, "");
    case 1:   // all guesses at once: Broyden (1) or box bisection (2)
    case 2:
        return new ev_multi(context, count, planType, maxGuesses, "");
    case 3:   // one hybrid search per guess, nested like the guesses and their measurements
        return new ev_cuni(context, count, maxGuesses, "");
    default:
        // The caller must expect null; constructPlan treats it as a failed construction.
        return nullptr;
    }
}

}   // namespace

// Takes objects from nextReady before unready and postpones those without a step yet. When both
// queues are empty the postponed ones return, then a DOF redistribution is tried, and only then an
// iterative step, which may be followed by further ordinary steps.
bool ev_solver::constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                              cn_list& surplus)
{
    cnContext* context = getContext();
    // Constraints among objects that are ready from the start get their check first, before any
    // step computes something.
    if (ev_chk* check = makeCheckForObjects(ready, false))
        addStep(check);
    cn_list postponed;
    bool complete = false;
    for (;;) {
        cn_object* object = !nextReady.isEmpty() ? nextReady.popFront() : unready.popFront();
        // A null object alone does not end the phase, since a queue may hold a null entry; both
        // queues must be empty as well.
        if (object == nullptr && nextReady.isEmpty() && unready.isEmpty()) {
            // Postponed objects must be back in unready before the next tests: an empty unready
            // list is taken as proof that the plan is complete, and the redistribution works on
            // exactly these objects.
            requeuePostponed(postponed, unready);
            if (canRedistributeDOFsLoc(unready, nextReady))
                continue;
            if (unready.isEmpty()) {
                complete = true;
                break;
            }
            // The redistribution did not help, so the counters it may have shifted go back before
            // the iterative step is planned on them.
            afterStep();
            // A guess limit of 0 forbids iterative steps, so a plan that needs one fails here.
            if (getMaxGuesses() != 0 && planType_ >= 0 && planType_ <= 3) {
                ev_compos* iterative =
                    makeIterativeStep(context, planType_, unready.getCount(), getMaxGuesses());
                if (iterative != nullptr) {
                    iterative->setKeepsFreeInGuesses(keepsFreeInGuesses());
                    // Added before it is constructed, so that the plan owns the step and its
                    // destructor frees it even when the construction fails.
                    addStep(iterative);
                    if (iterative->constructPlan(unready, nextReady, ready, surplus)) {
                        // Gives the iterative step the chance to hand steps over to this plan; the
                        // version in ev_compos moves nothing.
                        iterative->drainToParent(this);
                        if (!surplus.isEmpty())
                            if (ev_chk* check = makeCheckForObject(nullptr, &surplus, false))
                                addStep(check);
                        // The iterative step may have solved only one coupled set. The objects
                        // that remain go through the ordinary loop again, with the newly known
                        // values.
                        if (!nextReady.isEmpty() || !unready.isEmpty())
                            continue;
                        complete = true;
                        break;
                    }
                }
                if (context != nullptr && context->DBG_P_BUILDPLAN)
                    std::fprintf(stderr, "ERROR: construction of iterat. plan failed !!\n");
            }
            // The steps built so far stay in the plan, and no rollback is made on this path.
            return false;
        }
        // A redistribution puts objects into nextReady while they are still in unready, so the
        // same object can turn up twice. Once it is no longer to be solved, the second occurrence
        // is dropped here.
        if (object == nullptr || !object->isSolve())
            continue;
        if (!placeObject(object, surplus, nextReady, ready, postponed))
            continue;
        if (ev_chk* check = makeCheckForObject(object, &surplus, false))
            addStep(check);
        // Counters shifted by a redistribution are needed only until an object could be placed
        // with them; now the remaining ones get their own back.
        afterStep();
    }
    if (complete) {
        if (context != nullptr && (context->DBG_P_BUILDPLAN_ACT || context->DBG_P_BUILDPLAN))
            print_id();
        rollback();
        if (context != nullptr && context->DBG_P_BUILDPLAN_IT) {
            // Starting both at -1 makes the plan itself level 0 and a composite directly inside it
            // level 1.
            int deepest = -1;
            countLevels(&deepest, -1);
            std::fprintf(stderr, "\n##########\niterat. LEVELs : %d\n##########\n\n", deepest);
            // Appended to a file in the working directory; if it cannot be opened, the line is
            // skipped and the plan remains valid.
            if (FILE* f = std::fopen("act.inf", "a+t")) {
                std::fprintf(f, "iterat. Levels : %d\n", deepest);
                std::fclose(f);
            }
        }
    }
    return complete;
}

// ---- redistribInfo ---------------------------------------------------------------------------

redistribInfo::redistribInfo(cn_list& unready, cnContext* context)
    : unready_(&unready), context_(context), graph_(0, 0), matching_(&graph_),
      unreadyCount_(unready.getCount())
{
    // The restore flag stays false for an empty list, so afterStep has nothing to put back.
    if (unready.isEmpty())
        return;
    restore_ = true;
    CNManager* manager = unready.first() != nullptr ? unready.first()->getManager() : nullptr;
    changeObject_ = manager != nullptr ? manager->getChangeObject() : nullptr;
    // Room for the groups up front (at most one per object, one per user and the change group):
    // grown one at a time, the graph would copy every group it holds at each growth.
    unsigned users = 1;
    unsigned objects = 0;
    cn_listCursor counter(unready);
    while (cn_object* object = counter.next()) {
        // An upper bound: a constraint shared by two objects is counted twice here but gets only
        // one group below. The count starts at 1 for the change group.
        users += unsigned(std::max(object->numUsers(), 0));
        ++objects;
    }
    graph_.reserveGroups(users, objects);
    // The group starts with a capacity of 0 and gets its real size further down, if the change
    // object is among the local ones.
    changeGroup_ = graph_.addSourceGroup(0);
    cn_listCursor cursor(unready);
    while (cn_object* object = cursor.next()) {
        // Recorded before the tests below, so that restore also covers objects that get no group
        // in the graph.
        records_.push_back(rdOrigDofInfo{object, object->evDofCount(), object->drDofCount()});
        int n = 0;
        int type = 0;
        if (!object->getDof(n, type) || n <= 0)
            continue;
        // Sink groups stand for objects, sized by their DOF, and source groups for constraints,
        // sized by their equations. A matching thus tells which object's DOF each equation uses
        // up.
        unsigned group = graph_.addSinkGroup(n);
        objectGroups_[object] = group;
        if (object == changeObject_)
            changeObjectGroup_ = int(group);
        if (manager != nullptr)
            graph_.setSinkType(group, manager->sinkTypeRank(object));
        for (int u = 0; u < object->numUsers(); ++u) {
            cn_constr* c = object->userAt(u);
            int equations = 0;
            if (c == nullptr || !c->getEquations(equations, type) || equations <= 0)
                continue;
            // A constraint is met once for each object it joins but must have a single source
            // group. One with 2 equations between two objects gives one group of size 2 with an
            // edge to each of them.
            auto found = constraintGroups_.find(c);
            unsigned source = 0;
            if (found == constraintGroups_.end()) {
                source = graph_.addSourceGroup(equations);
                constraintGroups_[c] = source;
            } else {
                source = found->second;
            }
            graph_.addEdge(source, group);
        }
    }
    if (changeObjectGroup_ >= 0 && manager != nullptr) {
        graph_.setSourceCardinality(changeGroup_, manager->changeDofCount());
        graph_.addEdge(changeGroup_, unsigned(changeObjectGroup_));
    }
    static const KVNArray<cn_object*> kEmpty;
    const KVNArray<cn_object*>& order = manager != nullptr ? manager->groupOrder() : kEmpty;
    if (order.count() == 0)
        std::printf("redistribInfo::redistribInfo 2: global order is empty\n");
    generateLev2(order);
}

void redistribInfo::generateLev2(const KVSArray<cn_object*>& order)
{
    if (order.count() == 0)
        std::printf("redistribInfo::generateLev2: no global snk found\n");
    // tryRedistribute passes this array itself, whose length equals the stored count, so the call
    // returns here and keeps the current matching.
    if (order.count() == localOrderCount_)
        return;
    // The list may be this array itself: read it before writing.
    std::vector<cn_object*> source;
    for (unsigned i = 0; i < order.count(); ++i)
        source.push_back(*order.at(i));
    clear();
    localSinkIds_.clear();
    for (cn_object* object : source) {
        // Objects without a local group are skipped in both arrays together, which keeps them
        // parallel: entry i of localSinkIds_ is the group of object i. tryRedistribute depends on
        // this.
        auto found = objectGroups_.find(object);
        if (found == objectGroups_.end())
            continue;
        append(object);
        localSinkIds_.append(found->second);
    }
    if (count() == 0)
        std::printf("redistribInfo::generateLev2: no local snk found (%d)\n", int(order.count()));
    localOrderCount_ = count();
    if (context_ != nullptr && context_->DBG_P_DA_GRP_ORDER)
        for (unsigned i = 0; i < count(); ++i) {
            cn_object* object = *at(i);
            const char* name = object != nullptr ? object->getName() : nullptr;
            std::printf("%s\n", name != nullptr ? name : "!!! NULL !!!");
        }
    graph_.generateLevel2(localSinkIds_);
    const int partial = context_ != nullptr ? context_->DBG_B_WEAK_DA : 0;
    if (graph_.findFirstMatching(matching_, partial))
        matching_.countUse(changeGroup_);
}

bool redistribInfo::tryRedistribute(cn_list& nextReady)
{
    generateLev2(*this);
    // redistributeByType changes the matching in place, so a copy is kept to work out the
    // differences.
    CNBiGrMtc old(matching_);
    const int partial = context_ != nullptr ? context_->DBG_B_WEAK_DA : 0;
    // On failure the method leaves before any object's counters have been touched.
    if (!graph_.redistributeByType(matching_, partial, 1) || !matching_.countUse(changeGroup_))
        return false;
    bool changed = false;
    for (unsigned i = 0; i < count(); ++i) {
        cn_object* object = *at(i);
        unsigned g = *localSinkIds_.at(i);
        int oldUsed = int(old.usedByOthers(g));
        int oldFree = old.freeDofFor(g);
        int newUsed = int(matching_.usedByOthers(g));
        int newFree = matching_.freeDofFor(g);
        std::printf("(%d %d -> %d; %d %d -> %d) %s ", object->evDofCount(), oldUsed, newUsed,
                    object->drDofCount(), oldFree, newFree, object->getName());
        // The old matching is compared with the object's counters for the trace only; a mismatch
        // is printed and does not stop the redistribution.
        if (oldUsed == object->evDofCount() && oldFree == object->drDofCount())
            std::printf("\n");
        else
            std::printf("Found difference between former BG & objs\n");
        if (oldUsed != newUsed || oldFree != newFree) {
            // The difference is added instead of the new value being set, so counters that deviate
            // from the local graph keep their offset. Going from 3 used and 0 free to 2 used and 1
            // free adds -1 and +1, and the object is queued as well.
            object->addDistCounters(newUsed - oldUsed, newFree - oldFree);
            changed = true;
            if (newFree > oldFree)
                nextReady.append(object);
        }
    }
    // True sends constructPlan back to its loop to try the objects again; false lets it go on to
    // the iterative step.
    return changed;
}

void redistribInfo::restore()
{
    restore_ = false;
    // Objects that have become free since the records were made keep the counters they have now.
    for (const rdOrigDofInfo& record : records_)
        if (record.object != nullptr && !record.object->isFree())
            record.object->setDistCounters(record.evDof, record.drDof);
}

// ---- recorded plans --------------------------------------------------------------------------

bool ev_compos::toExtPlanDef(extPlanDefHandler* handler, extPlanDef* plan)
{
    if (plan == nullptr)
        return true;
    // A null step also gets an entry, so the entries stay in the order and number of the steps.
    for (ev_base* step : steps_) {
        // A nested composite records its own steps in place, so the guess ... measurement
        // brackets of an iterative block appear in the recorded plan.
        if (step != nullptr && step->isSimpleStep() == 0)
            step->toExtPlanDef(handler, plan);
        else
            plan->append(new extPlanDefEntry(handler, step));
    }
    return true;
}

bool ev_compos::buildFromExtPlan(extPlanDef* plan, extPlanDefEntry*& cursor)
{
    if (plan == nullptr)
        return false;
    // The cursor is a reference shared with nested blocks, so progress made inside a block is seen
    // here.
    if (cursor == nullptr)
        cursor = plan->first();
    bool result = true;
    while (cursor != nullptr) {
        extPlanDefEntry* entry = cursor;
        // A measurement belongs inside the block its guess opened. Met here it makes the result
        // false, but the entry is still built and the walk goes on.
        if (entry->isMeasurement())
            result = false;
        if (entry->isGuess()) {
            // A guess opens an iterative block. The block consumes its entries through its
            // measurement and leaves the cursor on the entry after it, which is built next.
            auto* block = new ev_hybr(context_, plan->count(), getMaxGuesses() - 1, "");
            if (!block->buildFromExtPlan(plan, cursor))
                result = false;
            // The block is added even when it could not be rebuilt completely, so that the plan
            // owns it and the order of the steps is kept.
            addStep(block);
            // Skips the advance at the end of the loop, since the block has already moved the
            // cursor and a second step would lose an entry.
            continue;
        } else {
            ev_base* step = entry->build();
            if (step == nullptr) {
                addStep(new ev_nop());
                result = false;
            } else {
                addStep(step);
            }
        }
        cursor = entry->next();
    }
    if (context_ != nullptr && (context_->DBG_P_BUILDPLAN_ACT || context_->DBG_P_BUILDPLAN))
        print_id();
    return result;
}
