// network/CNManagerChange.cpp
//
// The change protocol of CNManager: a caller prepares a change of one object (or a list of
// objects) once; the manager finds a distribution of the DOF by matching, sets every object's
// evaluation direction from it and builds a plan. Each change value then feeds the changed
// object's step, evaluates the plan and assigns it, or rolls it back and, when allowed, searches
// further distributions; these vary only the part of the network that the failing step depends
// on, as no other change can mend it. stopChange ends the change.
#include "network/matching/CNBiGrMtc.h"
#include "network/matching/CNBipartiteGraph.h"
#include "network/CNManager.h"
#include "network/graph/cn_arg.h"
#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"
#include "network/plans/ev_compos.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Process-wide, like the context's counters: the statistics line sums over all networks.
long g_numDistributions = 0;
long g_numPlans = 0;

const char* const kNoDistribution = "Valid distribution of DOFs was not found!";
const char* const kNoNextDistribution = "Next valid distribution of DOFs was not found!";
const char* const kNoFurtherPlans = "No further plans can be constructed";
const char* const kNoPlanEvaluated = "No evaluation plan could be evaluated";
const char* const kConstraintBroken = "The result would break a constraint";

bool validPlanType(int type) { return type >= 0 && type <= 3; }

// Every scalar argument of the network, the accumulated angles among them.
template <class Visit>
void visitArgs(const ElementTable& objects, Visit visit)
{
    for (int i = 0; i < objects.count(); ++i)
        if (cn_object* object = objects.at(i).element->asObject())
            if (object->getKind() == cnKindArg)
                visit(static_cast<cn_arg*>(object));
}

cn_object* changeTarget(cn_object* object)
{
    return object != nullptr && object->isObject() ? object->masterOrSelf() : object;
}

// Evaluates the plan for the change value. When that fails and searchFurther answers yes, the
// pinned distribution is tried (pinned), then the plans of further distributions are evaluated
// until one passes (nextPlan false: none is left).
// Null on a pass, else the message for the user: kNoPlanEvaluated when nothing further was tried,
// kNoFurtherPlans when the search ran out (the preparation then needs restoring).
template <class Evaluate, class NextPlan, class SearchFurther, class Pinned>
const char* evaluateSearching(Evaluate evaluate, NextPlan nextPlan, SearchFurther searchFurther,
                              Pinned pinned, bool trace)
{
    // A value's plan nearly always holds; the search below is laid out away from the step.
    if (__builtin_expect(evaluate(), true))
        return nullptr;
    if (!searchFurther())
        return kNoPlanEvaluated;
    if (trace)
        std::fprintf(stderr, ">>> calc. failed, try other plans <<<\n");
    if (pinned(evaluate))
        return nullptr;
    while (nextPlan())
        if (evaluate())
            return nullptr;
    return kNoFurtherPlans;
}

// visit(step) for the step and, through composites, every step inside it, in plan order.
// Composites are told by isSimpleStep, which only they answer with 0: a dynamic_cast on every
// step of a large plan costs more than the rest of the walk.
template <class Visit>
void forEachStep(ev_base* top, Visit visit)
{
    if (top == nullptr)
        return;
    if (top->isSimpleStep() != 0) {   // most steps: no list to walk
        visit(top);
        return;
    }
    std::vector<ev_base*> pending{top};
    while (!pending.empty()) {
        ev_base* step = pending.back();
        pending.pop_back();
        if (step == nullptr)
            continue;
        if (step->isSimpleStep() == 0) {
            auto* composite = static_cast<ev_compos*>(step);
            for (int i = composite->getCount() - 1; i >= 0; --i)
                pending.push_back(composite->stepAt(i));
        }
        visit(step);
    }
}

const cn_constr* tableConstraint(const ElementTable& table, int index)
{
    const cn_element* element = table.at(index).element;
    return element != nullptr ? element->asConstraint() : nullptr;
}

// visit(constraint) for each constraint among the object's users and check users.
template <class Visit>
void forEachUser(cn_object* object, Visit visit)
{
    for (cn_arr* users : {&object->getUsers(), &object->getCheckUsers()})
        for (unsigned u = 0; u < users->count(); ++u)
            if (cn_element* element = users->at(u))
                if (cn_constr* constraint = element->asConstraint())
                    visit(constraint);
}

// Marks kept in the elements' scratch index, each marked element remembered, so that all are
// cleared at the end: outside the manager's algorithms the index is 0. Flat, unlike a hash set.
class ScratchMarks {
public:
    ScratchMarks() = default;
    ScratchMarks(const ScratchMarks&) = delete;
    ScratchMarks& operator=(const ScratchMarks&) = delete;
    ~ScratchMarks()
    {
        for (cn_element* element : marked_)
            element->setWorkIndex(0);
    }

    static bool has(const cn_element* element, int bit) { return (element->getWorkIndex() & bit) != 0; }
    // Sets the bit; false when it was set already.
    bool mark(cn_element* element, int bit)
    {
        const int old = element->getWorkIndex();
        if ((old & bit) != 0)
            return false;
        if (old == 0)
            marked_.push_back(element);
        element->setWorkIndex(old | bit);
        return true;
    }
    // Marks the element, its parts and its wholes (all levels); found(e) for each one newly marked.
    template <class Found>
    void markLinked(cn_element* element, int bit, Found found)
    {
        pending_.assign(1, element);
        while (!pending_.empty()) {
            cn_element* e = pending_.back();
            pending_.pop_back();
            if (e == nullptr || !mark(e, bit))
                continue;
            found(e);
            for (int i = 0; i < e->numParts(); ++i)
                pending_.push_back(e->partAt(i));
            const cn_arr& wholes = e->getWholes();
            for (unsigned w = 0; w < wholes.count(); ++w)
                pending_.push_back(wholes.at(w));
        }
    }

private:
    std::vector<cn_element*> marked_;
    std::vector<cn_element*> pending_;
};

constexpr int kObjectMark = 1;   // computed or reached, with parts and wholes
constexpr int kUserMark = 2;     // a constraint already listed

