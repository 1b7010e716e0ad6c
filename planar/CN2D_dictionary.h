// planar/CN2D_dictionary.h
//
// CN2D_dictionary: the transformer's map from transfer objects to their dictionary entries, with
// the circle bindings (mid point, radius) that outlive each rebuild.
//
// Before editing: every key holds a full address. Keys cut to 32 bits let two objects whose
// addresses agree in the low half share one entry or one pair, i.e. wrong merges and constraints
// skipped as already present.
#pragma once

#include "network/containers/PatriciaTree.h"
#include "network/containers/PointerIndex.h"
#include "planar/cn2_dictEntry.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

// The key of one object.
inline std::uintptr_t wordKeyOf(const void* object)
{
    return reinterpret_cast<std::uintptr_t>(object);
}

class CN2D_dictionary {
public:
    CN2D_dictionary() = default;
    CN2D_dictionary(const CN2D_dictionary&) = delete;
    CN2D_dictionary& operator=(const CN2D_dictionary&) = delete;
    ~CN2D_dictionary();   // deletes the entries

    cn2_dictEntry* find(const CSTransfObj* object) const;   // null when the object has none

    // Find, or make and insert an empty entry of the kind. A transfer object always asks for
    // the kind of its dynamic type (entryOf dispatches so), so an entry found has that kind.
    cn2_pointDictEntry* pointEntry(CSTO2_point* point);
    cn2_paramDictEntry* paramEntry(CSTO_param* param);
    cn2_lineDictEntry* lineEntry(CSTO2_line* line);
    // A new circle entry takes its mid point and radius from the bindings.
    cn2_circleDictEntry* circleEntry(CSTO2_circle* circle);
    // The parameter's entry, made with arg as its network object when new; marked as made by
    // the manager either way.
    cn2_paramDictEntry* constParamEntry(CSTO_param* param, cn_object* arg);
    // By the object's dynamic kind: point, line, circle, parameter; any other gets a base entry.
    cn2_dictEntry* entryOf(CSTransfObj* object);

    // Bindings of a circle, kept across clear; also stored in the circle's entry (made if needed).
    void bindMidPoint(CSTO2_point* point, CSTO2_circle* circle);
    void bindRadius(CSTO_param* radius, CSTO2_circle* circle);
    // The element goes away: drops every binding of it as a circle, a mid point or a radius, so a
    // later object at the same address inherits none of them.
    void forgetBindings(const CSTransfObj* element);
    CSTO2_point* boundMidPoint(const CSTO2_circle* circle) const;   // null: none
    CSTO_param* boundRadius(const CSTO2_circle* circle) const;      // null: none

    void clear();                                   // deletes every entry; bindings stay
    unsigned count() const { return unsigned(made_.size()); }
    void reserve(std::size_t count)                  // room for count entries without regrowth
    {
        made_.reserve(count);
        places_.reserve(count);
    }
    // writeBack of every entry in the order they were made; the number of entries that copied a
    // value. Each entry copies from its representative only, so the order is free.
    int writeBack();
    // The entries whose representative is one of the network objects or transfer objects given:
    // what a writeBack must copy after a step that computed only those. A walk of every entry.
    std::vector<cn2_dictEntry*> entriesWrittenFrom(const std::unordered_set<const void*>& sources);
    static int writeBack(const std::vector<cn2_dictEntry*>& entries);
    // visit(entry) for every entry in key order (bit-reversed address order).
    template <class Visit>
    void forEachEntry(Visit visit) const;

private:
    template <class Entry, class Transfer>
    Entry* findOrMake(Transfer* object);

    // The entries in the order they were made, for writeBack, which runs on every drag step:
    // entries, their transfer objects and their network objects were allocated in about this
    // order, so the walk reads memory forwards where key order jumps at random.
    std::vector<cn2_dictEntry*> made_;
    // Each transfer object's place in made_. A flat table: a tree of nodes per key cost a chain
    // of scattered reads per look-up on a large drawing's rebuild.
    PointerIndex<unsigned> places_;
    cn2_dictEntry* nullEntry_ = nullptr;   // the null object's entry, which the table cannot key
    PatriciaTree<WordKey, CSTO2_point*> midPoints_;   // circle → mid point
    PatriciaTree<WordKey, CSTO_param*> radii_;        // circle → radius
};

// Key order is the order of the address bits read from bit 0: ascending bit-reversed addresses.
inline std::uintptr_t keyOrderOf(std::uintptr_t key)
{
    std::uintptr_t reversed = 0;
    for (int i = 0; i < WordKey::kBits; ++i, key >>= 1)
        reversed = (reversed << 1) | (key & 1u);
    return reversed;
}

template <class Visit>
void CN2D_dictionary::forEachEntry(Visit visit) const
{
    std::vector<std::pair<std::uintptr_t, cn2_dictEntry*>> ordered;
    ordered.reserve(made_.size());
    for (cn2_dictEntry* entry : made_)
        ordered.emplace_back(keyOrderOf(wordKeyOf(entry->transfer())), entry);
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& keyed : ordered)
        visit(keyed.second);
}
