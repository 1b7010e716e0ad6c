// model/IdIndex.h
//
// IdIndex: finds the entries of a reference list by their object's id, and erases an object's
// entry, without scanning the list. The list stays the record of order; the index only follows
// it, so entries enter the list through append or insertAt and leave it through erase.
//
// The index is one open-addressed array (linear probing) of the id, its hash, the entry and its
// order. Node-based maps paid three heap nodes and two copies of the id per entry; on large
// models reading and deleting them missed the cache on every node, and their frees left the
// allocator much to merge. The array holds no node; only a match of the hash reads the id.
// The model stands on no other part of the program, so this table keeps its own probing rather
// than the solver's shared one (network/containers/LinearProbing.h); the two work alike.
//
// Before editing: an object is indexed under the id it had when it was listed. The lists it
// serves (a component space's positions, scalars, elements, couplings and connections) hold
// objects whose ids are read or given before they are listed and never change afterwards.
#pragma once

#include "model/MetaObject.h"
#include "model/TrackedRef.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace VARNSDK {

template <class T>
class IdIndex {
public:
    // Follows list, which must be empty now and outlive the index.
    explicit IdIndex(std::list<TrackedRef<T>>& list) : list_(list) {}
    IdIndex(const IdIndex&) = delete;
    IdIndex& operator=(const IdIndex&) = delete;

    // Appends an entry for the object (not yet listed) and indexes it; gives the new entry,
    // which heads the object's chain.
    TrackedRef<T>& append(T* object) { return add(list_.emplace(list_.end(), object), 0); }

    // Inserts an entry for the object (not yet listed) before place and indexes it, for a list
    // kept sorted by kind and, within a kind, by arrival (see groupedPlace): that pair then
    // ranks the entries of one id in list order.
    TrackedRef<T>& insertAt(typename std::list<TrackedRef<T>>::iterator place, T* object) {
        return add(list_.emplace(place, object), static_cast<const MetaObject*>(object)->getKind());
    }

    // The first entry in list order whose object has that id; null when there is none.
    const TrackedRef<T>* find(const std::string& id) const {
        if (size_ == 0) return nullptr;
        const std::size_t hash = hashOf(id);
        const Slot* first = nullptr;
        // Entries of one id share a probe run: the lowest order among them is the first listed.
        for (std::size_t i = home(hash); slots_[i].order != 0; i = next(i)) {
            const Slot& slot = slots_[i];
            if (slot.hash == hash && slot.id == id && (!first || slot.order < first->order)) first = &slot;
        }
        return first ? &*first->entry : nullptr;
    }

    // Erases the object's entry from the list; nothing when the object is not listed.
    void erase(const MetaObject* object) {
        if (!object || size_ == 0) return;
        std::size_t hole = slotOf(object);
        if (hole == slots_.size()) return;
        list_.erase(slots_[hole].entry);
        // Backward shift: a later entry of the run whose home does not lie between the hole and
        // itself moves into the hole, so no probe stops short of its entry.
        for (std::size_t j = next(hole); slots_[j].order != 0; j = next(j)) {
            const std::size_t h = home(slots_[j].hash);
            if (hole < j ? (hole < h && h <= j) : (hole < h || h <= j)) continue;
            slots_[hole] = std::move(slots_[j]);
            hole = j;
        }
        slots_[hole] = Slot();
        --size_;
    }

private:
    using Entry = typename std::list<TrackedRef<T>>::iterator;
    // Rank in the top 16 bits, arrival (from 1) below: entries of one id compare in list order,
    // and 0 marks an empty slot.
    static constexpr int kArrivalBits = 48;

    struct Slot {
        std::string id;            // the id the object had when it was listed
        Entry entry{};
        std::uint64_t order = 0;   // 0: empty
        std::size_t hash = 0;
    };

    static std::size_t hashOf(std::string_view id) { return std::hash<std::string_view>()(id); }
    std::size_t home(std::size_t hash) const {
        // Fibonacci hashing spreads the string hash's bits into the top bits that are kept.
        return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    std::size_t next(std::size_t i) const { return (i + 1) & (slots_.size() - 1); }

    // The slot of the object's entry, sought under its id (which never changes once listed);
    // slots_.size() when it is not indexed, as when its entry was erased already.
    std::size_t slotOf(const MetaObject* object) const {
        const std::size_t hash = hashOf(object->getId());
        for (std::size_t i = home(hash); slots_[i].order != 0; i = next(i))
            if (slots_[i].hash == hash && slots_[i].entry->getObject() == object) return i;
        return slots_.size();
    }

    TrackedRef<T>& add(Entry entry, int rank) {
        if (4 * (size_ + 1) > 3 * slots_.size()) grow();
        Slot slot;
        slot.id = entry->getObject()->getId();
        slot.hash = hashOf(slot.id);
        slot.entry = entry;
        slot.order = (std::uint64_t(rank) << kArrivalBits) | ++arrivals_;
        place(std::move(slot));
        ++size_;
        return *entry;
    }

    // Puts the slot at the first empty place of its probe run.
    void place(Slot&& slot) {
        std::size_t i = home(slot.hash);
        while (slots_[i].order != 0) i = next(i);
        slots_[i] = std::move(slot);
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 16 : 2 * slots_.size());
        old.swap(slots_);
        shift_ = 64;
        for (std::size_t c = slots_.size(); c > 1; c /= 2) --shift_;
        for (Slot& slot : old)
            if (slot.order != 0) place(std::move(slot));
    }

    std::list<TrackedRef<T>>& list_;
    std::vector<Slot> slots_;   // a power of two, at most three quarters used
    std::size_t size_ = 0;
    unsigned shift_ = 64;       // 64 - log2(slots_.size())
    std::uint64_t arrivals_ = 0;
};

}  // namespace VARNSDK
