// network/CNCondCnssHandler.h
//
// CNCondCnssHandler: constraints that exist only while other constraints are in given states. Each
// entry ties dependent constraints to condition constraints with required states; after a change
// was evaluated, evaluateConditions switches every dependent constraint on when any entry listing
// it has holding conditions, and off when none has. The manager derives from it.
#pragma once

#include "network/containers/cn_arr.h"

#include <vector>

class cn_constr;

// Passes of one change value while its conditions keep switching constraints on. Conditions that
// switch each other would repeat the pass for ever; past this many the value keeps what the last
// pass computed. Conditions that settle do so within a pass or two, far below this.
constexpr int kMaxConditionPasses = 16;

// One conditional entry: dependent constraints that are on while every condition constraint i
// holds exactly when requiredStates[i] is non-zero.
class cn_condCnssEntry {
public:
    cn_condCnssEntry() = default;
    cn_condCnssEntry(const cn_condCnssEntry&) = delete;
    cn_condCnssEntry& operator=(const cn_condCnssEntry&) = delete;
    virtual ~cn_condCnssEntry() = default;

    void addCondition(cn_constr* condition, int requiredState);
    void addDependent(cn_constr* dependent);
    // True when every condition's holds (committed values) equals its required state; true without conditions.
    bool conditionsHold() const;

    cn_arr conditions;                 // condition constraints, in order
    std::vector<int> requiredStates;   // parallel to conditions; non-zero reads as "must hold"
    cn_arr dependents;                 // constraints switched by this entry
};

class CNCondCnssHandler {
public:
    CNCondCnssHandler() = default;
    CNCondCnssHandler(const CNCondCnssHandler&) = delete;
    CNCondCnssHandler& operator=(const CNCondCnssHandler&) = delete;
    virtual ~CNCondCnssHandler();                   // deletes the entries

    // Takes ownership of the entry; null is ignored. Entries are not limited in number.
    virtual void push(cn_condCnssEntry* entry);
    virtual void clearPending();                    // deletes every entry
    // Switches dependents on and off from the conditions; sets the two flags below.
    virtual void evaluateConditions();
    virtual bool isRegisteredCns(const cn_constr* constraint) const = 0;

    int numEntries() const { return static_cast<int>(entries_.size()); }
    int switchedOn() const { return switchedOn_; }     // the last evaluation switched something on
    int switchedOff() const { return switchedOff_; }   // the last evaluation switched something off

private:
    std::vector<cn_condCnssEntry*> entries_;   // owned
    int switchedOn_ = 0;
    int switchedOff_ = 0;
};
