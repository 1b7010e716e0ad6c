// tests/network/matching/CNBiGrTypedRedistributionTest.cpp
//
// CNBipartiteGraph::redistributeByType. Small graphs traced by hand give the exact result; random
// graphs check that every redistribution leaves a valid matching with as many matched equations,
// and that a refusal leaves the matching untouched. Sink types are ranks of the type order.
#include "network/matching/CNBipartiteGraph.h"

#include "network/matching/CNBiGrMtc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNone = CNBipartiteGraph::kNone;

struct Object {
    char letter;
    int dof;
    int rank;   // position of the object's type in the type order
};

struct Constraint {
    int equations;
    std::string objects;
};

// Builds the graph in the given object order, then sets the matching to the hand-given pairs
// (equation vertex, DOF vertex).
class Fixture {
public:
    Fixture(const std::vector<Object>& objects, const std::vector<Constraint>& constraints)
        : graph(0, 0), matching(&graph)
    {
        std::vector<unsigned> order;
        for (const Object& object : objects) {
            order.push_back(graph.addSinkGroup(object.dof));
            graph.setSinkType(order.back(), object.rank);
            letters += object.letter;
        }
        for (const Constraint& constraint : constraints) {
            unsigned s = graph.addSourceGroup(constraint.equations);
            for (char letter : constraint.objects)
                graph.addEdge(s, order[letters.find(letter)]);
        }
        graph.generateLevel2(order);
    }

    void match(const std::vector<std::pair<unsigned, unsigned>>& pairs)
    {
        matching.sourceMatch().resize(graph.sourceVertexCount(), true);
        matching.sinkMatch().resize(graph.sinkVertexCount(), true);
        for (unsigned u = 0; u < graph.sourceVertexCount(); ++u)
            matching.sourceMatch().set(u, kNone);
        for (unsigned k = 0; k < graph.sinkVertexCount(); ++k)
            matching.sinkMatch().set(k, kNone);
        for (const auto& pair : pairs) {
            matching.sourceMatch().set(pair.first, pair.second);
            matching.sinkMatch().set(pair.second, pair.first);
        }
    }

    // The object letter of each equation's DOF, in equation order ('-' when unmatched).
    std::string objectsOfEquations() const
    {
        std::string out;
        for (unsigned u = 0; u < matching.sourceMatch().count(); ++u) {
            unsigned k = *matching.sourceMatch().at(u);
            out += k == kNone ? '-' : letters[graph.sinkGroupOfVertex(k)];
        }
        return out;
    }

    CNBipartiteGraph graph;
    CNBiGrMtc matching;
    std::string letters;
};

struct RedistributionCase {
    const char* name;
    std::vector<Object> objects;
    std::vector<Constraint> constraints;
    std::vector<std::pair<unsigned, unsigned>> before;
    bool released;
    const char* after;   // object of each equation afterwards
};
void PrintTo(const RedistributionCase& c, std::ostream* out) { *out << c.name; }

const RedistributionCase kCases[] = {
    // One run: A's DOF is released towards C, then phase B hands the equation on to B, the first
    // free DOF after A in the run.
    {"single_run_moves_on_to_next_object", {{'A', 1, 0}, {'B', 1, 0}, {'C', 1, 0}}, {{1, "ABC"}},
     {{0, 0}}, true, "B"},
    // Runs A | B C: run 0 has only its last DOF, so B's DOF (run 1) is released, the equation goes to
    // C (same rank, later, other object) and phase B ends at the end of run 0.
    {"second_run_moves_within_its_type", {{'A', 1, 0}, {'B', 1, 1}, {'C', 1, 1}}, {{1, "ABC"}},
     {{0, 1}}, true, "C"},
    // Runs A A | B C; c on B, d on A's DOF 0. Releasing B: c finds A's free DOF 1 (earlier rank), so
    // d's DOF 0 is offered on; d reaches C (run rank, after B). c takes A's DOF 1, A's DOF 0 is freed.
    {"earlier_rank_takes_over", {{'A', 2, 0}, {'B', 1, 1}, {'C', 1, 1}}, {{1, "AB"}, {1, "AC"}},
     {{0, 2}, {1, 0}}, true, "AC"},
    // Ranks need not be dense: 3 and 7 order the runs exactly as 0 and 1 do.
    {"sparse_ranks_act_like_dense_ones", {{'A', 2, 3}, {'B', 1, 7}, {'C', 1, 7}}, {{1, "AB"}, {1, "AC"}},
     {{0, 2}, {1, 0}}, true, "AC"},
    // Nothing to release: c can only use A.
    {"no_other_dof", {{'A', 1, 0}, {'B', 1, 0}}, {{1, "A"}}, {{0, 0}}, false, "A"},
    // Equations in vertex order: b (via B), c (C), d (D). D and C are tried first and cannot move;
    // the third try, B, reaches the free E, so b moves there.
    {"third_try_of_a_run_moves", {{'A', 1, 0}, {'B', 1, 0}, {'C', 1, 0}, {'D', 1, 0}, {'E', 1, 0}},
     {{1, "D"}, {1, "C"}, {1, "BE"}}, {{2, 3}, {1, 2}, {0, 1}}, true, "ECD"},
    // The same without the edge to E: every try of the run fails.
    {"every_try_of_a_run_fails", {{'A', 1, 0}, {'B', 1, 0}, {'C', 1, 0}, {'D', 1, 0}, {'E', 1, 0}},
     {{1, "D"}, {1, "C"}, {1, "B"}}, {{2, 3}, {1, 2}, {0, 1}}, false, "BCD"},
    // Runs A A | B C D E; equations b (on B), e (on A's DOF 0), c, d. D and C cannot move; b
    // reaches E only through A's free DOF 1, which frees A's DOF 0 for e to move on to E.
    {"third_try_moves_through_an_earlier_rank",
     {{'A', 2, 0}, {'B', 1, 1}, {'C', 1, 1}, {'D', 1, 1}, {'E', 1, 1}},
     {{1, "D"}, {1, "C"}, {1, "AB"}, {1, "AE"}}, {{3, 4}, {2, 3}, {0, 2}, {1, 0}}, true, "AECD"},
};

