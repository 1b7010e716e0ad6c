// network/matching/CNBiGrVtx.cpp
#include "network/matching/CNBiGrVtx.h"

#include "network/containers/fatalErrors.h"

#include <algorithm>

bool CNBiGrVtx::hasEdge(unsigned other) const
{
    for (unsigned i = 0; i < count_; ++i)
        if (edges_[i] == other)
            return true;
    return false;
}

void CNBiGrAdjacency::build(unsigned vertexCount, const std::vector<Edge>& edges, bool sinkSide)
{
    auto own = [sinkSide](const Edge& edge) { return sinkSide ? edge.second : edge.first; };
    auto other = [sinkSide](const Edge& edge) { return sinkSide ? edge.first : edge.second; };
    // A counting sort by vertex, stable so that each list keeps the order the edges came in.
    first_.assign(vertexCount + 1, 0);
    for (const Edge& edge : edges)
        ++first_[own(edge) + 1];
    for (unsigned v = 0; v < vertexCount; ++v)
        first_[v + 1] += first_[v];
    edges_.resize(edges.size());
    std::vector<unsigned> next(first_.begin(), first_.end() - 1);
    for (const Edge& edge : edges) {
        const unsigned v = own(edge);
        // A repeated edge is dropped, as adding it to a list twice would be.
        if (!CNBiGrVtx(edges_.data() + first_[v], next[v] - first_[v]).hasEdge(other(edge)))
            edges_[next[v]++] = other(edge);
    }
    // Dropped repeats leave gaps at the ends of their lists; close them up.
    unsigned end = 0;
    for (unsigned v = 0; v < vertexCount; ++v) {
        const unsigned begin = end;
        for (unsigned i = first_[v]; i < next[v]; ++i)
            edges_[end++] = edges_[i];
        first_[v] = begin;
    }
    first_[vertexCount] = end;
    edges_.resize(end);
}

void CNBiGrAdjacency::closeVertices(unsigned vertexCount)
{
    first_.resize(vertexCount);
    first_.push_back(unsigned(edges_.size()));
}

void CNBiGrAdjacency::buildReverse(unsigned vertexCount, const CNBiGrAdjacency& opposite)
{
    // A counting sort of the opposite lists; walking them in vertex order fills each list in
    // ascending order, and lists without repeats give none.
    first_.assign(vertexCount + 1, 0);
    for (unsigned v : opposite.edges_)
        ++first_[v + 1];
    for (unsigned v = 0; v < vertexCount; ++v)
        first_[v + 1] += first_[v];
    edges_.resize(opposite.edges_.size());
    // first_[v] serves as v's write cursor and ends where v + 1's list begins; a shift by one
    // then gives the starts back.
    const unsigned oppositeCount = opposite.vertexCount();
    for (unsigned w = 0; w < oppositeCount; ++w)
        for (unsigned i = opposite.first_[w]; i < opposite.first_[w + 1]; ++i)
            edges_[first_[opposite.edges_[i]]++] = w;
    std::copy_backward(first_.begin(), first_.end() - 1, first_.end());
    first_[0] = 0;
}

void CNBiGrAdjacency::clear()
{
    first_.clear();
    edges_.clear();
}
