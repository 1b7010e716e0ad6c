// network/CNManager.h
//
// CNManager: owner and solver of one constraint network. This file holds the register of the
// network's elements (every element calls it when it is made, killed, relinked or changes its
// equations or DOF), its two element tables tying each element to a group of the bipartite graph,
// the shared constant arguments, the lookups, the dumps and the order of the object groups for
// the distribution search. Elements keep a plain pointer to their manager: every element still
// registered is killed before the manager goes, so no element outlives it.
#pragma once

#include "network/matching/CNBG_InfoHandler.h"
#include "network/CNCondCnssHandler.h"
#include "network/containers/KVNArray.h"
#include "network/cnContext.h"
#include "network/containers/cn_list.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class cn_element;
class CNManager;
class cn_object;
class cn_constr;
class cn_arg;
class cn_netObj;
class cn_feat;
class CSTO_paramNFT;
class CNBipartiteGraph;
class CNBiGrMtc;
class ev_base;
class arrayOfObjPoiVec;

// Elements of one side of the network with the group that stands for each of them.
class ElementTable {
public:
    struct Entry {
        cn_element* element = nullptr;
        int group = -1;
        int type = 6;
    };

    // owner: the manager whose elements keep their place in this table as their hint for list.
    ElementTable(const CNManager* owner, int list) : owner_(owner), list_(list) {}

    void append(cn_element* element, int group, int type);   // ignored for null or group -1
    int findElement(const cn_element* element) const;        // index of the first match, or -1
    // findElement of the element at index, without a look-up while no element stands twice.
    int firstIndexAt(int index) const
    {
        return hasDuplicates_ ? findElement(entries_[index].element) : index;
    }
    int findGroup(int group) const;                           // index of the first match, or -1
    int groupAt(int index) const;                             // -1 beyond the count
    void removeAt(int index);                                 // last entry into its place
    int count() const { return static_cast<int>(entries_.size()); }
    Entry& at(int index) { return entries_[index]; }
    const Entry& at(int index) const { return entries_[index]; }

private:
    // Every registration, DOF notice and constraint edge looks an element up: a scan would make
    // building a network of n elements cost n². The owner's elements carry their place, exact
    // while no element stands in the table twice; other elements, and every element once one
    // stood twice, are found by a scan.
    bool hinted(const cn_element* element) const;
    void setHint(cn_element* element, int index) const;

    std::vector<Entry> entries_;
    const CNManager* owner_;
    int list_;
    bool hasDuplicates_ = false;
};

// All registered elements and the constant arguments, which it owns.
class CNManagerElemData {
public:
    CNManagerElemData() = default;
    CNManagerElemData(const CNManagerElemData&) = delete;
    CNManagerElemData& operator=(const CNManagerElemData&) = delete;
    virtual ~CNManagerElemData();   // kills every constant argument still held

    std::vector<cn_element*> elements;   // registration order until a removal swaps the last in
    std::map<double, cn_arg*> constants; // value -> its argument
};

// Wall-clock time of one phase, millisecond resolution.
class Stopwatch {
public:
    Stopwatch() { start(); }
    void start();
    double elapsed() const;   // seconds since start

private:
    long long seconds_ = 0;
    long long microseconds_ = 0;   // the milliseconds times 1000
};

// An outside keeper of the current feature (the document's selection) that orders the search.
class CNFeatureInfo {
public:
    virtual ~CNFeatureInfo() = default;
    virtual int update() = 0;                              // after each rebuild of the network
    virtual int attach(CNManager* manager) = 0;
    virtual int currentFeature(cn_feat*& feature) = 0;     // 1 with the current feature
    virtual void setCurrentFeature(cn_feat* feature) = 0;
};

class CNManager : public CNCondCnssHandler, public CNBG_InfoHandler {
public:
    using MessageCallback = void (*)(const char* text);

    explicit CNManager(MessageCallback messageCallback = nullptr);
    ~CNManager() override;   // kills the root, every element still registered and the constants
    CNManager(const CNManager&) = delete;
    CNManager& operator=(const CNManager&) = delete;

