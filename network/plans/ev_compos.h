// network/plans/ev_compos.h
//
// ev_compos: a plan step that holds an ordered sequence of steps and runs them; ev_solver is the
// composite a manager builds for one distribution of the DOF: starting from the given objects it
// repeatedly takes an object its neighbours now determine, adds the step that computes it and
// checks for constraints that became surplus. When nothing is ready it first tries to move DOF
// between the remaining objects (redistribInfo) and then wraps the coupled objects into one
// iterative step. Evaluating runs the steps in order; the manager assigns only after success.
#pragma once

#include "network/matching/CNBiGrMtc.h"
#include "network/matching/CNBipartiteGraph.h"
#include "network/containers/KVNArray.h"
#include "network/containers/KVSArray.h"
#include "network/plans/ev_base.h"

#include <map>
#include <unordered_set>
#include <utility>
#include <vector>

class cnContext;
class cn_list;
class cn_object;
class cn_constr;
class extPlanDef;
class extPlanDefEntry;
class extPlanDefHandler;

// An object's distribution counters as they were when a local redistribution was built.
struct rdOrigDofInfo {
    cn_object* object = nullptr;
    int evDof = 0;
    int drDof = 0;
};

// A local DOF redistribution over the objects still unready; the array holds the local order.
class redistribInfo : public KVNArray<cn_object*> {
public:
    redistribInfo(cn_list& unready, cnContext* context);
    redistribInfo(const redistribInfo&) = delete;
    redistribInfo& operator=(const redistribInfo&) = delete;

    // The local order from the given order (objects with a local sink group, in list order), then
    // level 2 of the local graph and a first local matching. A no-op once generated.
    void generateLev2(const KVSArray<cn_object*>& order);
    // Moves DOF between the local objects by type rank; true when some object's counters changed
    // (objects whose free DOF grew are appended to nextReady).
    bool tryRedistribute(cn_list& nextReady);
    // Clears the restore flag and gives every recorded object that is not free its counters back.
    void restore();

    bool restoreFlag() const { return restore_; }
    int unreadyCount() const { return unreadyCount_; }

private:
    KVNArray<unsigned> localSinkIds_;
    cn_list* unready_ = nullptr;   // not owned
    cnContext* context_ = nullptr;
    CNBipartiteGraph graph_;        // before the matching, which is bound to it
    CNBiGrMtc matching_;
    std::vector<rdOrigDofInfo> records_;
    cn_object* changeObject_ = nullptr;
    int changeObjectGroup_ = -1;
    unsigned localOrderCount_ = 0;
    bool restore_ = false;
    int unreadyCount_ = 0;
    unsigned changeGroup_ = 0;
    std::map<const cn_object*, unsigned> objectGroups_;
    std::map<const cn_constr*, unsigned> constraintGroups_;
};

class ev_compos : public ev_base {
public:
    // capacity is a size hint: the step array grows when a step is added beyond it.
    ev_compos(cnContext* context, int capacity, const char* name);
    ~ev_compos() override;   // deletes every step and the redistribution

    void countLevels(int* deepest, int level) override;
    void setEpsZeroY(double eps) override;
    void assign() override;
    void rollback() override;
    int computes(const cn_element* element, int scope) const override;
    bool setConfigByName(const char* name, int i) override;
    int resetConfig() override;
    bool nextConfig() override;
    void appendConfigText(std::string& text) override;
    // Defined with the network XML dump: an "entry" element of type getTypeName() holding the
    // elements of the steps in order.
    int writeXml(XmlWriter& writer, XmlObjectCollection& ids) override;
    int isSimpleStep() const override;   // 0
    // Appends one entry per step; nested composites append theirs in place (flattened). True.
    bool toExtPlanDef(extPlanDefHandler* handler, extPlanDef* plan) override;
    const char* getPurposeName() const override;   // "ev_compos"
    int printIndented(const char* prefix, const char* indent, FILE* file) override;
    void print_id() override;
    void printState(int which) override;   // nothing
    void setMark(int mark) override;