// The objects the step reads or computes (its target, its arguments, the objects of the
// constraints it checks; every step of a composite), and the same for each step that computes
// one of them or a part of the target, back through the plan.
void collectFeeding(ev_base* failed, std::set<cn_object*>& objects)
{
    std::set<const ev_base*> seen;
    std::vector<ev_base*> pending{failed};
    while (!pending.empty()) {
        ev_base* step = pending.back();
        pending.pop_back();
        if (step == nullptr || !seen.insert(step).second)
            continue;
        if (auto* composite = dynamic_cast<ev_compos*>(step))
            for (int i = 0; i < composite->getCount(); ++i)
                pending.push_back(composite->stepAt(i));
        std::vector<cn_object*> read;
        for (int i = 0; i < step->getNumArgs(); ++i)
            read.push_back(step->getArgAt(i));
        for (int i = 0; i < step->getNumCnss(); ++i)
            if (cn_constr* constraint = step->getCns(i))
                for (int m = 0; m < constraint->numObjects(); ++m)
                    read.push_back(constraint->objectAt(m));
        for (cn_object* object : read)
            if (object != nullptr && objects.insert(object).second)
                pending.push_back(object->findConstructor(true));
        if (cn_object* target = step->getTarget()) {
            objects.insert(target);
            for (int i = 0; i < target->numParts(); ++i)
                if (cn_element* partElement = target->partAt(i))
                    if (cn_object* part = partElement->asObject()) {
                        objects.insert(part);
                        pending.push_back(part->findConstructor(false));
                    }
        }
    }
}

}   // namespace

CNManager::ChangeValueScope::ChangeValueScope(CNManager& manager) : manager_(manager)
{
    manager_.searchClock_.start();
    manager_.refusedBy_.clear();
    manager_.stoppedAtTimeLimit_ = false;
    if (manager_.beforeChange_ != nullptr)
        manager_.beforeChange_();
}

CNManager::ChangeValueScope::~ChangeValueScope()
{
    if (manager_.afterChange_ != nullptr)
        manager_.afterChange_();
}

long CNManager::numDistributions() { return g_numDistributions; }
long CNManager::numPlans() { return g_numPlans; }

void CNManager::message(const char* text) const
{
    if (messageCallback_ != nullptr)
        messageCallback_(text);
}

void CNManager::printStatistics() const
{
    const cnStatCounters& c = context_.statCounters;
    std::fprintf(stderr,
                 "Number of distr / plans: %ld / %ld (head %ld, dr %ld, OvI %ld, OvO %ld, Dep %ld, "
                 "NMe %ld)\n",
                 g_numDistributions, g_numPlans, c.head, c.dr, c.OvI, c.OvO, c.Dep, c.NMe);
}

void CNManager::printTimes() const
{
    std::fprintf(stderr, "Times DgAnaly/BldPlan/EvlPlan: %lf / %lf /%lf\n", analysisTime_,
                 buildTime_, evaluationTime_);
}

// ---- needs-prepare tests and reset ------------------------------------------------------------

int CNManager::needsPrepare(cn_object* object, unsigned selector)
{
    object = changeTarget(object);
    if (object != changeObject_ || (selector != changeSelector_ && !maxDofMode_))
        return 1;
    if (validPlanType(planType_))
        return plan_ == nullptr ? 1 : 0;
    std::fprintf(stderr, "ERROR: invalid plan type !!\n");
    return 0;
}

int CNManager::needsPrepareList(const std::vector<cn_object*>& objects,
                                const std::vector<unsigned>& selectors)
{
    if (objects.size() != changeObjects_.size() || selectors.size() != changeSelectors_.size())
        return 1;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (changeTarget(objects[i]) != changeTarget(changeObjects_[i]))
            return 1;
        if (!maxDofMode_ && selectors[i] != changeSelectors_[i])
            return 1;
    }
    return plan_ == nullptr ? 1 : 0;
}

void CNManager::resetChange()
{
    graph_->setSourceCardinality(changeGroup_, 0);
    graph_->clearSourceEdges(changeGroup_);
    resetChangeState();
    searchPart_ = false;
    keptFeedFailure_ = false;
    pinned_ = nullptr;
    std::vector<cn_object*>().swap(changeObjects_);
    std::vector<unsigned>().swap(changeSelectors_);
}

// ---- preparation ------------------------------------------------------------------------------

void CNManager::startFullChange()
{
    if (beforeChange_ != nullptr)
        beforeChange_();
    searchClock_.start();
    refusedBy_.clear();
    stoppedAtTimeLimit_ = false;
    analysisTime_ = buildTime_ = evaluationTime_ = 0.0;
    visitArgs(*objects_, [](cn_arg* arg) { arg->countTurnsFromValue(); });
}

void CNManager::linkSubnets()
{
    const int n = objects_->count();
    std::set<const cn_element*> visited;
    std::vector<cn_object*> unlinked;
    for (int i = 0; i < n; ++i) {
        cn_element* start = objects_->at(i).element;
        if (start == nullptr || visited.count(start) != 0)
            continue;
        // One connected component: wholes, parts and the objects related by constraints.
        bool metRoot = false;
        std::deque<cn_element*> queue{start};
        visited.insert(start);
        while (!queue.empty()) {
            cn_element* e = queue.front();
            queue.pop_front();
            if (e == root_)
                metRoot = true;
            std::vector<cn_element*> next;
            const cn_arr& wholes = e->getWholes();
            for (unsigned k = 0; k < wholes.count(); ++k)
                next.push_back(wholes.at(k));
            for (int k = 0; k < e->numParts(); ++k)
                next.push_back(e->partAt(k));
            if (cn_object* o = e->asObject())
                for (int u = 0; u < o->numUsers(); ++u)
                    if (cn_constr* c = o->userAt(u))
                        for (int m = 0; m < c->numObjects(); ++m)
                            next.push_back(c->objectAt(m));
            for (cn_element* x : next)
                if (x != nullptr && visited.insert(x).second)
                    queue.push_back(x);
        }
        if (!metRoot && start->asObject() != nullptr)
            unlinked.push_back(start->asObject());
    }
    for (cn_object* object : unlinked)
        new cn_netLink(root_, object, this, "aNetLink");
}

void CNManager::relinkSubnets()
{
    if (!getContext()->DBG_B_LNK_SUBNETS || root_ == nullptr)
        return;
    // Copied first: each notification takes the constraint out of the root's users.
    std::vector<cn_constr*> users;
    for (int u = 0; u < root_->numUsers(); ++u)
        users.push_back(root_->userAt(u));
    for (cn_constr* c : users)
        if (c != nullptr)
            c->notifyDel(root_);
    linkSubnets();
}