    // Whether the constraint takes part in the distribution (it is in the constraints table).
    bool isRegisteredCns(const cn_constr* constraint) const override;
    virtual cnContext* getContext() { return &context_; }
    const cnContext* getContext() const { return &context_; }
    virtual cn_object* findObjectByName(const char* name) const;       // first in table order
    virtual cn_constr* findConstraintByName(const char* name) const;   // first in table order
    // The frozen transfer object of the constant of that value (made when missing); null for NaN.
    virtual CSTO_paramNFT* constArgTransfer(double value, const char* name);
    // The shared constant argument of that value (made once, no DOF, frozen transfer object).
    // A null or empty name becomes "const <value>"; the name of an existing constant is kept.
    // NaN is no value to share: null, and nothing is made.
    virtual cn_arg* makeConstArg(double value, const char* name);
    // Objects for which this answers true go to the second bucket of each pair; false here.
    virtual bool classifyObject(const cn_object* object) const;
    // Objects a drawing shows standing somewhere (the planar points): the pinned distribution
    // leaves their DOF free before others, so they stay where they are drawn. False here.
    virtual bool holdsPlace(const cn_object* object) const;

    // Registration; faults are traced (DBG_P_COM_CNMNG_CNEL), never fatal.
    void registerElem(cn_element* element);      // a second registration traces an ERROR: line
    void unregisterElem(cn_element* element);    // nothing while the manager is being destroyed
    void notifyChangeOfDOF(cn_element* element); // equations or DOF of the element changed
    void notifyRedirectLinks(cn_constr* constraint);   // the constraint's objects changed
    void disableCnsInDA(cn_constr* constraint);  // leaves the distribution, stays registered

    bool isRegistered(const cn_element* element) const;    // in the element list
    // 'C' constraint, 'O' object, 'X' both; false ('?', group -1) when in neither table.
    bool groupOfElement(const cn_element* element, int& group, char& letter) const;
    // The same by group id; the objects table answers last, so use it with sink group ids.
    bool elementOfGroup(int group, cn_element*& element, char& letter) const;
    // The object whose sink group holds all equations of the constraint in the current matching;
    // null without a match or when the constraint is not registered.
    cn_object* soleObjectOf(const cn_constr* constraint) const;
    // 0 without a change object; the change selector unless in maximal-DOF mode; else the DOF the
    // matching leaves free to the change object.
    int changeDofCount() const;
    // True while a plan exists and none of its steps still to come computes the object.
    bool isFixedInPlan(const cn_object* object) const;

    void linkSubFeatures(cn_feat* part, cn_element* whole);
    void resetNet();                              // kills every object (and so its constraints)
    void setTolerance(double tolerance);          // zero tolerance of the plan and of later plans
    void setActFeature(cn_feat* feature);         // prints "actFeature set to >name<"
    int setFeatureInfo(CNFeatureInfo* provider);  // not owned; the provider's attach result, else 0

    // ---- the change protocol: prepare once, change any number of times, stop ----
    using AbortQuery = int (*)();
    using ChangeHook = void (*)();
    // 1 when a plan exists for the change of the object; with full set the change starts from
    // scratch. In maximal-DOF mode the selector is written back.
    virtual int prepareForChange(cn_object* object, unsigned& selector, int maximal, int full);
    virtual int changeList(std::vector<cn_object*>& objects, std::vector<unsigned>& selectors,
                           int full);
    // 1 when the values were evaluated and assigned, else 0 and nothing assigned.
    virtual int changeInts(cn_object* object, unsigned& selector, const double* position,
                           const double* direction, int mode);
    virtual int changeDoubles(cn_object* object, unsigned& selector, double x, double y, double z);
    virtual int changeLists(std::vector<cn_object*>& objects, std::vector<unsigned>& selectors,
                            std::vector<const double*>& positions,
                            std::vector<const double*>& directions, std::vector<int>& modes);
    virtual int stopChange(cn_object* object, unsigned selector);   // 1
    virtual int stopChange(std::vector<cn_object*>* objects, std::vector<unsigned>* selectors);   // 1
    virtual bool makeConsistent(cn_object* object);
    virtual int lastChangePV(cn_object* object, unsigned& selector, const double* position,
                             const double* direction);
    virtual int lastChangeXYZ(cn_object* object, unsigned& selector, double x, double y, double z);
    virtual bool watchdog();
    // Seconds a change value's search may run before the watchdog stops it (5 unless set).
    double getWatchdogLimit() const { return watchdogLimit_; }
    // What refused the latest change value: the names of the constraints of the plan step at
    // which its first plan failed (separated by ", "), else that step's object; "" when no plan
    // of it failed.
    const std::string& refusedBy() const { return refusedBy_; }
    void setWatchdogLimit(double seconds) { watchdogLimit_ = seconds; }
    // Whether the watchdog's time limit stopped a search of the latest change value or
    // preparation; refusedBy then names the limit ("time limit (5 s)").
    bool stoppedAtTimeLimit() const { return stoppedAtTimeLimit_; }

