// network/matching/CNBiGrMtc.h
//
// CNBiGrMtc: one distribution of DOFs, a matching of equations to DOF on level 2 of one
// CNBipartiteGraph, plus the per-object use counts of the last countUse. The graph's searches
// see only its vertex match arrays (CNBiGrVertexMatch). Before editing: a matching means
// something only for the level 2 it was found on; after generateLevel2 find a new one.
#pragma once

#include "network/matching/CNBiGrVertexMatch.h"
#include "network/containers/KVNArray.h"

class CNBipartiteGraph;

class CNBiGrMtc : public CNBiGrVertexMatch {
public:
    explicit CNBiGrMtc(CNBipartiteGraph* graph);   // not owned; all arrays empty
    CNBiGrMtc(const CNBiGrMtc&) = default;         // copies the graph pointer and all four arrays
    CNBiGrMtc& operator=(const CNBiGrMtc&) = default;
    ~CNBiGrMtc() override = default;

    // Counts per sink group the DOF used by equations of source group g and by all others;
    // true when every equation of g is matched (g beyond the slots has none: true). No graph: false.
    bool countUse(unsigned g);
    unsigned usedByGroup(unsigned sinkId) const;    // 0 beyond the counted groups
    unsigned usedByOthers(unsigned sinkId) const;   // 0 beyond the counted groups
    // The sink group's DOF minus those used by the others; 0 cardinality without graph or slot.
    int freeDofFor(unsigned sinkId) const;
    // The one sink group that holds all equations of source group g, else kNone.
    unsigned soleSinkOf(unsigned g) const;
    void printResults() const;   // to the standard error stream

    CNBipartiteGraph* graph() const { return graph_; }

private:
    CNBipartiteGraph* graph_;
    KVNArray<unsigned> usedByOthers_;
    KVNArray<unsigned> usedByGroup_;
};
