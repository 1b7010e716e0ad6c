// tests/network/matching/CNBipartiteGraphMatchingTest.cpp
//
// First and next matchings of CNBipartiteGraph. The first matching is checked against a brute-force
// maximum over the group graph (how many equations each constraint gives each object), computed
// without level 2, on several hundred small random graphs from a fixed seed.
#include "network/matching/CNBipartiteGraph.h"

#include "network/matching/CNBiGrMtc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr unsigned kNone = CNBipartiteGraph::kNone;
constexpr int kRandomGraphs = 600;

// A random level 1 kept beside the graph: cardinalities, group edges and the listed sink order.
struct RandomGraph {
    std::vector<unsigned> sourceIds, sinkIds;   // in use
    std::vector<int> sourceCard, sinkCard;      // by index into the id vectors
    std::vector<std::vector<int>> joined;       // joined[s][k]: constraint s relates object k
    std::vector<unsigned> order;                // sink group ids listed for level 2
};

RandomGraph buildRandom(std::mt19937& random, CNBipartiteGraph& graph)
{
    auto draw = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    RandomGraph model;
    int sinks = draw(1, 5), sources = draw(0, 5);
    // A removed and re-added group on each side exercises the free lists under the search.
    unsigned scratchSink = graph.addSinkGroup(draw(0, 3));
    unsigned scratchSource = graph.addSourceGroup(draw(0, 3));
    graph.addEdge(scratchSource, scratchSink);
    for (int k = 0; k < sinks; ++k) {
        model.sinkCard.push_back(draw(0, 3));
        model.sinkIds.push_back(graph.addSinkGroup(model.sinkCard.back()));
        graph.setSinkType(model.sinkIds.back(), draw(0, 2));
    }
    graph.removeSinkGroup(scratchSink);
    graph.removeSourceGroup(scratchSource);
    for (int s = 0; s < sources; ++s) {
        model.sourceCard.push_back(draw(0, 3));
        model.sourceIds.push_back(graph.addSourceGroup(model.sourceCard.back()));
        model.joined.emplace_back(sinks, 0);
        for (int k = 0; k < sinks; ++k) {
            if (draw(0, 2) == 0) {
                model.joined[s][k] = 1;
                graph.addEdge(model.sourceIds[s], model.sinkIds[k]);
            }
        }
    }
    std::vector<int> listed(sinks);
    for (int k = 0; k < sinks; ++k)
        listed[k] = k;
    std::shuffle(listed.begin(), listed.end(), random);
    listed.resize(draw(1, sinks));   // unlisted objects have no vertices at all
    for (int k : listed)
        model.order.push_back(model.sinkIds[k]);
    return model;
}

// Largest number of equations that can get distinct DOF: every assignment of x[s][k] equations of
// constraint s to object k with row sums <= equations and column sums <= DOF (only listed objects).
int bruteForceMaximum(const RandomGraph& model, std::vector<int>& dofLeft, int s)
{
    if (s == int(model.sourceCard.size()))
        return 0;
    std::vector<int> options;
    for (unsigned i = 0; i < model.order.size(); ++i) {
        int k = int(std::find(model.sinkIds.begin(), model.sinkIds.end(), model.order[i]) - model.sinkIds.begin());
        if (model.joined[s][k])
            options.push_back(k);
    }
    int best = 0;
    // Distribute up to sourceCard[s] equations of s over its options, one equation at a time.
    std::vector<int> taken;
    std::function<void(unsigned, int)> place = [&](unsigned from, int left) {
        best = std::max(best, int(taken.size()) + bruteForceMaximum(model, dofLeft, s + 1));
        if (left == 0)
            return;
        for (unsigned i = from; i < options.size(); ++i) {
            if (dofLeft[options[i]] == 0)
                continue;
            --dofLeft[options[i]];
            taken.push_back(options[i]);
            place(i, left - 1);
            taken.pop_back();
            ++dofLeft[options[i]];
        }
    };
    place(0, model.sourceCard[s]);
    return best;
}

