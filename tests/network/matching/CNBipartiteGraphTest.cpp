// tests/network/matching/CNBipartiteGraphTest.cpp
//
// Level 1 bookkeeping (slots, free lists, edges, sums), level-2 numbering, the dumps and the name
// abbreviation of the plot listing.
#include "network/matching/CNBipartiteGraph.h"

#include "network/matching/CNBG_InfoHandler.h"
#include "network/matching/CNBiGrMtc.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Short name for the graph's "no group" id. The level-2 numbering test puts it at the end of a
// group list, where it must add no vertices.
constexpr unsigned kNone = CNBipartiteGraph::kNone;

// Names groups from two tables; positions only for named sinks.
class TableNames : public CNBG_InfoHandler {
public:
    std::map<unsigned, std::string> sources, sinks;
    std::map<unsigned, std::pair<double, double>> positions;

    const char* groupName(unsigned id, int side) const override
    {
        // Side 0 means sources and any other value means sinks. The two sides number their groups
        // independently, so one id can stand for a source and a sink at once.
        const auto& table = side == 0 ? sources : sinks;
        auto it = table.find(id);
        return it == table.end() ? "" : it->second.c_str();
    }
    bool groupPosition(unsigned id, int side, double& x, double& y) const override
    {
        auto it = positions.find(id);
        // The table is keyed by id alone, so without the side test a source would take the
        // position of the sink with the same id. On false, x and y are left as the caller set
        // them.
        if (side == 0 || it == positions.end())
            return false;
        x = it->second.first;
        y = it->second.second;
        return true;
    }
};

// Copies the neighbour ids in stored order without sorting, so a comparison also checks where
// removal moved an entry. The group pointer must not be null.
std::vector<unsigned> members(const CNBiGrGrp* group)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; i < group->members.count(); ++i)
        out.push_back(*group->members.at(i));
    return out;
}

// Level-2 counterpart of members(): the numbers are vertex indices on the opposite side, not group
// ids.
std::vector<unsigned> edges(const CNBiGrVtx& vertex)
{
    std::vector<unsigned> out;
    for (unsigned i = 0; i < vertex.edgeCount(); ++i)
        out.push_back(vertex.edge(i));
    return out;
}

TEST(CNBipartiteGraph, NewGraphHandsOutLowestIdsFirstAndGrowsByOneSlot)
{
    // Two source slots and one sink slot exist from the start, so the third source and the second
    // sink are the calls that force growth.
    CNBipartiteGraph graph(2, 1);
    EXPECT_EQ(graph.addSourceGroup(2), 0u);
    EXPECT_EQ(graph.addSourceGroup(1), 1u);
    EXPECT_EQ(graph.addSourceGroup(3), 2u);   // free list empty: one more slot
    EXPECT_EQ(graph.sourceSlotCount(), 3u);
    EXPECT_EQ(graph.addSinkGroup(4), 0u);
    EXPECT_EQ(graph.addSinkGroup(1), 1u);
    EXPECT_EQ(graph.sumSourceCard(), 6);
    EXPECT_EQ(graph.sumSinkCard(), 5);
    EXPECT_EQ(graph.numSourceGroups(), 3);
    EXPECT_EQ(graph.numSinkGroups(), 2);
}

TEST(CNBipartiteGraph, ReservedRoomChangesNoIdOrCount)
{
    CNBipartiteGraph graph(1, 0);
    // Reserving is only about room: the slot counts stay at 1 and 0, and the next ids are still 0
    // and then 1.
    graph.reserveGroups(50, 50);
    EXPECT_EQ(graph.sourceSlotCount(), 1u);
    EXPECT_EQ(graph.sinkSlotCount(), 0u);
    EXPECT_EQ(graph.addSourceGroup(2), 0u);
    EXPECT_EQ(graph.addSourceGroup(1), 1u);
    EXPECT_EQ(graph.sourceSlotCount(), 2u);
    EXPECT_EQ(graph.addSinkGroup(3), 0u);
    EXPECT_EQ(graph.sinkSlotCount(), 1u);
    EXPECT_EQ(graph.sourceGroup(1)->cardinality, 1);
    // Id 2 lies just past the two existing slots, so the query must answer false although room for
    // 50 groups was reserved.
    EXPECT_FALSE(graph.isSourceInUse(2));
}