    virtual cnContext* getContext() const { return context_; }
    // Emptied, then (step index, configuration) for every step whose configuration is not 0. True.
    virtual bool collectConfigs(std::vector<std::pair<int, int>>& configs) const;
    // Rebuilds steps from the recorded plan starting at cursor (null: the first entry); the cursor
    // ends null. False when an entry could not be rebuilt (a do-nothing step stands in for it) or
    // is a measurement.
    virtual bool buildFromExtPlan(extPlanDef* plan, extPlanDefEntry*& cursor);
    virtual bool constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                               cn_list& surplus) = 0;
    virtual bool canRedistributeDOFsLoc(cn_list& unready, cn_list& nextReady);
    virtual void afterStep();
    virtual void addStep(ev_base* step);   // owned from now on
    virtual int drainToParent(ev_compos* parent);   // 0: nothing moved

    // Helpers for the iterative steps.
    cn_object* selectCoupledSet(cn_list& unready, cn_list& out);
    // The object whose guess passes its value to the most objects; with near given, one coupled
    // to near through constraints among objects to be solved comes first, so that a nested guess
    // finishes the set its parent's guess began before another set starts.
    cn_object* pickGuessObject(cn_list& list, const cn_object* near = nullptr);
    // Objects set aside while planning go back: those to be solved to unready, the rest to ready.
    static void returnPostponed(cn_list& postponed, cn_list& unready, cn_list& ready);
    // Postponed objects still to be solved join the unready ones, each once; the rest are dropped.
    static void requeuePostponed(cn_list& postponed, cn_list& unready);

    int getCount() const { return static_cast<int>(steps_.size()); }
    // Null beyond the count. Inline: the walks over a large plan ask it for every step.
    ev_base* stepAt(int i) const { return i >= 0 && i < getCount() ? steps_[size_t(i)] : nullptr; }
    int getCursor() const { return cursor_; }
    int getMaxGuesses() const { return maxGuesses_; }
    void setMaxGuesses(int n) { maxGuesses_ = n; }
    // Whether an iterative step may place objects that the distribution leaves partly free,
    // keeping their free values (see ev_hybr::plan_rest); handed on to the iterative steps.
    bool keepsFreeInGuesses() const { return keepsFreeInGuesses_; }
    void setKeepsFreeInGuesses(bool keeps) { keepsFreeInGuesses_ = keeps; }

protected:
    void setCursor(int cursor) { cursor_ = cursor; }
    // Moves the steps' configurations on like an odometer, the last step turning fastest; false
    // once every step has wrapped back to its first configuration.
    bool nextStepsConfig();
    // The step that computes the object from its ready constraints (mode 1: a guess), null when
    // the object is not ready or has none; passing receives the objects its value reaches.
    static ev_base* constructorFor(cn_object* object, cn_list& passing, cn_list& surplus,
                                   int mode);
    // A step made for an object enters the plan (the shared fail step stands for "no step of its
    // own"); the object passes its value on, objects it makes ready go to nextReady, and it is
    // ready itself.
    void placeStep(ev_base* step, cn_object* object, cn_list& passing, cn_list& nextReady,
                   cn_list& ready);
    // constructorFor (no guess) and placeStep in one: false, with the object postponed, when it
    // has no step yet.
    bool placeObject(cn_object* object, cn_list& surplus, cn_list& nextReady, cn_list& ready,
                     cn_list& postponed);
    // An object that the distribution leaves partly free would drain an iterative step's guess:
    // it waits, unless moving drains are allowed and its free DOF are driven.
    bool waitsForDrain(const cn_object* object) const;
    // True when some object of unready waits for drain and none could be guessed: a nested
    // iterative step would find no head, so the waiting objects (put in drainable) are to be
    // placed after all. With near given, only the objects of unready coupled to it count while
    // there are any: a guess left open by its own set must not wait for an unrelated set.
    bool onlyDrainsLeft(cn_list& unready, std::vector<const cn_object*>& drainable,
                        const cn_object* near = nullptr);
    // The objects to be solved that constraints join to start, start included.
    static std::unordered_set<const cn_object*> coupledWith(const cn_object* start);
    // Takes the steps out without deleting them (for the iterative steps' drainToParent).
    std::vector<ev_base*>& steps() { return steps_; }

private:
    cnContext* context_ = nullptr;   // not owned
    redistribInfo* redistribution_ = nullptr;   // owned
    int cursor_ = 0;
    std::vector<ev_base*> steps_;   // owned
    int maxGuesses_ = 0;
    bool keepsFreeInGuesses_ = true;
};

// The plan of one distribution. Plan type: 0 hybrid iterative step, 1 and 2 multi-variable
// iterative steps (Broyden, bisection), 3 coupled univariate steps; others build none.
class ev_solver : public ev_compos {
public:
    ev_solver(cnContext* context, int n, int planType, const char* name);
    ~ev_solver() override;

    int evaluate() override;
    // evaluate, assign and rollback of only the steps listed (indices, ascending): the others
    // keep what they computed.
    int evaluateSteps(const std::vector<int>& steps);
    void assignSteps(const std::vector<int>& steps);
    void rollbackSteps(const std::vector<int>& steps);
    // Defined with the network XML dump: the "plan" document.
    int writeXml(XmlWriter& writer, XmlObjectCollection& ids) override;
    bool constructPlan(cn_list& unready, cn_list& nextReady, cn_list& ready,
                       cn_list& surplus) override;

    int getPlanType() const { return planType_; }
    // The step at which the last evaluation stopped; -1 before one and after one that passed.
    int failedStep() const { return failedStep_; }

private:
    // evaluate of the steps listed, or of all (null).
    int evaluateInOrder(const std::vector<int>* steps);
    int planType_ = 0;
    int failedStep_ = -1;
};