int bruteForceMaximum(const RandomGraph& model)
{
    std::vector<int> dofLeft(model.sinkCard.size(), 0);
    for (unsigned id : model.order) {
        int k = int(std::find(model.sinkIds.begin(), model.sinkIds.end(), id) - model.sinkIds.begin());
        dofLeft[k] = model.sinkCard[k];
    }
    return bruteForceMaximum(model, dofLeft, 0);
}

// Equations that level 2 must hold: constraints with equations joined to a listed object with DOF.
int expectedEquations(const RandomGraph& model)
{
    int total = 0;
    for (unsigned s = 0; s < model.sourceCard.size(); ++s) {
        bool placed = false;
        for (unsigned id : model.order) {
            int k = int(std::find(model.sinkIds.begin(), model.sinkIds.end(), id) - model.sinkIds.begin());
            placed = placed || (model.joined[s][k] && model.sinkCard[k] > 0);
        }
        if (placed)
            total += model.sourceCard[s];
    }
    return total;
}

// Every matched pair is an edge of the group graph, both directions agree, no DOF is used twice.
void expectConsistent(const CNBipartiteGraph& graph, const CNBiGrMtc& matching, const RandomGraph& model)
{
    std::set<unsigned> usedDofs;
    for (unsigned u = 0; u < matching.sourceMatch().count(); ++u) {
        unsigned k = *matching.sourceMatch().at(u);
        if (k == kNone)
            continue;
        EXPECT_TRUE(usedDofs.insert(k).second);
        EXPECT_EQ(*matching.sinkMatch().at(k), u);
        unsigned s = unsigned(std::find(model.sourceIds.begin(), model.sourceIds.end(),
                                        graph.sourceGroupOfVertex(u)) - model.sourceIds.begin());
        unsigned o = unsigned(std::find(model.sinkIds.begin(), model.sinkIds.end(),
                                        graph.sinkGroupOfVertex(k)) - model.sinkIds.begin());
        ASSERT_LT(s, model.joined.size());
        ASSERT_LT(o, model.sinkIds.size());
        EXPECT_TRUE(model.joined[s][o]);
    }
}

unsigned matchedCount(const CNBiGrMtc& matching)
{
    unsigned n = 0;
    for (unsigned u = 0; u < matching.sourceMatch().count(); ++u)
        n += *matching.sourceMatch().at(u) != kNone;
    return n;
}

TEST(CNBipartiteGraphMatching, FirstMatchingIsMaximumOnRandomGraphs)
{
    std::mt19937 random(20240611);
    int strictFailures = 0, strictSuccesses = 0;
    for (int n = 0; n < kRandomGraphs; ++n) {
        SCOPED_TRACE("graph " + std::to_string(n));
        CNBipartiteGraph graph(2, 2);
        RandomGraph model = buildRandom(random, graph);
        graph.generateLevel2(model.order);
        int maximum = bruteForceMaximum(model);
        int equations = expectedEquations(model);
        ASSERT_EQ(int(graph.sourceVertexCount()), equations);

        CNBiGrMtc partial(&graph);
        ASSERT_TRUE(graph.findFirstMatching(partial, 1));
        unsigned counted;
        EXPECT_TRUE(graph.isValidMatching(partial, counted, 1));
        EXPECT_EQ(int(counted), maximum);
        expectConsistent(graph, partial, model);

        // Without partial matchings the search fails exactly when some equation stays unmatched.
        CNBiGrMtc strict(&graph);
        bool complete = graph.findFirstMatching(strict, 0);
        EXPECT_EQ(complete, maximum == equations);
        ++(complete ? strictSuccesses : strictFailures);
        if (complete) {
            EXPECT_TRUE(graph.isValidMatching(strict, counted, 0));
            expectConsistent(graph, strict, model);
        }
    }
    // Both outcomes must be common, or the comparison above proves little.
    EXPECT_GT(strictFailures, 100);
    EXPECT_GT(strictSuccesses, 100);
}