int CNManager::endPreparation(int ok, int full)
{
    if (full && afterChange_ != nullptr)
        afterChange_();
    if (!ok) {
        // Never keep a failed or half-built plan: a later value must not run it.
        resetChange();
        if (getContext()->DBG_P_NUM_DISTR_PLANS)
            printStatistics();
    }
    return ok;
}

int CNManager::prepareForChange(cn_object* object, unsigned& selector, int maximal, int full)
{
    cnContext* context = getContext();
    if (full) {
        startFullChange();
        if (context->DBG_P_FUNC_CNMNG_DRAG) {
            if (maximal)
                std::fprintf(stderr, "CNManager::prepareForChange(%p, max)\n", (void*)object);
            else
                std::fprintf(stderr, "CNManager::prepareForChange(%p, %u)\n", (void*)object,
                             selector);
        }
        message("");
        relinkSubnets();
    }
    object = changeTarget(object);
    int ok = initDistribution(object, selector, maximal) && findPlan() ? 1 : 0;
    if (ok && maximal && changeObject_ != nullptr) {
        // The first distribution computes the changed argument instead of driving by it.
        if (changeSelector_ == 0 && selector != 0)
            ok = prepareDriving();
        if (changeSelector_ != 0)
            selector = changeSelector_;
        else if (selector != 0)
            ok = 0;
    }
    return endPreparation(ok, full);
}

int CNManager::changeList(std::vector<cn_object*>& objects, std::vector<unsigned>& selectors, int full)
{
    // Copies: the caller may hand in the change vectors themselves, which the reset empties.
    const std::vector<cn_object*> objectsCopy = objects;
    const std::vector<unsigned> selectorsCopy = selectors;
    maxDofMode_ = 1;
    if (full) {
        startFullChange();
        message("");
        relinkSubnets();
    }
    // A debug file in the user's working directory: only with the graph dump before the matching.
    if (getContext()->DBG_P_BG_DUMP_BEF)
        writeGraphFile("net_isom.txt");
    int ok = initDistributionList(objectsCopy, selectorsCopy) && findPlan() ? 1 : 0;
    return endPreparation(ok, full);
}

int CNManager::initDistribution(cn_object* object, unsigned selector, int maximal)
{
    resetChange();
    changeObject_ = object;
    changeSelector_ = selector;
    maxDofMode_ = maximal;
    g_numDistributions = 0;
    g_numPlans = 0;
    getContext()->statCounters = cnStatCounters();
    phaseClock_.start();
    if (object != nullptr && !maximal && object->isObject()) {
        graph_->setSourceCardinality(changeGroup_, int(selector));
        int index = objects_->findElement(object->masterOrSelf());
        if (index >= 0)
            graph_->addEdge(changeGroup_, unsigned(objects_->groupAt(index)));
    }
    return finishDistribution();
}

int CNManager::initDistributionList(const std::vector<cn_object*>& objects,
                                    const std::vector<unsigned>& selectors)
{
    resetChange();
    changeObjects_ = objects;
    changeSelectors_ = selectors;
    maxDofMode_ = 1;
    g_numDistributions = 0;
    g_numPlans = 0;
    getContext()->statCounters = cnStatCounters();
    phaseClock_.start();
    return finishDistribution();
}

int CNManager::finishDistribution()
{
    cnContext* context = getContext();
    bool ok = computeGroupOrder();
    analysisTime_ += phaseClock_.elapsed();
    if (ok) {
        if (context->DBG_P_BG_DUMP_BEF) {
            graph_->printLevel1();
            graph_->printLevel2();
        }
        phaseClock_.start();
        ok = graph_->findFirstMatching(*matching_, context->DBG_B_WEAK_DA) &&
             matching_->countUse(changeGroup_);
        analysisTime_ += phaseClock_.elapsed();
    }
    return acceptDistribution(ok, kNoDistribution);
}

int CNManager::nextDistribution()
{
    cnContext* context = getContext();
    phaseClock_.start();
    bool ok = graph_->findNextMatching(*matching_, context->DBG_B_WEAK_DA,
                                       searchPart_ ? &variedSinks_ : nullptr) &&
              matching_->countUse(changeGroup_);
    analysisTime_ += phaseClock_.elapsed();
    return acceptDistribution(ok, kNoNextDistribution);
}

// One end for both searches: a found distribution is counted (and dumped on request); none
// ends the change, so no plan of a stale distribution survives.
int CNManager::acceptDistribution(bool found, const char* failure)
{
    if (!found) {
        message(failure);
        resetChange();
        return 0;
    }
    ++g_numDistributions;
    if (getContext()->DBG_P_BG_DUMP_AFT)
        matching_->printResults();
    return 1;
}

void CNManager::reportUnplaced() const
{
    // Placed objects have their counters cleared, so the objects still to be solved are the
    // ones no step reached; a whole is named once, without its parts.
    std::set<const cn_element*> left;
    const int n = objects_->count();
    for (int i = 0; i < n; ++i)
        if (const cn_object* object = objects_->at(i).element->asObject())
            if (object->isSolve())
                left.insert(object);
    std::string names;
    for (int i = 0; i < n; ++i) {
        const cn_element* element = objects_->at(i).element;
        if (left.count(element) == 0)
            continue;
        bool partOfLeft = false;
        for (unsigned w = 0; w < element->getWholes().count(); ++w)
            partOfLeft = partOfLeft || left.count(element->getWholes().at(w)) != 0;
        if (!partOfLeft && element->getName() != nullptr)
            names += std::string(" ") + element->getName();
    }
    if (!names.empty())
        std::fprintf(stderr, "ERROR: cannot place%s\n", names.c_str());
}

int CNManager::findPlan(bool anyDistribution)
{
    if (watchdog() || !dgToCn())
        return 0;
    const bool firstOnly = getContext()->DBG_B_FST_DSTR_ONLY && !anyDistribution;
    while (!buildPlan()) {
        if (firstOnly) {
            const CNBiGrMtc first = *matching_;
            if (!holdsFixedPlace() && preparePinned())
                return 1;
            // The objects the first distribution could not place are the ones to name.
            *matching_ = first;
            if (dgToCn() && !buildPlan())
                reportUnplaced();
            return 0;
        }
        if (!nextDistribution() || !dgToCn() || watchdog())
            return 0;
    }
    noteChangeSelector();
    return 1;
}