class RedistributionTest : public ::testing::TestWithParam<RedistributionCase> {};

TEST_P(RedistributionTest, MatchesTheHandTrace)
{
    const RedistributionCase& c = GetParam();
    Fixture fixture(c.objects, c.constraints);
    fixture.match(c.before);
    unsigned counted;
    ASSERT_TRUE(fixture.graph.isValidMatching(fixture.matching, counted, 0));
    EXPECT_EQ(fixture.graph.redistributeByType(fixture.matching, 0, 1), c.released);
    EXPECT_EQ(fixture.objectsOfEquations(), c.after);
    EXPECT_TRUE(fixture.graph.isValidMatching(fixture.matching, counted, 0));
}

INSTANTIATE_TEST_SUITE_P(Table, RedistributionTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNBiGrTypedRedistribution, InvalidMatchingIsRefusedUnchanged)
{
    Fixture fixture({{'A', 1, 0}, {'B', 1, 0}, {'C', 1, 0}}, {{1, "ABC"}});
    fixture.match({{0, 0}});
    fixture.matching.sinkMatch().set(0, kNone);   // one direction only
    EXPECT_FALSE(fixture.graph.redistributeByType(fixture.matching, 1, 1));
    EXPECT_EQ(*fixture.matching.sourceMatch().at(0), 0u);
    EXPECT_EQ(*fixture.matching.sinkMatch().at(0), kNone);
}

TEST(CNBiGrTypedRedistribution, RandomGraphsKeepValidMatchingsOfTheSameSize)
{
    std::mt19937 random(4711);
    auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int released = 0;
    for (int n = 0; n < 500; ++n) {
        SCOPED_TRACE("graph " + std::to_string(n));
        CNBipartiteGraph graph(0, 0);
        std::vector<std::pair<int, unsigned>> ranked;   // (rank, sink id)
        int objects = draw(2, 6);
        for (int k = 0; k < objects; ++k) {
            unsigned id = graph.addSinkGroup(draw(1, 3));
            int rank = draw(0, 3);
            graph.setSinkType(id, rank);
            ranked.push_back({rank, id});
        }
        for (int s = draw(1, 6); s > 0; --s) {
            unsigned id = graph.addSourceGroup(draw(1, 2));
            for (const auto& object : ranked)
                if (draw(0, 2) == 0)
                    graph.addEdge(id, object.second);
        }
        // The group order sorts objects by rank; every fourth graph keeps them unsorted.
        if (n % 4 != 0)
            std::stable_sort(ranked.begin(), ranked.end(),
                             [](const auto& x, const auto& y) { return x.first < y.first; });
        std::vector<unsigned> order;
        for (const auto& object : ranked)
            order.push_back(object.second);
        graph.generateLevel2(order);
        CNBiGrMtc matching(&graph);
        int partial = n % 3 == 0;
        if (!graph.findFirstMatching(matching, partial))
            continue;
        unsigned before;
        ASSERT_TRUE(graph.isValidMatching(matching, before, partial));
        for (int round = 0; round < 3; ++round) {
            CNBiGrMtc copy = matching;
            bool moved = graph.redistributeByType(matching, partial, 1);
            unsigned after;
            ASSERT_TRUE(graph.isValidMatching(matching, after, partial));
            EXPECT_EQ(after, before);
            if (!moved) {
                for (unsigned k = 0; k < matching.sinkMatch().count(); ++k)
                    ASSERT_EQ(*matching.sinkMatch().at(k), *copy.sinkMatch().at(k));
                break;
            }
            ++released;
        }
    }
    EXPECT_GT(released, 50);   // the random graphs do reach the moving paths
}

}  // namespace