TEST(CNBipartiteGraph, RemovedSlotsAreReusedLastFreedFirst)
{
    CNBipartiteGraph graph(4, 0);
    for (int i = 0; i < 4; ++i)
        graph.addSourceGroup(1);
    // The order of these two removals decides the ids below: slot 1 is freed first and slot 3
    // last, so 3 is handed out before 1.
    graph.removeSourceGroup(1);
    graph.removeSourceGroup(3);
    EXPECT_EQ(graph.numSourceGroups(), 2);
    EXPECT_EQ(graph.sumSourceCard(), 2);
    EXPECT_EQ(graph.addSourceGroup(5), 3u);
    EXPECT_EQ(graph.addSourceGroup(5), 1u);
    EXPECT_EQ(graph.addSourceGroup(5), 4u);   // both freed slots taken again before growing
    // Two remaining groups of cardinality 1 plus three new ones of 5 give 2 + 15 = 17, so reused
    // slots count with their new cardinality and not the old one.
    EXPECT_EQ(graph.sumSourceCard(), 17);
}

TEST(CNBipartiteGraph, RemovingAFreeGroupPrintsTwoErrorLinesAndChangesNothing)
{
    CNBipartiteGraph graph(2, 2);
    // One add per side takes id 0 and leaves id 1 as an existing but free slot, which is the case
    // that prints an error.
    graph.addSourceGroup(1);
    graph.addSinkGroup(2);
    ::testing::internal::CaptureStderr();
    graph.removeSourceGroup(1);
    graph.removeSinkGroup(1);
    graph.removeSinkGroup(7);   // beyond the slots: silently ignored
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "ERROR: ----------------------------------\n  try to delete free src group (ID=1)\n"
              "ERROR: ----------------------------------\n  try to delete free snk group (ID=1)\n");
    EXPECT_EQ(graph.numSourceGroups(), 1);
    EXPECT_EQ(graph.numSinkGroups(), 1);
    // The refused removal leaves slot 1 available, so the next add receives it without growing.
    EXPECT_EQ(graph.addSinkGroup(1), 1u);
}

TEST(CNBipartiteGraph, EdgesStayMutualAndRemovalDropsThemOnBothSides)
{
    CNBipartiteGraph graph(2, 3);
    unsigned c = graph.addSourceGroup(1), d = graph.addSourceGroup(1);
    // Sink b has cardinality 0 and still takes part in level-1 edges; only level 2 gives it no
    // vertices.
    unsigned a = graph.addSinkGroup(2), b = graph.addSinkGroup(0), e = graph.addSinkGroup(1);
    graph.addEdge(c, a);
    graph.addEdge(c, b);
    graph.addEdge(c, e);
    graph.addEdge(c, a);   // repeated, found in a's shorter list: no change
    graph.addEdge(d, a);
    graph.addEdge(d, a);   // repeated, found in d's shorter list
    graph.addEdge(9, a);   // unknown ids are ignored
    graph.addEdge(c, 9);
    EXPECT_EQ(members(graph.sourceGroup(c)), (std::vector<unsigned>{a, b, e}));
    EXPECT_EQ(members(graph.sinkGroup(a)), (std::vector<unsigned>{c, d}));

    // Removing a must also erase it from the lists of c and d. In c's list {a, b, e} the last
    // entry e moves into a's place, giving {e, b}. The sum falls from 2 + 0 + 1 to 1.
    graph.removeSinkGroup(a);
    EXPECT_EQ(members(graph.sourceGroup(c)), (std::vector<unsigned>{e, b}));   // last fills the hole
    EXPECT_TRUE(members(graph.sourceGroup(d)).empty());
    EXPECT_EQ(graph.sumSinkCard(), 1);

    // Clearing from the source side has to reach into the lists of b and e as well, otherwise they
    // would keep naming c as a neighbour.
    graph.clearSourceEdges(c);
    EXPECT_TRUE(members(graph.sourceGroup(c)).empty());
    EXPECT_TRUE(members(graph.sinkGroup(b)).empty());
    EXPECT_TRUE(members(graph.sinkGroup(e)).empty());
}

