// tests/network/matching/CNBiGrMtcTest.cpp
//
// Per-group answers of a matching. Fixture: objects A (2 DOF), B (2 DOF), C (1 DOF) in this order;
// constraint "drive" (1 eq) on A, "link" (2 eq) on A and B, "pin" (1 eq) on B and C.
// Level 2 by hand: A is DOF 0-1, B 2-3, C 4; drive is equation 0, link 1-2, pin 3.
#include "network/matching/CNBiGrMtc.h"

#include "network/matching/CNBipartiteGraph.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned kNone = CNBiGrMtc::kNone;

class CNBiGrMtcTest : public ::testing::Test {
protected:
    CNBiGrMtcTest() : graph(3, 3), matching(&graph)
    {
        a = graph.addSinkGroup(2);
        b = graph.addSinkGroup(2);
        c = graph.addSinkGroup(1);
        drive = graph.addSourceGroup(1);
        link = graph.addSourceGroup(2);
        pin = graph.addSourceGroup(1);
        graph.addEdge(drive, a);
        graph.addEdge(link, a);
        graph.addEdge(link, b);
        graph.addEdge(pin, b);
        graph.addEdge(pin, c);
        graph.generateLevel2(std::vector<unsigned>{a, b, c});
    }
    // drive on A's DOF 0, link on B's DOF 2 and 3, pin on C's DOF 4; A's DOF 1 stays free.
    void fillMatching()
    {
        const unsigned pairs[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}};
        matching.sourceMatch().resize(4, true);
        matching.sinkMatch().resize(5, true);
        for (unsigned k = 0; k < 5; ++k)
            matching.sinkMatch().set(k, kNone);
        for (const auto& pair : pairs) {
            matching.sourceMatch().set(pair[0], pair[1]);
            matching.sinkMatch().set(pair[1], pair[0]);
        }
        unsigned counted;
        ASSERT_TRUE(graph.isValidMatching(matching, counted, 0));
    }
    CNBipartiteGraph graph;
    CNBiGrMtc matching;
    unsigned a, b, c, drive, link, pin;
};

TEST_F(CNBiGrMtcTest, CountUseSplitsTheDrivingGroupFromTheOthers)
{
    ASSERT_TRUE(graph.findFirstMatching(matching, 0));
    // 4 equations on 5 DOF; whichever maximum is found, drive sits on A (its only object).
    EXPECT_EQ(matching.soleSinkOf(drive), a);
    ASSERT_TRUE(matching.countUse(drive));
    EXPECT_EQ(matching.usedByGroup(a), 1u);
    EXPECT_EQ(matching.usedByGroup(b), 0u);
    unsigned others = matching.usedByOthers(a) + matching.usedByOthers(b) + matching.usedByOthers(c);
    EXPECT_EQ(others, 3u);
    EXPECT_EQ(matching.freeDofFor(a), 2 - int(matching.usedByOthers(a)));
    EXPECT_EQ(matching.usedByGroup(99), 0u);
    EXPECT_EQ(matching.freeDofFor(99), 0);
}

TEST_F(CNBiGrMtcTest, HandMatchingGivesTheHandCounts)
{
    // drive on A, link on B (both DOF), pin on C: A keeps one DOF free.
    fillMatching();
    ASSERT_TRUE(matching.countUse(link));
    EXPECT_EQ(matching.usedByGroup(b), 2u);
    EXPECT_EQ(matching.usedByOthers(a), 1u);
    EXPECT_EQ(matching.usedByOthers(c), 1u);
    EXPECT_EQ(matching.freeDofFor(a), 1);
    EXPECT_EQ(matching.freeDofFor(b), 2);
    EXPECT_EQ(matching.freeDofFor(c), 0);
    EXPECT_EQ(matching.soleSinkOf(link), b);
    EXPECT_EQ(matching.soleSinkOf(pin), c);
}

TEST_F(CNBiGrMtcTest, SoleSinkOfASplitConstraintIsNone)
{
    fillMatching();
    // Move link's second equation from B's DOF 3 to A's DOF 1.
    matching.sinkMatch().set(3, kNone);
    matching.sinkMatch().set(1, 2);
    matching.sourceMatch().set(2, 1);
    unsigned counted;
    ASSERT_TRUE(graph.isValidMatching(matching, counted, 0));
    EXPECT_EQ(matching.soleSinkOf(link), kNone);
    EXPECT_TRUE(matching.countUse(99));   // beyond the slots: no equations to match
}

TEST_F(CNBiGrMtcTest, UnmatchedDrivingEquationFailsCountUse)
{
    fillMatching();
    matching.sinkMatch().set(0, kNone);
    matching.sourceMatch().set(0, kNone);
    EXPECT_FALSE(matching.countUse(drive));
    EXPECT_EQ(matching.soleSinkOf(drive), kNone);
}

TEST(CNBiGrMtc, WithoutGraphNothingIsCounted)
{
    CNBiGrMtc matching(nullptr);
    EXPECT_FALSE(matching.countUse(0));
    EXPECT_EQ(matching.freeDofFor(0), 0);
    EXPECT_EQ(matching.soleSinkOf(0), kNone);
}

}  // namespace