int CNManager::dgToCn()
{
    cnContext* context = getContext();
    phaseClock_.start();
    unready_.clear();
    nextReady_.clear();
    ready_.clear();
    const int n = objects_->count();
    for (int i = 0; i < n; ++i)
        if (cn_object* object = objects_->at(i).element->asObject()) {
            object->setDistCounters(0, 0);
            object->setDriveDof(0);
            object->setDriveMark(0);
            object->clearConstructor();
        }
    for (int i = 0; i < n; ++i) {
        cn_object* object = objects_->at(i).element->asObject();
        if (object == nullptr)
            continue;
        const unsigned g = unsigned(objects_->at(i).group);
        bool changed = false;
        if (!changeObjects_.empty()) {
            for (cn_object* c : changeObjects_)
                if (c == object)
                    changed = true;
        } else {
            changed = object == changeObject_;
        }
        const int d = int(matching_->usedByOthers(g));
        const int e = matching_->freeDofFor(g);
        const int f = maxDofMode_ && changed ? matching_->freeDofFor(g)
                                             : int(matching_->usedByGroup(g));
        if (f != 0) {
            object->setDriveDof(f);
            object->setDriveMark(1);
        } else if (object->hasSlaves()) {
            object->setDriveMark(2);
        }
        if (context->DBG_P_DROBJ && e != 0)
            std::printf("  %s(%d)  ", object->getName(), e);
        object->addDistCounters(d, e);
    }
    if (context->DBG_P_DROBJ)
        std::printf("\n");
    for (int i = 0; i < n; ++i) {
        cn_object* object = objects_->at(i).element->asObject();
        if (object == nullptr)
            continue;
        if (object->isSolve()) {
            unready_.append(object);
        } else {
            ready_.append(object);
            object->clearCountersDeep();
        }
        if (object != root_)
            object->ev_init();
        if (context->DBG_P_MOV_DG2CN)
            std::fprintf(stderr, "%s.setEvDr(%u, %u)\n", object->getName(),
                         unsigned(object->evDofCount()), unsigned(object->drDofCount()));
    }
    for (int i = 0; i < constraints_->count(); ++i)
        if (cn_constr* c = constraints_->at(i).element->asConstraint())
            c->buildDirection(false);
    analysisTime_ += phaseClock_.elapsed();
    return 1;
}

int CNManager::buildPlan()
{
    cnContext* context = getContext();
    if (context->DBG_P_BUILDPLAN)
        dumpElements();
    phaseClock_.start();
    int ok = 0;
    if (validPlanType(planType_)) {
        delete plan_;
        plan_ = nullptr;
        settled_ = false;
        reach_.known = false;
        auto* plan = new ev_solver(context, objects_->count(), planType_, "");
        plan_ = plan;
        plan->setMaxGuesses(maxGuesses_);
        // The first distribution leaves free the DOF that the group order puts last, so those
        // objects keep their places: only its plan may keep free values inside guesses. In a
        // distribution searched after a failure, such an object would sit under nested guesses,
        // each sampling its whole range for every sample of the one around it, so a plan that
        // cannot close costs the sample budget to the power of its depth (a minute at four);
        // without them it is not built, and the search moves on at once.
        plan->setKeepsFreeInGuesses(g_numDistributions <= 1);
        cn_list surplus;
        ok = plan->constructPlan(unready_, nextReady_, ready_, surplus) ? 1 : 0;
        if (ok) {
            plan->setEpsZeroY(planTolerance_);
            ++planNumber_;
        } else if (context->DBG_P_BP_ERR_STATE || context->DBG_P_BUILDPLAN) {
            std::printf("\nERROR: Can't build plan!\n");
            std::printf("\tBegin of unsuccessful build is:\n");
            std::fflush(stdout);
            plan->print_id();
            std::printf("\n\tUnready Objects:  ");
            unready_.print();
            std::printf("\n\tNext Ready Objects:  ");
            nextReady_.print();
            std::printf("\n\tReady Objects:  ");
            ready_.print();
            std::printf("\n");
        }
    } else {
        std::fprintf(stderr, "ERROR: invalid plan type !!\n");
    }
    buildTime_ += phaseClock_.elapsed();
    if (ok)
        ++g_numPlans;
    return ok;
}

// ---- evaluation -------------------------------------------------------------------------------

int CNManager::runPlan()
{
    lastRunSettled_ = false;
    if (plan_ == nullptr)
        return 0;
    auto* solver = dynamic_cast<ev_solver*>(plan_);
    if (settled_ && solver != nullptr && !reach_.known)
        notePlanReach();
    // Settled with every step reached: the whole plan, without the list of steps.
    const bool settled = settled_ && solver != nullptr && int(reach_.steps.size()) < solver->getCount();
    const bool evaluated =
        (settled ? solver->evaluateSteps(reach_.steps) : plan_->evaluate()) != 0;
    const cn_constr* broken = evaluated ? brokenByEvaluation(settled) : nullptr;
    if (evaluated && broken == nullptr) {
        if (settled)
            solver->assignSteps(reach_.steps);
        else
            plan_->assign();
        lastRunSettled_ = settled;
        settled_ = solver != nullptr;
        return 1;
    }
    // A result that breaks a constraint (a slope met the wrong way round, say) is refused like
    // a failed evaluation: the drawing stays where it was. No failing step tells which part to
    // vary, so a search after it varies all.
    if (evaluated) {
        message(kConstraintBroken);
        searchPart_ = false;
        keptFeedFailure_ = false;
        pinned_ = nullptr;
        if (refusedBy_.empty() && broken != nullptr && broken->getName() != nullptr)
            refusedBy_ = broken->getName();
    } else {
        noteRefusal();
        noteFailingPart();
    }
    visitArgs(*objects_, [](cn_arg* arg) { arg->keepTriedTurn(); });
    if (settled)
        solver->rollbackSteps(reach_.steps);
    else
        plan_->rollback();
    return 0;
}

void CNManager::noteRefusal()
{
    auto* plan = dynamic_cast<ev_solver*>(plan_);
    ev_base* failed = plan != nullptr ? plan->stepAt(plan->failedStep()) : nullptr;
    if (!refusedBy_.empty() || failed == nullptr)
        return;
    // An iterative step fails as a whole: the constraints of all its steps refused together.
    std::set<const cn_constr*> seen;
    forEachStep(failed, [&](ev_base* step) {
        for (int i = 0; i < step->getNumCnss(); ++i) {
            const cn_constr* constraint = step->getCns(i);
            if (constraint != nullptr && constraint->getName() != nullptr &&
                seen.insert(constraint).second)
                refusedBy_ += std::string(refusedBy_.empty() ? "" : ", ") + constraint->getName();
        }
    });
    if (refusedBy_.empty() && failed->getTarget() != nullptr && failed->getTarget()->getName())
        refusedBy_ = failed->getTarget()->getName();
}

