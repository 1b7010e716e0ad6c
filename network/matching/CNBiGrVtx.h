// network/matching/CNBiGrVtx.h
//
// CNBiGrVtx: one level-2 vertex (one equation or one DOF) with the indices of the vertices on the
// other side it is joined to. Edge lists never hold duplicates; their order is the insertion order,
// which the matching searches depend on.
// The lists of one side live in one CNBiGrAdjacency pool, and a CNBiGrVtx is a view into it: a
// large network has a vertex per equation and per DOF, and an array per vertex cost a heap
// allocation each, more than the matching itself. A view is valid until the next generateLevel2.
#pragma once

#include "network/containers/fatalErrors.h"

#include <utility>
#include <vector>

class CNBiGrVtx {
public:
    CNBiGrVtx(const unsigned* edges, unsigned count) : edges_(edges), count_(count) {}

    unsigned edgeCount() const { return count_; }
    // i >= edgeCount(): rangeError. Inline, as the matching searches ask it for every edge.
    unsigned edge(unsigned i) const
    {
        if (i >= count_)
            rangeError();
        return edges_[i];
    }
    bool hasEdge(unsigned other) const;

private:
    const unsigned* edges_;
    unsigned count_;
};

// The edge lists of one side's vertices, stored back to back (compressed rows): vertex v's edges
// are edges_[first_[v]] up to edges_[first_[v + 1]].
class CNBiGrAdjacency {
public:
    using Edge = std::pair<unsigned, unsigned>;   // (source vertex, sink vertex)

    // The lists of vertices 0 .. vertexCount - 1 of the source side (sinkSide false) or the sink
    // side, each in the order of edges and without repeats; every vertex named is below vertexCount.
    void build(unsigned vertexCount, const std::vector<Edge>& edges, bool sinkSide);
    void clear();
    // Built list by list: openVertex starts the next vertex's list, addEdge appends to it (the
    // caller keeps a list free of repeats); closeVertices(count) keeps the first count vertices,
    // which must hold every edge added.
    void openVertex() { first_.push_back(unsigned(edges_.size())); }
    void addEdge(unsigned other) { edges_.push_back(other); }
    void closeVertices(unsigned vertexCount);
    // The other side's lists of the same edges: vertex v lists the vertices of opposite whose lists
    // name v, in ascending order; every vertex named is below vertexCount.
    void buildReverse(unsigned vertexCount, const CNBiGrAdjacency& opposite);

    unsigned vertexCount() const { return unsigned(first_.empty() ? 0 : first_.size() - 1); }
    CNBiGrVtx vertex(unsigned v) const     // v >= vertexCount(): rangeError
    {
        if (v >= vertexCount())
            rangeError();
        return CNBiGrVtx(edges_.data() + first_[v], first_[v + 1] - first_[v]);
    }

private:
    std::vector<unsigned> first_;
    std::vector<unsigned> edges_;
};