TEST(CNBipartiteGraphMatching, NextMatchingsStayValidAndNeverRepeatOnRandomGraphs)
{
    std::mt19937 random(77);
    for (int n = 0; n < kRandomGraphs; ++n) {
        SCOPED_TRACE("graph " + std::to_string(n));
        CNBipartiteGraph graph(2, 2);
        RandomGraph model = buildRandom(random, graph);
        graph.generateLevel2(model.order);
        CNBiGrMtc matching(&graph);
        if (!graph.findFirstMatching(matching, 0))
            continue;
        std::set<std::vector<unsigned>> seen;
        auto usedDofs = [&matching] {
            std::vector<unsigned> used;
            for (unsigned k = 0; k < matching.sinkMatch().count(); ++k)
                if (*matching.sinkMatch().at(k) != kNone)
                    used.push_back(k);
            return used;
        };
        seen.insert(usedDofs());
        unsigned equations = graph.sourceVertexCount();
        for (int step = 0; step < 200 && graph.findNextMatching(matching, 0); ++step) {
            unsigned counted;
            ASSERT_TRUE(graph.isValidMatching(matching, counted, 0));
            EXPECT_EQ(counted, equations);
            expectConsistent(graph, matching, model);
            EXPECT_TRUE(seen.insert(usedDofs()).second) << "a set of used DOF came back";
        }
    }
}

TEST(CNBipartiteGraphMatching, NoEquationsGiveAnEmptyMatchingAndTooFewDofFail)
{
    CNBipartiteGraph graph(1, 1);
    unsigned a = graph.addSinkGroup(1);
    CNBiGrMtc matching(&graph);
    graph.generateLevel2(std::vector<unsigned>{a});
    EXPECT_TRUE(graph.findFirstMatching(matching, 0));
    EXPECT_EQ(matching.sourceMatch().count(), 0u);

    graph.addEdge(graph.addSourceGroup(2), a);
    graph.generateLevel2(std::vector<unsigned>{a});
    matching.sourceMatch().set(0, 7);   // untouched when the counts already rule a matching out
    EXPECT_FALSE(graph.findFirstMatching(matching, 0));
    EXPECT_EQ(*matching.sourceMatch().at(0), 7u);
    EXPECT_TRUE(graph.findFirstMatching(matching, 1));
    EXPECT_EQ(matchedCount(matching), 1u);
}

// A free chain: objects g0 ... gn of 2 DOF each, one equation joining each to the next. The
// first DOF of each object takes the equation to the next (the later edge is tried first) and the
// second stays free; its failed search meets the equations of every object before it unless a
// failed search's equations are passed over later, so the work was n^2 / 2 (4,000 objects: 8 M
// steps, and a four-bar beside 8,000 bars met the watchdog before its first frame).
TEST(CNBipartiteGraphMatching, FreeDofOfALongChainAreFoundInLinearWork)
{
    constexpr unsigned kObjects = 4000;
    CNBipartiteGraph graph(kObjects, kObjects);
    std::vector<unsigned> objects, equations;
    for (unsigned i = 0; i < kObjects; ++i)
        objects.push_back(graph.addSinkGroup(2));
    for (unsigned i = 0; i + 1 < kObjects; ++i) {
        equations.push_back(graph.addSourceGroup(1));
        graph.addEdge(equations.back(), objects[i]);
        graph.addEdge(equations.back(), objects[i + 1]);
    }
    graph.generateLevel2(objects);
    CNBiGrMtc matching(&graph);
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    // Vertex 2i and 2i + 1 are the DOF of object i, equation i joins objects i and i + 1.
    for (unsigned i = 0; i + 1 < kObjects; ++i) {
        EXPECT_EQ(*matching.sinkMatch().at(2 * i), i) << i;
        EXPECT_EQ(*matching.sinkMatch().at(2 * i + 1), kNone) << i;
    }
    EXPECT_LT(graph.firstMatchingSteps(), 10ul * kObjects);
}

