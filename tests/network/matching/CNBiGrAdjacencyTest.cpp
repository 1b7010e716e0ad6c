// tests/network/matching/CNBiGrAdjacencyTest.cpp
#include "network/matching/CNBiGrVtx.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<unsigned> edgesOf(const CNBiGrAdjacency& adjacency, unsigned v)
{
    const CNBiGrVtx vertex = adjacency.vertex(v);
    std::vector<unsigned> out;
    for (unsigned i = 0; i < vertex.edgeCount(); ++i)
        out.push_back(vertex.edge(i));
    return out;
}

// Edges (source, sink) in the order generateLevel2 makes them, with one repeat.
const std::vector<CNBiGrAdjacency::Edge> kEdges = {{2, 0}, {0, 0}, {1, 3}, {2, 0}, {0, 3}, {0, 1}};

TEST(CNBiGrAdjacency, EachSideKeepsTheOrderOfTheEdgesWithoutRepeats)
{
    CNBiGrAdjacency sources;
    // The flag picks the side that owns the lists: false groups the edges by source, true by sink.
    sources.build(4, kEdges, false);
    ASSERT_EQ(sources.vertexCount(), 4u);
    // The order is that of the edge list, not sorted: source 0 meets sinks 0, 3 and 1 in turn.
    EXPECT_EQ(edgesOf(sources, 0), (std::vector<unsigned>{0, 3, 1}));
    EXPECT_EQ(edgesOf(sources, 1), (std::vector<unsigned>{3}));
    EXPECT_EQ(edgesOf(sources, 2), (std::vector<unsigned>{0}));   // the repeat is dropped
    EXPECT_EQ(edgesOf(sources, 3), (std::vector<unsigned>{}));   // a vertex without edges
    EXPECT_TRUE(sources.vertex(0).hasEdge(3));
    EXPECT_FALSE(sources.vertex(1).hasEdge(0));

    CNBiGrAdjacency sinks;
    sinks.build(4, kEdges, true);
    // Sink 0 occurs with sources 2, 0 and again 2; the first occurrence keeps its place, which
    // gives 2, 0.
    EXPECT_EQ(edgesOf(sinks, 0), (std::vector<unsigned>{2, 0}));
    EXPECT_EQ(edgesOf(sinks, 1), (std::vector<unsigned>{0}));
    EXPECT_EQ(edgesOf(sinks, 2), (std::vector<unsigned>{}));
    EXPECT_EQ(edgesOf(sinks, 3), (std::vector<unsigned>{1, 0}));
}

TEST(CNBiGrAdjacency, RebuildAndClearReplaceEveryList)
{
    CNBiGrAdjacency adjacency;
    adjacency.build(4, kEdges, false);
    // The count limits only the owning side: sink 5 is accepted with two source vertices, and
    // nothing of the four earlier lists remains.
    adjacency.build(2, {{1, 5}}, false);
    EXPECT_EQ(adjacency.vertexCount(), 2u);
    EXPECT_EQ(edgesOf(adjacency, 0), (std::vector<unsigned>{}));
    EXPECT_EQ(edgesOf(adjacency, 1), (std::vector<unsigned>{5}));
    adjacency.clear();
    EXPECT_EQ(adjacency.vertexCount(), 0u);
}

TEST(CNBiGrAdjacencyDeathTest, ReadingPastTheEndIsARangeError)
{
    CNBiGrAdjacency adjacency;
    adjacency.build(1, {{0, 7}}, false);
    // The range error ends the process, so each read runs in a child process of the death test.
    // With one vertex holding one edge, index 1 is the first past the end in both cases.
    EXPECT_EXIT(adjacency.vertex(1), ::testing::ExitedWithCode(255), "range error");
    EXPECT_EXIT(adjacency.vertex(0).edge(1), ::testing::ExitedWithCode(255), "range error");
}

}  // namespace
