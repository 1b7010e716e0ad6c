// network/matching/CNBiGrGrp.h
//
// CNBiGrGrp: one group of the bipartite graph (a constraint's equations or an object's DOF).
// A slot is in use exactly when link equals its own index; a free slot's link chains the free list,
// and a free slot always has cardinality 0 and no members, so taking it needs no cleaning.
#pragma once

#include "network/containers/KVNArray.h"

#include <memory>
#include <unordered_map>

// Where each member of a large group stands in its list, so that an edge leaves without a search
// (an object used by every bar's angle is joined to a group per bar). Members are unique, so a
// place is the one match a search would find; a copy starts without places, and a place the
// list no longer holds is found again by a search.
class CNBiGrMemberPlaces {
public:
    CNBiGrMemberPlaces() = default;
    CNBiGrMemberPlaces(const CNBiGrMemberPlaces&) {}
    CNBiGrMemberPlaces& operator=(const CNBiGrMemberPlaces&) {
        places_.reset();
        return *this;
    }
    CNBiGrMemberPlaces(CNBiGrMemberPlaces&&) noexcept = default;
    CNBiGrMemberPlaces& operator=(CNBiGrMemberPlaces&&) noexcept = default;

    // After members.append.
    void appended(const KVNArray<unsigned>& members) {
        if (places_ != nullptr) placeLast(members);
    }
    // members.removeItem(member), the last member filling the hole; 1 when it was there.
    int remove(KVNArray<unsigned>& members, unsigned member) {
        if (places_ == nullptr && members.count() < kPlacedFrom) return members.removeItem(member);
        return removePlaced(members, member);
    }

private:
    static constexpr unsigned kPlacedFrom = 64;   // members from which a group keeps their places
    void placeLast(const KVNArray<unsigned>& members);
    int removePlaced(KVNArray<unsigned>& members, unsigned member);
    std::unique_ptr<std::unordered_map<unsigned, unsigned>> places_;
};

class CNBiGrGrp {
public:
    static constexpr unsigned kNone = 0xffffffffu;   // "no id"
    static constexpr int kMemberStep = 4;

    CNBiGrGrp() : members(0, kNone, kMemberStep) {}
    CNBiGrGrp(const CNBiGrGrp&) = default;
    CNBiGrGrp& operator=(const CNBiGrGrp&) = default;
    CNBiGrGrp(CNBiGrGrp&&) noexcept = default;
    CNBiGrGrp& operator=(CNBiGrGrp&&) noexcept = default;
    ~CNBiGrGrp() = default;

    KVNArray<unsigned> members;   // ids of joined groups on the other side, kept mutual
    CNBiGrMemberPlaces places;    // of members, in a large group
    int link = -1;                // own id in use; next free slot (-1 ends) while free
    int cardinality = 0;          // equations of a source group, DOF of a sink group
    int firstVertex = -1;         // source groups: first level-2 vertex, -1 until placed
    int typeId = 0;               // sink groups: DOF type rank copied to the level-2 vertices
};
