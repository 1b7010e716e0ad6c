// model/extras/OwnerListHelpers.h
//
// The list chores of a container whose children take their own entries out of its owning
// list when they are deleted: deleting them all, erasing a child's entries, handing out copies.
#pragma once

#include <algorithm>
#include <cstddef>

#include "model/TrackedRef.h"

namespace VARNSDK {

// A container's destructor: each child erases its own entry while it is deleted, so the front
// entry is deleted once for every entry the list had; what is left is freed with the list.
template <class T>
void deleteFromFront(OwnerList<T>& list) {
    for (std::size_t count = list.size(); count > 0 && !list.empty(); --count) OwnerPtr<T>(list.front()).reset();
    list.deleteAll();
}

// Erases the entry of list that refers to the object of entry, then releases entry. Gives the
// object's number, 0 for a null reference. A container lists each child once, so the search
// ends at its entry; deleted front first, each child is found at once, and a teardown of n
// children costs n steps rather than n * n / 2.
template <class T>
int eraseEntries(OwnerList<T>& list, TrackedRef<T>& entry) {
    const int removedNumber = entry ? entry->getNumber() : 0;
    const MetaObject* target = entry.getObject();
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const TrackedRef<T>& candidate) { return candidate.getObject() == target; });
    if (found != list.end()) list.erase(found);
    entry.release();
    return removedNumber;
}

// Replaces out by new references to the entries of list, in order, unless out is the list itself.
template <class T>
int copyReferences(const std::list<TrackedRef<T>>& list, RefList<T>& out) {
    if (&out == &list) return 0;
    out.clear();
    for (const TrackedRef<T>& entry : list) out.emplace_back(entry);
    return 0;
}

}  // namespace VARNSDK