    cn_object* getChangeObject() const { return changeObject_; }
    unsigned getChangeSelector() const { return changeSelector_; }
    int getMaxDofMode() const { return maxDofMode_; }
    ev_base* getPlan() const { return plan_; }
    // After a value the change took: the changed objects and the objects its steps computed,
    // each with its parts and wholes, when it evaluated only the steps the change reaches; null
    // when it evaluated all.
    const std::vector<cn_object*>* lastComputedObjects() const
    {
        return lastRunSettled_ ? &reach_.reachedTargets : nullptr;
    }
    // Counts the plans built: a new number, a new plan (and what it reaches).
    unsigned long planNumber() const { return planNumber_; }
    int getPlanType() const { return planType_; }
    void setPlanType(int type) { planType_ = type; }
    int getMaxGuesses() const { return maxGuesses_; }
    void setMaxGuesses(int n) { maxGuesses_ = n; }
    int getTryOtherDistributions() const { return tryOtherDistributions_; }
    void setTryOtherDistributions(int flag) { tryOtherDistributions_ = flag; }
    int getGiveRootValues() const { return giveRootValues_; }
    void setGiveRootValues(int flag) { giveRootValues_ = flag; }
    void setAbortQuery(AbortQuery query) { abortQuery_ = query; }
    void setChangeHooks(ChangeHook before, ChangeHook after)
    {
        beforeChange_ = before;
        afterChange_ = after;
    }
    // Process-wide statistics of the distribution search, zeroed when a change is initialised.
    static long numDistributions();
    static long numPlans();
    double getAnalysisTime() const { return analysisTime_; }
    double getBuildTime() const { return buildTime_; }
    double getEvaluationTime() const { return evaluationTime_; }

    // The order of the object groups for the distribution search; level 2 is generated from it.
    bool computeGroupOrder();
    bool featureGroupOrder();                     // the order around the active feature
    void groupOrderToIds(std::vector<unsigned>& ids) const;   // sink group ids, unknown skipped
    const KVNArray<cn_object*>& groupOrder() const { return groupOrder_; }

    // Dumps; standard error unless said otherwise.
    void printResiduals(bool all) const;
    void printObjects() const;
    void dumpBipartiteGraph(int level) const;     // 0 summary, 1/2 levels, 3 plot, else 0+1+2
    void dumpDistribution() const;
    void dumpElements() const;
    void printGroupOrder(const std::vector<unsigned>& ids) const;   // to standard output
    void dumpFeatureHierarchy(FILE* stream, bool compact) const;   // null stream: standard error
    void writeGraphFile(const char* path) const;  // null or empty: "net_isom.txt"

    // The info handler's answers for the graph's dumps.
    const char* groupName(unsigned id, int side) const override;
    bool groupPosition(unsigned id, int side, double& x, double& y) const override;

    cn_netObj* getRoot() const { return root_; }
    CNBipartiteGraph* getGraph() const { return graph_; }
    CNBiGrMtc* getMatching() const { return matching_; }
    unsigned getChangeGroup() const { return changeGroup_; }
    double getTolerance() const { return planTolerance_; }
    cn_feat* getActFeature() const { return actFeature_; }
    int numElements() const { return static_cast<int>(elemData_->elements.size()); }
    cn_element* elementAt(int index) const { return elemData_->elements[index]; }
    const ElementTable& objectTable() const { return *objects_; }
    const ElementTable& constraintTable() const { return *constraints_; }
    // The group's size in the graph, -1 when unknown. Source and sink ids are separate numberings;
    // the one-argument form takes the source group when the constraints table holds that id.
    int cardinalityOf(int group, bool sink) const;
    int cardinalityOf(int group) const;
    // The rank of the element's type letter in the default type order (the sink group's type).
    int sinkTypeRank(const cn_element* element) const;


protected:
    // The change state; the change protocol sets it, the group order reads it.
    cn_object* changeObject_ = nullptr;
    unsigned changeSelector_ = 0;
    std::vector<cn_object*> changeObjects_;
    std::vector<unsigned> changeSelectors_;
    int maxDofMode_ = 0;
    ev_base* plan_ = nullptr;   // owned
    void resetChangeState();
    // One change value as the caller sees it: the search clock starts and the before-change hook
    // runs on entry, the after-change hook on every way out (as set then). A caller that repeats
    // the value's evaluation keeps one scope around all passes, so the watchdog bounds them together.
    class ChangeValueScope {
    public:
        explicit ChangeValueScope(CNManager& manager);
        ~ChangeValueScope();
        ChangeValueScope(const ChangeValueScope&) = delete;
        ChangeValueScope& operator=(const ChangeValueScope&) = delete;