const cn_constr* CNManager::brokenByEvaluation(bool settled)
{
    if (!settled) {
        // The whole table, as a first value checks it; only a broken constraint asks whether it
        // uses what the plan computes (one that does not holds as it did before the value).
        for (int i = 0; i < constraints_->count(); ++i) {
            const cn_constr* constraint = tableConstraint(*constraints_, i);
            if (constraint != nullptr && !constraint->holds(0))
                return brokenUserOfComputed(i);
        }
        return nullptr;
    }
    // A constraint none of whose objects a reached step computed holds as it did before. The
    // reached ones are checked in any order; a broken one is named as the table would name it.
    const cn_constr* broken = nullptr;
    int brokenIndex = 0;
    for (const auto& [index, constraint] : reach_.reachedConstraints)
        if ((broken == nullptr || index < brokenIndex) && !constraint->holds(0)) {
            broken = constraint;
            brokenIndex = index;
        }
    return broken;
}

const cn_constr* CNManager::brokenUserOfComputed(int first)
{
    auto* solver = dynamic_cast<ev_solver*>(plan_);
    if (solver == nullptr)
        return nullptr;
    ScratchMarks marks;
    std::vector<cn_object*> computed;
    for (int i = 0; i < solver->getCount(); ++i)
        forEachStep(solver->stepAt(i), [&](ev_base* step) {
            marks.markLinked(step->getTarget(), kObjectMark, [&](cn_element* e) {
                if (cn_object* object = e->asObject())
                    computed.push_back(object);
            });
        });
    for (cn_object* object : computed)
        forEachUser(object, [&](cn_constr* constraint) { marks.mark(constraint, kUserMark); });
    for (int i = first; i < constraints_->count(); ++i)
        if (const cn_constr* constraint = tableConstraint(*constraints_, i))
            if (marks.has(constraint, kUserMark) && !constraint->holds(0))
                return constraint;
    return nullptr;
}

void CNManager::notePlanReach()
{
    reach_.known = true;
    reach_.steps.clear();
    reach_.reachedConstraints.clear();
    reach_.reachedTargets.clear();
    auto* solver = dynamic_cast<ev_solver*>(plan_);
    if (solver == nullptr)
        return;
    ScratchMarks marks;
    auto reach = [&](cn_element* element) {
        marks.markLinked(element, kObjectMark, [this](cn_element* e) {
            if (cn_object* object = e->asObject())
                reach_.reachedTargets.push_back(object);
        });
    };
    for (cn_object* object : changeObjects_)
        if (object != nullptr)
            reach(object->masterOrSelf());
    if (changeObject_ != nullptr)
        reach(changeObject_->masterOrSelf());
    // A step is reached when it reads (arguments, objects of its constraints) or computes, in
    // itself or a step of its composite, what the change or an earlier reached step changed.
    auto marked = [&](cn_element* e) { return e != nullptr && marks.has(e, kObjectMark); };
    auto reads = [&](const ev_base* step) {
        for (int a = 0, args = step->getNumArgs(); a < args; ++a)
            if (marked(step->getArgAt(a)))
                return true;
        for (int c = 0, count = step->getNumCnss(); c < count; ++c)
            if (const cn_constr* constraint = step->getCns(c))
                for (int m = 0, objects = constraint->numObjects(); m < objects; ++m)
                    if (marked(constraint->objectAt(m)))
                        return true;
        return false;
    };
    std::vector<cn_element*> targets;
    for (int i = 0, count = solver->getCount(); i < count; ++i) {
        ev_base* top = solver->stepAt(i);
        if (top == nullptr)
            continue;
        // Most steps are simple ones: their target first, with no list of a composite's targets.
        if (top->isSimpleStep() != 0) {
            cn_object* target = top->getTarget();
            if (!marked(target) && !reads(top))
                continue;
            reach(target);
            reach_.steps.push_back(i);
            continue;
        }
        bool reached = false;
        targets.clear();
        forEachStep(top, [&](ev_base* step) {
            targets.push_back(step->getTarget());
            reached = reached || reads(step);
        });
        for (int t = 0; !reached && t < int(targets.size()); ++t)
            reached = marked(targets[size_t(t)]);
        if (!reached)
            continue;
        for (cn_element* target : targets)
            reach(target);
        reach_.steps.push_back(i);
    }
    for (cn_object* object : reach_.reachedTargets)
        forEachUser(object, [&](cn_constr* constraint) {
            if (!marks.mark(constraint, kUserMark))
                return;
            const int index = constraints_->findElement(constraint);
            if (index >= 0)
                reach_.reachedConstraints.emplace_back(index, constraint);
        });
}

bool CNManager::searchesFurther() const
{
    return tryOtherDistributions_ != 0 || keptFeedFailure_;
}

bool CNManager::beginSearch()
{
    if (!searchesFurther())
        return false;
    noteConfigs();
    return true;
}

void CNManager::noteConfigs()
{
    notedConfigs_.clear();
    auto* solver = dynamic_cast<ev_solver*>(plan_);
    for (int i = 0, count = solver != nullptr ? solver->getCount() : 0; i < count; ++i)
        forEachStep(solver->stepAt(i), [this](ev_base* step) {
            if (step->isSimpleStep() != 0 && step->getNumConfigs() > 1 && step->getTarget() != nullptr)
                notedConfigs_.push_back(
                    {step->getTarget(), step->getKindId(), {step->getCns(0), step->getCns(1)}, step->getConfig()});
        });
}

void CNManager::takeNotedConfigs()
{
    auto* solver = dynamic_cast<ev_solver*>(plan_);
    for (int i = 0, count = solver != nullptr && !notedConfigs_.empty() ? solver->getCount() : 0; i < count; ++i)
        forEachStep(solver->stepAt(i), [this](ev_base* step) {
            if (step->isSimpleStep() == 0 || step->getNumConfigs() < 2 || step->isConfigFixed() != 0)
                return;
            for (const NotedConfig& noted : notedConfigs_)
                if (noted.target == step->getTarget() && noted.kind == step->getKindId() &&
                    noted.constraints[0] == step->getCns(0) && noted.constraints[1] == step->getCns(1)) {
                    step->setConfig(noted.config);
                    return;
                }
        });
    notedConfigs_.clear();
}

