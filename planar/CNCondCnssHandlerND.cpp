// planar/CNCondCnssHandlerND.cpp
#include "planar/CNCondCnssHandlerND.h"

#include "network/containers/PatriciaTree.h"
#include "network/cnContext.h"
#include "planar/netDescr.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// The marks go to standard output and the description lines to standard error; flushing the
// mark first keeps each line whole when both streams reach one terminal or file.
void printMarked(const char* mark, const netDescr* description)
{
    std::fputs(mark, stdout);
    std::fflush(stdout);
    description->print();
}

// The key is the unaltered address because evaluateConditions casts it back to a pointer when it
// drains the marks.
std::uintptr_t keyOf(const netDescr* description)
{
    return reinterpret_cast<std::uintptr_t>(description);
}

}  // namespace

// ---- cn_condCnssEntryND ----------------------------------------------------------------------

cn_condCnssEntryND::cn_condCnssEntryND(const char* name, const std::vector<netDescr*>& ifConditions,
                                       const std::vector<int>& negations,
                                       const std::vector<netDescr*>& thenDescriptions,
                                       cnContext* context)
    : name_(name != nullptr ? name : ""), ifConditions_(ifConditions),
      thenDescriptions_(thenDescriptions), context_(context)
{
    // Flags become plain booleans, any nonzero value meaning negated. The list may be shorter than
    // the condition list, since isNegated answers for a missing position.
    negations_.reserve(negations.size());
    for (int flag : negations)
        negations_.push_back(flag != 0);
}

// An index outside the flags counts as not negated, so a condition without a flag is tested as it
// stands.
bool cn_condCnssEntryND::isNegated(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < negations_.size() && negations_[size_t(index)];
}

// The inequality acts as an exclusive or: a negated condition that does not hold gives false !=
// true, hence satisfied, while a negated one that holds gives true != true, hence not. The index
// must be valid, as only the flag look-up checks its range.
bool cn_condCnssEntryND::conditionSatisfied(int index) const
{
    return ifConditions_[size_t(index)]->holds() != isNegated(index);
}

// The conditions are joined by "and", stopping at the first that fails. With no conditions the
// result is true, so such an entry keeps its descriptions switched on.
bool cn_condCnssEntryND::allSatisfied() const
{
    for (size_t i = 0; i < ifConditions_.size(); ++i)
        if (!conditionSatisfied(int(i)))
            return false;
    return true;
}

// With the debug switch on, print tests the conditions itself before they are tested again for the
// result, so holds() runs more than once per condition.
bool cn_condCnssEntryND::conditionsHold() const
{
    if (context_ != nullptr && context_->DBG_P_CCNS_STATE)
        print();
    return allSatisfied();
}

void cn_condCnssEntryND::print() const
{
    std::fputs("\n-------------------\nCNIfConds\n", stdout);
    for (size_t i = 0; i < ifConditions_.size(); ++i) {
        // Exactly three characters and the terminator, such as "+ !" for a satisfied negated
        // condition; a longer format would be cut off.
        char mark[4];
        std::snprintf(mark, sizeof mark, "%c %c", conditionSatisfied(int(i)) ? '+' : '-',
                      isNegated(int(i)) ? '!' : ' ');
        printMarked(mark, ifConditions_[i]);
    }
    std::fputs("CNThenCnss\n", stdout);
    const char* mark = allSatisfied() ? "+ " : "- ";
    for (const netDescr* description : thenDescriptions_)
        printMarked(mark, description);
}

bool cn_condCnssEntryND::hasIfCondition(const netDescr* description) const
{
    return std::find(ifConditions_.begin(), ifConditions_.end(), description) != ifConditions_.end();
}

// Drops every occurrence and leaves the conditions alone. The result tells the caller whether the
// handler's mention count for this description must go down.
bool cn_condCnssEntryND::removeThenDescription(const netDescr* description)
{
    auto kept = std::remove(thenDescriptions_.begin(), thenDescriptions_.end(), description);
    bool found = kept != thenDescriptions_.end();
    thenDescriptions_.erase(kept, thenDescriptions_.end());
    return found;
}

// ---- CNCondCnssHandlerND ---------------------------------------------------------------------

CNCondCnssHandlerND::~CNCondCnssHandlerND()
{
    clearPending();
}

