// model/IdIndex.h
//
// IdIndex: finds the entries of a reference list by their object's id, and erases an object's
// entry, without scanning the list. The list stays the record of order; the index only follows
// it, so entries enter the list through append or insertAt and leave it through erase.
//
// Before editing: an object is indexed under the id it had when it was listed. The lists it
// serves (a component space's positions, scalars, elements, couplings and connections) hold
// objects whose ids are read or given before they are listed and never change afterwards.
#pragma once

#include "model/MetaObject.h"
#include "model/TrackedRef.h"

#include <cstdint>
#include <iterator>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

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
        const auto sameId = byId_.find(id);
        if (sameId == byId_.end()) return nullptr;
        return &*sameId->second.begin()->second;
    }

    // Erases the object's entry from the list; nothing when the object is not listed.
    void erase(const MetaObject* object) {
        const auto slot = byObject_.find(object);
        if (slot == byObject_.end()) return;
        const auto sameId = byId_.find(slot->second.id);
        sameId->second.erase(slot->second.order);
        if (sameId->second.empty()) byId_.erase(sameId);
        list_.erase(slot->second.entry);
        byObject_.erase(slot);
    }

private:
    using Entry = typename std::list<TrackedRef<T>>::iterator;
    using Order = std::pair<int, std::uint64_t>;   // rank, then arrival
    struct Slot {
        Entry entry;
        std::string id;   // the key of the entry in byId_
        Order order;      // its place among the entries of that id
    };

    TrackedRef<T>& add(Entry entry, int rank) {
        const std::string id = entry->getObject()->getId();
        const Order order{rank, nextOrder_++};
        byId_[id].emplace(order, entry);
        byObject_.emplace(entry->getObject(), Slot{entry, id, order});
        return *entry;
    }

    std::list<TrackedRef<T>>& list_;
    // Entries of one id by rank and arrival: the first is the first in list order.
    std::unordered_map<std::string, std::map<Order, Entry>> byId_;
    std::unordered_map<const MetaObject*, Slot> byObject_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace VARNSDK