    private:
        CNManager& manager_;
    };
    // changeDoubles inside a ChangeValueScope the caller holds.
    int evaluateChangeDoubles(cn_object* object, unsigned& selector, double x, double y, double z);
    // Change protocol internals.
    int needsPrepare(cn_object* object, unsigned selector);
    int needsPrepareList(const std::vector<cn_object*>& objects,
                         const std::vector<unsigned>& selectors);
    void resetChange();
    void startFullChange();   // the common start of a full preparation
    // Under DBG_B_LNK_SUBNETS: the root lets go of its links and the subnets are linked anew.
    void relinkSubnets();
    // The end of a preparation: the after-change hook of a full one; a failed one resets the
    // change. Gives ok.
    int endPreparation(int ok, int full);
    int initDistribution(cn_object* object, unsigned selector, int maximal);
    int initDistributionList(const std::vector<cn_object*>& objects,
                             const std::vector<unsigned>& selectors);
    int finishDistribution();   // group order, first matching, counters
    int nextDistribution();
    int acceptDistribution(bool found, const char* failure);   // counts it, or ends the change
    // The first distribution with a plan. A preparation takes the first distribution only under
    // DBG_B_FST_DSTR_ONLY; the search after a failed value passes over distributions without a plan
    // (anyDistribution), or one part without a plan there would end the search for all parts.
    int findPlan(bool anyDistribution = false);
    // After a plan could not be built: one line on the standard error stream naming the objects
    // that no step could place.
    void reportUnplaced() const;
    int dgToCn();
    int buildPlan();
    int evaluatePlan(double x, double y, double z);
    int evaluatePlanInts(const double* position, const double* direction, int mode);
    int evaluatePlanLists(const std::vector<const double*>& positions,
                          const std::vector<const double*>& directions,
                          const std::vector<int>& modes);
    // Runs an evaluation (run) with cnContext::continuing set to moving and, for a change value
    // (x, y, z) in value, the continuation ratio of its move from the last accepted one, which
    // becomes the last when run succeeds. The manager's plan and an external plan share it, so
    // both follow a branch alike.
    template <class Run>
    int runContinuing(bool moving, const double* value, Run run);
    // A new change starts: its first move predicts nothing from the last change's moves.
    void forgetLastValue();
    // Evaluate, then assign, or roll back when the evaluation fails or its values break a
    // constraint.
    int runPlan();
    // The first constraint (in table order) that the evaluation values break, of those that use
    // an object the evaluated steps compute; null when all hold.
    const cn_constr* brokenByEvaluation(bool settled);
    // The first constraint from table index first on that the values break and that uses an
    // object some step of the plan computes; null when none.
    const cn_constr* brokenUserOfComputed(int first);
    // Once per plan, when a second value needs it: the steps that a change value reaches (those
    // computing the changed objects or reading what such a step computes) with the constraints
    // of what they compute.
    void notePlanReach();
    // After a failed evaluation: the DOF whose distribution can change how the failing step and
    // the steps feeding it are computed; the search for a further distribution varies only them.
    void noteFailingPart();
    // After a failed evaluation: whether further distributions are searched. Always when the
    // switch says so; else when the failing step depends on values the distribution kept only
    // because it matched no equation to them (a drawing with nothing fixed keeps a bar's
    // direction that the drive turns): whatever can move then moves, as a solve would do.
    bool searchesFurther() const;
    // searchesFurther, and when it does, the configurations of the plan's steps (noteConfigs):
    // the search replaces the plan.
    bool beginSearch();
    // The configuration of every two-solution step of the plan, by its target, kind and
    // constraints. After a failed search the plan prepared anew from the pose taken last gives
    // a step that computes the same the configuration noted (takeNotedConfigs): where that pose
    // stands where both solutions meet (a crank along its rod), the picture shows no branch.
    void noteConfigs();
    void takeNotedConfigs();
    // The pinned distribution: the DOF a maximal change drives stay free, and so do the DOF of
    // the objects that hold a place (holdsPlace) that the equations can do without, the pinned
    // joint's (pinned_, see noteFailingPart) first and then as drawn: the matching takes the DOF
    // of lines and arguments first, then those of the places from the last drawn to the first.
    // What the drive does not need thus stays where it is drawn, and a body with nothing fixed
    // turns about the pinned joint, else its first joint. True when a distribution was found
    // (then counted).
    bool matchPinned();
    // Whether some object that holds a place has fixed DOF: the drawing then has its frame, and
    // the search after a failure and a first distribution that builds no plan keep their own
    // way (a sliding rack turned by a fixed wheel must not be held where it is drawn).
    bool holdsFixedPlace() const;
    // Before the search after a failed value: the pinned distribution, whose plan the value
    // usually takes at once where no other would without a long search. True when its plan took
    // the value; otherwise the matching and the search's state are as before.
    bool evaluatePinned(const std::function<bool()>& evaluate);
    // A preparation whose first distribution builds no plan, in a drawing without a fixed
    // place: the pinned distribution and its plan instead. 1 when these were built.
    int preparePinned();
    // A maximal change of an argument whose first distribution computes it: the distribution
    // that keeps the argument's DOF out of the matching, so that its value drives, and its plan.
    // A swung parameter or a driven slope is given as Calc takes a constant; an equation that
    // took its DOF only looks independent (the angle of a sliding joint on a bar of a rigid
    // body, which the body's other bars fix already) and is checked instead. Not for points, nor
    // under structuralProbe_. 1 when these were built.
    int prepareDriving();
    // After a plan was built for a maximal change: the DOF the changed object drives.
    void noteChangeSelector();
    // Whether the plan takes a change value: one that computes the changed object, prepared
    // to drive (selector non-zero), would "take" any value without being fed it.
    bool drivesChange(unsigned preparedSelector) const
    {
        return changeSelector_ != 0 || preparedSelector == 0;
    }
    // While set, a preparation answers only whether the first distribution leaves the change
    // its DOF, as the planar solver asks of a repeated constraint: no driving distribution.
    bool structuralProbe_ = false;
    // After a failed evaluation: refusedBy_ names the failing step, unless an earlier plan of
    // the same change value named one already.
    void noteRefusal();
    // When the change is not prepared for the object, DBG_B_AUTO_PLAN prepares it; 0 when it
    // stays unprepared.
    int prepareChangeValue(cn_object* object, unsigned& selector);
    // A value that found no plan: the message goes out and, when every distribution was tried,
    // the change is prepared again as it was (object, selector and maximal-DOF flag). 0.
    int failChangeValue(const char* failure, cn_object* object, unsigned selector, int maximal);
    // The end of a successful value: the caller's selector follows the change. Every constraint
    // holds, as runPlan refused anything else. 1.
    int finishChangeValue(unsigned& selector);
    // The traces at the end of a change (times, statistics), then the change is reset.
    void endChange();
    // Restores a plan of the first distribution after a failed value; 0 when none could be built.
    int restorePrepare(cn_object* object, unsigned selector, int maximal);
    int restorePrepareList();
    void linkSubnets();
    void message(const char* text) const;
    void printStatistics() const;
    void printTimes() const;

private:
    void addEdgesOf(cn_constr* constraint, unsigned sourceGroup);
    void traceRegistry(const char* format, const cn_element* element) const;
    bool traceOn() const;
    void killRemaining();
    // The group order walk: placement of one object in the buckets.
    void placeObject(arrayOfObjPoiVec& buckets, cn_object* object, const cn_feat* startFeature);
    bool placeable(const cn_object* object) const;
    bool placeableAt(int index) const;   // the same for the object at that index of the table
    bool finishGroupOrder();
    // The element's index in the element list; the list's size when it is not registered.
    size_t placeOf(const cn_element* element) const;

