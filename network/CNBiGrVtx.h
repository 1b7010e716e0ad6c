// network/CNBiGrVtx.h
//
// CNBiGrVtx: one level-2 vertex (one equation or one DOF) with the indices of the vertices on the
// other side it is joined to. Edge lists never hold duplicates; their order is the insertion order,
// which the matching searches depend on.
#pragma once

#include "network/KVNArray.h"

class CNBiGrVtx {
public:
    static constexpr unsigned kNone = 0xffffffffu;
    static constexpr int kEdgeStep = 6;

    CNBiGrVtx() : edges(0, kNone, kEdgeStep) {}
    CNBiGrVtx(const CNBiGrVtx&) = default;
    CNBiGrVtx& operator=(const CNBiGrVtx&) = default;
    virtual ~CNBiGrVtx() = default;

    static const CNBiGrVtx& defaultVertex();   // no edges; the fill value of vertex arrays

    void addEdge(unsigned other);              // appended unless already present
    void reset() { edges = defaultVertex().edges; }
    unsigned edgeCount() const { return edges.count(); }
    unsigned edge(unsigned i) const { return *edges.at(i); }   // i >= edgeCount(): rangeError

    KVNArray<unsigned> edges;
};
