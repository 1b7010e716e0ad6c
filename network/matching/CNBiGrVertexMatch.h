// network/matching/CNBiGrVertexMatch.h
//
// CNBiGrVertexMatch: a matching on level 2 of a CNBipartiteGraph as the graph's searches see it:
// per equation vertex its DOF vertex, per DOF vertex its equation vertex, kNone for unmatched.
// The graph fills and changes only this; CNBiGrMtc, the matching the manager keeps, adds what it
// reads of the graph, so the matching uses the graph and never the other way round.
#pragma once

#include "network/containers/KVNArray.h"

class CNBiGrVertexMatch {
public:
    static constexpr unsigned kNone = 0xffffffffu;

    CNBiGrVertexMatch() : sourceMatch_(0, kNone), sinkMatch_(0, kNone) {}   // both arrays empty
    CNBiGrVertexMatch(const CNBiGrVertexMatch&) = default;
    CNBiGrVertexMatch& operator=(const CNBiGrVertexMatch&) = default;
    virtual ~CNBiGrVertexMatch() = default;

    // Vertex-to-vertex match arrays (kNone for unmatched), written by the graph's searches.
    KVNArray<unsigned>& sourceMatch() { return sourceMatch_; }
    KVNArray<unsigned>& sinkMatch() { return sinkMatch_; }
    const KVNArray<unsigned>& sourceMatch() const { return sourceMatch_; }
    const KVNArray<unsigned>& sinkMatch() const { return sinkMatch_; }

private:
    KVNArray<unsigned> sourceMatch_;
    KVNArray<unsigned> sinkMatch_;
};