TEST(CNBipartiteGraph, CardinalityAndTypeOfFreeOrUnknownGroupsAreIgnored)
{
    CNBipartiteGraph graph(1, 2);
    unsigned s = graph.addSinkGroup(2);
    // The new value replaces the old one in the running sum: 2 - 2 + 5 = 5, not 7.
    graph.setSinkCardinality(s, 5);
    graph.setSinkCardinality(1, 4);   // free slot
    graph.setSinkCardinality(8, 4);   // beyond the slots
    graph.setSinkType(s, 3);
    graph.setSinkType(1, 9);
    EXPECT_EQ(graph.sumSinkCard(), 5);
    EXPECT_EQ(graph.sinkGroup(s)->typeId, 3);
    // A free slot still has a group object that can be read, here with its type unchanged at 0,
    // whereas an id beyond the slots gives a null pointer.
    EXPECT_EQ(graph.sinkGroup(1)->typeId, 0);
    EXPECT_EQ(graph.sinkGroup(8), nullptr);
}

// Objects A (2 DOF), B (0 DOF), C (1 DOF), D (1 DOF, no constraint), E (1 DOF, not listed);
// constraint c1 (1 eq) on A and C, c2 (2 eq) on C and E, c3 (1 eq) on B and E only, c4 (0 eq) on A.
// Listed order C, A, D, B, kNone: C's DOF are vertex 0, A's 1 and 2, D's 3 (without edges).
TEST(CNBipartiteGraph, Level2NumbersVerticesInListOrderAndDropsTrailingUnconstrainedDof)
{
    CNBipartiteGraph graph(4, 5);
    unsigned a = graph.addSinkGroup(2), b = graph.addSinkGroup(0), c = graph.addSinkGroup(1);
    unsigned d = graph.addSinkGroup(1), e = graph.addSinkGroup(1);
    unsigned c1 = graph.addSourceGroup(1), c2 = graph.addSourceGroup(2);
    unsigned c3 = graph.addSourceGroup(1), c4 = graph.addSourceGroup(0);
    graph.setSinkType(a, 4);
    graph.addEdge(c1, a);
    graph.addEdge(c1, c);
    graph.addEdge(c2, c);
    graph.addEdge(c2, e);
    graph.addEdge(c3, b);
    graph.addEdge(c3, e);
    graph.addEdge(c4, a);

    // Vertices are numbered while walking the list. B is listed but has no DOF, so its constraint
    // c3 gets no number through it, and E could only supply one if it were listed.
    EXPECT_TRUE(graph.generateLevel2(std::vector<unsigned>{c, a, d, b, kNone}));
    // C's members are c1, c2: c1 takes source vertex 0, c2 vertices 1 and 2; c3 never placed.
    ASSERT_EQ(graph.sourceVertexCount(), 3u);
    // These counts are asserted fatally because the checks below index vertices up to 2 on both
    // sides.
    ASSERT_EQ(graph.sinkVertexCount(), 3u);   // D's vertex 3 got no edge, so it is not counted
    EXPECT_EQ(edges(graph.sinkVertex(0)), (std::vector<unsigned>{0, 1, 2}));
    EXPECT_EQ(edges(graph.sinkVertex(1)), (std::vector<unsigned>{0}));
    EXPECT_EQ(edges(graph.sinkVertex(2)), (std::vector<unsigned>{0}));
    // c1 joins C and A, so its single equation reaches C's vertex 0 and both of A's, 1 and 2.
    EXPECT_EQ(edges(graph.sourceVertex(0)), (std::vector<unsigned>{0, 1, 2}));
    // Vertex 2 is the second equation of c2. E is not listed, so only C's vertex 0 remains as its
    // partner.
    EXPECT_EQ(edges(graph.sourceVertex(2)), (std::vector<unsigned>{0}));
    EXPECT_EQ(graph.sinkGroupOfVertex(1), a);
    EXPECT_EQ(graph.sinkTypeOfVertex(2), 4u);
    // Vertex 3 still maps back to D even though it is left out of the vertex count.
    EXPECT_EQ(graph.sinkGroupOfVertex(3), d);
    EXPECT_EQ(graph.sourceGroupOfVertex(2), c2);
    EXPECT_EQ(graph.sourceGroup(c3)->firstVertex, -1);
    // c4 touches the listed object A but has no equations, so it keeps -1, the mark for a group
    // without vertices.
    EXPECT_EQ(graph.sourceGroup(c4)->firstVertex, -1);
}

TEST(CNBipartiteGraph, Level2OfAnEmptyListHasNoVertices)
{
    CNBipartiteGraph graph(1, 1);
    unsigned s = graph.addSinkGroup(1);
    // The level-1 edge is there on purpose: an empty list must give no vertices even when the
    // graph holds connected groups.
    graph.addEdge(graph.addSourceGroup(1), s);
    EXPECT_TRUE(graph.generateLevel2(std::vector<unsigned>{}));
    EXPECT_EQ(graph.sourceVertexCount(), 0u);
    EXPECT_EQ(graph.sinkVertexCount(), 0u);
}