bool CNManager::matchPinned()
{
    // The places in the order they are kept: the pinned joint, then as drawn.
    std::vector<unsigned> placeGroups;
    std::unordered_map<unsigned, unsigned> placeOf;   // group -> index in placeGroups
    auto addPlace = [&](int index) {
        const unsigned group = unsigned(objects_->groupAt(index));
        if (placeOf.emplace(group, unsigned(placeGroups.size())).second)
            placeGroups.push_back(group);
    };
    const int pinnedIndex = pinned_ != nullptr ? objects_->findElement(pinned_) : -1;
    if (pinnedIndex >= 0)
        addPlace(pinnedIndex);
    for (int i = 0; i < objects_->count(); ++i)
        if (const cn_object* object = objects_->at(i).element->asObject())
            if (holdsPlace(object))
                addPlace(i);
    const int changed = maxDofMode_ && changeObject_ != nullptr ? objects_->findElement(changeObject_)
                                                                : -1;
    const unsigned changedGroup =
        changed >= 0 ? unsigned(objects_->groupAt(changed)) : CNBiGrGrp::kNone;
    std::vector<unsigned> others;
    std::vector<std::vector<unsigned>> placeSinks(placeGroups.size());
    for (unsigned k = 0, sinks = graph_->sinkVertexCount(); k < sinks; ++k) {
        const unsigned group = graph_->sinkGroupOfVertex(k);
        const auto found = placeOf.find(group);
        if (found != placeOf.end())
            placeSinks[found->second].push_back(k);
        else if (group != changedGroup)
            others.push_back(k);
    }
    // Lines and arguments are matched first, then the places from the last to the first, so
    // what they leave free falls on the first DOF by DOF.
    std::vector<unsigned> order = others;
    for (std::size_t p = placeGroups.size(); p-- > 0;)
        order.insert(order.end(), placeSinks[p].begin(), placeSinks[p].end());
    const unsigned matched = graph_->findMatchingInOrder(*matching_, order);
    if ((matched < graph_->sourceVertexCount() && !getContext()->DBG_B_WEAK_DA) ||
        !matching_->countUse(changeGroup_))
        return false;
    ++g_numDistributions;
    if (getContext()->DBG_P_BG_DUMP_AFT)
        matching_->printResults();
    return true;
}

bool CNManager::holdsFixedPlace() const
{
    // A fixed joint holds its fixed DOF in its coordinates, the parts of its object.
    auto fixedDof = [](const cn_object* object) {
        int fixed = object->fixedDofCount();
        for (unsigned p = 0; p < object->getParts().count(); ++p)
            if (const cn_element* part = object->getParts().at(p))
                fixed += part->fixedDofCount();
        return fixed;
    };
    for (int i = 0; i < objects_->count(); ++i)
        if (const cn_object* object = objects_->at(i).element->asObject())
            if (holdsPlace(object) && fixedDof(object) > 0)
                return true;
    return false;
}

bool CNManager::evaluatePinned(const std::function<bool()>& evaluate)
{
    if (plan_ == nullptr)
        return false;
    if (holdsFixedPlace())
        return false;
    const CNBiGrMtc saved = *matching_;
    const std::vector<bool> savedVaried = variedSinks_;
    const bool savedPart = searchPart_;
    const bool savedKept = keptFeedFailure_;
    cn_object* const savedPinned = pinned_;
    if (matchPinned() && dgToCn() && buildPlan() && evaluate())
        return true;
    *matching_ = saved;
    variedSinks_ = savedVaried;
    searchPart_ = savedPart;
    keptFeedFailure_ = savedKept;
    pinned_ = savedPinned;
    return false;
}

int CNManager::prepareDriving()
{
    if (structuralProbe_ || changeObject_->getKind() != cnKindArg)
        return 0;
    const int changed = objects_->findElement(changeObject_);
    if (changed < 0)
        return 0;
    const unsigned changedGroup = unsigned(objects_->groupAt(changed));
    std::vector<bool> keptFree(graph_->sinkVertexCount(), false);
    for (unsigned k = 0; k < keptFree.size(); ++k)
        keptFree[k] = graph_->sinkGroupOfVertex(k) == changedGroup;
    if (!graph_->findFirstMatching(*matching_, getContext()->DBG_B_WEAK_DA, &keptFree) ||
        !matching_->countUse(changeGroup_) || !dgToCn() || !buildPlan())
        return 0;
    ++g_numDistributions;
    if (getContext()->DBG_P_BG_DUMP_AFT)
        matching_->printResults();
    noteChangeSelector();
    return 1;
}

void CNManager::noteChangeSelector()
{
    if (maxDofMode_ && changeObject_ != nullptr)
        if (ev_base* step = changeObject_->findConstructor(false))
            changeSelector_ = unsigned(step->countMissingDOF());
}

int CNManager::preparePinned()
{
    if (!matchPinned() || !dgToCn() || !buildPlan())
        return 0;
    noteChangeSelector();
    return 1;
}

void CNManager::noteFailingPart()
{
    auto* plan = dynamic_cast<ev_solver*>(plan_);
    ev_base* failed = plan != nullptr ? plan->stepAt(plan->failedStep()) : nullptr;
    std::set<cn_object*> part;
    if (failed != nullptr)
        collectFeeding(failed, part);
    keptFeedFailure_ = false;
    pinned_ = nullptr;
    forEachStep(failed, [this](ev_base* step) {
        for (int i = 0; pinned_ == nullptr && i < step->getNumCnss(); ++i)
            if (cn_constr* constraint = step->getCns(i))
                if (constraint->numObjects() > 0 && constraint->objectAt(0) != nullptr)
                    pinned_ = constraint->objectAt(0)->masterOrSelf();
    });
    if (part.empty())
        return;   // nothing tells what the failure depends on: the search stays as it is
    // The changed objects with their parts and wholes: the DOF the distribution leaves them are
    // the change's, not kept ones.
    std::set<const cn_element*> changed;
    std::vector<cn_element*> pending(changeObjects_.begin(), changeObjects_.end());
    pending.push_back(changeObject_);
    while (!pending.empty()) {
        cn_element* e = pending.back();
        pending.pop_back();
        if (e == nullptr || !changed.insert(e).second)
            continue;
        for (int i = 0; i < e->numParts(); ++i)
            pending.push_back(e->partAt(i));
        for (unsigned w = 0; w < e->getWholes().count(); ++w)
            pending.push_back(e->getWholes().at(w));
    }
    std::vector<unsigned> groups;
    for (cn_object* object : part) {
        int index = objects_->findElement(object);
        if (index < 0)
            index = objects_->findElement(object->masterOrSelf());
        if (index < 0)
            continue;
        const unsigned group = unsigned(objects_->groupAt(index));
        groups.push_back(group);
        if (matching_->freeDofFor(group) > 0 && changed.count(object) == 0 &&
            changed.count(object->masterOrSelf()) == 0)
            keptFeedFailure_ = true;
    }
    // Whole connected parts of level 2: a distribution of the rest leaves every object of the
    // failing part with the DOF counts it had, so its steps, and their failure, would be the same.
    variedSinks_ = graph_->linkedSinkVertices(groups);
    searchPart_ = true;
}

