// planar/CNCondCnssHandlerND.h
//
// CNCondCnssHandlerND: the planar solver's conditional constraints. Each entry ties then-
// descriptions to if-conditions (descriptions tested with holds(), each possibly negated); after
// a change was evaluated, evaluateConditions reactivates a description when any entry listing it
// has holding conditions and deactivates it when none has. The solver rebuilds its network from
// the descriptions, so switching a description is all a conditional constraint does.
//
// Before editing: the handler owns its entries, never the descriptions. A description must be
// taken out with removeUsing before it is deleted, or an entry keeps a dangling pointer.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class cnContext;
class netDescr;

// One conditional entry: the then-descriptions are wanted while every if-condition i holds
// (negation flag 0) or does not hold (negation flag non-zero).
class cn_condCnssEntryND {
public:
    // Copies both lists and the name (a null or empty name gives none); one negation bit per
    // flag. A condition without a flag is not negated. The context (may be null) is not owned.
    cn_condCnssEntryND(const char* name, const std::vector<netDescr*>& ifConditions,
                       const std::vector<int>& negations, const std::vector<netDescr*>& thenDescriptions,
                       cnContext* context);
    cn_condCnssEntryND(const cn_condCnssEntryND&) = delete;
    cn_condCnssEntryND& operator=(const cn_condCnssEntryND&) = delete;
    virtual ~cn_condCnssEntryND() = default;

    // True when every if-condition is satisfied (true without conditions). Prints the entry
    // first when the context's DBG_P_CCNS_STATE is on.
    bool conditionsHold() const;
    // The CNIfConds block: marks and headings to standard output, each description's own line
    // to standard error.
    void print() const;

    const char* name() const { return name_.empty() ? nullptr : name_.c_str(); }   // null: none
    const std::vector<netDescr*>& ifConditions() const { return ifConditions_; }
    const std::vector<netDescr*>& thenDescriptions() const { return thenDescriptions_; }
    bool isNegated(int index) const;   // false past the end of the flags
    // Condition `index` currently gives what the entry asks of it.
    bool conditionSatisfied(int index) const;
    bool hasIfCondition(const netDescr* description) const;
    // Takes every occurrence of the description out of the then-list; true when there was one.
    bool removeThenDescription(const netDescr* description);

private:
    bool allSatisfied() const;   // conditionsHold without the trace print

    std::string name_;
    std::vector<netDescr*> ifConditions_;       // not owned
    std::vector<netDescr*> thenDescriptions_;   // not owned
    std::vector<bool> negations_;
    cnContext* context_;
};

class CNCondCnssHandlerND {
public:
    CNCondCnssHandlerND() = default;
    CNCondCnssHandlerND(const CNCondCnssHandlerND&) = delete;
    CNCondCnssHandlerND& operator=(const CNCondCnssHandlerND&) = delete;
    virtual ~CNCondCnssHandlerND();   // deletes the entries, never the descriptions

    // Appends the entry and owns it from now on; null is ignored. Entries are not limited in number.
    virtual void push(cn_condCnssEntryND* entry);
    // Deletes entry `index`; the last entry moves into its place. Nothing for an index out of range.
    virtual void removeAt(int index);
    virtual void clearPending();   // deletes every entry
    // Reactivates and deactivates the then-descriptions from the conditions (printing
    // "reactivate: " / "deactivate: " before the description's line); sets the two flags.
    virtual void evaluateConditions();
    // Called before the description goes away: an entry that tests it is deleted, and its other
    // then-descriptions are made active again; from other entries' then-lists it is taken out,
    // and an entry left with an empty then-list is deleted.
    virtual void removeUsing(netDescr* description);

    int switchedOn() const { return switchedOn_; }     // the last evaluation reactivated a description
    int switchedOff() const { return switchedOff_; }   // the last evaluation deactivated a description
    int count() const { return static_cast<int>(entries_.size()); }
    cn_condCnssEntryND* entryAt(int index) const;      // null for an index out of range

private:
    // Adds delta to the count of every description the entry names (once per entry).
    void countMentions(const cn_condCnssEntryND* entry, int delta);

    std::vector<cn_condCnssEntryND*> entries_;   // owned
    // How many entries name each description, never less than the truth. Removing an element
    // asks removeUsing about each of its descriptions, and most are named by no entry: they are
    // answered without a walk over every entry.
    std::unordered_map<const netDescr*, int> mentions_;
    int switchedOn_ = 0;
    int switchedOff_ = 0;
};
