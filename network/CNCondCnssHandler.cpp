// network/CNCondCnssHandler.cpp
#include "network/CNCondCnssHandler.h"

#include "network/graph/cn_constr.h"
#include "network/graph/cn_element.h"

#include <map>

// Switches dependent constraints on or off by the states of condition constraints. Entries are
// filled through the two add methods, handed to push and kept until clearPending deletes them. An
// evaluation walks the entries in order, enables the dependents of a holding entry at once and
// only marks those of a failing one. A second pass then disables the constraints whose mark is
// still set.
void cn_condCnssEntry::addCondition(cn_constr* condition, int requiredState)
{
    arrAppend(conditions, condition);
    requiredStates.push_back(requiredState);
}

void cn_condCnssEntry::addDependent(cn_constr* dependent)
{
    arrAppend(dependents, dependent);
}

bool cn_condCnssEntry::conditionsHold() const
{
    for (unsigned i = 0; i < conditions.count(); ++i) {
        auto* condition = static_cast<cn_constr*>(conditions.at(i));
        // A condition without a stored state counts as required not to hold.
        bool required = i < requiredStates.size() && requiredStates[i] != 0;
        if (condition == nullptr || (condition->holds(1) != 0) != required)
            return false;
    }
    return true;
}

CNCondCnssHandler::~CNCondCnssHandler()
{
    clearPending();
}

void CNCondCnssHandler::push(cn_condCnssEntry* entry)
{
    if (entry != nullptr)
        entries_.push_back(entry);
}

void CNCondCnssHandler::clearPending()
{
    for (cn_condCnssEntry* entry : entries_)
        delete entry;
    entries_.clear();
}

void CNCondCnssHandler::evaluateConditions()
{
    switchedOn_ = 0;
    switchedOff_ = 0;
    // Mark 1: no entry so far let the constraint be on. A later holding entry clears the mark,
    // so the outcome does not depend on the order of the entries.
    std::map<cn_constr*, int> marks;
    std::vector<cn_constr*> marked;   // first-marked order, so switching off is repeatable
    for (cn_condCnssEntry* entry : entries_) {
        bool hold = entry->conditionsHold();
        for (unsigned i = 0; i < entry->dependents.count(); ++i) {
            auto* dependent = static_cast<cn_constr*>(entry->dependents.at(i));
            if (dependent == nullptr)
                continue;
            if (hold) {
                // The zero stays in the map, so a later failing entry finds the dependent there
                // and cannot mark it again: entries that fail, hold and fail give 1, 0, 0.
                marks[dependent] = 0;
                if (dependent->isDisabled()) {
                    dependent->enable();
                    switchedOn_ = 1;
                }
            } else if (!dependent->isDisabled() && marks.find(dependent) == marks.end()) {
                marks[dependent] = 1;
                marked.push_back(dependent);
            }
        }
    }
    // Disabling waits for the last entry, which spares a constraint being switched off and on
    // again.
    for (cn_constr* constraint : marked) {
        if (marks[constraint] != 1)
            continue;
        constraint->disable();
        switchedOff_ = 1;
    }
}