int CNManager::evaluatePlan(double x, double y, double z)
{
    phaseClock_.start();
    int ok = 0;
    if (!validPlanType(planType_)) {
        std::fprintf(stderr, "ERROR: invalid plan type !!\n");
    } else {
        bool fed = true;
        if (giveRootValues_ && changeObject_ != nullptr && changeSelector_ != 0 &&
            !changeObject_->masterOrSelf()->initArg(x, y, z)) {
            std::fprintf(stderr, "ERROR>>>>> no constructor for root found <<<<<\n");
            fed = false;   // the value was not applied: nothing may be assigned
        }
        if (fed) {
            // A value fed to the plan moves the mechanism on from where it stands; a first
            // solve (no value given) takes the drawing as it is drawn.
            const bool moving = giveRootValues_ && changeObject_ != nullptr && changeSelector_ != 0;
            const double value[3] = {x, y, z};
            ok = runContinuing(moving, value, [this] { return runPlan(); });
        }
    }
    evaluationTime_ += phaseClock_.elapsed();
    return ok;
}

void CNManager::forgetLastValue()
{
    hasLastValue_ = false;
    lastStep_[0] = lastStep_[1] = lastStep_[2] = 0.0;
}

int CNManager::evaluatePlanInts(const double* position, const double* direction, int mode)
{
    phaseClock_.start();
    int ok = 0;
    if (!validPlanType(planType_)) {
        std::fprintf(stderr, "ERROR: invalid plan type !!\n");
    } else {
        bool fed = true;
        if (changeObject_ != nullptr && changeSelector_ != 0) {
            ev_base* step = changeObject_->findConstructor(false);
            if (step == nullptr) {
                std::fprintf(stderr, "ERROR>>>>> no constructor for root found <<<<<\n");
                fed = false;
            } else {
                step->init_arg(position, direction, mode);
            }
        }
        ok = fed ? runContinuing(changeObject_ != nullptr && changeSelector_ != 0, nullptr,
                                 [this] { return runPlan(); })
                  : 0;
    }
    evaluationTime_ += phaseClock_.elapsed();
    return ok;
}

int CNManager::evaluatePlanLists(const std::vector<const double*>& positions,
                                 const std::vector<const double*>& directions,
                                 const std::vector<int>& modes)
{
    phaseClock_.start();
    int ok = 0;
    if (!validPlanType(planType_)) {
        std::fprintf(stderr, "ERROR: invalid plan type !!\n");
    } else {
        bool fed = true;
        for (size_t i = 0; i < positions.size(); ++i) {
            if (i >= changeObjects_.size() || changeObjects_[i] == nullptr ||
                i >= changeSelectors_.size() || changeSelectors_[i] == 0)
                continue;
            ev_base* step = changeObjects_[i]->findConstructor(false);
            if (step == nullptr) {
                std::fprintf(stderr, "ERROR>>>>> no constructor for root found <<<<<\n");
                fed = false;
                continue;
            }
            step->init_arg(positions[i], i < directions.size() ? directions[i] : nullptr,
                           i < modes.size() ? modes[i] : 0);
        }
        ok = fed ? runContinuing(!changeObjects_.empty(), nullptr, [this] { return runPlan(); }) : 0;
    }
    evaluationTime_ += phaseClock_.elapsed();
    return ok;
}

// ---- change values ----------------------------------------------------------------------------

int CNManager::restorePrepare(cn_object* object, unsigned selector, int maximal)
{
    // A fresh clock: the failed search may have used up the watchdog's time.
    searchClock_.start();
    unsigned s = selector;
    if (prepareForChange(object, s, maximal, 0)) {
        takeNotedConfigs();
        return 1;
    }
    message(kNoDistribution);
    return 0;
}

int CNManager::restorePrepareList()
{
    searchClock_.start();
    std::vector<cn_object*> objects = changeObjects_;
    std::vector<unsigned> selectors = changeSelectors_;
    if (changeList(objects, selectors, 0)) {
        takeNotedConfigs();
        return 1;
    }
    message(kNoDistribution);
    return 0;
}

int CNManager::prepareChangeValue(cn_object* object, unsigned& selector)
{
    cnContext* context = getContext();
    if (!needsPrepare(object, selector))
        return 1;
    return context->DBG_B_AUTO_PLAN &&
           prepareForChange(object, selector, context->DBG_B_MAX_DOFS, 1);
}

int CNManager::failChangeValue(const char* failure, cn_object* object, unsigned selector,
                               int maximal)
{
    message(failure);
    if (failure == kNoFurtherPlans)
        restorePrepare(object, selector, maximal);
    return 0;
}

int CNManager::finishChangeValue(unsigned& selector)
{
    if (changeObject_ != nullptr)
        selector = changeSelector_;
    return 1;
}

void CNManager::endChange()
{
    cnContext* context = getContext();
    if (context->DBG_P_TIME_DRAG)
        printTimes();
    if (context->DBG_P_NUM_DISTR_PLANS)
        printStatistics();
    resetChange();
}

int CNManager::changeDoubles(cn_object* object, unsigned& selector, double x, double y, double z)
{
    const ChangeValueScope scope(*this);
    return evaluateChangeDoubles(object, selector, x, y, z);
}