// EXPECT_EXIT runs the call in a child process, so ending the program there does not stop the test
// run. The sink sum is 1, while listing s twice asks for 2 vertices.
TEST(CNBipartiteGraphDeathTest, Level2WithMoreVerticesThanTheSumEndsTheProgram)
{
    CNBipartiteGraph graph(0, 1);
    unsigned s = graph.addSinkGroup(1);
    // Listing a group twice asks for more sink vertices than the cardinalities add up to.
    EXPECT_EXIT(graph.generateLevel2(std::vector<unsigned>{s, s}), ::testing::ExitedWithCode(255),
                "BiGr::generateLevel2 - snk ERROR");
}

// Two constraints on two objects, named: "d1" (1 eq) on P and Q, "d2" (1 eq) on Q.
class NamedGraph : public ::testing::Test {
protected:
    // Ids come out as p = 0, q = 1, d1 = 0 and d2 = 1; the expected dumps below depend on this
    // order of adds.
    NamedGraph() : graph(2, 2), matching(&graph)
    {
        p = graph.addSinkGroup(2);
        q = graph.addSinkGroup(1);
        d1 = graph.addSourceGroup(1);
        d2 = graph.addSourceGroup(1);
        graph.setSinkType(q, 2);
        graph.addEdge(d1, p);
        graph.addEdge(d1, q);
        graph.addEdge(d2, q);
        names.sinks = {{p, "P"}, {q, "Q"}};
        names.sources = {{d1, "d1"}, {d2, "d2"}};
        graph.setInfoHandler(&names);
    }
    // Declared before graph so that it is destroyed after it, since the graph is handed its
    // address. Tests may still edit the tables after construction, and later dumps show the
    // change.
    TableNames names;
    CNBipartiteGraph graph;
    // Must stay below graph: members are built in declaration order, and this one receives the
    // graph's address.
    CNBiGrMtc matching;
    unsigned p, q, d1, d2;
};

TEST_F(NamedGraph, SummaryAndLevel1DumpsHaveTheFixedLayout)
{
    ::testing::internal::CaptureStderr();
    graph.printSummary();
    graph.printLevel1();
    // The complete text is compared, so any change to a column width, blank or line break fails
    // here. Sinks show their type id as a further column, 2 for Q.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Bipartite Graph :\nsumSnkCard:3\nsumSrcCard:2\nnumSnkGrps:2\nnumSrcGrps:2\n"
              "Bipartite Graph Level 1:\n"
              "  Connections seen from srcs: [grpID, card]\n"
              "[   0, 1,                             d1] to :   0   1  P  Q\n"
              "[   1, 1,                             d2] to :   1  Q\n"
              "  Connections seen from sinks: [grpID, typeID, card]\n"
              "[   0,  0, 2,               P ] to :   0  d1\n"
              "[   1,  2, 1,               Q ] to :   0   1  d1  d2\n");
}

TEST_F(NamedGraph, Level1OfAnEmptyGraphSaysSo)
{
    // A separate graph with three free slots per side: the "stored" messages depend on groups in
    // use, not on slots.
    CNBipartiteGraph empty(3, 3);
    ::testing::internal::CaptureStderr();
    empty.printLevel1();
    empty.generateLevel2(std::vector<unsigned>{});
    empty.printLevel2();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Bipartite Graph Level 1:\n  Connections seen from srcs: [grpID, card]\n"
              "    no source groups stored\n  Connections seen from sinks: [grpID, typeID, card]\n"
              "    no sink groups stored\n"
              "Bipartite Graph Level 2:\n  Edges seen from srcs:\n    no sources stored\n"
              "  Edges seen from sinks: [grpID, typeID]\n    no sinks stored\n");
}