// Objects A, B (1 DOF each, in this order), C (1 DOF, last); constraint c (1 eq) on A and C only.
// DOF B has no equation, so with 3 DOF for 1 equation the slack is 2: the strict search must not
// fail on B, but a second constraint d (1 eq) on A only leaves slack 1 and B and C cannot both fail.
TEST(CNBipartiteGraphMatching, StrictSearchFailsOnlyWhenTooManyDofStayFree)
{
    CNBipartiteGraph graph(2, 3);
    unsigned a = graph.addSinkGroup(1), b = graph.addSinkGroup(1), c = graph.addSinkGroup(1);
    unsigned cc = graph.addSourceGroup(1);
    graph.addEdge(cc, a);
    graph.addEdge(cc, c);
    CNBiGrMtc matching(&graph);
    graph.generateLevel2(std::vector<unsigned>{a, b, c});
    EXPECT_TRUE(graph.findFirstMatching(matching, 0));

    unsigned d = graph.addSourceGroup(1);
    graph.addEdge(d, a);
    graph.generateLevel2(std::vector<unsigned>{a, b, c});
    EXPECT_TRUE(graph.findFirstMatching(matching, 0));   // c moves to C, d takes A
    EXPECT_EQ(*matching.sinkMatch().at(1), kNone);

    graph.addEdge(graph.addSourceGroup(1), a);           // a third equation on A alone
    graph.generateLevel2(std::vector<unsigned>{a, b, c});
    EXPECT_FALSE(graph.findFirstMatching(matching, 0));
}

// Small graphs whose distributions are listed by hand. Objects are single letters with their DOF
// count; constraints list their equations and the objects they relate; the expected sequence gives
// the objects in use (with repeats for several DOF of one object) for the first matching and every
// further one, until findNextMatching answers false.
struct DistributionCase {
    const char* name;
    std::vector<std::pair<char, int>> objects;             // in level-2 order
    std::vector<std::pair<int, std::string>> constraints;  // equations, related objects
    std::vector<std::string> expected;
};
void PrintTo(const DistributionCase& c, std::ostream* out) { *out << c.name; }

const DistributionCase kDistributions[] = {
    {"one_equation_three_objects", {{'A', 1}, {'B', 1}, {'C', 1}}, {{1, "ABC"}}, {"A", "B", "C"}},
    {"two_equations_three_objects", {{'A', 1}, {'B', 1}, {'C', 1}}, {{2, "ABC"}}, {"AB", "AC", "BC"}},
    {"object_with_two_dof", {{'P', 2}, {'Q', 1}}, {{1, "PQ"}}, {"P", "Q"}},
    {"chain_of_two_constraints", {{'A', 1}, {'B', 1}, {'C', 1}}, {{1, "AB"}, {1, "BC"}}, {"AB", "AC", "BC"}},
    {"as_many_dof_as_equations", {{'A', 1}, {'B', 1}}, {{2, "AB"}}, {"AB"}},
    {"free_dof_only_in_first_group", {{'A', 2}, {'B', 1}}, {{1, "A"}, {1, "B"}}, {"AB"}},
};