    KVNArray<cn_object*> groupOrder_;
    cnContext context_;
    CNBipartiteGraph* graph_ = nullptr;   // owned
    CNBiGrMtc* matching_ = nullptr;       // owned
    cn_feat* actFeature_ = nullptr;
    unsigned changeGroup_ = 0;
    double planTolerance_ = 1e-7;
    cn_netObj* root_ = nullptr;
    MessageCallback messageCallback_ = nullptr;
    ElementTable* objects_ = nullptr;       // owned; null once destroyed
    ElementTable* constraints_ = nullptr;   // owned; null once destroyed
    Stopwatch searchClock_;
    double watchdogLimit_ = 5.0;
    Stopwatch phaseClock_;
    double analysisTime_ = 0.0;
    double buildTime_ = 0.0;
    double evaluationTime_ = 0.0;
    int planType_ = 0;
    int maxGuesses_ = 2;
    int tryOtherDistributions_ = 0;
    int giveRootValues_ = 1;
    // The last accepted value of a point or parameter change and the move that reached it,
    // for the ratio that the iterative steps predict their guesses by
    // (cnContext::continuationRatio); a zero move when there was none.
    double lastValue_[3] = {0.0, 0.0, 0.0};
    double lastStep_[3] = {0.0, 0.0, 0.0};
    bool hasLastValue_ = false;
    // A move more than this many times as long as the one before it predicts no guess.
    static constexpr double kMaxStrideRatio = 4.0;
    // The ratio of a move that predicts nothing.
    static constexpr double kNoRatio = std::numeric_limits<double>::quiet_NaN();
    AbortQuery abortQuery_ = nullptr;
    ChangeHook beforeChange_ = nullptr;
    ChangeHook afterChange_ = nullptr;
    // The sink vertices the next distribution may vary; the whole level 2 unless searchPart_.
    std::vector<bool> variedSinks_;
    bool searchPart_ = false;
    bool keptFeedFailure_ = false;   // see searchesFurther
    cn_object* pinned_ = nullptr;    // see evaluatePinned
    struct NotedConfig {
        const cn_object* target;
        int kind;
        const cn_constr* constraints[2];
        int config;
    };
    std::vector<NotedConfig> notedConfigs_;   // see noteConfigs
    std::string refusedBy_;
    bool stoppedAtTimeLimit_ = false;
    // What the plan reaches (notePlanReach). Once a value of the change was taken, the steps that
    // the change does not reach would compute what they did before, so later values evaluate,
    // check and assign only the reached ones (settled_); a new plan starts unsettled. Most plans
    // take a single value (a first solve, each step of a search, a rebuilt drag), so the reach is
    // found only when a second value comes.
    struct PlanReach {
        bool known = false;                          // for the current plan
        std::vector<int> steps;                      // reached, ascending
        // The users of the reached targets with their table index, each once, in no order.
        std::vector<std::pair<int, const cn_constr*>> reachedConstraints;
        std::vector<cn_object*> reachedTargets;      // with their parts and wholes
    };
    PlanReach reach_;
    bool settled_ = false;
    bool lastRunSettled_ = false;
    unsigned long planNumber_ = 0;
    cn_list unready_;     // the three lists the plan builder consumes
    cn_list nextReady_;
    cn_list ready_;
    CNManagerElemData* elemData_ = nullptr;   // owned; null once destroyed
    CNFeatureInfo* featureInfo_ = nullptr;
    std::map<double, CSTO_paramNFT*> constantTransfers_;   // owned; outlive their arguments
};