int CNManager::evaluateChangeDoubles(cn_object* object, unsigned& selector, double x, double y,
                                     double z)
{
    cnContext* context = getContext();
    if (!prepareChangeValue(object, selector))
        return 0;
    // The change as prepared, for the restoring preparation after a failed search.
    cn_object* const preparedObject = changeObject_;
    const unsigned preparedSelector = changeSelector_;
    const int preparedMaximal = maxDofMode_;
    bool switchedOffSeen = false;
    for (int pass = 1;; ++pass) {
        const char* failure = evaluateSearching(
            [&] { return drivesChange(preparedSelector) && evaluatePlan(x, y, z) != 0; },
            [&] { return plan_ != nullptr && nextDistribution() && findPlan(true); },
            [this] { return beginSearch(); },
            [this](const auto& evaluate) { return evaluatePinned(evaluate); },
            context->DBG_P_BUILDPLAN != 0);
        if (failure != nullptr)
            return failChangeValue(failure, preparedObject, preparedSelector, preparedMaximal);
        evaluateConditions();
        if (switchedOff())
            switchedOffSeen = true;
        if (!switchedOn())
            break;
        // A constraint came on: the plan takes it in, for another pass and for the next value.
        // On the value's own clock, so that the watchdog bounds all passes together.
        unsigned s = changeSelector_;
        if (!prepareForChange(changeObject_, s, maxDofMode_, 0))
            return 0;
        if (pass == kMaxConditionPasses)
            break;
    }
    if (switchedOffSeen) {
        unsigned s = changeSelector_;
        prepareForChange(changeObject_, s, maxDofMode_, 0);
    }
    return finishChangeValue(selector);
}

int CNManager::changeInts(cn_object* object, unsigned& selector, const double* position,
                          const double* direction, int mode)
{
    cnContext* context = getContext();
    const ChangeValueScope scope(*this);
    if (!prepareChangeValue(object, selector))
        return 0;
    cn_object* const preparedObject = changeObject_;
    const unsigned preparedSelector = changeSelector_;
    const int preparedMaximal = maxDofMode_;
    const char* failure = evaluateSearching(
        [&] {
            return drivesChange(preparedSelector) &&
                   evaluatePlanInts(position, direction, mode) != 0;
        },
        [&] { return plan_ != nullptr && nextDistribution() && findPlan(true); },
        [this] { return beginSearch(); },
        [this](const auto& evaluate) { return evaluatePinned(evaluate); },
        context->DBG_P_BUILDPLAN != 0);
    if (failure != nullptr)
        return failChangeValue(failure, preparedObject, preparedSelector, preparedMaximal);
    return finishChangeValue(selector);
}

int CNManager::changeLists(std::vector<cn_object*>& objects, std::vector<unsigned>& selectors,
                           std::vector<const double*>& positions,
                           std::vector<const double*>& directions, std::vector<int>& modes)
{
    cnContext* context = getContext();
    const ChangeValueScope scope(*this);
    if (needsPrepareList(objects, selectors)) {
        if (!context->DBG_B_AUTO_PLAN || !changeList(objects, selectors, 1))
            return 0;
    }
    const std::vector<cn_object*> preparedObjects = changeObjects_;
    const std::vector<unsigned> preparedSelectors = changeSelectors_;
    const char* failure = evaluateSearching(
        [&] { return evaluatePlanLists(positions, directions, modes) != 0; },
        [&] { return plan_ != nullptr && nextDistribution() && findPlan(true); },
        [this] { return beginSearch(); },
        [this](const auto& evaluate) { return evaluatePinned(evaluate); },
        context->DBG_P_BUILDPLAN != 0);
    if (failure != nullptr) {
        message(failure);
        if (failure == kNoFurtherPlans) {
            changeObjects_ = preparedObjects;
            changeSelectors_ = preparedSelectors;
            restorePrepareList();
        }
        return 0;
    }
    selectors = changeSelectors_;
    return 1;
}

// ---- end of a change --------------------------------------------------------------------------

int CNManager::stopChange(cn_object* object, unsigned selector)
{
    cnContext* context = getContext();
    if (context->DBG_P_FUNC_CNMNG_DRAG)
        std::fprintf(stderr, "CNManager::stopChange(%p, %u)\n", (void*)object, selector);
    endChange();
    return 1;
}

int CNManager::stopChange(std::vector<cn_object*>*, std::vector<unsigned>*)
{
    cnContext* context = getContext();
    if (context->DBG_P_FUNC_CNMNG_DRAG)
        std::fprintf(stderr, "CNManager::stopChange(multi\n");
    endChange();
    return 1;
}

int CNManager::lastChangeXYZ(cn_object* object, unsigned& selector, double x, double y, double z)
{
    cnContext* context = getContext();
    if (context->DBG_P_FUNC_CNMNG_DRAG)
        std::fprintf(stderr, "CNManager::lastChangeXYZ(%p, %u)\n", (void*)object, selector);
    int result = changeDoubles(object, selector, x, y, z);
    endChange();
    return result;
}

int CNManager::lastChangePV(cn_object* object, unsigned& selector, const double* position,
                            const double* direction)
{
    cnContext* context = getContext();
    if (context->DBG_P_FUNC_CNMNG_DRAG)
        std::fprintf(stderr, "CNManager::lastChangePV(%p, %u)\n", (void*)object, selector);
    int result = changeInts(object, selector, position, direction, 0);
    endChange();
    return result;
}

bool CNManager::makeConsistent(cn_object* object)
{
    cnContext* context = getContext();
    if (context->DBG_P_FUNC_CNMNG_DRAG)
        std::fprintf(stderr, "CNManager::makeConsistent(%p)\n", (void*)object);
    const int savedGive = giveRootValues_;
    const int savedTry = tryOtherDistributions_;
    giveRootValues_ = 0;
    tryOtherDistributions_ = 1;
    unsigned selector = 0;
    int result = prepareForChange(object, selector, context->DBG_B_MAX_DOFS, 1);
    if (result == 1)
        result = lastChangeXYZ(object, selector, 0.0, 0.0, 0.0);
    giveRootValues_ = savedGive;
    tryOtherDistributions_ = savedTry;
    return result == 1;
}

bool CNManager::watchdog()
{
    const double seconds = searchClock_.elapsed();
    if (seconds > watchdogLimit_) {
        if (getContext()->DBG_P_TIME_DRAG)
            std::fprintf(stderr, "\nWatch dog stopped search after %lf seconds!\n\n", watchdogLimit_);
        // What the failing plans named is not what refused the value: the search was cut short.
        char limit[64];
        std::snprintf(limit, sizeof limit, "time limit (%g s)", watchdogLimit_);
        refusedBy_ = limit;
        stoppedAtTimeLimit_ = true;
        return true;
    }
    return abortQuery_ != nullptr ? abortQuery_() != 0 : false;
}