TEST_F(NamedGraph, Level2AndResultDumpsHaveTheFixedLayout)
{
    // P's two DOF become sink vertices 0 and 1 and Q's becomes 2, while d1 and d2 become source
    // vertices 0 and 1. The matching works on these vertices, so this has to run first.
    graph.generateLevel2(std::vector<unsigned>{p, q});
    // Three DOF meet two equations, so success here does not require every sink to be matched:
    // vertex 1 stays free in the dump.
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    ::testing::internal::CaptureStderr();
    graph.printLevel2();
    matching.printResults();
    const std::string pad19(19, ' ');   // "%20s" of a one-letter name
    // Hand matching: DOF 0 (P) finds d1 (vertex 0); DOF 1 (P) only reaches d1 again through DOF 0,
    // which has no other equation; DOF 2 (Q) scans d2 (vertex 1) first.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              std::string("Bipartite Graph Level 2:\n  Edges seen from srcs:\n")
              + "   0 to :   0   1   2\n"
              "   1 to :   2\n"
              "  Edges seen from sinks: [grpID, typeID]\n"
              "   [   0,    0]    0 to :   0\n"
              "   [   0,    0]    1 to :   0\n"
              "   [   1,    2]    2 to :   0   1\n"
              "Results\n  seen from sources:\n"
              "    0 ->    0;                             d1 -> P\n"
              "    1 ->    2;                             d2 -> Q\n"
              "  seen from sinks:\n"
              "    0 <-    0;  " + pad19 + "P <- d1\n"
              "    1 <- free; " + pad19 + "P <- free\n"
              "    2 <-    1;  " + pad19 + "Q <- d2\n");
}

TEST_F(NamedGraph, PlotListingSkipsConstantsAndPartConstraints)
{
    unsigned k = graph.addSinkGroup(1);
    unsigned sub = graph.addSourceGroup(1);
    graph.addEdge(sub, k);
    // d2 now joins Q and the constant, yet its expected line ends at Q, so constants disappear
    // from neighbour lists as well as from the object nodes.
    graph.addEdge(d2, k);
    names.sinks[k] = "const 2";
    names.sources[sub] = "P.X_isSubOf_P";
    // Only P gets a position. Q prints zeros, and so does d1, although d1 shares id 0 with P.
    names.positions[p] = {1.5, -2.25};
    ::testing::internal::CaptureStderr();
    graph.printLevel1Plot();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "# Bipartite Graph Level 1:\n#    sinks (objects)\n"
              "ObjNode               P  +1.50000  -2.25000\n"
              "ObjNode               Q  +0.00000  +0.00000\n"
              "\n#    sources (constraints)\n"
              "CnsNode                             d1  +0.00000  +0.00000 P Q\n"
              "CnsNode                             d2  +0.00000  +0.00000 Q\n");
}

// The name becomes part of the generated test name, so it must be unique and use only letters,
// digits and underscores.
struct AbbreviationCase {
    const char* name;
    const char* input;
    const char* expect;
};
// GoogleTest finds this by argument type, so it has to stay in the struct's namespace. Failures
// then show the case name instead of raw bytes.
void PrintTo(const AbbreviationCase& c, std::ostream* out) { *out << c.name; }

// A relation shortens the whole name to its code, while the degree factor and the mirror prefix
// replace only their own part. In "a_ad_b_to_c" the relation "_ad_" stands first in the text, but
// the result is "to", so rule order decides and not position.
const AbbreviationCase kAbbreviations[] = {
    {"part_constraint", "P1.X_isSubOf_P1", "sub"},
    {"point_in", "P1_in_L2", "in"},
    {"first_relation_in_table_order_wins", "a_ad_b_to_c", "to"},
    {"equation_is_pa", "x_eq_y", "pa"},
    {"parallel_distance", "L1_pd_L2", "pd"},
    {"constant_pi", "const 3.1415926536 .d", "PI"},
    {"degrees", "57.2957795131*w", "180/PI*w"},
    {"mirror", "mirror P", "!P"},
    {"plain", "Crank", "Crank"},
};

class AbbreviationTest : public ::testing::TestWithParam<AbbreviationCase> {};

TEST_P(AbbreviationTest, MatchesTheRuleTable)
{
    EXPECT_EQ(CNBipartiteGraph::abbreviateName(GetParam().input), GetParam().expect);
}

// The lambda labels each case with its table name instead of a running index.
INSTANTIATE_TEST_SUITE_P(Table, AbbreviationTest, ::testing::ValuesIn(kAbbreviations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CNBipartiteGraph, AbbreviationStopsAt299Characters)
{
    // A run of plain x matches none of the tabled rules, so only the length limit shortens it,
    // from 400 characters to 299.
    std::string longName(400, 'x');
    EXPECT_EQ(CNBipartiteGraph::abbreviateName(longName.c_str()).size(), 299u);
}

}  // namespace