// Removes trailing zeros after a decimal point in place ("1.50" -> "1.5", "2.000" -> "2");
// 1 when the text was shortened.
int trimNumber(char* text);

// Inline: it runs with every change value, where a call through std::function costs a drag
// step measurably.
template <class Run>
int CNManager::runContinuing(bool moving, const double* value, Run run)
{
    cnContext* context = getContext();
    double step[3] = {0.0, 0.0, 0.0};
    double ratio = kNoRatio;
    if (moving && value != nullptr && hasLastValue_) {
        // The move projected on the last one, in lengths of that: how far on (or back) the
        // branch goes now. A move far longer than the last one tells nothing.
        for (int i = 0; i < 3; ++i) step[i] = value[i] - lastValue_[i];
        const double last2 = lastStep_[0] * lastStep_[0] + lastStep_[1] * lastStep_[1] +
                             lastStep_[2] * lastStep_[2];
        if (last2 > 0.0)
            ratio = (step[0] * lastStep_[0] + step[1] * lastStep_[1] + step[2] * lastStep_[2]) / last2;
        if (std::fabs(ratio) > kMaxStrideRatio)
            ratio = kNoRatio;
    }
    const bool saved = context->continuing;
    context->continuing = moving;
    context->continuationRatio = ratio;
    const int ok = run();
    context->continuing = saved;
    context->continuationRatio = kNoRatio;
    if (ok && moving && value != nullptr) {
        for (int i = 0; i < 3; ++i) {
            lastStep_[i] = step[i];
            lastValue_[i] = value[i];
        }
        hasLastValue_ = true;
    }
    return ok;
}