class DistributionTest : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(DistributionTest, NextMatchingEnumeratesTheHandList)
{
    const DistributionCase& c = GetParam();
    CNBipartiteGraph graph(0, 0);
    std::vector<unsigned> order;
    std::vector<char> letterOf;
    for (const auto& object : c.objects) {
        order.push_back(graph.addSinkGroup(object.second));
        letterOf.push_back(object.first);
    }
    for (const auto& constraint : c.constraints) {
        unsigned s = graph.addSourceGroup(constraint.first);
        for (char letter : constraint.second)
            graph.addEdge(s, order[std::find(letterOf.begin(), letterOf.end(), letter) - letterOf.begin()]);
    }
    graph.generateLevel2(order);
    CNBiGrMtc matching(&graph);
    auto inUse = [&] {
        std::string used;
        for (unsigned k = 0; k < matching.sinkMatch().count(); ++k)
            if (*matching.sinkMatch().at(k) != kNone)
                used += letterOf[graph.sinkGroupOfVertex(k)];
        return used;
    };
    std::vector<std::string> found;
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    found.push_back(inUse());
    while (found.size() < 20 && graph.findNextMatching(matching, 0)) {
        unsigned counted;
        EXPECT_TRUE(graph.isValidMatching(matching, counted, 0));
        found.push_back(inUse());
    }
    EXPECT_EQ(found, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DistributionTest, ::testing::ValuesIn(kDistributions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNBipartiteGraphMatching, NextMatchingReleasesEarlierGroupsAndRematchesFromVertexZero)
{
    // A (2 DOF), B (1 DOF); c1 (1 eq) on A and B, c2 (1 eq) on A. First: c1 and c2 both on A.
    // Next: B starts and A's DOF are released; B takes c1, then DOF 0 of A takes c2 again.
    CNBipartiteGraph graph(2, 2);
    unsigned a = graph.addSinkGroup(2), b = graph.addSinkGroup(1);
    unsigned c1 = graph.addSourceGroup(1), c2 = graph.addSourceGroup(1);
    graph.addEdge(c1, a);
    graph.addEdge(c1, b);
    graph.addEdge(c2, a);
    graph.generateLevel2(std::vector<unsigned>{a, b});
    CNBiGrMtc matching(&graph);
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    ASSERT_TRUE(graph.findNextMatching(matching, 0));
    unsigned counted;
    EXPECT_TRUE(graph.isValidMatching(matching, counted, 0));
    EXPECT_EQ(matching.soleSinkOf(c1), b);
    EXPECT_EQ(matching.soleSinkOf(c2), a);
    EXPECT_FALSE(graph.findNextMatching(matching, 0));
}

TEST(CNBipartiteGraphMatching, VariedPartEnumeratesAsAloneAndLeavesTheRestAlone)
{
    // Two parts interleaved on level 2: one equation pair on A, B, C (alone: AB, AC, BC, as in
    // the hand table) and one equation on P, Q. Varying the part of A walks its three
    // distributions while P keeps its equation throughout.
    CNBipartiteGraph graph(0, 0);
    const unsigned a = graph.addSinkGroup(1), p = graph.addSinkGroup(1), b = graph.addSinkGroup(1),
                   q = graph.addSinkGroup(1), c = graph.addSinkGroup(1);
    const unsigned abc = graph.addSourceGroup(2), pq = graph.addSourceGroup(1);
    for (unsigned k : {a, b, c})
        graph.addEdge(abc, k);
    graph.addEdge(pq, p);
    graph.addEdge(pq, q);
    graph.generateLevel2(std::vector<unsigned>{a, p, b, q, c});
    const std::vector<bool> varied = graph.linkedSinkVertices({a});
    EXPECT_EQ(varied, (std::vector<bool>{true, false, true, false, true}));

    CNBiGrMtc matching(&graph);
    auto inUse = [&] {
        std::string used;
        for (unsigned k = 0; k < matching.sinkMatch().count(); ++k)
            if (*matching.sinkMatch().at(k) != kNone)
                used += "APBQC"[k];
        return used;
    };
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    std::vector<std::string> found{inUse()};
    while (found.size() < 20 && graph.findNextMatching(matching, 0, &varied)) {
        unsigned counted;
        EXPECT_TRUE(graph.isValidMatching(matching, counted, 0));
        found.push_back(inUse());
    }
    EXPECT_EQ(found, (std::vector<std::string>{"APB", "APC", "PBC"}));
    const std::vector<bool> nothing(5, false);
    EXPECT_FALSE(graph.findNextMatching(matching, 0, &nothing));
}

TEST(CNBipartiteGraphMatching, InvalidMatchingsAreRecognised)
{
    CNBipartiteGraph graph(1, 2);
    unsigned a = graph.addSinkGroup(1), b = graph.addSinkGroup(1);
    unsigned c = graph.addSourceGroup(1);
    graph.addEdge(c, a);
    graph.generateLevel2(std::vector<unsigned>{a, b, kNone});   // B gets no vertex: no constraint
    CNBiGrMtc matching(&graph);
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    unsigned counted;
    ASSERT_TRUE(graph.isValidMatching(matching, counted, 0));

    CNBiGrMtc oneWay = matching;
    oneWay.sinkMatch().set(0, kNone);
    EXPECT_FALSE(graph.isValidMatching(oneWay, counted, 1));
    CNBiGrMtc unmatched = oneWay;
    unmatched.sourceMatch().set(0, kNone);
    EXPECT_FALSE(graph.isValidMatching(unmatched, counted, 0));
    EXPECT_TRUE(graph.isValidMatching(unmatched, counted, 1));
    EXPECT_EQ(counted, 0u);
    CNBiGrMtc wrongSize = matching;
    wrongSize.sinkMatch().append(kNone);
    EXPECT_FALSE(graph.isValidMatching(wrongSize, counted, 1));
    EXPECT_FALSE(graph.findNextMatching(wrongSize, 1));
}

}  // namespace