// mentions_ holds the number of entries naming a description, not the number of times it is named.
// An entry testing A and ruling A, B, B adds 1 to A and 1 to B.
void CNCondCnssHandlerND::countMentions(const cn_condCnssEntryND* entry, int delta)
{
    std::vector<const netDescr*> named(entry->ifConditions().begin(), entry->ifConditions().end());
    named.insert(named.end(), entry->thenDescriptions().begin(), entry->thenDescriptions().end());
    // unique drops only neighbouring duplicates, so the pointers have to be sorted first.
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    for (const netDescr* description : named) {
        auto found = mentions_.emplace(description, 0).first;
        found->second += delta;
        if (found->second <= 0)
            mentions_.erase(found);
    }
}

// The handler takes ownership and deletes the entry later, so the same entry must not be pushed
// twice.
void CNCondCnssHandlerND::push(cn_condCnssEntryND* entry)
{
    if (entry == nullptr)
        return;
    entries_.push_back(entry);
    countMentions(entry, 1);
}

cn_condCnssEntryND* CNCondCnssHandlerND::entryAt(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return entries_[size_t(index)];
}

void CNCondCnssHandlerND::removeAt(int index)
{
    cn_condCnssEntryND* entry = entryAt(index);
    if (entry == nullptr)
        return;
    // Must come before the delete, because the counts are taken from the entry's own lists.
    countMentions(entry, -1);
    // The last entry fills the gap, so order is not kept and a loop that removes at i must look at
    // i again.
    entries_[size_t(index)] = entries_.back();
    entries_.pop_back();
    delete entry;
}

void CNCondCnssHandlerND::clearPending()
{
    for (cn_condCnssEntryND* entry : entries_)
        delete entry;
    entries_.clear();
    mentions_.clear();
}

void CNCondCnssHandlerND::evaluateConditions()
{
    // Both flags describe this run only and are set by actual switches, not by descriptions
    // already in the wanted state.
    switchedOn_ = 0;
    switchedOff_ = 0;
    // Mark 1: no entry so far wants the description. A later holding entry clears the mark, so
    // the outcome does not depend on the order of the entries. Keyed by the whole address: two
    // descriptions must never share a mark.
    PatriciaTree<WordKey, int> marks;
    for (const cn_condCnssEntryND* entry : entries_) {
        bool hold = entry->conditionsHold();
        for (netDescr* description : entry->thenDescriptions()) {
            bool active = description->isActive() != 0;
            if (hold) {
                *marks.findOrInsert(keyOf(description)) = 0;
                if (!active) {
                    printMarked("reactivate: ", description);
                    description->activate();
                    switchedOn_ = 1;
                }
            } else if (active && !marks.contains(keyOf(description))) {
                *marks.findOrInsert(keyOf(description)) = 1;
            }
        }
    }
    // Switching off waits until all entries have been tested. If one entry fails and another holds
    // for the same active description, its mark ends at 0 in either order and it stays on.
    std::uintptr_t key = 0;
    while (marks.first(key)) {
        int mark = 0;
        marks.remove(key, mark);
        if (mark != 1)
            continue;
        auto* description = reinterpret_cast<netDescr*>(key);
        printMarked("deactivate: ", description);
        description->deactivate();
        switchedOff_ = 1;
    }
}

// An entry that tests the description goes as a whole, since its conditions can no longer be
// judged; one that only rules it loses just that name, and goes too if nothing is left to rule.
void CNCondCnssHandlerND::removeUsing(netDescr* description)
{
    // The counts spare a scan of all entries for a description that none of them names.
    if (mentions_.find(description) == mentions_.end())
        return;
    int i = 0;
    while (i < count()) {
        cn_condCnssEntryND* entry = entries_[size_t(i)];
        if (entry->hasIfCondition(description)) {
            // Without its entry nothing would ever switch these back on: leave them in force and
            // let the next evaluation switch off those that another entry still rules.
            for (netDescr* then : entry->thenDescriptions())
                if (then != description && then->isActive() == 0) {
                    printMarked("reactivate: ", then);
                    then->activate();
                }
            removeAt(i);
        } else if (entry->removeThenDescription(description)) {
            // The entry does not test it (checked above): it no longer names it at all.
            auto found = mentions_.find(description);
            // Lowered by hand because a later countMentions on this entry no longer sees the name.
            // If the entry is removed just below, only its remaining names are counted down, so
            // nothing is subtracted twice.
            if (found != mentions_.end() && --found->second <= 0)
                mentions_.erase(found);
            if (entry->thenDescriptions().empty())
                removeAt(i);
            else
                ++i;
        } else {
            ++i;
        }
    }
}
